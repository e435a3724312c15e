// Real input: the pointer and the keys as a user moves and presses them,
// through each target's own input path, so that the system makes of them
// what it makes of a user's. Under Windows (and Wine) SendInput; on the
// layer XTest on the X display, which the backend reads as it reads a
// user's; on the page the browser's own input events, dispatched by the
// program that drives the browser (run-web.py). One file for each target.
#ifndef CONFORMANCE_INPUT_H
#define CONFORMANCE_INPUT_H

#include <windows.h>

// The pointer to a client point of a window; the left button down or up
// where the pointer is; a key by its virtual-key code.
void RealPointerTo(HWND hwnd, int x, int y);
void RealButton(bool down);
void RealKey(UINT virtualKey, bool down);
// Returns when the system has taken the input given so far; the messages
// it makes of it may still be on their way (Settle waits for them).
void RealInputSent();

// A key pressed and released; a click at a client point.
void RealKeyPress(UINT virtualKey);
void RealClick(HWND hwnd, int x, int y);

#endif

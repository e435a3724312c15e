// Test hooks of the Linux layer: a record of the messages that reach
// window procedures and DefWindowProcA, of InvalidateRect calls, and
// simulated input through the toolkit.
#ifndef VASKEREL_LAYER_TEST_H
#define VASKEREL_LAYER_TEST_H

#include <windows.h>

enum LayerTestEventKind { LAYER_TEST_PROC, LAYER_TEST_DEFPROC, LAYER_TEST_INVALIDATE };

struct LayerTestEvent {
    LayerTestEventKind Kind;
    int Depth;            // nesting of window procedure calls when it happened
    HWND Hwnd;
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;       // what the procedure or DefWindowProcA returned
    int HasRect;          // LAYER_TEST_INVALIDATE: a rectangle was given
    RECT Rect;
    BOOL Erase;           // LAYER_TEST_INVALIDATE: the background is to be erased
};

// Recording covers windows with an application procedure (not the
// predefined controls). Starting clears the record.
void LayerTestStartRecording(void);
void LayerTestStopRecording(void);
int LayerTestEventCount(void);
const LayerTestEvent *LayerTestEventAt(int index);

// Runs fn once from the program's message loop (or a box's), as soon as it
// takes messages.
void LayerTestCallSoon(void (*fn)(void *), void *data);
// The same after the given seconds.
void LayerTestCallLater(double seconds, void (*fn)(void *), void *data);

// Input as the backend reports it, each followed by the messages it brings:
// a left click in the middle of a window, a key (a character, or
// VK_RETURN, VK_ESCAPE, VK_TAB, VK_BACK) to the window with the keyboard
// focus, and text typed character by character into a control after
// focusing it.
void LayerTestClick(HWND hwnd);
// A click of a mouse button (1 left, 2 middle, 3 right) at a client point;
// -1, -1 is the middle of the window.
void LayerTestClickAt(HWND hwnd, int x, int y, int button);
void LayerTestKey(int key);
void LayerTestType(HWND hwnd, const char *text);

// The resource image DialogBoxParamA and LoadIconA read (a .res file);
// null restores the program's own.
void LayerTestSetResources(const unsigned char *bytes, size_t size);

// Runs the queued messages (input, posted, paints, timers, the test's own
// calls among them) until the quit message, which stays queued.
void LayerTestPump(void);

// Called by GetMessageA each time it is about to wait in the toolkit (the
// main message loop only, not the modal loop of a box); null removes it.
void LayerTestSetWaitHook(void (*hook)(void));

// The dialog box that is open, or null.
HWND LayerTestActiveDialog(void);

// Makes the next GetMessageA fail with -1.
void LayerTestFailGetMessage(void);

// Destroys every window, forgets the classes and empties the queue, so
// that a test may run WinMain again.
void LayerTestReset(void);

#endif

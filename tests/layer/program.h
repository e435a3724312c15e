// Runs the real program (WinMain of the front end over the Linux layer)
// with a test script that acts from inside its message loop, and reads the
// layer's record of messages.
#ifndef VASKEREL_LAYER_TEST_PROGRAM_H
#define VASKEREL_LAYER_TEST_PROGRAM_H

#include <windows.h>
#include <layer_test.h>
#include <string>
#include <vector>

// Starts the program, runs script once when its message loop first waits,
// then closes the main window. Returns WinMain's result.
int RunProgram(void (*script)(void));
int RunProgramShown(void (*script)(void), int show);
// Set by a script that ends the loop itself: the window is not closed.
extern bool KeepOpen;

// The messages (wParam, lParam kept) that reached the window procedure of
// hwnd, in order, from the record.
std::vector<LayerTestEvent> ProcEvents(HWND hwnd);
std::vector<LayerTestEvent> InvalidateEvents(HWND hwnd);

std::string WindowText(HWND hwnd);
HWND Control(int id);

#endif

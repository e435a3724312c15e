// The tests' own windows, made by the program's rules: the main window's
// class and style, and the kinds of children it has.
#ifndef CONFORMANCE_TESTWINDOWS_H
#define CONFORMANCE_TESTWINDOWS_H

#include "harness.h"

#define MAIN_STYLE (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX)
#define CHECKBOX_STYLE (WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX)
#define PUSHBUTTON_STYLE (WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON)
#define NUMBER_FIELD_STYLE (WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER)
#define RESULT_BOX_STYLE (WS_CHILD | WS_VISIBLE | WS_BORDER | ES_READONLY)

// A hidden main window of the program's class, placed away from the
// pointer's start at the screen's centre; body handles its messages
// (DefaultMainBody when NULL).
HWND CreateMainWindow(MessageBody body);
// A hidden top-level window of the same class, of another style, size or
// owner; body then handles the messages of every window of the class.
HWND CreateTopWindow(DWORD style, int x, int y, int width, int height, HWND owner,
                     MessageBody body);
// Shown and painted, as the program starts, then left until quiet.
void ShowMainWindow(HWND hwnd);
HWND CreateShownMainWindow(MessageBody body);
HWND CreateChild(HWND parent, int id, const char *className, const char *text, DWORD style,
                 int x, int y, int width, int height);
// A child of the tests' own class, whose messages are recorded as the main
// window's are: no class redraw styles, the face colour for background;
// body handles the messages of all such children (DefaultMainBody when NULL).
HWND CreateTestChild(HWND parent, int id, DWORD style, int x, int y, int width, int height,
                     MessageBody body = NULL);
// Destroys the window and lets its last messages go.
void DestroyTestWindow(HWND hwnd);

// Validates on WM_PAINT and leaves the rest to DefWindowProcA.
LRESULT DefaultMainBody(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Client point (x, y) of a window as a mouse message's lParam.
LPARAM ClientPoint(int x, int y);

// The groups of tests, one per source file.
extern const TestCase WindowTests[];
extern const TestCase PaintTests[];
extern const TestCase EditTests[];
extern const TestCase ButtonTests[];
extern const TestCase DialogTests[];
extern const TestCase TextTests[];
extern const TestCase PlaceTests[];
extern const TestCase FocusTests[];
extern const TestCase QueueTests[];
extern const TestCase LongsTests[];
extern const TestCase BoxesTests[];

#endif

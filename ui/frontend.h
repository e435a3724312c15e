// State and routines of the window front end, shared by its source files.
#ifndef VASKEREL_FRONTEND_H
#define VASKEREL_FRONTEND_H

#include <windows.h>
#include "../resources/resource.h"

#define CONTROL_COUNT (IDC_LAST - IDC_FIRST + 1)

extern HINSTANCE AppInstance;
extern HWND MainWindow;
extern TEXTMETRICA MainTextMetrics;
extern int ResultBoxWidth;
extern RECT RowRedrawRect[8];
// One handle per control, indexed by identifier - IDC_FIRST.
extern HWND ControlWindow[CONTROL_COUNT];

#define CONTROL(id) ControlWindow[(id) - IDC_FIRST]

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK InfoBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
void PaintRows(HDC dc);

#endif

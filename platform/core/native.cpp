// Native controls: where the backend has text fields and buttons of its
// own, a BUTTON or EDIT window is shown by one. The class procedures keep
// the control's state and rules; this file keeps the backend's control in
// the window's place, and turns what the user does to it into the messages
// Windows would have produced from the same keys and clicks.
#include "core.h"


int CoreNativeFromUser;

void CoreNativeCreate(HWND hwnd, int kind, int flags)
{
    HWND top = CoreTopLevel(hwnd);
    if (!hwnd->Parent || !top || !top->Surface || !BackendNativeControls())
        return;
    hwnd->Native = BackendCreateControl(top->Surface, hwnd, kind, flags, hwnd->Id);
    CoreNativePlace(hwnd);
}

void CoreNativePlace(HWND hwnd)
{
    if (!hwnd->Native)
        return;
    POINT p = { -hwnd->Frame.left, -hwnd->Frame.top };
    CoreClientToSurface(hwnd, &p);
    BackendRect r = { p.x, p.y, p.x + hwnd->Window.right - hwnd->Window.left,
                      p.y + hwnd->Window.bottom - hwnd->Window.top };
    HFONT font = hwnd->Font ? hwnd->Font : CoreSystemFont();
    // Shown with its parents short of the top-level window, whose surface
    // shows or hides it with everything else.
    int shown = 1;
    for (HWND w = hwnd; w->Parent; w = w->Parent)
        shown &= (w->Style & WS_VISIBLE) != 0;
    BackendPlaceControl(hwnd->Native, &r, shown, IsWindowEnabled(hwnd), font->PixelSize);
}

void CoreNativeDestroy(HWND hwnd)
{
    if (hwnd->Native)
        BackendDestroyControl(hwnd->Native);
    hwnd->Native = NULL;
}

// The control shows the window's text in UTF-8.
void CoreNativeText(HWND hwnd, const char *ansi, int length)
{
    if (!hwnd->Native)
        return;
    int n;
    BackendSetControlText(hwnd->Native, Utf8Text(ansi, length, &n));
}

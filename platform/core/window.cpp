// Windows: the table of window records, creation and destruction with
// their messages, placement, showing, enabling, and the frame that relates
// a window's outer rectangle to its client area.
#include "core.h"

#include <stdlib.h>
#include <string.h>

static HWND__ Windows[CORE_MAX_WINDOWS];

// The system's frame and caption sizes at 96 dpi.
#define CAPTION_HEIGHT 19
#define FIXED_FRAME 3

// The module is at the usual base, small enough for a LONG.
HMODULE WINAPI GetModuleHandleA(LPCSTR name)
{
    return name ? NULL : (HMODULE)(UINT_PTR)0x00400000;
}

HWND CoreWindow(HWND hwnd)
{
    if (hwnd < Windows || hwnd >= Windows + CORE_MAX_WINDOWS || !hwnd->Alive)
        return NULL;
    return hwnd;
}

int CoreWindowIndex(HWND hwnd)
{
    return (int)(hwnd - Windows);
}

HWND CoreWindowAt(int index)
{
    return index >= 0 && index < CORE_MAX_WINDOWS ? &Windows[index] : NULL;
}

HWND CoreTopLevel(HWND hwnd)
{
    while (hwnd && hwnd->Parent)
        hwnd = hwnd->Parent;
    return hwnd;
}

// Records are taken from the table's start, so table order is creation
// order among the children of one parent.
HWND CoreChildAt(HWND parent, int index)
{
    for (int i = 0; i < CORE_MAX_WINDOWS; i++)
        if (Windows[i].Alive && Windows[i].Parent == parent && index-- == 0)
            return &Windows[i];
    return NULL;
}

int CoreIsVisible(HWND hwnd)
{
    for (; hwnd; hwnd = hwnd->Parent)
        if (!(hwnd->Style & WS_VISIBLE))
            return 0;
    return 1;
}

void CoreFrameFor(DWORD style, DWORD exStyle, int child, RECT *frame)
{
    int edge = 0, caption = 0;
    if (!child && (style & WS_CAPTION) == WS_CAPTION) {
        edge = FIXED_FRAME;
        caption = CAPTION_HEIGHT;
    } else if (!child && ((style & (WS_DLGFRAME | WS_THICKFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)))
        edge = FIXED_FRAME;
    else if (style & WS_BORDER)
        edge = 1;
    frame->left = frame->right = frame->bottom = edge;
    frame->top = edge + caption;
}

void CoreClientRect(HWND hwnd, RECT *r)
{
    r->left = r->top = 0;
    r->right = hwnd->Window.right - hwnd->Window.left - hwnd->Frame.left - hwnd->Frame.right;
    r->bottom = hwnd->Window.bottom - hwnd->Window.top - hwnd->Frame.top - hwnd->Frame.bottom;
    if (r->right < 0)
        r->right = 0;
    if (r->bottom < 0)
        r->bottom = 0;
}

// A client point of hwnd in the coordinates of its top-level window's
// surface, which is either that window's client area (the toolkit draws the
// frame) or its whole window.
void CoreClientToSurface(HWND hwnd, POINT *p)
{
    for (HWND w = hwnd; w; w = w->Parent) {
        if (w->Parent || !w->SurfaceFramed) {
            p->x += w->Frame.left;
            p->y += w->Frame.top;
        }
        if (w->Parent) {
            p->x += w->Window.left;
            p->y += w->Window.top;
        }
    }
}

// The client area in the coordinates of its top-level window's surface.
void CoreSurfaceClientRect(HWND hwnd, RECT *r)
{
    CoreClientRect(hwnd, r);
    POINT o = { 0, 0 };
    CoreClientToSurface(hwnd, &o);
    OffsetRect(r, o.x, o.y);
}

void CoreSetWindowText(HWND hwnd, const char *text, int length)
{
    if (!text)
        text = "";
    if (length < 0)
        length = (int)strlen(text);
    int same = length == hwnd->TextLength && hwnd->Text && !memcmp(hwnd->Text, text, (size_t)length);
    if (length + 1 > hwnd->TextCapacity) {
        char *grown = (char *)realloc(hwnd->Text, (size_t)length + 1);
        if (!grown)
            return;
        hwnd->Text = grown;
        hwnd->TextCapacity = length + 1;
    }
    memmove(hwnd->Text, text, (size_t)length);
    hwnd->Text[length] = 0;
    hwnd->TextLength = length;
    if (!same || CoreAccessMarked(hwnd))
        CoreAccessChanged(hwnd, ACCESS_TEXT, 0);
}

BOOL CoreHideWindow(HWND hwnd, int tell);

static HWND AllocWindow(void)
{
    for (int i = 0; i < CORE_MAX_WINDOWS; i++) {
        if (!Windows[i].Alive) {
            free(Windows[i].Text);
            memset(&Windows[i], 0, sizeof Windows[i]);
            Windows[i].Alive = 1;
            return &Windows[i];
        }
    }
    return NULL;
}

static void PlaceSurface(HWND hwnd)
{
    if (!hwnd->Surface)
        return;
    RECT r = hwnd->Window;
    if (hwnd->SurfaceFramed) {
        r.left += hwnd->Frame.left;
        r.top += hwnd->Frame.top;
        r.right -= hwnd->Frame.right;
        r.bottom -= hwnd->Frame.bottom;
    }
    int w = r.right - r.left, h = r.bottom - r.top;
    BackendPlaceSurface(hwnd->Surface, r.left, r.top, w > 0 ? w : 1, h > 0 ? h : 1);
}

void CoreSendSize(HWND hwnd)
{
    RECT client;
    CoreClientRect(hwnd, &client);
    WPARAM kind = (hwnd->Style & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED;
    SendMessageA(hwnd, WM_SIZE, kind, MAKELONG(client.right, client.bottom));
}

void CoreSendMove(HWND hwnd)
{
    if (!CoreWindow(hwnd))
        return;
    POINT origin = { 0, 0 };
    ClientToScreen(hwnd, &origin);
    if (hwnd->Parent)
        ScreenToClient(hwnd->Parent, &origin);
    SendMessageA(hwnd, WM_MOVE, 0, MAKELONG(origin.x, origin.y));
}

static void SendSizeAndMove(HWND hwnd)
{
    hwnd->NeedSize = 0;
    CoreSendSize(hwnd);
    CoreSendMove(hwnd);
}

// The two messages around a change of place, size or visibility; the
// default handling of the second sends WM_SIZE and WM_MOVE as needed.
static void PosChanging(HWND hwnd, UINT flags)
{
    WINDOWPOS pos = { hwnd, NULL, (int)hwnd->Window.left, (int)hwnd->Window.top,
                      (int)(hwnd->Window.right - hwnd->Window.left),
                      (int)(hwnd->Window.bottom - hwnd->Window.top), flags };
    SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, (LPARAM)&pos);
}

static void PosChanged(HWND hwnd, UINT flags)
{
    if (!CoreWindow(hwnd))
        return;
    WINDOWPOS pos = { hwnd, NULL, (int)hwnd->Window.left, (int)hwnd->Window.top,
                      (int)(hwnd->Window.right - hwnd->Window.left),
                      (int)(hwnd->Window.bottom - hwnd->Window.top), flags };
    SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, (LPARAM)&pos);
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                            int x, int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param)
{
    const WindowClass *wc = CoreFindClass(className);
    if (parent && !CoreWindow(parent))
        return NULL;
    if (!wc || ((style & WS_CHILD) && !parent))
        return NULL;
    HWND hwnd = AllocWindow();
    if (!hwnd)
        return NULL;
    int child = (style & WS_CHILD) != 0;
    // An overlapped window learns its size and place when first shown;
    // popups and children at once.
    int defaultPlace = !(style & (WS_CHILD | WS_POPUP));
    if (!child) {
        // Overlapped windows get a place and a size of the system's choosing.
        if (x == CW_USEDEFAULT) {
            x = 26;
            y = 26;
        }
        if (width == CW_USEDEFAULT) {
            width = 375;
            height = 240;
        }
    } else {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
    }
    hwnd->Class = wc;
    hwnd->Proc = wc->Info.lpfnWndProc;
    hwnd->Style = style & ~WS_VISIBLE;
    hwnd->ExStyle = exStyle;
    hwnd->Instance = instance;
    hwnd->Parent = child ? parent : NULL;
    hwnd->Owner = child ? NULL : CoreTopLevel(parent);
    hwnd->Id = child ? (int)(INT_PTR)menu : 0;
    hwnd->Window.left = x;
    hwnd->Window.top = y;
    hwnd->Window.right = x + width;
    hwnd->Window.bottom = y + height;
    CoreFrameFor(hwnd->Style, exStyle, child, &hwnd->Frame);
    CoreSetWindowText(hwnd, NULL, 0);
    if (!child) {
        int framed = (style & WS_CAPTION) == WS_CAPTION;
        hwnd->SurfaceFramed = framed;
        hwnd->Surface = BackendCreateSurface(hwnd,
                                             (framed ? BACKEND_FRAMED : 0) |
                                                 ((style & WS_MINIMIZEBOX) ? BACKEND_MINIMIZE_BOX : 0),
                                             wc->Name, hwnd->Owner ? hwnd->Owner->Surface : NULL);
        if (!hwnd->Surface) {
            hwnd->Alive = 0;
            return NULL;
        }
        PlaceSurface(hwnd);
        if (wc->Info.hIcon && wc->Info.hIcon->Rgba)
            BackendSetIcon(hwnd->Surface, wc->Info.hIcon->Rgba, wc->Info.hIcon->Width,
                           wc->Info.hIcon->Height);
    }

    CREATESTRUCTA cs = { param, instance, menu, parent, height, width, y, x,
                         (LONG)style, windowName, className, exStyle };
    if (!child) {
        MINMAXINFO info;
        memset(&info, 0, sizeof info);
        SendMessageA(hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&info);
    }
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, (LPARAM)&cs)) {
        DestroyWindow(hwnd);
        return NULL;
    }
    if (!CoreWindow(hwnd))
        return NULL;
    RECT proposed = hwnd->Window;
    SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, (LPARAM)&proposed);
    if (!CoreWindow(hwnd))
        return NULL;
    if (SendMessageA(hwnd, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        DestroyWindow(hwnd);
        return NULL;
    }
    if (!CoreWindow(hwnd))
        return NULL;
    if (defaultPlace)
        hwnd->NeedSize = 1;
    else
        SendSizeAndMove(hwnd);
    if (!CoreWindow(hwnd))
        return NULL;
    if (child && !(exStyle & WS_EX_NOPARENTNOTIFY) && CoreWindow(parent))
        SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, hwnd->Id), (LPARAM)hwnd);
    CoreAccessChanged(hwnd, ACCESS_CREATED, 0);
    if ((style & WS_VISIBLE) && CoreWindow(hwnd))
        ShowWindow(hwnd, child ? SW_SHOW : SW_SHOWNORMAL);
    return CoreWindow(hwnd);
}

static void DestroyTree(HWND hwnd)
{
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    for (int i = 0; i < CORE_MAX_WINDOWS; i++)
        if (Windows[i].Alive && !Windows[i].Destroying && Windows[i].Parent == hwnd) {
            Windows[i].Destroying = 1;
            DestroyTree(&Windows[i]);
        }
}

static void FinishTree(HWND hwnd)
{
    for (int i = 0; i < CORE_MAX_WINDOWS; i++)
        if (Windows[i].Alive && Windows[i].Parent == hwnd)
            FinishTree(&Windows[i]);
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    CoreWindowGone(hwnd);
    CoreAccessChanged(hwnd, ACCESS_DESTROYED, 0);
    if (hwnd->Surface)
        BackendDestroySurface(hwnd->Surface);
    hwnd->Surface = NULL;
    hwnd->Alive = 0;
    free(hwnd->Text);
    hwnd->Text = NULL;
    hwnd->TextCapacity = hwnd->TextLength = 0;
}

BOOL WINAPI DestroyWindow(HWND hwnd)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd || hwnd->Destroying)
        return FALSE;
    if (hwnd->Parent && !(hwnd->ExStyle & WS_EX_NOPARENTNOTIFY))
        SendMessageA(hwnd->Parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, hwnd->Id), (LPARAM)hwnd);
    if (!CoreWindow(hwnd) || hwnd->Destroying)
        return FALSE;
    // Owned windows go first, as on Windows.
    for (int i = 0; i < CORE_MAX_WINDOWS; i++)
        if (Windows[i].Alive && Windows[i].Owner == hwnd)
            DestroyWindow(&Windows[i]);
    // Hidden as SetWindowPos hides, without WM_SHOWWINDOW.
    if (hwnd->Style & WS_VISIBLE)
        CoreHideWindow(hwnd, FALSE);
    hwnd->Destroying = 1;
    CoreWindowGone(hwnd);
    DestroyTree(hwnd);
    FinishTree(hwnd);
    return TRUE;
}

BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    (void)after;
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return FALSE;
    RECT old = hwnd->Window;
    if (flags & SWP_NOMOVE) {
        x = old.left;
        y = old.top;
    }
    if (flags & SWP_NOSIZE) {
        cx = old.right - old.left;
        cy = old.bottom - old.top;
    }
    if (cx < 0)
        cx = 0;
    if (cy < 0)
        cy = 0;
    if (x == old.left && y == old.top)
        flags |= SWP_NOMOVE;
    if (cx == old.right - old.left && cy == old.bottom - old.top)
        flags |= SWP_NOSIZE;
    PosChanging(hwnd, flags);
    hwnd->Window.left = x;
    hwnd->Window.top = y;
    hwnd->Window.right = x + cx;
    hwnd->Window.bottom = y + cy;
    PlaceSurface(hwnd);
    PosChanged(hwnd, flags);
    if (!CoreWindow(hwnd))
        return TRUE;
    CoreAccessChanged(hwnd, ACCESS_PLACE, 0);
    if (!(flags & SWP_NOREDRAW) && CoreIsVisible(hwnd)) {
        // What the window covered before and covers now is painted again.
        if (hwnd->Parent) {
            CoreInvalidate(hwnd->Parent, &old, TRUE, FALSE, FALSE);
            CoreInvalidate(hwnd->Parent, &hwnd->Window, TRUE, FALSE, FALSE);
        }
        CoreInvalidate(hwnd, NULL, TRUE, TRUE, TRUE);
    }
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, NULL, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Sends the background erase and the frame of a window that has just
// appeared, and of its children, at once, as Windows does when it shows a
// window; WM_PAINT itself waits for the queue or UpdateWindow.
static void EraseNow(HWND hwnd)
{
    if (!CoreWindow(hwnd) || !CoreIsVisible(hwnd))
        return;
    if (hwnd->UpdateFrame) {
        hwnd->UpdateFrame = 0;
        SendMessageA(hwnd, WM_NCPAINT, 1, 0);
    }
    if (CoreWindow(hwnd) && hwnd->UpdateErase && !RegionIsEmpty(&hwnd->Update)) {
        HDC dc = CoreTakeDC(hwnd, 1);
        if (dc) {
            hwnd->UpdateErase = 0;
            if (!SendMessageA(hwnd, WM_ERASEBKGND, (WPARAM)dc, 0) && CoreWindow(hwnd))
                hwnd->UpdateErase = 1;   // not erased: BeginPaint reports fErase
            CoreGiveBackDC(dc);
        }
    }
    for (int i = 0; i < CORE_MAX_WINDOWS; i++)
        if (Windows[i].Alive && Windows[i].Parent == hwnd)
            EraseNow(&Windows[i]);
    if (CoreWindow(hwnd) && !hwnd->Parent && hwnd->Surface) {
        BackendRect all = { -100000, -100000, 100000, 100000 };
        BackendPresent(hwnd->Surface, &all);
    }
}

BOOL CoreHideWindow(HWND hwnd, int tell)
{
    BOOL wasVisible = (hwnd->Style & WS_VISIBLE) != 0;
    {
        if (!wasVisible)
            return FALSE;
        if (tell)
            SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
        PosChanging(hwnd, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE);
        hwnd->Style &= ~WS_VISIBLE;
        CoreAccessChanged(hwnd, ACCESS_STATE, ACCESS_SHOWING);
        if (hwnd->Surface)
            BackendShowSurface(hwnd->Surface, BACKEND_HIDE);
        if (hwnd->Parent)
            CoreInvalidate(hwnd->Parent, &hwnd->Window, TRUE, FALSE, FALSE);
        PosChanged(hwnd, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE);
        if (CoreWindow(hwnd) && !hwnd->Parent && CoreActiveWindow() == hwnd) {
            // The owner, if any, takes the activation back.
            HWND next = hwnd->Owner && CoreWindow(hwnd->Owner) &&
                                (hwnd->Owner->Style & WS_VISIBLE) ? hwnd->Owner : NULL;
            CoreActivate(next);
        }
        return wasVisible;
    }
}

BOOL WINAPI ShowWindow(HWND hwnd, int command)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return FALSE;
    BOOL wasVisible = (hwnd->Style & WS_VISIBLE) != 0;
    if (command == SW_HIDE)
        return CoreHideWindow(hwnd, TRUE);
    if (hwnd->Parent) {
        if (wasVisible)
            return TRUE;
        SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
        PosChanging(hwnd, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE);
        hwnd->Style |= WS_VISIBLE;
        CoreAccessChanged(hwnd, ACCESS_STATE, ACCESS_SHOWING);
        CoreInvalidate(hwnd, NULL, TRUE, TRUE, TRUE);
        EraseNow(hwnd);
        PosChanged(hwnd, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE);
        if (CoreWindow(hwnd) && hwnd->NeedSize)
            SendSizeAndMove(hwnd);
        return FALSE;
    }
    int minimize = command == SW_SHOWMINIMIZED || command == SW_MINIMIZE ||
                   command == SW_SHOWMINNOACTIVE;
    int activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                   command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
    int wasMinimized = (hwnd->Style & WS_MINIMIZE) != 0;
    if (!wasVisible)
        SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!CoreWindow(hwnd))
        return FALSE;
    PosChanging(hwnd, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE);
    hwnd->Style |= WS_VISIBLE;
    if (minimize)
        hwnd->Style |= WS_MINIMIZE;
    else if (command == SW_RESTORE || command == SW_SHOWNORMAL || command == SW_SHOWDEFAULT)
        hwnd->Style &= ~WS_MINIMIZE;
    BackendShowSurface(hwnd->Surface, (hwnd->Style & WS_MINIMIZE) ? BACKEND_SHOW_MINIMIZED : BACKEND_SHOW);
    CoreAccessChanged(hwnd, ACCESS_STATE, ACCESS_SHOWING);
    if (activate && !(hwnd->Style & WS_DISABLED))
        CoreActivate(hwnd);
    if (!CoreWindow(hwnd))
        return wasVisible;
    if (!(hwnd->Style & WS_MINIMIZE) && (!wasVisible || wasMinimized)) {
        // A window that appears has all of its area to paint.
        CoreInvalidate(hwnd, NULL, TRUE, TRUE, TRUE);
        EraseNow(hwnd);
    }
    if (!CoreWindow(hwnd))
        return wasVisible;
    PosChanged(hwnd, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE);
    if (CoreWindow(hwnd) && (hwnd->NeedSize || ((hwnd->Style & WS_MINIMIZE) != 0) != (wasMinimized != 0)))
        SendSizeAndMove(hwnd);
    return wasVisible;
}

// The window manager iconified or restored a top-level window.
void CoreMinimized(HWND hwnd, int minimized)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd || hwnd->Parent || ((hwnd->Style & WS_MINIMIZE) != 0) == (minimized != 0))
        return;
    if (minimized)
        hwnd->Style |= WS_MINIMIZE;
    else
        hwnd->Style &= ~WS_MINIMIZE;
    CoreAccessChanged(hwnd, ACCESS_STATE, ACCESS_MINIMIZED);
    SendSizeAndMove(hwnd);
    if (!minimized && CoreWindow(hwnd))
        CoreInvalidate(hwnd, NULL, TRUE, TRUE, TRUE);
}

// The window manager moved a top-level window: its surface is where it is now.
void CoreMoved(HWND hwnd, int x, int y)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd || hwnd->Parent)
        return;
    if (hwnd->SurfaceFramed) {
        x -= hwnd->Frame.left;
        y -= hwnd->Frame.top;
    }
    if (x == hwnd->Window.left && y == hwnd->Window.top)
        return;
    hwnd->Window.right += x - hwnd->Window.left;
    hwnd->Window.bottom += y - hwnd->Window.top;
    hwnd->Window.left = x;
    hwnd->Window.top = y;
    PosChanging(hwnd, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PosChanged(hwnd, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LONG WINAPI GetWindowLongA(HWND hwnd, int index)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return 0;
    switch (index) {
    case GWL_HINSTANCE:
        return (LONG)(LONG_PTR)hwnd->Instance;
    case GWL_ID:
        return hwnd->Id;
    case GWL_STYLE:
        return (LONG)hwnd->Style;
    case GWL_EXSTYLE:
        return (LONG)hwnd->ExStyle;
    case GWL_HWNDPARENT:
        return (LONG)(LONG_PTR)(hwnd->Parent ? hwnd->Parent : hwnd->Owner);
    case DWLP_MSGRESULT:
        return hwnd->DialogProc ? (LONG)hwnd->UserData : 0;
    }
    return 0;
}

LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return 0;
    LONG old = GetWindowLongA(hwnd, index);
    switch (index) {
    case GWL_ID:
        hwnd->Id = value;
        break;
    case GWL_STYLE:
        hwnd->Style = (DWORD)value;
        break;
    case GWL_EXSTYLE:
        hwnd->ExStyle = (DWORD)value;
        break;
    case DWLP_MSGRESULT:
        if (hwnd->DialogProc)
            hwnd->UserData = value;
        break;
    }
    return old;
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return 0;
    if (index == GWLP_WNDPROC)
        return (LONG_PTR)hwnd->Proc;
    if (index == DWLP_DLGPROC && hwnd->DialogProc)
        return (LONG_PTR)hwnd->DialogProc;
    return GetWindowLongA(hwnd, index);
}

// A new procedure subclasses the window; the old one is returned for
// CallWindowProcA.
LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return 0;
    LONG_PTR old = GetWindowLongPtrA(hwnd, index);
    if (index == GWLP_WNDPROC)
        hwnd->Proc = (WNDPROC)value;
    else if (index == DWLP_DLGPROC && hwnd->DialogProc)
        hwnd->DialogProc = (DLGPROC)value;
    else
        SetWindowLongA(hwnd, index, (LONG)value);
    return old;
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    POINT origin = { 0, 0 }, target = { 0, 0 };
    if ((from && !ClientToScreen(from, &origin)) || (to && !ClientToScreen(to, &target)))
        return 0;
    int dx = origin.x - target.x, dy = origin.y - target.y;
    for (UINT i = 0; points && i < count; i++) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(dx, dy);
}

int WINAPI GetDlgCtrlID(HWND hwnd)
{
    hwnd = CoreWindow(hwnd);
    return hwnd && hwnd->Parent ? hwnd->Id : 0;
}

// Where the user or the window manager has the window now.
static void FollowSurface(HWND top)
{
    int x, y;
    if (top && top->Surface && BackendSurfacePosition(top->Surface, &x, &y))
        CoreMoved(top, x, y);
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd || !rect)
        return FALSE;
    FollowSurface(CoreTopLevel(hwnd));
    *rect = hwnd->Window;
    if (hwnd->Parent) {
        POINT origin = { 0, 0 };
        ClientToScreen(hwnd->Parent, &origin);
        rect->left += origin.x;
        rect->right += origin.x;
        rect->top += origin.y;
        rect->bottom += origin.y;
    }
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd || !rect)
        return FALSE;
    CoreClientRect(hwnd, rect);
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd || !point)
        return FALSE;
    for (HWND w = hwnd; w; w = w->Parent) {
        point->x += w->Window.left + w->Frame.left;
        point->y += w->Window.top + w->Frame.top;
    }
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point)
{
    POINT origin = { 0, 0 };
    if (!point || !ClientToScreen(hwnd, &origin))
        return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

HWND WINAPI GetDlgItem(HWND parent, int id)
{
    parent = CoreWindow(parent);
    for (int i = 0; parent && i < CORE_MAX_WINDOWS; i++)
        if (Windows[i].Alive && Windows[i].Parent == parent && Windows[i].Id == id)
            return &Windows[i];
    return NULL;
}

HWND WINAPI GetParent(HWND hwnd)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return NULL;
    return hwnd->Parent ? hwnd->Parent : hwnd->Owner;
}

BOOL WINAPI IsChild(HWND parent, HWND hwnd)
{
    hwnd = CoreWindow(hwnd);
    for (HWND p = hwnd ? hwnd->Parent : NULL; p; p = p->Parent)
        if (p == parent)
            return TRUE;
    return FALSE;
}

// Siblings in creation order; the first child, the next or previous one, the owner.
HWND WINAPI GetWindow(HWND hwnd, UINT relation)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return NULL;
    if (relation == GW_CHILD)
        return CoreChildAt(hwnd, 0);
    if (relation == GW_OWNER)
        return hwnd->Owner;
    if (!hwnd->Parent)
        return NULL;
    HWND previous = NULL, last = NULL;
    int found = 0;
    for (int i = 0;; i++) {
        HWND c = CoreChildAt(hwnd->Parent, i);
        if (!c)
            break;
        if (found && relation == GW_HWNDNEXT)
            return c;
        if (c == hwnd) {
            found = 1;
            if (relation == GW_HWNDPREV)
                return previous;
        }
        previous = c;
        last = c;
    }
    if (relation == GW_HWNDFIRST)
        return CoreChildAt(hwnd->Parent, 0);
    if (relation == GW_HWNDLAST)
        return last;
    return NULL;
}

BOOL WINAPI IsWindow(HWND hwnd)
{
    return CoreWindow(hwnd) != NULL;
}

BOOL WINAPI IsWindowVisible(HWND hwnd)
{
    hwnd = CoreWindow(hwnd);
    return hwnd && CoreIsVisible(hwnd);
}

BOOL WINAPI IsIconic(HWND hwnd)
{
    hwnd = CoreWindow(hwnd);
    return hwnd && (hwnd->Style & WS_MINIMIZE);
}

BOOL WINAPI IsWindowEnabled(HWND hwnd)
{
    hwnd = CoreWindow(hwnd);
    return hwnd && !(hwnd->Style & WS_DISABLED);
}

BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return FALSE;
    BOOL wasDisabled = (hwnd->Style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        hwnd->Style &= ~WS_DISABLED;
        CoreAccessChanged(hwnd, ACCESS_STATE, ACCESS_ENABLED);
        SendMessageA(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        // A window that is disabled ends what it was doing with the mouse
        // and loses the focus, its children's too.
        SendMessageA(hwnd, WM_CANCELMODE, 0, 0);
        hwnd->Style |= WS_DISABLED;
        CoreAccessChanged(hwnd, ACCESS_STATE, ACCESS_ENABLED);
        HWND focus = GetFocus();
        if (focus && (focus == hwnd || IsChild(hwnd, focus)))
            SetFocus(NULL);
        if (GetCapture() && (GetCapture() == hwnd || IsChild(hwnd, GetCapture())))
            ReleaseCapture();
        SendMessageA(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

void CoreResetClasses(void);

// Destroys every window and forgets the program's classes.
void CoreResetWindows(void)
{
    for (int i = 0; i < CORE_MAX_WINDOWS; i++)
        if (Windows[i].Alive && !Windows[i].Parent && !Windows[i].Owner)
            DestroyWindow(&Windows[i]);
    for (int i = 0; i < CORE_MAX_WINDOWS; i++)
        if (Windows[i].Alive && !Windows[i].Parent)
            DestroyWindow(&Windows[i]);
    CoreResetClasses();
}

// The screen in the program's 96-dpi units; the frames as Windows draws them.
int WINAPI GetSystemMetrics(int index)
{
    int w = 0, h = 0;
    switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN:
        if (CoreHook.ScreenSize)
            CoreHook.ScreenSize(&w, &h);
        else
            BackendScreenSize(&w, &h);
        return index == SM_CXSCREEN ? w : h;
    case SM_CYCAPTION:
        return CAPTION_HEIGHT;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return FIXED_FRAME;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    }
    return 0;
}

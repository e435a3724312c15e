// Placing windows: SetWindowPos with its messages, what a change of place,
// size, z-order or visibility leaves to paint, ShowWindow, and what the
// window manager does to a top-level window.
#include "core.h"

#include <string.h>

#define SWP_CHANGES (SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_HIDEWINDOW | \
                     SWP_FRAMECHANGED)
#define SWP_NOTHING (SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER)

void CorePlaceSurface(HWND hwnd)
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

// The first WM_SIZE and WM_MOVE of a window, and those of a change between
// minimised and restored.
void CoreSendSizeAndMove(HWND hwnd)
{
    hwnd->NeedSize = 0;
    CoreSendSize(hwnd);
    CoreSendMove(hwnd);
}

// An overlapped window's limits, as Windows sets them before it asks the
// window: maximised over the screen with its frame outside it, and dragged
// no smaller and no larger than the system's tracking sizes. Not as on
// Windows: the largest size offered is never smaller than the size asked
// for, so that a window larger than a small screen (a phone's, where the
// page zooms it to fit) keeps the size the program gave it.
static void MinMaxInfo(HWND hwnd, MINMAXINFO *info, int cx, int cy)
{
    RECT frame;
    CoreFrameFor(hwnd->Style, hwnd->ExStyle, hwnd->Parent != NULL, &frame);
    memset(info, 0, sizeof *info);
    info->ptMaxSize.x = GetSystemMetrics(SM_CXSCREEN) + 2 * frame.left;
    info->ptMaxSize.y = GetSystemMetrics(SM_CYSCREEN) + 2 * frame.bottom;
    info->ptMaxPosition.x = -frame.left;
    info->ptMaxPosition.y = -frame.bottom;
    info->ptMinTrackSize.x = GetSystemMetrics(SM_CXMINTRACK);
    info->ptMinTrackSize.y = GetSystemMetrics(SM_CYMINTRACK);
    info->ptMaxTrackSize.x = GetSystemMetrics(SM_CXMAXTRACK);
    info->ptMaxTrackSize.y = GetSystemMetrics(SM_CYMAXTRACK);
    if (info->ptMaxTrackSize.x < cx)
        info->ptMaxTrackSize.x = cx;
    if (info->ptMaxTrackSize.y < cy)
        info->ptMaxTrackSize.y = cy;
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, (LPARAM)info);
}

// Keeps a size within what the window answers to WM_GETMINMAXINFO.
void CoreLimitSize(HWND hwnd, int *cx, int *cy)
{
    MINMAXINFO info;
    MinMaxInfo(hwnd, &info, *cx, *cy);
    if (*cx > info.ptMaxTrackSize.x)
        *cx = info.ptMaxTrackSize.x;
    if (*cy > info.ptMaxTrackSize.y)
        *cy = info.ptMaxTrackSize.y;
    if (*cx < info.ptMinTrackSize.x)
        *cx = info.ptMinTrackSize.x;
    if (*cy < info.ptMinTrackSize.y)
        *cy = info.ptMinTrackSize.y;
}

// The client area that WM_NCCALCSIZE gives for a window rectangle becomes
// the window's frame: the widths of its non-client edges.
void CoreTakeClientArea(HWND hwnd, const RECT *window, const RECT *client)
{
    int width = window->right - window->left, height = window->bottom - window->top;
    RECT f = { client->left - window->left, client->top - window->top, window->right - client->right,
               window->bottom - client->bottom };
    f.left = f.left < 0 ? 0 : f.left > width ? width : f.left;
    f.top = f.top < 0 ? 0 : f.top > height ? height : f.top;
    f.right = f.right < 0 ? 0 : f.right > width - f.left ? width - f.left : f.right;
    f.bottom = f.bottom < 0 ? 0 : f.bottom > height - f.top ? height - f.top : f.bottom;
    hwnd->Frame = f;
}

// A window's client rectangle in its parent's client coordinates (the
// screen's for a top-level window).
static void ClientInParent(HWND hwnd, RECT *r)
{
    r->left = hwnd->Window.left + hwnd->Frame.left;
    r->top = hwnd->Window.top + hwnd->Frame.top;
    r->right = hwnd->Window.right - hwnd->Frame.right;
    r->bottom = hwnd->Window.bottom - hwnd->Frame.bottom;
}

// The part of a child's window rectangle (in its parent's client
// coordinates) that its parents let show, in surface coordinates.
static void ShownPart(HWND hwnd, const RECT *window, RECT *out)
{
    POINT o = { 0, 0 };
    CoreClientToSurface(hwnd->Parent, &o);
    *out = *window;
    OffsetRect(out, o.x, o.y);
    for (HWND p = hwnd->Parent; p; p = p->Parent) {
        RECT client;
        CoreSurfaceClientRect(p, &client);
        IntersectRectangles(out, out, &client);
    }
}

// Sends the background erase and the frame of a window that has just
// appeared or changed its size, at once, as Windows does; its children and
// WM_PAINT itself wait for the queue or UpdateWindow.
static void EraseNow(HWND hwnd)
{
    if (!CoreWindow(hwnd) || !CoreIsVisible(hwnd) || (CoreTopLevel(hwnd)->Style & WS_MINIMIZE))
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
    HWND top = CoreTopLevel(hwnd);
    if (CoreWindow(hwnd) && top->Surface) {
        BackendRect all = { -100000, -100000, 100000, 100000 };
        if (hwnd->Parent) {
            RECT r;
            ShownPart(hwnd, &hwnd->Window, &r);
            all.Left = r.left;
            all.Top = r.top;
            all.Right = r.right;
            all.Bottom = r.bottom;
        }
        BackendPresent(top->Surface, &all);
    }
}

// Native controls follow their windows' places and visibility.
static void PlaceNatives(HWND hwnd)
{
    CoreNativePlace(hwnd);
    for (HWND c = hwnd->FirstChild; c; c = c->Below)
        PlaceNatives(c);
}

// Invalidates the part of hwnd's window (surface coordinates) outside
// kept, the frame too where it lies there.
static int InvalidateAllBut(HWND hwnd, const RECT *kept)
{
    RECT client;
    CoreSurfaceClientRect(hwnd, &client);
    RECT window = { client.left - hwnd->Frame.left, client.top - hwnd->Frame.top,
                    client.right + hwnd->Frame.right, client.bottom + hwnd->Frame.bottom };
    Region lost;
    RegionSetRect(&lost, &window);
    RegionSubtractRect(&lost, kept);
    if (RegionIsEmpty(&lost))
        return 0;
    RECT box;
    RegionBox(&lost, &box);
    for (int i = 0; i < lost.Count; i++) {
        RECT r = lost.Rects[i];
        OffsetRect(&r, -client.left, -client.top);
        CoreInvalidate(hwnd, &r, TRUE, FALSE, TRUE);
    }
    // The frame, wherever the lost part reaches past the client area.
    if (box.left < client.left || box.top < client.top || box.right > client.right ||
        box.bottom > client.bottom)
        hwnd->UpdateFrame = 1;
    return 1;
}

// What a visible window that moved or changed its size has to paint: the
// parent what the window no longer covers; the window what it did not show
// before, or all of it when its class redraws on a new size. Where a child
// only moved, what it showed is copied to its new place, not painted again.
static void RepaintChange(HWND hwnd, const RECT *old, const RECT *oldClient, int frameChanged)
{
    HWND top = CoreTopLevel(hwnd);
    UINT classStyle = hwnd->Class ? hwnd->Class->Info.style : 0;
    int oldWidth = old->right - old->left, oldHeight = old->bottom - old->top;
    int width = hwnd->Window.right - hwnd->Window.left, height = hwnd->Window.bottom - hwnd->Window.top;
    int sized = width != oldWidth || height != oldHeight;
    int redrawAll = ((classStyle & CS_HREDRAW) && width != oldWidth) ||
                    ((classStyle & CS_VREDRAW) && height != oldHeight);
    int framed = hwnd->Frame.left || hwnd->Frame.top || hwnd->Frame.right || hwnd->Frame.bottom;
    RECT client;
    ClientInParent(hwnd, &client);
    // A new frame is drawn again; the client area only where it moved
    // within the window.
    if (frameChanged && !sized) {
        if (framed)
            hwnd->UpdateFrame = 1;
        if (client.left - hwnd->Window.left != oldClient->left - old->left ||
            client.top - hwnd->Window.top != oldClient->top - old->top)
            CoreInvalidate(hwnd, NULL, TRUE, TRUE, TRUE);
        return;
    }
    if (hwnd->Parent) {
        Region uncovered;
        RegionSetRect(&uncovered, old);
        RegionSubtractRect(&uncovered, &hwnd->Window);
        for (int i = 0; i < uncovered.Count; i++)
            CoreInvalidate(hwnd->Parent, &uncovered.Rects[i], TRUE, FALSE, TRUE);
    }
    if (redrawAll) {
        CoreInvalidate(hwnd, NULL, TRUE, TRUE, TRUE);
        return;
    }
    RECT kept;
    if (hwnd->Parent) {
        RECT before, now;
        ShownPart(hwnd, old, &before);
        ShownPart(hwnd, &hwnd->Window, &now);
        int dx = hwnd->Window.left - old->left, dy = hwnd->Window.top - old->top;
        OffsetRect(&before, dx, dy);
        IntersectRectangles(&kept, &before, &now);
        if ((dx || dy) && !RectIsEmpty(&kept) && top->Surface) {
            BackendRect from = { kept.left - dx, kept.top - dy, kept.right - dx, kept.bottom - dy };
            BackendCopy(top->Surface, &from, kept.left, kept.top);
            BackendRect to = { kept.left, kept.top, kept.right, kept.bottom };
            BackendPresent(top->Surface, &to);
        }
    } else {
        // A top-level surface keeps its picture where it still fits.
        kept = *old;
        OffsetRect(&kept, -old->left, -old->top);
        if (hwnd->SurfaceFramed)
            OffsetRect(&kept, -hwnd->Frame.left, -hwnd->Frame.top);
    }
    // What is painted after a change of size starts from the frame.
    if (InvalidateAllBut(hwnd, &kept) && sized)
        hwnd->UpdateFrame = 1;
    if (sized && framed)
        hwnd->UpdateFrame = 1;
}

// Where SetWindowPos's hwndInsertAfter puts hwnd, as CoreLinkWindow takes
// it: the top (null), the bottom or below a sibling; false when it names
// no such place.
static int InsertAfter(HWND hwnd, HWND after, HWND *where)
{
    if (after == HWND_TOP || after == HWND_TOPMOST)
        *where = NULL;
    else if (after == HWND_BOTTOM || after == HWND_NOTOPMOST)
        *where = HWND_BOTTOM;
    else if (CoreWindow(after) && after->Parent == hwnd->Parent && after != hwnd)
        *where = after;
    else
        return 0;
    return 1;
}

static int AlreadyThere(HWND hwnd, HWND where)
{
    if (where == HWND_BOTTOM)
        return !hwnd->Below;
    return hwnd->Above == where;
}

BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return FALSE;
    // What the window asks for in WM_WINDOWPOSCHANGING (the default
    // handling keeps an overlapped window within its WM_GETMINMAXINFO).
    WINDOWPOS pos = { hwnd, after, x, y, cx, cy, flags };
    SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, (LPARAM)&pos);
    if (!CoreWindow(hwnd))
        return FALSE;
    flags = pos.flags;
    RECT old = hwnd->Window, r = old;
    if (!(flags & SWP_NOMOVE))
        OffsetRect(&r, pos.x - old.left, pos.y - old.top);
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + (pos.cx > 0 ? pos.cx : 0);
        r.bottom = r.top + (pos.cy > 0 ? pos.cy : 0);
    }
    if (r.left == old.left && r.top == old.top)
        flags |= SWP_NOMOVE;
    if (r.right - r.left == old.right - old.left && r.bottom - r.top == old.bottom - old.top)
        flags |= SWP_NOSIZE;
    int wasVisible = (hwnd->Style & WS_VISIBLE) != 0;
    flags &= wasVisible ? ~(UINT)SWP_SHOWWINDOW : ~(UINT)SWP_HIDEWINDOW;
    // A place in the z-order that the window holds already is no change.
    HWND place = NULL;
    if (!(flags & SWP_NOZORDER) &&
        (!InsertAfter(hwnd, pos.hwndInsertAfter, &place) || AlreadyThere(hwnd, place)))
        flags |= SWP_NOZORDER;
    if ((flags & SWP_CHANGES) == SWP_NOTHING)
        return TRUE;

    RECT oldClient;
    ClientInParent(hwnd, &oldClient);
    if (!(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS calc;
        calc.rgrc[0] = r;
        calc.rgrc[1] = old;
        calc.rgrc[2] = oldClient;
        calc.lppos = &pos;
        // Not as on Windows: the valid rectangles that the answer may give
        // are not used; what stays is what the window showed before.
        SendMessageA(hwnd, WM_NCCALCSIZE, TRUE, (LPARAM)&calc);
        if (!CoreWindow(hwnd))
            return FALSE;
        CoreTakeClientArea(hwnd, &r, &calc.rgrc[0]);
    }
    hwnd->Window = r;
    RECT client;
    ClientInParent(hwnd, &client);
    if (client.left == oldClient.left && client.top == oldClient.top)
        flags |= SWP_NOCLIENTMOVE;
    if (client.right - client.left == oldClient.right - oldClient.left &&
        client.bottom - client.top == oldClient.bottom - oldClient.top)
        flags |= SWP_NOCLIENTSIZE;
    // Not as on Windows: siblings never clip one another (WS_CLIPSIBLINGS
    // is not kept), so a new place in the z-order uncovers nothing.
    if (!(flags & SWP_NOZORDER)) {
        CoreUnlinkWindow(hwnd);
        CoreLinkWindow(hwnd, place);
    }
    if (flags & SWP_SHOWWINDOW)
        hwnd->Style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW)
        hwnd->Style &= ~WS_VISIBLE;
    if (hwnd->Surface) {
        if ((flags & (SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED)) != (SWP_NOMOVE | SWP_NOSIZE))
            CorePlaceSurface(hwnd);
        if (flags & SWP_SHOWWINDOW)
            BackendShowSurface(hwnd->Surface,
                               (hwnd->Style & WS_MINIMIZE) ? BACKEND_SHOW_MINIMIZED : BACKEND_SHOW);
        if (flags & SWP_HIDEWINDOW)
            BackendShowSurface(hwnd->Surface, BACKEND_HIDE);
    }
    PlaceNatives(hwnd);
    if (!(flags & SWP_NOACTIVATE)) {
        if (hwnd->Parent)
            SendMessageA(hwnd, WM_CHILDACTIVATE, 0, 0);
        else if ((hwnd->Style & WS_VISIBLE) && !(hwnd->Style & WS_DISABLED))
            CoreActivate(hwnd);
        if (!CoreWindow(hwnd))
            return FALSE;
    }

    int parentVisible = !hwnd->Parent || CoreIsVisible(hwnd->Parent);
    if (!(flags & SWP_NOREDRAW) && parentVisible) {
        if (flags & SWP_HIDEWINDOW) {
            // The parent shows again where the window was, erased at once.
            if (hwnd->Parent) {
                CoreInvalidate(hwnd->Parent, &old, TRUE, FALSE, TRUE);
                EraseNow(hwnd->Parent);
            }
        } else if (flags & SWP_SHOWWINDOW) {
            // A window that appears has all of its area to paint.
            CoreInvalidate(hwnd, NULL, TRUE, TRUE, TRUE);
            EraseNow(hwnd);
        } else if (wasVisible && (flags & (SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED)) != (SWP_NOMOVE | SWP_NOSIZE)) {
            RepaintChange(hwnd, &old, &oldClient, (flags & SWP_FRAMECHANGED) != 0);
            // A new size is erased at once: a top-level window's own, a
            // child's in what it uncovered of its parent.
            if (!(flags & SWP_NOSIZE))
                EraseNow(hwnd->Parent ? hwnd->Parent : hwnd);
        }
        BackendWake();
    }
    if (!CoreWindow(hwnd))
        return FALSE;

    // The place as it is now. A top-level window's owned windows stay
    // above it: the nearest of them is the window it is put after.
    WINDOWPOS changed = { hwnd, pos.hwndInsertAfter, (int)r.left, (int)r.top,
                          (int)(r.right - r.left), (int)(r.bottom - r.top), flags };
    for (HWND w = hwnd->Parent ? NULL : hwnd->Above; w; w = w->Above)
        if (w->Owner == hwnd) {
            changed.hwndInsertAfter = w;
            break;
        }
    SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, (LPARAM)&changed);
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
        CoreAccessChanged(hwnd, ACCESS_PLACE, 0);
    if (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))
        CoreAccessChanged(hwnd, ACCESS_STATE, ACCESS_SHOWING);
    if (CoreWindow(hwnd) && (flags & SWP_HIDEWINDOW) && !(flags & SWP_NOACTIVATE) && !hwnd->Parent &&
        CoreActiveWindow() == hwnd)
        CoreActivateOther(hwnd);
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    return SetWindowPos(hwnd, NULL, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// A child shown or hidden. Where its parent is hidden it is only marked:
// nothing of it reaches the screen, and no place changes.
static BOOL ShowChild(HWND hwnd, int show)
{
    BOOL wasVisible = (hwnd->Style & WS_VISIBLE) != 0;
    if ((show != 0) == (wasVisible != 0))
        return wasVisible;
    SendMessageA(hwnd, WM_SHOWWINDOW, show, 0);
    if (!CoreWindow(hwnd))
        return wasVisible;
    if (!CoreIsVisible(hwnd->Parent)) {
        if (show)
            hwnd->Style |= WS_VISIBLE;
        else
            hwnd->Style &= ~WS_VISIBLE;
        CoreAccessChanged(hwnd, ACCESS_STATE, ACCESS_SHOWING);
        PlaceNatives(hwnd);
    } else
        SetWindowPos(hwnd, NULL, 0, 0, 0, 0,
                     (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOSIZE | SWP_NOMOVE |
                         SWP_NOZORDER | SWP_NOACTIVATE);
    // A hidden window cannot keep the focus: its parent takes it.
    HWND focus = GetFocus();
    if (!show && CoreWindow(hwnd) && focus && (focus == hwnd || IsChild(hwnd, focus)))
        SetFocus(hwnd->Parent);
    return wasVisible;
}

BOOL WINAPI ShowWindow(HWND hwnd, int command)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return FALSE;
    if (hwnd->Parent)
        return ShowChild(hwnd, command != SW_HIDE);
    BOOL wasVisible = (hwnd->Style & WS_VISIBLE) != 0;
    if (command == SW_HIDE) {
        if (!wasVisible)
            return FALSE;
        SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if (CoreWindow(hwnd))
            SetWindowPos(hwnd, NULL, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE);
        return TRUE;
    }
    int minimize = command == SW_SHOWMINIMIZED || command == SW_MINIMIZE ||
                   command == SW_SHOWMINNOACTIVE;
    int restore = command == SW_RESTORE || command == SW_SHOWNORMAL || command == SW_SHOWDEFAULT;
    int activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                   command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
    int wasMinimized = (hwnd->Style & WS_MINIMIZE) != 0;
    int minimized = minimize || (wasMinimized && !restore);
    // Not as on Windows: a minimised window keeps its place and size (the
    // window manager shows its icon) and hears no WM_WINDOWPOSCHANGED of it.
    // Already shown as asked: nothing to do, but for SW_SHOWNA, which goes
    // through the motions.
    if (wasVisible && minimized == wasMinimized && command != SW_SHOWNA)
        return TRUE;
    if (!wasVisible || command == SW_SHOWNA)
        SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!CoreWindow(hwnd))
        return FALSE;
    if (minimized)
        hwnd->Style |= WS_MINIMIZE;
    else
        hwnd->Style &= ~WS_MINIMIZE;
    if (minimized != wasMinimized)
        CoreAccessChanged(hwnd, ACCESS_STATE, ACCESS_MINIMIZED);
    SetWindowPos(hwnd, NULL, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | (activate ? 0 : SWP_NOACTIVATE));
    if (!CoreWindow(hwnd))
        return wasVisible;
    if (wasVisible && minimized != wasMinimized) {
        BackendShowSurface(hwnd->Surface, minimized ? BACKEND_SHOW_MINIMIZED : BACKEND_SHOW);
        if (!minimized) {
            CoreInvalidate(hwnd, NULL, TRUE, TRUE, TRUE);
            EraseNow(hwnd);
        }
    }
    if (CoreWindow(hwnd) && (hwnd->NeedSize || minimized != wasMinimized))
        CoreSendSizeAndMove(hwnd);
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
    CoreSendSizeAndMove(hwnd);
    if (!minimized && CoreWindow(hwnd))
        CoreInvalidate(hwnd, NULL, TRUE, TRUE, TRUE);
}

// The window manager moved a top-level window: its surface is where it is
// now, and the window hears of it as of a move by SetWindowPos.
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
    OffsetRect(&hwnd->Window, x - hwnd->Window.left, y - hwnd->Window.top);
    UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    WINDOWPOS pos = { hwnd, NULL, x, y, 0, 0, flags };
    SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, (LPARAM)&pos);
    if (!CoreWindow(hwnd))
        return;
    WINDOWPOS changed = { hwnd, hwnd->Above, (int)hwnd->Window.left, (int)hwnd->Window.top,
                          (int)(hwnd->Window.right - hwnd->Window.left),
                          (int)(hwnd->Window.bottom - hwnd->Window.top), flags | SWP_NOCLIENTSIZE };
    SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, (LPARAM)&changed);
}

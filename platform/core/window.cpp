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

// The z-order. A new child goes to the bottom of its siblings, so that
// their order from the top is the order of creation (a dialog's tab order);
// a new top-level window goes to the top. Not as on Windows: the window
// manager stacks the top-level windows, and their order here knows only
// the program's own and follows only their creation and SetWindowPos.
static HWND TopWindows;

static HWND *ChildList(HWND parent)
{
    return parent ? &parent->FirstChild : &TopWindows;
}

HWND CoreFirstChild(HWND parent)
{
    return *ChildList(parent);
}

void CoreUnlinkWindow(HWND hwnd)
{
    HWND *first = ChildList(hwnd->Parent);
    if (hwnd->Above)
        hwnd->Above->Below = hwnd->Below;
    else if (*first == hwnd)
        *first = hwnd->Below;
    if (hwnd->Below)
        hwnd->Below->Above = hwnd->Above;
    hwnd->Above = hwnd->Below = NULL;
}

// Puts hwnd right below after; null puts it first, HWND_BOTTOM last.
void CoreLinkWindow(HWND hwnd, HWND after)
{
    HWND *first = ChildList(hwnd->Parent);
    if (after == HWND_BOTTOM) {
        after = *first;
        while (after && after->Below)
            after = after->Below;
    }
    hwnd->Above = after;
    hwnd->Below = after ? after->Below : *first;
    if (hwnd->Below)
        hwnd->Below->Above = hwnd;
    if (after)
        after->Below = hwnd;
    else
        *first = hwnd;
}

// The topmost child of parent at a point of its client area, passing over
// those that skip names (CWP_SKIPINVISIBLE, CWP_SKIPDISABLED); null where
// there is none.
HWND CoreChildFromPoint(HWND parent, POINT p, UINT skip)
{
    for (HWND c = CoreFirstChild(parent); c; c = c->Below) {
        if ((skip & CWP_SKIPINVISIBLE) && !(c->Style & WS_VISIBLE))
            continue;
        if ((skip & CWP_SKIPDISABLED) && (c->Style & WS_DISABLED))
            continue;
        if (p.x >= c->Window.left && p.x < c->Window.right && p.y >= c->Window.top &&
            p.y < c->Window.bottom)
            return c;
    }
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

static DWORD WithEdge(DWORD style, DWORD exStyle);

static HWND AllocWindow(void)
{
    for (int i = 0; i < CORE_MAX_WINDOWS; i++) {
        if (!Windows[i].Alive) {
            free(Windows[i].Text);
            free(Windows[i].Extra);
            memset(&Windows[i], 0, sizeof Windows[i]);
            Windows[i].Alive = 1;
            return &Windows[i];
        }
    }
    return NULL;
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                            int x, int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param)
{
    const WindowClass *wc = CoreFindClass(className);
    // Nothing is made inside a window that is going.
    if (parent && (!CoreWindow(parent) || parent->Destroying))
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
    // A top-level window always clips its siblings; an overlapped one has
    // a caption.
    if (!child)
        style |= WS_CLIPSIBLINGS | ((style & WS_POPUP) ? 0 : WS_CAPTION);
    hwnd->Style = style & ~WS_VISIBLE;
    hwnd->ExStyle = WithEdge(style, exStyle);
    if (wc->Info.cbWndExtra > 0) {
        hwnd->Extra = (unsigned char *)calloc(1, (size_t)wc->Info.cbWndExtra);
        hwnd->ExtraSize = hwnd->Extra ? wc->Info.cbWndExtra : 0;
    }
    hwnd->Instance = instance;
    hwnd->Parent = child ? parent : NULL;
    hwnd->Owner = child ? NULL : CoreTopLevel(parent);
    hwnd->Id = child ? (int)(INT_PTR)menu : 0;
    CoreLinkWindow(hwnd, child ? HWND_BOTTOM : NULL);
    CoreFrameFor(hwnd->Style, exStyle, child, &hwnd->Frame);
    CoreSetWindowText(hwnd, NULL, 0);
    // An overlapped window is made within the limits it gives.
    if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
        CoreLimitSize(hwnd, &width, &height);
        if (!CoreWindow(hwnd))
            return NULL;
    }
    hwnd->Window.left = x;
    hwnd->Window.top = y;
    hwnd->Window.right = x + width;
    hwnd->Window.bottom = y + height;
    if (!child) {
        int framed = (style & WS_CAPTION) == WS_CAPTION;
        hwnd->SurfaceFramed = framed;
        hwnd->Surface = BackendCreateSurface(hwnd,
                                             (framed ? BACKEND_FRAMED : 0) |
                                                 ((style & WS_MINIMIZEBOX) ? BACKEND_MINIMIZE_BOX : 0) |
                                                 (wc->Info.lpfnWndProc == DefDlgProcA ? BACKEND_DIALOG : 0),
                                             wc->Name, hwnd->Owner ? hwnd->Owner->Surface : NULL);
        if (!hwnd->Surface) {
            CoreUnlinkWindow(hwnd);
            hwnd->Alive = 0;
            return NULL;
        }
        CorePlaceSurface(hwnd);
        if (wc->Info.hIcon && wc->Info.hIcon->Rgba)
            BackendSetIcon(hwnd->Surface, wc->Info.hIcon->Rgba, wc->Info.hIcon->Width,
                           wc->Info.hIcon->Height);
    }
    CREATESTRUCTA cs = { param, instance, menu, parent, height, width, y, x,
                         (LONG)style, windowName, className, exStyle };
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, (LPARAM)&cs)) {
        DestroyWindow(hwnd);
        return NULL;
    }
    if (!CoreWindow(hwnd))
        return NULL;
    // The client area within the window, in screen coordinates.
    POINT origin = { 0, 0 };
    if (child)
        ClientToScreen(parent, &origin);
    RECT window = hwnd->Window, client = window;
    OffsetRect(&client, origin.x, origin.y);
    SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, (LPARAM)&client);
    if (!CoreWindow(hwnd))
        return NULL;
    OffsetRect(&client, -origin.x, -origin.y);
    RECT frame = hwnd->Frame;
    CoreTakeClientArea(hwnd, &window, &client);
    if (memcmp(&frame, &hwnd->Frame, sizeof frame))
        CorePlaceSurface(hwnd);
    if (SendMessageA(hwnd, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        DestroyWindow(hwnd);
        return NULL;
    }
    if (!CoreWindow(hwnd))
        return NULL;
    if (defaultPlace)
        hwnd->NeedSize = 1;
    else
        CoreSendSizeAndMove(hwnd);
    if (!CoreWindow(hwnd))
        return NULL;
    if (child && !(exStyle & WS_EX_NOPARENTNOTIFY) && CoreWindow(parent))
        SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, hwnd->Id), (LPARAM)hwnd);
    CoreAccessChanged(hwnd, ACCESS_CREATED, 0);
    if ((style & WS_VISIBLE) && CoreWindow(hwnd))
        ShowWindow(hwnd, child ? SW_SHOW : SW_SHOWNORMAL);
    return CoreWindow(hwnd);
}

// WM_DESTROY goes to a window before its children, WM_NCDESTROY after them.
static void DestroyTree(HWND hwnd)
{
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    // From the top of the z-order, looked at again after each, which may
    // have changed the others.
    for (;;) {
        HWND c = hwnd->FirstChild;
        while (c && c->Destroying)
            c = c->Below;
        if (!c)
            break;
        c->Destroying = 1;
        DestroyTree(c);
    }
}

static void FinishTree(HWND hwnd)
{
    while (hwnd->FirstChild)
        FinishTree(hwnd->FirstChild);
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    CoreWindowGone(hwnd);
    CoreAccessChanged(hwnd, ACCESS_DESTROYED, 0);
    CoreUnlinkWindow(hwnd);
    if (hwnd->Surface)
        BackendDestroySurface(hwnd->Surface);
    hwnd->Surface = NULL;
    hwnd->Alive = 0;
    free(hwnd->Text);
    hwnd->Text = NULL;
    hwnd->TextCapacity = hwnd->TextLength = 0;
    free(hwnd->Extra);
    hwnd->Extra = NULL;
    hwnd->ExtraSize = 0;
}

// A window is hidden before it goes (a child as ShowWindow hides it, which
// moves the focus to its parent), then its owned windows go, then the
// activation passes on; WM_DESTROY comes last.
BOOL WINAPI DestroyWindow(HWND hwnd)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd || hwnd->Destroying)
        return FALSE;
    if (hwnd->Parent && !(hwnd->ExStyle & WS_EX_NOPARENTNOTIFY))
        SendMessageA(hwnd->Parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, hwnd->Id), (LPARAM)hwnd);
    if (!CoreWindow(hwnd) || hwnd->Destroying)
        return FALSE;
    if (hwnd->Style & WS_VISIBLE) {
        if (hwnd->Parent)
            ShowWindow(hwnd, SW_HIDE);
        else
            SetWindowPos(hwnd, NULL, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
        if (!CoreWindow(hwnd) || hwnd->Destroying)
            return FALSE;
    }
    for (int i = 0; i < CORE_MAX_WINDOWS; i++)
        if (Windows[i].Alive && Windows[i].Owner == hwnd)
            DestroyWindow(&Windows[i]);
    hwnd->Destroying = 1;
    if (CoreActiveWindow() == hwnd)
        CoreActivateOther(hwnd);
    CoreWindowGone(hwnd);
    DestroyTree(hwnd);
    FinishTree(hwnd);
    return TRUE;
}

// Windows keeps WS_EX_WINDOWEDGE to the style: a window with a raised
// frame has it, others not.
static DWORD WithEdge(DWORD style, DWORD exStyle)
{
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME) ||
        (!(style & WS_CHILD) && (style & WS_THICKFRAME)))
        return exStyle | WS_EX_WINDOWEDGE;
    return exStyle & ~WS_EX_WINDOWEDGE;
}

// A window's long at index, size bytes of it (a LONG or a LONG_PTR): its
// fields at the negative indexes, its class's cbWndExtra bytes from 0; a
// dialog box's DWLP_MSGRESULT and DWLP_DLGPROC.
static LONG_PTR GetLong(HWND hwnd, int index, size_t size)
{
    switch (index) {
    case GWLP_HINSTANCE:
        return (LONG_PTR)hwnd->Instance;
    case GWLP_ID:
        return hwnd->Id;
    case GWL_STYLE:
        return (LONG)hwnd->Style;
    case GWL_EXSTYLE:
        return (LONG)hwnd->ExStyle;
    case GWLP_HWNDPARENT:
        return (LONG_PTR)(hwnd->Parent ? hwnd->Parent : hwnd->Owner);
    case GWLP_USERDATA:
        return hwnd->UserData;
    }
    if (hwnd->DialogProc && index == DWLP_MSGRESULT)
        return hwnd->MsgResult;
    if (hwnd->DialogProc && index == DWLP_DLGPROC && size == sizeof(LONG_PTR))
        return (LONG_PTR)hwnd->DialogProc;
    LONG_PTR value = 0;
    if (index >= 0 && (size_t)index + size <= (size_t)hwnd->ExtraSize) {
        if (size == sizeof(LONG)) {
            LONG v;
            memcpy(&v, hwnd->Extra + index, size);
            value = v;
        } else
            memcpy(&value, hwnd->Extra + index, size);
    }
    return value;
}

// A new style is told before (the window may change it) and after.
static void SetStyle(HWND hwnd, int index, DWORD value)
{
    STYLESTRUCT change = { index == GWL_STYLE ? hwnd->Style : hwnd->ExStyle, value };
    SendMessageA(hwnd, WM_STYLECHANGING, (WPARAM)index, (LPARAM)&change);
    if (!CoreWindow(hwnd))
        return;
    if (index == GWL_STYLE)
        hwnd->Style = change.styleNew | (hwnd->Parent ? 0 : WS_CLIPSIBLINGS);
    else {
        // WS_EX_TOPMOST is SetWindowPos's to change.
        DWORD kept = (change.styleNew & ~WS_EX_TOPMOST) | (hwnd->ExStyle & WS_EX_TOPMOST);
        hwnd->ExStyle = WithEdge(hwnd->Style, kept);
    }
    change.styleNew = index == GWL_STYLE ? hwnd->Style : hwnd->ExStyle;
    SendMessageA(hwnd, WM_STYLECHANGED, (WPARAM)index, (LPARAM)&change);
}

static LONG_PTR SetLong(HWND hwnd, int index, LONG_PTR value, size_t size)
{
    LONG_PTR old = GetLong(hwnd, index, size);
    switch (index) {
    case GWLP_ID:
        hwnd->Id = (int)value;
        return old;
    case GWL_STYLE:
    case GWL_EXSTYLE:
        SetStyle(hwnd, index, (DWORD)value);
        return old;
    case GWLP_USERDATA:
        hwnd->UserData = value;
        return old;
    }
    if (hwnd->DialogProc && index == DWLP_MSGRESULT)
        hwnd->MsgResult = value;
    else if (hwnd->DialogProc && index == DWLP_DLGPROC && size == sizeof(LONG_PTR))
        hwnd->DialogProc = (DLGPROC)value;
    else if (index >= 0 && (size_t)index + size <= (size_t)hwnd->ExtraSize) {
        LONG v = (LONG)value;
        memcpy(hwnd->Extra + index, size == sizeof(LONG) ? (const void *)&v : (const void *)&value, size);
    }
    return old;
}

LONG WINAPI GetWindowLongA(HWND hwnd, int index)
{
    hwnd = CoreWindow(hwnd);
    return hwnd ? (LONG)GetLong(hwnd, index, sizeof(LONG)) : 0;
}

LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value)
{
    hwnd = CoreWindow(hwnd);
    return hwnd ? (LONG)SetLong(hwnd, index, value, sizeof(LONG)) : 0;
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return 0;
    if (index == GWLP_WNDPROC)
        return (LONG_PTR)hwnd->Proc;
    return GetLong(hwnd, index, sizeof(LONG_PTR));
}

// A new procedure subclasses the window; the old one is returned for
// CallWindowProcA.
LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return 0;
    if (index == GWLP_WNDPROC) {
        LONG_PTR old = (LONG_PTR)hwnd->Proc;
        hwnd->Proc = (WNDPROC)value;
        return old;
    }
    return SetLong(hwnd, index, value, sizeof(LONG_PTR));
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
    for (HWND c = parent ? parent->FirstChild : NULL; c; c = c->Below)
        if (c->Id == id)
            return c;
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

// The windows around hwnd in the z-order: its first child, its siblings,
// its owner.
HWND WINAPI GetWindow(HWND hwnd, UINT relation)
{
    hwnd = CoreWindow(hwnd);
    if (!hwnd)
        return NULL;
    HWND w;
    switch (relation) {
    case GW_CHILD:
        return hwnd->FirstChild;
    case GW_OWNER:
        return hwnd->Owner;
    case GW_HWNDNEXT:
        return hwnd->Below;
    case GW_HWNDPREV:
        return hwnd->Above;
    case GW_HWNDFIRST:
        return CoreFirstChild(hwnd->Parent);
    case GW_HWNDLAST:
        for (w = hwnd; w->Below; w = w->Below)
            ;
        return w;
    }
    return NULL;
}

HWND WINAPI ChildWindowFromPointEx(HWND parent, POINT p, UINT skip)
{
    parent = CoreWindow(parent);
    if (!parent)
        return NULL;
    RECT client;
    CoreClientRect(parent, &client);
    if (p.x < client.left || p.y < client.top || p.x >= client.right || p.y >= client.bottom)
        return NULL;
    HWND child = CoreChildFromPoint(parent, p, skip);
    return child ? child : parent;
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
        if (hwnd->Surface)
            BackendEnableSurface(hwnd->Surface, TRUE);
        SendMessageA(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        // A window that is disabled ends what it was doing with the mouse
        // and loses the focus; a child of it keeps the focus it has.
        SendMessageA(hwnd, WM_CANCELMODE, 0, 0);
        hwnd->Style |= WS_DISABLED;
        CoreAccessChanged(hwnd, ACCESS_STATE, ACCESS_ENABLED);
        if (hwnd->Surface)
            BackendEnableSurface(hwnd->Surface, FALSE);
        if (GetFocus() == hwnd)
            SetFocus(NULL);
        if (GetCapture() && (GetCapture() == hwnd || IsChild(hwnd, GetCapture())))
            ReleaseCapture();
        SendMessageA(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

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
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMINTRACK:
        return 27;
    case SM_CXMAXTRACK:
    case SM_CYMAXTRACK:
        return GetSystemMetrics(index == SM_CXMAXTRACK ? SM_CXSCREEN : SM_CYSCREEN) + 12;
    }
    return 0;
}

// Window classes and windows: the table of window records, creation and
// destruction with their messages, placement, showing and the metrics that
// relate a window's outer size to its client area.
#include "layer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <string.h>
#include <strings.h>

// Once this many classes are registered, RegisterClassA returns 0.
#define MAX_CLASSES 8

// Info.lpszClassName points into Name of the same record, so a plain copy of a WindowClass would
// still point at the old one.
struct WindowClass {
    char Name[64];
    WNDCLASSA Info;
};

static WindowClass Classes[MAX_CLASSES];
static int ClassCount;
// A window handle is the address of a record in this table. Records are reused, so a handle kept
// after its window is destroyed may later name another window.
static HWND__ Windows[LAYER_MAX_WINDOWS];

// The system's frame and caption sizes, as at 96 dpi.
#define CAPTION_HEIGHT 19
#define FIXED_FRAME 3

// The module is at the usual base, small enough for a LONG.
HMODULE WINAPI GetModuleHandleA(LPCSTR name)
{
    // Names are not looked up: any name at all gives null, and only a null name gives the
    // program's module.
    return name ? NULL : (HMODULE)(UINT_PTR)0x00400000;
}

// The range is checked before Alive is read, so a pointer from outside the table is not followed;
// null falls outside it too. Callers also use this after sending a message, to learn whether the
// window survived it.
HWND LayerWindow(HWND hwnd)
{
    if (hwnd < Windows || hwnd >= Windows + LAYER_MAX_WINDOWS || !hwnd->Alive)
        return NULL;
    return hwnd;
}

HWND LayerAllocWindow(void)
{
    for (int i = 0; i < LAYER_MAX_WINDOWS; i++) {
        // Both tests are needed: DestroyWindow clears Alive before its widget is gone, and a
        // record taken in between would lose the widget.
        if (!Windows[i].Alive && !Windows[i].Widget) {
            // Creation relies on the zeroes: fields such as Visible, Minimized and Destroying are
            // not set there.
            memset(&Windows[i], 0, sizeof Windows[i]);
            Windows[i].Alive = 1;
            return &Windows[i];
        }
    }
    return NULL;
}

// Only windows without a parent count: a main window with five controls is 1.
int LayerLiveWindowCount(void)
{
    int n = 0;
    for (int i = 0; i < LAYER_MAX_WINDOWS; i++)
        n += Windows[i].Alive && !Windows[i].Parent;
    return n;
}

// Children in creation order: records are taken from the table's start,
// and a box's controls are created together.
HWND LayerChildAt(HWND parent, int index)
{
    // The index is counted down last, and so only for a live child of this parent. With index 2
    // the first two children bring it to 0 and the third is returned.
    for (int i = 0; i < LAYER_MAX_WINDOWS; i++)
        if (Windows[i].Alive && Windows[i].Parent == parent && index-- == 0)
            return &Windows[i];
    return NULL;
}

// Children are left to DestroyWindow, which takes them with their parent. Clearing the classes
// lets the same names be registered again, which FindClass would otherwise prevent.
void LayerResetWindows(void)
{
    for (int i = 0; i < LAYER_MAX_WINDOWS; i++)
        if (Windows[i].Alive && !Windows[i].Parent)
            DestroyWindow(&Windows[i]);
    memset(Classes, 0, sizeof Classes);
    ClassCount = 0;
}

// The sizes are what the outer rectangle has beyond the client area on each side. A captioned
// top-level window has 3, 22, 3, 3, so an outer size of 375 by 240 leaves a client area of 369 by
// 215.
void LayerFrameSize(HWND hwnd, int *left, int *top, int *right, int *bottom)
{
    int frame = 0, caption = 0;
    if (hwnd->Kind == KIND_DIALOG)
        frame = FIXED_FRAME;
    else if (hwnd->Kind == KIND_TOP) {
        // WS_CAPTION is made of WS_BORDER and WS_DLGFRAME, so both bits must be there; testing for
        // either would give a window with a mere border a caption.
        if ((hwnd->Style & WS_CAPTION) == WS_CAPTION) {
            frame = FIXED_FRAME;
            caption = CAPTION_HEIGHT;
        } else if (hwnd->Style & (WS_DLGFRAME | WS_THICKFRAME))
            frame = FIXED_FRAME;
        else if (hwnd->Style & WS_BORDER)
            frame = 1;
    } else if (hwnd->Style & WS_BORDER)
        frame = 1;
    *left = *right = *bottom = frame;
    *top = frame + caption;
}

int WINAPI GetSystemMetrics(int index)
{
    int x, y, w, h;
    switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN:
        // A screen size set by a test replaces the real one. Otherwise screen 0 is asked, and its
        // origin in x and y is not used.
        if (LayerTestState.ScreenSet) {
            w = LayerTestState.ScreenWidth;
            h = LayerTestState.ScreenHeight;
        } else
            Fl::screen_xywh(x, y, w, h, 0);
        return index == SM_CXSCREEN ? w : h;
    case SM_CYCAPTION:
        return CAPTION_HEIGHT;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return FIXED_FRAME;
    }
    return 0;
}

static WindowClass *FindClass(LPCSTR name)
{
    for (int i = 0; i < ClassCount; i++)
        if (!strcasecmp(Classes[i].Name, name))
            return &Classes[i];
    return NULL;
}

ATOM WINAPI RegisterClassA(const WNDCLASSA *wc)
{
    // The order matters: the name is known not to be null before FindClass and strlen read it. The
    // longest name accepted is 63 characters, which leaves room for the terminator.
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || FindClass(wc->lpszClassName) ||
        ClassCount == MAX_CLASSES || strlen(wc->lpszClassName) >= sizeof Classes[0].Name)
        return 0;
    WindowClass *c = &Classes[ClassCount++];
    strcpy(c->Name, wc->lpszClassName);
    c->Info = *wc;
    // The caller's string need not outlive this call, so the record refers to its own copy.
    c->Info.lpszClassName = c->Name;
    // The first class gets 0xC000 and the next 0xC001, so an atom is never 0, the value that means
    // failure.
    return (ATOM)(0xC000 + ClassCount - 1);
}

// A class may give a system colour index plus one in place of a brush. Only the button face is
// recognised in that form; everything else, null included, gets the window colour.
static COLORREF BrushColour(HBRUSH brush)
{
    UINT_PTR index = (UINT_PTR)brush;
    if (index == COLOR_BTNFACE + 1)
        return LAYER_FACE_COLOUR;
    return LAYER_WINDOW_COLOUR;
}

// This brings the widget into line with Outer, so it has to follow every change of Outer made in
// the program. A window without a widget is left alone.
static void Resize(HWND hwnd)
{
    int l, t, r, b;
    LayerFrameSize(hwnd, &l, &t, &r, &b);
    int w = hwnd->Outer.right - hwnd->Outer.left, h = hwnd->Outer.bottom - hwnd->Outer.top;
    if (!hwnd->Widget)
        return;
    if (!hwnd->Parent) {
        Fl_Window *win = (Fl_Window *)hwnd->Widget;
        // ClientX and ClientY are a margin between the toolkit window's edge and the client area,
        // counted on both sides. With a frame of 3 all round and a margin of 3, the toolkit window
        // is exactly the outer rectangle; with no margin it is the client area.
        int cw = w - l - r + 2 * hwnd->ClientX, ch = h - t - b + 2 * hwnd->ClientY;
        // X11 has no windows of zero width or height.
        if (cw < 1)
            cw = 1;
        if (ch < 1)
            ch = 1;
        // Client area and toolkit window coincide; the window manager adds the frame.
        win->resize(hwnd->Outer.left + l - hwnd->ClientX, hwnd->Outer.top + t - hwnd->ClientY, cw, ch);
        // Equal minimum and maximum sizes keep the user from resizing the window.
        win->size_range(cw, ch, cw, ch);
    } else {
        // A child's Outer is relative to its parent's client area, while the toolkit places
        // widgets from the corner of its window; the parent's margin is the difference.
        HWND parent = hwnd->Parent;
        hwnd->Widget->resize(parent->ClientX + hwnd->Outer.left, parent->ClientY + hwnd->Outer.top,
                             w, h);
    }
}

static void ClientSize(HWND hwnd, int *w, int *h)
{
    int l, t, r, b;
    LayerFrameSize(hwnd, &l, &t, &r, &b);
    *w = hwnd->Outer.right - hwnd->Outer.left - l - r;
    *h = hwnd->Outer.bottom - hwnd->Outer.top - t - b;
}

// Both messages speak of the client area, not the outer rectangle: a captioned window at 26, 26
// reports 29, 48. Outer is read again after WM_SIZE returns, so a move made while handling it
// shows in WM_MOVE.
static void SendSizeAndMove(HWND hwnd, WPARAM kind)
{
    int w, h;
    ClientSize(hwnd, &w, &h);
    SendMessageA(hwnd, WM_SIZE, kind, MAKELONG(w, h));
    int l, t, r, b;
    LayerFrameSize(hwnd, &l, &t, &r, &b);
    SendMessageA(hwnd, WM_MOVE, 0, MAKELONG(hwnd->Outer.left + l, hwnd->Outer.top + t));
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                            int x, int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param)
{
    if (!className || IS_INTRESOURCE(className))
        return NULL;
    // The three built-in controls are known by name and need no registration, but they do need a
    // live parent.
    int control = !strcasecmp(className, "BUTTON") || !strcasecmp(className, "EDIT") ||
                  !strcasecmp(className, "STATIC");
    WindowClass *wc = control ? NULL : FindClass(className);
    parent = LayerWindow(parent);
    if ((!control && !wc) || (control && !parent))
        return NULL;
    HWND hwnd = LayerAllocWindow();
    if (!hwnd)
        return NULL;
    // A default x replaces y as well, and a default width replaces the height.
    if (x == CW_USEDEFAULT) {
        x = 26;
        y = 26;
    }
    if (width == CW_USEDEFAULT) {
        width = 375;
        height = 240;
    }
    // Visibility is kept in its own field, which ShowWindow sets at the end of creation;
    // GetWindowLongA puts the bit back into the style.
    hwnd->Style = style & ~WS_VISIBLE;
    hwnd->ExStyle = exStyle;
    hwnd->Instance = instance;
    hwnd->Parent = (style & WS_CHILD) || control ? parent : NULL;
    // For a child window the menu argument carries the control's id.
    hwnd->Id = (style & WS_CHILD) ? (int)(INT_PTR)menu : 0;
    hwnd->Enabled = !(style & WS_DISABLED);
    hwnd->Outer.left = x;
    hwnd->Outer.top = y;
    hwnd->Outer.right = x + width;
    hwnd->Outer.bottom = y + height;
    hwnd->FontSize = parent ? parent->FontSize : LayerSystemFontSize();
    // A longer text is cut, and the zeroed record supplies the terminator.
    if (windowName)
        strncpy(hwnd->Text, windowName, LAYER_MAX_TEXT - 1);
    if (control) {
        hwnd->Widget = LayerCreateControl(hwnd, className);
        if (!hwnd->Widget) {
            // No message has been sent yet, so clearing Alive is enough to give the record back.
            hwnd->Alive = 0;
            return NULL;
        }
        Resize(hwnd);
        if (style & WS_VISIBLE)
            ShowWindow(hwnd, SW_SHOW);
        return hwnd;
    }

    hwnd->Kind = KIND_TOP;
    hwnd->Proc = wc->Info.lpfnWndProc;
    hwnd->Background = BrushColour(wc->Info.hbrBackground);
    hwnd->Icon = wc->Info.hIcon;
    int l, t, r, b;
    LayerFrameSize(hwnd, &l, &t, &r, &b);
    hwnd->Widget = LayerCreateTopWidget(hwnd, x + l, y + t, width - l - r, height - t - b);
    Resize(hwnd);

    CREATESTRUCTA cs = { param, instance, menu, parent, height, width, y, x,
                         (LONG)style, windowName, className, exStyle };
    // The procedure can refuse the window, with 0 from WM_NCCREATE or -1 from WM_CREATE.
    // DestroyWindow then still sends it the destruction messages.
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, (LPARAM)&cs) ||
        SendMessageA(hwnd, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        DestroyWindow(hwnd);
        return NULL;
    }
    SendSizeAndMove(hwnd, SIZE_RESTORED);
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

BOOL WINAPI DestroyWindow(HWND hwnd)
{
    hwnd = LayerWindow(hwnd);
    if (!hwnd || hwnd->Destroying)
        return FALSE;
    // The mark makes a second DestroyWindow from within WM_DESTROY return FALSE instead of
    // starting over.
    hwnd->Destroying = 1;
    if (hwnd->Visible && !hwnd->Parent && hwnd->Widget)
        hwnd->Widget->hide();
    hwnd->Visible = 0;
    // The procedure hears WM_DESTROY while its children still exist, and WM_NCDESTROY once they
    // are gone.
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    for (int i = 0; i < LAYER_MAX_WINDOWS; i++)
        if (Windows[i].Alive && Windows[i].Parent == hwnd)
            DestroyWindow(&Windows[i]);
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    // Alive is cleared before the widget goes, so that toolkit events arriving meanwhile find no
    // window.
    hwnd->Alive = 0;
    LayerDestroyWidget(hwnd);
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    hwnd = LayerWindow(hwnd);
    if (!hwnd)
        return FALSE;
    hwnd->Outer.left = x;
    hwnd->Outer.top = y;
    hwnd->Outer.right = x + width;
    hwnd->Outer.bottom = y + height;
    Resize(hwnd);
    // Controls have no procedure here, so only windows of registered classes are told.
    if (hwnd->Proc)
        SendSizeAndMove(hwnd, SIZE_RESTORED);
    if (repaint)
        InvalidateRect(hwnd, NULL, TRUE);
    return TRUE;
}

BOOL WINAPI ShowWindow(HWND hwnd, int command)
{
    hwnd = LayerWindow(hwnd);
    if (!hwnd)
        return FALSE;
    // The result is the earlier visibility, not success: showing a hidden window returns FALSE.
    BOOL wasVisible = hwnd->Visible;
    if (command == SW_HIDE) {
        if (wasVisible && hwnd->Proc)
            SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
        hwnd->Visible = 0;
        hwnd->Widget->hide();
        return wasVisible;
    }
    if (hwnd->Parent) {
        hwnd->Visible = 1;
        hwnd->Widget->show();
        return wasVisible;
    }
    int minimize = command == SW_SHOWMINIMIZED || command == SW_MINIMIZE ||
                   command == SW_SHOWMINNOACTIVE;
    if (!wasVisible && hwnd->Proc)
        SendMessageA(hwnd, WM_SHOWWINDOW, TRUE, 0);
    hwnd->Visible = 1;
    Fl_Window *win = (Fl_Window *)hwnd->Widget;
    if (!wasVisible) {
        // A window that appears has all of its client area to paint.
        InvalidateRect(hwnd, NULL, TRUE);
    }
    if (minimize) {
        hwnd->Minimized = 1;
        win->iconize();
        if (hwnd->Proc)
            SendSizeAndMove(hwnd, SIZE_MINIMIZED);
    } else {
        hwnd->Minimized = 0;
        // The position is taken before show, which may change it.
        int x = win->x(), y = win->y();
        int wasShown = win->shown();
        win->show();
        // The toolkit pulls a new window onto the screen; Windows does not.
        if (!wasShown && win->shown())
            XMoveWindow(fl_display, fl_xid(win), x, y);
    }
    return wasVisible;
}

LONG WINAPI GetWindowLongA(HWND hwnd, int index)
{
    hwnd = LayerWindow(hwnd);
    if (!hwnd)
        return 0;
    switch (index) {
    case GWL_HINSTANCE:
        return (LONG)(LONG_PTR)hwnd->Instance;
    case GWL_ID:
        return hwnd->Id;
    case GWL_STYLE:
        // Visible, disabled and minimised live in fields of their own, so the current bits are put
        // together here.
        return (LONG)(hwnd->Style | (hwnd->Visible ? WS_VISIBLE : 0) |
                      (hwnd->Enabled ? 0 : WS_DISABLED) | (hwnd->Minimized ? WS_MINIMIZE : 0));
    case GWL_EXSTYLE:
        return (LONG)hwnd->ExStyle;
    }
    return 0;
}

// The user may have moved a top-level window since it was placed.
static void FollowToolkitPosition(HWND hwnd)
{
    Fl_Window *win = (Fl_Window *)hwnd->Widget;
    if (hwnd->Parent || !win || !win->shown())
        return;
    int l, t, r, b;
    LayerFrameSize(hwnd, &l, &t, &r, &b);
    // This is Resize's placement turned round: with a caption and no margin, a toolkit window at
    // 129, 148 has its outer corner at 126, 126.
    int x = win->x() + hwnd->ClientX - l, y = win->y() + hwnd->ClientY - t;
    // Right and bottom move first, because the distance is measured from the old left and top. The
    // size stays the same.
    hwnd->Outer.right += x - hwnd->Outer.left;
    hwnd->Outer.bottom += y - hwnd->Outer.top;
    hwnd->Outer.left = x;
    hwnd->Outer.top = y;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect)
{
    hwnd = LayerWindow(hwnd);
    if (!hwnd || !rect)
        return FALSE;
    HWND top = hwnd;
    while (top->Parent)
        top = top->Parent;
    FollowToolkitPosition(top);
    *rect = hwnd->Outer;
    // Each level adds the screen position or offset of its client area: a control at 10, 10 in a
    // captioned window at 26, 26 starts at 39, 58.
    for (HWND p = hwnd->Parent; p; p = p->Parent) {
        int l, t, r, b;
        LayerFrameSize(p, &l, &t, &r, &b);
        int dx = p->Outer.left + l, dy = p->Outer.top + t;
        rect->left += dx;
        rect->right += dx;
        rect->top += dy;
        rect->bottom += dy;
    }
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect)
{
    hwnd = LayerWindow(hwnd);
    if (!hwnd || !rect)
        return FALSE;
    int w, h;
    ClientSize(hwnd, &w, &h);
    rect->left = rect->top = 0;
    rect->right = w;
    rect->bottom = h;
    return TRUE;
}

// Only direct children are searched, and the first with the id wins. An invalid parent gives null
// without a search.
HWND WINAPI GetDlgItem(HWND parent, int id)
{
    parent = LayerWindow(parent);
    for (int i = 0; parent && i < LAYER_MAX_WINDOWS; i++)
        if (Windows[i].Alive && Windows[i].Parent == parent && Windows[i].Id == id)
            return &Windows[i];
    return NULL;
}

HWND WINAPI GetParent(HWND hwnd)
{
    hwnd = LayerWindow(hwnd);
    return hwnd ? hwnd->Parent : NULL;
}

// The first child, or the next sibling, in creation order.
HWND WINAPI GetWindow(HWND hwnd, UINT relation)
{
    hwnd = LayerWindow(hwnd);
    if (!hwnd)
        return NULL;
    if (relation == GW_CHILD)
        return LayerChildAt(hwnd, 0);
    // Siblings are found through the parent, so a top-level window has none.
    if (relation != GW_HWNDNEXT || !hwnd->Parent)
        return NULL;
    for (int i = 0;; i++) {
        HWND c = LayerChildAt(hwnd->Parent, i);
        if (!c)
            return NULL;
        if (c == hwnd)
            return LayerChildAt(hwnd->Parent, i + 1);
    }
}

BOOL WINAPI IsWindow(HWND hwnd)
{
    return LayerWindow(hwnd) != NULL;
}

BOOL WINAPI IsWindowVisible(HWND hwnd)
{
    hwnd = LayerWindow(hwnd);
    // A window shown inside a hidden parent does not count as visible.
    return hwnd && hwnd->Visible && (!hwnd->Parent || IsWindowVisible(hwnd->Parent));
}

BOOL WINAPI IsWindowEnabled(HWND hwnd)
{
    hwnd = LayerWindow(hwnd);
    // Only the window's own state is asked; a disabled parent makes no difference.
    return hwnd && hwnd->Enabled;
}

BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable)
{
    hwnd = LayerWindow(hwnd);
    if (!hwnd)
        return FALSE;
    BOOL wasDisabled = !hwnd->Enabled;
    hwnd->Enabled = enable ? 1 : 0;
    // A disabled window's controls lose the keyboard focus.
    Fl_Widget *focus = Fl::focus();
    if (!enable && focus && hwnd->Widget && (focus == hwnd->Widget || hwnd->Widget->contains(focus)))
        Fl::focus(NULL);
    // WM_ENABLE is sent only on a real change: enabling an enabled window compares 0 with 0 and
    // stays silent.
    if (wasDisabled != !enable && hwnd->Proc)
        SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

// The focused widget must be a window's own widget; focus on any other widget gives null.
HWND WINAPI GetFocus(void)
{
    Fl_Widget *focus = Fl::focus();
    for (int i = 0; focus && i < LAYER_MAX_WINDOWS; i++)
        if (Windows[i].Alive && Windows[i].Widget == focus)
            return &Windows[i];
    return NULL;
}

HWND WINAPI SetFocus(HWND hwnd)
{
    // The earlier focus is read before it moves. An invalid window leaves the focus where it is.
    HWND previous = GetFocus();
    hwnd = LayerWindow(hwnd);
    if (hwnd)
        LayerFocusControl(hwnd);
    return previous;
}

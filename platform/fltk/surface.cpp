// Surfaces: a toolkit window for each, its placing and showing, and its
// events, which go to the core as they come (the core only queues them).
#include "fltk.h"

#include <FL/Fl_Group.H>
#include <FL/fl_draw.H>
#include <X11/Xatom.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static BackendSurface *Surfaces;

BackendSurface *FltkSurfaces(void)
{
    return Surfaces;
}

static int Modifiers(void)
{
    int state = Fl::event_state();
    return ((state & FL_SHIFT) ? CORE_SHIFT : 0) | ((state & FL_CTRL) ? CORE_CONTROL : 0) |
           ((state & FL_ALT) ? CORE_ALT : 0);
}

// A window manager decides what iconified means; without one a window is
// never iconified, and a map or an unmap says nothing about it.
static bool WindowManagerRunning(void)
{
    char name[32];
    snprintf(name, sizeof name, "WM_S%d", fl_screen);
    if (XGetSelectionOwner(fl_display, XInternAtom(fl_display, name, False)) != None)
        return true;
    Atom check = XInternAtom(fl_display, "_NET_SUPPORTING_WM_CHECK", False), type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    bool found = XGetWindowProperty(fl_display, RootWindow(fl_display, fl_screen), check, 0, 1,
                                    False, XA_WINDOW, &type, &format, &count, &after, &data) ==
                     Success &&
                 count == 1;
    if (data)
        XFree(data);
    return found;
}

// The window holds the X input focus: it is the active one.
static bool HasInputFocus(BackendSurface *s)
{
    if (!s->shown())
        return false;
    Window focus;
    int revert;
    XGetInputFocus(fl_display, &focus, &revert);
    return focus == fl_xid(s);
}

// Keys held down, to tell auto-repeat from a new press (the toolkit drops
// the key-ups that X sends between repeats).
#define HELD_KEYS 16

static int Held[HELD_KEYS];
static int HeldCount;

static int HoldKey(int key)
{
    for (int i = 0; i < HeldCount; i++)
        if (Held[i] == key)
            return 1;
    if (HeldCount < HELD_KEYS)
        Held[HeldCount++] = key;
    return 0;
}

static void ReleaseKey(int key)
{
    for (int i = 0; i < HeldCount; i++)
        if (Held[i] == key) {
            Held[i] = Held[--HeldCount];
            return;
        }
}

static void SetActive(BackendSurface *s, int active)
{
    if (s->Active == active)
        return;
    s->Active = active;
    if (!active)
        HeldCount = 0;   // their key-ups go elsewhere
    CoreActivateEvent(s->Hwnd, active);
    FltkEventQueued();
}

static int ModifierBit(int key)
{
    switch (key) {
    case FL_Shift_L:
    case FL_Shift_R:
        return CORE_SHIFT;
    case FL_Control_L:
    case FL_Control_R:
        return CORE_CONTROL;
    case FL_Alt_L:
    case FL_Alt_R:
        return CORE_ALT;
    }
    return 0;
}

// What a key types with Ctrl held, as a Windows keyboard layout gives it:
// the control characters of the letters and of [ \ ], a space, a line feed
// on Enter, DEL on Backspace, and nothing on the other keys.
static void ControlText(int key, char *out)
{
    out[0] = out[1] = 0;
    if (key >= 'a' && key <= 'z')
        out[0] = (char)(key - 'a' + 1);
    else if (key == '[' || key == '\\' || key == ']')
        out[0] = (char)(key & 0x1F);
    else if (key == ' ')
        out[0] = ' ';
    else if (key == FL_Enter || key == FL_KP_Enter)
        out[0] = '\n';
    else if (key == FL_BackSpace)
        out[0] = 0x7F;
}

static void Key(BackendSurface *s, int event)
{
    int key = Fl::event_key();
    int code = FltkVirtualKey(key);
    int modifiers = Modifiers();
    if (event == FL_KEYUP) {
        ReleaseKey(key);
        CoreKeyEvent(s->Hwnd, 0, code, 0, "", modifiers & ~ModifierBit(key));
        FltkEventQueued();
        return;
    }
    // A press with no key is the input method's: what it composed.
    int repeat = key ? HoldKey(key) : 0;
    const char *text = FltkKeyText();
    if (!text)
        text = Fl::event_length() > 0 && Fl::event_text() ? Fl::event_text() : "";
    char control[2];
    if ((modifiers & CORE_CONTROL) && !(modifiers & CORE_ALT)) {
        ControlText(key, control);
        text = control;
    }
    // X types DEL on the Delete key; a Windows layout types nothing.
    if (key == FL_Delete)
        text = "";
    CoreKeyEvent(s->Hwnd, 1, code, repeat, text, modifiers | ModifierBit(key));
    FltkEventQueued();
}

// A double click as Windows counts one: the same button again within the
// double-click time and the double-click rectangle of the first press (the
// toolkit allows a second and more); a third press starts a new pair.
#define DOUBLE_CLICK_TIME 500
#define DOUBLE_CLICK_DISTANCE 2

static BackendSurface *ClickSurface;
static int ClickButton, ClickX, ClickY;
static unsigned long ClickTime;

static int IsDoubleClick(BackendSurface *s, int button, int x, int y)
{
    if (ClickSurface == s && ClickButton == button && fl_event_time - ClickTime <= DOUBLE_CLICK_TIME &&
        abs(x - ClickX) <= DOUBLE_CLICK_DISTANCE && abs(y - ClickY) <= DOUBLE_CLICK_DISTANCE) {
        ClickSurface = NULL;
        return 1;
    }
    ClickSurface = s;
    ClickButton = button;
    ClickX = x;
    ClickY = y;
    ClickTime = fl_event_time;
    return 0;
}

static void Mouse(BackendSurface *s, int event)
{
    int kind = CORE_MOUSE_MOVE, button = CORE_BUTTON_NONE, doubleClick = 0;
    if (event == FL_PUSH || event == FL_RELEASE) {
        switch (Fl::event_button()) {
        case FL_LEFT_MOUSE:
            button = CORE_BUTTON_LEFT;
            break;
        case FL_MIDDLE_MOUSE:
            button = CORE_BUTTON_MIDDLE;
            break;
        case FL_RIGHT_MOUSE:
            button = CORE_BUTTON_RIGHT;
            break;
        default:
            return;   // the wheel and the extra buttons
        }
        kind = event == FL_PUSH ? CORE_MOUSE_DOWN : CORE_MOUSE_UP;
    }
    int x = ToLogical(Fl::event_x()), y = ToLogical(Fl::event_y());
    if (kind == CORE_MOUSE_DOWN)
        doubleClick = IsDoubleClick(s, button, x, y);
    if (kind == CORE_MOUSE_MOVE) {
        // The toolkit repeats the position after a click, and reports moves
        // outside the window once the buttons are up; Windows does neither.
        if (x == s->MouseX && y == s->MouseY)
            return;
        if (event == FL_MOVE && (Fl::event_x() < 0 || Fl::event_y() < 0 ||
                                 Fl::event_x() >= s->w() || Fl::event_y() >= s->h()))
            return;
    }
    // X reports a press or a release where the pointer has gone with no
    // motion before it; on Windows the move comes first.
    if (kind != CORE_MOUSE_MOVE && (x != s->MouseX || y != s->MouseY))
        CoreMouseEvent(s->Hwnd, CORE_MOUSE_MOVE, CORE_BUTTON_NONE, x, y, Modifiers(), 0);
    s->MouseX = x;
    s->MouseY = y;
    CoreMouseEvent(s->Hwnd, kind, button, x, y, Modifiers(), doubleClick);
    FltkEventQueued();
}

static void NoteMove(BackendSurface *s);

// After we place, show or restore a window the window manager takes a
// while to settle it, and the positions it passes through are not moves.
// The place it settles at is, if it is not where we put it.
static void Settled(void *data)
{
    BackendSurface *s = (BackendSurface *)data;
    s->Settling = 0;
    NoteMove(s);
}

static void Settle(BackendSurface *s)
{
    s->Settling = 1;
    Fl::remove_timeout(Settled, s);
    Fl::add_timeout(0.5, Settled, s);
}

// Where the window is now, asked of the server: what the toolkit was told
// on a reparent can be the frame's place before the window manager settled
// it. A minimised window's place means nothing; the window manager moves it
// again on the restore.
static void NoteMove(BackendSurface *s)
{
    if (!s->Hwnd || !s->shown() || s->Minimized || s->Settling)
        return;
    int x, y;
    Window child;
    if (!XTranslateCoordinates(fl_display, fl_xid(s), RootWindow(fl_display, fl_screen), 0, 0, &x,
                               &y, &child))
        return;
    int lx = ToLogical(x), ly = ToLogical(y);
    if (lx != s->LastX || ly != s->LastY) {
        s->LastX = lx;
        s->LastY = ly;
        CoreMoveEvent(s->Hwnd, lx, ly);
        FltkEventQueued();
    }
}

// The toolkit resizes the window when the window manager moves it.
void BackendSurface::resize(int x, int y, int w, int h)
{
    Fl_Window::resize(x, y, w, h);
    if (!Placing)
        NoteMove(this);
}

static BackendSurface *SurfaceOf(Fl_Window *window)
{
    for (BackendSurface *s = Surfaces; s; s = s->Next)
        if (s == window)
            return s;
    return NULL;
}

// The X window was mapped or unmapped. Unless we did it, the window manager
// has restored or iconified it. With no window manager nothing iconifies a
// window: one started or minimised as an icon is mapped as it stands, and
// is shown, not minimised. Not as on Windows, where it would be minimised.
static void Mapped(BackendSurface *s, int mapped)
{
    if (!s->shown())
        return;
    if (!WindowManagerRunning()) {
        if (mapped && s->Minimized) {
            s->Minimized = 0;
            CoreMinimizeEvent(s->Hwnd, 0);
            FltkEventQueued();
        }
        return;
    }
    if (!mapped) {
        SetActive(s, 0);
        if (!s->Minimized) {
            s->Minimized = 1;
            CoreMinimizeEvent(s->Hwnd, 1);
            FltkEventQueued();
        }
    } else if (s->Minimized) {
        s->Minimized = 0;
        CoreMinimizeEvent(s->Hwnd, 0);
        FltkEventQueued();
        Settle(s);
    }
}

// Events from X, before the toolkit handles them. Keys go to the window X
// sent them to: the toolkit would send a key-up only to the widget it
// thinks has the focus, and knows shortcuts, navigation and Esc closing a
// window. Maps and unmaps tell iconifying and restoring.
static int Dispatch(int event, Fl_Window *window)
{
    BackendSurface *s = SurfaceOf(window);
    if (s && s->Hwnd) {
        if (event == FL_KEYBOARD || event == FL_KEYUP) {
            Key(s, event);
            return 1;
        }
        if (event == FL_SHOW || event == FL_HIDE)
            Mapped(s, event == FL_SHOW);
    }
    return Fl::handle_(event, window);
}

void FltkRouteKeys(void)
{
    Fl::event_dispatch(Dispatch);
}

int BackendSurface::handle(int event)
{
    if (!Hwnd)
        return event == FL_SHOW || event == FL_HIDE ? Fl_Window::handle(event) : 1;
    switch (event) {
    case FL_PUSH:
    case FL_RELEASE:
    case FL_DRAG:
    case FL_MOVE:
    case FL_ENTER:
        Mouse(this, event == FL_ENTER ? FL_MOVE : event);
        return 1;
    case FL_LEAVE:
    case FL_MOUSEWHEEL:
        return 1;
    case FL_KEYBOARD:
    case FL_KEYUP:
        Key(this, event);
        return 1;
    case FL_SHORTCUT:
        // A key no widget took comes round again as a shortcut.
        Key(this, FL_KEYBOARD);
        return 1;
    case FL_FOCUS:
        // Taking the focus brings the keys here; the window is active only
        // when it really holds the X focus (not merely the pointer's).
        if (HasInputFocus(this))
            SetActive(this, 1);
        return 1;
    case FL_UNFOCUS:
        if (!HasInputFocus(this))
            SetActive(this, 0);
        return 1;
    }
    return Fl_Window::handle(event);
}

// The buffer is the picture; an expose copies it back. The first map's
// expose has nothing new for the core, which painted before showing; later
// exposes go to it, as uncovered areas do on Windows.
void BackendSurface::draw()
{
    if (Buffer)
        fl_copy_offscreen(0, 0, BufferWidth, BufferHeight, Buffer, 0, 0);
    if (!Hwnd || !(damage() & FL_DAMAGE_EXPOSE))
        return;
    if (AwaitingMap) {
        AwaitingMap = 0;
        return;
    }
    if (Minimized)
        return;
    int x, y, w, h;
    fl_clip_box(0, 0, this->w(), this->h(), x, y, w, h);
    if (w <= 0 || h <= 0)
        return;
    BackendRect r = { ToLogical(x), ToLogical(y), ToLogical(x + w - 1) + 1, ToLogical(y + h - 1) + 1 };
    CoreExposeEvent(Hwnd, &r);
    FltkEventQueued();
}

// The close box asks the core; the window stays until the core destroys it.
// Esc, which the toolkit turns into the same call, is a key like any other.
static void CloseBox(Fl_Widget *widget, void *)
{
    BackendSurface *s = (BackendSurface *)widget;
    if (!s->Hwnd || (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape))
        return;
    CoreCloseEvent(s->Hwnd);
    FltkEventQueued();
}

BackendSurface::BackendSurface(HWND__ *hwnd, int flags, const char *className, BackendSurface *owner)
    : Fl_Window(0, 0, 1, 1), Hwnd(hwnd), Owner(owner), Next(NULL), Buffer(0), BufferWidth(0),
      BufferHeight(0), Clip(NULL), ClipSerial(0), ClipNothing(0), Placed(0), LastX(0), LastY(0), Placing(0),
      Settling(0), AwaitingMap(0), Minimized(0), Active(0), MouseX(INT_MIN),
      MouseY(INT_MIN), PresentLeft(0), PresentTop(0), PresentRight(0), PresentBottom(0),
      InputContext(NULL)
{
    end();
    // No background of the X window's own: the server would clear exposed
    // areas to it before the buffer is copied there.
    box(FL_NO_BOX);
    callback(CloseBox);
    // A box takes its owner's class, so that the window manager groups them.
    const char *name = className;
    if (!(flags & BACKEND_FRAMED) && owner && owner->ClassName[0])
        name = owner->ClassName;
    snprintf(ClassName, sizeof ClassName, "%s", name ? name : "");
    if (ClassName[0])
        xclass(ClassName);
    if (!(flags & BACKEND_FRAMED))
        clear_border();
    if (owner)
        set_non_modal();
}

BackendSurface *BackendCreateSurface(HWND__ *window, int flags, const char *className,
                                     BackendSurface *owner)
{
    FltkStart();
    Fl_Group *current = Fl_Group::current();
    Fl_Group::current(NULL);
    BackendSurface *s = new BackendSurface(window, flags, className, owner);
    Fl_Group::current(current);
    s->Next = Surfaces;
    Surfaces = s;
    return s;
}

// The window goes at once; the toolkit frees it when it is safe, after the
// event being handled. It calls the core no more.
void BackendDestroySurface(BackendSurface *s)
{
    if (!s)
        return;
    for (BackendSurface **p = &Surfaces; *p; p = &(*p)->Next)
        if (*p == s) {
            *p = s->Next;
            break;
        }
    for (BackendSurface *o = Surfaces; o; o = o->Next)
        if (o->Owner == s)
            o->Owner = NULL;
    if (ClickSurface == s)
        ClickSurface = NULL;
    s->Hwnd = NULL;
    Fl::remove_timeout(Settled, s);
    FltkForgetInputContext(s);
    s->hide();
    if (s->Buffer)
        XFreePixmap(fl_display, s->Buffer);
    s->Buffer = 0;
    if (s->Clip)
        XDestroyRegion(s->Clip);
    s->Clip = NULL;
    Fl::delete_widget(s);
}

void BackendPlaceSurface(BackendSurface *s, int x, int y, int width, int height)
{
    if (!s)
        return;
    int w = ToDevice(width), h = ToDevice(height);
    if (w < 1)
        w = 1;
    if (h < 1)
        h = 1;
    s->Placing = 1;
    s->resize(ToDevice(x), ToDevice(y), w, h);
    s->size_range(w, h, w, h);
    s->Placing = 0;
    if (s->shown())
        Settle(s);
    s->Placed = 1;
    s->LastX = x;
    s->LastY = y;
    // The buffer waits for the first drawing or showing: a window is often
    // placed again before either, and would have one made for each size.
}

// Maps a window that has no X window yet. The toolkit pulls a new window
// onto the screen; Windows leaves it where it was put, and so do we.
static void MapNew(BackendSurface *s, int iconic)
{
    int x = s->x(), y = s->y();
    if (iconic)
        s->iconize();
    else
        s->show();
    if (!s->shown())
        return;
    Window xid = fl_xid(s);
    XMoveWindow(fl_display, xid, x, y);
    Settle(s);
    // A larger size exposes only what it adds, as on Windows.
    XSetWindowAttributes attributes;
    attributes.bit_gravity = NorthWestGravity;
    XChangeWindowAttributes(fl_display, xid, CWBitGravity, &attributes);
    if (s->Owner && s->Owner->shown())
        XSetTransientForHint(fl_display, xid, fl_xid(s->Owner));
    long pid = (long)getpid();
    XChangeProperty(fl_display, xid, XInternAtom(fl_display, "_NET_WM_PID", False), XA_CARDINAL,
                    32, PropModeReplace, (unsigned char *)&pid, 1);
}

void BackendShowSurface(BackendSurface *s, int how)
{
    if (!s)
        return;
    FltkEnsureBuffer(s);
    switch (how) {
    case BACKEND_HIDE:
        if (s->shown())
            s->hide();
        s->Active = 0;
        break;
    case BACKEND_SHOW:
        s->Minimized = 0;
        if (!s->shown()) {
            s->AwaitingMap = 1;
            MapNew(s, 0);
        } else {
            s->show();   // maps an iconified window again, raises a shown one
            Settle(s);
        }
        break;
    case BACKEND_SHOW_MINIMIZED:
        s->Minimized = 1;
        if (!s->shown()) {
            // Its first expose comes with the restore, which the core has
            // not painted for.
            s->AwaitingMap = 0;
            MapNew(s, 1);
        } else
            s->iconize();
        break;
    }
    XFlush(fl_display);
}

void BackendSetTitle(BackendSurface *s, const char *title)
{
    if (s)
        s->copy_label(title ? title : "");
}

// The icon as given, and at the screen's scale when that is larger, for the
// window manager to choose from. The toolkit keeps copies of its own.
void BackendSetIcon(BackendSurface *s, const unsigned char *rgba, int width, int height)
{
    if (!s || !rgba || width <= 0 || height <= 0)
        return;
    Fl_RGB_Image given(rgba, width, height, 4);
    const Fl_RGB_Image *icons[2] = { &given, NULL };
    int count = 1;
    int w = ToDevice(width), h = ToDevice(height);
    unsigned char *pixels = NULL;
    if (w > width && w <= 1024 && h <= 1024)
        pixels = (unsigned char *)malloc((size_t)w * h * 4);
    Fl_RGB_Image *scaled = NULL;
    if (pixels) {
        FltkScaleImage(rgba, width, height, pixels, w, h);
        scaled = new Fl_RGB_Image(pixels, w, h, 4);
        icons[count++] = scaled;
    }
    s->icons(icons, count);
    delete scaled;
    free(pixels);
}

// Where it was placed, or where the window manager has moved it since.
bool BackendSurfacePosition(BackendSurface *s, int *x, int *y)
{
    if (!s || !s->Placed)
        return false;
    if (x)
        *x = s->LastX;
    if (y)
        *y = s->LastY;
    return true;
}

// The core gives a disabled window no input, and the toolkit has no
// controls of its own to keep the focus: there is nothing to do for either.
void BackendEnableSurface(BackendSurface *, int)
{
}

void BackendFocus(BackendSurface *, BackendControl *)
{
}

// Input: the backend's events, queued as they come and turned into
// messages when the queue is read; the keyboard focus, the mouse capture,
// the active window and the state of the keys.
#include "core.h"

#include <stdlib.h>
#include <string.h>

enum { EVENT_MOUSE, EVENT_KEY, EVENT_EXPOSE, EVENT_CLOSE, EVENT_MOVE, EVENT_MINIMIZE, EVENT_ACTIVATE,
       EVENT_CONTROL };

struct RawEvent {
    int Kind;
    HWND Window;
    int A, B, X, Y, Modifiers, Flag;
    char Text[32];
    BackendRect Rect;
};

// A ring that grows as a burst of input needs, so that nothing the user
// did is dropped; the order stays that of the events.
static RawEvent *Events;
static int EventsSize, EventHead, EventCount;
static HWND Focus, Capture, Active;
static void Activate(HWND top, int how);
static unsigned char KeyDown[256];
static int Modifiers;
static int ButtonsDown;          // MK_LBUTTON | MK_MBUTTON | MK_RBUTTON
static HWND LastClickWindow;
static HWND PointerWindow;       // the pointer's last place, in its surface's coordinates
static int PointerX, PointerY;


// Twice the room, the queued events unwrapped at its start; false when
// memory has run out.
static int GrowEvents(void)
{
    int size = EventsSize ? 2 * EventsSize : 256;
    RawEvent *grown = (RawEvent *)malloc((size_t)size * sizeof *grown);
    if (!grown)
        return 0;
    for (int i = 0; i < EventCount; i++)
        grown[i] = Events[(EventHead + i) % EventsSize];
    free(Events);
    Events = grown;
    EventsSize = size;
    EventHead = 0;
    return 1;
}

static RawEvent *NewEvent(int kind, HWND window)
{
    if (EventCount == EventsSize && !GrowEvents())
        return NULL;
    RawEvent *e = &Events[(EventHead + EventCount++) % EventsSize];
    memset(e, 0, sizeof *e);
    e->Kind = kind;
    e->Window = window;
    return e;
}

// An event's text as far as it holds whole characters: a UTF-8 sequence
// cut at the end would read as '?'.
static void KeepText(RawEvent *e, const char *text)
{
    if (!text)
        return;
    size_t n = strnlen(text, sizeof e->Text);
    if (n == sizeof e->Text) {
        n--;
        while (n > 0 && ((unsigned char)text[n] & 0xC0) == 0x80)
            n--;
    }
    memcpy(e->Text, text, n);
    e->Text[n] = 0;
}

void CoreMouseEvent(HWND__ *window, int kind, int button, int x, int y, int modifiers, int doubleClick)
{
    RawEvent *e = NewEvent(EVENT_MOUSE, window);
    if (!e)
        return;
    e->A = kind;
    e->B = button;
    e->X = x;
    e->Y = y;
    e->Modifiers = modifiers;
    e->Flag = doubleClick;
}

void CoreKeyEvent(HWND__ *window, int down, int virtualKey, int repeat, const char *text, int modifiers)
{
    RawEvent *e = NewEvent(EVENT_KEY, window);
    if (!e)
        return;
    e->A = down;
    e->B = virtualKey & 0xFF;
    e->Flag = repeat;
    e->Modifiers = modifiers;
    KeepText(e, text);
}

void CoreExposeEvent(HWND__ *window, const BackendRect *rect)
{
    RawEvent *e = NewEvent(EVENT_EXPOSE, window);
    if (e)
        e->Rect = *rect;
}

void CoreCloseEvent(HWND__ *window)
{
    NewEvent(EVENT_CLOSE, window);
}

void CoreMoveEvent(HWND__ *window, int x, int y)
{
    RawEvent *e = NewEvent(EVENT_MOVE, window);
    if (e) {
        e->X = x;
        e->Y = y;
    }
}

void CoreMinimizeEvent(HWND__ *window, int minimized)
{
    RawEvent *e = NewEvent(EVENT_MINIMIZE, window);
    if (e)
        e->A = minimized;
}

void CoreActivateEvent(HWND__ *window, int active)
{
    RawEvent *e = NewEvent(EVENT_ACTIVATE, window);
    if (e)
        e->A = active;
}

void CoreControlEvent(HWND__ *control, int kind, const char *text, int start, int end)
{
    RawEvent *e = NewEvent(EVENT_CONTROL, control);
    if (!e)
        return;
    e->A = kind;
    e->X = start;
    e->Y = end;
    KeepText(e, text);
}

void CoreResetInput(void)
{
    EventHead = EventCount = 0;
    Focus = Capture = Active = NULL;
    memset(KeyDown, 0, sizeof KeyDown);
    Modifiers = ButtonsDown = 0;
    LastClickWindow = PointerWindow = NULL;
}

short WINAPI GetKeyState(int virtualKey)
{
    return KeyDown[virtualKey & 0xFF] ? (short)0x8000 : 0;
}

// The window under a client point of parent among its children, deepest
// first, as Windows finds it: each asked with WM_NCHITTEST, from the top of
// the z-order down, and one that answers HTTRANSPARENT (a STATIC without
// SS_NOTIFY) passed for what lies under it. A disabled child stops the
// search: its parent takes the mouse. Null when no child takes it.
static HWND ChildFromPoint(HWND parent, POINT client, LPARAM screen, LRESULT *hit)
{
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!(c->Style & WS_VISIBLE) || client.x < c->Window.left || client.x >= c->Window.right ||
            client.y < c->Window.top || client.y >= c->Window.bottom)
            continue;
        if (c->Style & WS_DISABLED)
            return NULL;
        POINT inner = { client.x - c->Window.left - c->Frame.left, client.y - c->Window.top - c->Frame.top };
        HWND deeper = ChildFromPoint(c, inner, screen, hit);
        if (deeper)
            return deeper;
        *hit = SendMessageA(c, WM_NCHITTEST, 0, screen);
        if (*hit != HTTRANSPARENT && CoreWindow(c))
            return c;
    }
    return NULL;
}

static int HasDisabledAncestor(HWND hwnd)
{
    for (; hwnd; hwnd = hwnd->Parent)
        if (hwnd->Style & WS_DISABLED)
            return 1;
    return 0;
}

static WPARAM MouseKeys(void)
{
    WPARAM keys = (WPARAM)ButtonsDown;
    if (Modifiers & CORE_SHIFT)
        keys |= MK_SHIFT;
    if (Modifiers & CORE_CONTROL)
        keys |= MK_CONTROL;
    return keys;
}

static void SetModifierKeys(int modifiers)
{
    Modifiers = modifiers;
    KeyDown[VK_SHIFT] = (modifiers & CORE_SHIFT) != 0;
    KeyDown[VK_CONTROL] = (modifiers & CORE_CONTROL) != 0;
    KeyDown[VK_MENU] = (modifiers & CORE_ALT) != 0;
}

static const UINT DownMessages[] = { 0, WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN };
static const UINT UpMessages[] = { 0, WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP };
static const UINT DoubleMessages[] = { 0, WM_LBUTTONDBLCLK, WM_MBUTTONDBLCLK, WM_RBUTTONDBLCLK };
static const int ButtonBits[] = { 0, MK_LBUTTON, MK_MBUTTON, MK_RBUTTON };
static const int ButtonKeys[] = { 0, VK_LBUTTON, VK_MBUTTON, VK_RBUTTON };

// A press tells the parents of the window it lands on, up to one that
// asks not to be told (WS_EX_NOPARENTNOTIFY): with the button's message
// and the point in each parent's client coordinates.
static void NotifyParentsOfPress(HWND hwnd, UINT message, POINT screen)
{
    for (HWND c = hwnd; CoreWindow(c) && c->Parent && !(c->ExStyle & WS_EX_NOPARENTNOTIFY); c = c->Parent) {
        POINT p = screen;
        ScreenToClient(c->Parent, &p);
        SendMessageA(c->Parent, WM_PARENTNOTIFY, MAKEWPARAM(message, 0), MAKELPARAM(p.x, p.y));
    }
}

// A mouse event as Windows makes its messages of it. Outside a capture the
// window under the pointer is found by WM_NCHITTEST; a press sends its
// parents WM_PARENTNOTIFY and asks it WM_MOUSEACTIVATE (activating its
// top-level window, unless the answer says not to, or eating the click);
// then WM_SETCURSOR, and the mouse message is posted. A disabled window
// answers HTERROR and gets no mouse message.
static void Mouse(const RawEvent *e)
{
    HWND top = CoreWindow(e->Window);
    if (!top)
        return;
    SetModifierKeys(e->Modifiers);
    int button = e->B >= 1 && e->B <= 3 ? e->B : 0;
    int down = e->A == CORE_MOUSE_DOWN && button, up = e->A == CORE_MOUSE_UP && button;
    if (down) {
        ButtonsDown |= ButtonBits[button];
        KeyDown[ButtonKeys[button]] = 1;
    } else if (up) {
        ButtonsDown &= ~ButtonBits[button];
        KeyDown[ButtonKeys[button]] = 0;
    }
    PointerWindow = top;
    PointerX = e->X;
    PointerY = e->Y;
    // From surface to the top-level window's client coordinates.
    POINT p = { e->X, e->Y };
    if (!top->SurfaceFramed) {
        p.x -= top->Frame.left;
        p.y -= top->Frame.top;
    }
    POINT screen = p;
    ClientToScreen(top, &screen);
    HWND target = CoreWindow(Capture);
    LRESULT hit = HTCLIENT;
    if (!target) {
        RECT client;
        CoreClientRect(top, &client);
        // Not as on Windows: the frames are the window manager's (or the core's own
        // drawing): the layer sends no non-client mouse messages.
        if (p.x < 0 || p.y < 0 || p.x >= client.right || p.y >= client.bottom)
            return;
        LPARAM at = MAKELPARAM(screen.x, screen.y);
        if (top->Style & WS_DISABLED) {
            target = top;
            hit = HTERROR;
        } else if (!(target = ChildFromPoint(top, p, at, &hit))) {
            target = top;
            hit = SendMessageA(top, WM_NCHITTEST, 0, at);
        }
        if (!CoreWindow(target))
            return;
    }
    UINT message = WM_MOUSEMOVE;
    if (down) {
        int dbl = e->Flag && target == LastClickWindow && target->Class &&
                  (target->Class->Info.style & CS_DBLCLKS);
        message = dbl ? DoubleMessages[button] : DownMessages[button];
        LastClickWindow = target;
    } else if (up)
        message = UpMessages[button];
    if (!CoreWindow(Capture)) {
        int eat = 0;
        if (down && hit != HTERROR) {
            NotifyParentsOfPress(target, DownMessages[button], screen);
            if (CoreWindow(target) && target != CoreWindow(Active)) {
                LRESULT how = SendMessageA(target, WM_MOUSEACTIVATE, (WPARAM)top, MAKELPARAM(hit, message));
                if ((how == MA_ACTIVATE || how == MA_ACTIVATEANDEAT) && top != CoreWindow(Active) &&
                    CoreWindow(top))
                    Activate(top, WA_CLICKACTIVE);
                eat = how == MA_ACTIVATEANDEAT || how == MA_NOACTIVATEANDEAT;
            }
        }
        if (!CoreWindow(target))
            return;
        SendMessageA(target, WM_SETCURSOR, (WPARAM)target, MAKELPARAM(hit, message));
        if (eat || hit != HTCLIENT || !CoreWindow(target))
            return;
    }
    p = screen;
    ScreenToClient(target, &p);
    CorePostInput(target, message, MouseKeys(), MAKELONG(p.x, p.y));
}

// What a key types on a US keyboard with Shift and Control as they are
// now, for a key-down that did not come from the keyboard; 0 for nothing.
// Not as on Windows: the keyboard's own layout is not asked, and the keys
// of the numeric pad type as with Num Lock off.
char CoreKeyChar(int vk)
{
    static const struct {
        unsigned char Key;
        char Plain, Shifted;
    } Typing[] = {
        { VK_SPACE, ' ', ' ' },       { VK_RETURN, '\r', '\r' },    { VK_BACK, 8, 8 },
        { VK_TAB, '\t', '\t' },       { VK_ESCAPE, 27, 27 },        { VK_MULTIPLY, '*', '*' },
        { VK_ADD, '+', '+' },         { VK_SUBTRACT, '-', '-' },    { VK_DIVIDE, '/', '/' },
        { VK_OEM_1, ';', ':' },       { VK_OEM_PLUS, '=', '+' },    { VK_OEM_COMMA, ',', '<' },
        { VK_OEM_MINUS, '-', '_' },   { VK_OEM_PERIOD, '.', '>' },  { VK_OEM_2, '/', '?' },
        { VK_OEM_3, '`', '~' },       { VK_OEM_4, '[', '{' },       { VK_OEM_5, '\\', '|' },
        { VK_OEM_6, ']', '}' },       { VK_OEM_7, '\'', '"' },
    };
    int shift = KeyDown[VK_SHIFT], control = KeyDown[VK_CONTROL];
    if (vk >= 'A' && vk <= 'Z')
        return (char)(control ? vk - 'A' + 1 : shift ? vk : vk - 'A' + 'a');
    if (control)
        return 0;
    if (vk >= '0' && vk <= '9')
        return shift ? ")!@#$%^&*("[vk - '0'] : (char)vk;
    for (size_t i = 0; i < sizeof Typing / sizeof Typing[0]; i++)
        if (Typing[i].Key == vk)
            return shift ? Typing[i].Shifted : Typing[i].Plain;
    return 0;
}

static int IsLetter(int vk)
{
    return vk >= 'A' && vk <= 'Z';
}

static void Key(const RawEvent *e)
{
    int vk = e->B;
    int repeat = e->A && (e->Flag || KeyDown[vk]);
    // A modifier key's own press or release counts in the state, whatever
    // the backend reported with it: Alt's press is a system key, its
    // release after another key a plain one.
    int own = vk == VK_SHIFT ? CORE_SHIFT : vk == VK_CONTROL ? CORE_CONTROL : vk == VK_MENU ? CORE_ALT : 0;
    int modifiers = e->A ? e->Modifiers | own : e->Modifiers & ~own;
    SetModifierKeys(modifiers);
    KeyDown[vk] = e->A != 0;
    HWND target = CoreWindow(Focus);
    int alt = (modifiers & CORE_ALT) != 0;
    // Keys go to the focus, even in a window disabled since it took it;
    // with no focus, to the active window as system keys.
    int system = alt || !target;
    if (!target) {
        target = CoreWindow(Active);
        if (target && (target->Style & WS_DISABLED))
            return;
    }
    if (!target)
        return;
    LPARAM lParam = 1 | ((LPARAM)(vk & 0xFF) << 16);
    if (alt)
        lParam |= 1 << 29;
    if (repeat || !e->A)
        lParam |= 1 << 30;
    if (!e->A)
        lParam |= (LPARAM)1 << 31;
    char chars[4] = { 0, 0, 0, 0 };
    if (e->A) {
        if (vk == VK_RETURN)
            chars[0] = '\r';
        else if (vk == VK_BACK)
            chars[0] = 8;
        else if (vk == VK_ESCAPE)
            chars[0] = 27;
        else if (vk == VK_TAB)
            chars[0] = '\t';
        else if ((modifiers & CORE_CONTROL) && !alt) {
            // Control with a letter types its control character, with
            // anything else nothing.
            if (IsLetter(vk))
                chars[0] = (char)(vk - 'A' + 1);
        } else if (e->Text[0])
            AnsiFromUtf8(e->Text, -1, chars, sizeof chars);
    }
    UINT message;
    if (system)
        message = e->A ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    else
        message = e->A ? WM_KEYDOWN : WM_KEYUP;
    CorePostKey(target, message, (WPARAM)vk, lParam, chars);
}

// What the user did to a native control, as the messages that the same
// action gives on Windows: a click is BM_CLICK's press and release, typing
// is WM_CHAR in the ANSI code page, paste and cut are Ctrl+V and Ctrl+X.
static void Control(const RawEvent *e)
{
    HWND w = CoreWindow(e->Window);
    if (!w || HasDisabledAncestor(w))
        return;
    char chars[sizeof e->Text];
    int n;
    switch (e->A) {
    case CORE_CONTROL_CLICK:
        CorePostInput(w, BM_CLICK, 0, 0);
        break;
    case CORE_CONTROL_FOCUS:
        if (GetFocus() != w)
            SetFocus(w);
        break;
    case CORE_CONTROL_TYPE:
        n = AnsiFromUtf8(e->Text, -1, chars, sizeof chars);
        for (int i = 0; i < n && chars[i]; i++)
            CorePostInput(w, WM_CHAR, (unsigned char)chars[i], 1);
        break;
    case CORE_CONTROL_PASTE:
        CorePostInput(w, WM_CHAR, 0x16, 1);
        break;
    case CORE_CONTROL_CUT:
        CorePostInput(w, WM_CHAR, 0x18, 1);
        break;
    case CORE_CONTROL_BACKSPACE:
        CorePostInput(w, WM_CHAR, VK_BACK, 1);
        break;
    case CORE_CONTROL_DELETE:
        CorePostInput(w, WM_KEYDOWN, VK_DELETE, 1 | (0x53 << 16) | (1 << 24));
        break;
    case CORE_CONTROL_SELECT:
        // The control shows the selection already; told again later, it
        // would undo what the user has selected since.
        CoreNativeFromUser = 1;
        SendMessageA(w, EM_SETSEL, (WPARAM)e->X, (LPARAM)e->Y);
        CoreNativeFromUser = 0;
        break;
    }
}

// Turns the backend's queued events into messages and state, one at a
// time: a key goes to the window that has the focus when it is taken, after
// the click before it has moved the focus.
int CorePumpEvent(void)
{
    if (EventCount) {
        RawEvent e = Events[EventHead];
        EventHead = (EventHead + 1) % EventsSize;
        EventCount--;
        HWND w = CoreWindow(e.Window);
        switch (e.Kind) {
        case EVENT_MOUSE:
            Mouse(&e);
            break;
        case EVENT_KEY:
            Key(&e);
            break;
        case EVENT_EXPOSE:
            if (w) {
                // What the screen lost is painted again, frame and children too.
                RECT r = { e.Rect.Left, e.Rect.Top, e.Rect.Right, e.Rect.Bottom };
                if (!w->SurfaceFramed) {
                    w->UpdateFrame = 1;
                    OffsetRect(&r, -w->Frame.left, -w->Frame.top);
                }
                CoreInvalidate(w, &r, TRUE, FALSE, TRUE);
            }
            break;
        case EVENT_CLOSE:
            // The close box: the window's system command, if it takes input.
            if (w && !(w->Style & WS_DISABLED))
                PostMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case EVENT_MOVE:
            if (w)
                CoreMoved(w, e.X, e.Y);
            break;
        case EVENT_MINIMIZE:
            if (w)
                CoreMinimized(w, e.A);
            break;
        case EVENT_CONTROL:
            Control(&e);
            break;
        case EVENT_ACTIVATE:
            // The window manager gave a window the focus: it becomes the
            // active window if it may take input.
            if (w && e.A && Active != w && !(w->Style & WS_DISABLED) && (w->Style & WS_VISIBLE))
                CoreActivate(w);
            break;
        }
        return 1;
    }
    return 0;
}

// The backend hears of every change of focus: a backend with controls of
// its own moves its focus to follow the core's.
static void SetFocusWindow(HWND hwnd)
{
    Focus = hwnd;
    HWND top = CoreTopLevel(CoreWindow(hwnd));
    BackendFocus(top ? top->Surface : NULL, hwnd ? hwnd->Native : NULL);
}

HWND WINAPI GetFocus(void)
{
    return CoreWindow(Focus);
}

HWND WINAPI SetFocus(HWND hwnd)
{
    HWND previous = CoreWindow(Focus);
    if (hwnd) {
        hwnd = CoreWindow(hwnd);
        if (!hwnd || HasDisabledAncestor(hwnd))
            return NULL;
        if (hwnd == previous)
            return previous;
        HWND top = CoreTopLevel(hwnd);
        if (top != Active)
            CoreActivate(top);
        if (CoreWindow(Focus) == hwnd)
            return previous;
    }
    SetFocusWindow(hwnd);
    CoreAccessChanged(previous, ACCESS_STATE, ACCESS_FOCUSED);
    CoreAccessChanged(hwnd, ACCESS_STATE, ACCESS_FOCUSED);
    if (previous && CoreWindow(previous))
        SendMessageA(previous, WM_KILLFOCUS, (WPARAM)hwnd, 0);
    if (hwnd && CoreWindow(hwnd) && Focus == hwnd)
        SendMessageA(hwnd, WM_SETFOCUS, (WPARAM)previous, 0);
    return previous;
}

HWND WINAPI GetCapture(void)
{
    return CoreWindow(Capture);
}

// The window that had the capture hears that it goes, to itself again too.
HWND WINAPI SetCapture(HWND hwnd)
{
    HWND previous = CoreWindow(Capture);
    Capture = CoreWindow(hwnd);
    if (previous)
        SendMessageA(previous, WM_CAPTURECHANGED, 0, (LPARAM)Capture);
    return previous;
}

// When the capture goes while the user's input is handled (the release of
// a button or of Space), the window under the pointer learns of it again:
// a mouse move where the pointer is, as Windows makes one.
BOOL WINAPI ReleaseCapture(void)
{
    HWND previous = CoreWindow(Capture);
    Capture = NULL;
    if (previous) {
        SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
        if (CoreWindow(PointerWindow) && CoreHandlingInput)
            CoreMouseEvent(PointerWindow, CORE_MOUSE_MOVE, CORE_BUTTON_NONE, PointerX, PointerY,
                           Modifiers, 0);
    }
    return TRUE;
}

HWND WINAPI GetActiveWindow(void)
{
    return CoreWindow(Active);
}

HWND CoreActiveWindow(void)
{
    return CoreWindow(Active);
}

// Makes top the active window (null: none), with Windows' messages: the
// old window is told first, then the new one, whose default handling of
// WM_ACTIVATE sets the focus.
static void Activate(HWND top, int how)
{
    HWND old = CoreWindow(Active);
    top = CoreWindow(top);
    if (old == top)
        return;
    Active = top;
    CoreAccessChanged(old, ACCESS_STATE, ACCESS_ACTIVE);
    CoreAccessChanged(top, ACCESS_STATE, ACCESS_ACTIVE);
    if (old) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        if (CoreWindow(old))
            SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (old->Style & WS_MINIMIZE) != 0), (LPARAM)top);
        if (!top && CoreWindow(old))
            SendMessageA(old, WM_ACTIVATEAPP, FALSE, 0);
    }
    // The new window takes the focus in its WM_ACTIVATE; with none, it goes.
    if (!top && Focus && CoreWindow(Focus) && CoreTopLevel(Focus) == old) {
        HWND lost = Focus;
        SetFocusWindow(NULL);
        CoreAccessChanged(lost, ACCESS_STATE, ACCESS_FOCUSED);
        if (CoreWindow(lost))
            SendMessageA(lost, WM_KILLFOCUS, 0, 0);
    }
    if (top && Active == top) {
        if (!old)
            SendMessageA(top, WM_ACTIVATEAPP, TRUE, 0);
        if (CoreWindow(top))
            SendMessageA(top, WM_NCACTIVATE, TRUE, 0);
        if (CoreWindow(top))
            SendMessageA(top, WM_ACTIVATE, MAKEWPARAM(how, (top->Style & WS_MINIMIZE) != 0), (LPARAM)old);
    }
}

void CoreActivate(HWND top)
{
    Activate(top, WA_ACTIVE);
}

// The activation leaves a window that is hidden or goes: its owner takes
// it back, where it is shown, as on Windows; otherwise no window has it.
void CoreActivateOther(HWND hwnd)
{
    HWND owner = CoreWindow(hwnd->Owner);
    CoreActivate(owner && (owner->Style & WS_VISIBLE) && !owner->Destroying ? owner : NULL);
}

void CoreWindowGone(HWND hwnd)
{
    CorePurgeMessages(hwnd);
    if (Capture == hwnd)
        Capture = NULL;
    if (Focus == hwnd)
        SetFocusWindow(NULL);
    if (LastClickWindow == hwnd)
        LastClickWindow = NULL;
    if (PointerWindow == hwnd)
        PointerWindow = NULL;
    if (Active == hwnd) {
        Active = NULL;
        CoreActivateOther(hwnd);
    }
}

BOOL WINAPI MessageBeep(UINT type)
{
    (void)type;
    return TRUE;
}

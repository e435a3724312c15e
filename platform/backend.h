// The one interface between the layer's toolkit-neutral core and a toolkit
// backend. The core calls the Backend... functions; a backend calls the
// Core...Event functions from its own event handling, which only queue and
// never call into the program.
//
// All figures are in 96-dpi pixels, whatever the screen: a backend scales
// them to its device pixels and maps its input back. All texts are UTF-8.
#ifndef VASKEREL_BACKEND_H
#define VASKEREL_BACKEND_H

struct BackendSurface;   // a top-level window of the toolkit
struct BackendControl;   // a native control, for a backend that has them
struct HWND__;

typedef unsigned int BackendColour;   // 0x00BBGGRR, as COLORREF

struct BackendRect {
    int Left, Top, Right, Bottom;
};

struct BackendFontMetrics {
    int Height, Ascent, Descent;
    int AveCharWidth;    // the width of 'x'
    int MaxCharWidth;    // the widest printable ASCII character
};

// Start-up: opens the display. False, after one line on stderr that says
// why, when there is none to open.
bool BackendStart(void);
// Device pixels per 96-dpi pixel (1.0, 1.5, 2.0, ...).
double BackendScale(void);
void BackendScreenSize(int *width, int *height);

// Surfaces. A framed surface is the client area of a window whose caption
// and frame the toolkit or window manager draws; an unframed one is a whole
// window, its frame drawn by the core. className names the toolkit window's
// class (the X class); window is handed back in the events.
// A dialog box's keyboard (Tab, the arrow keys, mnemonics) is the core's
// dialog manager's: a backend whose own controls move the focus leaves
// those keys to the core there.
enum { BACKEND_FRAMED = 1, BACKEND_MINIMIZE_BOX = 2, BACKEND_DIALOG = 4 };
enum { BACKEND_HIDE, BACKEND_SHOW, BACKEND_SHOW_MINIMIZED };
BackendSurface *BackendCreateSurface(HWND__ *window, int flags, const char *className,
                                     BackendSurface *owner);
void BackendDestroySurface(BackendSurface *surface);
// The surface's place on the screen and its size.
void BackendPlaceSurface(BackendSurface *surface, int x, int y, int width, int height);
void BackendShowSurface(BackendSurface *surface, int how);
void BackendSetTitle(BackendSurface *surface, const char *title);
void BackendSetIcon(BackendSurface *surface, const unsigned char *rgba, int width, int height);
// The surface's position as the window manager has left it; false when the
// toolkit does not know it.
bool BackendSurfacePosition(BackendSurface *surface, int *x, int *y);
// The window was disabled or enabled (the owner of a modal box is
// disabled while it is open). The core already gives a disabled window no
// input; a backend whose own controls take input makes them refuse it too.
void BackendEnableSurface(BackendSurface *surface, int enabled);
// The keyboard focus is in the surface's window: on control, the native
// control of the focused window, or on the window itself when it has none
// (null surface: no window has the focus). Told on every change.
void BackendFocus(BackendSurface *surface, BackendControl *control);

// Drawing, in surface coordinates, into the surface's picture; what is
// drawn reaches the screen at BackendPresent. The clip is a list of
// rectangles; a count of 0 clips everything away.
void BackendSetClip(BackendSurface *surface, const BackendRect *rects, int count);
void BackendFill(BackendSurface *surface, const BackendRect *rect, BackendColour colour);
// Text at (x, y), the top left of its cell, in the sans face at the given
// pixel size (96-dpi pixels).
void BackendText(BackendSurface *surface, int x, int y, const char *text, int length,
                 int pixelSize, BackendColour colour);
// The picture's pixels in from copied to the rectangle of the same size at
// (x, y), whatever the clip: a child that moves keeps what it showed.
void BackendCopy(BackendSurface *surface, const BackendRect *from, int x, int y);
// An RGBA image of width x height pixels drawn into the rectangle.
void BackendImage(BackendSurface *surface, const BackendRect *rect, const unsigned char *rgba,
                  int width, int height);
// A present may be held back until the program next waits, or until
// BackendSendPresents, which sends what was presented without waiting.
void BackendPresent(BackendSurface *surface, const BackendRect *rect);
void BackendSendPresents(void);
// The colour of the picture at a point, for GetPixel.
BackendColour BackendPixel(BackendSurface *surface, int x, int y);
// Waits until the screen shows what was presented.
void BackendFlush(void);

// The sans face at a pixel size: its metrics, and the width of a text.
void BackendMeasureFont(int pixelSize, BackendFontMetrics *metrics);
int BackendTextWidth(int pixelSize, const char *text, int length);

// The clipboard. BackendPaste gives what the clipboard holds, waiting for
// its owner a short while; -1 when it holds no text.
void BackendCopy(const char *text, int length);
int BackendPaste(char *text, int size);

// Waiting: runs the toolkit until it has handed the core an event, a
// timeout passed (milliseconds, -1 for none) or BackendWake was called.
void BackendWait(int timeout);
void BackendWake(void);
// Called on the ways from a message loop to a window procedure that may run
// a modal loop of its own (a dispatched message, a control's command or
// notification): a backend whose wait unwinds the stack (the page's) learns
// from these calls which functions may be on it; others do nothing.
void BackendMayWait(void);
// Milliseconds on a monotonic clock.
unsigned BackendTime(void);

// Events from the backend to the core, in surface coordinates.
enum { CORE_MOUSE_DOWN, CORE_MOUSE_UP, CORE_MOUSE_MOVE };
enum { CORE_BUTTON_NONE, CORE_BUTTON_LEFT, CORE_BUTTON_MIDDLE, CORE_BUTTON_RIGHT };
// Modifier keys held, as MK_ and the core's own bits.
enum { CORE_SHIFT = 1, CORE_CONTROL = 2, CORE_ALT = 4 };
void CoreMouseEvent(HWND__ *window, int kind, int button, int x, int y, int modifiers,
                    int doubleClick);
// A key by its Windows virtual-key code; text is what it types (UTF-8,
// may be empty); repeat is set for auto-repeat.
void CoreKeyEvent(HWND__ *window, int down, int virtualKey, int repeat, const char *text,
                  int modifiers);
void CoreExposeEvent(HWND__ *window, const BackendRect *rect);
void CoreCloseEvent(HWND__ *window);
void CoreMoveEvent(HWND__ *window, int x, int y);
void CoreMinimizeEvent(HWND__ *window, int minimized);
void CoreActivateEvent(HWND__ *window, int active);

// Native controls, for a backend that has text fields and buttons of its
// own (the browser has). A BUTTON or EDIT window is then shown by one of
// them: its class procedure keeps every Windows rule and tells the control
// what to show. The mouse and the keys on it come as CoreMouseEvent and
// CoreKeyEvent, as for any window, so that the core decides the presses,
// the focus and the caret; what else the user does to it comes back as
// CoreControlEvent calls, which become the messages Windows would have
// produced. A backend without them answers false and is asked for nothing
// else here.
enum { BACKEND_PUSH_BUTTON, BACKEND_DEFAULT_BUTTON, BACKEND_CHECKBOX, BACKEND_EDIT };
enum { BACKEND_CONTROL_READONLY = 1, BACKEND_CONTROL_BORDER = 2, BACKEND_CONTROL_NUMBER = 4 };
bool BackendNativeControls(void);
// id is the control's identifier, by which the page may name it.
BackendControl *BackendCreateControl(BackendSurface *surface, HWND__ *window, int kind, int flags,
                                     int id);
void BackendDestroyControl(BackendControl *control);
// The control's whole window, in surface coordinates, and its font's size.
void BackendPlaceControl(BackendControl *control, const BackendRect *rect, int shown, int enabled,
                         int pixelSize);
void BackendSetControlText(BackendControl *control, const char *text);
void BackendSetControlCheck(BackendControl *control, int checked);
// A button drawn pushed (BM_SETSTATE), while the mouse button or Space is
// down on it.
void BackendSetControlPushed(BackendControl *control, int pushed);
// A push button drawn as the default one or not (BM_SETSTYLE), as the
// default button moves with the focus in a dialog box.
void BackendSetControlDefault(BackendControl *control, int isDefault);
// The background the parent's WM_CTLCOLOR... answer gives.
void BackendSetControlColour(BackendControl *control, BackendColour background);
// Character positions in the text as last set; the caret is at caret.
void BackendSetControlSelection(BackendControl *control, int anchor, int caret);

// What the user did to a native control by other means than the mouse and
// keys the backend reports as events (an assistive technology's click or
// focus, the page's own Tab, a touch selection, an input method): clicked
// it, focused it, typed text (UTF-8) into it, pasted (BackendPaste then
// gives the pasted text), cut, deleted backwards or forwards, or selected
// from start to end.
enum {
    CORE_CONTROL_CLICK, CORE_CONTROL_FOCUS, CORE_CONTROL_TYPE, CORE_CONTROL_PASTE, CORE_CONTROL_CUT,
    CORE_CONTROL_BACKSPACE, CORE_CONTROL_DELETE, CORE_CONTROL_SELECT
};
void CoreControlEvent(HWND__ *control, int kind, const char *text, int start, int end);

// Accessibility. The core keeps, for every window, what an assistive
// technology needs (core/access.cpp): its role, name, states, text,
// selection, place and actions. It tells the backend when any of them may
// have changed, and the backend asks it for the rest. An assistive
// technology's actions go back as CoreControlEvent calls (a click, the
// focus) or through CoreAccessEdit, so that they become the messages the
// user's own input makes.
enum {
    ACCESS_ROLE_NONE, ACCESS_ROLE_FRAME, ACCESS_ROLE_DIALOG, ACCESS_ROLE_PUSH_BUTTON,
    ACCESS_ROLE_CHECK_BOX, ACCESS_ROLE_ENTRY, ACCESS_ROLE_LABEL, ACCESS_ROLE_ICON
};
enum {
    ACCESS_ENABLED = 1 << 0, ACCESS_SHOWING = 1 << 1, ACCESS_FOCUSABLE = 1 << 2,
    ACCESS_FOCUSED = 1 << 3, ACCESS_CHECKABLE = 1 << 4, ACCESS_CHECKED = 1 << 5,
    ACCESS_EDITABLE = 1 << 6, ACCESS_READ_ONLY = 1 << 7, ACCESS_SINGLE_LINE = 1 << 8,
    ACCESS_DEFAULT = 1 << 9, ACCESS_ACTIVE = 1 << 10, ACCESS_MODAL = 1 << 11,
    ACCESS_MINIMIZED = 1 << 12,
    ACCESS_LIVE = 1 << 13     // its changes are announced
};
enum { ACCESS_ACTION_CLICK = 1, ACCESS_ACTION_FOCUS = 2, ACCESS_ACTION_EDIT = 4 };
// What changed: the window was created or is being destroyed, its text
// (or a live field's, given again after the program marked its place to be
// painted: news even when it is the same), one of its states (the detail),
// its caret or selection, its place.
enum { ACCESS_CREATED, ACCESS_DESTROYED, ACCESS_TEXT, ACCESS_STATE, ACCESS_SELECTION, ACCESS_PLACE };
// False while no assistive technology can be listening: the core then
// tells the backend nothing.
bool BackendAccessActive(void);
void BackendAccessChanged(HWND__ *window, int what, int detail);
// What the live fields of a top-level window said since the program last
// waited, in one text (UTF-8), when it next waits.
void BackendAccessAnnounce(HWND__ *top, const char *text);

int CoreAccessRole(HWND__ *window);
int CoreAccessStates(HWND__ *window);
int CoreAccessActions(HWND__ *window);
// Names, descriptions and texts in UTF-8; each returns its length in bytes.
int CoreAccessName(HWND__ *window, char *utf8, int size);
int CoreAccessDescription(HWND__ *window, char *utf8, int size);
// A field's or a label's text. Offsets count characters, not bytes; end
// < 0 is the end of the text.
int CoreAccessTextLength(HWND__ *window);
int CoreAccessText(HWND__ *window, int start, int end, char *utf8, int size);
void CoreAccessSelection(HWND__ *window, int *anchor, int *caret);
// Replaces the characters from start to end (end < 0: to the end) by text,
// as the user's selection and typing would.
void CoreAccessEdit(HWND__ *window, int start, int end, const char *utf8);
// The window's place in the coordinates of its top-level window's surface.
void CoreAccessExtents(HWND__ *window, BackendRect *rect);
BackendSurface *CoreAccessSurface(HWND__ *window);
// The tree: a null parent has the shown top-level windows as its children,
// in creation order; a window's children are in reading order, row by row
// from the top. CoreAccessChildren fills up to size and returns how many
// there are; CoreAccessIndex is a window's place among them, or -1.
HWND__ *CoreAccessParent(HWND__ *window);
int CoreAccessChildren(HWND__ *parent, HWND__ **children, int size);
int CoreAccessIndex(HWND__ *window);
// A number for each window that no later window takes; 0 for none.
unsigned CoreAccessId(HWND__ *window);
HWND__ *CoreAccessWindow(unsigned id);

#endif

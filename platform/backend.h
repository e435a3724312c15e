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
enum { BACKEND_FRAMED = 1, BACKEND_MINIMIZE_BOX = 2 };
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

// Drawing, in surface coordinates, into the surface's picture; what is
// drawn reaches the screen at BackendPresent. The clip is a list of
// rectangles; a count of 0 clips everything away.
void BackendSetClip(BackendSurface *surface, const BackendRect *rects, int count);
void BackendFill(BackendSurface *surface, const BackendRect *rect, BackendColour colour);
// Text at (x, y), the top left of its cell, in the sans face at the given
// pixel size (96-dpi pixels).
void BackendText(BackendSurface *surface, int x, int y, const char *text, int length,
                 int pixelSize, BackendColour colour);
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
// what to show, and the user's actions on it come back as CoreControlEvent
// calls, which become the messages Windows would have produced. A backend
// without them answers false and is asked for nothing else here.
struct BackendControl;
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
// The background the parent's WM_CTLCOLOR... answer gives.
void BackendSetControlColour(BackendControl *control, BackendColour background);
// Character positions in the text as last set; the caret is at caret.
void BackendSetControlSelection(BackendControl *control, int anchor, int caret);
void BackendFocusControl(BackendControl *control);

// What the user did to a native control: clicked it, focused it, typed
// text (UTF-8) into it, pasted (BackendPaste then gives the pasted text),
// cut, deleted backwards or forwards, or selected from start to end.
enum {
    CORE_CONTROL_CLICK, CORE_CONTROL_FOCUS, CORE_CONTROL_TYPE, CORE_CONTROL_PASTE, CORE_CONTROL_CUT,
    CORE_CONTROL_BACKSPACE, CORE_CONTROL_DELETE, CORE_CONTROL_SELECT
};
void CoreControlEvent(HWND__ *control, int kind, const char *text, int start, int end);

#endif

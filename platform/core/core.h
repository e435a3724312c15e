// Internals of the layer's core, shared by its source files: the window
// record, classes, regions, device contexts and fonts. Nothing here knows a
// toolkit; what reaches the screen goes through backend.h.
#ifndef VASKEREL_CORE_H
#define VASKEREL_CORE_H

#include <windows.h>
#include "../backend.h"

#define CORE_MAX_WINDOWS 128
#define CORE_MAX_CLASSES 16
#define CORE_REGION_MAX 16

// WINDOWPOS flags that Windows adds for WM_WINDOWPOSCHANGED: the client
// area kept its size, its place.
#define SWP_NOCLIENTSIZE 0x0800
#define SWP_NOCLIENTMOVE 0x1000

// A region: disjoint rectangles; past CORE_REGION_MAX pieces it widens to
// its bounding box, which paints more than asked but never less.
struct Region {
    int Count;
    RECT Rects[CORE_REGION_MAX];
};

struct WindowClass {
    char Name[64];
    WNDCLASSA Info;
    WORD Ordinal;          // dialog-template ordinal of a built-in class, else 0
};

struct HFONT__ {
    int PixelSize;         // 96-dpi pixels of the sans face
    int Measured;
    TEXTMETRICA Metrics;
};

struct HBRUSH__ {
    int SysColour;         // COLOR_ index, or -1 for a solid brush
    COLORREF Colour;       // a solid brush's colour
    int InUse;
};

struct HICON__ {
    int Width, Height;
    const unsigned char *Rgba;   // null for the arrow cursor
};

struct HWND__ {
    int Alive;
    int Destroying;
    const WindowClass *Class;
    WNDPROC Proc;
    HWND Parent;           // for a child window
    HWND Owner;            // for a top-level window that has one
    // The z-order: a window's children from the top down, and its
    // siblings above and below it. Hit testing, painting and GetWindow
    // all walk it.
    HWND FirstChild;
    HWND Above, Below;
    DWORD Style, ExStyle;
    int Id;
    HINSTANCE Instance;
    RECT Window;           // screen coordinates for a top-level window, the parent's client coordinates for a child
    RECT Frame;            // widths of the non-client edges: left, top (caption included), right, bottom
    Region Update;         // client coordinates
    int UpdateErase;       // the update region still wants its background erased
    int UpdateFrame;       // the non-client area wants WM_NCPAINT
    int NeedSize;          // WM_SIZE and WM_MOVE not sent yet: the first show sends them
    HFONT Font;            // WM_SETFONT of a control, null for the system font
    char *Text;            // the window text, always NUL-terminated
    int TextLength, TextCapacity;
    BackendSurface *Surface;   // top-level windows only
    BackendControl *Native;    // the backend's own control that shows a BUTTON or EDIT, if any
    int SurfaceFramed;     // the surface is the client area (the toolkit draws the frame)
    void *Data;            // a built-in class's own state, owned by its procedure
    LONG_PTR UserData;     // GWLP_USERDATA
    unsigned char *Extra;  // the class's cbWndExtra bytes
    int ExtraSize;
    LONG_PTR MsgResult;    // DWLP_MSGRESULT of a dialog box
    // dialog boxes
    DLGPROC DialogProc;
    int DialogEnded;
    INT_PTR DialogResult;
    HWND DialogFocus;      // the control that had the focus when the box was deactivated
    int DialogDefId;       // the default button's identifier (DM_SETDEFID)
};

struct HDC__ {
    int InUse;
    HWND Window;
    int FromPaint;
    int BkMode;
    COLORREF TextColour, BkColour;
    HFONT Font;
    POINT Origin;          // the client origin in surface coordinates
    Region Clip;           // surface coordinates
};

// Windows and classes (window.cpp, classes.cpp)
HWND CoreWindow(HWND hwnd);         // hwnd when it names a live window, else null
HWND CoreTopLevel(HWND hwnd);
HWND CoreFirstChild(HWND parent);   // the top of the z-order; null parent: the top-level windows
HWND CoreChildFromPoint(HWND parent, POINT p, UINT skip);   // a client point of parent, CWP_ flags
int CoreIsVisible(HWND hwnd);       // the window and its parents are visible
void CoreClientToSurface(HWND hwnd, POINT *p);   // client point to its top-level's surface
void CoreClientRect(HWND hwnd, RECT *r);
void CoreSurfaceClientRect(HWND hwnd, RECT *r);
void CoreSetWindowText(HWND hwnd, const char *text, int length);
void CoreFrameFor(DWORD style, DWORD exStyle, int child, RECT *frame);
void CoreRegisterBuiltInClasses(void);
const WindowClass *CoreFindClass(LPCSTR name);
LPCSTR CoreClassForOrdinal(WORD ordinal);
int CoreWindowIndex(HWND hwnd);
HWND CoreWindowAt(int index);       // by table index, live or not
void CoreResetWindows(void);

// A built-in control class, one file each: the size of the state each of
// its windows keeps (zeroed at WM_NCCREATE, freed after WM_NCDESTROY, in
// hwnd->Data), and its handler of a message, given that state. The class
// table (classes.cpp) makes its window procedure.
struct ControlClass {
    size_t StateSize;
    LRESULT (*Message)(HWND hwnd, void *state, UINT message, WPARAM wParam, LPARAM lParam);
};
// The dialog-template ordinals of the built-in control classes.
enum { CLASS_BUTTON = 0x0080, CLASS_EDIT = 0x0081, CLASS_STATIC = 0x0082 };
int CoreIsClass(HWND hwnd, WORD ordinal);   // a window of that built-in class

// The dialog keyboard (dialogkeys.cpp).
int CoreCanTakeTab(HWND control);
void CoreNextDialogControl(HWND dialog, HWND control);   // WM_NEXTDLGCTL
void CoreSetDefaultId(HWND dialog, int id);              // DM_SETDEFID

// Native controls (native.cpp): a BUTTON or EDIT shown by the backend's own
// control, where it has them. Create from WM_CREATE, place on every change
// of place, showing or enabling.
void CoreNativeCreate(HWND hwnd, int kind, int flags);
void CoreNativePlace(HWND hwnd);
void CoreNativeDestroy(HWND hwnd);
void CoreNativeText(HWND hwnd, const char *ansi, int length);
extern int CoreNativeFromUser;      // the change being made is the native control's own

// Accessibility (access.cpp): the backend is told of every change that an
// assistive technology may see; the buttons' and fields' own state.
void CoreAccessChanged(HWND hwnd, int what, int detail);
void CoreAccessFlush(void);          // the program is about to wait
void CoreAccessInvalidated(HWND parent, const RECT *rect);   // InvalidateRect on parent
int CoreAccessMarked(HWND hwnd);    // a live field whose next text is news
int CoreButtonChecked(HWND hwnd);
void CoreEditSelection(HWND hwnd, int *anchor, int *caret);

// A function that calls a window procedure which may run a modal loop of
// its own (a box opened on a command) calls BackendMayWait first and
// carries this mark (Not as on Windows: on the page a procedure may wait only on
// these ways): the page's build makes the marked functions
// resumable, indirect calls included, and finds every function on a way
// to them itself (platform/web/CMakeLists.txt). Kept out of line, so that
// the mark stays on the function that makes the call.
#define CORE_MAY_WAIT __attribute__((noinline))

// Messages (message.cpp, input.cpp)
LRESULT CoreCallProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The same, for a message on which a procedure may run a modal loop: one
// from the queue, a button's click, a dialog box's command.
LRESULT CoreCallProcMayWait(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CoreSendMayWait(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void CorePostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void CoreNotifyParent(HWND control, WORD code);
void CorePurgeMessages(HWND hwnd);
void CoreNotifyClick(HWND control);
void CoreResetMessages(void);
void CoreResetInput(void);
HWND CoreActiveWindow(void);
void CoreActivate(HWND top);
void CoreActivateOther(HWND hwnd);   // hwnd hidden or going: to its owner, or to none
void CoreWindowGone(HWND hwnd);     // forget focus, capture and activation of a dying window
int CorePumpEvent(void);
char CoreKeyChar(int virtualKey);   // what a key-down the program posted types
void CorePostKey(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const char *chars);
void CoreMinimized(HWND hwnd, int minimized);
void CoreMoved(HWND hwnd, int x, int y);
void CoreSendSize(HWND hwnd);
void CoreSendMove(HWND hwnd);
void CoreSendSizeAndMove(HWND hwnd);
void CorePlaceSurface(HWND hwnd);
void CoreTakeClientArea(HWND hwnd, const RECT *window, const RECT *client);
void CoreLimitSize(HWND hwnd, int *cx, int *cy);   // within its WM_GETMINMAXINFO
void CoreLinkWindow(HWND hwnd, HWND after);   // below after; null: on top, HWND_BOTTOM: last
void CoreUnlinkWindow(HWND hwnd);
int CoreProcDepth(void);
extern int CoreModalDepth;           // modal loops running
extern int CoreHandlingInput;        // a message of the user's input is being handled
void CoreResetClasses(void);
int CoreDueTimer(MSG *msg, HWND hwnd, int remove);
int CoreTimerWait(void);
void CoreResetTimers(void);

// Painting (paint.cpp, region.cpp, gdi.cpp)
void RegionEmpty(Region *r);
int RegionIsEmpty(const Region *r);
void RegionSetRect(Region *r, const RECT *rect);
void RegionAddRect(Region *r, const RECT *rect);
void RegionSubtractRect(Region *r, const RECT *rect);
void RegionIntersectRect(Region *r, const RECT *rect);
void RegionSubtractRegion(Region *r, const Region *what);
void RegionIntersectRegion(Region *r, const Region *with);
void RegionOffset(Region *r, int dx, int dy);
void RegionBox(const Region *r, RECT *box);
int RectIsEmpty(const RECT *r);
int IntersectRectangles(RECT *out, const RECT *a, const RECT *b);
void CoreInvalidate(HWND hwnd, const RECT *rect, int erase, int frame, int children);
HWND CoreNextToPaint(void);
void CorePaintControl(HWND hwnd, WPARAM wParam, void (*paint)(HWND, void *, HDC), void *state);
void CoreDrawFrame(HWND hwnd);      // the non-client area: borders, the modal frame
void CoreFillRect(HDC dc, const RECT *r, COLORREF colour);   // client coordinates of the DC
COLORREF CoreSysColour(int index);
COLORREF CoreBrushColour(HBRUSH brush);
HDC CoreTakeDC(HWND hwnd, int fromPaint);
void CoreGiveBackDC(HDC dc);
HDC CoreDC(HDC dc);                 // dc when it is a live context, else null

// Fonts (font.cpp)
HFONT CoreSystemFont(void);
HFONT CoreDialogFont(void);
const TEXTMETRICA *CoreFontMetrics(HFONT font);
int CoreTextWidth(HFONT font, const char *text, int length);
void CoreDialogBaseUnits(int *cx, int *cy);

// Text (text.cpp, ansi.cpp)
int AnsiFromUtf8(const char *utf8, int length, char *ansi, int size);
int Utf8FromAnsi(const char *ansi, int length, char *utf8, int size);
const char *Utf8Text(const char *ansi, int length, int *utf8Length);

// The clipboard in the ANSI code page (clipboard.cpp). A paste reads at
// most CORE_CLIPBOARD_UTF8 bytes of UTF-8, a new edit control's 30,000
// characters at four bytes each, and asks the clipboard's owner once: the
// ANSI text fits a buffer of that size. Not as on Windows: its clipboard
// gives the whole text.
#define CORE_CLIPBOARD_UTF8 (4 * 30000 + 4)
int CoreClipboardGet(char *ansi, int size);
void CoreClipboardSet(const char *ansi, int length);

// Resources (resource.cpp)
int CoreFindResource(LPCSTR type, LPCSTR name, const unsigned char **bytes, unsigned *size);

// Hooks for the test seam and the benchmark build, null in the program.
struct CoreHooks {
    void (*MessageEnter)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int fromDefProc, int *slot);
    void (*MessageLeave)(int slot, LRESULT result);
    void (*Invalidated)(HWND hwnd, const RECT *rect, BOOL erase);
    void (*BeforeWait)(void);
    void (*Presented)(HWND top);
    int FailGetMessage;      // the next GetMessageA fails
    const unsigned char *Resources;
    size_t ResourcesSize;
};
extern CoreHooks CoreHook;

#define CORE_RGB(r, g, b) ((COLORREF)((r) | ((g) << 8) | ((b) << 16)))

#endif

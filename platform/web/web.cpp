// The browser backend: the backend interface over the page's side
// (library.js). Surfaces and controls are handles into the page's table of
// objects; every figure is a CSS pixel, which is the core's 96-dpi pixel.
#include "../backend.h"

#include <emscripten.h>
#include <stdint.h>

extern "C" {
// These have C linkage so that their names reach the page's side unmangled. Surfaces and controls
// cross as plain ints, while windows cross as the address of the core's record; the wrappers below
// turn the ints into the backend's pointer types and back.
void WebStart(char *buffer);
int WebScreenWidth(void);
int WebScreenHeight(void);
unsigned WebTime(void);
int WebCreateSurface(HWND__ *window, int framed, int dialog);
void WebDestroySurface(int surface);
void WebPlaceSurface(int surface, int x, int y, int width, int height);
void WebShowSurface(int surface, int show);
void WebEnableSurface(int surface, int enabled);
void WebFocus(int surface, int control);
void WebSetTitle(int surface, const char *title);
void WebSetIcon(int surface, const unsigned char *rgba, int width, int height);
void WebSetClip(int surface, const BackendRect *rects, int count);
void WebFill(int surface, int left, int top, int right, int bottom, BackendColour colour);
void WebText(int surface, int x, int y, const char *text, int length, int pixelSize,
             BackendColour colour);
void WebImage(int surface, int left, int top, int right, int bottom, const unsigned char *rgba,
              int width, int height);
BackendColour WebPixel(int surface, int x, int y);
void WebCopyArea(int surface, int left, int top, int right, int bottom, int x, int y);
void WebMeasureFont(int pixelSize, BackendFontMetrics *metrics);
int WebTextWidth(int pixelSize, const char *text, int length);
void WebCopy(const char *text, int length);
int WebPaste(char *text, int size);
void WebWait(int timeout);
void WebMayWait(void);
void WebWake(void);
int WebCreateControl(int surface, HWND__ *window, int kind, int flags, int id);
void WebDestroyControl(int control);
void WebPlaceControl(int control, int left, int top, int right, int bottom, int shown,
                     int enabled, int pixelSize);
void WebSetControlText(int control, const char *text);
void WebSetControlCheck(int control, int checked);
void WebSetControlPushed(int control, int pushed);
void WebSetControlDefault(int control, int isDefault);
void WebSetControlColour(int control, BackendColour background);
void WebSetControlSelection(int control, int anchor, int caret);
void WebAccess(HWND__ *window, int surface, int role, const char *name, const char *text,
               int left, int top, int right, int bottom);
void WebAccessBox(int surface, const char *name, const char *description);
void WebAccessOrder(HWND__ *parent, HWND__ *const *children, int count);
void WebAccessGone(HWND__ *window);
void WebAnnounce(const char *text);

// The page's ways in: its events for the core's queue.
EMSCRIPTEN_KEEPALIVE void WebExpose(HWND__ *window)
{
    // The page reports no area with an expose, so the rectangle starts at 0, 0 and is made far
    // larger than a surface is expected to be.
    BackendRect all = { 0, 0, 100000, 100000 };
    CoreExposeEvent(window, &all);
}

// EMSCRIPTEN_KEEPALIVE keeps these functions in the program and exported although no C++ code
// calls them. The window is named by the address of its record, not by the surface's handle.
EMSCRIPTEN_KEEPALIVE void WebMouse(HWND__ *window, int kind, int button, int x, int y,
                                   int modifiers, int doubleClick)
{
    CoreMouseEvent(window, kind, button, x, y, modifiers, doubleClick);
}

EMSCRIPTEN_KEEPALIVE void WebKey(HWND__ *window, int down, int virtualKey, int repeat,
                                 const char *text, int modifiers)
{
    CoreKeyEvent(window, down, virtualKey, repeat, text, modifiers);
}

EMSCRIPTEN_KEEPALIVE void WebClose(HWND__ *window)
{
    CoreCloseEvent(window);
}

// The control, too, is named by its window record and not by the int that WebCreateControl
// returned.
EMSCRIPTEN_KEEPALIVE void WebControl(HWND__ *control, int kind, const char *text, int start, int end)
{
    CoreControlEvent(control, kind, text, start, end);
}
}

// Where the page puts the texts it hands the core.
static char TextBuffer[32];

// A BackendSurface pointer is never dereferenced here: its value is the page's handle. Handle 3 is
// kept as the pointer value 3 and comes back as 3, and a null pointer gives 0. Going through
// intptr_t keeps the casts valid where int and pointer differ in size.
static int H(BackendSurface *s)
{
    return (int)(intptr_t)s;
}

// The same for controls. BackendFocus called with a null control therefore hands the page 0.
static int H(BackendControl *c)
{
    return (int)(intptr_t)c;
}

bool BackendStart(void)
{
    // WebStart gets the address without a size, so the 32 bytes of TextBuffer are a limit the
    // page's side has to keep by itself.
    WebStart(TextBuffer);
    return true;
}

// The page scales the canvases itself: the core always draws in CSS pixels.
double BackendScale(void)
{
    return 1.0;
}

void BackendScreenSize(int *width, int *height)
{
    // Either pointer may be null when the caller wants one figure only.
    if (width)
        *width = WebScreenWidth();
    if (height)
        *height = WebScreenHeight();
}

// The core keeps a box modal (BackendEnableSurface): the page needs no owner.
BackendSurface *BackendCreateSurface(HWND__ *window, int flags, const char *, BackendSurface *)
{
    // The comparisons reduce each flag bit to 0 or 1. The handle that comes back is stored as the
    // pointer itself, so a handle of 0 reaches the core as null.
    return (BackendSurface *)(intptr_t)WebCreateSurface(window, (flags & BACKEND_FRAMED) != 0,
                                                        (flags & BACKEND_DIALOG) != 0);
}

void BackendDestroySurface(BackendSurface *s)
{
    WebDestroySurface(H(s));
}

void BackendPlaceSurface(BackendSurface *s, int x, int y, int width, int height)
{
    WebPlaceSurface(H(s), x, y, width, height);
}

// A page has no minimised windows: shown is shown.
void BackendShowSurface(BackendSurface *s, int how)
{
    WebShowSurface(H(s), how != BACKEND_HIDE);
}

void BackendEnableSurface(BackendSurface *s, int enabled)
{
    WebEnableSurface(H(s), enabled);
}

void BackendFocus(BackendSurface *s, BackendControl *c)
{
    WebFocus(H(s), H(c));
}

void BackendSetTitle(BackendSurface *s, const char *title)
{
    WebSetTitle(H(s), title);
}

void BackendSetIcon(BackendSurface *s, const unsigned char *rgba, int width, int height)
{
    WebSetIcon(H(s), rgba, width, height);
}

bool BackendSurfacePosition(BackendSurface *, int *, int *)
{
    // Neither output is written, so a caller must not read them after false.
    return false;
}

void BackendSetClip(BackendSurface *s, const BackendRect *rects, int count)
{
    // The rectangles cross as an address and a count, so the page's side reads them from the
    // program's memory. A change to the layout of BackendRect has to be matched there.
    WebSetClip(H(s), rects, count);
}

void BackendFill(BackendSurface *s, const BackendRect *r, BackendColour colour)
{
    // Here the rectangle is taken apart into four ints, and the page's side needs no knowledge of
    // the struct.
    WebFill(H(s), r->Left, r->Top, r->Right, r->Bottom, colour);
}

void BackendCopy(BackendSurface *s, const BackendRect *r, int x, int y)
{
    WebCopyArea(H(s), r->Left, r->Top, r->Right, r->Bottom, x, y);
}

void BackendText(BackendSurface *s, int x, int y, const char *text, int length, int pixelSize,
                 BackendColour colour)
{
    WebText(H(s), x, y, text, length, pixelSize, colour);
}

void BackendImage(BackendSurface *s, const BackendRect *r, const unsigned char *rgba, int width,
                  int height)
{
    WebImage(H(s), r->Left, r->Top, r->Right, r->Bottom, rgba, width, height);
}

// The canvas shows what is drawn as it is drawn.
void BackendPresent(BackendSurface *, const BackendRect *)
{
}

// BackendPresent holds nothing back, so there is nothing to send.
void BackendSendPresents(void)
{
}

BackendColour BackendPixel(BackendSurface *s, int x, int y)
{
    return WebPixel(H(s), x, y);
}

void BackendFlush(void)
{
}

void BackendMeasureFont(int pixelSize, BackendFontMetrics *metrics)
{
    WebMeasureFont(pixelSize, metrics);
}

int BackendTextWidth(int pixelSize, const char *text, int length)
{
    // An empty or negative length has width 0 and costs no call to the page.
    return length > 0 ? WebTextWidth(pixelSize, text, length) : 0;
}

// This shares its name with the surface copy above; the arguments alone tell them apart, a text
// and length here against a surface, rectangle and point there.
void BackendCopy(const char *text, int length)
{
    WebCopy(text, length);
}

int BackendPaste(char *text, int size)
{
    // A buffer without room gives -1 and the page is not asked.
    return size > 0 ? WebPaste(text, size) : -1;
}

// The page's reading and Tab order is the order of its elements: each
// window's children, put in the core's reading order before the program
// waits, when their places have changed.
static HWND__ *Reorder[8];
// Reorder holds the parents whose children have changed since the last wait, each of them once.
// BackendAccessChanged adds to it and PutInOrder empties it.
static int ReorderCount;

static void PutInOrder(void)
{
    for (int i = 0; i < ReorderCount; i++) {
        HWND__ *children[128];
        // The count returned is not taken as bounded by the array: a result of 130 is passed on as
        // 128, so the page never reads past the entries that exist.
        int n = CoreAccessChildren(Reorder[i], children, 128);
        WebAccessOrder(Reorder[i], children, n < 128 ? n : 128);
    }
    ReorderCount = 0;
}

void BackendWait(int timeout)
{
    // This comes before the wait so that the elements are in order by the time the program stops.
    // Leaving it until here also lets many changes to one window cost a single reordering.
    PutInOrder();
    WebWait(timeout);
}

void BackendWake(void)
{
    WebWake();
}

void BackendMayWait(void)
{
    WebMayWait();
}

unsigned BackendTime(void)
{
    return WebTime();
}

bool BackendNativeControls(void)
{
    // This goes with the control functions below, which hand a control's state straight to the
    // page and keep no copy of it.
    return true;
}

BackendControl *BackendCreateControl(BackendSurface *s, HWND__ *window, int kind, int flags, int id)
{
    return (BackendControl *)(intptr_t)WebCreateControl(H(s), window, kind, flags, id);
}

void BackendDestroyControl(BackendControl *c)
{
    WebDestroyControl(H(c));
}

void BackendPlaceControl(BackendControl *c, const BackendRect *r, int shown, int enabled,
                         int pixelSize)
{
    WebPlaceControl(H(c), r->Left, r->Top, r->Right, r->Bottom, shown, enabled, pixelSize);
}

void BackendSetControlText(BackendControl *c, const char *text)
{
    WebSetControlText(H(c), text);
}

void BackendSetControlCheck(BackendControl *c, int checked)
{
    WebSetControlCheck(H(c), checked);
}

void BackendSetControlPushed(BackendControl *c, int pushed)
{
    WebSetControlPushed(H(c), pushed);
}

void BackendSetControlDefault(BackendControl *c, int isDefault)
{
    WebSetControlDefault(H(c), isDefault);
}

void BackendSetControlColour(BackendControl *c, BackendColour background)
{
    WebSetControlColour(H(c), background);
}

void BackendSetControlSelection(BackendControl *c, int anchor, int caret)
{
    WebSetControlSelection(H(c), anchor, caret);
}

// Accessibility: the page's elements carry the core's roles, names and
// texts; the labels and the boxes, which the page draws on canvases, get
// elements of their own for screen readers to read.
bool BackendAccessActive(void)
{
    // Nothing here finds out whether a screen reader is running, so the answer is fixed.
    return true;
}

// Both buffers are shared scratch space. One call of BackendAccessChanged may fill them for a
// control and again for its box, so the page's side must take what it needs before WebAccess
// returns.
static char AccessName[512], AccessText[1024];

// A window without a parent is its own top.
static HWND__ *TopOf(HWND__ *w)
{
    while (CoreAccessParent(w))
        w = CoreAccessParent(w);
    return w;
}

void BackendAccessChanged(HWND__ *w, int what, int)
{
    // A destroyed window is dealt with first, before its parents, role or place are asked for.
    if (what == ACCESS_DESTROYED) {
        WebAccessGone(w);
        return;
    }
    // WebAccess has no parameter for a selection, so there is nothing to send.
    if (what == ACCESS_SELECTION)
        return;
    HWND__ *top = TopOf(w), *parent = CoreAccessParent(w);
    int role = CoreAccessRole(w);
    // Only a window inside another gets an element with a place. A change to a box itself skips
    // this part and goes on to the box's name below.
    if (parent) {
        BackendRect r;
        CoreAccessExtents(w, &r);
        CoreAccessName(w, AccessName, sizeof AccessName);
        CoreAccessText(w, 0, -1, AccessText, sizeof AccessText);
        // A label's words would otherwise exist only as canvas pixels, so its text is sent along;
        // the other roles send an empty string.
        WebAccess(w, H(CoreAccessSurface(w)), role, AccessName, role == ACCESS_ROLE_LABEL ? AccessText : "",
                  r.Left, r.Top, r.Right, r.Bottom);
        // The parent is looked up before it is added: ten changed controls in one box leave one
        // entry, not ten.
        int i = 0;
        while (i < ReorderCount && Reorder[i] != parent)
            i++;
        if (i == ReorderCount && ReorderCount < 8)
            Reorder[ReorderCount++] = parent;
    }
    // This runs for a change to the box and for a change to a control in it alike, so the box's
    // name and description are sent again with each.
    if (CoreAccessRole(top) == ACCESS_ROLE_DIALOG) {
        CoreAccessName(top, AccessName, sizeof AccessName);
        CoreAccessDescription(top, AccessText, sizeof AccessText);
        WebAccessBox(H(CoreAccessSurface(top)), AccessName, AccessText);
    }
}

void BackendAccessAnnounce(HWND__ *, const char *text)
{
    WebAnnounce(text);
}

// The seam through which tests set the figures the layer reports, see the
// messages it delivers and feed input through the toolkit.
#include "layer.h"
#include "layer_test.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <string.h>

// Holds overriding figures in one shared state, keeps a fixed log of window events, and plays
// mouse and keyboard input into FLTK. A test starts recording, sends input or lets the program
// run, then reads the log by index. A message is logged in two steps: the enter call claims a
// slot, and the leave call fills in its result. Clicks and keys set FLTK's event fields first and
// then call Fl::handle, which reads them.
LayerSeam LayerTestState;

#define MAX_EVENTS 8192

static LayerTestEvent Events[MAX_EVENTS];
static int EventCount;
static int Recording;
static void (*WaitHook)(void);

void LayerTestSetMetrics(int height, int aveCharWidth, int maxCharWidth)
{
    // A height of 0 switches the override off, whatever the widths are.
    LayerTestState.MetricsSet = height != 0;
    LayerTestState.Height = height;
    LayerTestState.AveCharWidth = aveCharWidth;
    LayerTestState.MaxCharWidth = maxCharWidth;
}

void LayerTestSetScreenSize(int width, int height)
{
    LayerTestState.ScreenSet = width != 0;
    LayerTestState.ScreenWidth = width;
    LayerTestState.ScreenHeight = height;
}

void LayerTestSetResources(const unsigned char *bytes, size_t size)
{
    // The pointer is stored, not a copy, so the bytes must outlive their use.
    LayerTestState.Resources = bytes;
    LayerTestState.ResourcesSize = size;
}

void LayerTestStartRecording(void)
{
    EventCount = 0;
    Recording = 1;
}

void LayerTestStopRecording(void)
{
    // The log stays readable, and a message still in progress can still get its result.
    Recording = 0;
}

int LayerTestEventCount(void)
{
    return EventCount;
}

const LayerTestEvent *LayerTestEventAt(int index)
{
    return index >= 0 && index < EventCount ? &Events[index] : NULL;
}

static LayerTestEvent *NewEvent(LayerTestEventKind kind, HWND hwnd)
{
    // Once the log is full, further events are dropped and the earlier ones kept.
    if (!Recording || EventCount >= MAX_EVENTS)
        return NULL;
    LayerTestEvent *e = &Events[EventCount++];
    memset(e, 0, sizeof *e);
    e->Kind = kind;
    e->Hwnd = hwnd;
    e->Depth = LayerProcDepth();
    return e;
}

int LayerRecordEnter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int fromDefProc)
{
    LayerTestEvent *e = NewEvent(fromDefProc ? LAYER_TEST_DEFPROC : LAYER_TEST_PROC, hwnd);
    if (!e)
        return -1;
    e->Message = message;
    e->WParam = wParam;
    e->LParam = lParam;
    // The index lets the matching leave call find this event even after nested messages have been
    // logged behind it; -1 makes that call do nothing.
    return (int)(e - Events);
}

void LayerRecordLeave(int slot, LRESULT result)
{
    if (slot >= 0 && slot < EventCount)
        Events[slot].Result = result;
}

void LayerRecordInvalidate(HWND hwnd, const RECT *rect)
{
    LayerTestEvent *e = NewEvent(LAYER_TEST_INVALIDATE, hwnd);
    if (e && rect) {
        e->HasRect = 1;
        e->Rect = *rect;
    }
}

void LayerTestSetWaitHook(void (*hook)(void))
{
    WaitHook = hook;
}

void LayerRunWaitHook(void)
{
    if (WaitHook)
        WaitHook();
}

void LayerTestCallSoon(void (*fn)(void *), void *data)
{
    Fl::add_timeout(0.0, fn, data);
}

void LayerTestCallLater(double seconds, void (*fn)(void *), void *data)
{
    Fl::add_timeout(seconds, fn, data);
}

// Input goes through Fl::handle as the toolkit's own events do.
static Fl_Window *TopWidget(HWND hwnd)
{
    while (hwnd && hwnd->Parent)
        hwnd = hwnd->Parent;
    return hwnd ? (Fl_Window *)hwnd->Widget : NULL;
}

void LayerTestClick(HWND hwnd)
{
    hwnd = LayerWindow(hwnd);
    Fl_Window *win = TopWidget(hwnd);
    if (!win)
        return;
    Fl_Widget *w = hwnd->Widget;
    // A child's position counts within its window, a top window's on the screen, so the latter is
    // left out. A child at x 10, 80 wide, is clicked at 50.
    int x = hwnd->Parent ? w->x() + w->w() / 2 : w->w() / 2;
    int y = hwnd->Parent ? w->y() + w->h() / 2 : w->h() / 2;
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_x_root = win->x() + x;
    Fl::e_y_root = win->y() + y;
    Fl::e_keysym = FL_Button + 1;
    Fl::e_clicks = 0;
    Fl::e_is_click = 1;
    Fl::e_state = FL_BUTTON1;
    Fl::handle(FL_PUSH, win);
    Fl::e_state = 0;
    Fl::handle(FL_RELEASE, win);
}

void LayerTestKey(int key)
{
    // Static because Fl::e_text keeps pointing at it after the return.
    static char text[2];
    int sym = key;
    text[0] = 0;
    if (key == VK_RETURN)
        sym = FL_Enter;
    else if (key == VK_ESCAPE)
        sym = FL_Escape;
    else if (key == VK_TAB)
        sym = FL_Tab;
    else
        text[0] = (char)key;
    text[1] = 0;
    if (key == VK_RETURN)
        text[0] = '\r';
    else if (key == VK_ESCAPE)
        text[0] = 27;
    else if (key == VK_TAB)
        text[0] = '\t';
    Fl_Window *win = NULL;
    if (LayerTestActiveDialog())
        win = (Fl_Window *)LayerTestActiveDialog()->Widget;
    else if (Fl::focus())
        win = Fl::focus()->window();
    // Also reached when the focus widget is itself a top window, whose window() is null.
    if (!win)
        win = Fl::first_window();
    if (!win)
        return;
    Fl::e_keysym = sym;
    Fl::e_text = text;
    Fl::e_length = 1;
    Fl::e_state = 0;
    Fl::handle(FL_KEYBOARD, win);
    // The release carries no text, so the character arrives once.
    Fl::e_length = 0;
    Fl::handle(FL_KEYUP, win);
}

void LayerTestType(HWND hwnd, const char *text)
{
    hwnd = LayerWindow(hwnd);
    if (!hwnd)
        return;
    // Keys go to a window, not to a control, so the focus must be set first.
    LayerFocusControl(hwnd);
    for (const char *p = text; *p; p++)
        LayerTestKey((unsigned char)*p);
}

void LayerTestReset(void)
{
    LayerResetWindows();
    LayerResetMessages();
    Fl::flush();
}

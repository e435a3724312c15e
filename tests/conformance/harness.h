// Message conformance tests: what the system sends a program's windows, in
// which order and how (sent, posted, from DefWindowProcA, from BeginPaint),
// written as tables and compared with what the windows really received.
// Win32 and the C runtime only, so that the same tests build for Windows
// (and run under Wine) and against the Linux layer.
#ifndef CONFORMANCE_HARNESS_H
#define CONFORMANCE_HARNESS_H

#include <windows.h>

// How an expected message arrives, and what of it is compared.
enum {
    SEQ_SENT = 0x0001,       // sent: SendMessage, or the system calling the procedure
    SEQ_POSTED = 0x0002,     // taken from the queue by GetMessage or PeekMessage and
                             // dispatched: posted messages, input, WM_PAINT, WM_TIMER
    SEQ_DEFWINPROC = 0x0004, // sent by DefWindowProcA while a test's procedure
                             // had passed it another message
    SEQ_BEGINPAINT = 0x0008, // sent from inside BeginPaint
    SEQ_OPTIONAL = 0x0010,   // may be missing
    SEQ_WPARAM = 0x0020,     // wParam must equal the table's
    SEQ_LPARAM = 0x0040,     // lParam must equal the table's
    SEQ_PARENT = 0x0080,     // received by the tested window's parent or owner
    SEQ_WINDOW = 0x0100      // received by the table's window
};

// One expected message; a table of them ends with a zero message. For the
// messages whose lParam points to a record (MessageContents), contents, when
// given, is the record the message must carry as it arrives.
struct ExpectedMessage {
    UINT message;
    unsigned flags = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    const void *contents = nullptr;
    HWND window = NULL;      // with SEQ_WINDOW
};

// What is kept of a message's record: the WINDOWPOS of WM_WINDOWPOSCHANGING
// and WM_WINDOWPOSCHANGED, the STYLESTRUCT of WM_STYLECHANGING and
// WM_STYLECHANGED, and the first rectangle of WM_NCCALCSIZE (the window's
// proposed rectangle, in its parent's client coordinates).
union MessageContents {
    WINDOWPOS pos;
    STYLESTRUCT style;
    RECT rect;
};
bool HasContents(UINT message);

// Flags of WINDOWPOS that Windows adds to WM_WINDOWPOSCHANGED, undocumented
// but part of what a program receives: the client area kept its size, or
// its place.
#ifndef SWP_NOCLIENTSIZE
#define SWP_NOCLIENTSIZE 0x0800
#define SWP_NOCLIENTMOVE 0x1000
#endif

// The table of a step that must send nothing.
extern const ExpectedMessage NoMessages[];

// A known difference of Wine from Windows, checked as Wine does it when the
// tests run under Wine and as Windows does it everywhere else. Every use
// says why in a comment.
#define WINE_DIFFERS(windows, wine) (RunningOnWine() ? (wine) : (windows))
bool RunningOnWine();

// A difference of the layer from Windows that the layer knows, and marks
// "Not as on Windows:" where its code makes it: checked as Windows does it
// under Windows (and Wine), as the layer does it on the layer and the page.
#ifdef _WIN32
#define LAYER_DIFFERS(windows, layer) (windows)
#else
#define LAYER_DIFFERS(windows, layer) (layer)
#endif

// --- Recording ---------------------------------------------------------
// Window procedures of the tests are written as
//     return RecordedCall(hwnd, message, wParam, lParam, BodyProc);
// and call RecordedDefWindowProc instead of DefWindowProcA, so that the
// messages DefWindowProcA sends are told apart. Dialog procedures use
// RecordedDialogCall the same way.
typedef LRESULT (*MessageBody)(HWND, UINT, WPARAM, LPARAM);
LRESULT RecordedCall(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, MessageBody body);
INT_PTR RecordedDialogCall(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                           DLGPROC body);
LRESULT RecordedDefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// BeginPaint, with the messages it sends marked as such.
HDC RecordedBeginPaint(HWND hwnd, PAINTSTRUCT *ps);
// Records what a control of a system class receives, from now on.
void RecordControl(HWND control);

// Which window is the parent or owner in this test (SEQ_PARENT).
void SetRecordedParent(HWND parent);
// Messages left out of the recording until the next ClearSequence: noise
// that varies between systems and says nothing about the test, such as the
// colour queries of painting controls. A zero-terminated list, or NULL.
void IgnoreMessages(const UINT *messages);
void ClearSequence();

// A table built as a test goes, one message at a time; the window, when
// given, is checked too.
struct Sequence {
    ExpectedMessage messages[64];
    int count;
};
void Expect(Sequence *s, UINT message, unsigned flags, WPARAM wParam = 0, LPARAM lParam = 0,
            HWND window = NULL);
// How many messages were recorded since the last check (the ignored ones
// left out), and how many a table asks for at least.
int RecordedSoFar();
int RequiredCount(const ExpectedMessage *expected);

// Compares what was recorded since the last check with the table, and
// clears the recording. A missing, an extra or a different message fails
// the running test and prints both sequences.
bool CheckSequence(const ExpectedMessage *expected, const char *context, const char *file,
                   int line);
#define CHECK_SEQUENCE(expected, context) CheckSequence(expected, context, __FILE__, __LINE__)

// --- Checks and the message loop -----------------------------------------
void Fail(const char *file, int line, const char *format, ...) __attribute__((format(printf, 3, 4)));
#define CHECK(condition, ...) \
    do { if (!(condition)) Fail(__FILE__, __LINE__, __VA_ARGS__); } while (0)
#define CHECK_EQUAL(expected, got, what) \
    do { long e_ = (long)(expected), g_ = (long)(got); \
         if (e_ != g_) Fail(__FILE__, __LINE__, "%s: expected %ld, got %ld", what, e_, g_); \
    } while (0)

// Dispatches what the queue holds, WM_PAINT included, as a program's loop
// does (TranslateMessage, DispatchMessageA), and returns when it is empty.
void PumpMessages();
// The same, and waits until nothing more arrives for a moment: the
// display's own events (mapping, exposure, focus) come in their own time.
void Settle();

HINSTANCE TestInstance();

// --- Running -------------------------------------------------------------
struct TestCase {
    const char *name;
    void (*run)();
};
// Runs every test of the groups (NULL-terminated lists of tests ending with
// a NULL name), prints each one's result and "N passed, N failed" last;
// returns the process's exit code. With CONFORMANCE_VERBOSE set in the
// environment every checked sequence is printed; with CONFORMANCE_ONLY,
// only the tests whose names contain its text run.
int RunTests(const TestCase *const *groups);

#endif

// A window's longs: its fields, GWLP_USERDATA and its class's extra bytes;
// and a new style, told before and after with WM_STYLECHANGING and
// WM_STYLECHANGED.
#include "testwindows.h"

#include <string.h>

// Checks what the window long calls return and store, then what a window is told when its style is
// set. The first test needs only return values. The second routes a window's messages through
// StylingBody, sets one style after another on that same window, and compares the recorded pair of
// messages and the stored style with a table. Its rows run in order, because each one starts from
// the style the previous one left.
#define EXTRA_CLASS "ConformanceExtra"
enum { EXTRA_BYTES = 8, ID_CHILD = 100 };

// Calls DefWindowProcA directly, not through RecordedCall, because the test of this class compares
// values and no message sequence.
static LRESULT CALLBACK ExtraProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

static void TestWindowLongs()
{
    // The class's extra bytes, at byte offsets: a LONG must lie wholly
    // inside them.
    static const struct {
        int index;
        bool inside;
    } extras[] = { { 0, true }, { 4, true }, { 6, false }, { 8, false }, { -100, false } };
    WNDCLASSA wc = { 0, ExtraProc, 0, EXTRA_BYTES, TestInstance(), NULL, LoadCursorA(NULL, IDC_ARROW),
                     (HBRUSH)(COLOR_WINDOW + 1), NULL, EXTRA_CLASS };
    HWND main = CreateMainWindow(NULL);
    HWND child = CreateTestChild(main, ID_CHILD, 0, 0, 0, 10, 10);
    HWND owned = CreateTopWindow(WS_POPUP, 0, 0, 10, 10, main, NULL);
    HWND extra;
    // Only its address is used, as a real pointer value that needs the full width of a LONG_PTR.
    static int somewhere;
    size_t k;

    RegisterClassA(&wc);
    extra = CreateWindowExA(0, EXTRA_CLASS, "extra", WS_POPUP, 0, 0, 10, 10, NULL, NULL, TestInstance(),
                            NULL);
    CHECK(extra != NULL, "a window of a class with extra bytes could not be made");
    CHECK_EQUAL(ID_CHILD, GetWindowLongA(child, GWL_ID), "GWL_ID");
    CHECK(GetWindowLongPtrA(child, GWLP_HINSTANCE) == (LONG_PTR)TestInstance(), "GWLP_HINSTANCE");
    CHECK(GetWindowLongPtrA(child, GWLP_HWNDPARENT) == (LONG_PTR)main, "a child's GWLP_HWNDPARENT");
    CHECK(GetWindowLongPtrA(owned, GWLP_HWNDPARENT) == (LONG_PTR)main, "an owned window's GWLP_HWNDPARENT");

    CHECK_EQUAL(0, GetWindowLongPtrA(main, GWLP_USERDATA), "GWLP_USERDATA at first");
    CHECK_EQUAL(0, SetWindowLongPtrA(main, GWLP_USERDATA, (LONG_PTR)&somewhere), "the old GWLP_USERDATA");
    CHECK(GetWindowLongPtrA(main, GWLP_USERDATA) == (LONG_PTR)&somewhere, "GWLP_USERDATA does not hold a pointer");
    CHECK(SetWindowLongPtrA(main, GWLP_USERDATA, 7) == (LONG_PTR)&somewhere, "the old GWLP_USERDATA");
    // 7 fits in a LONG, so the narrower read must give the whole value.
    CHECK_EQUAL(7, GetWindowLongA(main, GWLP_USERDATA), "GWLP_USERDATA read as a LONG");

    for (k = 0; k < sizeof extras / sizeof extras[0]; k++) {
        int index = extras[k].index;

        CHECK_EQUAL(0, GetWindowLongA(extra, index), "an extra long at first");
        // Adding the index gives each offset its own value, such as 0x1238 at 4 and 0x123A at 6,
        // so a write landing in the wrong place shows. A refused write and a refused read both
        // give 0.
        CHECK_EQUAL(0, SetWindowLongA(extra, index, 0x1234 + index), "the old extra long");
        CHECK_EQUAL(extras[k].inside ? 0x1234 + index : 0, GetWindowLongA(extra, index), "an extra long");
    }
    // The long at 6 was not written over the one at 4.
    CHECK_EQUAL(0x1234 + 4, GetWindowLongA(extra, 4), "the extra long at 4");
    CHECK_EQUAL(0, GetWindowLongA(main, 0), "a long of a class with no extra bytes");
    DestroyWindow(extra);
    // Goes before its owner, whose destruction would take it along.
    DestroyWindow(owned);
    DestroyTestWindow(main);
}

// Where asked, the window changes what it is given in WM_STYLECHANGING:
// no minimise box.
static bool TakeMinimizeBox;

static LRESULT StylingBody(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The record is edited in place, and the system takes styleNew from it once the message
    // returns. The recording keeps the record as it arrived, so the table still expects the
    // unedited value in WM_STYLECHANGING.
    if (message == WM_STYLECHANGING && wParam == (WPARAM)GWL_STYLE && TakeMinimizeBox)
        ((STYLESTRUCT *)lParam)->styleNew &= ~WS_MINIMIZEBOX;
    return DefaultMainBody(hwnd, message, wParam, lParam);
}

static void TestStyleChanges()
{
    // The messages carry the old style and the new one, the second as it
    // was set: a top-level window keeps WS_CLIPSIBLINGS, WS_EX_TOPMOST
    // stays SetWindowPos's, and a window with a raised frame keeps
    // WS_EX_WINDOWEDGE.
    const DWORD made = MAIN_STYLE | WS_CLIPSIBLINGS, thick = made | WS_THICKFRAME;
    const struct {
        const char *name;
        int index;
        // value is what is asked for, old what SetWindowLongA returns, kept what WM_STYLECHANGED
        // carries and a later read gives. Asking for WS_EX_ACCEPTFILES (0x10) over
        // WS_EX_WINDOWEDGE (0x100) keeps 0x110. Within one index, a row's old must equal the kept
        // of the row before it.
        DWORD value, old, kept;
    } cases[] = {
        { "WS_THICKFRAME added", GWL_STYLE, MAIN_STYLE | WS_THICKFRAME, made, thick },
        { "the same style again", GWL_STYLE, thick, thick, thick },
        { "the minimise box taken away by WM_STYLECHANGING", GWL_STYLE, MAIN_STYLE | WS_MAXIMIZEBOX, thick,
          (made | WS_MAXIMIZEBOX) & ~WS_MINIMIZEBOX },
        { "WS_EX_TOPMOST", GWL_EXSTYLE, WS_EX_TOPMOST, WS_EX_WINDOWEDGE, WS_EX_WINDOWEDGE },
        { "WS_EX_ACCEPTFILES", GWL_EXSTYLE, WS_EX_ACCEPTFILES, WS_EX_WINDOWEDGE,
          WS_EX_ACCEPTFILES | WS_EX_WINDOWEDGE },
    };
    HWND main = CreateMainWindow(StylingBody);
    size_t k;

    CHECK_EQUAL(made, GetWindowLongA(main, GWL_STYLE), "a top-level window's style as made");
    CHECK_EQUAL(WS_EX_WINDOWEDGE, GetWindowLongA(main, GWL_EXSTYLE), "a captioned window's extended style");
    for (k = 0; k < sizeof cases / sizeof cases[0]; k++) {
        const STYLESTRUCT changing = { cases[k].old, cases[k].value }, changed = { cases[k].old, cases[k].kept };
        const ExpectedMessage expected[] = {
            { WM_STYLECHANGING, SEQ_SENT | SEQ_WPARAM, (WPARAM)cases[k].index, 0, &changing },
            { WM_STYLECHANGED, SEQ_SENT | SEQ_WPARAM, (WPARAM)cases[k].index, 0, &changed },
            { 0 }
        };

        // The row's name switches the edit on, so renaming a row can change what it tests.
        TakeMinimizeBox = strstr(cases[k].name, "WM_STYLECHANGING") != NULL;
        ClearSequence();
        CHECK_EQUAL(cases[k].old, SetWindowLongA(main, cases[k].index, (LONG)cases[k].value), "the old style");
        CHECK_SEQUENCE(expected, cases[k].name);
        CHECK_EQUAL(cases[k].kept, GetWindowLongA(main, cases[k].index), "the style set");
    }
    TakeMinimizeBox = false;
    DestroyTestWindow(main);
}

// extern is needed because a const array at file scope is otherwise private to its file in C++,
// and main.cpp refers to this one.
extern const TestCase LongsTests[] = {
    { "window longs: fields, GWLP_USERDATA, the class's extra bytes", TestWindowLongs },
    { "SetWindowLongA of a style: WM_STYLECHANGING, WM_STYLECHANGED", TestStyleChanges },
    { NULL, NULL }
};

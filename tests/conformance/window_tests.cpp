// The main window's life: creation to the first paint, closing, the quit
// message and the exit code.
#include "testwindows.h"

// CreateWindowExA of the hidden main window.
static const ExpectedMessage CreateHidden[] = {
    { WM_GETMINMAXINFO, SEQ_SENT },
    { WM_NCCREATE, SEQ_SENT },
    { WM_NCCALCSIZE, SEQ_SENT | SEQ_WPARAM, FALSE },
    { WM_CREATE, SEQ_SENT },
    { 0 }
};

// ShowWindow(SW_SHOWNORMAL) of the hidden window: WM_SHOWWINDOW, then it is
// activated and focused, its frame and background drawn at once; WM_SIZE
// and WM_MOVE come on the first showing of a window created hidden, from
// ShowWindow itself, not from DefWindowProcA's WM_WINDOWPOSCHANGED.
static const ExpectedMessage ShowFirst[] = {
    { WM_SHOWWINDOW, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, TRUE, 0 },
    { WM_WINDOWPOSCHANGING, SEQ_SENT },
    { WM_QUERYNEWPALETTE, SEQ_SENT | SEQ_OPTIONAL },
    { WM_WINDOWPOSCHANGING, SEQ_SENT | SEQ_OPTIONAL },
    // Not when the process was already the active one.
    { WM_ACTIVATEAPP, SEQ_SENT | SEQ_WPARAM | SEQ_OPTIONAL, TRUE },
    { WM_NCACTIVATE, SEQ_SENT | SEQ_WPARAM, TRUE },
    // The caption, where the system draws it.
    { WM_GETTEXT, SEQ_SENT | SEQ_DEFWINPROC | SEQ_OPTIONAL },
    { WM_ACTIVATE, SEQ_SENT | SEQ_WPARAM, WA_ACTIVE },
    { WM_SETFOCUS, SEQ_SENT | SEQ_DEFWINPROC | SEQ_WPARAM, 0 },
    { WM_NCPAINT, SEQ_SENT },
    { WM_GETTEXT, SEQ_SENT | SEQ_DEFWINPROC | SEQ_OPTIONAL },
    { WM_ERASEBKGND, SEQ_SENT },
    { WM_WINDOWPOSCHANGED, SEQ_SENT },
    { WM_SIZE, SEQ_SENT | SEQ_WPARAM, SIZE_RESTORED },
    { WM_MOVE, SEQ_SENT },
    { 0 }
};

// UpdateWindow: the paint, sent, with the background already erased.
static const ExpectedMessage FirstPaint[] = {
    { WM_PAINT, SEQ_SENT },
    { 0 }
};

static void TestCreateToFirstPaint()
{
    HWND hwnd = CreateMainWindow(NULL);

    CHECK(hwnd != NULL, "CreateWindowExA failed");
    CHECK_SEQUENCE(CreateHidden, "CreateWindowExA");
    ShowWindow(hwnd, SW_SHOWNORMAL);
    CHECK_SEQUENCE(ShowFirst, "ShowWindow");
    UpdateWindow(hwnd);
    CHECK_SEQUENCE(FirstPaint, "UpdateWindow");
    CHECK(GetActiveWindow() == hwnd && GetFocus() == hwnd, "the shown window is not active and focused");
    // Nothing is left to paint, and nothing else comes.
    Settle();
    CHECK_SEQUENCE(NoMessages, "after the first paint");
    DestroyTestWindow(hwnd);
}

// Closing: WM_CLOSE left to DefWindowProcA destroys the window, and the
// window procedure's PostQuitMessage ends the loop with its code.
static const ExpectedMessage CloseToDestroy[] = {
    { WM_CLOSE, SEQ_SENT },
    // DestroyWindow hides the window, and the process loses the activation.
    { WM_WINDOWPOSCHANGING, SEQ_SENT | SEQ_DEFWINPROC },
    { WM_WINDOWPOSCHANGED, SEQ_SENT | SEQ_DEFWINPROC },
    { WM_NCACTIVATE, SEQ_SENT | SEQ_DEFWINPROC | SEQ_WPARAM, FALSE },
    { WM_ACTIVATE, SEQ_SENT | SEQ_DEFWINPROC | SEQ_WPARAM, WA_INACTIVE },
    { WM_ACTIVATEAPP, SEQ_SENT | SEQ_DEFWINPROC | SEQ_WPARAM, FALSE },
    { WM_KILLFOCUS, SEQ_SENT | SEQ_DEFWINPROC | SEQ_WPARAM, 0 },
    { WM_DESTROY, SEQ_SENT | SEQ_DEFWINPROC },
    { WM_NCDESTROY, SEQ_SENT | SEQ_DEFWINPROC },
    { 0 }
};

// The close box: WM_SYSCOMMAND SC_CLOSE, which DefWindowProcA turns into
// WM_CLOSE, and the same from there.
static const ExpectedMessage SysCloseToDestroy[] = {
    { WM_SYSCOMMAND, SEQ_SENT | SEQ_WPARAM, SC_CLOSE },
    { WM_CLOSE, SEQ_SENT | SEQ_DEFWINPROC },
    { WM_WINDOWPOSCHANGING, SEQ_SENT | SEQ_DEFWINPROC },
    { WM_WINDOWPOSCHANGED, SEQ_SENT | SEQ_DEFWINPROC },
    { WM_NCACTIVATE, SEQ_SENT | SEQ_DEFWINPROC | SEQ_WPARAM, FALSE },
    { WM_ACTIVATE, SEQ_SENT | SEQ_DEFWINPROC | SEQ_WPARAM, WA_INACTIVE },
    { WM_ACTIVATEAPP, SEQ_SENT | SEQ_DEFWINPROC | SEQ_WPARAM, FALSE },
    { WM_KILLFOCUS, SEQ_SENT | SEQ_DEFWINPROC | SEQ_WPARAM, 0 },
    { WM_DESTROY, SEQ_SENT | SEQ_DEFWINPROC },
    { WM_NCDESTROY, SEQ_SENT | SEQ_DEFWINPROC },
    { 0 }
};

static int QuitCode;

static LRESULT QuittingBody(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(QuitCode);
        // Posted after the quit, taken before it: the quit message comes
        // only when the queue holds nothing else.
        PostMessageA(NULL, WM_APP, 0, 0);
        return 0;
    }
    return DefaultMainBody(hwnd, message, wParam, lParam);
}

static void TestCloseDestroyQuit()
{
    static const struct {
        const char *name;
        UINT message;
        WPARAM wParam;
        const ExpectedMessage *expected;
        int quitCode;
    } cases[] = {
        { "WM_CLOSE", WM_CLOSE, 0, CloseToDestroy, 0 },
        { "WM_SYSCOMMAND SC_CLOSE", WM_SYSCOMMAND, SC_CLOSE, SysCloseToDestroy, 3 },
    };
    size_t k;

    for (k = 0; k < sizeof cases / sizeof cases[0]; k++) {
        HWND hwnd = CreateShownMainWindow(QuittingBody);
        MSG msg;
        BOOL got;

        QuitCode = cases[k].quitCode;
        SendMessageA(hwnd, cases[k].message, cases[k].wParam, 0);
        CHECK_SEQUENCE(cases[k].expected, cases[k].name);
        CHECK(!IsWindow(hwnd), "%s: the window is still there", cases[k].name);
        // No window is left; GetMessageA still waits for the queue, as it
        // does with windows.
        got = GetMessageA(&msg, NULL, 0, 0);
        CHECK(got > 0 && msg.message == WM_APP && msg.hwnd == NULL,
              "%s: GetMessageA gave %d, message 0x%x, instead of the WM_APP posted after the quit",
              cases[k].name, (int)got, msg.message);
        got = GetMessageA(&msg, NULL, 0, 0);
        CHECK(got == 0 && msg.message == WM_QUIT,
              "%s: GetMessageA gave %d, message 0x%x, instead of 0 and WM_QUIT",
              cases[k].name, (int)got, msg.message);
        CHECK_EQUAL(cases[k].quitCode, msg.wParam, "the quit code");
        DestroyTestWindow(NULL);
    }
}

extern const TestCase WindowTests[] = {
    { "creation of the main window to its first paint", TestCreateToFirstPaint },
    { "WM_CLOSE and SC_CLOSE to WM_DESTROY, the quit message and its code", TestCloseDestroyQuit },
    { NULL, NULL }
};

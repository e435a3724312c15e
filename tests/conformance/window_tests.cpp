// The main window's life: creation to the first paint, closing, the quit
// message and the exit code.
#include "testwindows.h"

// The main window made hidden, shown with SW_SHOWNORMAL and painted.
// CreateWindowExA asks its limits and its client area; ShowWindow sends
// WM_SHOWWINDOW, then it is activated and focused, its frame and
// background drawn at once; WM_SIZE and WM_MOVE come on the first showing
// of a window created hidden, from ShowWindow itself, not from
// DefWindowProcA's WM_WINDOWPOSCHANGED; UpdateWindow sends the paint, with
// the background already erased.
static void TestCreateToFirstPaint()
{
    HWND hwnd = CreateMainWindow(NULL);
    const RECT proposed = { 40, 40, 40 + 375, 40 + 240 };
    const WINDOWPOS showing = { hwnd, NULL, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE };
    const WINDOWPOS shown = { hwnd, NULL, 40, 40, 375, 240, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE |
                              SWP_NOZORDER | SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE };
    const ExpectedMessage createHidden[] = {
        { WM_GETMINMAXINFO, SEQ_SENT },
        { WM_NCCREATE, SEQ_SENT },
        { WM_NCCALCSIZE, SEQ_SENT | SEQ_WPARAM, FALSE, 0, &proposed },
        { WM_CREATE, SEQ_SENT },
        { 0 }
    };
    const ExpectedMessage showFirst[] = {
        { WM_SHOWWINDOW, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, TRUE, 0 },
        { WM_WINDOWPOSCHANGING, SEQ_SENT, 0, 0, &showing },
        { WM_QUERYNEWPALETTE, SEQ_SENT | SEQ_OPTIONAL },
        { WM_ACTIVATEAPP, SEQ_SENT | SEQ_WPARAM, TRUE },
        { WM_NCACTIVATE, SEQ_SENT | SEQ_WPARAM, TRUE },
        // The caption, where the system draws it.
        { WM_GETTEXT, SEQ_SENT | SEQ_DEFWINPROC | SEQ_OPTIONAL },
        { WM_ACTIVATE, SEQ_SENT | SEQ_WPARAM, WA_ACTIVE },
        { WM_SETFOCUS, SEQ_SENT | SEQ_DEFWINPROC | SEQ_WPARAM, 0 },
        { WM_NCPAINT, SEQ_SENT },
        { WM_GETTEXT, SEQ_SENT | SEQ_DEFWINPROC | SEQ_OPTIONAL },
        { WM_ERASEBKGND, SEQ_SENT },
        { WM_WINDOWPOSCHANGED, SEQ_SENT, 0, 0, &shown },
        // Inside the 3-pixel frame and the 19-pixel caption.
        { WM_SIZE, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, SIZE_RESTORED, MAKELPARAM(375 - 6, 240 - 6 - 19) },
        { WM_MOVE, SEQ_SENT | SEQ_LPARAM, 0, MAKELPARAM(40 + 3, 40 + 3 + 19) },
        { 0 }
    };
    const ExpectedMessage firstPaint[] = {
        { WM_PAINT, SEQ_SENT },
        { 0 }
    };

    CHECK(hwnd != NULL, "CreateWindowExA failed");
    CHECK_SEQUENCE(createHidden, "CreateWindowExA");
    ShowWindow(hwnd, SW_SHOWNORMAL);
    CHECK_SEQUENCE(showFirst, "ShowWindow");
    UpdateWindow(hwnd);
    CHECK_SEQUENCE(firstPaint, "UpdateWindow");
    CHECK(GetActiveWindow() == hwnd && GetFocus() == hwnd, "the shown window is not active and focused");
    // Nothing is left to paint, and nothing else comes.
    Settle();
    CHECK_SEQUENCE(NoMessages, "after the first paint");
    DestroyTestWindow(hwnd);
}

// The program's start, message by message: the hidden window placed by
// MoveWindow without a repaint, a visible child made in it (which is only
// marked visible), the window shown and painted, the child after it.
static void TestProgramStart()
{
    HWND main = CreateMainWindow(NULL);
    const int x = 100, y = 80, width = 363, height = 202;
    const UINT place = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;
    const UINT show = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
    const WINDOWPOS placing = { main, NULL, x, y, width, height, place };
    const WINDOWPOS showing = { main, NULL, 0, 0, 0, 0, show };
    const WINDOWPOS shown = { main, NULL, x, y, width, height,
                              show | SWP_NOZORDER | SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE };
    const RECT proposed = { x, y, x + width, y + height };
    // The client area: inside the 3-pixel frame and the 19-pixel caption.
    const LPARAM clientOrigin = MAKELPARAM(x + 3, y + 3 + 19);
    const LPARAM clientSize = MAKELPARAM(width - 6, height - 6 - 19);
    const ExpectedMessage placed[] = {
        { WM_WINDOWPOSCHANGING, SEQ_SENT | SEQ_PARENT, 0, 0, &placing },
        { WM_GETMINMAXINFO, SEQ_SENT | SEQ_PARENT | SEQ_DEFWINPROC },
        { WM_NCCALCSIZE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, TRUE, 0, &proposed },
        { WM_WINDOWPOSCHANGED, SEQ_SENT | SEQ_PARENT, 0, 0, &placing },
        { WM_MOVE, SEQ_SENT | SEQ_PARENT | SEQ_DEFWINPROC | SEQ_LPARAM, 0, clientOrigin },
        { WM_SIZE, SEQ_SENT | SEQ_PARENT | SEQ_DEFWINPROC | SEQ_WPARAM | SEQ_LPARAM, SIZE_RESTORED,
          clientSize },
        { 0 }
    };
    const ExpectedMessage marked[] = {
        { WM_NCCREATE, SEQ_SENT },
        { WM_NCCALCSIZE, SEQ_SENT | SEQ_WPARAM, FALSE },
        { WM_CREATE, SEQ_SENT },
        { WM_SIZE, SEQ_SENT | SEQ_LPARAM, 0, MAKELPARAM(50, 20) },
        { WM_MOVE, SEQ_SENT | SEQ_LPARAM, 0, MAKELPARAM(20, 0) },
        { WM_PARENTNOTIFY, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, MAKEWPARAM(WM_CREATE, 100) },
        { WM_SHOWWINDOW, SEQ_SENT | SEQ_WPARAM, TRUE },
        { 0 }
    };
    // Shown as in the test above, with the place it has now; its first
    // showing sends WM_SIZE and WM_MOVE once more.
    const ExpectedMessage showFirst[] = {
        { WM_SHOWWINDOW, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM | SEQ_LPARAM, TRUE, 0 },
        { WM_WINDOWPOSCHANGING, SEQ_SENT | SEQ_PARENT, 0, 0, &showing },
        { WM_QUERYNEWPALETTE, SEQ_SENT | SEQ_PARENT | SEQ_OPTIONAL },
        { WM_ACTIVATEAPP, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, TRUE },
        { WM_NCACTIVATE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, TRUE },
        { WM_GETTEXT, SEQ_SENT | SEQ_PARENT | SEQ_DEFWINPROC | SEQ_OPTIONAL },
        { WM_ACTIVATE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM, WA_ACTIVE },
        { WM_SETFOCUS, SEQ_SENT | SEQ_PARENT | SEQ_DEFWINPROC | SEQ_WPARAM, 0 },
        { WM_NCPAINT, SEQ_SENT | SEQ_PARENT },
        { WM_GETTEXT, SEQ_SENT | SEQ_PARENT | SEQ_DEFWINPROC | SEQ_OPTIONAL },
        { WM_ERASEBKGND, SEQ_SENT | SEQ_PARENT },
        { WM_WINDOWPOSCHANGED, SEQ_SENT | SEQ_PARENT, 0, 0, &shown },
        { WM_SIZE, SEQ_SENT | SEQ_PARENT | SEQ_WPARAM | SEQ_LPARAM, SIZE_RESTORED, clientSize },
        { WM_MOVE, SEQ_SENT | SEQ_PARENT | SEQ_LPARAM, 0, clientOrigin },
        { 0 }
    };
    const ExpectedMessage painted[] = {
        { WM_PAINT, SEQ_SENT | SEQ_PARENT },
        { WM_PAINT, SEQ_SENT },
        { WM_NCPAINT, SEQ_SENT | SEQ_BEGINPAINT },
        { WM_ERASEBKGND, SEQ_SENT | SEQ_BEGINPAINT },
        { 0 }
    };

    SetRecordedParent(main);
    ClearSequence();
    MoveWindow(main, x, y, width, height, FALSE);
    CHECK_SEQUENCE(placed, "MoveWindow of the hidden window");
    CreateTestChild(main, 100, WS_VISIBLE, 20, 0, 50, 20);
    CHECK_SEQUENCE(marked, "a visible child made in the hidden window");
    ShowWindow(main, SW_SHOWDEFAULT);
    CHECK_SEQUENCE(showFirst, "ShowWindow");
    UpdateWindow(main);
    CHECK_SEQUENCE(painted, "UpdateWindow");
    Settle();
    CHECK_SEQUENCE(NoMessages, "after the first paint");
    DestroyTestWindow(main);
}

// Closing: WM_CLOSE left to DefWindowProcA destroys the window, and the
// window procedure's PostQuitMessage ends the loop with its code.
// DestroyWindow hides the window, as SetWindowPos does (no WM_SHOWWINDOW),
// and the process loses the activation. The window's records are filled
// in for each case.
static WINDOWPOS Hiding, Hidden;

static const ExpectedMessage CloseToDestroy[] = {
    { WM_CLOSE, SEQ_SENT },
    { WM_WINDOWPOSCHANGING, SEQ_SENT | SEQ_DEFWINPROC, 0, 0, &Hiding },
    { WM_WINDOWPOSCHANGED, SEQ_SENT | SEQ_DEFWINPROC, 0, 0, &Hidden },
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
    { WM_WINDOWPOSCHANGING, SEQ_SENT | SEQ_DEFWINPROC, 0, 0, &Hiding },
    { WM_WINDOWPOSCHANGED, SEQ_SENT | SEQ_DEFWINPROC, 0, 0, &Hidden },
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
        const UINT hide = SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;
        MSG msg;
        BOOL got;

        Hiding = { hwnd, NULL, 0, 0, 0, 0, hide };
        Hidden = { hwnd, NULL, 40, 40, 375, 240, hide | SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE };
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
    { "the program's start: placed hidden, a visible child marked, shown, painted", TestProgramStart },
    { "WM_CLOSE and SC_CLOSE to WM_DESTROY, the quit message and its code", TestCloseDestroyQuit },
    { NULL, NULL }
};

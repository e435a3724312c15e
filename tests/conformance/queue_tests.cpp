// The queue: the quit message whatever the filters, TranslateMessage of
// key-downs the program posts, Alt+F4, WM_CONTEXTMENU passed up, and
// timers: taken only when removed, for their own window, in step.
#include "testwindows.h"

// Waits without taking messages, so that a timer falls due.
static void Spin(DWORD milliseconds)
{
    DWORD start = GetTickCount();

    while (GetTickCount() - start < milliseconds)
        ;
}

static void TestQuitWhateverTheFilters()
{
    // The quit message is taken after the posted messages the filters let
    // through, before input, paints and timers, whatever the window and
    // the range asked for.
    enum { PEEK, PEEK_NOREMOVE, GET };
    static const struct {
        const char *name;
        int how;
        bool window;       // filtered on the main window
        UINT first, last;
        bool paint, timer; // a paint and a due timer wait too
    } cases[] = {
        { "PeekMessageA, no filter", PEEK, false, 0, 0, true, true },
        { "PeekMessageA, the window and a range without it", PEEK, true, WM_USER, WM_USER, false, false },
        { "PeekMessageA without PM_REMOVE, the window and a range", PEEK_NOREMOVE, true, WM_USER, WM_USER,
          false, false },
        { "GetMessageA, the window and a range without it", GET, true, WM_APP + 1, WM_APP + 1, true, false },
    };
    HWND main = CreateShownMainWindow(NULL);
    size_t k;

    for (k = 0; k < sizeof cases / sizeof cases[0]; k++) {
        const char *name = cases[k].name;
        HWND filter = cases[k].window ? main : NULL;
        MSG msg;
        BOOL got;

        PostQuitMessage(10 + (int)k);
        PostMessageA(main, WM_APP, 1, 2);
        if (cases[k].paint)
            InvalidateRect(main, NULL, FALSE);
        if (cases[k].timer) {
            SetTimer(main, 1, 1, NULL);
            Spin(20);
        }
        if (cases[k].how == GET)
            got = GetMessageA(&msg, filter, cases[k].first, cases[k].last);
        else
            got = PeekMessageA(&msg, filter, cases[k].first, cases[k].last,
                               cases[k].how == PEEK ? PM_REMOVE : PM_NOREMOVE);
        // With no filter, the posted message comes first.
        if (!cases[k].window) {
            CHECK(got && msg.message == WM_APP, "%s: the posted message did not come first", name);
            got = PeekMessageA(&msg, filter, cases[k].first, cases[k].last, PM_REMOVE);
        }
        CHECK(cases[k].how == GET ? got == 0 : got != 0, "%s: returned %d", name, (int)got);
        CHECK(msg.message == WM_QUIT && msg.hwnd == NULL && msg.wParam == (WPARAM)(10 + k),
              "%s: message 0x%x, code %ld, instead of WM_QUIT with %d", name, msg.message,
              (long)msg.wParam, 10 + (int)k);
        // Taken unless only looked at.
        got = PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE);
        CHECK(got == (cases[k].how == PEEK_NOREMOVE), "%s: the quit message %s", name,
              got ? "was left" : "was not left");
        KillTimer(main, 1);
        Settle();
        ClearSequence();
    }
    DestroyTestWindow(main);
}

// Alt and a letter would open the menu, which is not what these tables
// are about.
static LRESULT KeysBody(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSCHAR)
        return 0;
    return DefaultMainBody(hwnd, message, wParam, lParam);
}

// TranslateMessage of a key-down the program posted: the character comes
// posted to the same window with the key's lParam; Shift is up.
static void TestTranslatePostedKeys()
{
    static const struct {
        const char *name;
        UINT message;
        WPARAM key;
        LPARAM lParam;     // repeat count 1 and the key's scan code
        UINT typed;        // WM_CHAR, WM_SYSCHAR or 0
        WPARAM character;
    } cases[] = {
        { "a letter", WM_KEYDOWN, 'A', 0x001E0001, WM_CHAR, 'a' },
        { "a letter without a scan code", WM_KEYDOWN, 'A', 1, WM_CHAR, 'a' },
        { "a digit", WM_KEYDOWN, '5', 0x00060001, WM_CHAR, '5' },
        { "Enter", WM_KEYDOWN, VK_RETURN, 0x001C0001, WM_CHAR, '\r' },
        { "Backspace", WM_KEYDOWN, VK_BACK, 0x000E0001, WM_CHAR, 8 },
        { "Esc", WM_KEYDOWN, VK_ESCAPE, 0x00010001, WM_CHAR, 27 },
        { "Space", WM_KEYDOWN, VK_SPACE, 0x00390001, WM_CHAR, ' ' },
        { "Tab", WM_KEYDOWN, VK_TAB, 0x000F0001, WM_CHAR, '\t' },
        { "the pad's plus", WM_KEYDOWN, VK_ADD, 0x004E0001, WM_CHAR, '+' },
        { "the minus key", WM_KEYDOWN, VK_OEM_MINUS, 0x000C0001, WM_CHAR, '-' },
        { "the quote key", WM_KEYDOWN, VK_OEM_7, 0x00280001, WM_CHAR, '\'' },
        { "Alt and a letter", WM_SYSKEYDOWN, 'A', 0x201E0001, WM_SYSCHAR, 'a' },
        { "a key-up", WM_KEYUP, 'A', (LPARAM)0xC01E0001, 0, 0 },
        { "Alt and a key-up", WM_SYSKEYUP, 'A', (LPARAM)0xE01E0001, 0, 0 },
        { "F1", WM_KEYDOWN, 0x70, 0x003B0001, 0, 0 },
        { "Left", WM_KEYDOWN, VK_LEFT, 0x014B0001, 0, 0 },
        { "Delete", WM_KEYDOWN, VK_DELETE, 0x01530001, 0, 0 },
        { "Shift", WM_KEYDOWN, VK_SHIFT, 0x002A0001, 0, 0 },
    };
    HWND main = CreateShownMainWindow(KeysBody);
    const MSG notKey = { main, WM_APP, 0, 0, 0, { 0, 0 } };
    size_t k;

    for (k = 0; k < sizeof cases / sizeof cases[0]; k++) {
        const ExpectedMessage expected[] = {
            { cases[k].message, SEQ_POSTED | SEQ_WPARAM | SEQ_LPARAM, cases[k].key, cases[k].lParam },
            { cases[k].typed, SEQ_POSTED | SEQ_WPARAM | SEQ_LPARAM, cases[k].character, cases[k].lParam },
            { 0 }
        };
        const MSG key = { main, cases[k].message, cases[k].key, cases[k].lParam, 0, { 0, 0 } };
        MSG typed;

        // Every key message counts as translated, with a character or not.
        CHECK(TranslateMessage(&key), "%s: TranslateMessage returned FALSE", cases[k].name);
        CHECK(PeekMessageA(&typed, NULL, 0, 0, PM_REMOVE) == (cases[k].typed != 0),
              "%s: a character %s", cases[k].name, cases[k].typed ? "was not posted" : "was posted");
        PostMessageA(main, cases[k].message, cases[k].key, cases[k].lParam);
        PumpMessages();
        CHECK_SEQUENCE(expected, cases[k].name);
    }
    CHECK(!TranslateMessage(&notKey), "TranslateMessage of WM_APP returned TRUE");
    DestroyTestWindow(main);
}

#define NOCLOSE_CLASS "ConformanceNoClose"

static LRESULT CALLBACK NoCloseProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RecordedCall(hwnd, message, wParam, lParam, DefaultMainBody);
}

// Alt+F4 left to DefWindowProcA posts the top-level window's close command,
// from a child too; a class with CS_NOCLOSE has none.
static void TestAltF4()
{
    const LPARAM altF4 = 0x203E0001;   // Alt held, the F4 key's scan code
    WNDCLASSA wc = { CS_NOCLOSE, NoCloseProc, 0, 0, TestInstance(), NULL, LoadCursorA(NULL, IDC_ARROW),
                     (HBRUSH)(COLOR_WINDOW + 1), NULL, NOCLOSE_CLASS };
    HWND main = CreateShownMainWindow(NULL);
    HWND child = CreateTestChild(main, 100, WS_VISIBLE, 0, 0, 50, 30);
    HWND noClose;
    const ExpectedMessage pressed[] = {
        { WM_SYSKEYDOWN, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, VK_F4, altF4 },
        { 0 }
    };
    const ExpectedMessage closed[] = {
        { WM_SYSCOMMAND, SEQ_POSTED | SEQ_PARENT | SEQ_WPARAM | SEQ_LPARAM, SC_CLOSE, 0 },
        { WM_CLOSE, SEQ_SENT | SEQ_PARENT | SEQ_DEFWINPROC },
        { 0 }
    };
    static const UINT Closing[] = { WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE,
                                    WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_DESTROY,
                                    WM_NCDESTROY, 0 };

    Settle();
    SetRecordedParent(main);
    ClearSequence();
    SendMessageA(child, WM_SYSKEYDOWN, VK_F4, altF4);
    CHECK_SEQUENCE(pressed, "Alt+F4 to the child");
    // The destruction itself is the close table's (window_tests.cpp).
    IgnoreMessages(Closing);
    PumpMessages();
    CHECK_SEQUENCE(closed, "Alt+F4 to the child, the queue");
    CHECK(!IsWindow(main), "Alt+F4 did not close the window");
    IgnoreMessages(NULL);
    Settle();

    RegisterClassA(&wc);
    noClose = CreateWindowExA(0, NOCLOSE_CLASS, "no close", MAIN_STYLE, 40, 40, 200, 100, NULL, NULL,
                              TestInstance(), NULL);
    ShowWindow(noClose, SW_SHOWNORMAL);
    Settle();
    SetRecordedParent(NULL);
    ClearSequence();
    SendMessageA(noClose, WM_SYSKEYDOWN, VK_F4, altF4);
    PumpMessages();
    CHECK_SEQUENCE(pressed, "Alt+F4 to a window of a CS_NOCLOSE class");
    CHECK(IsWindow(noClose), "a window of a CS_NOCLOSE class was closed");
    DestroyTestWindow(noClose);
}

// A child's WM_CONTEXTMENU left to DefWindowProcA goes to its parent, which
// is told the child as the window the menu is asked for.
static void TestContextMenuGoesUp()
{
    HWND main = CreateShownMainWindow(NULL);
    HWND child = CreateTestChild(main, 100, WS_VISIBLE, 0, 0, 100, 100);
    HWND inner = CreateTestChild(child, 101, WS_VISIBLE, 0, 0, 50, 50);
    const LPARAM at = MAKELPARAM(60, 70);
    const ExpectedMessage expected[] = {
        { WM_CONTEXTMENU, SEQ_SENT | SEQ_WPARAM | SEQ_LPARAM, (WPARAM)inner, at },
        { WM_CONTEXTMENU, SEQ_SENT | SEQ_DEFWINPROC | SEQ_WPARAM | SEQ_LPARAM, (WPARAM)inner, at },
        { WM_CONTEXTMENU, SEQ_SENT | SEQ_DEFWINPROC | SEQ_PARENT | SEQ_WPARAM | SEQ_LPARAM, (WPARAM)child, at },
        { 0 }
    };

    Settle();
    SetRecordedParent(main);
    ClearSequence();
    SendMessageA(inner, WM_CONTEXTMENU, (WPARAM)inner, at);
    CHECK_SEQUENCE(expected, "WM_CONTEXTMENU from a child's child");
    DestroyTestWindow(main);
}

// Timers: a look without PM_REMOVE, or a wait, leaves the tick in the
// queue; a window filter takes its own timers, not its children's, though
// it takes their posted messages; a tick taken late keeps the phase.
static void TestTimers()
{
    HWND main = CreateShownMainWindow(NULL);
    HWND child = CreateTestChild(main, 100, WS_VISIBLE, 0, 0, 50, 30);
    MSG msg;
    DWORD start, next;

    Settle();
    SetTimer(main, 1, 50, NULL);
    CHECK(MsgWaitForMultipleObjects(0, NULL, FALSE, 1000, QS_ALLINPUT) == WAIT_OBJECT_0,
          "the wait did not end when the timer fell due");
    CHECK(PeekMessageA(&msg, NULL, WM_TIMER, WM_TIMER, PM_NOREMOVE) && msg.wParam == 1,
          "the due timer was not in the queue");
    CHECK(PeekMessageA(&msg, NULL, WM_TIMER, WM_TIMER, PM_REMOVE) && msg.wParam == 1,
          "looking at the due timer, or waiting, took its tick");
    CHECK(!PeekMessageA(&msg, NULL, WM_TIMER, WM_TIMER, PM_REMOVE), "the tick was taken twice");
    KillTimer(main, 1);

    SetTimer(child, 2, 10, NULL);
    PostMessageA(child, WM_APP, 0, 0);
    Spin(40);
    CHECK(PeekMessageA(&msg, main, WM_APP, WM_APP, PM_REMOVE) && msg.hwnd == child,
          "the parent's filter did not take its child's posted message");
    CHECK(!PeekMessageA(&msg, main, WM_TIMER, WM_TIMER, PM_REMOVE),
          "the parent's filter took its child's timer");
    CHECK(PeekMessageA(&msg, child, WM_TIMER, WM_TIMER, PM_REMOVE) && msg.hwnd == child && msg.wParam == 2,
          "the child's filter did not take its timer");
    KillTimer(child, 2);

    // Every 300 ms; taken at 750 ms, the next tick is due at 900, not at
    // 1050: a full period after the late tick would have been.
    start = GetTickCount();
    SetTimer(main, 3, 300, NULL);
    Spin(750);
    CHECK(PeekMessageA(&msg, NULL, WM_TIMER, WM_TIMER, PM_REMOVE) && msg.wParam == 3,
          "the timer was not due");
    while (!PeekMessageA(&msg, NULL, WM_TIMER, WM_TIMER, PM_REMOVE) && GetTickCount() - start < 2000)
        MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    next = GetTickCount() - start;
    CHECK(next >= 880 && next < 1000, "the next tick came after %lu ms, not at 900", (unsigned long)next);
    KillTimer(main, 3);
    DestroyTestWindow(main);
}

extern const TestCase QueueTests[] = {
    { "WM_QUIT whatever the window and range filters, after the posted messages", TestQuitWhateverTheFilters },
    { "TranslateMessage of posted key-downs, and its answers", TestTranslatePostedKeys },
    { "Alt+F4 posts the close command, but for CS_NOCLOSE", TestAltF4 },
    { "WM_CONTEXTMENU passed up with the child that passes it", TestContextMenuGoesUp },
    { "timers: a look leaves the tick, the window's own, the phase kept", TestTimers },
    { NULL, NULL }
};

// The tests' main window class, registered once with the program's class
// style and background.
#include "testwindows.h"

// Makes and destroys the windows the tests act on, passing their messages through RecordedCall to
// a replaceable body. Each window class has one static body pointer, so creating another window
// also changes the handler of those already open. Showing and destroying end by clearing the
// recorded sequence, so the next check starts empty.
#define MAIN_CLASS "ConformanceMain"

static MessageBody MainBody;

static LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RecordedCall(hwnd, message, wParam, lParam, MainBody ? MainBody : DefaultMainBody);
}

LRESULT DefaultMainBody(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // The begin and end pair validates the update region; without it WM_PAINT would keep
        // coming.
        RecordedBeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return RecordedDefWindowProc(hwnd, message, wParam, lParam);
}

static void RegisterMainClass()
{
    static bool registered;
    WNDCLASSA wc;

    if (registered)
        return;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = MainProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = TestInstance();
    wc.hIcon = LoadIconA(NULL, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszMenuName = NULL;
    wc.lpszClassName = MAIN_CLASS;
    // A failed registration leaves the flag false, so the next creation tries again.
    registered = RegisterClassA(&wc) != 0;
}

HWND CreateTopWindow(DWORD style, int x, int y, int width, int height, HWND owner,
                     MessageBody body)
{
    RegisterMainClass();
    // Set before CreateWindowExA, which sends WM_NCCREATE and WM_CREATE before it returns.
    MainBody = body;
    return CreateWindowExA(0, MAIN_CLASS, "Conformance", style, x, y, width, height, owner, NULL,
                           TestInstance(), NULL);
}

HWND CreateMainWindow(MessageBody body)
{
    return CreateTopWindow(MAIN_STYLE, 40, 40, 375, 240, NULL, body);
}

void ShowMainWindow(HWND hwnd)
{
    // A test that checks the showing messages calls ShowWindow and UpdateWindow itself, since the
    // record is emptied here.
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    Settle();
    ClearSequence();
}

HWND CreateShownMainWindow(MessageBody body)
{
    HWND hwnd = CreateMainWindow(body);

    if (hwnd)
        ShowMainWindow(hwnd);
    ClearSequence();
    return hwnd;
}

#define CHILD_CLASS "ConformanceChild"

static MessageBody ChildBody;

static LRESULT CALLBACK ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RecordedCall(hwnd, message, wParam, lParam, ChildBody ? ChildBody : DefaultMainBody);
}

HWND CreateTestChild(HWND parent, int id, DWORD style, int x, int y, int width, int height,
                     MessageBody body)
{
    static bool registered;

    if (!registered) {
        WNDCLASSA wc = { CS_DBLCLKS, ChildProc, 0, 0, TestInstance(), NULL,
                         LoadCursorA(NULL, IDC_ARROW), (HBRUSH)(COLOR_3DFACE + 1), NULL,
                         CHILD_CLASS };
        registered = RegisterClassA(&wc) != 0;
    }
    ChildBody = body;
    // WS_CHILD is added here, whereas callers of CreateChild must include it in their style.
    return CreateChild(parent, id, CHILD_CLASS, NULL, WS_CHILD | style, x, y, width, height);
}

HWND CreateChild(HWND parent, int id, const char *className, const char *text, DWORD style,
                 int x, int y, int width, int height)
{
    // For a child window the menu argument carries its id, widened to pointer size before the
    // cast.
    return CreateWindowExA(0, className, text, style, x, y, width, height, parent,
                           (HMENU)(INT_PTR)id, TestInstance(), NULL);
}

void DestroyTestWindow(HWND hwnd)
{
    // NULL or an already destroyed window is accepted, and the queue is still settled and the
    // record cleared.
    if (hwnd && IsWindow(hwnd))
        DestroyWindow(hwnd);
    Settle();
    ClearSequence();
}

LPARAM ClientPoint(int x, int y)
{
    // x goes in the low word and y in the high: (3, 2) gives 0x00020003.
    return MAKELPARAM(x, y);
}

// Prints what a program learns of the screen and its windows: the system
// font's metrics, the screen size, a main window's outer and client
// rectangles after the program's own placement, a child's position, and a
// dialog box's units. On any dpi the layer must give the same line; the
// window then stays on the screen a moment.
#include <windows.h>
#include <stdio.h>

static LRESULT CALLBACK FiguresProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

int main(void)
{
    WNDCLASSA wc = { CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, FiguresProc, 0, 0,
                     GetModuleHandleA(NULL), NULL, LoadCursorA(NULL, IDC_ARROW),
                     (HBRUSH)(COLOR_WINDOW + 1), NULL, "Figures" };
    if (!RegisterClassA(&wc))
        return 1;
    HWND main = CreateWindowExA(0, "Figures", "Figures", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                CW_USEDEFAULT, 0, 375, 240, NULL, NULL, wc.hInstance, NULL);
    HDC dc = GetDC(main);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    ReleaseDC(main, dc);
    int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    int width = 37 * tm.tmAveCharWidth + 6 * tm.tmMaxCharWidth + 20, height = 12 * tm.tmHeight + 10;
    MoveWindow(main, cx / 2 - width / 2, cy / 2 - height / 2, width, height, FALSE);
    HWND field = CreateWindowExA(0, "EDIT", NULL, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER, 20,
                                 tm.tmHeight, tm.tmMaxCharWidth, tm.tmHeight, main, (HMENU)110,
                                 wc.hInstance, NULL);
    ShowWindow(main, SW_SHOWNORMAL);
    UpdateWindow(main);
    RECT outer, client, child;
    GetWindowRect(main, &outer);
    GetClientRect(main, &client);
    GetWindowRect(field, &child);
    POINT origin = { 0, 0 };
    ClientToScreen(main, &origin);
    LONG units = GetDialogBaseUnits();
    printf("font %ld %ld %ld screen %d %d window %ld %ld %ld %ld client %ld %ld origin %ld %ld "
           "field %ld %ld %ld %ld units %d %d caption %d\n",
           (long)tm.tmHeight, (long)tm.tmAveCharWidth, (long)tm.tmMaxCharWidth, cx, cy,
           (long)outer.left, (long)outer.top, (long)outer.right, (long)outer.bottom,
           (long)client.right, (long)client.bottom, (long)origin.x, (long)origin.y,
           (long)child.left, (long)child.top, (long)child.right, (long)child.bottom,
           LOWORD(units), HIWORD(units), GetSystemMetrics(SM_CYCAPTION));
    fflush(stdout);
    // Shown a moment longer, for a look at its size on the screen.
    SetTimer(main, 1, 1500, NULL);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0 && msg.message != WM_TIMER)
        DispatchMessageA(&msg);
    DestroyWindow(main);
    return 0;
}

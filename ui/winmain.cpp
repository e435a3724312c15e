// Start-up: set up and seed the dice, register the class, lay out the main
// window from the system font's metrics once, and run the message loop.
#include "frontend.h"
#include "../engine/dice.h"
#include "../engine/rng.h"

HINSTANCE AppInstance;
HWND MainWindow;
TEXTMETRICA MainTextMetrics;
int ResultBoxWidth;
RECT RowRedrawRect[8];
HWND ControlWindow[CONTROL_COUNT];

#define MAIN_CLASS_NAME "Vaskerel"
#define MAIN_STYLE (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX)
#define CHECKBOX_STYLE (WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX)
#define PUSHBUTTON_STYLE (WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON)
#define NUMBER_FIELD_STYLE (WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER)
#define RESULT_BOX_STYLE (WS_CHILD | WS_VISIBLE | WS_BORDER | ES_READONLY)

static BOOL RegisterMainClass(void)
{
    WNDCLASSA wc;

    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = MainWindowProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = AppInstance;
    wc.hIcon = LoadIconA(AppInstance, MAKEINTRESOURCEA(IDI_ICON));
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszMenuName = NULL;
    wc.lpszClassName = MAIN_CLASS_NAME;
    return LOWORD(RegisterClassA(&wc)) != 0;
}

static void MeasureSystemFont(void)
{
    HDC dc = GetDC(MainWindow);
    GetTextMetricsA(dc, &MainTextMetrics);
    ReleaseDC(MainWindow, dc);
}

// Centres the window; each term is halved on its own, as the layout has
// always been computed, so the position is not limited to the screen.
static void PlaceMainWindow(int width, int height)
{
    int cx = GetSystemMetrics(SM_CXSCREEN);
    int cy = GetSystemMetrics(SM_CYSCREEN);
    MoveWindow(MainWindow, cx / 2 - width / 2, cy / 2 - height / 2, width, height, FALSE);
}

static BOOL CreateControl(int id, const char *className, const char *text,
                          DWORD style, int x, int y, int width, int height)
{
    HINSTANCE instance = (HINSTANCE)(LONG_PTR)GetWindowLongA(MainWindow, GWL_HINSTANCE);
    CONTROL(id) = CreateWindowExA(0, className, text, style, x, y, width, height,
                                  MainWindow, (HMENU)(LONG_PTR)id, instance, NULL);
    return CONTROL(id) != NULL;
}

static BOOL CreateControls(int H, int M)
{
    BOOL ok = TRUE;
    int k;

    for (k = 0; k < DIE_ROW_COUNT; k++)
        ok &= CreateControl(DieRows[k].CheckId, "BUTTON", NULL, CHECKBOX_STYLE, 0, k * H, 15, 15);
    ok &= CreateControl(IDC_ROLL, "BUTTON", "Roll", PUSHBUTTON_STYLE, 0, 9 * H, 4 * M, H + 5);
    ok &= CreateControl(IDC_ABOUT, "BUTTON", "About", PUSHBUTTON_STYLE, 4 * M + 5, 9 * H, 5 * M, H + 5);
    ok &= CreateControl(IDC_HELP, "BUTTON", "Help", PUSHBUTTON_STYLE, 9 * M + 10, 9 * H, 4 * M, H + 5);
    for (k = 0; k < DIE_ROW_COUNT; k++)
        ok &= CreateControl(DieRows[k].CountId, "EDIT", NULL, NUMBER_FIELD_STYLE, 20, k * H, M, H);
    ok &= CreateControl(IDC_SIDES_CUSTOM, "EDIT", NULL, NUMBER_FIELD_STYLE, M + 35, 7 * H, 2 * M - 5, H);
    for (k = 0; k < DIE_ROW_COUNT; k++) {
        RECT *band = &RowRedrawRect[k];
        band->left = 5 * M + 20;
        band->top = k * H;
        band->right = band->left + ResultBoxWidth;
        band->bottom = (k + 1) * H;
        ok &= CreateControl(DieRows[k].ResultId, "EDIT", NULL, RESULT_BOX_STYLE,
                            band->left, band->top, ResultBoxWidth, H);
    }
    return ok;
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    MSG msg;
    int H, A, M;

    (void)lpCmdLine;
    InitEngine();
    RngSeed(StartupSeedNext() % 256);
    ClearAllResults();
    AppInstance = hInstance;
    // A class that cannot be registered is a failed start, and the exit code
    // says so: 0 would report it as success.
    if (!hPrevInstance && !RegisterMainClass())
        return 1;
    MainWindow = CreateWindowExA(0, MAIN_CLASS_NAME, "Vaskerel", MAIN_STYLE, CW_USEDEFAULT, 0,
                                 375, 240, NULL, NULL, AppInstance, NULL);
    // Without its windows the program could only wait for ever.
    if (!MainWindow)
        return 1;
    MeasureSystemFont();
    H = MainTextMetrics.tmHeight;
    A = MainTextMetrics.tmAveCharWidth;
    M = MainTextMetrics.tmMaxCharWidth;
    ResultBoxWidth = 37 * A;
    PlaceMainWindow(37 * A + 6 * M + 20, 12 * H + 10);
    if (!CreateControls(H, M))
        return 1;
    ShowWindow(MainWindow, nCmdShow);
    UpdateWindow(MainWindow);
    for (;;) {
        BOOL got = GetMessageA(&msg, NULL, 0, 0);
        // -1 is a failure and leaves msg unset: nothing of it may become the
        // exit code.
        if (got == -1)
            return 1;
        if (!got)
            break;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}

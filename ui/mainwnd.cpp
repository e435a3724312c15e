// The main window's procedure: a thin dispatcher whose handlers are below.
// Every message, handled or not, goes on to DefWindowProcA.
#include "frontend.h"
#include "../engine/dice.h"

static void OpenInfoBox(const char *templateName)
{
    DialogBoxParamA(AppInstance, templateName, MainWindow, InfoBoxProc, 0);
}

static void OnPaint(void)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(MainWindow, &ps);
    PaintRows(dc);
    EndPaint(MainWindow, &ps);
}

static void OnCommand(UINT code, UINT id)
{
    if (code != BN_CLICKED)
        return;
    if (id == IDC_ROLL)
        RollCheckedRows();
    else if (id >= IDC_CHECK_D4 && id <= IDC_CHECK_CUSTOM)
        ToggleRowChecked((int)(id - IDC_CHECK_D4));
    else if (id == IDC_ABOUT)
        OpenInfoBox("ABOUTBOX");
    else if (id == IDC_HELP)
        OpenInfoBox("HELPBOX");
}

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        break;
    case WM_PAINT:
        OnPaint();
        break;
    case WM_COMMAND:
        OnCommand(HIWORD(wParam), LOWORD(wParam));
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Serves both the About and the Help box: the first command closes it.
INT_PTR CALLBACK InfoBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    if (message == WM_COMMAND) {
        EndDialog(box, 1);
        return TRUE;
    }
    return FALSE;
}

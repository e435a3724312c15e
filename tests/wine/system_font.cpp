// The test prefix must give a window's device context the font Windows
// gives it: the System face, 16 pixels high, 7 wide on average and 15 at
// most. Vaskerel.exe lays its window out from these three figures, so a
// prefix with another default font shows another window.
#include <windows.h>
#include <stdio.h>
#include <string.h>

int main()
{
    WNDCLASSA wc;
    HWND window;
    HDC dc;
    char face[LF_FACESIZE];
    TEXTMETRICA tm;
    int ok;

    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "SystemFontCheck";
    if (!RegisterClassA(&wc)) {
        printf("FAIL: RegisterClassA: error %lu\n", GetLastError());
        return 1;
    }
    window = CreateWindowA("SystemFontCheck", "System font", WS_OVERLAPPEDWINDOW,
                           0, 0, 200, 100, NULL, NULL, wc.hInstance, NULL);
    if (!window) {
        printf("FAIL: CreateWindowA: error %lu\n", GetLastError());
        return 1;
    }
    dc = GetDC(window);
    face[0] = 0;
    GetTextFaceA(dc, sizeof face, face);
    memset(&tm, 0, sizeof tm);
    GetTextMetricsA(dc, &tm);
    ReleaseDC(window, dc);
    DestroyWindow(window);

    ok = strcmp(face, "System") == 0 && tm.tmHeight == 16 && tm.tmAveCharWidth == 7 &&
         tm.tmMaxCharWidth == 15;
    printf("%s: default font \"%s\", height %ld, average width %ld, maximum width %ld\n",
           ok ? "PASS" : "FAIL", face, tm.tmHeight, tm.tmAveCharWidth, tm.tmMaxCharWidth);
    if (!ok)
        printf("expected \"System\", 16, 7, 15: the prefix lacks Wine's own fonts in "
               "drive_c/windows/Fonts (fonts-wine, copied by tools/wine-prefix.sh)\n");
    return ok ? 0 : 1;
}

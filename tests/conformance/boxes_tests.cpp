// The program's own boxes, from its resources: every text stands on one
// line in its control, in the box's font, as the templates were laid out.
#include "testwindows.h"

#include <stdio.h>

static int TextsMeasured;

static INT_PTR CALLBACK MeasuringProc(HWND box, UINT message, WPARAM, LPARAM lParam)
{
    const char *name = (const char *)lParam;
    HWND c;

    if (message != WM_INITDIALOG)
        return FALSE;
    for (c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char text[256];
        int length = GetWindowTextA(c, text, sizeof text);
        RECT client;
        SIZE extent;
        HDC dc;

        // The icon's text is its ordinal, the button's is centred in it.
        if (!length || text[0] == '#')
            continue;
        // A window's DC has the system font; the control draws with its own.
        dc = GetDC(c);
        SelectObject(dc, (HGDIOBJ)SendMessageA(c, WM_GETFONT, 0, 0));
        GetTextExtentPoint32A(dc, text, length, &extent);
        ReleaseDC(c, dc);
        GetClientRect(c, &client);
        TextsMeasured++;
        CHECK(extent.cx <= client.right, "%s: \"%s\" is %ld pixels wide in a control of %ld", name, text,
              (long)extent.cx, (long)client.right);
    }
    EndDialog(box, 1);
    return FALSE;
}

static void TestTextsFitTheirControls()
{
    static const char *const boxes[] = { "ABOUTBOX", "HELPBOX" };
    HWND main = CreateShownMainWindow(NULL);
    size_t k;

    for (k = 0; k < sizeof boxes / sizeof boxes[0]; k++) {
        TextsMeasured = 0;
        CHECK_EQUAL(1, DialogBoxParamA(TestInstance(), boxes[k], main, MeasuringProc, (LPARAM)boxes[k]),
                    "DialogBoxParamA");
        CHECK(TextsMeasured > 5, "%s: %d texts measured", boxes[k], TextsMeasured);
        Settle();
        ClearSequence();
    }
    DestroyTestWindow(main);
}

extern const TestCase BoxesTests[] = {
    { "the program's About and Help boxes: every text on one line in its control", TestTextsFitTheirControls },
    { NULL, NULL }
};

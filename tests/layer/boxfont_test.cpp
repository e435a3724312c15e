// The dialog font stand-in keeps every text of both boxes on one line in
// its control, as the templates were laid out for, and the OK button's text
// inside the button.
#include "program.h"
#include "../../ui/frontend.h"
#include <gtest/gtest.h>

namespace {

const char *Template;
std::vector<std::string> TooWide;
int TextsMeasured;

INT_PTR CALLBACK MeasuringProc(HWND box, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char text[256];
        int length = GetWindowTextA(c, text, sizeof text);
        if (!length)
            continue;   // the icon
        RECT client;
        SIZE extent;
        // A window's DC has the system font; the control draws with its own.
        HDC dc = GetDC(c);
        SelectObject(dc, (HGDIOBJ)SendMessageA(c, WM_GETFONT, 0, 0));
        GetTextExtentPoint32A(dc, text, length, &extent);
        ReleaseDC(c, dc);
        GetClientRect(c, &client);
        TextsMeasured++;
        if (extent.cx > client.right)
            TooWide.push_back(std::string(text) + " (" + std::to_string(extent.cx) + " > " +
                              std::to_string(client.right) + ")");
    }
    EndDialog(box, 1);
    return FALSE;
}

void OpenAndMeasure(void)
{
    EXPECT_EQ(DialogBoxParamA(AppInstance, Template, MainWindow, MeasuringProc, 0), 1);
}

class BoxFont : public testing::TestWithParam<const char *> {};

TEST_P(BoxFont, EveryTextFitsItsControl)
{
    Template = GetParam();
    TooWide.clear();
    TextsMeasured = 0;
    EXPECT_EQ(RunProgram(OpenAndMeasure), 0);
    EXPECT_GT(TextsMeasured, 0);
    EXPECT_TRUE(TooWide.empty()) << testing::PrintToString(TooWide);
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxFont, testing::Values("ABOUTBOX", "HELPBOX"),
                         [](const testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace

// The main window's layout at chosen font metrics and screen sizes, read
// back through the layer's window rectangles.
#include "program.h"
#include "../../ui/frontend.h"
#include "../../engine/dice.h"
#include <gtest/gtest.h>

namespace {

// Runs the program once for each screen size with fixed font metrics and compares the window, its
// controls and the redraw rectangles with literal numbers. The test sets the metrics and the
// screen size first and points Screen at its case, because CheckLayout is called by RunProgram
// without arguments. CheckLayout then measures everything from inside the running program. The
// control table is the same for every screen, as only the window's position depends on the screen.
struct Placement {
    int Id;
    int X, Y, Width, Height;
};

// At H = 16, A = 7, M = 14, in client coordinates.
const Placement Controls[] = {
    { IDC_CHECK_D4, 0, 0, 15, 15 },      { IDC_CHECK_D6, 0, 16, 15, 15 },
    { IDC_CHECK_D8, 0, 32, 15, 15 },     { IDC_CHECK_D10, 0, 48, 15, 15 },
    { IDC_CHECK_D12, 0, 64, 15, 15 },    { IDC_CHECK_D20, 0, 80, 15, 15 },
    { IDC_CHECK_D100, 0, 96, 15, 15 },   { IDC_CHECK_CUSTOM, 0, 112, 15, 15 },
    { IDC_ROLL, 0, 144, 56, 21 },        { IDC_ABOUT, 61, 144, 70, 21 },
    { IDC_HELP, 136, 144, 56, 21 },
    { IDC_COUNT_D4, 20, 0, 14, 16 },     { IDC_COUNT_D6, 20, 16, 14, 16 },
    { IDC_COUNT_D8, 20, 32, 14, 16 },    { IDC_COUNT_D10, 20, 48, 14, 16 },
    { IDC_COUNT_D12, 20, 64, 14, 16 },   { IDC_COUNT_D20, 20, 80, 14, 16 },
    { IDC_COUNT_D100, 20, 96, 14, 16 },  { IDC_COUNT_CUSTOM, 20, 112, 14, 16 },
    { IDC_SIDES_CUSTOM, 49, 112, 23, 16 },
    { IDC_RESULT_D4, 90, 0, 259, 16 },   { IDC_RESULT_D6, 90, 16, 259, 16 },
    { IDC_RESULT_D8, 90, 32, 259, 16 },  { IDC_RESULT_D10, 90, 48, 259, 16 },
    { IDC_RESULT_D12, 90, 64, 259, 16 }, { IDC_RESULT_D20, 90, 80, 259, 16 },
    { IDC_RESULT_D100, 90, 96, 259, 16 }, { IDC_RESULT_CUSTOM, 90, 112, 259, 16 },
};

struct ScreenCase {
    int Width, Height;
    int X, Y;    // where the window's outer rectangle goes
};

// The position is half the screen less half the window, each rounded down: 640 / 2 - 363 / 2 = 320
// - 181 = 139, where halving the difference would give 138. For 300 by 150 it is 150 - 181 = -31
// and 75 - 101 = -26.
const ScreenCase Screens[] = {
    { 640, 480, 139, 139 },
    { 1280, 1024, 459, 411 },
    // Smaller than the window: the position goes negative and stays there.
    { 300, 150, -31, -26 },
    { 363, 202, 0, 0 },
    // Odd sizes: each term is halved on its own.
    { 641, 481, 139, 139 },
};

const ScreenCase *Screen;

void CheckLayout(void)
{
    RECT outer, client, origin;
    // A failed ASSERT leaves only this function, so the test body still goes on to its resetting
    // calls.
    ASSERT_TRUE(GetWindowRect(MainWindow, &outer));
    EXPECT_EQ(outer.left, Screen->X);
    EXPECT_EQ(outer.top, Screen->Y);
    EXPECT_EQ(outer.right - outer.left, 363);
    EXPECT_EQ(outer.bottom - outer.top, 202);

    // The client area is the outer size less the frame and caption that
    // GetSystemMetrics reports, and starts right inside them.
    int frameX = GetSystemMetrics(SM_CXFIXEDFRAME), frameY = GetSystemMetrics(SM_CYFIXEDFRAME);
    int caption = GetSystemMetrics(SM_CYCAPTION);
    ASSERT_TRUE(GetClientRect(MainWindow, &client));
    EXPECT_EQ(client.right - client.left, 363 - 2 * frameX);
    EXPECT_EQ(client.bottom - client.top, 202 - 2 * frameY - caption);
    // The D4 check box sits at 0, 0 of the client area, so its screen position serves as the
    // client origin. The two checks after it tie that origin to the frame, and the loop subtracts
    // it from every control.
    ASSERT_TRUE(GetWindowRect(Control(IDC_CHECK_D4), &origin));
    EXPECT_EQ(origin.left, outer.left + frameX);
    EXPECT_EQ(origin.top, outer.top + frameY + caption);

    for (const Placement &p : Controls) {
        RECT r;
        HWND control = Control(p.Id);
        ASSERT_NE(control, nullptr) << "control " << p.Id;
        EXPECT_EQ(GetParent(control), MainWindow);
        ASSERT_TRUE(GetWindowRect(control, &r));
        EXPECT_EQ(r.left - origin.left, p.X) << "control " << p.Id;
        EXPECT_EQ(r.top - origin.top, p.Y) << "control " << p.Id;
        EXPECT_EQ(r.right - r.left, p.Width) << "control " << p.Id;
        EXPECT_EQ(r.bottom - r.top, p.Height) << "control " << p.Id;
        // GetWindowLongA returns 32 bits; the cast through LONG_PTR widens them to pointer size
        // before the comparison with the module handle.
        EXPECT_EQ((HINSTANCE)(LONG_PTR)GetWindowLongA(control, GWL_HINSTANCE), GetModuleHandleA(NULL));
        EXPECT_TRUE(IsWindowVisible(control)) << "control " << p.Id;
    }
    // Each rectangle covers the result box of its row, from 90 to 90 + 259 = 349. Row 2 runs from
    // 32 to 48, where row 3 begins, so the rows neither overlap nor leave a gap.
    for (int k = 0; k < DIE_ROW_COUNT; k++) {
        EXPECT_EQ(RowRedrawRect[k].left, 90);
        EXPECT_EQ(RowRedrawRect[k].top, 16 * k);
        EXPECT_EQ(RowRedrawRect[k].right, 349);
        EXPECT_EQ(RowRedrawRect[k].bottom, 16 * (k + 1));
    }
    EXPECT_EQ(ResultBoxWidth, 259);
    // The instance handle survives the 32-bit round trip of GWL_HINSTANCE.
    EXPECT_EQ((HINSTANCE)(LONG_PTR)GetWindowLongA(MainWindow, GWL_HINSTANCE), AppInstance);
}

class MainWindowLayout : public testing::TestWithParam<ScreenCase> {};

TEST_P(MainWindowLayout, FollowsTheMetricsAndCentresOnTheScreen)
{
    Screen = &GetParam();
    // Both settings have to be in place before RunProgram, since the window is measured during
    // that run. The zeros afterwards replace them, so that this case's sizes do not reach a later
    // test.
    LayerTestSetMetrics(16, 7, 14);
    LayerTestSetScreenSize(Screen->Width, Screen->Height);
    EXPECT_EQ(RunProgram(CheckLayout), 0);
    LayerTestSetMetrics(0, 0, 0);
    LayerTestSetScreenSize(0, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, MainWindowLayout, testing::ValuesIn(Screens),
                         [](const testing::TestParamInfo<ScreenCase> &info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs each name to be unique, hence "640x480" from the screen size
                             // and not the position, which can be negative.
                             return std::to_string(info.param.Width) + "x" + std::to_string(info.param.Height);
                         });

} // namespace

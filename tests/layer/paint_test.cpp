// What the paints put on the screen, read back from the X server: the row
// labels stand at x = 40 with their tops at k * H on the window colour, and
// a row whose list a negative count emptied shows "0" again.
#include "program.h"
#include "../../ui/frontend.h"
#include "../../engine/dice.h"
#include "screen.h"
#include <gtest/gtest.h>

namespace {

void CheckLabels(void)
{
    LabelPixels p;
    UpdateWindow(MainWindow);
    ASSERT_TRUE(ReadLabels(&p));
    for (int k = 0; k < 8; k++) {
        EXPECT_GT(p.Top[k], 0) << "row " << k << ": nothing in the upper half of its band";
        EXPECT_GT(p.Bottom[k], 0) << "row " << k << ": nothing in the lower half of its band";
    }
    EXPECT_EQ(p.Bottom[8] + p.Top[8], 0) << "the band at 8H stays empty";
    EXPECT_EQ(p.Background, 0xFFFFFFu) << "the window colour is white";
}

TEST(Paint, LabelsStandAtTheirRowsOnTheWindowColour)
{
    EXPECT_EQ(RunProgram(CheckLabels), 0);
}

// The first three d20 values from the start-up seed are 6, 4 and 12 (the
// engine's reference figures).
void RollThenEmpty(void)
{
    SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDC_CHECK_D20, BN_CLICKED), 0);
    LayerTestType(Control(IDC_COUNT_D20), "3");
    SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDC_ROLL, BN_CLICKED), 0);
    UpdateWindow(MainWindow);
    EXPECT_EQ(WindowText(Control(IDC_RESULT_D20)), "6,4,12");
    for (int k = 0; k < DIE_ROW_COUNT; k++)
        if (k != 5) {
            EXPECT_EQ(WindowText(Control(DieRows[k].ResultId)), "0") << "row " << k;
        }
    // The field cannot be typed negative, but its text can be set so.
    SetWindowTextA(Control(IDC_COUNT_D20), "-1");
    SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDC_ROLL, BN_CLICKED), 0);
    UpdateWindow(MainWindow);
    EXPECT_EQ(WindowText(Control(IDC_RESULT_D20)), "0");
}

TEST(Paint, RolledRowShowsItsValuesAndAnEmptiedListShowsZero)
{
    EXPECT_EQ(RunProgram(RollThenEmpty), 0);
}

} // namespace

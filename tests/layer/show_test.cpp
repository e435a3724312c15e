// The show states WinMain is given: each starts, shows the window and ends
// with 0, and the first paint has reached the screen when the loop first
// waits.
#include "program.h"
#include "../../ui/frontend.h"
#include "../../engine/dice.h"
#include "screen.h"
#include <gtest/gtest.h>

namespace {

struct ShowCase {
    int Show;
    bool Minimised;
};

class ShowState : public testing::TestWithParam<ShowCase> {};

const ShowCase *Shown;

// When the loop first waits, the first paint is done: every result box
// shows "0" and the eight labels are on the screen. A minimised window is
// not painted: its boxes are still empty.
void ShownAndPainted(void)
{
    EXPECT_TRUE(IsWindowVisible(MainWindow));
    EXPECT_EQ((GetWindowLongA(MainWindow, GWL_STYLE) & WS_MINIMIZE) != 0, Shown->Minimised);
    for (int k = 0; k < DIE_ROW_COUNT; k++)
        EXPECT_EQ(WindowText(Control(DieRows[k].ResultId)), Shown->Minimised ? "" : "0") << "row " << k;
    if (Shown->Minimised)
        return;
    LabelPixels p;
    ASSERT_TRUE(ReadLabels(&p));
    for (int k = 0; k < 8; k++)
        EXPECT_TRUE(p.Top[k] && p.Bottom[k]) << "row " << k << ": no label on the screen";
}

// A minimised start must not hang waiting for a paint that cannot come yet.
TEST_P(ShowState, StartsAndEndsWithZero)
{
    Shown = &GetParam();
    EXPECT_EQ(RunProgramShown(ShownAndPainted, Shown->Show), 0);
}

const ShowCase ShowCases[] = {
    { SW_SHOWDEFAULT, false }, { SW_SHOWNORMAL, false }, { SW_SHOW, false },
    { SW_SHOWMINIMIZED, true }, { SW_SHOWMINNOACTIVE, true }, { SW_MINIMIZE, true },
    { SW_SHOWNOACTIVATE, false },
};

INSTANTIATE_TEST_SUITE_P(Commands, ShowState, testing::ValuesIn(ShowCases),
                         [](const testing::TestParamInfo<ShowCase> &info) {
                             return "Show" + std::to_string(info.param.Show);
                         });

} // namespace

// The main window's controls through the toolkit's own input dispatch:
// checkboxes that flip and notify, fields that refuse what does not fit,
// read-only boxes, and no keyboard focus movement.
#include "program.h"
#include "../../ui/frontend.h"
#include "../../engine/dice.h"
#include <gtest/gtest.h>

namespace {

std::vector<LayerTestEvent> Commands(void)
{
    std::vector<LayerTestEvent> commands;
    for (const LayerTestEvent &e : ProcEvents(MainWindow))
        if (e.Message == WM_COMMAND)
            commands.push_back(e);
    return commands;
}

void ClickCheckboxes(void)
{
    HWND d20 = Control(IDC_CHECK_D20);
    for (int click = 1; click <= 2; click++) {
        LayerTestStartRecording();
        LayerTestClick(d20);
        LayerTestStopRecording();
        std::vector<LayerTestEvent> commands = Commands();
        ASSERT_EQ(commands.size(), 1u) << "click " << click;
        EXPECT_EQ(commands[0].WParam, MAKEWPARAM(IDC_CHECK_D20, BN_CLICKED));
        EXPECT_EQ(commands[0].LParam, (LPARAM)d20);
        for (int k = 0; k < DIE_ROW_COUNT; k++)
            EXPECT_EQ(DieRows[k].Checked, k == 5 ? click % 2 : 0) << "click " << click << " row " << k;
    }
    // A push button notifies the same way.
    LayerTestStartRecording();
    LayerTestClick(Control(IDC_ROLL));
    LayerTestStopRecording();
    std::vector<LayerTestEvent> commands = Commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].WParam, MAKEWPARAM(IDC_ROLL, BN_CLICKED));
    EXPECT_EQ(commands[0].LParam, (LPARAM)Control(IDC_ROLL));
}

TEST(MainWindowControls, CheckboxClickFlipsAndNotifiesItsParent)
{
    EXPECT_EQ(RunProgram(ClickCheckboxes), 0);
}

// Disabled, as when a box is about to open: clicks do nothing; the field
// that had the focus keeps it, and a key typed before the box takes the
// focus reaches it, as on Windows.
void ClickWhileDisabled(void)
{
    LayerTestClick(Control(IDC_COUNT_D8));
    ASSERT_EQ(GetFocus(), Control(IDC_COUNT_D8));
    EnableWindow(MainWindow, FALSE);
    EXPECT_FALSE(IsWindowEnabled(MainWindow));
    LayerTestStartRecording();
    LayerTestClick(Control(IDC_CHECK_D8));
    LayerTestStopRecording();
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(DieRows[2].Checked, 0);
    EXPECT_EQ(GetFocus(), Control(IDC_COUNT_D8));
    LayerTestKey('4');
    EXPECT_EQ(WindowText(Control(IDC_COUNT_D8)), "4");
    EnableWindow(MainWindow, TRUE);
    LayerTestClick(Control(IDC_CHECK_D8));
    EXPECT_EQ(DieRows[2].Checked, 1);
}

TEST(MainWindowControls, DisabledWindowTakesNoClicksAndKeepsTheFocus)
{
    EXPECT_EQ(RunProgram(ClickWhileDisabled), 0);
}

// Typing at the real font: the count fields hold one digit, the sides
// field two, the number fields take digits only, the result boxes nothing.
struct TypingCase {
    int Id;
    const char *Typed;
    const char *Held;
};

const TypingCase Typing[] = {
    { IDC_COUNT_D4, "12", "1" },
    { IDC_COUNT_D6, "a7", "7" },
    { IDC_COUNT_D8, "-+ x.9", "9" },
    { IDC_COUNT_D100, "99", "9" },
    { IDC_COUNT_CUSTOM, "5", "5" },
    { IDC_SIDES_CUSTOM, "123", "12" },
    { IDC_COUNT_D10, "abc", "" },
    { IDC_RESULT_D4, "5", "0" },
    { IDC_RESULT_D100, "x", "0" },
};

void TypeIntoFields(void)
{
    for (const TypingCase &c : Typing) {
        LayerTestType(Control(c.Id), c.Typed);
        EXPECT_EQ(WindowText(Control(c.Id)), c.Held) << "control " << c.Id << " typed " << c.Typed;
    }
}

TEST(MainWindowControls, FieldsHoldOnlyWhatFitsAndDigitsOnly)
{
    EXPECT_EQ(RunProgram(TypeIntoFields), 0);
}

// A typed digit notifies with nonzero codes, which change no flag; a
// letter is refused without a word, a digit that does not fit with
// EN_MAXTEXT alone.
void TypingNotifies(void)
{
    LayerTestStartRecording();
    LayerTestType(Control(IDC_COUNT_D12), "7");
    LayerTestStopRecording();
    std::vector<LayerTestEvent> commands = Commands();
    ASSERT_FALSE(commands.empty());
    for (const LayerTestEvent &e : commands) {
        EXPECT_EQ(LOWORD(e.WParam), IDC_COUNT_D12);
        EXPECT_NE(HIWORD(e.WParam), 0);
        EXPECT_EQ(e.LParam, (LPARAM)Control(IDC_COUNT_D12));
    }
    for (int k = 0; k < DIE_ROW_COUNT; k++)
        EXPECT_EQ(DieRows[k].Checked, 0);
    LayerTestStartRecording();
    LayerTestType(Control(IDC_COUNT_D12), "q");
    LayerTestStopRecording();
    EXPECT_TRUE(Commands().empty());
    LayerTestStartRecording();
    LayerTestType(Control(IDC_COUNT_D12), "8");
    LayerTestStopRecording();
    commands = Commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(HIWORD(commands[0].WParam), EN_MAXTEXT);
    EXPECT_EQ(WindowText(Control(IDC_COUNT_D12)), "7");
}

TEST(MainWindowControls, TypingSendsNotificationsWithNonzeroCodes)
{
    EXPECT_EQ(RunProgram(TypingNotifies), 0);
}

// No control has WS_TABSTOP: Tab leaves the focus where the click put it.
void TabStaysPut(void)
{
    static const int ids[] = { IDC_COUNT_D4, IDC_SIDES_CUSTOM, IDC_RESULT_D6, IDC_CHECK_D10, IDC_ROLL };
    for (int id : ids) {
        LayerTestClick(Control(id));
        ASSERT_EQ(GetFocus(), Control(id)) << "control " << id;
        LayerTestKey(VK_TAB);
        EXPECT_EQ(GetFocus(), Control(id)) << "control " << id;
    }
}

TEST(MainWindowControls, TabDoesNotMoveTheFocus)
{
    EXPECT_EQ(RunProgram(TabStaysPut), 0);
}

} // namespace

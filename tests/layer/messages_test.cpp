// The main window's messages as the layer delivers them to the program:
// every one passed on to DefWindowProcA, the command table, the first
// paint and the paint that follows a Roll.
#include "program.h"
#include "../../ui/frontend.h"
#include "../../engine/dice.h"
#include <gtest/gtest.h>
#include <string.h>

namespace {

// Clicks, typing, a Roll with its paint, and the close: every message that
// MainWindowProc gets reaches DefWindowProcA unchanged, one level down, and
// DefWindowProcA's result is the procedure's.
void BusySession(void)
{
    LayerTestClick(Control(IDC_CHECK_D20));
    LayerTestType(Control(IDC_COUNT_D20), "3");
    LayerTestClick(Control(IDC_ROLL));
    UpdateWindow(MainWindow);
    SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(200, 0), 0);
    SendMessageA(MainWindow, WM_USER + 5, 0x1234, 0x5678);
}

TEST(MainWindowMessages, EveryMessageReachesDefWindowProcUnchanged)
{
    int k, j, checked = 0;
    LayerTestStartRecording();
    EXPECT_EQ(RunProgram(BusySession), 0);
    LayerTestStopRecording();
    int count = LayerTestEventCount();
    for (k = 0; k < count; k++) {
        const LayerTestEvent *proc = LayerTestEventAt(k);
        if (proc->Kind != LAYER_TEST_PROC || proc->Hwnd != MainWindow)
            continue;
        const LayerTestEvent *def = NULL;
        for (j = k + 1; j < count; j++) {
            const LayerTestEvent *e = LayerTestEventAt(j);
            if (e->Depth <= proc->Depth)
                break;
            if (e->Kind == LAYER_TEST_DEFPROC && e->Depth == proc->Depth + 1)
                def = e;
        }
        ASSERT_NE(def, nullptr) << "message 0x" << std::hex << proc->Message << " never reached DefWindowProcA";
        EXPECT_EQ(def->Hwnd, proc->Hwnd);
        EXPECT_EQ(def->Message, proc->Message);
        EXPECT_EQ(def->WParam, proc->WParam);
        EXPECT_EQ(def->LParam, proc->LParam);
        EXPECT_EQ(def->Result, proc->Result) << "message 0x" << std::hex << proc->Message;
        checked++;
    }
    // The session must have brought commands, paints and the user message.
    std::vector<LayerTestEvent> events = ProcEvents(MainWindow);
    int commands = 0, paints = 0, user = 0;
    for (const LayerTestEvent &e : events) {
        commands += e.Message == WM_COMMAND;
        paints += e.Message == WM_PAINT;
        user += e.Message == WM_USER + 5 && e.WParam == 0x1234 && e.LParam == 0x5678;
    }
    EXPECT_GE(commands, 3);
    EXPECT_GE(paints, 2);
    EXPECT_EQ(user, 1);
    EXPECT_EQ(checked, (int)events.size());
}

// The command table: what one WM_COMMAND does to the checked flags and to
// the results.
struct CommandCase {
    WORD Id;
    WORD Code;
    int ToggledRow;   // -1: no flag changes
};

const CommandCase Commands[] = {
    { IDC_CHECK_D4, BN_CLICKED, 0 },
    { IDC_CHECK_D6, BN_CLICKED, 1 },
    { IDC_CHECK_D8, BN_CLICKED, 2 },
    { IDC_CHECK_D10, BN_CLICKED, 3 },
    { IDC_CHECK_D12, BN_CLICKED, 4 },
    { IDC_CHECK_D20, BN_CLICKED, 5 },
    { IDC_CHECK_D100, BN_CLICKED, 6 },
    { IDC_CHECK_CUSTOM, BN_CLICKED, 7 },
    { IDC_CHECK_D4, 1, -1 },
    { IDC_CHECK_D20, EN_CHANGE, -1 },
    { IDC_CHECK_CUSTOM, 0xFFFF, -1 },
    { IDC_COUNT_D4, BN_CLICKED, -1 },
    { IDC_COUNT_CUSTOM, BN_CLICKED, -1 },
    { IDC_SIDES_CUSTOM, BN_CLICKED, -1 },
    { IDC_RESULT_D4, BN_CLICKED, -1 },
    { IDC_RESULT_CUSTOM, BN_CLICKED, -1 },
    { 0, BN_CLICKED, -1 },
    { 1, BN_CLICKED, -1 },
    { 99, BN_CLICKED, -1 },
    { 128, BN_CLICKED, -1 },
    { 0xFFFF, BN_CLICKED, -1 },
    { IDC_ROLL, 1, -1 },
    { IDC_ROLL, EN_CHANGE, -1 },
    // About and Help open their boxes on BN_CLICKED only (dialog_test).
    { IDC_ABOUT, 1, -1 },
    { IDC_ABOUT, EN_CHANGE, -1 },
    { IDC_HELP, 1, -1 },
    { IDC_HELP, 0xFFFF, -1 },
};

// Every value the engine holds, to see that a command left them alone.
std::vector<int32_t> AllResults(void)
{
    std::vector<int32_t> all;
    for (int k = 0; k < DIE_ROW_COUNT; k++)
        all.insert(all.end(), DieRows[k].Results, DieRows[k].Results + MAX_ROLLS_PER_ROW);
    return all;
}

// A box that a command opened, closed from inside its modal loop so that
// the table goes on; none may open.
bool BoxOpened;

void CloseAnyBox(void *)
{
    HWND box = LayerTestActiveDialog();
    if (box) {
        BoxOpened = true;
        EndDialog(box, 0);
    }
}

void CommandTable(void)
{
    // Every row checked, so that a Roll that should not happen would show.
    int k, row;
    for (k = 0; k < DIE_ROW_COUNT; k++)
        SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDC_CHECK_D4 + k, BN_CLICKED), 0);
    for (const CommandCase &c : Commands) {
        uint8_t before[DIE_ROW_COUNT];
        for (row = 0; row < DIE_ROW_COUNT; row++)
            before[row] = DieRows[row].Checked;
        std::vector<int32_t> results = AllResults();
        BoxOpened = false;
        LayerTestCallSoon(CloseAnyBox, NULL);
        LayerTestStartRecording();
        SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(c.Id, c.Code), 0);
        LayerTestStopRecording();
        for (row = 0; row < DIE_ROW_COUNT; row++) {
            uint8_t expected = row == c.ToggledRow ? (before[row] == 1 ? 0 : 1) : before[row];
            EXPECT_EQ(DieRows[row].Checked, expected) << "id " << c.Id << " code " << c.Code << " row " << row;
        }
        EXPECT_TRUE(AllResults() == results) << "id " << c.Id << " code " << c.Code;
        EXPECT_TRUE(InvalidateEvents(MainWindow).empty()) << "id " << c.Id << " code " << c.Code;
        EXPECT_FALSE(BoxOpened) << "id " << c.Id << " code " << c.Code;
        // Put the toggled flag back.
        if (c.ToggledRow >= 0)
            SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(c.Id, BN_CLICKED), 0);
    }
    // A Roll with code 0 does roll, which the table above relies on, and it
    // is the first: the seven standard rows show the start-up seed's first
    // figures, and the custom row, with no sides typed, is not rolled.
    SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDC_ROLL, BN_CLICKED), 0);
    UpdateWindow(MainWindow);
    static const char *expected[DIE_ROW_COUNT] = { "2", "4", "8", "6", "9", "15", "87", "0" };
    for (k = 0; k < DIE_ROW_COUNT; k++)
        EXPECT_EQ(WindowText(Control(DieRows[k].ResultId)), expected[k]) << "row " << k;
}

TEST(MainWindowMessages, CommandTable)
{
    EXPECT_EQ(RunProgram(CommandTable), 0);
}

// A WM_DESTROY sent to the main window posts the quit message with 0: the
// loop ends, and WinMain returns 0, although the window still exists.
void SendDestroy(void)
{
    KeepOpen = true;
    SendMessageA(MainWindow, WM_DESTROY, 0, 0);
}

TEST(MainWindowMessages, DestroyPostsQuitWithZero)
{
    EXPECT_EQ(RunProgram(SendDestroy), 0);
}

} // namespace

// UpdateWindow as the front end calls it, taken over with the linker's
// --wrap (CMakeLists.txt): each call on the main window notes where in the
// message record it began and where it ended.
struct UpdateCall {
    int First, End;
};
static std::vector<UpdateCall> UpdateCalls;

extern "C" BOOL __real__Z12UpdateWindowP6HWND__(HWND hwnd);

extern "C" BOOL __wrap__Z12UpdateWindowP6HWND__(HWND hwnd)
{
    int first = LayerTestEventCount();
    BOOL result = __real__Z12UpdateWindowP6HWND__(hwnd);
    if (hwnd && hwnd == MainWindow)
        UpdateCalls.push_back({ first, LayerTestEventCount() });
    return result;
}

namespace {

// When the loop first waits, the first paint is done: it came inside
// WinMain's UpdateWindow, the first call on the main window, after the
// window was shown and not before, and put "0" in all eight result boxes.
void FirstWait(void)
{
    int shown = -1, painted = -1;
    for (int k = 0; k < LayerTestEventCount(); k++) {
        const LayerTestEvent *e = LayerTestEventAt(k);
        if (e->Kind != LAYER_TEST_PROC || e->Hwnd != MainWindow)
            continue;
        if (e->Message == WM_SHOWWINDOW && shown < 0)
            shown = k;
        if (e->Message == WM_PAINT && painted < 0)
            painted = k;
    }
    ASSERT_GE(painted, 0) << "no paint before the message loop";
    ASSERT_FALSE(UpdateCalls.empty()) << "WinMain did not call UpdateWindow";
    EXPECT_GE(painted, UpdateCalls[0].First) << "the first paint came before UpdateWindow";
    EXPECT_LT(painted, UpdateCalls[0].End) << "the first paint came after UpdateWindow";
    EXPECT_LT(shown, UpdateCalls[0].First) << "UpdateWindow came before the window was shown";
    EXPECT_GE(shown, 0);
    for (int k = 0; k < DIE_ROW_COUNT; k++)
        EXPECT_EQ(WindowText(Control(DieRows[k].ResultId)), "0") << "row " << k;
}

TEST(MainWindowMessages, FirstPaintHappensInsideUpdateWindow)
{
    UpdateCalls.clear();
    LayerTestStartRecording();
    EXPECT_EQ(RunProgram(FirstWait), 0);
    LayerTestStopRecording();
}

// A Roll of the d4 and d20 rows marks exactly those rows' result boxes,
// without erasing; the paint that follows rewrites all eight boxes.
void RollTwoRows(void)
{
    SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDC_CHECK_D4, BN_CLICKED), 0);
    SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDC_CHECK_D20, BN_CLICKED), 0);
    SetWindowTextA(Control(IDC_RESULT_D6), "stale");
    SetWindowTextA(Control(IDC_RESULT_CUSTOM), "stale");
    UpdateWindow(MainWindow);
    LayerTestStartRecording();
    SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDC_ROLL, BN_CLICKED), 0);
    std::vector<LayerTestEvent> marks = InvalidateEvents(MainWindow);
    ASSERT_EQ(marks.size(), 2u);
    const int rows[2] = { 0, 5 };
    for (int k = 0; k < 2; k++) {
        RECT box;
        GetWindowRect(Control(DieRows[rows[k]].ResultId), &box);
        MapWindowPoints(NULL, MainWindow, (POINT *)&box, 2);
        ASSERT_TRUE(marks[k].HasRect);
        EXPECT_FALSE(marks[k].Erase) << "row " << rows[k];
        EXPECT_EQ(marks[k].Rect.left, box.left) << "row " << rows[k];
        EXPECT_EQ(marks[k].Rect.top, box.top) << "row " << rows[k];
        EXPECT_EQ(marks[k].Rect.right, box.right) << "row " << rows[k];
        EXPECT_EQ(marks[k].Rect.bottom, box.bottom) << "row " << rows[k];
    }
    UpdateWindow(MainWindow);
    LayerTestStopRecording();
    int paints = 0;
    for (const LayerTestEvent &e : ProcEvents(MainWindow))
        paints += e.Message == WM_PAINT;
    EXPECT_GE(paints, 1);
    // The words the first Roll tests are 39305 and 1503 (the engine's
    // reference figures): 39305 mod 4 + 1 and 1503 mod 20 + 1.
    static const char *texts[DIE_ROW_COUNT] = { "2", "0", "0", "0", "0", "4", "0", "0" };
    for (int k = 0; k < DIE_ROW_COUNT; k++)
        EXPECT_EQ(WindowText(Control(DieRows[k].ResultId)), texts[k]) << "row " << k;
}

TEST(MainWindowMessages, RollMarksOnlyRolledBoxesAndPaintRewritesAllBoxes)
{
    EXPECT_EQ(RunProgram(RollTwoRows), 0);
}

// The whole road through the layer: ticks, a typed sides value, Roll and
// its paint give the same figures on every start.
void RollEveryRow(void)
{
    for (int k = 0; k < DIE_ROW_COUNT; k++)
        LayerTestClick(Control(DieRows[k].CheckId));
    LayerTestType(Control(IDC_SIDES_CUSTOM), "6");
    LayerTestClick(Control(IDC_ROLL));
    UpdateWindow(MainWindow);
    static const char *expected[DIE_ROW_COUNT] = { "2", "4", "8", "6", "9", "15", "87", "1" };
    for (int k = 0; k < DIE_ROW_COUNT; k++)
        EXPECT_EQ(WindowText(Control(DieRows[k].ResultId)), expected[k]) << "row " << k;
}

TEST(MainWindowMessages, RollOfEveryRowShowsTheSeededFigures)
{
    EXPECT_EQ(RunProgram(RollEveryRow), 0);
}

} // namespace

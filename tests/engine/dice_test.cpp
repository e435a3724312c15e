// Die rows and the Roll command, through the engine's front-end operations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "dice.h"
#include "fake_frontend.h"
#include "rng.h"

namespace {

// Gives the text FormatRowResults writes for one row. The buffer starts out full of 'x', so the
// loop can tell a byte that was cleared from one that was never written: the test fails unless
// each byte from the end of the text up to RESULT_TEXT_SIZE is zero.
std::string RowText(int row)
{
    char buffer[RESULT_TEXT_SIZE];
    std::memset(buffer, 'x', sizeof buffer);
    FormatRowResults(row, buffer);
    for (size_t i = std::strlen(buffer); i < sizeof buffer; i++)
        EXPECT_EQ(buffer[i], 0) << "byte " << i << " behind the text of row " << row;
    return buffer;
}

// Going through RowText means that comparing all rows also checks the cleared bytes behind each
// text.
std::vector<std::string> AllTexts()
{
    std::vector<std::string> texts;
    for (int row = 0; row < DIE_ROW_COUNT; row++)
        texts.push_back(RowText(row));
    return texts;
}

void CheckAll() { for (DieRow &row : DieRows) row.Checked = 1; }

class Roll : public testing::Test {
protected:
    // Starts each test from the same seed with empty fields and records, so the expected rolls
    // don't depend on which tests ran before.
    void SetUp() override { StartFresh(); }
};

// The program's state is zero when it starts; InitEngine puts the rest in
// place, whatever an earlier run left there.
TEST(RowTable, InitEngineGivesLabelsSidesIdentifiersAndTheStartState)
{
    // Each field compared below first gets a value that no expected row holds, so one that
    // InitEngine leaves unwritten shows up.
    for (DieRow &row : DieRows) {
        row.Label = nullptr;
        row.Sides = row.CheckId = row.CountId = row.ResultId = -1;
        row.Checked = 1;
    }
    StartupSeedState = 12345;
    InitEngine();
    // The last row has no fixed number of sides: its Sides is 0 and its label stops at "d", since
    // a roll reads the sides from IDC_SIDES_CUSTOM.
    const struct { const char *label; int sides, check, count, result; } rows[] = {
        {"d4:", 4, IDC_CHECK_D4, IDC_COUNT_D4, IDC_RESULT_D4},
        {"d6:", 6, IDC_CHECK_D6, IDC_COUNT_D6, IDC_RESULT_D6},
        {"d8:", 8, IDC_CHECK_D8, IDC_COUNT_D8, IDC_RESULT_D8},
        {"d10:", 10, IDC_CHECK_D10, IDC_COUNT_D10, IDC_RESULT_D10},
        {"d12:", 12, IDC_CHECK_D12, IDC_COUNT_D12, IDC_RESULT_D12},
        {"d20:", 20, IDC_CHECK_D20, IDC_COUNT_D20, IDC_RESULT_D20},
        {"d100:", 100, IDC_CHECK_D100, IDC_COUNT_D100, IDC_RESULT_D100},
        {"d", 0, IDC_CHECK_CUSTOM, IDC_COUNT_CUSTOM, IDC_RESULT_CUSTOM},
    };
    for (int k = 0; k < DIE_ROW_COUNT; k++) {
        EXPECT_STREQ(DieRows[k].Label, rows[k].label);
        EXPECT_EQ(DieRows[k].Sides, rows[k].sides);
        EXPECT_EQ(DieRows[k].CheckId, rows[k].check);
        EXPECT_EQ(DieRows[k].CountId, rows[k].count);
        EXPECT_EQ(DieRows[k].ResultId, rows[k].result);
        EXPECT_EQ(DieRows[k].Checked, 0) << "row " << k;
    }
    // The 12345 set above must be gone. From state 1 the generator computes 1 * 214013 + 2531011 =
    // 2745024, whose bits from 16 up are 41.
    EXPECT_EQ(StartupSeedNext(), 41);
    EXPECT_EQ(IDC_ROLL, 100);
    EXPECT_EQ(IDC_ABOUT, 109);
    EXPECT_EQ(IDC_SIDES_CUSTOM, 117);
    EXPECT_EQ(IDC_HELP, 127);
}

TEST(ParseFieldNumber, Cases)
{
    // Leading white space is skipped, one sign is taken, and digits count up to the first other
    // character; with no digit there the result is 0. Bytes 0xA0 and 0x85 are not white space
    // here, whatever a locale may say. Their literals are split so that the 4 doesn't become part
    // of the hex escape.
    const struct { const char *text; int32_t value; } cases[] = {
        {"", 0}, {"0", 0}, {"00", 0}, {"7", 7}, {"42", 42}, {"99", 99},
        {" 4", 4}, {"\t4", 4}, {"\n4", 4}, {"\v4", 4}, {"\f4", 4}, {"\r4", 4},
        {"4x", 4}, {"x4", 0}, {"+4", 4}, {"-3", -3}, {"-9", -9}, {"--", 0}, {"+", 0},
        {"-", 0}, {"  ", 0}, {"5 7", 5}, {"\xA0" "4", 0}, {"\x85" "4", 0}, {"+-", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseFieldNumber(c.text), c.value) << "text \"" << c.text << "\"";
}

TEST(Flags, ToggleFollowsClicks)
{
    StartFresh();
    ToggleRowChecked(5);
    EXPECT_EQ(DieRows[5].Checked, 1);
    ToggleRowChecked(5);
    EXPECT_EQ(DieRows[5].Checked, 0);
    DieRows[2].Checked = 7;  // any value other than 1 toggles to 1
    ToggleRowChecked(2);
    EXPECT_EQ(DieRows[2].Checked, 1);
    for (int k : {0, 1, 3, 4, 6, 7})
        EXPECT_EQ(DieRows[k].Checked, 0) << "row " << k;
}

TEST_F(Roll, StartUpShowsZeroEverywhere)
{
    // An empty list is shown as "0", not as an empty text.
    EXPECT_EQ(AllTexts(), std::vector<std::string>(8, "0"));
}

TEST_F(Roll, FirstRollAllRowsCheckedSidesSix)
{
    CheckAll();
    SetFieldText(IDC_SIDES_CUSTOM, "6");
    RollCheckedRows();
    // The count fields are empty, so each row rolls once, in row order from one shared sequence.
    // The d4 row tests 39305, and 39305 mod 4 + 1 = 2; the d6 row tests 1503, and 1503 mod 6 + 1 =
    // 4.
    EXPECT_EQ(AllTexts(), (std::vector<std::string>{"2", "4", "8", "6", "9", "15", "87", "1"}));
    EXPECT_EQ(MarkedRows, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Every count field is read, then the custom row's sides before its count.
    EXPECT_EQ(FieldReads, (std::vector<int>{IDC_COUNT_D4, IDC_COUNT_D6, IDC_COUNT_D8,
        IDC_COUNT_D10, IDC_COUNT_D12, IDC_COUNT_D20, IDC_COUNT_D100, IDC_SIDES_CUSTOM,
        IDC_COUNT_CUSTOM}));
}

TEST_F(Roll, NineSixes)
{
    DieRows[1].Checked = 1;
    SetFieldText(IDC_COUNT_D6, "9");
    RollCheckedRows();
    EXPECT_EQ(RowText(1), "6,4,4,6,3,3,3,1,1");
    EXPECT_EQ(MarkedRows, std::vector<int>{1});
}

TEST_F(Roll, CountsThatRollOnce)
{
    // Each of these texts parses to 0, and a count of 0 rolls one die. Starting afresh in the loop
    // makes the first d6 value, 6, the right answer every time.
    for (const char *count : {"", "0", "00", "x4", " +", "-"}) {
        StartFresh();
        DieRows[1].Checked = 1;
        SetFieldText(IDC_COUNT_D6, count);
        RollCheckedRows();
        EXPECT_EQ(RowText(1), "6") << "count \"" << count << "\"";
    }
}

TEST_F(Roll, ShorterListAfterLongerHidesOldEntries)
{
    DieRows[5].Checked = 1;
    SetFieldText(IDC_COUNT_D20, "5");
    RollCheckedRows();
    EXPECT_EQ(RowText(5), "6,4,12,16,9");
    SetFieldText(IDC_COUNT_D20, "3");
    RollCheckedRows();
    // These are the sixth to eighth values of the d20 sequence: a second roll draws on from the
    // first. The 0 stored behind them ends the list.
    EXPECT_EQ(RowText(5), "15,7,13");
    EXPECT_EQ(DieRows[5].Results[3], 0);
    EXPECT_EQ(DieRows[5].Results[4], 9);  // left behind the end mark, never shown
}

TEST_F(Roll, UncheckedRowDrawsNothing)
{
    // d4 unchecked: the d6 row gets the values it would get alone.
    DieRows[1].Checked = 1;
    SetFieldText(IDC_COUNT_D4, "9");
    SetFieldText(IDC_COUNT_D6, "3");
    RollCheckedRows();
    EXPECT_EQ(RowText(0), "0");
    EXPECT_EQ(RowText(1), "6,4,4");
    EXPECT_EQ(MarkedRows, std::vector<int>{1});
}

TEST_F(Roll, NoRowCheckedChangesNothing)
{
    SetFieldText(IDC_SIDES_CUSTOM, "6");
    RollCheckedRows();
    EXPECT_TRUE(MarkedRows.empty());
    EXPECT_EQ(RngIndex, 0);
    EXPECT_EQ(AllTexts(), std::vector<std::string>(8, "0"));
}

TEST_F(Roll, UncheckingKeepsResultsAndRollsContinueTheSequence)
{
    DieRows[1].Checked = 1;
    RollCheckedRows();
    EXPECT_EQ(RowText(1), "6");
    ToggleRowChecked(1);
    // The d6 roll used steps 1 and 2 of the generator, so this row tests step 4, which is 1503:
    // 1503 mod 100 + 1 = 4.
    DieRows[6].Checked = 1;
    RollCheckedRows();
    EXPECT_EQ(RowText(1), "6");
    EXPECT_EQ(RowText(6), "4");  // the d100 sequence's second value
}

TEST_F(Roll, NegativeCountEmptiesListAndMarksRow)
{
    DieRows[3].Checked = 1;
    SetFieldText(IDC_COUNT_D10, "4");
    RollCheckedRows();
    // Makes sure there is a list to empty; otherwise the "0" expected below would prove nothing.
    ASSERT_NE(RowText(3), "0");
    int32_t index = RngIndex;
    MarkedRows.clear();
    SetFieldText(IDC_COUNT_D10, "-3");
    RollCheckedRows();
    EXPECT_EQ(RowText(3), "0");
    // A negative count draws nothing, yet the row is still marked because its shown text changes.
    EXPECT_EQ(RngIndex, index);
    EXPECT_EQ(MarkedRows, std::vector<int>{3});
}

TEST_F(Roll, TwoDigitCountRollsNine)
{
    DieRows[1].Checked = 1;
    SetFieldText(IDC_COUNT_D6, "99");
    RollCheckedRows();
    EXPECT_EQ(RowText(1), "6,4,4,6,3,3,3,1,1");
    // The count is capped at nine, and each die takes two generator steps when no value is
    // rejected: 9 * 2 = 18.
    EXPECT_EQ(RngIndex, 18);
}

TEST_F(Roll, OnlyFirstTwoCharactersCount)
{
    DieRows[1].Checked = 1;
    SetFieldText(IDC_COUNT_D6, "1234");  // read as "12": nine values
    RollCheckedRows();
    EXPECT_EQ(RowText(1), "6,4,4,6,3,3,3,1,1");
}

TEST_F(Roll, CustomSidesThatLeaveTheRowAlone)
{
    // Sides of zero or less skip the row before any draw or mark, unlike a negative count, which
    // empties and marks it. The count is a valid 3, so only the sides can be the cause.
    for (const char *sides : {"", "0", "00", "x", "-1", "-9", "-"}) {
        StartFresh();
        DieRows[7].Checked = 1;
        SetFieldText(IDC_SIDES_CUSTOM, sides);
        SetFieldText(IDC_COUNT_CUSTOM, "3");
        RollCheckedRows();
        EXPECT_EQ(RowText(7), "0") << "sides \"" << sides << "\"";
        EXPECT_TRUE(MarkedRows.empty()) << "sides \"" << sides << "\"";
        EXPECT_EQ(RngIndex, 0) << "sides \"" << sides << "\"";
    }
}

TEST_F(Roll, CustomSidesOneAndNinetyNine)
{
    DieRows[7].Checked = 1;
    SetFieldText(IDC_SIDES_CUSTOM, "1");
    SetFieldText(IDC_COUNT_CUSTOM, "9");
    RollCheckedRows();
    EXPECT_EQ(RowText(7), "1,1,1,1,1,1,1,1,1");

    SetFieldText(IDC_SIDES_CUSTOM, "99");
    // Field texts outlast a roll, so the count is still 9 and this checks 1800 values. A 0 among
    // them would also cut the shown list short.
    for (int roll = 0; roll < 200; roll++) {
        RollCheckedRows();
        for (int i = 0; i < MAX_ROLLS_PER_ROW; i++) {
            ASSERT_GE(DieRows[7].Results[i], 1);
            ASSERT_LE(DieRows[7].Results[i], 99);
        }
    }
}

TEST(Format, LongestTextIsThirtyFiveCharacters)
{
    StartFresh();
    for (int i = 0; i < MAX_ROLLS_PER_ROW; i++)
        DieRows[6].Results[i] = 100;
    // Nine numbers of three digits and eight commas make 27 + 8 = 35 characters, without the
    // terminating NUL.
    EXPECT_EQ(RowText(6), "100,100,100,100,100,100,100,100,100");
    EXPECT_EQ(RowText(6).size(), 35u);
    // The first 0 ends the list, so the 100s still stored behind it are not shown.
    DieRows[6].Results[2] = 0;
    EXPECT_EQ(RowText(6), "100,100");
}

}  // namespace

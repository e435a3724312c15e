// What the paints put on the screen, read back from the X server: the row
// labels stand at x = 40 with their tops at k * H on the window colour, and
// a row whose list a negative count emptied shows "0" again.
#include "program.h"
#include "../../ui/frontend.h"
#include "../../engine/dice.h"
#include "screen.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string.h>
#include <time.h>

namespace {

struct Pixels {
    int Dark[9];     // dark pixels in the lower half of each band, under the labels' "d"
    int Top[9];      // dark pixels in the upper half
    unsigned long Background;
};

// Reads the label column of the client area from the screen.
bool ReadLabels(Pixels *p)
{
    RECT origin;
    int H = MainTextMetrics.tmHeight;
    std::vector<unsigned long> pixels;
    // From x = 36 to 48: the window colour left of the labels, then the
    // "d" that every label begins with, and nothing of the sides field.
    const int left = 36, width = 12;
    if (!GetWindowRect(Control(IDC_CHECK_D4), &origin) ||
        !ReadScreen(origin.left + left, origin.top, width, 9 * H, &pixels))
        return false;
    for (int k = 0; k < 9; k++) {
        p->Dark[k] = p->Top[k] = 0;
        for (int y = k * H; y < (k + 1) * H; y++)
            for (int x = 4; x < width; x++) {
                unsigned long pixel = pixels[(size_t)y * width + x];
                int luminance = (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF)) / 3;
                if (luminance < 100)
                    (y < k * H + H / 2 ? p->Top : p->Dark)[k]++;
            }
    }
    p->Background = pixels[(size_t)(H / 2) * width + 1];
    return true;
}

bool LabelsShown(const Pixels &p)
{
    for (int k = 0; k < 8; k++)
        if (!p.Dark[k] || !p.Top[k])
            return false;
    return true;
}

void CheckLabels(void)
{
    Pixels p;
    UpdateWindow(MainWindow);
    // Another client's view of the screen: poll until the paint has reached it.
    for (int attempt = 0; attempt < 100; attempt++) {
        ASSERT_TRUE(ReadLabels(&p));
        if (LabelsShown(p))
            break;
        struct timespec pause = { 0, 20 * 1000 * 1000 };
        nanosleep(&pause, NULL);
    }
    for (int k = 0; k < 8; k++) {
        EXPECT_GT(p.Top[k], 0) << "row " << k << ": nothing in the upper half of its band";
        EXPECT_GT(p.Dark[k], 0) << "row " << k << ": nothing in the lower half of its band";
    }
    EXPECT_EQ(p.Dark[8] + p.Top[8], 0) << "the band at 8H stays empty";
    EXPECT_EQ(p.Background, 0xFFFFFFu) << "the window colour is white";
}

TEST(Paint, LabelsStandAtTheirRowsOnTheWindowColour)
{
    EXPECT_EQ(RunProgram(CheckLabels), 0);
}

void RollThenEmpty(void)
{
    char buffer[RESULT_TEXT_SIZE];
    SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDC_CHECK_D20, BN_CLICKED), 0);
    LayerTestType(Control(IDC_COUNT_D20), "3");
    SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDC_ROLL, BN_CLICKED), 0);
    UpdateWindow(MainWindow);
    FormatRowResults(5, buffer);
    EXPECT_EQ(WindowText(Control(IDC_RESULT_D20)), buffer);
    EXPECT_EQ(std::count(buffer, buffer + strlen(buffer), ','), 2) << buffer;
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

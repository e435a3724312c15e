// Start-up and the end of the program through the layer: a failed class
// registration, and keys that must not act on the main window as they
// would in a dialog or in the toolkit.
#include "program.h"
#include "../../ui/frontend.h"
#include <gtest/gtest.h>
#include <string.h>

namespace {

LRESULT CALLBACK OtherProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Had WinMain gone on to its message loop, this ends it with a code of
// its own.
void QuitAtOnce(void)
{
    PostQuitMessage(77);
}

// With the class name taken, WinMain ends at once with 1, a failure, and
// makes no window.
TEST(StartUp, FailedClassRegistrationEndsWithOne)
{
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = OtherProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "Vaskerel";
    ASSERT_NE(RegisterClassA(&wc), 0);
    MainWindow = NULL;
    LayerTestSetWaitHook(QuitAtOnce);
    LayerTestStartRecording();
    EXPECT_EQ(WinMain(GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWDEFAULT), 1);
    LayerTestStopRecording();
    LayerTestSetWaitHook(NULL);
    EXPECT_EQ(MainWindow, nullptr);
    EXPECT_EQ(LayerTestEventCount(), 0);
    LayerTestReset();
}

// GetMessageA fails with -1 (on Windows, for a bad handle or record): the
// loop ends, and WinMain must end with 1, not with a wParam that was never
// set.
void FailTheNextGetMessage(void)
{
    KeepOpen = true;
    LayerTestFailGetMessage();
}

TEST(StartUp, FailedGetMessageEndsWithOne)
{
    EXPECT_EQ(RunProgram(FailTheNextGetMessage), 1);
}

// Esc and Enter in the main window: no close, no command. Only a dialog
// turns them into commands, and the toolkit's closing on Esc is not the
// platform's.
void KeysDoNothing(void)
{
    static const int keys[] = { VK_ESCAPE, VK_RETURN, VK_TAB, ' ' };
    LayerTestClick(Control(IDC_COUNT_D4));
    for (int key : keys) {
        LayerTestStartRecording();
        LayerTestKey(key);
        LayerTestStopRecording();
        for (const LayerTestEvent &e : ProcEvents(MainWindow)) {
            EXPECT_NE(e.Message, WM_CLOSE) << "key " << key;
            EXPECT_NE(e.Message, WM_COMMAND) << "key " << key;
        }
        EXPECT_TRUE(IsWindowVisible(MainWindow)) << "key " << key;
    }
    EXPECT_EQ(WindowText(Control(IDC_COUNT_D4)), "");
}

TEST(MainWindowKeys, EscAndEnterDoNothing)
{
    EXPECT_EQ(RunProgram(KeysDoNothing), 0);
}

// The system font's stand-in, measured as Windows defines the metrics; at
// the 96 dpi of a bare X server its height is near the 16 pixels of the
// Windows system font.
void CheckSystemFont(void)
{
    TEXTMETRICA tm;
    HDC dc = GetDC(MainWindow);
    ASSERT_NE(dc, nullptr);
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    ReleaseDC(MainWindow, dc);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GE(tm.tmHeight, 14);
    EXPECT_LE(tm.tmHeight, 18);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GT(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    EXPECT_LT(tm.tmMaxCharWidth, 3 * tm.tmAveCharWidth);
    // What start-up measured is what a paint measures.
    EXPECT_EQ(MainTextMetrics.tmHeight, tm.tmHeight);
    EXPECT_EQ(MainTextMetrics.tmAveCharWidth, tm.tmAveCharWidth);
    EXPECT_EQ(MainTextMetrics.tmMaxCharWidth, tm.tmMaxCharWidth);
}

TEST(SystemFont, MetricsAreTheControlsFontsAsWindowsDefinesThem)
{
    EXPECT_EQ(RunProgram(CheckSystemFont), 0);
}

TEST(Resources, IconAndCursor)
{
    HINSTANCE instance = GetModuleHandleA(NULL);
    EXPECT_NE(LoadIconA(instance, MAKEINTRESOURCEA(IDI_ICON)), nullptr);
    EXPECT_EQ(LoadIconA(instance, MAKEINTRESOURCEA(999)), nullptr);
    EXPECT_NE(LoadCursorA(NULL, IDC_ARROW), nullptr);
}

} // namespace

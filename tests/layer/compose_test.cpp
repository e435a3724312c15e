// Composed characters with the X input method held back to the first key:
// real X key events (xdotool) in an X server of the test's own, whose
// keyboard has a dead acute, type dead acute and e into a count field,
// which must receive one WM_CHAR of é and refuse it, as it refuses any
// letter, and then take a 7. The click and these keys are the first input
// the program gets, so the input method opens on the way.
#include "program.h"
#include "../../resources/resource.h"
#include "../../ui/frontend.h"
#include <gtest/gtest.h>

#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <vector>

extern char **environ;

namespace {

WNDPROC FieldProc;
std::vector<WPARAM> Chars;
bool FieldFocused;
std::string TextSeen;
pid_t Typist;
time_t Deadline;

LRESULT CALLBACK RecordChars(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CHAR)
        Chars.push_back(wParam);
    return CallWindowProcA(FieldProc, hwnd, message, wParam, lParam);
}

void Watch(void *)
{
    if (Chars.size() < 2 && time(NULL) < Deadline) {
        LayerTestCallLater(0.05, Watch, NULL);
        return;
    }
    FieldFocused = GetFocus() == Control(IDC_COUNT_D4);
    TextSeen = WindowText(Control(IDC_COUNT_D4));
    PostMessageA(MainWindow, WM_CLOSE, 0, 0);
}

void TypeDeadAcuteE(void)
{
    HWND field = Control(IDC_COUNT_D4);
    FieldProc = (WNDPROC)SetWindowLongPtrA(field, GWLP_WNDPROC, (LONG_PTR)RecordChars);
    RECT r;
    GetWindowRect(field, &r);
    // The window may not be mapped on the server yet: a click before that
    // lands on the root window.
    std::string script = "timeout 5 xdotool search --sync --onlyvisible --name '^Vaskerel$' >/dev/null && "
                         "xdotool mousemove " + std::to_string((r.left + r.right) / 2) + " " +
                         std::to_string((r.top + r.bottom) / 2) +
                         " click 1 sleep 0.2 key dead_acute e 7";
    const char *argv[] = { "sh", "-c", script.c_str(), NULL };
    ASSERT_EQ(posix_spawnp(&Typist, "sh", NULL, NULL, (char **)argv, environ), 0);
    Deadline = time(NULL) + 6;
    KeepOpen = true;
    LayerTestCallLater(0.05, Watch, NULL);
}

TEST(ComposedKeys, DeadKeyComposesIntoTheFieldWhichRefusesIt)
{
    // A keyboard with a dead acute on the apostrophe key.
    ASSERT_EQ(system("xmodmap -e 'keysym apostrophe = dead_acute dead_diaeresis'"), 0);
    EXPECT_EQ(RunProgram(TypeDeadAcuteE), 0);
    int status = 0;
    if (Typist > 0)
        waitpid(Typist, &status, 0);
    EXPECT_EQ(status, 0) << "xdotool failed";
    EXPECT_TRUE(FieldFocused) << "the click focused the count field";
    ASSERT_EQ(Chars.size(), 2u) << "WM_CHAR messages the field received";
    EXPECT_EQ(Chars[0], 0xE9u) << "the dead acute and e, composed";
    EXPECT_EQ(Chars[1], (WPARAM)'7');
    EXPECT_EQ(TextSeen, "7") << "the field refuses the é and takes the 7";
}

} // namespace

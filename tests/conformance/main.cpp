// conformance.exe: every table, in one run.
#include "testwindows.h"

int main()
{
    static const TestCase *const groups[] = {
        WindowTests, PaintTests, EditTests, ButtonTests, DialogTests, TextTests, PlaceTests,
        FocusTests, QueueTests, LongsTests, BoxesTests, NULL
    };
    return RunTests(groups);
}

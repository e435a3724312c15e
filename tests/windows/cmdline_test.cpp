// What WinMain gets as its command line: the rest after the program's own
// name, quoted or not, and after the blanks that follow it.
#include <gtest/gtest.h>

#include <string>

#include "cmdline.h"

namespace {

struct Case {
    const char *Line;
    const char *Rest;
};

const Case Cases[] = {
    {"Vaskerel.exe", ""},
    {"Vaskerel.exe /x", "/x"},
    {"Vaskerel.exe    a b ", "a b "},
    {"Vaskerel.exe\t\ta", "a"},
    {"\"C:\\Program Files\\Vaskerel\\Vaskerel.exe\" -q", "-q"},
    {"\"C:\\Program Files\\Vaskerel.exe\"", ""},
    {"\"quoted\"rest", "rest"},
    {"\"unterminated quote", ""},
    {"\"\"  empty name", "empty name"},
    {"", ""},
    {"   leading blanks", "leading blanks"},
};

TEST(CommandLine, SkipsTheProgramNameAndTheBlanksAfterIt)
{
    for (const Case &c : Cases) {
        std::string line = c.Line;
        char *rest = SkipProgramName(&line[0]);
        EXPECT_STREQ(rest, c.Rest) << "[" << c.Line << "]";
        EXPECT_GE(rest, &line[0]);
        EXPECT_LE(rest, &line[0] + line.size());
    }
}

} // namespace

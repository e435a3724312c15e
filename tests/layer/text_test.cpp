// wsprintfA with Windows' rules, GetWindowTextA's cut at the buffer, and
// typed text cut only between characters.
#include <windows.h>
#include <layer_test.h>
#include "../../platform/backend.h"
#include <gtest/gtest.h>
#include <ctype.h>
#include <string.h>
#include <string>

namespace {

// Says which field of a FormatCase goes to wsprintfA and as what type: nothing, Number as int,
// Number as unsigned int, or Text.
enum ArgKind { NONE, INT, UINT_, TEXT };

struct FormatCase {
    const char *Format;
    ArgKind Kind;
    // Wide enough for both argument ranges, -2147483648 as well as 4294967295; the test narrows it
    // to 32 bits at the call.
    long long Number;
    const char *Text;
    const char *Expected;
};

// Each row's Expected gives the text and, through its strlen, the return value. Width counts the
// sign but precision does not: "%05d" with -42 gives "-0042", five characters in all.
const FormatCase Formats[] = {
    { "d100:", NONE, 0, NULL, "d100:" },
    { "", NONE, 0, NULL, "" },
    { "100%%", NONE, 0, NULL, "100%" },
    { "%d", INT, 0, NULL, "0" },
    { "%d", INT, 87, NULL, "87" },
    { "%d,", INT, 15, NULL, "15," },
    { "%d", INT, -42, NULL, "-42" },
    { "%d", INT, -2147483647LL - 1, NULL, "-2147483648" },
    { "%i", INT, 2147483647LL, NULL, "2147483647" },
    { "%ld", INT, 7, NULL, "7" },
    { "%5d", INT, 42, NULL, "   42" },
    { "%-5d|", INT, 42, NULL, "42   |" },
    { "%05d", INT, -42, NULL, "-0042" },
    { "%.3d", INT, 7, NULL, "007" },
    { "%u", UINT_, 4294967295LL, NULL, "4294967295" },
    { "%u", UINT_, 0, NULL, "0" },
    { "%x", UINT_, 255, NULL, "ff" },
    { "%X", UINT_, 0xABC, NULL, "ABC" },
    { "%#x", UINT_, 255, NULL, "0xff" },
    { "%08X", UINT_, 0xBEEF, NULL, "0000BEEF" },
    { "%c", INT, 'A', NULL, "A" },
    { "[%3c]", INT, 'z', NULL, "[  z]" },
    { "%s", TEXT, 0, "abc", "abc" },
    { "%s!", TEXT, 0, "", "!" },
    { "%.2s", TEXT, 0, "abc", "ab" },
    { "%-4s|", TEXT, 0, "ab", "ab  |" },
    { "%4s|", TEXT, 0, "ab", "  ab|" },
};

class Wsprintf : public testing::TestWithParam<FormatCase> {};

TEST_P(Wsprintf, FormatsAsWindowsDoes)
{
    const FormatCase &c = GetParam();
    // Larger than the 1024 bytes at which wsprintfA stops, so output up to that limit still fits.
    char buffer[1100];
    int length = 0;
    // Filled with a visible character so that a missing terminator is not hidden by a byte that
    // happened to be zero.
    memset(buffer, '~', sizeof buffer);
    // The casts matter: a variadic call passes each argument at its own type, and a bare long long
    // would not match what %d or %u reads.
    switch (c.Kind) {
    case NONE: length = wsprintfA(buffer, c.Format); break;
    case INT: length = wsprintfA(buffer, c.Format, (int)c.Number); break;
    case UINT_: length = wsprintfA(buffer, c.Format, (unsigned int)c.Number); break;
    case TEXT: length = wsprintfA(buffer, c.Format, c.Text); break;
    }
    EXPECT_STREQ(buffer, c.Expected) << "format " << c.Format;
    EXPECT_EQ(length, (int)strlen(c.Expected)) << "format " << c.Format;
}

// A case's name, from its format and its argument in letters, digits and
// underscores, to be typed after --gtest_filter= or ctest -R: "%-5d|" with
// 42 is pc_minus5d_bar_42.
std::string CaseName(const testing::TestParamInfo<FormatCase> &info)
{
    // Googletest takes only letters, digits and underscores in a parameter's name, so the signs
    // the formats use become words; a sign not listed here becomes a plain underscore.
    static const struct { char Sign; const char *Word; } words[] = {
        {'%', "pc_"}, {'-', "minus"}, {'.', "dot"}, {'#', "hash"}, {',', "_comma"},
        {'|', "_bar"}, {'[', "open_"}, {']', "_close"}, {':', "_colon"}, {'!', "_bang"},
    };
    const FormatCase &c = info.param;
    std::string name;
    for (const char *p = c.Format; *p; p++) {
        const char *word = NULL;
        for (const auto &w : words)
            if (w.Sign == *p)
                word = w.Word;
        if (word)
            name += word;
        else if (isalnum((unsigned char)*p))
            name += *p;
        else
            name += '_';
    }
    // The empty format adds no characters, and a test name may not be empty.
    if (name.empty())
        name = "empty";
    // The argument keeps rows with the same format apart, as names must be unique: "%d" with 0 and
    // with 87 become pc_d_0 and pc_d_87. Negating is done in long long, where 2147483648 fits.
    if (c.Kind == INT || c.Kind == UINT_)
        name += (c.Number < 0 ? "_minus" : "_") + std::to_string(c.Number < 0 ? -c.Number : c.Number);
    else if (c.Kind == TEXT)
        name += std::string("_") + (*c.Text ? c.Text : "empty");
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Wsprintf, testing::ValuesIn(Formats), CaseName);

TEST(WsprintfLimit, OutputStopsAt1024Bytes)
{
    static char buffer[4096], text[2001];
    memset(text, 'a', 2000);
    text[2000] = 0;
    int length = wsprintfA(buffer, "%s", text);
    // 1023 characters and the terminator make up the 1024 bytes; the returned length leaves the
    // terminator out.
    EXPECT_EQ(length, 1023);
    EXPECT_EQ(strlen(buffer), 1023u);
}

// Figures past 32 bits take the most that fits, as smaller ones past the
// limit do (conformance's text tests, which Wine passes too); a negative
// number's sign is not one of its precision's digits.
TEST(WsprintfLimit, FiguresBeyondAnIntTakeTheMostThatFits)
{
    // The expected text is Head, then Count times Fill, then Tail. In the first row 1022 spaces
    // and "7" fill all 1023 characters, so the bar is lost. 4294967297 is 2^32 + 1: a width
    // wrapped to 32 bits would be 1 and give "7|". The last row stays below the limit: 59 zeros
    // and the 7 are the 60 digits, and the minus comes on top.
    static const struct {
        const char *Format;
        int Number;
        const char *Head;
        char Fill;
        int Count;
        const char *Tail;
    } cases[] = {
        { "%4294967297d|", 7, "", ' ', 1022, "7" },
        { "%-99999999999999999999d|", 7, "7", ' ', 1022, "" },
        { "%.4294967297d|", 7, "", '0', 1022, "7" },
        { "%.60d|", -7, "-", '0', 59, "7|" },
    };
    for (const auto &c : cases) {
        static char buffer[2048];
        std::string want = std::string(c.Head) + std::string(c.Count, c.Fill) + c.Tail;
        // The buffer is static and shared by the cases, so refilling it keeps one case's output
        // from passing for the next one's.
        memset(buffer, '~', sizeof buffer);
        int length = wsprintfA(buffer, c.Format, c.Number);
        EXPECT_EQ(std::string(buffer), want) << c.Format;
        EXPECT_EQ(length, (int)want.size()) << c.Format;
    }
    static char buffer[2048];
    // For %s the precision is only an upper bound, so one just past the largest int lets the whole
    // "abc" through, and the bar follows.
    EXPECT_EQ(wsprintfA(buffer, "%.2147483648s|", "abc"), 4);
    EXPECT_STREQ(buffer, "abc|");
}

// A window of the test's own class with an EDIT child.
struct CutCase {
    // Limit is the buffer size passed in and counts the terminator; Returned does not.
    int Limit;
    int Returned;
    const char *Held;
};

// The text is five characters long, so 6 is the smallest limit that holds it whole; 5 leaves room
// for "1234" and the terminator.
const CutCase Cuts[] = {
    { 1, 0, "" },
    { 2, 1, "1" },
    { 3, 2, "12" },
    { 5, 4, "1234" },
    { 6, 5, "12345" },
    { 50, 5, "12345" },
};

LRESULT CALLBACK PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(GetWindowText, CutsAtTheBufferWithTheNul)
{
    WNDCLASSA wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "LayerTextTest";
    ASSERT_NE(RegisterClassA(&wc), 0);
    EXPECT_EQ(RegisterClassA(&wc), 0) << "a class is registered once";
    HWND top = CreateWindowExA(0, "LayerTextTest", "12345", WS_CAPTION, 0, 0, 200, 100, NULL, NULL,
                               GetModuleHandleA(NULL), NULL);
    ASSERT_NE(top, nullptr);
    HWND edit = CreateWindowExA(0, "EDIT", "12345", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 100,
                                20, top, (HMENU)(INT_PTR)5, GetModuleHandleA(NULL), NULL);
    ASSERT_NE(edit, nullptr);
    // The same cuts must hold for a top-level window's caption and for an EDIT control's text.
    for (HWND hwnd : { top, edit }) {
        for (const CutCase &c : Cuts) {
            char buffer[64];
            memset(buffer, '~', sizeof buffer);
            EXPECT_EQ(GetWindowTextA(hwnd, buffer, c.Limit), c.Returned) << "limit " << c.Limit;
            EXPECT_STREQ(buffer, c.Held) << "limit " << c.Limit;
        }
        // With a size of 0 there is no room even for a terminator, so the buffer must stay as it
        // was.
        char untouched[4] = { '~', '~', '~', 0 };
        EXPECT_EQ(GetWindowTextA(hwnd, untouched, 0), 0);
        EXPECT_STREQ(untouched, "~~~");
    }
    // A null text empties the control; the text is copied, not kept.
    char source[8] = "67";
    EXPECT_TRUE(SetWindowTextA(edit, source));
    // Changing the source after the call shows whether the control kept a pointer: it would then
    // read back "97".
    source[0] = '9';
    char buffer[8];
    EXPECT_EQ(GetWindowTextA(edit, buffer, sizeof buffer), 2);
    EXPECT_STREQ(buffer, "67");
    EXPECT_TRUE(SetWindowTextA(edit, NULL));
    EXPECT_EQ(GetWindowTextA(edit, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // Text typed in one piece longer than an input event holds keeps whole
    // characters: sixteen e acutes are 32 bytes of UTF-8, one too many.
    std::string acutes;
    for (int i = 0; i < 16; i++)
        acutes += "\xC3\xA9";
    CoreControlEvent(edit, CORE_CONTROL_TYPE, acutes.c_str(), 0, 0);
    LayerTestPump();
    char typed[64];
    GetWindowTextA(edit, typed, sizeof typed);
    // Fifteen characters take 30 bytes of UTF-8, and the sixteenth is dropped whole rather than
    // split. Read back, each is the single byte E9, not the two bytes that were typed.
    EXPECT_EQ(std::string(typed), std::string(15, '\xE9'));
    // Destroying the parent destroys its children too, so the edit's handle must no longer name a
    // window.
    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(edit));
    LayerTestReset();
}

} // namespace

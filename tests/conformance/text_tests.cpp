// wsprintfA at its limits: the output, its NUL included, takes at most
// 1,024 bytes, however wide or precise a field asks to be, and a field
// wider than that is the widest that fits, not cut before its end.
#include "testwindows.h"

#include <string.h>

static char Buffer[4096];

static void TestFormatLimits()
{
    static const char Text[] = "abc";
    // Each expected output is head, then fill copies of c, then tail.
    static const struct {
        const char *format;
        int number;          // the argument, unless text is set
        const char *text;
        const char *head;
        char c;
        int fill;
        const char *tail;
    } cases[] = {
        { "%.60d|", 7, NULL, "", '0', 59, "7|" },
        { "%#.60x|", 255, NULL, "0x", '0', 58, "ff|" },
        { "%.1022d|", 7, NULL, "", '0', 1021, "7|" },
        { "%.1023d|", 7, NULL, "", '0', 1022, "7" },
        { "%.2000d|", 7, NULL, "", '0', 1022, "7" },
        { "%.1100u|", 7, NULL, "", '0', 1022, "7" },
        { "%.99999999999d|", 7, NULL, "", '0', 1022, "7" },
        { "%1022d|", 7, NULL, "", ' ', 1021, "7|" },
        { "%2000d|", 7, NULL, "", ' ', 1022, "7" },
        { "%99999999999d|", 7, NULL, "", ' ', 1022, "7" },
        { "%-2000d|", 7, NULL, "7", ' ', 1022, "" },
        { "%01100d|", -5, NULL, "-", '0', 1021, "5" },
        { "%2000c|", 'z', NULL, "", ' ', 1022, "z" },
        { "%2000s|", 0, Text, "", ' ', 1020, "abc" },
        { "%-1500s|", 0, Text, "abc", ' ', 1020, "" },
    };
    static char expected[2048];
    for (const auto &c : cases) {
        int head = (int)strlen(c.head);
        strcpy(expected, c.head);
        memset(expected + head, c.c, (size_t)c.fill);
        strcpy(expected + head + c.fill, c.tail);
        int length = (int)strlen(expected);
        memset(Buffer, '~', sizeof Buffer);
        int got = c.text ? wsprintfA(Buffer, c.format, c.text) : wsprintfA(Buffer, c.format, c.number);
        CHECK(strcmp(Buffer, expected) == 0, "%s: %d characters ending in \"%s\", expected %d ending in \"%s\"",
              c.format, (int)strlen(Buffer), Buffer + (strlen(Buffer) > 8 ? strlen(Buffer) - 8 : 0),
              length, expected + (length > 8 ? length - 8 : 0));
        CHECK(Buffer[1024] == '~', "%s: wrote past the 1,024th byte", c.format);
        // Windows counts the characters stored, without the NUL; Wine
        // counts 1,024 once the output has reached the limit.
        int count = length == 1023 ? WINE_DIFFERS(1023, 1024) : length;
        CHECK_EQUAL(count, got, c.format);
    }
}

extern const TestCase TextTests[] = {
    { "wsprintfA's widths and precisions at the 1,024-byte limit", TestFormatLimits },
    { NULL, NULL }
};

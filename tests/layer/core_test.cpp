// The core's own arithmetic, where a slip would show only now and then:
// regions against a picture of the same pixels, MulDiv's rounding, and the
// ANSI code page with its best fit and its reading of malformed UTF-8.
#include "../../platform/core/core.h"
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string.h>
#include <utility>

namespace {

typedef std::set<std::pair<int, int>> Pixels;

void Paint(Pixels *p, const RECT &r, bool on)
{
    for (int y = r.top; y < r.bottom; y++)
        for (int x = r.left; x < r.right; x++) {
            if (on)
                p->insert({ x, y });
            else
                p->erase({ x, y });
        }
}

Pixels Covered(const Region &r)
{
    Pixels p;
    int area = 0;
    for (int i = 0; i < r.Count; i++) {
        Paint(&p, r.Rects[i], true);
        area += (r.Rects[i].right - r.Rects[i].left) * (r.Rects[i].bottom - r.Rects[i].top);
    }
    EXPECT_EQ(area, (int)p.size()) << "the region's rectangles overlap";
    return p;
}

// Adds and takes away rectangles in a fixed pseudo-random order; the
// region must cover exactly the pixels a picture does, or, once it has
// had to widen to its bounding box, at least those.
TEST(CoreRegion, MatchesAPictureOfTheSamePixels)
{
    unsigned seed = 12345;
    auto next = [&seed](int n) { seed = seed * 1103515245u + 12345u; return (int)((seed >> 16) % (unsigned)n); };
    for (int round = 0; round < 40; round++) {
        Region region;
        RegionEmpty(&region);
        Pixels picture;
        for (int step = 0; step < 8; step++) {
            RECT r = { next(30), next(30), 0, 0 };
            r.right = r.left + 1 + next(12);
            r.bottom = r.top + 1 + next(12);
            bool add = next(3) != 0;
            if (add)
                RegionAddRect(&region, &r);
            else
                RegionSubtractRect(&region, &r);
            Paint(&picture, r, add);
        }
        Pixels got = Covered(region);
        if (region.Count < CORE_REGION_MAX) {
            EXPECT_EQ(got, picture) << "round " << round;
        } else {
            for (const auto &p : picture)
                EXPECT_TRUE(got.count(p)) << "round " << round << ": lost " << p.first << "," << p.second;
        }
    }
}

TEST(CoreRegion, IntersectionKeepsOnlyTheCommonPart)
{
    Region region;
    RECT a = { 0, 0, 10, 10 }, b = { 20, 0, 30, 10 }, window = { 5, 5, 25, 8 };
    RegionSetRect(&region, &a);
    RegionAddRect(&region, &b);
    RegionIntersectRect(&region, &window);
    Pixels want;
    Paint(&want, { 5, 5, 10, 8 }, true);
    Paint(&want, { 20, 5, 25, 8 }, true);
    EXPECT_EQ(Covered(region), want);
}

// MulDiv rounds half away from zero, as dialog units need.
TEST(CoreMulDiv, RoundsHalfAwayFromZero)
{
    static const struct { int Number, Numerator, Denominator, Result; } cases[] = {
        { 63, 6, 4, 95 },  { 14, 13, 8, 23 }, { 1, 1, 2, 1 },  { -1, 1, 2, -1 },
        { 5, -3, 2, -8 },  { 7, 3, -2, -11 }, { 0, 5, 3, 0 },  { 1, 1, 0, -1 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(MulDiv(c.Number, c.Numerator, c.Denominator), c.Result)
            << c.Number << " * " << c.Numerator << " / " << c.Denominator;
}

// Text from the toolkit reaches the program in Windows-1252.
TEST(CoreAnsi, Utf8BecomesTheAnsiCodePageWithBestFit)
{
    static const struct { const char *Utf8, *Ansi; } cases[] = {
        { "7", "7" },
        { "\xEF\xBC\x99", "9" },               // fullwidth nine
        { "\xEF\xBC\x8D\x35", "-5" },           // fullwidth hyphen-minus
        { "\xE2\x80\x93", "\x96" },             // en dash, in 1252's upper half
        { "\xC3\xA9", "\xE9" },                 // e acute, as in Latin-1
        { "\xE2\x82\xAC", "\x80" },             // euro sign
        { "\xE4\xB8\x80", "?" },                // no fit at all
        { "\xFF", "?" },                        // not UTF-8
    };
    for (const auto &c : cases) {
        char ansi[16];
        AnsiFromUtf8(c.Utf8, -1, ansi, sizeof ansi);
        EXPECT_STREQ(ansi, c.Ansi) << c.Utf8;
    }
    char back[16];
    Utf8FromAnsi("\x80\xE9", 2, back, sizeof back);
    EXPECT_STREQ(back, "\xE2\x82\xAC\xC3\xA9");
}

// Each byte of a malformed sequence reads as one '?', and decoding goes on
// at the next byte; a well-formed character with no fit is one '?'.
TEST(CoreAnsi, EveryMalformedByteIsOneQuestionMark)
{
    static const struct { const char *Utf8; int Length; const char *Ansi; } cases[] = {
        { "\xC0\xB5\xC0\xB7", 4, "????" },       // overlong "57"
        { "7\xC0\x80" "8", 4, "7??8" },              // overlong NUL
        { "\xC1\xBF", 2, "??" },                    // overlong U+007F
        { "\xE0\x80\xB7", 3, "???" },               // overlong, three bytes
        { "\xE0\x9F\xBF", 3, "???" },               // overlong U+07FF
        { "\xF0\x8F\xBF\xBF", 4, "????" },          // overlong U+FFFF
        { "\xED\xA0\x80", 3, "???" },               // U+D800, a surrogate
        { "\xED\xBF\xBF", 3, "???" },               // U+DFFF
        { "\xF4\x90\x80\x80", 4, "????" },          // U+110000
        { "\xF7\xBF\xBF\xBF", 4, "????" },          // U+1FFFFF
        { "\xF8\x88\x80\x80\x80", 5, "?????" },     // the old five-byte form
        { "\xFE\xFF", 2, "??" },
        { "9\xE2\x82", 3, "9??" },                  // cut short at the end
        { "\xE2\x82" "7", 3, "??7" },                // cut short before ASCII
        { "\xF0\x9F\x98", 3, "???" },
        { "\x80\xBF" "5", 3, "??5" },                // stray continuation bytes
        { "\xC2\xA0", 2, "\xA0" },                  // the least two-byte value
        { "\xED\x9F\xBF", 3, "?" },                 // U+D7FF, before the surrogates
        { "\xEE\x80\x80", 3, "?" },                 // U+E000, after them
        { "\xF0\x90\x80\x80", 4, "?" },             // U+10000
        { "\xF4\x8F\xBF\xBF", 4, "?" },             // U+10FFFF, the greatest
    };
    for (const auto &c : cases) {
        char ansi[16];
        int n = AnsiFromUtf8(c.Utf8, c.Length, ansi, sizeof ansi);
        EXPECT_STREQ(ansi, c.Ansi) << testing::PrintToString(std::string(c.Utf8, c.Length));
        EXPECT_EQ(n, (int)strlen(c.Ansi));
    }
}

} // namespace

// The core's own arithmetic, where a slip would show only now and then:
// regions against a picture of the same pixels, MulDiv's rounding, and the
// ANSI code page with its best fit.
#include "../../platform/core/core.h"
#include <gtest/gtest.h>
#include <set>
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

} // namespace

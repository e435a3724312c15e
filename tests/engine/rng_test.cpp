// The random source against its reference figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_frontend.h"
#include "rng.h"

namespace {

std::vector<uint32_t> Steps(int n)
{
    std::vector<uint32_t> out;
    for (int i = 0; i < n; i++)
        out.push_back(RngStep());
    return out;
}

TEST(StartupSeed, FixedInitialStateGivesKnownValues)
{
    StartupSeedState = 1;
    std::vector<int32_t> got;
    for (int i = 0; i < 6; i++)
        got.push_back(StartupSeedNext());
    EXPECT_EQ(got, (std::vector<int32_t>{41, 18467, 6334, 26500, 19169, 15724}));
}

// From the largest positive state the very first step overflows: the state
// goes on modulo 2^32 and is held signed, and each value is bits 16 to 30 of
// it. The figures were worked out from x * 214013 + 2531011 in exact
// integer arithmetic.
TEST(StartupSeed, StateWrapsAsSignedAndGivesTheReferenceValues)
{
    const struct { int32_t State, Value; } first[] = {
        {-2145166650, 35}, {-198498703, 29739}, {221130608, 3374}, {-1417293709, 11141},
    };
    // The first step gives 0x7FFFFFFF * 214013 + 2531011, which is -2145166650 when held in 32
    // signed bits. Its low 31 bits are 2316998, and shifted right by 16 they give 35.
    StartupSeedState = 0x7FFFFFFF;
    int steps = 0;
    for (const auto &step : first) {
        steps++;
        EXPECT_EQ(StartupSeedNext(), step.Value) << "step " << steps;
        EXPECT_EQ(StartupSeedState, step.State) << "step " << steps;
    }
    // Four steps are done at this point. The loop makes calls 5 to 99999 and leaves steps at
    // 100000, so the call after it is number 100000.
    while (++steps < 100000)
        StartupSeedNext();
    EXPECT_EQ(StartupSeedNext(), 8153);
    EXPECT_EQ(StartupSeedState, 534340383);
}

TEST(FillGenerator, ValuesFromSeed41)
{
    RngFillSeed(41);
    std::vector<uint32_t> first;
    for (int i = 0; i < 6; i++)
        first.push_back(RngFillNext());
    EXPECT_EQ(first, (std::vector<uint32_t>{14198, 24272, 19073, 31404, 8304, 22163}));
    // Skips the rest of the first 250 draws. The six that follow are draws 251 to 256, which
    // decide the top bits of table words 0 to 5.
    for (int i = 6; i < 250; i++)
        RngFillNext();
    std::vector<uint32_t> topBitDraws;
    for (int i = 0; i < 6; i++)
        topBitDraws.push_back(RngFillNext());
    EXPECT_EQ(topBitDraws, (std::vector<uint32_t>{17754, 28221, 23887, 22321, 3211, 8106}));
}

TEST(Seeding, TableAfterSeed41)
{
    RngSeed(41);
    // Seeding takes two draws for each of the 250 words, one for the low 15 bits and a later one
    // for bit 15.
    EXPECT_EQ(RngFillState, 1378732133u);  // exactly 500 fill draws
    EXPECT_EQ(RngIndex, 0);

    // Word 0 comes from draw 14198, or 0x3776; draw 251 is 17754, above 16384, so bit 15 is set
    // and the word is 0xB776. Word 4 keeps 8304, or 0x2070, because its second draw is only 3211.
    const uint32_t head[] = {0xB776, 0xDED0, 0xCA81, 0xFAAC, 0x2070, 0x5693, 0xA9E8, 0xC626};
    for (int k = 0; k < 8; k++)
        EXPECT_EQ(RngTable[k], head[k]) << "word " << k;
    const uint32_t tail[] = {0xCF7A, 0x0E4A, 0x848F, 0xCEA4};
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(RngTable[246 + k], tail[k]) << "word " << 246 + k;
    // Word 3 + 11 * j has bit 15 - j set and all higher bits clear: 0xFAAC starts at bit 15,
    // 0x5AB5 at bit 14, and the last word is just 1. That staircase makes the 16 bit columns
    // linearly independent, so no bit of the output is a fixed XOR of others.
    const uint32_t diagonal[] = {0xFAAC, 0x5AB5, 0x2886, 0x1D84, 0x0DE4, 0x0798, 0x0298, 0x01B7,
                                 0x00CE, 0x0071, 0x0022, 0x0011, 0x000D, 0x0007, 0x0002, 0x0001};
    for (int j = 0; j < 16; j++)
        EXPECT_EQ(RngTable[3 + 11 * j], diagonal[j]) << "diagonal word " << 3 + 11 * j;

    int topBits = 0;
    uint64_t sum = 0;
    // The count and the sum also cover the words that the lists above leave out.
    for (uint32_t word : RngTable) {
        EXPECT_LE(word, 0xFFFFu);
        topBits += (word & 0x8000) != 0;
        sum += word;
    }
    EXPECT_EQ(topBits, 114);
    EXPECT_EQ(sum, 7699806u);
}

TEST(Seeding, TopBitTestIsStrictlyGreater)
{
    // Seed 161 draws exactly 16384 for word 49: the word keeps bit 15 clear.
    RngFillSeed(161);
    // Words 0 to 249 take their first draws and words 0 to 48 their second, so the next draw is
    // the one that decides bit 15 of word 49.
    for (int i = 0; i < 250 + 49; i++)
        RngFillNext();
    ASSERT_EQ(RngFillNext(), 16384u);
    RngSeed(161);
    EXPECT_EQ(RngTable[49], 0x65BEu);
}

TEST(Step, FirstTenAndWrapAround)
{
    RngSeed(41);
    EXPECT_EQ(Steps(10), (std::vector<uint32_t>{21640, 39305, 10913, 1503, 2097, 45951, 53220,
                                                43295, 43689, 9248}));
    EXPECT_EQ(RngIndex, 10);

    RngSeed(41);
    Steps(248);
    EXPECT_EQ(RngStep(), 53692u);       // step 249
    EXPECT_EQ(RngStep(), 58618u);       // step 250 renews word 249
    EXPECT_EQ(RngIndex, 0);
    // Worked out before the step, because the step overwrites word 0. Both words were already
    // renewed in the first pass.
    uint32_t expected = RngTable[0] ^ RngTable[103];
    EXPECT_EQ(RngStep(), 29951u);       // step 251 renews word 0 from word 103
    EXPECT_EQ(expected, 29951u);
    EXPECT_EQ(RngTable[0], 29951u);
}

TEST(Step, StreamRecurrenceHoldsFarOut)
{
    RngSeed(41);
    // The stream begins with the table as seeded, before any step. A step XORs a word with the one
    // 103 places on, which is 250 - 103 = 147 positions back in the stream; for m = 250 that is
    // x[0] ^ x[103].
    std::vector<uint32_t> x(RngTable, RngTable + 250);
    for (int m = 250; m < 5000; m++)
        x.push_back(RngStep());
    for (int m = 250; m < 5000; m++)
        ASSERT_EQ(x[m], x[m - 250] ^ x[m - 147]) << "position " << m;
}

struct BelowSequence {
    // The bound passed to RngBelow; the expected values are its results plus one, as a die shows
    // them.
    uint32_t n;
    std::vector<uint32_t> diePlusOne;
};

class BelowSequences : public testing::TestWithParam<BelowSequence> {};

TEST_P(BelowSequences, FromStartUpState)
{
    // The same stream is tested for each bound, so the sequences differ only in the remainder
    // taken.
    StartFresh();
    std::vector<uint32_t> got;
    for (size_t i = 0; i < GetParam().diePlusOne.size(); i++)
        got.push_back(RngBelow(GetParam().n) + 1);
    EXPECT_EQ(got, GetParam().diePlusOne);
}

INSTANTIATE_TEST_SUITE_P(Dice, BelowSequences, testing::Values(
    BelowSequence{6, {6, 4, 4, 6, 3, 3, 3, 1, 1, 1, 6, 2}},
    BelowSequence{100, {6, 4, 52, 96, 49, 75, 87, 53, 23, 65, 12, 86}},
    BelowSequence{4, {2, 4, 4, 4, 1, 3, 3, 1, 3}},
    BelowSequence{20, {6, 4, 12, 16, 9, 15, 7, 13, 3}}),
    [](const testing::TestParamInfo<BelowSequence> &info) { return "d" + std::to_string(info.param.n); });

TEST(Below, FirstCallUsesSecondStep)
{
    StartFresh();
    EXPECT_EQ(RngBelow(4), 1u);   // 39305 mod 4, not 21640
    EXPECT_EQ(RngIndex, 2);
}

TEST(Below, MixedBoundsInTurn)
{
    StartFresh();
    const uint32_t bounds[] = {4, 6, 8, 10, 12, 20, 100, 6};
    // The tested values are the even steps: 39305 mod 4 = 1, 1503 mod 6 = 3, 45951 mod 8 = 7,
    // 43295 mod 10 = 5 and 9248 mod 12 = 8. Changing the bound doesn't disturb the stream.
    const uint32_t expected[] = {1, 3, 7, 5, 8, 14, 86, 0};
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(RngBelow(bounds[i]), expected[i]) << "call " << i + 1 << " with n = " << bounds[i];
}

TEST(Below, RejectionAtCall153)
{
    // A value is accepted only below the last whole multiple of n, or small remainders would come
    // up too often. That limit is 65500 for 100 and 65439 for 99, so both reject 65512, and 53736
    // leaves 36 and 78.
    const struct { uint32_t n; uint32_t result; } cases[] = {{100, 36}, {99, 78}};
    for (const auto &c : cases) {
        StartFresh();
        for (int i = 0; i < 152; i++) {
            int32_t before = RngIndex;
            RngBelow(c.n);
            ASSERT_EQ(RngIndex, (before + 2) % 250) << "call " << i + 1 << " needed a retry";
        }
        int32_t before = RngIndex;
        EXPECT_EQ(RngBelow(c.n), c.result) << "n = " << c.n;
        // Each try takes two steps, so one retry moves the index by four.
        EXPECT_EQ(RngIndex, (before + 4) % 250);
        // The two values tested were 65512 (rejected) and 53736.
        EXPECT_EQ(RngTable[(before + 1) % 250], 65512u);
        EXPECT_EQ(RngTable[(before + 3) % 250], 53736u);
    }
}

TEST(Below, OneAndOutOfRangeBounds)
{
    StartFresh();
    for (int i = 0; i < 1000; i++)
        ASSERT_EQ(RngBelow(1), 0u);

    // No quotient for 0, and no acceptable draw above 65535: 0 at once, no step.
    for (uint32_t n : {0u, 65536u, 0xFFFFFFFFu, (uint32_t)-5}) {
        int32_t before = RngIndex;
        EXPECT_EQ(RngBelow(n), 0u) << "n = " << n;
        EXPECT_EQ(RngIndex, before) << "n = " << n;
    }
}

TEST(Below, ResultIsTheTestedValueModuloEveryBound)
{
    // The remainder comes from a cached reciprocal: check it against plain
    // division for every bound, alternating bounds so the cache is renewed.
    StartFresh();
    for (uint32_t n = 1; n <= 0xFFFF; n++) {
        // Pairs each bound with its complement to 65536, so each bound from 1 to 65535 comes up
        // twice. At 32768 both are equal, which also tests the same bound twice in a row.
        for (uint32_t bound : {n, 0x10000u - n}) {
            uint32_t got = RngBelow(bound);
            // RngIndex points at the next word to renew, so the accepted value is one place back.
            // Adding the table size first turns index 0 into 249 instead of -1.
            uint32_t tested = RngTable[(RngIndex + RNG_TABLE_SIZE - 1) % RNG_TABLE_SIZE];
            ASSERT_EQ(got, tested % bound) << "n = " << bound;
        }
    }
}

}  // namespace

/*
 * Checks small helpers: number texts, a point read from attributes, row layout, weighted picks and
 * the drawing of spells. The random tests run on the shared generator behind GameRand(), which
 * SeededRandom puts into a known state. Some then expect exact results, and others count draws by
 * replaying a separate iRandomGen from the same seed, so an extra draw or a changed order of draws
 * breaks them. The spell tests also overwrite the shared SPELL_DESCRIPTORS table, which their
 * fixture resets before and after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "core/Helpers.h"
#include "core/SpellDesc.h"
#include "support/SeededRandom.h"

namespace {

using testing_support::SeededRandom;

TEST(NumberTexts, WriterNumbers) {
    EXPECT_EQ(sh_uint(4294967295u).ToStd(), L"4294967295");
    // Written as a subtraction because 2147483648 does not fit an int, so putting a minus before
    // it would give a wider type.
    EXPECT_EQ(sh_int(-2147483647 - 1).ToStd(), L"-2147483648");
    EXPECT_EQ(sh_int(0).ToStd(), L"0");
    // The printf forms they stand for, at every change of length.
    for (const int32_t value : {1, 9, 10, 99, 100, 65535, 1000000000, 2147483647, -1, -9, -10, -12345}) {
        EXPECT_EQ(sh_int(value).ToStd(), iFormat(L"%d", value).ToStd());
        EXPECT_EQ(sh_uint(static_cast<uint32_t>(value)).ToStd(), iFormat(L"%u", static_cast<uint32_t>(value)).ToStd());
    }
}

TEST(NumberTexts, ShortAndSuffixed) {
    struct Case {
        int32_t value;
        const wchar_t* shortText;
        const wchar_t* plain;
        const wchar_t* plus;
    };
    // Digits are dropped, not rounded: 99999 gives 99K. FormatShortNumber shortens from 1000 on,
    // FormatNumber from 100000 on, and the latter still writes 1000000 as 1000K. Negative numbers
    // are written in full, and zero gets no plus sign.
    const Case cases[] = {
        {0, L"0", L"0", L"0"},
        {-5, L"-5", L"-5", L"-5"},
        {999, L"999", L"999", L"+999"},
        {1000, L"1K", L"1000", L"+1000"},
        {99999, L"99K", L"99999", L"+99999"},
        {100000, L"100K", L"100K", L"+100K"},
        {999999, L"999K", L"999K", L"+999K"},
        {1000000, L"1M", L"1000K", L"+1000K"},
        {123456789, L"123M", L"123M", L"+123M"},
        {-200000, L"-200000", L"-200000", L"-200000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatShortNumber(c.value).ToStd(), c.shortText);
        EXPECT_EQ(FormatNumber(c.value, false).ToStd(), c.plain);
        EXPECT_EQ(FormatNumber(c.value, true).ToStd(), c.plus);
    }
}

TEST(PointFromAttributes, MissingOrBadIsZero) {
    Attributes a;
    a.emplace(iWideString(L"x"), iWideString(L"12"));
    a.emplace(iWideString(L"y"), iWideString(L"-3"));
    EXPECT_EQ(PointFromXY(a), iPoint(12, -3));
    Attributes b;
    b.emplace(iWideString(L"x"), iWideString(L"abc"));
    // x is not a number and y is absent; either way the coordinate becomes 0.
    EXPECT_EQ(PointFromXY(b), iPoint(0, 0));
}

TEST(RowLayout, CentredRow) {
    // The expected values follow centre + (index - (count - 1) / 2) * step. The last of four with
    // step 4 sits at 1.5 * 4 = 6.
    EXPECT_FLOAT_EQ(getXPos(7.0f, 3.0f, 0, 1), 7.0f);
    EXPECT_FLOAT_EQ(getXPos(0.0f, 10.0f, 0, 2), -5.0f);
    EXPECT_FLOAT_EQ(getXPos(0.0f, 10.0f, 1, 2), 5.0f);
    EXPECT_FLOAT_EQ(getXPos(100.0f, 20.0f, 0, 3), 80.0f);
    EXPECT_FLOAT_EQ(getXPos(100.0f, 20.0f, 2, 3), 120.0f);
    EXPECT_FLOAT_EQ(getXPos(0.0f, 4.0f, 3, 4), 6.0f);
}

TEST(RowLayout, RectsInRows) {
    // Two widths of 4 fill 8 of 10, so the third size wraps below the tallest of its row, to y =
    // 3. The fourth needs the full width and wraps again, to 3 + 1 = 4, and the total height is 4
    // + 5 = 9.
    const std::vector<iSize> sizes = {{4, 2}, {4, 3}, {4, 1}, {10, 5}};
    EXPECT_EQ(GetRectOffset(10, sizes, 0), iPoint(0, 0));
    EXPECT_EQ(GetRectOffset(10, sizes, 1), iPoint(4, 0));
    EXPECT_EQ(GetRectOffset(10, sizes, 2), iPoint(0, 3));
    EXPECT_EQ(GetRectOffset(10, sizes, 3), iPoint(0, 4));
    EXPECT_EQ(GetRectsHeight(10, sizes), 9);
    EXPECT_EQ(GetRectsHeight(10, {}), 0);
}

TEST(WeightedPick, NeverPicksZeroWeights) {
    SeededRandom seeded(7);
    const uint8_t weights[] = {0, 5, 0, 5};
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) seen.insert(CalcRandValue(weights, 4));
    EXPECT_EQ(seen, (std::set<int32_t>{1, 3}));
}

TEST(WeightedPick, NothingToPickDrawsNothing) {
    SeededRandom seeded(99);
    const uint8_t zeros[] = {0, 0};
    EXPECT_EQ(CalcRandValue(zeros, 2), -1);
    EXPECT_EQ(CalcRandValue(zeros, 0), -1);
    EXPECT_EQ(CalcRandValue(nullptr, 3), -1);
    // The state still equals the seed, so none of the three calls used up a random number.
    EXPECT_EQ(GameRand().State(), 99u);
}

TEST(WeightedPick, ExactDrawAndWeights) {
    SeededRandom seeded(1);
    // The first draw is 41: 41 mod 60 = 41, past 10 + 30 into the third entry.
    const uint8_t weights[] = {10, 30, 20};
    // The running totals 10, 40 and 60 split the range into 0-9, 10-39 and 40-59, one part for
    // each entry.
    EXPECT_EQ(CalcRandValue(weights, 3), 2);
    // 18467 mod 60 = 47.
    EXPECT_EQ(CalcRandValue(weights, 3), 2);
    // 6334 mod 60 = 34.
    EXPECT_EQ(CalcRandValue(weights, 3), 1);
}

TEST(StartingExperience, StaysInRange) {
    SeededRandom seeded(3);
    for (int i = 0; i < 500; ++i) {
        const uint32_t v = InitialExpPts();
        ASSERT_GE(v, 50u);
        ASSERT_LE(v, 149u);
    }
    GameRand().SetState(1);
    EXPECT_EQ(InitialExpPts(), 91u);  // 50 + 41
}

class SelectSpellsTest : public testing::Test {
protected:
    void SetUp() override {
        ResetSpellDescriptors();
        // Spells 0-9: combat, level 0, school 0; 10-19: overland, level 1, school 1;
        // the rest combat, level 2, school 2.
        for (int s = 0; s < MSP_COUNT; ++s) {
            // A reference, so the writes below change the shared table itself and have to be
            // undone in TearDown.
            SPELL_DESCRIPTOR& row = SPELL_DESCRIPTORS[s];
            row.type = s < 10 ? 1 : (s < 20 ? 0 : 1);
            row.level = s < 10 ? 0 : (s < 20 ? 1 : 2);
            row.school = s < 10 ? 0 : (s < 20 ? 1 : 2);
        }
    }
    void TearDown() override { ResetSpellDescriptors(); }
};

TEST_F(SelectSpellsTest, DrawsDistinctAdmittedSpells) {
    SeededRandom seeded(5);
    std::vector<uint16_t> out = {44};
    // Bit n of a mask admits value n: 0x02 admits type 1, and 0x01 admits level 0 or school 0.
    // That leaves spells 0 to 9 as candidates.
    const iSpellFilter filter = MakeSpellFilter(0x02, 0x01, 0x01);  // combat, level 0, school 0
    // The result is the size of the whole list, 1 + 3 = 4, not the number of spells added.
    EXPECT_EQ(SelectSpells(out, filter, 3, MSP_INVALID), 4u);
    EXPECT_EQ(out[0], 44) << "appends to what is there";
    const std::set<uint16_t> picked(out.begin() + 1, out.end());
    EXPECT_EQ(picked.size(), 3u);
    for (uint16_t s : picked) EXPECT_LT(s, 10);
    iRandomGen replay(5);
    for (int i = 0; i < 3; ++i) replay.Rand();
    EXPECT_EQ(GameRand().State(), replay.State()) << "one draw per spell";
}

TEST_F(SelectSpellsTest, ExactSequence) {
    SeededRandom seeded(1);
    // The last candidate moves into the place of the picked one and the list shrinks by one. That
    // keeps the picks distinct, and the expected sequence depends on exactly this order.
    std::vector<uint16_t> out;
    // Candidates 0..9. Draw 41 % 10 = 1 -> 1, candidates [0,9,2..8];
    // 18467 % 9 = 8 -> 8; candidates [0,9,2,3,4,5,6,7]; 6334 % 8 = 6 -> 6.
    SelectSpells(out, MakeSpellFilter(0x02, 0x01, 0x01), 3, MSP_INVALID);
    EXPECT_EQ(out, (std::vector<uint16_t>{1, 8, 6}));
}

TEST_F(SelectSpellsTest, ForcedSpellGoesInOnceAtARandomPlace) {
    SeededRandom seeded(11);
    std::vector<uint16_t> out;
    // The forced spell is admitted by the filter too; it still appears once.
    EXPECT_EQ(SelectSpells(out, MakeSpellFilter(0x02, 0x01, 0x01), 3, static_cast<MAGIC_SPELL>(4)), 3u);
    // The forced spell takes one of the three places, so two come from the filter.
    EXPECT_EQ(std::count(out.begin(), out.end(), 4), 1);
    iRandomGen replay(11);
    for (int i = 0; i < 3; ++i) replay.Rand();
    EXPECT_EQ(GameRand().State(), replay.State()) << "two picks and one placement";

    // The forced spell need not pass the filter.
    out.clear();
    // The filter admits spells 10 to 19, so 30 can get in only by being forced.
    SelectSpells(out, MakeSpellFilter(0x01, 0x02, 0x02), 2, static_cast<MAGIC_SPELL>(30));
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(std::count(out.begin(), out.end(), 30), 1);
}

TEST_F(SelectSpellsTest, AskingForMoreThanThereIsStopsAtTheCandidates) {
    SeededRandom seeded(2);
    std::vector<uint16_t> out;
    EXPECT_EQ(SelectSpells(out, MakeSpellFilter(0x01, 0x02, 0x02), 50, MSP_INVALID), 10u);
    // The list still holds the ten spells of the call before; nothing is added to it.
    EXPECT_EQ(SelectSpells(out, MakeSpellFilter(0x00, 0xFF, 0xFF), 3, MSP_INVALID), 10u) << "no type admitted";
    out.clear();
    // A forced spell goes in even when none are asked for.
    EXPECT_EQ(SelectSpells(out, MakeSpellFilter(0x02, 0x01, 0x01), 0, static_cast<MAGIC_SPELL>(3)), 1u);
    EXPECT_EQ(out, (std::vector<uint16_t>{3}));
}

TEST_F(SelectSpellsTest, LevelsOutsideTheMaskBytesAreNeverAdmitted) {
    // A mask byte has bits 0 to 7, so levels 9 and -1 match no bit even in 0xFF. Of the 46 spells
    // asked for, those two drop out and 44 remain.
    SPELL_DESCRIPTORS[0].level = 9;
    SPELL_DESCRIPTORS[1].level = -1;
    SeededRandom seeded(2);
    std::vector<uint16_t> out;
    SelectSpells(out, MakeSpellFilter(0xFF, 0xFF, 0xFF), 46, MSP_INVALID);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0), 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), 1), 0);
    EXPECT_EQ(out.size(), 44u);
}

}  // namespace

/*
 * Checks the set of seven resource amounts: its arithmetic, the affordability count, and its XML
 * form. The helpers Set and Amounts turn a short list into a set and a set into a plain vector, so
 * whole sets can be compared at once. Loading goes element by element into an existing set and
 * reports bad types through the log; writing adds child elements to an element the caller has
 * opened. The table INITIAL_RESOURCES is global, so the test that changes it also resets it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/MineralSet.h"
#include "support/LogCapture.h"
#include "support/RecordingXmlBuilder.h"

namespace {

using testing_support::LogCapture;

// Resources not named keep the 0 of a new set; if one is named twice, the later amount stays.
iMineralSet Set(std::initializer_list<std::pair<int, int32_t>> amounts) {
    iMineralSet s;
    for (const auto& [m, v] : amounts) s[m] = v;
    return s;
}

// Lists the amounts in index order: gold, ore, wood, mercury, gems, crystal, sulfur.
std::vector<int32_t> Amounts(const iMineralSet& s) {
    std::vector<int32_t> out;
    for (int m = 0; m < MINERAL_COUNT; ++m) out.push_back(s[m]);
    return out;
}

TEST(MineralSet, NewSetHoldsSevenZeros) {
    const iMineralSet s;
    EXPECT_EQ(Amounts(s), std::vector<int32_t>(7, 0));
    EXPECT_TRUE(s.IsZero());
    XMLSavable* savable = new iMineralSet(Set({{MINERAL_ORE, 3}}));
    delete savable;  // destroyed through its savable base
}

TEST(MineralSet, ArithmeticIsPerResourceAndNeverClamps) {
    const iMineralSet a = Set({{MINERAL_GOLD, 100}, {MINERAL_SULFUR, -2}});
    EXPECT_EQ(Amounts(-a), (std::vector<int32_t>{-100, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(Amounts(a * 3), (std::vector<int32_t>{300, 0, 0, 0, 0, 0, -6}));
    const iMineralSet treasury = Set({{MINERAL_GOLD, 50}});
    // Paying a cost is adding its negative: 50 + -100 leaves -50 gold, with no floor at 0.
    EXPECT_EQ(Amounts(treasury + -a), (std::vector<int32_t>{-50, 0, 0, 0, 0, 0, 2}));
    EXPECT_TRUE(a == Set({{MINERAL_GOLD, 100}, {MINERAL_SULFUR, -2}}));
    EXPECT_FALSE(a == treasury);
    // Amounts from files may be extreme: they wrap instead of overflowing.
    const iMineralSet extreme = Set({{MINERAL_GEMS, INT_MIN}, {MINERAL_ORE, INT_MAX}});
    // 2^31 does not fit, so negating INT_MIN gives INT_MIN again. Doubling INT_MAX gives 2^32 - 2,
    // which wraps to -2.
    EXPECT_EQ((-extreme)[MINERAL_GEMS], INT_MIN);
    EXPECT_EQ((extreme * 2)[MINERAL_ORE], -2);
    EXPECT_EQ((extreme + extreme)[MINERAL_ORE], -2);
}

TEST(MineralSet, HasCountsWholeCoverings) {
    struct Case {
        iMineralSet have, cost;
        int expected;
        const char* why;
    };
    // Has gives the number of times the cost can be paid in full. In the first row gold allows
    // 1000 / 300 = 3 and ore 10 / 4 = 2, so the answer is 2. Resources with a cost of 0 set no
    // limit, but a negative amount in one of them still makes the answer 0, and so does a cost
    // that is 0 throughout.
    const Case cases[] = {
        {Set({{0, 1000}, {1, 10}}), Set({{0, 300}, {1, 4}}), 2, "the scarcest resource decides"},
        {Set({{0, 1000}, {1, 10}}), Set({{0, 300}, {1, 11}}), 0, "one resource short"},
        {Set({{0, 1000}, {1, 10}}), iMineralSet(), 0, "a cost of nothing"},
        {Set({{0, 1000}, {2, -1}}), Set({{0, 100}}), 0, "a negative amount against a cost of 0"},
        {Set({{6, 9}}), Set({{6, 3}}), 3, "the last resource"},
        {Set({{0, 7}}), Set({{0, 7}}), 1, "exactly once"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.have.Has(c.cost), c.expected) << c.why;
}

TEST(MineralSet, LoadFromXmlReadsMineralElements) {
    struct Case {
        const wchar_t* path;
        const wchar_t* type;  // null: no attribute
        const wchar_t* count;
        int mineral;  // -1: nothing changes
        int32_t expected;
        size_t warnings;
    };
    // A name in capitals loads without a warning. A number is taken as the index with one warning,
    // and a missing Type lands on gold, index 0, with one as well. The numbers 7 and -1 lie
    // outside 0 to 6, so they change nothing and warn twice. A missing Count reads as 0. Only the
    // exact path "Mineral" is looked at; other paths are passed over in silence.
    const Case cases[] = {
        {L"Mineral", L"WOOD", L"5", MINERAL_WOOD, 5, 0},
        {L"Mineral", L"CRYSTAL", L"-40", MINERAL_CRYSTAL, -40, 0},
        {L"Mineral", L"4", L"2", MINERAL_GEMS, 2, 1},
        {L"Mineral", L"gold", L"9", MINERAL_GOLD, 9, 1},
        {L"Mineral", L"ORE", nullptr, MINERAL_ORE, 0, 0},
        {L"Mineral", nullptr, L"8", MINERAL_GOLD, 8, 1},
        {L"Mineral", L"7", L"3", -1, 0, 2},
        {L"Mineral", L"-1", L"3", -1, 0, 2},
        {L"Minerals", L"WOOD", L"3", -1, 0, 0},
        {L"Player.Mineral", L"WOOD", L"3", -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(iWideString(c.path).toUTF().Std() + " " + (c.type ? iWideString(c.type).toUTF().Std() : "-"));
        // Starts from 11 everywhere, so an amount set to 0, as in the ORE row, can be told from
        // one left alone.
        iMineralSet s = Set({{0, 11}, {1, 11}, {2, 11}, {3, 11}, {4, 11}, {5, 11}, {6, 11}});
        Attributes attributes;
        if (c.type) attributes.emplace(L"Type", c.type);
        if (c.count) attributes.emplace(L"Count", c.count);
        LogCapture log;
        s.LoadFromXML(c.path, attributes, false);
        for (int m = 0; m < MINERAL_COUNT; ++m) EXPECT_EQ(s[m], m == c.mineral ? c.expected : 11) << m;
        EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), c.warnings) << log.Dump();
        EXPECT_EQ(log.Problems(), c.warnings) << log.Dump();
    }
}

// An element replaces the amount instead of adding to it: 4 and then 6 leave 6, not 10.
TEST(MineralSet, LaterElementForTheSameResourceWins) {
    iMineralSet s;
    s.LoadFromXML(L"Mineral", Attributes{{L"Type", L"MERCURY"}, {L"Count", L"4"}}, true);
    s.LoadFromXML(L"Mineral", Attributes{{L"Type", L"MERCURY"}, {L"Count", L"6"}}, true);
    EXPECT_EQ(Amounts(s), (std::vector<int32_t>{0, 0, 0, 6, 0, 0, 0}));
}

TEST(MineralSet, WritesOneMineralElementPerAmountThatIsNotZero) {
    struct Case {
        iMineralSet set;
        const char* record;
    };
    // Elements come out in index order whatever order the amounts were set in: the fourth row
    // names sulfur first, yet gold is written first. Zeros are left out, so an empty set adds
    // nothing and Owner closes itself.
    const Case cases[] = {
        {Set({{MINERAL_WOOD, 5}}), "<Owner><Mineral Type=\"WOOD\" Count=\"5\"/></Owner>"},
        {Set({{MINERAL_GOLD, 500}}), "<Owner><Mineral Type=\"GOLD\" Count=\"500\"/></Owner>"},
        {iMineralSet(), "<Owner/>"},
        {Set({{MINERAL_SULFUR, INT_MIN}, {MINERAL_GOLD, -7}, {MINERAL_CRYSTAL, INT_MAX}}),
         "<Owner><Mineral Type=\"GOLD\" Count=\"-7\"/><Mineral Type=\"CRYSTAL\" Count=\"2147483647\"/>"
         "<Mineral Type=\"SULFUR\" Count=\"-2147483648\"/></Owner>"},
        {Set({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}}),
         "<Owner><Mineral Type=\"GOLD\" Count=\"1\"/><Mineral Type=\"ORE\" Count=\"2\"/>"
         "<Mineral Type=\"WOOD\" Count=\"3\"/><Mineral Type=\"MERCURY\" Count=\"4\"/>"
         "<Mineral Type=\"GEMS\" Count=\"5\"/><Mineral Type=\"CRYSTAL\" Count=\"6\"/>"
         "<Mineral Type=\"SULFUR\" Count=\"7\"/></Owner>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        testing_support::RecordingXmlBuilder b;
        b.StartElement(L"Owner");
        c.set.WriteToXML(b);
        // The record leaves the caller's element open: this lands on it.
        EXPECT_EQ(b.OpenDepth(), 1u);
        b.EndElement();
        EXPECT_EQ(b.Text(), c.record);
        EXPECT_EQ(b.Misplaced(), 0u);
    }
}

TEST(InitialResources, TenSetsOfZerosAndReset) {
    for (const auto& row : INITIAL_RESOURCES)
        for (const iMineralSet& set : row) EXPECT_TRUE(set.IsZero());
    // Changes the global table on purpose; without the reset below, later tests in this process
    // would see the 10.
    INITIAL_RESOURCES[1][DIFF_IMPOSSIBLE][MINERAL_GOLD] = 10;
    ResetInitialResources();
    EXPECT_TRUE(INITIAL_RESOURCES[1][DIFF_IMPOSSIBLE].IsZero());
}

}  // namespace

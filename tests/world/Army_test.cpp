/*
 * Exercises creature stacks and the six-slot army directly: sizes and upgrades, adding, removing
 * and joining, the queries on speed, power, morale and fear, and the way to XML and back. The last
 * cases cover type names and the reading and sizing an army owner passes on to its army. Tests
 * fill the rows they need in the shared CREAT_DESC table, and the fixture resets the game state
 * around them. Random sizes are checked against a twin generator with the same seed or against
 * their range, and an unchanged generator state proves that nothing was drawn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/CreatureDesc.h"
#include "core/EnumNames.h"
#include "core/Random.h"
#include "core/XmlBuilder.h"
#include "game/GameState.h"
#include "support/LogCapture.h"
#include "support/RecordingXmlBuilder.h"
#include "support/SeededRandom.h"
#include "world/Army.h"
#include "world/ArmyOwner.h"

namespace {

using testing_support::LogCapture;
using testing_support::SeededRandom;

// Creature rows are filled per test and cleared afterwards.
class ArmyTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }

    // Fills just the fields these tests depend on. The values are narrowed to the row's small
    // types, so levels, nations and speeds must fit in 8 signed bits and the power index in 16
    // unsigned ones.
    static void Creature(CREATURE_TYPE type, int level, int nation, int speed, int powerIndex, uint32_t perks = 0) {
        CREAT_DESCRIPTOR& d = CREAT_DESC[type];
        d.level = static_cast<int8_t>(level);
        d.nation = static_cast<int8_t>(nation);
        d.speed = static_cast<int8_t>(speed);
        d.powerindex = static_cast<uint16_t>(powerIndex);
        d.perks = perks;
    }

    // The position in the list is the slot number, so kEmpty is needed to leave a gap before a
    // later stack.
    static iArmy Army(std::vector<std::pair<CREATURE_TYPE, int32_t>> slots) {
        iArmy a;
        for (uint32_t i = 0; i < slots.size(); ++i) a.SetGroup(i, slots[i].first, slots[i].second);
        return a;
    }

    // Types become plain numbers, so types without an enumerator can be compared and printed too.
    static std::vector<std::pair<int, int>> Slots(const iArmy& a) {
        std::vector<std::pair<int, int>> out;
        for (uint32_t i = 0; i < iArmy::SLOTS; ++i) out.emplace_back(a[i].Type(), a[i].Count());
        return out;
    }

    static constexpr std::pair<CREATURE_TYPE, int32_t> kEmpty{CREAT_UNKNOWN, 0};
    static std::vector<std::pair<int, int>> SixEmpty() { return std::vector<std::pair<int, int>>(6, {-1, 0}); }
};

// ---- Creature groups -------------------------------------------------------------------------

TEST_F(ArmyTest, UpgradedTypeExistsOnlyForBasicCreatures) {
    struct Row {
        int type;
        iCreatGroup::UpgradeWay way;
        int upgraded;
    };
    // The upgraded type is 42 + 2 * type, plus 1 for the second way. Type 1 gives 44, and type 41,
    // the highest with upgrades here, gives 124 and 125. From 42 upwards, and for negative or
    // placeholder types, the answer is -1.
    const Row rows[] = {
        {CREAT_PEASANT, iCreatGroup::UW_FIRST, 42},
        {CREAT_PEASANT, iCreatGroup::UW_SECOND, 43},
        {CREAT_ARCHER, iCreatGroup::UW_FIRST, 44},
        {41, iCreatGroup::UW_FIRST, 124},
        {41, iCreatGroup::UW_SECOND, 125},
        {42, iCreatGroup::UW_FIRST, -1},  // an upgrade has no upgrade of its own
        {125, iCreatGroup::UW_SECOND, -1},
        {136, iCreatGroup::UW_FIRST, -1},  // creatures without upgrade ways
        {CREAT_UNKNOWN, iCreatGroup::UW_FIRST, -1},
        {CREAT_RANDOM, iCreatGroup::UW_FIRST, -1},
        {CREAT_RANDOM_L6, iCreatGroup::UW_SECOND, -1},
        {-5, iCreatGroup::UW_FIRST, -1},
    };
    for (const Row& r : rows) {
        const iCreatGroup g(static_cast<CREATURE_TYPE>(r.type), 7);
        EXPECT_EQ(g.GetUpgradedType(r.way), r.upgraded) << "type " << r.type << " way " << r.way;
    }
}

TEST_F(ArmyTest, UpgradeKeepsTheCountAndLeavesAnEmptyStackAlone) {
    iCreatGroup g(CREAT_PIKEMAN, 13);
    g.Upgrade(iCreatGroup::UW_SECOND);
    EXPECT_EQ(g.Type(), 42 + 2 * CREAT_PIKEMAN + 1);
    EXPECT_EQ(g.Count(), 13);

    // There is no type to upgrade to, and the stack must stay equal to a new one: neither its type
    // nor its count may change.
    iCreatGroup empty;
    empty.Upgrade(iCreatGroup::UW_FIRST);
    EXPECT_EQ(empty, iCreatGroup(CREAT_UNKNOWN, 0));
}

TEST_F(ArmyTest, InitialTroopQuantityDrawsWithinTheLevelBudget) {
    Creature(CREAT_PEASANT, 1, 0, 4, 100);  // 750/100 .. 1500/100: 7 + draw mod 8
    SeededRandom seed(12345);
    // A twin of the game's generator with the same seed. It is advanced once per expected draw, so
    // it predicts each result and also reveals extra draws.
    iRandomGen expected(12345);
    for (int i = 0; i < 50; ++i) {
        const int32_t n = InitialTroopQuantity(CREAT_PEASANT);
        // The upper bound 1500 / 100 = 15 is itself left out, so the draw covers the eight values
        // from 7 to 14.
        EXPECT_EQ(n, 7 + static_cast<int32_t>(expected.Rand() % 8));
        EXPECT_GE(n, 7);
        EXPECT_LE(n, 14);
    }
    // Equal states after 50 rounds mean that one number was drawn per call. Another draw would
    // shift every later random result of a game with the same seed.
    EXPECT_EQ(GameRand().State(), expected.State());
}

TEST_F(ArmyTest, InitialTroopQuantityOfASingleValueBudgetDoesNotDraw) {
    Creature(CREAT_PALADIN, 6, 1, 7, 30000);  // 10000/30000 == 25000/30000 == 0
    Creature(CREAT_MONK, 3, 1, 6, 1000);      // 1 .. 3
    SeededRandom seed(99);
    // Both bounds are 0, so there is nothing to choose. The generator must stay at its seed, which
    // the next check confirms.
    EXPECT_EQ(InitialTroopQuantity(CREAT_PALADIN), 0);
    EXPECT_EQ(GameRand().State(), 99u);
    const int32_t monks = InitialTroopQuantity(CREAT_MONK);
    EXPECT_NE(GameRand().State(), 99u);
    // 1000 / 1000 = 1 and 2500 / 1000 = 2 after rounding down would leave a single value, so the
    // bounds here reach 3 and the upper one is left out: 1 or 2 monks.
    EXPECT_TRUE(monks == 1 || monks == 2) << monks;
}

TEST_F(ArmyTest, RandCreaturesCountIsTheBudgetOverTheRootOfThePowerIndex) {
    Creature(CREAT_ARCHER, 1, 1, 4, 100);  // (150..229 + 10) / 10
    SeededRandom seed(777);
    iRandomGen expected(777);
    for (int i = 0; i < 50; ++i) {
        const int32_t n = RandCreaturesCount(CREAT_ARCHER);
        // The root of 100 is 10, and the draw gives 160 to 239, so the count lies between 16 and
        // 23.
        EXPECT_EQ(n, static_cast<int32_t>((expected.Rand() % 80 + 160) / 10));
        EXPECT_GE(n, 16);
        EXPECT_LE(n, 23);
    }
}

TEST_F(ArmyTest, StackSizesOfTypesWithoutAUsableDescriptorAreZeroAndLogged) {
    Creature(CREAT_ORC, 0, 2, 5, 100);   // a row the creatures file never filled
    Creature(CREAT_GOBLIN, 2, 2, 5, 0);  // no power index to divide by
    // Besides placeholders and numbers outside the creatures, two real types are included: one
    // whose level is 0 and one whose power index is 0.
    const CREATURE_TYPE types[] = {CREAT_RANDOM, CREAT_RANDOM_L3, CREAT_UNKNOWN, static_cast<CREATURE_TYPE>(137),
                                   CREAT_ORC,    CREAT_GOBLIN};
    SeededRandom seed(5);
    for (CREATURE_TYPE t : types) {
        LogCapture log;
        EXPECT_EQ(InitialTroopQuantity(t), 0) << t;
        EXPECT_EQ(RandCreaturesCount(t), 0) << t;
        // One warning from each of the two functions, so neither returns its 0 silently.
        EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), 2u) << t << "\n" << log.Dump();
    }
    // The generator still stands at its seed after all the types: the descriptor is checked before
    // anything is drawn.
    EXPECT_EQ(GameRand().State(), 5u);
}

TEST_F(ArmyTest, InitAndInitRandomsOnlyFillTypedStacksOfZero) {
    Creature(CREAT_PEASANT, 1, 0, 4, 100);
    SeededRandom seed(3);
    // A type with a count of 0 means "size still to be chosen". Init picks 7 to 14 for this row
    // and InitRandoms 16 to 23. The ranges don't overlap, so the count shows which rule was
    // applied.
    iCreatGroup typedZero(CREAT_PEASANT, 0);
    typedZero.Init();
    EXPECT_GE(typedZero.Count(), 7);
    EXPECT_LE(typedZero.Count(), 14);

    // Taken after the first draw, so the check below covers just the stack with a count and the
    // empty one, neither of which may use the generator.
    const uint32_t before = GameRand().State();
    iCreatGroup counted(CREAT_PEASANT, 4);
    counted.Init();
    counted.InitRandoms();
    iCreatGroup empty;
    empty.Init();
    empty.InitRandoms();
    EXPECT_EQ(counted.Count(), 4);
    EXPECT_EQ(empty, iCreatGroup());
    EXPECT_EQ(GameRand().State(), before);

    iCreatGroup guard(CREAT_PEASANT, 0);
    guard.InitRandoms();
    EXPECT_GE(guard.Count(), 16);
    EXPECT_LE(guard.Count(), 23);
}

// ---- Army slots ------------------------------------------------------------------------------

TEST_F(ArmyTest, ANewArmyHoldsSixEmptySlots) {
    const iArmy a;
    EXPECT_EQ(iArmy::SLOTS, 6u);
    EXPECT_EQ(Slots(a), SixEmpty());
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.WeakestCreaturesIdx(), -1);
    EXPECT_EQ(a.WeakestGroupIdx(), -1);
    EXPECT_EQ(a.StrongestCreature(), CREAT_UNKNOWN);
    // With no stack to limit it, the slowest speed is the cap of 21, not 0.
    EXPECT_EQ(a.SlowestSpeed(), 21);
}

TEST_F(ArmyTest, AddGroupJoinsTheFirstSlotOfTheTypeWhereverItStands) {
    // Empty slots stand before the peasants. The ten must still join the five in slot 3, so the
    // search for the type has to finish before an empty slot is taken.
    iArmy a = Army({kEmpty, {CREAT_ARCHER, 2}, kEmpty, {CREAT_PEASANT, 5}});
    EXPECT_EQ(a.AddGroup(CREAT_PEASANT, 10), 3);
    EXPECT_EQ(a[3].Count(), 15);
    EXPECT_EQ(a.AddGroup(CREAT_MONK, 4), 0);  // a new type takes the first empty slot
    EXPECT_EQ(a[0], iCreatGroup(CREAT_MONK, 4));
}

TEST_F(ArmyTest, AddGroupToAFullArmyOfOtherTypesChangesNothing) {
    iArmy a = Army({{CREATURE_TYPE(1), 1},
                    {CREATURE_TYPE(2), 1},
                    {CREATURE_TYPE(3), 1},
                    {CREATURE_TYPE(4), 1},
                    {CREATURE_TYPE(5), 1},
                    {CREATURE_TYPE(6), 1}});
    const auto before = Slots(a);
    EXPECT_FALSE(a.CanAddGroup(CREAT_PEASANT));
    // Type 4 is already in the army, so it could join its stack even though no slot is free.
    EXPECT_TRUE(a.CanAddGroup(CREATURE_TYPE(4)));
    EXPECT_EQ(a.AddGroup(CREAT_PEASANT, 3), -1);
    EXPECT_EQ(a.PushGroup(CREATURE_TYPE(4), 3), -1);  // pushing never joins
    EXPECT_EQ(Slots(a), before);
}

TEST_F(ArmyTest, RemovingCreaturesWorksSlotBySlot) {
    // The result is the slot where the removal ended, or -1 if the army ran out of the type first.
    struct Row {
        const char* what;
        std::vector<std::pair<CREATURE_TYPE, int32_t>> army;
        int32_t n;
        int32_t result;
        std::vector<std::pair<int, int>> after;
    };
    const std::pair<int, int> e{-1, 0};
    // Taking 15 from two stacks of ten empties slot 1 and leaves 5 in slot 4, so the result is 4.
    // With just 6 and 4 there, both slots are emptied and the result is -1: what could be taken
    // stays taken. A change of 0 finds the first slot of the type and clears it if its count is 0.
    const Row rows[] = {
        {"spread over two slots",
         {kEmpty, {CREAT_PEASANT, 10}, kEmpty, kEmpty, {CREAT_PEASANT, 10}},
         -15,
         4,
         {e, e, e, e, {CREAT_PEASANT, 5}, e}},
        {"more than there is",
         {kEmpty, {CREAT_PEASANT, 6}, {CREAT_ARCHER, 3}, {CREAT_PEASANT, 4}},
         -15,
         -1,
         {e, e, {CREAT_ARCHER, 3}, e, e, e}},
        {"exactly one slot", {{CREAT_ARCHER, 3}, {CREAT_PEASANT, 10}}, -10, 1, {{CREAT_ARCHER, 3}, e, e, e, e, e}},
        {"none of the type", {{CREAT_ARCHER, 3}}, -1, -1, {{CREAT_ARCHER, 3}, e, e, e, e, e}},
        {"zero finds the first slot",
         {{CREAT_ARCHER, 3}, {CREAT_PEASANT, 2}, {CREAT_PEASANT, 1}},
         0,
         1,
         {{CREAT_ARCHER, 3}, {CREAT_PEASANT, 2}, {CREAT_PEASANT, 1}, e, e, e}},
        {"zero empties a slot of nothing",
         {{CREAT_PEASANT, 0}, {CREAT_PEASANT, 1}},
         0,
         0,
         {e, {CREAT_PEASANT, 1}, e, e, e, e}},
    };
    for (const Row& r : rows) {
        iArmy a = Army(r.army);
        EXPECT_EQ(a.AddGroup(CREAT_PEASANT, r.n), r.result) << r.what;
        EXPECT_EQ(Slots(a), r.after) << r.what;
    }
}

TEST_F(ArmyTest, PushAndJoin) {
    iArmy a = Army({{CREAT_ARCHER, 3}, kEmpty, {CREAT_PEASANT, 2}});
    // Slot 1 is the first empty one, ahead of the peasants in slot 2. Unlike adding, pushing
    // doesn't look for a stack of the same type.
    EXPECT_EQ(a.PushGroup(CREAT_PEASANT, 5), 1);  // a second stack of a type is allowed
    EXPECT_EQ(a.CreatureCount(CREAT_PEASANT), 7);
    EXPECT_EQ(a.PushGroup(CREAT_ARCHER, 1), 3);
    // Archers 3 + 1 and peasants 5 + 2 are merged into the first slot of their type, and the later
    // slots are emptied.
    EXPECT_TRUE(a.JoinGroups());
    const std::pair<int, int> e{-1, 0};
    EXPECT_EQ(Slots(a), (std::vector<std::pair<int, int>>{{CREAT_ARCHER, 4}, {CREAT_PEASANT, 7}, e, e, e, e}));
    // Nothing is left to merge, so the result is false. It tells whether the call changed the
    // army, not whether it was allowed.
    EXPECT_FALSE(a.JoinGroups());
    a.ResetGroup(0);
    EXPECT_EQ(a[0], iCreatGroup());
    a.ResetArmy();
    EXPECT_EQ(Slots(a), SixEmpty());
}

TEST_F(ArmyTest, SpeedAndPowerQueries) {
    Creature(CREAT_PEASANT, 1, 1, 25, 10);
    Creature(CREAT_ARCHER, 2, 1, 25, 40);
    Creature(CREAT_MONK, 3, 1, 9, 40);
    Creature(CREAT_CAVALRY, 4, 1, 5, 0);
    // Both types have speed 25, so the answer is the cap of 21, the same as for an empty army.
    EXPECT_EQ(Army({{CREAT_PEASANT, 1}, kEmpty, {CREAT_ARCHER, 1}}).SlowestSpeed(), 21);
    EXPECT_EQ(Army({{CREAT_PEASANT, 1}, {CREAT_MONK, 1}}).SlowestSpeed(), 9);

    // Creatures: lowest power index, first on ties; groups: lowest count x power index.
    const iArmy a = Army({kEmpty, {CREAT_ARCHER, 1}, {CREAT_PEASANT, 50}, {CREAT_MONK, 2}, {CREAT_PEASANT, 1}});
    // The peasants have the lowest power index, 10, and stand in slots 2 and 4. The size of a
    // stack doesn't count here, so the fifty in slot 2 come first.
    EXPECT_EQ(a.WeakestCreaturesIdx(), 2);
    EXPECT_EQ(a.WeakestCreatures().Count(), 50);
    // The products are 1 * 40, 50 * 10, 2 * 40 and 1 * 10, so the single peasant in slot 4 is the
    // weakest group.
    EXPECT_EQ(a.WeakestGroupIdx(), 4);
    EXPECT_EQ(a.WeakestGroup(), iCreatGroup(CREAT_PEASANT, 1));
    // Both groups come to 40, and on a tie the earlier slot wins.
    EXPECT_EQ(Army({{CREAT_MONK, 1}, {CREAT_ARCHER, 1}}).WeakestGroupIdx(), 0);
    // Strictly greater wins, and a power index of 0 never does.
    EXPECT_EQ(a.StrongestCreature(), CREAT_ARCHER);
    EXPECT_EQ(Army({{CREAT_CAVALRY, 9}}).StrongestCreature(), CREAT_UNKNOWN);
    // Products compare unsigned: a negative count is a huge group.
    EXPECT_EQ(Army({{CREAT_PEASANT, -1}, {CREAT_ARCHER, 1}}).WeakestGroupIdx(), 1);
}

TEST_F(ArmyTest, MoraleFollowsTheNumberOfNations) {
    // One creature per nation, NEUTRAL included.
    for (int n = 0; n < 6; ++n) Creature(static_cast<CREATURE_TYPE>(n), 1, n, 5, 10);
    // Type 6 is the undead creature. Types 0 to 5 each have the nation of their own number.
    Creature(CREATURE_TYPE(6), 1, NATION_UNDEADS, 5, 10);
    struct Row {
        std::vector<std::pair<CREATURE_TYPE, int32_t>> army;
        int32_t morale;
    };
    // One nation gives 1, and each further one takes off 1: four give -2. Six nations give -3 and
    // not -4, so the fall stops there. Undead in the army take off 1 more, even past that floor:
    // alone they turn 1 into 0, and among six nations -3 into -4. An empty army counts like one of
    // a single nation.
    const Row rows[] = {
        {{}, 1},
        {{{CREATURE_TYPE(1), 3}, {CREATURE_TYPE(1), 4}}, 1},
        {{{CREATURE_TYPE(0), 3}, {CREATURE_TYPE(1), 4}}, 0},
        {{{CREATURE_TYPE(0), 1}, {CREATURE_TYPE(1), 1}, {CREATURE_TYPE(2), 1}}, -1},
        {{{CREATURE_TYPE(0), 1}, {CREATURE_TYPE(1), 1}, {CREATURE_TYPE(2), 1}, {CREATURE_TYPE(3), 1}}, -2},
        {{{CREATURE_TYPE(1), 1}, {CREATURE_TYPE(2), 1}, {CREATURE_TYPE(3), 1}, {CREATURE_TYPE(6), 1}}, -3},
        {{{CREATURE_TYPE(0), 1},
          {CREATURE_TYPE(1), 1},
          {CREATURE_TYPE(2), 1},
          {CREATURE_TYPE(3), 1},
          {CREATURE_TYPE(4), 1},
          {CREATURE_TYPE(5), 1}},
         -3},
        {{{CREATURE_TYPE(0), 1},
          {CREATURE_TYPE(1), 1},
          {CREATURE_TYPE(2), 1},
          {CREATURE_TYPE(3), 1},
          {CREATURE_TYPE(4), 1},
          {CREATURE_TYPE(6), 1}},
         -4},
        {{{CREATURE_TYPE(6), 1}}, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(Army(rows[i].army).MoraleModifier(), rows[i].morale) << i;
}

TEST_F(ArmyTest, FearCountsDistinctTypes) {
    Creature(CREAT_PEASANT, 1, 1, 5, 10, CPERK_FEAR | CPERK_UNDEAD);
    Creature(CREAT_ARCHER, 1, 1, 5, 10, CPERK_FEAR);
    Creature(CREAT_MONK, 1, 1, 5, 10, CPERK_UNDEAD);
    // The two peasant stacks count once. The monks don't count, since the undead perk alone causes
    // no fear.
    EXPECT_EQ(Army({{CREAT_PEASANT, 1}, {CREAT_PEASANT, 2}, {CREAT_MONK, 5}}).FearFactor(), 1);
    EXPECT_EQ(Army({{CREAT_PEASANT, 1}, {CREAT_ARCHER, 2}, {CREAT_MONK, 5}}).FearFactor(), 2);
    EXPECT_EQ(Army({{CREAT_MONK, 5}}).FearFactor(), 0);
}

TEST_F(ArmyTest, UnresolvedPlaceholdersArePassedOverByTheQueries) {
    Creature(CREAT_ARCHER, 1, 1, 8, 40);
    // A placeholder has no creature row to read speed, power or nation from. The army isn't empty,
    // yet the answers below come from the archers alone.
    const iArmy a = Army({{CREAT_RANDOM_L2, 5}, {CREAT_ARCHER, 1}});
    EXPECT_FALSE(a.IsEmpty());
    EXPECT_EQ(a.SlowestSpeed(), 8);
    EXPECT_EQ(a.WeakestCreaturesIdx(), 1);
    EXPECT_EQ(a.WeakestGroupIdx(), 1);
    EXPECT_EQ(a.StrongestCreature(), CREAT_ARCHER);
    EXPECT_EQ(a.MoraleModifier(), 1);
}

// ---- Reading an army -------------------------------------------------------------------------

Attributes Element(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> attrs) {
    Attributes a;
    for (const auto& [k, v] : attrs) a.emplace(k, v);
    return a;
}

TEST_F(ArmyTest, ReadingPlacesStacksByTheirSlotOrInTheFirstEmptySlot) {
    Creature(CREAT_PEASANT, 1, 1, 5, 100);
    SeededRandom seed(8);
    iArmy a = Army({{CREAT_ARCHER, 3}});
    // The element's own slot is used, so slots 1 to 3 stay free for the elements that follow.
    a.LoadFromXML(L"Creature", Element({{L"Type", L"MONK"}, {L"Count", L"12"}, {L"Slot", L"4"}}), false);
    a.LoadFromXML(L"Creature", Element({{L"Type", L"PIKEMAN"}, {L"Count", L"7"}}), false);
    // A slot of -1 means the same as no slot: the stack goes to the first empty one, which is 2 by
    // now.
    a.LoadFromXML(L"Creature", Element({{L"Type", L"CAVALRY"}, {L"Count", L"2"}, {L"Slot", L"-1"}}), false);
    // Slot 0 still holds the archers. A stack that names its slot replaces what is there.
    a.LoadFromXML(L"Creature", Element({{L"Type", L"PALADIN"}, {L"Count", L"9"}, {L"Slot", L"0"}}), false);
    a.LoadFromXML(L"Other", Element({{L"Type", L"GOBLIN"}, {L"Count", L"9"}}), false);
    const std::pair<int, int> e{-1, 0};
    EXPECT_EQ(Slots(a), (std::vector<std::pair<int, int>>{
                            {CREAT_PALADIN, 9}, {CREAT_PIKEMAN, 7}, {CREAT_CAVALRY, 2}, e, {CREAT_MONK, 12}, e}));
    // The elements that matched had a fixed type and a count, so reading them drew nothing.
    EXPECT_EQ(GameRand().State(), 8u);

    // A missing count, "0" and "RANDOM" all ask for a random guard size.
    a.ResetArmy();
    a.LoadFromXML(L"Creature", Element({{L"Type", L"PEASANT"}, {L"Slot", L"0"}}), false);
    a.LoadFromXML(L"Creature", Element({{L"Type", L"PEASANT"}, {L"Count", L"0"}, {L"Slot", L"1"}}), false);
    a.LoadFromXML(L"Creature", Element({{L"Type", L"PEASANT"}, {L"Count", L"RANDOM"}, {L"Slot", L"2"}}), false);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(a[i].Type(), CREAT_PEASANT);
        // 16 to 23 is the guard size for a power index of 100, not the 7 to 14 of an initial
        // troop.
        EXPECT_GE(a[i].Count(), 16) << i;
        EXPECT_LE(a[i].Count(), 23) << i;
    }
}

TEST_F(ArmyTest, ReadingDropsStacksThatFindNoSlot) {
    iArmy a = Army({{CREATURE_TYPE(1), 1},
                    {CREATURE_TYPE(2), 1},
                    {CREATURE_TYPE(3), 1},
                    {CREATURE_TYPE(4), 1},
                    {CREATURE_TYPE(5), 1},
                    {CREATURE_TYPE(6), 1}});
    const auto full = Slots(a);
    a.LoadFromXML(L"Creature", Element({{L"Type", L"PEASANT"}, {L"Count", L"5"}}), false);
    EXPECT_EQ(Slots(a), full);

    // Started after the first drop, so it counts the warning for the bad slot number alone.
    LogCapture log;
    iArmy b;
    // Slot 6 is one past the last. The stack is dropped although the whole army is free: a wrong
    // slot doesn't fall back to the first empty one.
    b.LoadFromXML(L"Creature", Element({{L"Type", L"PEASANT"}, {L"Count", L"5"}, {L"Slot", L"6"}}), false);
    EXPECT_EQ(Slots(b), SixEmpty());
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), 1u) << log.Dump();
}

TEST_F(ArmyTest, WritingPutsEachOccupiedSlotInACreatureElement) {
    // A slot counts as occupied by its type, so the placeholder with a count of 0 is written too,
    // under its placeholder name.
    iArmy a = Army({kEmpty, {CREAT_MONK, 12}, kEmpty, {CREAT_RANDOM_L4, 0}, kEmpty, {CREAT_PEASANT, 3}});
    testing_support::RecordingXmlBuilder xml;
    xml.StartElement(L"Guard");
    a.WriteToXML(xml);
    xml.EndElement();
    EXPECT_EQ(xml.Text(),
              "<Guard><Creature Slot=\"1\" Type=\"MONK\" Count=\"12\"/>"
              "<Creature Slot=\"3\" Type=\"Random4\" Count=\"0\"/>"
              "<Creature Slot=\"5\" Type=\"PEASANT\" Count=\"3\"/></Guard>");

    testing_support::RecordingXmlBuilder empty;
    empty.StartElement(L"Guard");
    iArmy().WriteToXML(empty);
    empty.EndElement();
    EXPECT_EQ(empty.Text(), "<Guard/>");
}

TEST_F(ArmyTest, AStackWhoseTypeHasNoNameIsNotWritten) {
    // Dropping the stack in slot 0 must not move the archers: they are still written with slot 1.
    iArmy a = Army({{static_cast<CREATURE_TYPE>(200), 4}, {CREAT_ARCHER, 2}});
    testing_support::RecordingXmlBuilder xml;
    xml.StartElement(L"Army");
    LogCapture log;
    a.WriteToXML(xml);
    // Writes a stack by itself, without an army around it. 0xF07 is 3847, one past the last
    // placeholder, and the warning for it names no slot.
    iCreatGroup(static_cast<CREATURE_TYPE>(0xF07), 1).WriteToXML(xml);
    xml.EndElement();
    EXPECT_EQ(xml.Text(), "<Army><Creature Slot=\"1\" Type=\"ARCHER\" Count=\"2\"/></Army>");
    EXPECT_EQ(log.CountContaining("army slot 0 holds creature type 200, which has no name; not written"), 1u)
        << log.Dump();
    EXPECT_EQ(log.CountContaining("creature type 3847 has no name, stack not written"), 1u) << log.Dump();
}

// Keeps the attributes of each element written directly into the one the test opened.
class ElementCapture : public XmlBuilder {
public:
    std::vector<std::pair<iWideString, Attributes>> elements;

    void StartElement(const iWideString& name) override {
        // Depth 1 is the element the test opens and depth 2 its direct children. Anything deeper
        // is counted but not kept.
        if (++m_depth == 2) elements.emplace_back(name, Attributes());
    }
    void EndElement() override { --m_depth; }
    void AddAttribute(const iWideString& name, const iWideString& value) override {
        // An entry was added when depth 2 was entered, so back() exists here. Attributes of the
        // outer element arrive at depth 1 and are dropped.
        if (m_depth == 2) elements.back().second.emplace(name, value);
    }
    void AddText(const iWideString&) override {}
    void AddComment(const iWideString&) override {}
    void AddCData(const iWideString&) override {}
    void AddCData(const unsigned char*, uint32_t) override {}

private:
    int m_depth = 0;
};

TEST_F(ArmyTest, AWrittenArmyReadsBackSlotForSlot) {
    // Includes the cases a round trip could lose: a gap, a placeholder and the last creature type.
    // Three of the slots are occupied, so three elements are expected.
    const iArmy a = Army({{CREAT_ARCHER, 2}, kEmpty, {CREAT_RANDOM, 7}, {CREATURE_TYPE(CREAT_COUNT - 1), 40}});
    ElementCapture xml;
    xml.StartElement(L"Army");
    a.WriteToXML(xml);
    xml.EndElement();
    ASSERT_EQ(xml.elements.size(), 3u);
    // A template keeps its placeholder; an army read for play draws its creature.
    iArmy asTemplate;
    for (const auto& [name, attributes] : xml.elements) asTemplate.LoadTemplateFromXML(name, attributes, false);
    EXPECT_EQ(Slots(asTemplate), Slots(a));
    SeededRandom seed(4);
    iArmy back;
    for (const auto& [name, attributes] : xml.elements) back.LoadFromXML(name, attributes, false);
    // The placeholder was replaced by a real creature, while its count of 7 was kept because the
    // element states it.
    EXPECT_LT(back[2].Type(), CREAT_COUNT);
    EXPECT_EQ(back[2].Count(), 7);
    // The drawn type depends on the seed. Putting the placeholder back lets the rest of the army
    // be compared as a whole.
    back.SetGroup(2, CREAT_RANDOM, 7);
    EXPECT_EQ(Slots(back), Slots(a));
}

TEST_F(ArmyTest, CreatureTypesHaveTheNamesMapsUse) {
    EXPECT_STREQ(CreatureTypeName(CREAT_PEASANT), L"PEASANT");
    EXPECT_STREQ(CreatureTypeName(CREAT_RANDOM), L"Random");
    EXPECT_STREQ(CreatureTypeName(CREAT_RANDOM_L6), L"Random6");
    // The values next to the valid ranges: below 0, just past the last creature, just before and
    // just after the placeholders, and the largest number.
    for (int type : {-1, static_cast<int>(CREAT_COUNT), 0xEFF, 0xF07, 0x7FFFFFFF})
        EXPECT_EQ(CreatureTypeName(static_cast<CREATURE_TYPE>(type)), nullptr) << type;
}

// ---- Creature names and army owners ----------------------------------------------------------

TEST_F(ArmyTest, InterpretCreatureType) {
    struct Row {
        const wchar_t* text;
        int type;
        size_t warnings;
    };
    // Names must match exactly, including case and spaces. An unknown one falls back to type 0,
    // the same value PEASANT gives, so the warning is what tells them apart. A plain number such
    // as "57" is accepted as the type itself, but with a warning.
    const Row rows[] = {
        {L"Random", 0xF00, 0},  {L"Random1", 0xF01, 0}, {L"Random2", 0xF02, 0}, {L"Random5", 0xF05, 0},
        {L"Random6", 0xF06, 0}, {L"PEASANT", 0, 0},     {L"ARCHER", 1, 0},      {L"random", 0, 1},
        {L"Random7", 0, 1},     {L"peasant", 0, 1},     {L"57", 57, 1},         {L"", 0, 1},
        {L"Random 1", 0, 1},
    };
    for (const Row& r : rows) {
        LogCapture log;
        EXPECT_EQ(iArmyOwner::InterpretCreatureType(r.text, true), r.type) << iWideString(r.text).toUTF().c_str();
        EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), r.warnings) << log.Dump();
        if (r.warnings) {
            EXPECT_EQ(log.CountContaining("invalid array value"), 1u) << log.Dump();
        }
    }
    // The last name of the table reads back as its own row.
    EXPECT_EQ(iArmyOwner::InterpretCreatureType(CREAT_ID[CREAT_COUNT - 1], false), CREAT_COUNT - 1);
}

// Opens the protected army to the tests, so they can place stacks of 0 without going through the
// owner's own change methods.
class TestOwner : public iArmyOwner {
public:
    iArmy& Slots() { return m_Army; }
};

TEST_F(ArmyTest, AnArmyOwnerStartsEmptyWithNobodyBehindIt) {
    std::unique_ptr<XMLSavable> savable(new TestOwner);  // destroyed through its savable base
    TestOwner owner;
    EXPECT_EQ(owner.Army().IsEmpty(), true);
    EXPECT_EQ(owner.LastChangedSlot(), -1);
    EXPECT_EQ(owner.GetArmyOwnerHero(), nullptr);
    EXPECT_EQ(owner.GetArmyOwnerCastle(), nullptr);
    EXPECT_EQ(owner.GetArmyOwnerPlayer(), nullptr);
    EXPECT_TRUE(owner.CanBeEmpty());
    EXPECT_EQ(owner.TotalCreatures(), 0);
}

TEST_F(ArmyTest, AnArmyOwnerReadsIntoItsArmyAndSizesItsSlots) {
    Creature(CREAT_PEASANT, 1, 1, 5, 100);
    SeededRandom seed(21);
    TestOwner owner;
    owner.LoadFromXML(L"Creature", Element({{L"Type", L"ARCHER"}, {L"Count", L"4"}, {L"Slot", L"5"}}), false);
    EXPECT_EQ(owner.Army()[5], iCreatGroup(CREAT_ARCHER, 4));
    // Typed stacks of 0, the form that sizing fills. The archers read into slot 5 have a count, so
    // they must stay at 4 and enter the total unchanged.
    owner.Slots().SetGroup(0, CREAT_PEASANT, 0);
    owner.Slots().SetGroup(1, CREAT_PEASANT, 0);
    owner.InitArmy();
    EXPECT_GE(owner.Army()[0].Count(), 7);
    EXPECT_LE(owner.Army()[0].Count(), 14);
    EXPECT_EQ(owner.TotalCreatures(), owner.Army()[0].Count() + owner.Army()[1].Count() + 4);
    // Neither reading nor sizing counts as a change of a slot.
    EXPECT_EQ(owner.LastChangedSlot(), -1);

    // Placed after InitArmy, so it is still 0 here. The guard range below shows that
    // InitArmyRandoms sized it.
    owner.Slots().SetGroup(2, CREAT_PEASANT, 0);
    owner.InitArmyRandoms();
    EXPECT_GE(owner.Army()[2].Count(), 16);
    EXPECT_LE(owner.Army()[2].Count(), 23);
}

}  // namespace

// Changes of an army through its owner: what each does to the slots, which slot it
// records and when, whom it tells and whose victory it tests; and weekly growth.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "game/GameState.h"
#include "objects/Castle.h"
#include "support/LogCapture.h"
#include "support/RecordingGame.h"
#include "support/RecordingXmlBuilder.h"
#include "support/SeededRandom.h"
#include "support/WorldFixtures.h"
#include "world/ArmyOwner.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

using testing_support::LogCapture;
using testing_support::RecordingGame;
using Slots = std::vector<std::pair<int, int>>;

// An empty slot as SlotsOf reports it: type -1 and count 0.
constexpr std::pair<int, int> e{-1, 0};

// Turns the army into plain number pairs, so that one comparison covers all the slots and a
// failure prints types and counts.
Slots SlotsOf(const iArmyOwner& owner) {
    Slots out;
    for (uint32_t i = 0; i < iArmy::SLOTS; ++i) out.emplace_back(owner.Army()[i].Type(), owner.Army()[i].Count());
    return out;
}

// Pairs go into slots from 0 upwards. A list shorter than the army leaves the remaining slots
// empty, as in a new army.
iArmy MakeArmy(const Slots& slots) {
    iArmy army;
    for (uint32_t i = 0; i < slots.size(); ++i)
        army.SetGroup(i, static_cast<CREATURE_TYPE>(slots[i].first), slots[i].second);
    return army;
}

class ArmyOwnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        // Level and growth feed the "grow" case and nothing else in the table of changes. The
        // weekly growth cases overwrite the peasant row with their own values.
        testing_support::SetCreature(CREAT_PEASANT, {.level = 1, .growth = 10});
        testing_support::SetCreature(CREAT_ARCHER, {.level = 2, .growth = 8});
        testing_support::SetCreature(CREAT_MONK, {.level = 3, .growth = 6});
        hero = testing_support::MakeTestHero(L"h1");
        // Ties the hero to the player, which is why a change of its army ends in a victory test
        // for that player.
        hero->Init(&player, iPoint(1, 1), 0, true);
        game.ClearCalls();  // the hero's own set-up empties its army, with notices
    }
    void TearDown() override {
        // The hero goes first, while the player and the recording game it refers to, both members
        // of this fixture, still exist.
        hero.reset();
        ResetGameState();
    }

    // The army every case starts from.
    static Slots Start() { return {{CREAT_PEASANT, 10}, {CREAT_ARCHER, 5}, {CREAT_PEASANT, 3}, e, e, e}; }
    void Reset(iArmyOwner& owner) {
        // Through SetArmy, which records no slot; the calls it makes are dropped.
        owner.SetArmy(MakeArmy(Start()));
        game.ClearCalls();
    }

    testing_support::SeededRandom seeded{1};
    RecordingGame game;
    iPlayer player{PTM_HUMAN_ONLY, PID_BLUE, NATION_HIGHMEN, iSize(8, 8)};
    std::unique_ptr<iHero> hero;
};

TEST_F(ArmyOwnerTest, EachChangeRecordsItsSlotTellsTheGameAndTestsTheOwnersPlayer) {
    // One change and all its visible effects: the return value, the army afterwards, and the
    // last-changed slot at two moments. The two differ where a method tells the game before it
    // records the slot.
    struct Case {
        const char* what;
        std::function<bool(iArmyOwner&)> change;
        bool result;
        Slots after;
        int slotSeen;  // the last-changed slot when the game is told
        int slotAfter;
    };
    const auto peasant = [](int n) { return std::pair<int, int>(CREAT_PEASANT, n); };
    const std::pair<int, int> archers{CREAT_ARCHER, 5};
    // Removal goes through the slots in order. Taking 12 peasants from 10 and 3 empties slot 0,
    // takes 2 from slot 2 and leaves 1 there, so slot 2 is recorded. Taking 20 from those 13
    // empties both slots and records -1, yet still returns true.
    const Case cases[] = {
        {"push",
         [](iArmyOwner& o) { return o.PushGroupToArmy(CREAT_MONK, 4); },
         true,
         {peasant(10), archers, peasant(3), {CREAT_MONK, 4}, e, e},
         3,
         3},
        {"push nothing",
         [](iArmyOwner& o) { return o.PushGroupToArmy(CREAT_MONK, 0); },
         true,
         {peasant(10), archers, peasant(3), {CREAT_MONK, 0}, e, e},
         -1,
         -1},
        {"add to the first slot of the type",
         [](iArmyOwner& o) { return o.AddGroupToArmy(CREAT_PEASANT, 5); },
         true,
         {peasant(15), archers, peasant(3), e, e, e},
         0,
         0},
        {"take away over two slots",
         [](iArmyOwner& o) { return o.AddGroupToArmy(CREAT_PEASANT, -12); },
         true,
         {e, archers, peasant(1), e, e, e},
         2,
         2},
        {"take away more than there is",
         [](iArmyOwner& o) { return o.AddGroupToArmy(CREAT_PEASANT, -20); },
         true,
         {e, archers, e, e, e, e},
         -1,
         -1},
        {"join", [](iArmyOwner& o) { return o.JoinArmyGroups(); }, true, {peasant(13), archers, e, e, e, e}, -1, -1},
        {"upgrade",
         [](iArmyOwner& o) {
             // Archers are type 1, so the second way gives 42 + 2 * 1 + 1 = 45 and the five stay
             // five. The game is told while the record is still -1, and slot 1 is recorded
             // afterwards.
             o.UpgradeArmyGroup(1, iCreatGroup::UW_SECOND);
             return true;
         },
         true,
         {peasant(10), {45, 5}, peasant(3), e, e, e},
         -1,
         1},
        {"reset",
         [](iArmyOwner& o) {
             o.ResetArmy();
             return true;
         },
         true,
         {e, e, e, e, e, e},
         -1,
         -1},
        {"set a stack",
         [](iArmyOwner& o) {
             // Replaces whatever the slot held. Like an upgrade, it records its slot after the
             // game has been told: -1 is seen during the call, 4 after it.
             o.SetArmyGroup(4, iCreatGroup(CREAT_MONK, 7));
             return true;
         },
         true,
         {peasant(10), archers, peasant(3), e, {CREAT_MONK, 7}, e},
         -1,
         4},
        {"empty a slot",
         [](iArmyOwner& o) {
             // Emptying a slot this way records no slot, unlike setting its count to 0.
             o.ResetArmyGroup(0);
             return true;
         },
         true,
         {e, archers, peasant(3), e, e, e},
         -1,
         -1},
        {"set a count",
         [](iArmyOwner& o) {
             o.SetArmyGroupCount(1, 9);
             return true;
         },
         true,
         {peasant(10), {CREAT_ARCHER, 9}, peasant(3), e, e, e},
         -1,
         1},
        {"set a count of 0",
         [](iArmyOwner& o) {
             // A count set to 0 clears the type too, so the slot becomes truly empty. It is still
             // recorded as the last changed one.
             o.SetArmyGroupCount(1, 0);
             return true;
         },
         true,
         {peasant(10), e, peasant(3), e, e, e},
         -1,
         1},
        {"add to a count down to 0",
         [](iArmyOwner& o) {
             // Here 3 - 3 leaves a peasant stack of 0: the type stays, in contrast to setting the
             // count to 0. The slot is recorded before the game is told.
             o.AddArmyGroupCount(2, -3);
             return true;
         },
         true,
         {peasant(10), archers, peasant(0), e, e, e},
         2,
         2},
        {"set a type",
         [](iArmyOwner& o) {
             // The count carries over to the new type, so three peasants become three monks.
             o.SetArmyGroupType(2, CREAT_MONK);
             return true;
         },
         true,
         {peasant(10), archers, {CREAT_MONK, 3}, e, e, e},
         2,
         2},
        {"grow",
         [](iArmyOwner& o) {
             o.GrowArmyGroup(0, 1);  // 10 is below twice 10: rate 9 / 2 = 4
             return true;
         },
         true,
         {peasant(13), archers, peasant(3), e, e, e},
         0,
         0},
        {"swap inside the army",
         [](iArmyOwner& o) {
             // A null second owner means that both slots lie in this army. Two slots change, and
             // neither is recorded.
             o.SwapArmyGroups(0, 4, nullptr);
             return true;
         },
         true,
         {e, archers, peasant(3), e, peasant(10), e},
         -1,
         -1},
    };
    for (const Case& c : cases) {
        Reset(*hero);
        // -7 is neither a slot nor the -1 for none, so it marks "not told yet". The hook keeps
        // what it sees on the first call and ignores later ones, and a change that tells nobody
        // fails with -7.
        int slotSeen = -7;
        game.onCall = [&](const std::string&) {
            if (slotSeen == -7) slotSeen = hero->LastChangedSlot();
        };
        EXPECT_EQ(c.change(*hero), c.result) << c.what;
        // The hook refers to slotSeen, which ends with this round of the loop, so it has to be
        // taken off before then.
        game.onCall = nullptr;
        EXPECT_EQ(SlotsOf(*hero), c.after) << c.what;
        EXPECT_EQ(slotSeen, c.slotSeen) << c.what;
        EXPECT_EQ(hero->LastChangedSlot(), c.slotAfter) << c.what;
        // The same two calls in the same order are expected from every row, even the push of 0
        // creatures: first the notice about the army, then one victory test.
        EXPECT_EQ(game.Calls(),
                  (std::vector<std::string>{"OnHeroArmyChanged hero:h1", "CheckPlayerWinAndLose player:2"}))
            << c.what;
    }
}

TEST_F(ArmyOwnerTest, AFullArmyRefusesNewStacksAndRecordsNoSlot) {
    // Six different types fill the army, so a new type can neither find an empty slot nor join a
    // stack.
    hero->SetArmy(MakeArmy({{20, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 1}, {25, 1}}));
    hero->SetArmyGroup(5, iCreatGroup(CREATURE_TYPE(25), 2));
    // Makes sure a slot is on record first. The -1 after the refused push then proves that a
    // failure wipes the old record and doesn't just leave it.
    ASSERT_EQ(hero->LastChangedSlot(), 5);
    EXPECT_FALSE(hero->PushGroupToArmy(CREAT_MONK, 3));
    EXPECT_EQ(hero->LastChangedSlot(), -1);
    EXPECT_FALSE(hero->AddGroupToArmy(CREAT_MONK, 3));
    EXPECT_TRUE(hero->AddGroupToArmy(CREAT_MONK, -3)) << "taking away what is not there still succeeds";
    // A full army still takes more of a type it already holds: the 1 in slot 3 becomes 4.
    EXPECT_TRUE(hero->AddGroupToArmy(CREATURE_TYPE(23), 3));
    EXPECT_EQ(hero->Army()[3].Count(), 4);
}

TEST_F(ArmyOwnerTest, AGarrisonTellsItsCastleAndAPlainOwnerTellsNobody) {
    iCastle castle(nullptr, iPoint(3, 9), L"CASTLE_NAME_01", iWideString(), false);
    // The castle's two changes, a push and a new count, give one notice each and no victory test.
    castle.PushGroupToArmy(CREAT_MONK, 2);
    castle.SetArmyGroupCount(0, 5);
    EXPECT_EQ(game.Calls(),
              (std::vector<std::string>{"OnCastleGarrisonChanged castle@3,9", "OnCastleGarrisonChanged castle@3,9"}))
        << "a castle's garrison has no player behind it to test";

    game.ClearCalls();
    // Overrides nothing, so it shows what the base class does by itself: the army changes and no
    // call goes out.
    class Plain : public iArmyOwner {};
    Plain plain;
    plain.PushGroupToArmy(CREAT_MONK, 2);
    plain.ResetArmy();
    EXPECT_TRUE(game.Calls().empty());
}

TEST_F(ArmyOwnerTest, SwappingWithAnotherOwnerTellsBothAndTestsOnlyThisOne) {
    iCastle castle(nullptr, iPoint(3, 9), L"CASTLE_NAME_01", iWideString(), false);
    // Setting the garrison sends a notice of its own. Resetting the hero afterwards drops the
    // recorded calls, so this order keeps that notice out of the list checked below.
    castle.SetArmy(MakeArmy({{CREAT_MONK, 8}}));
    Reset(*hero);
    // The hero's slot 1 trades with the castle's slot 0: five archers go out, eight monks come in.
    // Both owners are told before the hero's player is tested.
    hero->SwapArmyGroups(1, 0, &castle);
    EXPECT_EQ(SlotsOf(*hero), (Slots{{CREAT_PEASANT, 10}, {CREAT_MONK, 8}, {CREAT_PEASANT, 3}, e, e, e}));
    EXPECT_EQ(SlotsOf(castle), (Slots{{CREAT_ARCHER, 5}, e, e, e, e, e}));
    EXPECT_EQ(game.Calls(), (std::vector<std::string>{"OnHeroArmyChanged hero:h1", "OnCastleGarrisonChanged castle@3,9",
                                                      "CheckPlayerWinAndLose player:2"}));
    game.ClearCalls();
    // The same exchange started from the castle. The castle is now told first, and the hero's
    // player isn't tested although the hero's army changed, because the test belongs to the owner
    // the swap was called on.
    castle.SwapArmyGroups(0, 1, hero.get());
    EXPECT_EQ(game.Calls(),
              (std::vector<std::string>{"OnCastleGarrisonChanged castle@3,9", "OnHeroArmyChanged hero:h1"}));
    EXPECT_EQ(castle.Army()[0], iCreatGroup(CREAT_MONK, 8));
}

TEST_F(ArmyOwnerTest, SlotsOutsideTheArmyAreRefusedWithAWarning) {
    struct Case {
        const char* warning;
        std::function<void(iArmyOwner&)> change;
    };
    // An upgrade takes an unsigned slot, so its largest value is printed as 4294967295, while the
    // signed calls print -1 or -3. The last two rows name slots that exist but are empty: a count
    // without a type is refused there as well.
    const Case cases[] = {
        {"upgrade: army slot 6 out of range, refused",
         [](iArmyOwner& o) { o.UpgradeArmyGroup(6, iCreatGroup::UW_FIRST); }},
        {"upgrade: army slot 4294967295 out of range, refused",
         [](iArmyOwner& o) { o.UpgradeArmyGroup(0xFFFFFFFFu, iCreatGroup::UW_FIRST); }},
        {"set stack: army slot -1 out of range, refused",
         [](iArmyOwner& o) { o.SetArmyGroup(-1, iCreatGroup(CREAT_MONK, 1)); }},
        {"empty stack: army slot 6 out of range, refused", [](iArmyOwner& o) { o.ResetArmyGroup(6); }},
        {"set count: army slot 9 out of range, refused", [](iArmyOwner& o) { o.SetArmyGroupCount(9, 1); }},
        {"add count: army slot -3 out of range, refused", [](iArmyOwner& o) { o.AddArmyGroupCount(-3, 1); }},
        {"set type: army slot 6 out of range, refused", [](iArmyOwner& o) { o.SetArmyGroupType(6, CREAT_MONK); }},
        {"grow: army slot 100 out of range, refused", [](iArmyOwner& o) { o.GrowArmyGroup(100, 1); }},
        {"swap: army slot 6 out of range, refused", [](iArmyOwner& o) { o.SwapArmyGroups(0, 6, nullptr); }},
        {"swap: army slot -1 out of range, refused", [](iArmyOwner& o) { o.SwapArmyGroups(-1, 0, nullptr); }},
        {"set count: army slot 3 is empty, count 4 refused", [](iArmyOwner& o) { o.SetArmyGroupCount(3, 4); }},
        {"add count: army slot 5 is empty, 2 creatures refused", [](iArmyOwner& o) { o.AddArmyGroupCount(5, 2); }},
    };
    for (const Case& c : cases) {
        Reset(*hero);
        // Started after the reset and renewed for each row, so it counts the warnings of this one
        // change.
        LogCapture log;
        c.change(*hero);
        EXPECT_EQ(SlotsOf(*hero), Start()) << c.warning;
        EXPECT_EQ(hero->LastChangedSlot(), -1) << c.warning;
        EXPECT_TRUE(game.Calls().empty()) << c.warning;
        // One warning in total and one with the expected text: a refusal is logged once, with
        // nothing beside it.
        EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), 1u) << log.Dump();
        EXPECT_EQ(log.CountContaining(c.warning), 1u) << log.Dump();
    }
}

TEST_F(ArmyOwnerTest, TheEmptyTypeNeverLeavesACountInAnEmptySlot) {
    Reset(*hero);
    // An empty type can't be pushed or added, which the false results tell the caller. The two
    // setters below return nothing and instead leave an empty slot.
    EXPECT_FALSE(hero->PushGroupToArmy(CREAT_UNKNOWN, 5));
    EXPECT_FALSE(hero->AddGroupToArmy(CREAT_UNKNOWN, 5));
    hero->SetArmyGroup(0, iCreatGroup(CREAT_UNKNOWN, 4));
    // The slot held five archers. Giving it the empty type has to drop the 5 as well, or the slot
    // would compare unequal to an empty one.
    hero->SetArmyGroupType(1, CREAT_UNKNOWN);
    EXPECT_EQ(SlotsOf(*hero), (Slots{e, e, {CREAT_PEASANT, 3}, e, e, e}));
}

TEST_F(ArmyOwnerTest, SettingUpAndReadingTellNobody) {
    Reset(*hero);
    // All the stacks already have a count, so sizing the army changes nothing and the total below
    // can be worked out exactly.
    hero->InitArmy();
    hero->InitArmyRandoms();
    Attributes creature;
    creature.emplace(L"Type", L"MONK");
    creature.emplace(L"Count", L"4");
    hero->LoadFromXML(L"Army.Creature", creature, false);  // the hero record hands its army on
    // The starting army has 10 + 5 + 3 = 18 creatures, and the four monks just read make 22.
    EXPECT_EQ(hero->TotalCreatures(), 22);
    testing_support::RecordingXmlBuilder out;
    hero->WriteToXML(out);
    EXPECT_TRUE(game.Calls().empty());
    EXPECT_EQ(hero->LastChangedSlot(), -1);
}

// ---- Weekly growth ---------------------------------------------------------------------------

TEST_F(ArmyOwnerTest, GrowthFollowsTheLevelsRateTheDayAndTheStacksSize) {
    struct Case {
        const char* what;
        int level;
        int growth;
        uint32_t day;
        int32_t count;
        uint32_t steps;
        int32_t expected;
    };
    // A step adds the count divided by the rate, rounded up: 20 / 9 gives 3, and 20 / 4 gives 5.
    // It starts from the new count each time, so three steps go 20, 23, 26, 29. In the last row
    // 2000000000 / 9 would pass the largest 32-bit number, so the result stops at that limit.
    const Case cases[] = {
        {"rate 9, not below twice the growth", 1, 10, 5, 20, 1, 23},
        {"below twice the growth: rate halved to 4", 1, 11, 5, 20, 1, 25},
        {"day 222 is still early", 1, 10, 222, 20, 1, 23},
        {"from day 223 the rate is 30", 1, 10, 223, 20, 1, 21},
        {"late and halved: 15", 1, 11, 300, 20, 1, 22},
        {"level 6: rate 12", 6, 1, 1, 100, 1, 109},
        {"level 5 late: rate 60", 5, 1, 400, 100, 1, 102},
        {"three steps", 1, 10, 5, 20, 3, 29},
        {"no steps", 1, 10, 5, 20, 0, 20},
        {"a stack of 0 stays", 1, 10, 5, 0, 4, 0},
        {"kept within 32 bits", 1, 10, 5, 2000000000, 1, INT32_MAX},
    };
    for (const Case& c : cases) {
        testing_support::SetCreature(CREAT_PEASANT, {.level = c.level, .growth = c.growth});
        // The day decides between the early and the late rate: at level 1 it is 9 up to day 222
        // and 30 from day 223.
        game.World().SetDay(c.day);
        iCreatGroup group(CREAT_PEASANT, c.count);
        group.Grow(c.steps);
        EXPECT_EQ(group.Count(), c.expected) << c.what;
    }
}

TEST_F(ArmyOwnerTest, StacksWithoutALevelDoNotGrow) {
    struct Case {
        CREATURE_TYPE type;
        const char* warning;
    };
    // The placeholder types and 137 are no real creatures. Type 30 is an ordinary number whose row
    // SetUp leaves unfilled, so a valid index alone isn't enough to grow by.
    const Case cases[] = {
        {CREAT_RANDOM_L2, "growth: creature type 3842 has no level to grow by, stack left at 5"},
        {CREAT_RANDOM, "growth: creature type 3840 has no level to grow by, stack left at 5"},
        {static_cast<CREATURE_TYPE>(137), "growth: creature type 137 has no level to grow by, stack left at 5"},
        {CREATURE_TYPE(30), "growth: creature type 30 has no level to grow by, stack left at 5"},  // never filled
    };
    for (const Case& c : cases) {
        iCreatGroup group(c.type, 5);
        LogCapture log;
        // Two steps are asked for but one warning is expected, so the level is checked once per
        // call and not once per step.
        group.Grow(2);
        EXPECT_EQ(group.Count(), 5);
        EXPECT_EQ(log.CountContaining(c.warning), 1u) << log.Dump();
    }
}

}  // namespace

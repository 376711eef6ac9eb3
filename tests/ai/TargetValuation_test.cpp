// The target scanner's valuation of map objects: which it accepts with what index, and
// which it declines, kind by kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/AiTestBed.h"
#include "ai/TargetScanner.h"
#include "core/CastleDesc.h"
#include "core/CreatureDesc.h"
#include "core/ShipDesc.h"
#include "core/SpellDesc.h"
#include "objects/CtlCnstKinds.h"
#include "support/LogCapture.h"
#include "world/WeekDesc.h"

namespace {

using testing_support::AddTestPathEl;
using testing_support::AiTestBed;
using testing_support::CnstRow;
using testing_support::LogCapture;
using testing_support::Minerals;
using testing_support::OneSkill;
using testing_support::SetCnstRow;
using testing_support::SetCreature;
using testing_support::WorldBuilder;

iMineralSet Gold(int32_t amount) {
    return Minerals({{MINERAL_GOLD, amount}});
}

// Stands for any result other than ACCEPTED. The indices expected in the tables are zero or more,
// so -1 cannot be mistaken for a real one.
constexpr int32_t kDeclined = -1;

// The tests build in a fixed order: UseWorld first, then the objects and the hero, then Value,
// which refreshes the pass map and the visible items itself. A lower index means a better target:
// whatever makes an object worth more enlarges the divisor of its distance.
class ValuationTest : public AiTestBed {
protected:
    // The computer's hero with count creatures of power 10 (power 10 x count), a day of
    // 70 move points with moves of them left today.
    iHero* Valuer(const iPoint& at, int32_t count = 10, int32_t moves = 70) {
        // At the default count of 10 the army's power is 100, so the strength limit of three
        // quarters used throughout is 75.
        iHero* hero = HeroWith(computer, at, kPower10, count);
        hero->SetMoves(static_cast<uint32_t>(moves));
        return hero;
    }
    // The object's index for the hero's step scanner, kDeclined when it is declined;
    // the distance map is the whole map's.
    int32_t Value(iHero* hero, iBaseMapObject* object, uint32_t flags = 0) {
        // Runs on each call because tests place or change objects after UseWorld, and some value
        // the same object twice with a change in between.
        World().InitPassMap();
        computer->UpdateVisItems();
        iTargetScanner scanner(hero, Ai()->DangerMap());
        bool sea = false;
        int32_t cost = 0;
        // Nothing is offered for selection, and the return value, cost and sea are not read. The
        // call is made for the distance map it leaves in the scanner, which ProcessObject needs,
        // so it has to come first.
        scanner.SelectTarget({}, {}, 10000, 0, cost, sea);
        int32_t index = kDeclined;
        // The return code decides, not the index: a rule can write the index and the object still
        // be declined, as the test of the visitable under the hero shows.
        return scanner.ProcessObject(object, index, flags) == iTargetScanner::ACCEPTED ? index : kDeclined;
    }
};

TEST_F(ValuationTest, AGuardAsStrongAsThreeQuartersOfThePowerIsAcceptedOneMoreIsNot) {
    // Power 100: three quarters are 75 creatures of power 1. The guard is touched from
    // (3, 1), 30 away: T = 35, index 35 >> 1, halved again on a road.
    const uint16_t road = AddTestPathEl(L"road", 0);
    struct Case {
        int32_t count;
        bool onRoad;
        int32_t index;
    };
    // The limit is inclusive: 75 is accepted and 76 is not. The shifts drop the remainder, so 35
    // >> 1 is 17 and the road case gives 17 >> 1 = 8.
    for (const Case& c : std::vector<Case>{{75, false, 17}, {76, false, kDeclined}, {75, true, 8}}) {
        WorldBuilder builder = WorldBuilder::Uniform(6, 3, 'g');
        // The road goes on the guard's own cell, and it has to be in the builder before UseWorld
        // makes the world from it.
        if (c.onRoad) builder.Avatar(4, 1, static_cast<uint16_t>(iCell::kPathElementBase + road));
        UseWorld(builder);
        iHero* hero = Valuer({0, 1});
        LogCapture log;
        EXPECT_EQ(Value(hero, Guard({4, 1}, kPower1, c.count)), c.index) << c.count;
        if (c.index == kDeclined) {
            EXPECT_TRUE(log.Logged(logkit::LEVEL_DEBUG, "ai_scanner", "Declined (guard is too strong)"));
        }
    }
}

TEST_F(ValuationTest, AnOwnCastleIsWorthItsLessonsAndItsRecruits) {
    // Blue's fortress 155 away; its guild teaches one spell of level 0, its dwelling
    // sells creatures of power 10 for 10 gold each. The hero's power is 100.
    for (int s = 0; s < MSP_COUNT; ++s) {
        // Every spell is first moved to level 4, then a single one is put back to level 0. That
        // leaves the guild just one spell to teach, so knowing it or not is the only difference
        // between the guild cases.
        SPELL_DESCRIPTORS[s].type = SPT_COMBAT;
        SPELL_DESCRIPTORS[s].level = 4;
        SPELL_DESCRIPTORS[s].school = MSCH_FIRE;
    }
    SPELL_DESCRIPTORS[MSP_SUMMONSPRITES].level = 0;
    SPELL_DESCRIPTORS[MSP_SUMMONSPRITES].school = MSCH_EARTH;
    CREAT_DESC[kPower10].buycost = Gold(10);
    struct Case {
        const char* name;
        bool guild;
        bool knowsSpell;
        int32_t forSale;
        int32_t index;
    };
    // The divisor is a sum of parts. A new spell gives 3; 20 recruits of power 10 are 200, twice
    // the hero's 100, and give 10; together 155 / 13 = 11. Six recruits are 60, over half the
    // power, and give 1, so the index is the full 155. Five are exactly 50, which is not enough,
    // and with no lesson either the castle is declined.
    const std::vector<Case> cases = {
        {"a new spell and recruits worth twice the power: 3 + 10", true, false, 20, 155 / 13},
        {"a new spell alone", true, false, 0, 155 / 3},
        {"a known spell and recruits worth twice the power", true, true, 20, 155 / 10},
        {"recruits worth more than half the power", false, false, 6, 155 / 1},
        {"recruits worth half the power", false, false, 5, kDeclined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseWorld(WorldBuilder::Uniform(8, 20, 'g'));
        // The largest stock costs 20 x 10 = 200 gold, so the purse does not limit the recruits and
        // the stock alone decides their worth.
        computer->AddMineralSet(Gold(10000));
        SetCnstRow(CTLCNST_COMMON_MGUILD1, CnstRow{.kind = CCNST_MAGEGUILD, .param1 = 1, .cost = Gold(100)});
        SetCnstRow(CTLCNST_DWEL_FORT_L2, CnstRow{.kind = CCNST_DWELLING, .param1 = kPower10, .cost = Gold(100)});
        iCastleT* proto = testing_support::AddTestCastleProto(L"fort", {{anchor, 0, 0}}, CTLT_FORTRESS);
        auto owned = std::make_unique<iCastle>(proto, iPoint(3, 3), L"CASTLE_NAME_01", iWideString(), false);
        owned->SetOwner(PID_BLUE);
        // The world takes the castle over from the unique_ptr, so the rest of the test works
        // through the returned pointer.
        iCastle* castle = World().AddCastle(std::move(owned), false);
        if (c.guild) castle->Cnsts().GetCnst(CTLCNST_COMMON_MGUILD1)->Build();
        // The cast is unchecked and relies on the row set above, which makes this construction a
        // dwelling. The assertion below catches only a construction that is absent.
        auto* dwelling = static_cast<iDwellCtlCnst*>(castle->Cnsts().GetCnst(CTLCNST_DWEL_FORT_L2));
        ASSERT_NE(dwelling, nullptr);
        dwelling->Build();
        // Set after Build, so the stock is exactly the case's number whatever building put there.
        dwelling->SetCreatCount(c.forSale);
        // From row 19 to row 4, just south of the castle, is 15 cells of 10, and 5 for the touch
        // makes 155.
        iHero* hero = Valuer({3, 19});
        // With the guild's only spell already in the book the lesson adds nothing, and the divisor
        // falls from 13 to 10.
        if (c.knowsSpell) hero->SpellBook().Add(MSP_SUMMONSPRITES);
        EXPECT_EQ(Value(hero, castle), c.index);
    }
}

TEST_F(ValuationTest, OtherCastlesAreWorthTheirDistanceUnlessTheirDefenceIsTooStrong) {
    // The two accepted owners differ only in divisor: 65 >> 3 is 8 for a neutral castle and 65 /
    // 12 is 5 for an enemy one, so the enemy's is preferred at equal distance. A garrison of 7 has
    // power 70 and passes the limit of 75; one of 8 has 80 and does not.
    struct Case {
        const char* name;
        PLAYER_ID owner;
        int32_t garrison;
        int32_t index;
    };
    // 65 away to enter from the south; power 100.
    const std::vector<Case> cases = {
        {"neutral", PID_NEUTRAL, 0, 65 >> 3},
        {"enemy", PID_RED, 0, 65 / 12},
        {"neutral with a garrison too strong", PID_NEUTRAL, 8, kDeclined},
        {"enemy with a garrison of three quarters", PID_RED, 7, 65 / 12},
    };
    for (const Case& c : cases) {
        UseWorld(WorldBuilder::Uniform(4, 12, 'g'));
        iCastle* castle = CastleWith({1, 1}, c.owner, kPower10, c.garrison);
        iHero* hero = Valuer({1, 8}, 10, 70);
        EXPECT_EQ(Value(hero, castle), c.index) << c.name;
    }
}

TEST_F(ValuationTest, AFriendlyHeroCountsASixthWithinTodaysMovesHalfBeyondAndNothingPastThreeDays) {
    // Four cells cost 45 with the touch: 7 when today's moves cover it, 22 when they do not.
    // Exactly 45 moves still count as today. Three days are 210 points, so 20 cells (205) are
    // accepted and 21 cells (215) are declined.
    struct Case {
        int32_t moves;
        int32_t distance;  // cells to walk before the touch
        int32_t index;
    };
    // The daily moves are 70; the touch costs 10 a cell and 5 for the touch.
    const std::vector<Case> cases = {
        {70, 4, 45 / 6}, {30, 4, 45 >> 1}, {70, 20, 205 >> 1}, {70, 21, kDeclined}, {45, 4, 45 / 6}};
    for (const Case& c : cases) {
        UseWorld(WorldBuilder::Uniform(24, 1, 'g'));
        // The valuer is the commander with a weak army: the other one's creatures would
        // make it stronger, so the two should meet.
        iHero* hero = HeroWith(computer, {0, 0}, kPower1, 1);
        hero->SetMoves(static_cast<uint32_t>(c.moves));
        // The skill makes this hero the commander in spite of its army of one weak creature; the
        // assertion after DefineCommander confirms it.
        SetSkill(hero, FSK_ATTACK, 5);
        // One cell further than the walk, because the hero stops beside the other and touches it
        // from there.
        iHero* other = HeroWith(computer, {c.distance + 1, 0}, kPower100, 5);
        Ai()->DefineCommander();
        ASSERT_EQ(Ai()->Commander(), hero);
        // Makes sure the two have a reason to meet, so that the decline at 21 cells can come only
        // from the distance.
        ASSERT_TRUE(Ai()->NeedMeeting(hero, other));
        EXPECT_EQ(Value(hero, other), c.index) << c.moves << " moves, " << c.distance << " cells";
    }
}

TEST_F(ValuationTest, AFriendlyHeroWithNothingToTradeIsDeclined) {
    UseWorld(WorldBuilder::Uniform(8, 1, 'g'));
    // The roles of the previous test are turned round: the commander already holds power 500 and
    // the other hero has a single creature of power 1 to offer.
    iHero* hero = HeroWith(computer, {0, 0}, kPower100, 5);
    SetSkill(hero, FSK_ATTACK, 5);
    iHero* other = HeroWith(computer, {3, 0}, kPower1, 1);
    Ai()->DefineCommander();
    LogCapture log;
    EXPECT_EQ(Value(hero, other), kDeclined);
    // A decline for distance would return the same value, so the logged reason is checked as well.
    EXPECT_TRUE(log.Logged(logkit::LEVEL_DEBUG, "ai_scanner", "Declined (we're not intrested to meet this hero)"));
}

TEST_F(ValuationTest, AnEnemyHeroCountsATenthHalfOfItInACastleAndNothingWhenTooStrong) {
    // The touch adds 5 to each distance. In the open 35 / 10 is 3; in the castle 50 / 10 is 5,
    // halved to 2. Seven creatures make power 70 and pass the limit of 75, eight make 80 and fail.
    struct Case {
        const char* name;
        bool inCastle;
        int32_t count;
        int32_t index;
    };
    const std::vector<Case> cases = {
        {"in the open", false, 7, 35 / 10},
        {"in a castle", true, 7, 50 / 10 / 2},
        {"stronger than three quarters", false, 8, kDeclined},
    };
    for (const Case& c : cases) {
        UseWorld(WorldBuilder::Uniform(8, 8, 'g'));
        iHero* hero = Valuer({0, 6});
        // The castle is placed before the enemy hero, and with a garrison of 0 the hero's own army
        // is the only strength to weigh.
        if (c.inCastle) CastleWith({4, 4}, PID_RED, kPower1, 0);
        // In the open it is touched from (3, 6), 30 away; in a castle from the south,
        // (4, 5), 45 away.
        iHero* enemy = HeroWith(human, c.inCastle ? iPoint(4, 4) : iPoint(4, 6), kPower10, c.count);
        EXPECT_EQ(Value(hero, enemy), c.index) << c.name;
    }
}

TEST_F(ValuationTest, MapItemsAreWorthTheirTouchByKindAndAKeyGuardNever) {
    const uint16_t artifact = testing_support::AddTestArtifact(L"ring", {.level = 2});
    // The kind alone sets the divisor of the same T = 45: ore, camp fire and scroll give 15, the
    // crystal 22, the chest 11 and the level 2 artifact 5.
    struct Case {
        const char* name;
        std::function<iMapItem*(const iPoint&)> make;
        int32_t index;
    };
    // Touched from (4, 0), 40 away: T = 45.
    const std::vector<Case> cases = {
        {"ore, with no need for it",
         [&](const iPoint& at) { return Item(std::make_unique<iMapItem_Mineral>(at, MINERAL_ORE, 5)); }, 45 / 3},
        {"mana crystal", [&](const iPoint& at) { return Item(std::make_unique<iMapItem_ManaCrystal>(at, 5)); },
         45 >> 1},
        {"camp fire",
         [&](const iPoint& at) { return Item(std::make_unique<iMapItem_CampFire>(at, 100, MINERAL_WOOD, 2)); }, 45 / 3},
        {"chest", [&](const iPoint& at) { return Item(std::make_unique<iMapItem_Chest>(at, 500)); }, 45 >> 2},
        {"artifact of level 2",
         [&](const iPoint& at) { return Item(std::make_unique<iMapItem_Artifact>(at, artifact)); }, 45 / 9},
        {"spell scroll", [&](const iPoint& at) { return Item(std::make_unique<iMapItem_SpellScroll>(at, MSP_SLOW)); },
         45 / 3},
        {"key guard, open to the hero",
         [&](const iPoint& at) {
             // The player holds the key, so the decline cannot be put down to a guard that would
             // not let the hero pass.
             computer->AddKey(1);
             return Item(std::make_unique<iMapItem_KeyGuard>(at, 1));
         },
         kDeclined},
        {"chest guarded too strongly",
         [&](const iPoint& at) {
             iMapItem* chest = Item(std::make_unique<iMapItem_Chest>(at, 500));
             // Eight creatures of power 10 are 80, above the limit of 75. The plain chest earlier
             // in the table is accepted, so only the guard makes the difference.
             chest->AddGroupToArmy(kPower10, 8);
             return chest;
         },
         kDeclined},
    };
    for (const Case& c : cases) {
        UseWorld(WorldBuilder::Uniform(8, 1, 'g'));
        iHero* hero = Valuer({0, 0});
        // The item is made here and not in the table, because UseWorld starts a new world for each
        // case and the item has to be placed in that one.
        iMapItem* item = c.make({5, 0});
        EXPECT_EQ(Value(hero, item), c.index) << c.name;
    }
}

TEST_F(ValuationTest, AMineralThePlayerLacksIsWorthMore) {
    // 5000 gold reserved against 1000 held: a shortfall of 4 thousands.
    UseWorld(WorldBuilder::Uniform(8, 1, 'g'));
    computer->AddMineralSet(Gold(1000));
    // The reservation has to exist before the valuation, since the shortfall is what is reserved
    // less what is held: (5000 - 1000) / 1000 = 4. It is added to the 3 that a mineral gets
    // without any need, so the index falls from 45 / 3 = 15 to 45 / 7 = 6.
    Ai()->Budget().ReserveMinerals(Gold(5000), 1, nullptr, iAI_Paymaster::REQ_BUILD);
    iHero* hero = Valuer({0, 0});
    EXPECT_EQ(Value(hero, Item(std::make_unique<iMapItem_Mineral>(iPoint(5, 0), MINERAL_GOLD, 500))), 45 / (4 + 3));
}

TEST_F(ValuationTest, AnOwnerableIsWorthAFifthOfItsDistanceOrMoreForAMineralThePlayerLacks) {
    // The base divisor is 5, giving 7. With 4000 reserved and 1000 held the player is 3 thousands
    // short, which adds 3 for a mine yielding that mineral: 35 / 8 = 4.
    struct Case {
        const char* name;
        bool goldMine;
        int32_t reserved;
        int32_t index;
    };
    // Entered from the east, 30 away: D = 30 + 5.
    const std::vector<Case> cases = {
        {"a construction with no income", false, 0, 35 / 5},
        {"a gold mine, with enough gold", true, 0, 35 / 5},
        {"a gold mine, 3000 gold short", true, 4000, 35 / (3 + 5)},
    };
    for (const Case& c : cases) {
        UseWorld(WorldBuilder::Uniform(8, 1, 'g'));
        computer->AddMineralSet(Gold(1000));
        // A case with 0 makes no reservation at all, so the 1000 gold held counts as enough.
        if (c.reserved) Ai()->Budget().ReserveMinerals(Gold(c.reserved), 1, nullptr, iAI_Paymaster::REQ_BUILD);
        iOwnCnst* cnst = nullptr;
        if (c.goldMine) {
            // What makes this a gold mine for the scanner is the FSK_MIN_GOLD skill of its
            // prototype. The prototype's id is the current count, that is, the place it takes when
            // added.
            auto proto =
                std::make_unique<iOwnCnstT_FurtSkill>(L"OWN_NAME", static_cast<uint16_t>(ItemMgr().OwnCnstCount()),
                                                      L"OWN_MSG", 0, 2, OneSkill(FSK_MIN_GOLD, 1000));
            proto->AddAvatar(anchor, 0, 0);
            // Two cases add a mine prototype, so the counter in the name keeps the names distinct.
            iOwnCnstT* added =
                ItemMgr().addOwnCnstProto(std::move(proto), (L"goldmine" + std::to_wstring(protos++)).c_str());
            ASSERT_NE(added, nullptr);
            cnst = World().AddOwnCnst(added->CreateObject({1, 0}), false);
        } else {
            cnst = Ownerable({1, 0});
        }
        iHero* hero = Valuer({5, 0});
        EXPECT_EQ(Value(hero, cnst), c.index) << c.name;
        // The same object is valued again with only the owner changed, so the capture alone
        // accounts for the decline.
        cnst->SetOwner(PID_BLUE);
        EXPECT_EQ(Value(hero, cnst), kDeclined) << c.name << ", once captured";
    }
}

TEST_F(ValuationTest, AHarbourIsATargetForItsDistanceOnlyWhileTheAdmiralOrderedIt) {
    // Land from column 4, water west of it: the harbour's first dock lies three west.
    SHIP_TYPE_DESC[SHIP_SINGLE].cost = Gold(1000);
    UseWorld(WorldBuilder(std::vector<std::string>(7, "wwwwgggg")));
    // Enough for the ship's 1000, so the order further down does not fail for want of gold.
    computer->AddMineralSet(Gold(5000));
    iVisCnst_Harbor* harbor = Harbor({5, 2});
    harbor->NewWeek(iWeekDesc());
    iHero* hero = Valuer({6, 5});
    SeeAll();
    LogCapture log;
    // Valued once before any order exists. The log check ties the decline to the missing order and
    // not to the path.
    EXPECT_EQ(Value(hero, harbor), kDeclined);
    EXPECT_TRUE(log.Logged(logkit::LEVEL_DEBUG, "ai_scanner", "Declined (no order from Admiral)"));

    // The request only states the need; Process turns it into an order. Both have to run before
    // the second valuation, and the assertions stop the test if the harbour was not the one
    // ordered.
    Ai()->Admiral().DoHeroRequiresShip(hero);
    ASSERT_TRUE(Ai()->Admiral().Process());
    ASSERT_EQ(Ai()->Admiral().OrderedHarbors(), std::vector<IHarbor*>{harbor});
    // The expected value comes from a separate flood from the hero's cell. The index is that path
    // cost as it stands, with no divisor.
    const uint32_t distance = Flood(hero->Pos(), 100).MoveCost(5, 2);
    ASSERT_NE(distance, iDistMapProcessor::kUnreachable);
    EXPECT_EQ(Value(hero, harbor), static_cast<int32_t>(distance));
}

TEST_F(ValuationTest, ADwellingIsWorthMoreTheStrongerItsCreaturesAgainstTheHero) {
    // The hero's power is 100; the dwelling is entered from the south, D = 35.
    SetCreature(kPower100, {.level = 3, .power = 100});
    CREAT_DESC[kPower100].buycost = Gold(100);
    // Here r is the hero's power divided by the power on offer, in whole numbers: 100 / 200 = 0,
    // 100 / 34 = 2, 100 / 20 = 5. An r of 0 gives 35 >> 2 = 8, 1 and 2 give 11, 4 and 5 give 17.
    // At r = 5 the hero must also arrive today, so 30 moves against 35 decline it.
    struct Case {
        const char* name;
        CREATURE_TYPE creature;
        int32_t stock;
        int32_t gold;
        int32_t moves;
        int32_t index;
    };
    const std::vector<Case> cases = {
        {"twice as strong (r = 0)", kPower1, 200, 0, 70, 35 >> 2},
        {"as strong (r = 1)", kPower1, 100, 0, 70, 35 / 3},
        {"r = 2", kPower1, 34, 0, 70, 35 / 3},
        {"r = 4", kPower1, 25, 0, 70, 35 >> 1},
        {"r = 5 within today's moves", kPower1, 20, 0, 70, 35 >> 1},
        {"r = 5 beyond them", kPower1, 20, 0, 30, kDeclined},
        {"ten times weaker", kPower1, 10, 0, 70, kDeclined},
        {"level 3: what the gold buys, 2 of 5", kPower100, 5, 250, 70, 35 >> 2},
        {"level 3 without gold", kPower100, 5, 0, 70, kDeclined},
    };
    for (const Case& c : cases) {
        UseWorld(WorldBuilder::Uniform(4, 8, 'g'));
        // The kPower1 cases hold no gold and still count their whole stock. At level 3 the price
        // matters: 250 gold buys two at 100 each, power 200, so r is 0, and without gold there is
        // nothing to compare.
        computer->AddMineralSet(Gold(c.gold));
        auto* dwelling = dynamic_cast<iVisCnst_Dwelling*>(KindVisitable<iVisCnstT_Dwelling>({1, 1}, c.creature));
        ASSERT_NE(dwelling, nullptr);
        dwelling->SetStock(c.stock);
        iHero* hero = Valuer({1, 5}, 10, c.moves);
        EXPECT_EQ(Value(hero, dwelling), c.index) << c.name;
    }
}

TEST_F(ValuationTest, ACreatureOfPowerIndexZeroIsDeclinedWithAWarningRatherThanDividedBy) {
    UseWorld(WorldBuilder::Uniform(4, 8, 'g'));
    // Ten creatures of power 0 offer a total of 0, which would be the divisor of the hero's power.
    SetCreature(CREAT_GOBLIN, {.level = 1, .power = 0});
    auto* dwelling = dynamic_cast<iVisCnst_Dwelling*>(KindVisitable<iVisCnstT_Dwelling>({1, 1}, CREAT_GOBLIN));
    ASSERT_NE(dwelling, nullptr);
    dwelling->SetStock(10);
    iHero* hero = Valuer({1, 5});
    LogCapture log;
    EXPECT_EQ(Value(hero, dwelling), kDeclined);
    // The log is opened after the setup, so the single warning belongs to this one valuation.
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "ai_scanner"), 1u) << log.Dump();
}

TEST_F(ValuationTest, AVisitableTheHeroStandsOnIsDeclinedAfterItsRuleRan) {
    UseWorld(WorldBuilder::Uniform(4, 4, 'g'));
    iVisCnst* visitable = Visitable({1, 1});
    iHero* hero = Valuer({1, 1});
    World().InitPassMap();
    // The scanner is driven directly because Value hides the index of a declined object, and that
    // index is what this test looks at.
    iTargetScanner scanner(hero, Ai()->DangerMap());
    bool sea = false;
    int32_t cost = 0;
    scanner.SelectTarget({}, {}, 10000, 0, cost, sea);
    // A value that no rule would produce, so the 0 found afterwards must have been written by
    // ProcessObject.
    int32_t index = -7;
    EXPECT_EQ(scanner.ProcessObject(visitable, index, 0), iTargetScanner::DECLINED);
    EXPECT_EQ(index, 0) << "its rule wrote the index of the distance 0";
}

TEST_F(ValuationTest, VisitablesOfLimitedReachAreDeclinedBeyondIt) {
    // The stable's limit is inclusive: 35 moves reach a distance of 35 and 34 do not. The
    // keymaster and the plain visitable are accepted with no moves left, at 35 / 5 = 7 and 35 >> 1
    // = 17.
    struct Case {
        const char* name;
        std::function<iVisCnst*(const iPoint&)> make;
        int32_t moves;
        int32_t index;
    };
    // Entered from the south, D = 35; the day is 70 move points.
    const std::vector<Case> cases = {
        {"stable within today's moves",
         [&](const iPoint& at) { return KindVisitable<iVisCnstT_Stable>(at, int16_t{300}); }, 35, 35 >> 2},
        {"stable beyond them", [&](const iPoint& at) { return KindVisitable<iVisCnstT_Stable>(at, int16_t{300}); }, 34,
         kDeclined},
        {"keymaster", [&](const iPoint& at) { return KindVisitable<iVisCnstT_Keymaster>(at, uint8_t{2}); }, 0, 35 / 5},
        {"any other kind", [&](const iPoint& at) { return Visitable(at); }, 0, 35 >> 1},
        {"a teleport that leads nowhere", [&](const iPoint& at) { return Teleport(at, 1, 0); }, 70, kDeclined},
        {"a teleport into land already seen",
         [&](const iPoint& at) {
             // The marker is the far end the teleport refers to by the number 2. It is placed in
             // the lambda because each case has a new world.
             Marker({3, 7}, 2);
             return Teleport(at, 1, 2);
         },
         70, kDeclined},
    };
    for (const Case& c : cases) {
        UseWorld(WorldBuilder::Uniform(4, 8, 'g'));
        iVisCnst* visitable = c.make({1, 1});
        ASSERT_NE(visitable, nullptr) << c.name;
        iHero* hero = Valuer({1, 5}, 10, c.moves);
        // The last case depends on this: with the whole map discovered the teleport has nothing
        // new to show. The other cases are valued under the same condition.
        computer->DiscoverFullMap();
        EXPECT_EQ(Value(hero, visitable), c.index) << c.name;
    }
}

TEST_F(ValuationTest, ATeleportIntoLandNeverSeenIsAFifthOfItsDistance) {
    // The map is 40 wide so that the marker in column 38 lies out of the hero's sight.
    UseWorld(WorldBuilder::Uniform(40, 8, 'g'));
    Marker({38, 7}, 2);
    iVisCnst* teleport = Teleport({1, 1}, 1, 2);
    iHero* hero = Valuer({1, 5});
    computer->UpdateFogMap(false);
    // Checks the condition the test rests on: if the far end were seen, the teleport would be
    // declined as in the test above.
    ASSERT_TRUE(computer->FogMap().IsInvisible({38, 7}));
    EXPECT_EQ(Value(hero, teleport), 35 / 5);
}

TEST_F(ValuationTest, ASailingHeroIsValuedAsTheHeroAndAFreeShipIsDeclined) {
    // Two columns of water, shore, then land.
    UseWorld(WorldBuilder(std::vector<std::string>(5, "wwwggg")));
    iHero* enemy = HeroWith(human, {1, 1}, kPower10, 3);
    iShip* sailed = Ship({1, 1});
    // Hero and ship share a cell; the assertion confirms that the ship became the hero's, which
    // the comparison below needs.
    ASSERT_EQ(enemy->Ship(), sailed);
    iShip* free = Ship({1, 3});
    iHero* hero = Valuer({4, 1});
    const int32_t asHero = Value(hero, enemy);
    // Without this check the comparison would also hold if hero and ship were both declined.
    ASSERT_NE(asHero, kDeclined);
    EXPECT_EQ(Value(hero, sailed), asHero);
    LogCapture log;
    EXPECT_EQ(Value(hero, free), kDeclined);
    EXPECT_TRUE(log.Logged(logkit::LEVEL_DEBUG, "ai_scanner", "There is no order from Admiral to board this ship!"));
}

TEST_F(ValuationTest, FlatDistancesAndTheOriginRule) {
    UseWorld(WorldBuilder::Uniform(8, 8, 'g'));
    iCastle* neutral = CastleWith({1, 1}, PID_NEUTRAL, kPower1, 0);
    iMapItem_Chest* chest = Item(std::make_unique<iMapItem_Chest>(iPoint(6, 6), 500));
    iHero* hero = Valuer({4, 4});
    // With the flag the distance is a flat 100 for castle and chest alike, although they stand at
    // different distances. The kind's own divisor still applies: 100 >> 3 = 12 and 100 >> 2 = 25.
    EXPECT_EQ(Value(hero, neutral, iTargetScanner::SCAN_FLAT_DISTANCE), 100 >> 3);
    EXPECT_EQ(Value(hero, chest, iTargetScanner::SCAN_FLAT_DISTANCE), 100 >> 2);
    iHero* there = Valuer({6, 5});
    LogCapture log;
    // The origin given to this scanner is the chest's own cell, not the hero's.
    iTargetScanner area(there, Ai()->DangerMap(), Ai(), chest->Pos(), 1000);
    iSortArray<iBaseMapObject*> found;
    // The chest is the only candidate and lies on the origin, so it is skipped and the sum stays
    // 0.
    EXPECT_EQ(area.LookAround({chest}, found), 0.0f);
    EXPECT_TRUE(log.Logged(logkit::LEVEL_DEBUG, "ai_scanner", "\t\t- Ignoring current location at (6,6)"));
}

}  // namespace

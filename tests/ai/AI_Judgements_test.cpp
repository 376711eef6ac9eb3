// The computer player's judgements: a chest's choice, the dig site by the share of
// obelisks open, what it lacks of a mineral, buying at a dwelling within the budget,
// the meeting of its commander with another hero, and where it hires.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/AiTestBed.h"
#include "core/CastleDesc.h"
#include "core/CreatureDesc.h"
#include "core/Random.h"
#include "objects/CtlCnstKinds.h"
#include "support/LogCapture.h"
#include "world/WeekDesc.h"

namespace {

using testing_support::AiTestBed;
using testing_support::CnstRow;
using testing_support::LogCapture;
using testing_support::Minerals;
using testing_support::SetCnstRow;
using testing_support::SetCreature;
using testing_support::WorldBuilder;

iMineralSet Gold(int32_t amount) {
    return Minerals({{MINERAL_GOLD, amount}});
}

class JudgementTest : public AiTestBed {
protected:
    void SetUp() override {
        AiTestBed::SetUp();
        UseWorld(WorldBuilder::Uniform(12, 12, 'g'));
    }
};

// The chest of 1000 gives 1100 experience because the learning skill of 10 adds a tenth. Level 14
// is the last on this side: at 15 the same chest gives 1250 gold and no experience.
TEST_F(JudgementTest, AChestGivesExperienceBelowLevelFifteenAndGoldFromIt) {
    struct Case {
        uint32_t level;
        int32_t experience;
        int32_t gold;
    };
    for (const Case& c : std::vector<Case>{{14, 1100, 0}, {15, 0, 1250}}) {
        UseWorld(WorldBuilder::Uniform(4, 4, 'g'));
        iHero* hero = HeroWith(computer, {1, 1}, kPower1, 1);
        hero->SetLevel(c.level);
        // High enough that no level is reached on the way.
        hero->SetExperience(static_cast<int32_t>(iHero::LevelBound(c.level)));
        SetSkill(hero, FSK_LEARNING, 10);
        // The hero already has the experience of his level's bound, so the chest's share is
        // measured as a difference.
        const int32_t before = hero->Experience();
        iMapItem_Chest chest({2, 2}, 1000);
        Ai()->ProcessChest(hero, &chest);
        EXPECT_EQ(hero->Experience() - before, c.experience) << c.level;
        EXPECT_EQ(computer->GetMineral(MINERAL_GOLD), c.gold) << c.level;
    }
}

TEST_F(JudgementTest, TheDigSiteNeedsAShareOfTheObelisksByDifficultyAndNarrowsAsMoreAreOpen) {
    struct Case {
        int32_t difficulty;
        uint16_t opened;  // of 20
        int radius;       // -1: no dig site
    };
    // The fewest open obelisks of 20 that give a site are 20 on easy, 18 on normal, 16 on hard, 14
    // on expert and 10 on impossible. Once there are enough, their number sets the spread: 20 give
    // the exact cell, 18 or 19 one cell around it, and the cases from 10 to 16 two cells.
    const std::vector<Case> cases = {
        {DIFF_EASY, 19, -1},      {DIFF_EASY, 20, 0},       {DIFF_NORMAL, 17, -1},    {DIFF_NORMAL, 18, 1},
        {DIFF_HARD, 16, 2},       {DIFF_HARD, 15, -1},      {DIFF_EXPERT, 14, 2},     {DIFF_EXPERT, 13, -1},
        {DIFF_IMPOSSIBLE, 10, 2}, {DIFF_IMPOSSIBLE, 9, -1}, {DIFF_IMPOSSIBLE, 19, 1}, {DIFF_IMPOSSIBLE, 0, -1},
    };
    for (const Case& c : cases) {
        UseWorld(WorldBuilder::Uniform(12, 12, 'g'));
        World().SetDifficulty(c.difficulty);
        World().SetObeliskCount(20);
        World().setUltimateArtifact({6, 6}, 0);
        computer->SetOpenedObelisks(c.opened);
        Ai()->UpdateUltSeekPoint();
        const iPoint seek = Ai()->UltSeekPoint();
        const std::string name = std::to_string(c.difficulty) + ": " + std::to_string(c.opened);
        if (c.radius < 0) {
            EXPECT_EQ(seek, cInvalidPoint) << name;
            continue;
        }
        ASSERT_NE(seek, cInvalidPoint) << name;
        // The radius is a bound and not an expected distance, as the site is drawn from the square
        // around (6,6). With radius 0 it has to be that cell.
        EXPECT_LE(std::abs(seek.x - 6), c.radius) << name;
        EXPECT_LE(std::abs(seek.y - 6), c.radius) << name;
        EXPECT_TRUE(World().CanDig(seek)) << name;
    }
}

TEST_F(JudgementTest, TheDigSiteIsDrawnOnceAmongTheDiggableCellsAndIsNowhereWithoutOne) {
    World().SetDifficulty(DIFF_NORMAL);
    World().SetObeliskCount(10);
    World().setUltimateArtifact({6, 6}, 0);
    computer->SetOpenedObelisks(9);  // 90 %: one cell around it
    // Rock on all but two cells of the square; the draw picks one of the two in row order.
    for (int y = 5; y <= 7; ++y)
        for (int x = 5; x <= 7; ++x)
            if (!(iPoint(x, y) == iPoint(7, 5)) && !(iPoint(x, y) == iPoint(5, 7))) World().GetAt(x, y).avatar = rock;
    // The pass map is rebuilt after the rock is laid, so that the update works on the changed
    // cells.
    World().InitPassMap();
    GameRand().SetState(77);
    // A second generator with the same state foretells the draw. The row y = 5 comes before y = 7,
    // so (7,5) is candidate 0 and an even number picks it. Equal states afterwards show that one
    // number was used.
    iRandomGen draws(77);
    const iPoint expected = draws.Rand() % 2 == 0 ? iPoint(7, 5) : iPoint(5, 7);
    Ai()->UpdateUltSeekPoint();
    EXPECT_EQ(Ai()->UltSeekPoint(), expected);
    EXPECT_EQ(GameRand().State(), draws.State()) << "one draw";

    World().GetAt(7, 5).avatar = rock;
    World().GetAt(5, 7).avatar = rock;
    World().InitPassMap();
    // With the last two cells under rock the update also drops the site it found before.
    Ai()->UpdateUltSeekPoint();
    EXPECT_EQ(Ai()->UltSeekPoint(), cInvalidPoint);
    EXPECT_EQ(GameRand().State(), draws.State()) << "no cell, no draw";
}

TEST_F(JudgementTest, AMineralsValueIsWhatTheBudgetLacksOfItInItsOwnUnits) {
    struct Case {
        MINERAL_TYPE mineral;
        int32_t reserved;
        int32_t owned;
        int32_t value;
    };
    // The value is reserved minus owned, not below zero, divided by the mineral's unit and rounded
    // down. Gold counts in thousands (2500 - 1000 = 1500 gives 1, 900 gives 0), ore and wood in
    // pairs (9 - 2 = 7 gives 3), gems and sulfur singly.
    const std::vector<Case> cases = {
        {MINERAL_GOLD, 2500, 1000, 1}, {MINERAL_GOLD, 900, 0, 0},  {MINERAL_GOLD, 1000, 2000, 0},
        {MINERAL_ORE, 9, 2, 3},        {MINERAL_WOOD, 4, 0, 2},    {MINERAL_GEMS, 5, 2, 3},
        {MINERAL_SULFUR, 1, 0, 1},     {MINERAL_CRYSTAL, 0, 0, 0},
    };
    for (const Case& c : cases) {
        UseWorld(WorldBuilder::Uniform(4, 4, 'g'));
        computer->AddMineral(c.mineral, c.owned, false);
        iMineralSet reserved;
        reserved[c.mineral] = c.reserved;
        Ai()->Budget().ReserveMinerals(reserved, 1, nullptr, iAI_Paymaster::REQ_BUILD);
        EXPECT_EQ(Ai()->MineralValue(c.mineral), c.value) << c.mineral << " " << c.reserved << " " << c.owned;
    }
}

TEST_F(JudgementTest, ADwellingSellsWhatTheUnreservedMineralsPayFor) {
    // Twenty creatures of level 4 at 100 gold; 700 gold buys seven.
    SetCreature(kPower100, {.level = 4, .power = 100});
    CREAT_DESC[kPower100].buycost = Gold(100);
    struct Case {
        int32_t reserved;
        int32_t bought;
    };
    // Reserved gold is taken off before the purchase: 700 - 500 = 200 pays for two creatures at
    // 100. Without a reservation the gold is still the limit, seven of the twenty in stock.
    for (const Case& c : std::vector<Case>{{0, 7}, {500, 2}, {700, 0}}) {
        // Each case needs the empty treasury of a new world, as the sums below start from exactly
        // 700 gold.
        UseWorld(WorldBuilder::Uniform(4, 4, 'g'));
        computer->AddMineralSet(Gold(700));
        if (c.reserved) Ai()->Budget().ReserveMinerals(Gold(c.reserved), 1, nullptr, iAI_Paymaster::REQ_BUILD);
        auto* dwelling = dynamic_cast<iVisCnst_Dwelling*>(KindVisitable<iVisCnstT_Dwelling>({2, 2}, kPower100));
        ASSERT_NE(dwelling, nullptr);
        dwelling->SetStock(20);
        iHero* hero = HeroWith(computer, {1, 1}, kPower1, 1);
        dwelling->Activate(hero, false);
        EXPECT_EQ(hero->Army().CreatureCount(kPower100), c.bought) << c.reserved;
        EXPECT_EQ(dwelling->Stock(), 20 - c.bought) << c.reserved;
        EXPECT_EQ(computer->GetMineral(MINERAL_GOLD), 700 - 100 * c.bought) << c.reserved;
    }
}

TEST_F(JudgementTest, TheCommanderMeetsAHeroWhoseArmyOrArtifactsWouldMakeItStronger) {
    const uint16_t ring = testing_support::AddTestArtifact(L"ring", {.assign = AAT_FINGERS});
    struct Case {
        const char* name;
        int32_t commanderCount;
        int32_t otherCount;
        bool ring;
        bool commanderIsA;
        bool meet;
    };
    // The meeting is judged by the commander's gain, whichever way round the heroes are passed.
    // Twenty creatures against one are a reason to meet, and so is a ring carried by an otherwise
    // weaker hero.
    const std::vector<Case> cases = {
        {"the other's creatures would strengthen the commander", 1, 20, false, true, true},
        {"the same, asked the other way round", 1, 20, false, false, true},
        {"the commander would gain nothing", 20, 1, false, true, false},
        {"a ring the commander could wear", 20, 1, true, true, true},
    };
    for (const Case& c : cases) {
        UseWorld(WorldBuilder::Uniform(8, 8, 'g'));
        iHero* commander = HeroWith(computer, {1, 1}, kPower10, c.commanderCount);
        iHero* other = HeroWith(computer, {3, 3}, kPower10, c.otherCount);
        // The attack skill makes this hero the commander even against another with 20 creatures.
        // The assertion below makes sure of it, since NeedMeeting depends on who commands.
        SetSkill(commander, FSK_ATTACK, 9);
        if (c.ring) other->Artifacts().PushToBackPack(ring);
        Ai()->DefineCommander();
        ASSERT_EQ(Ai()->Commander(), commander) << c.name;
        const bool meet = c.commanderIsA ? Ai()->NeedMeeting(commander, other) : Ai()->NeedMeeting(other, commander);
        EXPECT_EQ(meet, c.meet) << c.name;
        EXPECT_EQ(other->Army().CreatureCount(kPower10), c.otherCount) << "the heroes themselves are not changed";
    }
    // Neither of two heroes is the commander: no meeting.
    UseWorld(WorldBuilder::Uniform(8, 8, 'g'));
    iHero* commander = HeroWith(computer, {1, 1}, kPower10, 1);
    SetSkill(commander, FSK_ATTACK, 9);
    iHero* a = HeroWith(computer, {3, 3}, kPower10, 1);
    // These 20 creatures would strengthen the first hero, so the refusal comes from neither of the
    // two being the commander.
    iHero* b = HeroWith(computer, {5, 5}, kPower10, 20);
    Ai()->DefineCommander();
    EXPECT_FALSE(Ai()->NeedMeeting(a, b));
}

TEST_F(JudgementTest, AtAMeetingTheCommanderTakesTheBestLeavingTheOtherOneCreatureAndWhatItCanWear) {
    const uint16_t ring = testing_support::AddTestArtifact(L"ring", {.assign = AAT_FINGERS});
    iHero* commander = HeroWith(computer, {1, 1}, kPower1, 5);
    SetSkill(commander, FSK_ATTACK, 9);
    iHero* other = HeroWith(computer, {2, 1}, kPower100, 3);
    other->AddGroupToArmy(kPower10, 4);
    other->Artifacts().PushToBackPack(ring);
    Ai()->DefineCommander();
    ASSERT_EQ(Ai()->Commander(), commander);
    // The other hero starts the meeting, yet the commander gains by it. The stack worth 300 passes
    // the 276 at once, so even the commander's own five creatures of power 1 go over to the other
    // hero.
    other->MeetHero(commander);
    // All 345 of power pooled; the commander takes stacks up to four fifths (276): the
    // pikemen (300) reach it, the rest go to the other hero.
    EXPECT_EQ(commander->Army().CreatureCount(kPower100), 3);
    EXPECT_EQ(other->Army().CreatureCount(kPower10), 4);
    EXPECT_EQ(other->Army().CreatureCount(kPower1), 5);
    EXPECT_TRUE(commander->Artifacts().HasArtifact(ring));
    EXPECT_FALSE(other->Artifacts().HasArtifact(ring));
    EXPECT_FALSE(Ai()->NeedMeeting(commander, other)) << "once met, there is nothing left to trade";
}

TEST_F(JudgementTest, TheTavernOfTheCastleWithTheRichestSurroundingsHiresUnlessTheBudgetHoldsTheCost) {
    SetCnstRow(CTLCNST_COMMON_TAVERN, CnstRow{.kind = CCNST_TAVERN, .cost = Gold(100)});
    // Makes a castle of the computer player with its tavern already built. The world owns the
    // castle, so the returned tavern is good only until the next case calls UseWorld.
    const auto town = [&](const iPoint& at) {
        iCastleT* proto =
            testing_support::AddTestCastleProto((L"town" + std::to_wstring(protos++)).c_str(), {{anchor, 0, 0}});
        auto owned = std::make_unique<iCastle>(proto, at, L"CASTLE_NAME_01", iWideString(), false);
        owned->SetOwner(PID_BLUE);
        iCastle* castle = World().AddCastle(std::move(owned), false);
        castle->Cnsts().GetCnst(CTLCNST_COMMON_TAVERN)->Build();
        return static_cast<iTavernCtlCnst*>(castle->Cnsts().GetCnst(CTLCNST_COMMON_TAVERN));
    };
    struct Case {
        const char* name;
        bool chestByWest;
        int32_t reserved;
        int expected;  // 0 west, 1 east, -1 none
    };
    // On a tie the east castle is expected although the west one is added first. In the last case
    // the reservation of 1000 leaves 2000 of the 3000 gold, short of the 2500 the hero costs; the
    // chest stays, so the surroundings alone would still give the west.
    const std::vector<Case> cases = {
        {"equal surroundings: the first plan", false, 0, 1},
        {"a chest by the west castle", true, 0, 0},
        {"the budget holds the hire's gold", true, 1000, -1},
    };
    for (const Case& c : cases) {
        // Dear grass keeps each castle's 300 to its own neighbourhood.
        SURF_MOVE_COST[SURF_GRASS] = 100;
        UseWorld(WorldBuilder::Uniform(12, 4, 'g'));
        iTavernCtlCnst* west = town({1, 1});
        iTavernCtlCnst* east = town({9, 1});
        // At 100 a cell the 300 reach three cells, and the castles stand eight apart, so this
        // chest next to the west castle counts for that one alone.
        if (c.chestByWest) Item(std::make_unique<iMapItem_Chest>(iPoint(2, 1), 500));
        std::unique_ptr<iHero> visitor = testing_support::MakeTestHero(L"visitor");
        visitor->Proto()->m_cost = Gold(2500);
        computer->UpdateTavernVisitor(std::move(visitor));
        computer->AddMineralSet(Gold(3000));
        SeeAll();
        // The castles, the chest, the visitor and the gold are in place and the map is seen before
        // the turn begins here. The reservation follows, so that it stands in the budget when the
        // tavern is chosen.
        computer->OnSelect(false, false);
        if (c.reserved) Ai()->Budget().ReserveMinerals(Gold(c.reserved), 1, nullptr, iAI_Paymaster::REQ_BUILD);
        iTavernCtlCnst* chosen = Ai()->SelectBestTavernToRecruit();
        EXPECT_EQ(chosen, c.expected < 0 ? nullptr : c.expected == 0 ? west : east) << c.name;
    }
}

}  // namespace

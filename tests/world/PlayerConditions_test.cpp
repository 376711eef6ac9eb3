// The victory and lose tests of players, the completion of a new game's conditions and
// what the game object does with their answers.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue/ArtifactMgr.h"
#include "objects/OwnCnst.h"
#include "objects/TownTestBed.h"
#include "support/WorldFixtures.h"
#include "world/ArtCtr.h"

namespace {

using testing_support::CreatureRow;
using testing_support::SetCreature;

// Three players, red and blue human and green a computer, none with a hero or castle. Each test
// places what it needs and then starts the game, since both condition tests answer -1 until then.
class ConditionsTest : public testing_support::TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        red = AddPlayer(PID_RED);
        green = AddPlayer(PID_GREEN, PT_COMPUTER);
        blue = AddPlayer(PID_BLUE);
        // Red is the player at the screen, which decides whether OnDefeat and OnVictory are
        // reported.
        World().SetActor(red);
        // Drops whatever the set-up recorded, so that CallsOf shows the calls of the test body
        // alone.
        game.ClearCalls();
    }
    // Overwrites the whole condition, so values left from an earlier one can't leak into the next.
    // A limit of 0 means no time limit. Owners are not filled in here: tests that depend on them
    // call SetupVC afterwards.
    void Victory(VICTORY_CONDITION_TYPE kind, int32_t v1 = 0, int32_t v2 = 0, int32_t limit = 0) {
        World().Victory() = {kind, v1, v2, limit};
    }
    void Lose(LOSE_CONDITION_TYPE kind, int32_t v1 = 0, int32_t v2 = 0, int32_t v3 = 0) {
        World().Lose() = {kind, v1, v2, v3};
    }

    iPlayer* red = nullptr;
    iPlayer* green = nullptr;
    iPlayer* blue = nullptr;
};

TEST_F(ConditionsTest, NothingIsMetBeforeTheGameStarts) {
    // Zero gold is a goal met from the first moment, and red owns nothing, so both answers hang on
    // the started flag alone.
    Victory(VC_RESOURCE, MINERAL_GOLD, 0);
    EXPECT_EQ(red->MeetsVictoryCondition(), -1);
    EXPECT_EQ(red->MeetsLoseCondition(), -1);
    // The qualified call runs iGame's own check directly, bypassing virtual dispatch on the test's
    // game object.
    EXPECT_FALSE(game.iGame::CheckPlayerWinAndLose(red));
    game.SetStarted(true);
    EXPECT_EQ(red->MeetsVictoryCondition(), VC_RESOURCE);
    EXPECT_EQ(red->MeetsLoseCondition(), LR_NOTHING_LEFT);
}

TEST_F(ConditionsTest, ATimeLimitEndsVictoriesAndBeatsTheHumans) {
    Victory(VC_RESOURCE, MINERAL_GOLD, 0, 30);
    // The castles keep the nothing-left loss out of the way, so the limit is the one thing that
    // can beat anyone here.
    PlaceCastle(iPoint(1, 1), PID_RED);
    PlaceCastle(iPoint(5, 1), PID_GREEN);
    game.SetStarted(true);
    World().SetDay(29);
    EXPECT_EQ(red->MeetsVictoryCondition(), VC_RESOURCE);
    EXPECT_EQ(red->MeetsLoseCondition(), -1);
    // The limit takes effect on the day equal to it: day 29 still allows a win, day 30 doesn't,
    // even though the resource goal is still met.
    World().SetDay(30);
    EXPECT_EQ(red->MeetsVictoryCondition(), -1);
    EXPECT_EQ(red->MeetsLoseCondition(), LR_TIME_LIMIT);
    EXPECT_EQ(green->MeetsLoseCondition(), -1) << "a computer plays on";
}

TEST_F(ConditionsTest, EachVictoryKindTestsItsOwnGoal) {
    SetCreature(CREAT_MONK, CreatureRow{});
    const uint16_t sword = ItemMgr()
                               .ArtifactMgr()
                               .add(std::make_unique<iArtT_NegSphere>(L"sword", L"ART_NAME", L"ART_DESC", 1,
                                                                      ART_ASSIGN_TYPE(0), 0, SECSK_NONE),
                                    L"sword")
                               .id;
    iHero* hero = PlaceHero(L"ranger", red, iPoint(2, 2));
    iCastle* castle = PlaceCastle(iPoint(6, 6), PID_RED);
    game.SetStarted(true);

    // The first value is the day itself, and reaching it is enough: 19 fails, 20 wins.
    Victory(VC_SURVIVE, 20);
    World().SetDay(19);
    EXPECT_EQ(red->MeetsVictoryCondition(), -1);
    World().SetDay(20);
    EXPECT_EQ(red->MeetsVictoryCondition(), VC_SURVIVE);
    EXPECT_EQ(green->MeetsVictoryCondition(), -1) << "never for a computer";

    Victory(VC_RESOURCE, MINERAL_GOLD, 10000);
    // The count has to start from no gold: 9999 misses the goal by one and the next single piece
    // reaches exactly 10000.
    red->AddMineral(MINERAL_GOLD, 9999, false);
    EXPECT_EQ(red->MeetsVictoryCondition(), -1);
    red->AddMineral(MINERAL_GOLD, 1, false);
    EXPECT_EQ(red->MeetsVictoryCondition(), VC_RESOURCE);
    // A quantity of 0 would be met by any real mineral, so -1 can come only from rejecting the
    // index.
    Victory(VC_RESOURCE, 7, 0);
    EXPECT_EQ(red->MeetsVictoryCondition(), -1) << "a mineral outside the set";

    // The two values are the castle's position. Holding the castle is what counts; red had it from
    // the start and still wins.
    Victory(VC_CAPTURE_CASTLE, 6, 6);
    EXPECT_EQ(red->MeetsVictoryCondition(), VC_CAPTURE_CASTLE);
    EXPECT_EQ(blue->MeetsVictoryCondition(), -1);

    Victory(VC_MONSTER, CREAT_MONK, 100);
    // Troops are added up over the player's armies: the hero's 60 fall short, and the castle's 40
    // bring the sum to 100.
    hero->AddGroupToArmy(CREAT_MONK, 60);
    EXPECT_EQ(red->MeetsVictoryCondition(), -1);
    castle->AddGroupToArmy(CREAT_MONK, 40);
    EXPECT_EQ(red->MeetsVictoryCondition(), VC_MONSTER);

    Victory(VC_ARTIFACT, sword);
    EXPECT_EQ(red->MeetsVictoryCondition(), -1);
    hero->Artifacts().PushToBackPack(sword);
    EXPECT_EQ(red->MeetsVictoryCondition(), VC_ARTIFACT);

    Victory(VC_SPELL, MSP_HASTE);
    EXPECT_EQ(red->MeetsVictoryCondition(), -1);
    hero->SpellBook().Add(MSP_HASTE);
    EXPECT_EQ(red->MeetsVictoryCondition(), VC_SPELL);
    // A spell id outside the known range must give a plain -1 rather than a failure, as must the
    // unknown kind 42 below.
    Victory(VC_SPELL, 5000);
    EXPECT_EQ(red->MeetsVictoryCondition(), -1);

    Victory(VC_ULTIMATE_ART);
    EXPECT_EQ(red->MeetsVictoryCondition(), -1);
    Victory(static_cast<VICTORY_CONDITION_TYPE>(42));
    EXPECT_EQ(red->MeetsVictoryCondition(), -1);
}

TEST_F(ConditionsTest, DefeatingAHeroIsNoVictoryForItsOwner) {
    iHero* target = PlaceHero(L"villain", green, iPoint(3, 3));
    game.SetStarted(true);
    Victory(VC_DEFEAT_HERO, target->Proto()->Id());
    // SetupVC stores the hero's present owner in value2. It has to run while the hero is still
    // held, because after the removal nothing would tell whose hero it was, and green could not be
    // excluded from the win.
    World().SetupVC();
    EXPECT_EQ(World().Victory().value2, PID_GREEN);
    EXPECT_EQ(red->MeetsVictoryCondition(), -1) << "the hero is still in play";
    World().RemoveHero(target, true, false);
    EXPECT_EQ(red->MeetsVictoryCondition(), VC_DEFEAT_HERO);
    EXPECT_EQ(blue->MeetsVictoryCondition(), VC_DEFEAT_HERO);
    EXPECT_EQ(green->MeetsVictoryCondition(), -1);
}

TEST_F(ConditionsTest, EachLoseKindTestsItsOwnLoss) {
    iCastle* castle = PlaceCastle(iPoint(6, 6), PID_RED);
    game.SetStarted(true);
    Lose(LC_DEFAULT);
    EXPECT_EQ(red->MeetsLoseCondition(), -1) << "a castle and no hero";
    EXPECT_EQ(blue->MeetsLoseCondition(), LR_NOTHING_LEFT);

    // For a castle the position takes the first two values, so its first owner goes into value3;
    // for a hero the id takes one and the owner goes into value2.
    Lose(LC_LOSE_CASTLE, 6, 6);
    World().SetupVC();
    EXPECT_EQ(World().Lose().value3, PID_RED);
    EXPECT_EQ(red->MeetsLoseCondition(), -1);
    // Blue owns nothing at this point and still gets -1: having nothing left is a loss under
    // LC_DEFAULT, not under LC_LOSE_CASTLE.
    EXPECT_EQ(blue->MeetsLoseCondition(), -1) << "blue never held it";
    castle->SetOwner(PID_BLUE);
    // RemoveCastle hands the castle over as a unique_ptr, which must be passed on to the new owner
    // at once or the castle is destroyed with it. The owner id is changed separately, before the
    // move.
    std::unique_ptr<iCastle> moved = red->RemoveCastle(castle, false);
    bool acted = false;
    blue->AddCastle(std::move(moved), acted, false);
    EXPECT_EQ(red->MeetsLoseCondition(), LR_CASTLE_LOST);
    EXPECT_EQ(blue->MeetsLoseCondition(), -1);

    iHero* hero = PlaceHero(L"champion", green, iPoint(2, 2));
    Lose(LC_LOSE_HERO, hero->Proto()->Id());
    World().SetupVC();
    EXPECT_EQ(World().Lose().value2, PID_GREEN);
    EXPECT_EQ(green->MeetsLoseCondition(), -1);
    World().RemoveHero(hero, true, false);
    EXPECT_EQ(green->MeetsLoseCondition(), LR_HERO_LOST);
    // Red has neither hero nor castle by now, yet losing green's hero is green's loss alone.
    EXPECT_EQ(red->MeetsLoseCondition(), -1);
}

TEST_F(ConditionsTest, TheGameActsOnAWinOrALoss) {
    PlaceCastle(iPoint(1, 1), PID_RED);
    PlaceCastle(iPoint(3, 1), PID_GREEN);
    game.SetStarted(true);
    Victory(VC_RESOURCE, MINERAL_ORE, 5);
    // No check is called by hand: adding minerals in a started game leads to it. Green reaches the
    // goal, so red, at the screen, is told of a defeat.
    green->AddMineral(MINERAL_ORE, 5, false);
    EXPECT_EQ(game.CallsOf("OnDefeat"), std::vector<std::string>{"OnDefeat 1 1"}) << "another player won";
    game.ClearCalls();
    red->AddMineral(MINERAL_ORE, 5, false);
    // The 4 is the value of VC_RESOURCE, the kind that was met.
    EXPECT_EQ(game.CallsOf("OnVictory"), std::vector<std::string>{"OnVictory 4"});

    // A day far out of reach rules out a victory, so the next checks turn on losses alone: blue
    // has nothing, red still has a castle.
    Victory(VC_SURVIVE, 1000);
    game.ClearCalls();
    EXPECT_TRUE(game.iGame::CheckPlayerWinAndLose(blue));
    EXPECT_TRUE(blue->IsDefeated()) << "nothing left";
    EXPECT_FALSE(game.iGame::CheckPlayerWinAndLose(red));
}

TEST_F(ConditionsTest, AtTheTimeLimitTheHumansAreRemovedAndTheComputerPlaysOn) {
    PlaceCastle(iPoint(1, 1), PID_RED);
    PlaceCastle(iPoint(3, 1), PID_GREEN);
    PlaceCastle(iPoint(5, 1), PID_BLUE);
    // All three hold a castle and nobody can survive to day 1000, which leaves the limit of 30 as
    // the sole cause of defeat.
    Victory(VC_SURVIVE, 1000, 0, 30);
    World().SetDay(30);
    game.SetStarted(true);
    EXPECT_FALSE(game.iGame::CheckPlayerWinAndLose(green));
    EXPECT_FALSE(green->IsDefeated());
    // Blue must go before red: once blue is out, red's defeat leaves no human player, which is the
    // situation the last expectation needs.
    EXPECT_TRUE(game.iGame::CheckPlayerWinAndLose(blue));
    EXPECT_TRUE(blue->IsDefeated());
    EXPECT_TRUE(game.CallsOf("OnDefeat").empty()) << "blue is not at the screen";
    EXPECT_TRUE(game.iGame::CheckPlayerWinAndLose(red));
    EXPECT_TRUE(red->IsDefeated());
    EXPECT_EQ(game.CallsOf("OnDefeat"), std::vector<std::string>{"OnDefeat 2 1"}) << "no human left to take over";
}

// ---- Every kind for every player --------------------------------------------------------------

// Red (human) with a hero and a castle, green (a computer) with a hero and a castle,
// blue (human) with nothing. Scenes add to it before the game starts.
class ConditionKindsTest : public ConditionsTest {
public:
    // The world takes ownership of the tower and the returned pointer merely refers to it. Unlike
    // heroes and castles, towers can be given to PID_NEUTRAL, which lets a scene have troops that
    // belong to no player.
    iOwnCnst* Tower(const iPoint& pos, PLAYER_ID owner) {
        std::unique_ptr<iOwnCnst> tower = towerProto->CreateObject(pos);
        tower->SetOwner(owner);
        return World().AddOwnCnst(std::move(tower), false);
    }
    // Passes the castle on in a single expression, so it is not left without an owner between the
    // two lists. Call SetupVC first if the condition needs to remember red as the first owner.
    void CaptureRedCastle(iPlayer* by) {
        redCastle->SetOwner(by->PlayerId());
        bool acted = false;
        by->AddCastle(red->RemoveCastle(redCastle, false), acted, false);
    }
    using ConditionsTest::blue;
    using ConditionsTest::green;
    using ConditionsTest::red;
    using ConditionsTest::World;

    uint16_t sword = 0;
    iOwnCnstT* towerProto = nullptr;
    iHero* ranger = nullptr;
    iHero* villain = nullptr;
    iCastle* redCastle = nullptr;
    iCastle* greenCastle = nullptr;

protected:
    void SetUp() override {
        // The base set-up must come first, as the heroes and castles below are given to the
        // players it creates.
        ConditionsTest::SetUp();
        ItemMgr().ArtifactMgr().Init();
        SetCreature(CREAT_MONK, CreatureRow{});
        sword = testing_support::AddTestArtifact(L"sword", testing_support::ArtifactRow{});
        towerProto = testing_support::AddTestOwnProto(L"tower", {});
        ranger = PlaceHero(L"ranger", red, iPoint(2, 2));
        redCastle = PlaceCastle(iPoint(6, 6), PID_RED);
        villain = PlaceHero(L"villain", green, iPoint(3, 3));
        greenCastle = PlaceCastle(iPoint(9, 9), PID_GREEN);
    }
};

using Condition = std::array<int32_t, 4>;  // kind and the values

// One row of the tables below. The scene runs before the game starts, so it can hand out troops,
// minerals or defeats without ending the game midway.
struct KindCase {
    const char* name;
    uint32_t day;
    int32_t timeLimit;
    // Sets the scene up before the game starts; the condition to test.
    std::function<Condition(ConditionKindsTest&)> scene;
    // A victory row expects the number of the met kind, such as 4 for VC_RESOURCE, and a lose row
    // an LR_ reason; -1 means not met.
    std::array<int32_t, 3> expected;  // red, green, blue
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

// Test names may contain only letters, digits and underscores, so each other character becomes an
// underscore. Row names must stay distinct after that, since duplicates within a suite are
// rejected.
std::string KindCaseName(const testing::TestParamInfo<KindCase>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

Condition Fixed(Condition condition, ConditionKindsTest&) {
    return condition;
}

// Wraps a condition that needs no scene. It is captured by value because the tables outlive the
// temporary it comes from; values not given are 0.
std::function<Condition(ConditionKindsTest&)> Just(Condition condition) {
    return [condition](ConditionKindsTest& t) { return Fixed(condition, t); };
}

// Two classes with equal content, so that each table is bound to its own test body.
class VictoryKindsTest : public ConditionKindsTest, public testing::WithParamInterface<KindCase> {};
class LoseKindsTest : public ConditionKindsTest, public testing::WithParamInterface<KindCase> {};

TEST_P(VictoryKindsTest, EachPlayerMeetsItsOwnVictory) {
    const KindCase& c = GetParam();
    const Condition vc = c.scene(*this);
    // The condition returned by the scene replaces whatever the scene left in the world, and
    // SetupVC is not called again. A scene that needs the owner must therefore read it back and
    // return it. The fourth value is ignored in favour of the row's limit.
    World().Victory() = {vc[0], vc[1], vc[2], c.timeLimit};
    World().SetDay(c.day);
    game.SetStarted(true);
    EXPECT_EQ((std::array{red->MeetsVictoryCondition(), green->MeetsVictoryCondition(), blue->MeetsVictoryCondition()}),
              c.expected);
}

TEST_P(LoseKindsTest, EachPlayerMeetsItsOwnLoss) {
    const KindCase& c = GetParam();
    const Condition lc = c.scene(*this);
    World().Lose() = {lc[0], lc[1], lc[2], lc[3]};
    // The time limit is stored with the victory condition even though it also decides losses, so
    // it has to be set here too.
    World().Victory().timeLimit = c.timeLimit;
    World().SetDay(c.day);
    game.SetStarted(true);
    EXPECT_EQ((std::array{red->MeetsLoseCondition(), green->MeetsLoseCondition(), blue->MeetsLoseCondition()}),
              c.expected);
}

const KindCase kVictoryCases[] = {
    {"defeat all enemies while three play", 1, 0, Just({VC_DEFEAT_ALL_ENEMIES}), {-1, -1, -1}},
    {"defeat all enemies once the others are beaten",
     1,
     0,
     [](ConditionKindsTest& t) {
         // With two of three players beaten, red is the last one standing; the beaten ones get -1.
         t.green->SetDefeated();
         t.blue->SetDefeated();
         return Condition{VC_DEFEAT_ALL_ENEMIES};
     },
     {0, -1, -1}},
    {"defeat a hero still in play",
     1,
     0,
     [](ConditionKindsTest& t) {
         t.World().Victory() = {VC_DEFEAT_HERO, t.villain->Proto()->Id(), 0, 0};
         t.World().SetupVC();
         return Condition{VC_DEFEAT_HERO, t.World().Victory().value1, t.World().Victory().value2};
     },
     {-1, -1, -1}},
    {"defeat a hero gone from play, but not as its owner",
     1,
     0,
     [](ConditionKindsTest& t) {
         t.World().Victory() = {VC_DEFEAT_HERO, t.villain->Proto()->Id(), 0, 0};
         t.World().SetupVC();
         // Removal comes after SetupVC, so value2 still names green: red and blue win, the hero's
         // owner doesn't.
         t.World().RemoveHero(t.villain, true, false);
         return Condition{VC_DEFEAT_HERO, t.World().Victory().value1, t.World().Victory().value2};
     },
     {1, -1, 1}},
    {"capture a castle", 1, 0, Just({VC_CAPTURE_CASTLE, 9, 9}), {-1, 2, -1}},
    {"survive twenty days on day nineteen", 19, 0, Just({VC_SURVIVE, 20}), {-1, -1, -1}},
    {"survive twenty days from day twenty, never as a computer", 20, 0, Just({VC_SURVIVE, 20}), {3, -1, 3}},
    {"gather at least the quantity",
     1,
     0,
     [](ConditionKindsTest& t) {
         // One exactly at the goal, one above and one below: 10000 and 10001 win, 9999 doesn't.
         // Green's win shows that a computer can meet this kind, unlike survival.
         t.red->AddMineral(MINERAL_GOLD, 10000, false);
         t.green->AddMineral(MINERAL_GOLD, 10001, false);
         t.blue->AddMineral(MINERAL_GOLD, 9999, false);
         return Condition{VC_RESOURCE, MINERAL_GOLD, 10000};
     },
     {4, 4, -1}},
    {"carry the artifact",
     1,
     0,
     [](ConditionKindsTest& t) {
         // Lying in the backpack is enough for an ordinary artifact; compare the ultimate one
         // further down, which has to be worn.
         t.villain->Artifacts().PushToBackPack(t.sword);
         return Condition{VC_ARTIFACT, t.sword};
     },
     {-1, 5, -1}},
    {"command the monsters with heroes, castles and own garrisons",
     1,
     0,
     [](ConditionKindsTest& t) {
         // Red gets 50 + 10 + 40 = 100 from hero, castle and tower. Green stops at 60 + 39 = 99,
         // and the neutral tower's 100 are credited to nobody; counted for green, they would have
         // made it a winner.
         t.ranger->AddGroupToArmy(CREAT_MONK, 50);
         t.redCastle->AddGroupToArmy(CREAT_MONK, 10);
         t.Tower(iPoint(7, 1), PID_RED)->AddGroupToArmy(CREAT_MONK, 40);
         t.villain->AddGroupToArmy(CREAT_MONK, 60);
         t.greenCastle->AddGroupToArmy(CREAT_MONK, 39);
         t.Tower(iPoint(1, 7), PID_NEUTRAL)->AddGroupToArmy(CREAT_MONK, 100);
         return Condition{VC_MONSTER, CREAT_MONK, 100};
     },
     {6, -1, -1}},
    {"know the spell",
     1,
     0,
     [](ConditionKindsTest& t) {
         t.ranger->LearnSpell(MSP_HASTE, false);
         // A different spell for green, so that merely having something in the book can't pass as
         // a match.
         t.villain->SpellBook().Add(MSP_SLOW);
         return Condition{VC_SPELL, MSP_HASTE};
     },
     {7, -1, -1}},
    {"wear the ultimate artifact",
     1,
     0,
     [](ConditionKindsTest& t) {
         // Worn on the head it wins for green, while red's copy in the backpack doesn't count.
         t.villain->Artifacts().PushDressed(iArtifactMgr::kUltimateId, HAC_HEAD);
         t.ranger->Artifacts().PushToBackPack(iArtifactMgr::kUltimateId);
         return Condition{VC_ULTIMATE_ART};
     },
     {-1, 8, -1}},
    {"the last day within the time limit", 29, 30, Just({VC_RESOURCE, MINERAL_GOLD, 0}), {4, 4, 4}},
    {"the time limit reached", 30, 30, Just({VC_RESOURCE, MINERAL_GOLD, 0}), {-1, -1, -1}},
    {"a kind that names nothing", 1, 0, Just({42}), {-1, -1, -1}},
};

const KindCase kLoseCases[] = {
    {"nothing left", 1, 0, Just({LC_DEFAULT}), {-1, -1, LR_NOTHING_LEFT}},
    {"a castle and no hero is not nothing",
     1,
     0,
     [](ConditionKindsTest& t) {
         // Green keeps its castle, so losing the hero alone is no defeat; blue, with neither, is
         // the one who loses.
         t.World().RemoveHero(t.villain, true, false);
         return Condition{LC_DEFAULT};
     },
     {-1, -1, LR_NOTHING_LEFT}},
    {"the hero still held",
     1,
     0,
     [](ConditionKindsTest& t) {
         t.World().Lose() = {LC_LOSE_HERO, t.ranger->Proto()->Id(), 0, 0};
         t.World().SetupVC();
         return Condition{LC_LOSE_HERO, t.World().Lose().value1, t.World().Lose().value2};
     },
     {-1, -1, -1}},
    {"the hero lost by its first owner",
     1,
     0,
     [](ConditionKindsTest& t) {
         t.World().Lose() = {LC_LOSE_HERO, t.ranger->Proto()->Id(), 0, 0};
         t.World().SetupVC();
         // Red was recorded as the holder just before, so the loss falls on red and not on players
         // who never had the ranger.
         t.World().RemoveHero(t.ranger, true, false);
         return Condition{LC_LOSE_HERO, t.World().Lose().value1, t.World().Lose().value2};
     },
     {LR_HERO_LOST, -1, -1}},
    {"a hero nobody held at the start",
     1,
     0,
     [](ConditionKindsTest& t) {
         // The id is read before the removal, so the hero isn't touched afterwards. SetupVC then
         // finds no holder, and a hero without a first owner can be lost by nobody.
         const int32_t id = t.ranger->Proto()->Id();
         t.World().RemoveHero(t.ranger, true, false);
         t.World().Lose() = {LC_LOSE_HERO, id, 0, 0};
         t.World().SetupVC();
         return Condition{LC_LOSE_HERO, t.World().Lose().value1, t.World().Lose().value2};
     },
     {-1, -1, -1}},
    {"the castle still held",
     1,
     0,
     [](ConditionKindsTest& t) {
         t.World().Lose() = {LC_LOSE_CASTLE, 6, 6, 0};
         t.World().SetupVC();
         return Condition{LC_LOSE_CASTLE, 6, 6, t.World().Lose().value3};
     },
     {-1, -1, -1}},
    {"the castle lost by its first owner, not by its taker",
     1,
     0,
     [](ConditionKindsTest& t) {
         t.World().Lose() = {LC_LOSE_CASTLE, 6, 6, 0};
         t.World().SetupVC();
         // Value3 keeps naming red after the capture. Blue now holds the castle and green never
         // did, so neither loses.
         t.CaptureRedCastle(t.blue);
         return Condition{LC_LOSE_CASTLE, 6, 6, t.World().Lose().value3};
     },
     {LR_CASTLE_LOST, -1, -1}},
    {"the last day within the time limit", 29, 30, Just({LC_DEFAULT}), {-1, -1, LR_NOTHING_LEFT}},
    {"the time limit beats every human",
     30,
     30,
     Just({LC_LOSE_CASTLE, 6, 6, PID_RED}),
     {LR_TIME_LIMIT, -1, LR_TIME_LIMIT}},
    {"a kind that names nothing", 1, 0, Just({7}), {-1, -1, -1}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, VictoryKindsTest, testing::ValuesIn(kVictoryCases), KindCaseName);
INSTANTIATE_TEST_SUITE_P(Kinds, LoseKindsTest, testing::ValuesIn(kLoseCases), KindCaseName);

TEST_F(ConditionKindsTest, TheSetUpNamesTheOwnersAtTheStart) {
    iHero* twin = PlaceHero(L"ranger", blue, iPoint(4, 4));  // a second hero of the template
    ASSERT_EQ(twin->Proto(), ranger->Proto());
    // 77 marks the values: where it survives, SetupVC did not write. Ids and positions are inputs
    // and stay as given.
    World().Victory() = {VC_DEFEAT_HERO, villain->Proto()->Id(), 77, 0};
    World().Lose() = {LC_LOSE_HERO, ranger->Proto()->Id(), 77, 77};
    World().SetupVC();
    EXPECT_EQ(World().Victory().value2, PID_GREEN);
    // Both red and blue hold a hero of this template. The search doesn't stop at the first match,
    // so the later player, blue, overwrites red.
    EXPECT_EQ(World().Lose().value2, PID_BLUE) << "the last holder in player order";
    EXPECT_EQ(World().Lose().value3, 77) << "only the values of the kind";

    World().Lose() = {LC_LOSE_CASTLE, 9, 9, 77};
    World().SetupVC();
    EXPECT_EQ(World().Lose().value3, PID_GREEN);
    // An empty position must overwrite the marker with PID_NEUTRAL, or an old owner would stay in
    // the condition.
    World().Lose() = {LC_LOSE_CASTLE, 5, 5, 77};
    World().SetupVC();
    EXPECT_EQ(World().Lose().value3, PID_NEUTRAL) << "no castle there";
    World().Victory() = {VC_DEFEAT_HERO, 999, 77, 0};
    // The default kind has no owner to look up, so its three values must come through unchanged.
    World().Lose() = {LC_DEFAULT, 1, 2, 3};
    World().SetupVC();
    EXPECT_EQ(World().Victory().value2, PID_NEUTRAL) << "nobody holds such a hero";
    EXPECT_EQ(World().Lose().value1, 1);
    EXPECT_EQ(World().Lose().value2, 2);
    EXPECT_EQ(World().Lose().value3, 3);
}

}  // namespace

// A player's own bookkeeping: its turn start, days and weeks, the stepping through its
// heroes and castles, tavern visitors, keys, obelisks, markets and taking a player over.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ai/AI_Player.h"
#include "catalogue/ArtifactMgr.h"
#include "catalogue/HeroProtos.h"
#include "game/Tutorial.h"
#include "objects/Castle.h"
#include "objects/CtlCnsts.h"
#include "objects/OwnCnst.h"
#include "objects/TownTestBed.h"
#include "platform/AudioRecordingBackend.h"
#include "support/LogCapture.h"
#include "world/WeekDesc.h"

namespace {

using testing_support::LogCapture;

// Runs a player through its turn and its bookkeeping in a town test world, where the game records
// its notices and the audio its sounds. A test sets the day or places heroes and castles, clears
// the recorded calls, makes one step and compares what was recorded. Heroes and castles are listed
// newest first, so the placing order decides which one counts as first. The current hero and the
// current castle exclude each other, and the stepping tests follow that pair round the lists.
class PlayerTurnsTest : public testing_support::TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a missing text file shows
        // up here and not as wrong messages later.
        ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", testing_support::FixturePath("turns/texts.txt"), true, false));
        red = AddPlayer(PID_RED);
        // Adding the player may leave calls behind; with an empty record a test can compare the
        // whole list from its first step.
        game.ClearCalls();
    }

    // Heroes named by their prototype's string id, in list order.
    std::vector<std::string> HeroNames() const {
        std::vector<std::string> out;
        for (const auto& hero : red->Heroes()) out.push_back(hero->Proto()->Sid().toUTF().Std());
        return out;
    }
    // Counts the effects played since the test began, not since the last step, so an unchanged
    // number means that no further sound came.
    int NewWeekSounds() const {
        int n = 0;
        for (const std::string& line : audio->Calls())
            if (line.rfind("PlayEffect", 0) == 0 && line.find("sounds/new_week.mp3") != std::string::npos) ++n;
        return n;
    }
    // The hero is asked first, then the castle. A castle is named by its x alone, so the castles
    // of one player need different columns.
    static std::string Current(const iPlayer* player) {
        if (player->CurHero()) return player->CurHero()->Proto()->Sid().toUTF().Std();
        if (player->CurCastle()) return "castle@" + std::to_string(player->CurCastle()->Pos().x);
        return "none";
    }

    iPlayer* red = nullptr;
    platform::ScopedAudioRecorder audio;
};

// ---- Turn start ------------------------------------------------------------------------------

TEST_F(PlayerTurnsTest, TheTurnStartShowsTheDateAndSelectsTheCurrentHero) {
    // A week has 7 days and a month 28. Day 100 has 99 days before it: 3 months of 28 leave 15,
    // and 2 weeks of 7 leave 1, which gives month 4, week 3, day 2.
    const struct {
        uint32_t day;
        const char* message;
    } rows[] = {
        {1, "AddMsg Month: 1  Week: 1  Day: 1"},  {7, "AddMsg Month: 1  Week: 1  Day: 7"},
        {8, "AddMsg Month: 1  Week: 2  Day: 1"},  {28, "AddMsg Month: 1  Week: 4  Day: 7"},
        {29, "AddMsg Month: 2  Week: 1  Day: 1"}, {100, "AddMsg Month: 4  Week: 3  Day: 2"},
    };
    for (const auto& row : rows) {
        World().SetDay(row.day);
        // The record is emptied for each row, so exactly one date message per turn start is
        // accepted.
        game.ClearCalls();
        red->OnSelect(false, false);
        EXPECT_EQ(game.CallsOf("AddMsg"), std::vector<std::string>{row.message}) << row.day;
    }
    PlaceHero(L"ranger", red, iPoint(2, 2));
    game.ClearCalls();
    red->OnSelect(false, false);
    EXPECT_EQ(game.CallsOf("OnCurrentHeroChanged"),
              std::vector<std::string>{"OnCurrentHeroChanged player:0 hero:ranger"});
    EXPECT_EQ(game.CallsOf("OnPlayerFogMapUpdated").size(), 1u);
    EXPECT_EQ(game.CallsOf("CheckPlayerWinAndLose"), std::vector<std::string>{"CheckPlayerWinAndLose player:0"});
    // The sight follows the hero: the cells around it are in sight now.
    EXPECT_FALSE(red->FogMap().IsHidden(iPoint(2, 2)));
}

TEST_F(PlayerTurnsTest, WithoutACurrentOneTheFirstHeroOrCastleIsSelected) {
    iCastle* castle = PlaceCastle(iPoint(6, 6), PID_RED);
    // Clearing the current castle leaves the player with neither a hero nor a castle selected,
    // which is the case OnSelect has to fill.
    red->SetCurCastle(nullptr);
    game.ClearCalls();
    red->OnSelect(false, false);
    EXPECT_EQ(red->CurCastle(), castle);
    EXPECT_EQ(game.CallsOf("OnCastleChanged").size(), 2u) << "made current, then selected again";

    iHero* hero = PlaceHero(L"ranger", red, iPoint(2, 2));
    // The player now holds a hero and a castle with none current, so the result shows that the
    // hero is preferred.
    red->SetCurHero(nullptr);
    game.ClearCalls();
    red->OnSelect(false, false);
    EXPECT_EQ(red->CurHero(), hero);
    EXPECT_EQ(red->CurCastle(), nullptr);
    EXPECT_EQ(game.CallsOf("OnCurrentHeroChanged").size(), 2u);
}

TEST_F(PlayerTurnsTest, ANewWeekSoundsAndTheFirstDayRaisesTheTutorial) {
    World().SetDay(1);
    // The first flag is set for this call only. The counts are totals, so the same values after
    // day 2 mean that neither the sound nor the turn tutorial came again.
    red->OnSelect(true, false);
    EXPECT_EQ(NewWeekSounds(), 1);
    EXPECT_EQ(gTutorial.Raised(TUT_TURN_BEGINS), 1u);
    EXPECT_EQ(gTutorial.Raised(TUT_PLAYER_SELECTED), 1u);
    World().SetDay(2);
    red->OnSelect(false, false);
    EXPECT_EQ(NewWeekSounds(), 1);
    EXPECT_EQ(gTutorial.Raised(TUT_TURN_BEGINS), 1u);
}

TEST_F(PlayerTurnsTest, WhatThePlayerGainsOrLosesRefreshesItsSight) {
    std::unique_ptr<iHero> hero = testing_support::MakeTestHero(L"scout");
    hero->Init(red, iPoint(3, 3), 0, true);
    // The last flag asks for the refresh of the sight. The notice lists the hero's cell with its
    // radius of 4, so (5,3), two cells away, comes into view.
    iHero* added = World().AddHero(std::move(hero), red, iPoint(3, 3), 0, false, true);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(game.CallsOf("OnPlayerFogMapUpdated"),
              std::vector<std::string>{"OnPlayerFogMapUpdated player:0 0 (3,3)r4"});
    EXPECT_FALSE(red->FogMap().IsHidden(iPoint(5, 3)));
    game.ClearCalls();
    // Without the flag nothing is refreshed.
    PlaceHero(L"quiet", red, iPoint(9, 9));
    EXPECT_TRUE(game.CallsOf("OnPlayerFogMapUpdated").empty());
    EXPECT_TRUE(red->FogMap().IsHidden(iPoint(9, 9)));
    game.ClearCalls();
    // The sight is rebuilt from what remains: only the hero at (9,9) is listed, although its own
    // arrival refreshed nothing.
    World().RemoveHero(added, true, false);
    EXPECT_EQ(game.CallsOf("OnPlayerFogMapUpdated"),
              std::vector<std::string>{"OnPlayerFogMapUpdated player:0 1 (9,9)r4"});
}

TEST_F(PlayerTurnsTest, ACursedSwordHidesItsBearerFromEveryOtherPlayer) {
    iPlayer* blue = AddPlayer(PID_BLUE);
    // Both players discover the map first, so what differs afterwards comes from the sword and not
    // from undiscovered land.
    blue->FogMap().DiscoverMap(0, 0, 512, false);
    red->FogMap().DiscoverMap(0, 0, 512, false);
    const uint16_t sword =
        ItemMgr()
            .ArtifactMgr()
            .add(std::make_unique<iArtT_CurSword>(L"cursword", L"ART_NAME", L"ART_DESC", 1, AAT_HANDS, 0, SECSK_NONE),
                 L"cursword")
            .id;
    iHero* hero = PlaceHero(L"bearer", red, iPoint(5, 5));
    EXPECT_FALSE(blue->FogMap().IsInvisible(iPoint(5, 5))) << "no sword yet";
    ASSERT_TRUE(hero->Artifacts().PushDressed(sword, HAC_RHAND));
    // The cells are read after a move, so they must lie around the new place. From (6,5) the cells
    // (4,5) and (6,3) are two away and invisible, while (6,1) is four away and stays visible.
    World().MoveHero(iPoint(5, 5), iPoint(6, 5));
    for (const iPoint cell : {iPoint(6, 5), iPoint(4, 5), iPoint(6, 3), iPoint(7, 6)})
        EXPECT_TRUE(blue->FogMap().IsInvisible(cell)) << cell.x << "," << cell.y;
    EXPECT_FALSE(blue->FogMap().IsInvisible(iPoint(6, 1)));
    EXPECT_FALSE(red->FogMap().IsInvisible(iPoint(6, 5))) << "its owner still sees it";
}

TEST_F(PlayerTurnsTest, AnOwnedConstructionLeavingTheWorldTakesItsSightAlong) {
    iOwnCnstT* proto = testing_support::AddTestOwnProto(L"tower", {});
    auto tower = std::make_unique<iOwnCnst>(proto, iPoint(8, 8));
    // The owner goes in before the world takes the tower, so that it lands in the player's list of
    // ownerables.
    tower->SetOwner(PID_RED);
    iOwnCnst* placed = World().AddOwnCnst(std::move(tower), true);
    ASSERT_NE(placed, nullptr);
    game.ClearCalls();
    World().RemoveOwnCnst(placed);
    EXPECT_TRUE(red->Ownerables().empty());
    // No cell follows the player number: with the tower gone nothing is left that gives sight.
    EXPECT_EQ(game.CallsOf("OnPlayerFogMapUpdated"), std::vector<std::string>{"OnPlayerFogMapUpdated player:0 0"});
}

// ---- Days and weeks --------------------------------------------------------------------------

TEST_F(PlayerTurnsTest, ANewDayPaysTheIncomeOfEveryMineralAndRaisesTheDaysTutorial) {
    // Each amount is raised by its skill: gold 0 + 1000, gems 0 + 2, and ore 3 - 5 = -2, which is
    // held at 0.
    red->FurtSkills()[FSK_MIN_GOLD] = 1000;
    red->FurtSkills()[FSK_MIN_GEMS] = 2;
    red->FurtSkills()[FSK_MIN_ORE] = -5;  // never below 0
    red->AddMineral(MINERAL_ORE, 3, false);
    World().SetDay(3);
    game.ClearCalls();
    red->NewDay();
    EXPECT_EQ(red->GetMineral(MINERAL_GOLD), 1000);
    EXPECT_EQ(red->GetMineral(MINERAL_GEMS), 2);
    EXPECT_EQ(red->GetMineral(MINERAL_ORE), 0);
    // Minerals without income are reported too. In the first notice gold is already paid while ore
    // still stands at 3, so the minerals are handled one after another.
    EXPECT_EQ(game.CallsOf("OnPlayerMineralsChanged").size(), 7u) << "one per mineral, in order";
    EXPECT_EQ(game.CallsOf("OnPlayerMineralsChanged")[0],
              "OnPlayerMineralsChanged player:0 [0,3,0,0,0,0,0] [1000,3,0,0,0,0,0]");
    EXPECT_EQ(gTutorial.Raised(TUT_THIRD_DAY), 1u);
    // A computer player gets its income without the tutorial.
    iPlayer* green = AddPlayer(PID_GREEN, PT_COMPUTER);
    green->FurtSkills()[FSK_MIN_WOOD] = 4;
    // Day 4 has a tutorial of its own, so the count of 0 below comes from the player being a
    // computer and not from the date.
    World().SetDay(4);
    green->NewDay();
    EXPECT_EQ(green->GetMineral(MINERAL_WOOD), 4);
    EXPECT_EQ(gTutorial.Raised(TUT_FOURTH_DAY), 0u);
}

TEST_F(PlayerTurnsTest, ANewWeekDrawsATavernVisitorFromTheCastlesHeroTypes) {
    for (HERO_TYPE type : {HERO_TYPE_KNIGHT, HERO_TYPE_BARBARIAN, HERO_TYPE_BARBARIAN, HERO_TYPE_WIZARD}) {
        iHeroesMgr& heroes = ItemMgr().HeroesMgr();
        // The casts fit the count to the 16-bit number of the prototype and to the int that %d
        // expects in a variadic call.
        heroes.AddProto(std::make_unique<iHeroT>(static_cast<uint16_t>(heroes.ProtoCount()),
                                                 iFormat(L"pooled_%d", static_cast<int>(heroes.ProtoCount())),
                                                 L"HERO_NAME", type, L"portrait"));
    }
    ItemMgr().HeroesMgr().InitObjects();
    // Without castles: no visitor, no draw.
    const uint32_t state = GameRand().State();
    red->NewWeek(iWeekDesc{});
    EXPECT_EQ(red->TavernVisitor(), nullptr);
    EXPECT_EQ(GameRand().State(), state);
    // A stronghold offers barbarians only.
    PlaceCastle(iPoint(4, 4), PID_RED, CTLT_STRONGHOLD);
    std::set<int> types;
    // One draw could hit a barbarian by chance. Thirty draws from a pool that also holds a knight
    // and a wizard make a wrong choice very likely to show.
    for (int i = 0; i < 30; ++i) {
        red->NewWeek(iWeekDesc{});
        ASSERT_NE(red->TavernVisitor(), nullptr);
        types.insert(red->TavernVisitor()->Proto()->Type());
    }
    EXPECT_EQ(types, std::set<int>{HERO_TYPE_BARBARIAN});
    // Four heroes were pooled and one is visiting, so 3 remain however many weeks have passed.
    EXPECT_EQ(ItemMgr().HeroesMgr().PoolCount(), 3u) << "the old visitor went back each time";
}

TEST_F(PlayerTurnsTest, AHiredVisitorIsSetUpAtTheCastleBeforeTheWorldTakesIt) {
    iHeroesMgr& heroes = ItemMgr().HeroesMgr();
    auto proto = std::make_unique<iHeroT>(0, L"hireling", L"HERO_NAME", HERO_TYPE_KNIGHT, L"portrait");
    proto->m_cost[MINERAL_GOLD] = 2500;
    heroes.AddProto(std::move(proto));
    heroes.InitObjects();
    iCastle* castle = PlaceCastle(iPoint(5, 3), PID_RED);
    red->UpdateTavernVisitor(nullptr);
    ASSERT_NE(red->TavernVisitor(), nullptr);
    red->AddMineral(MINERAL_GOLD, 3000, false);
    std::vector<std::string> seen;
    // The hook runs in the middle of the hire, at the moment the world announces the hero.
    // Checking only after the hire would not tell whether owner and position were set in time.
    game.onCall = [&](const std::string& line) {
        if (line.rfind("OnAddHero", 0) != 0) return;
        // New heroes go to the front of the list, so the front one is the hero being announced.
        const iHero* hero = red->Heroes().empty() ? nullptr : red->Heroes().front().get();
        seen.push_back(hero && hero->Owner() == red && hero->Pos() == iPoint(5, 3) ? "set up" : "not set up");
    };
    iHero* hired = red->RecruitTavernVisitor(castle);
    // The hook refers to the local list seen, so it is removed before that list goes out of scope.
    game.onCall = nullptr;
    ASSERT_NE(hired, nullptr);
    EXPECT_EQ(seen, std::vector<std::string>{"set up"});
    EXPECT_EQ(hired->Angle(), 1);
    EXPECT_EQ(red->CurHero(), hired);
    // 3000 gold less the cost of 2500.
    EXPECT_EQ(red->GetMineral(MINERAL_GOLD), 500);
    EXPECT_EQ(gTutorial.Raised(TUT_TAVERN_HIRE), 1u);
}

TEST_F(PlayerTurnsTest, SettingMineralsTestsTheGameFirst) {
    iMineralSet set;
    set[MINERAL_CRYSTAL] = 9;
    // The amounts are stored before the notice is sent, so its before and after are the same. This
    // differs from AddMineral, which reports the old amounts and runs the test after the notice.
    red->SetMinerals(set);
    EXPECT_EQ(red->Minerals(), set);
    EXPECT_EQ(game.Calls(), (std::vector<std::string>{"CheckPlayerWinAndLose player:0",
                                                      "OnPlayerMineralsChanged player:0 [0,0,0,0,0,9,0] "
                                                      "[0,0,0,0,0,9,0]"}));
    game.ClearCalls();
    // An answer of true means the test acted on the player: the notice is then dropped, but the
    // new amounts stay.
    game.winLoseAnswer = [](iPlayer*) { return true; };
    red->SetMinerals(iMineralSet());
    EXPECT_EQ(game.Calls(), std::vector<std::string>{"CheckPlayerWinAndLose player:0"});
    EXPECT_TRUE(red->Minerals().IsZero());
}

// ---- Current hero and castle -----------------------------------------------------------------

TEST_F(PlayerTurnsTest, StepsThroughHeroesAndCastlesWrapRound) {
    EXPECT_EQ(red->NextHero(), nullptr);
    EXPECT_EQ(red->PrevCastle(), nullptr);
    // The first hero placed becomes current and later ones do not displace it. As each goes to the
    // front, c ends up last, at index 2.
    iHero* c = PlaceHero(L"c", red, iPoint(0, 0));
    iHero* b = PlaceHero(L"b", red, iPoint(1, 0));
    iHero* a = PlaceHero(L"a", red, iPoint(2, 0));
    ASSERT_EQ(HeroNames(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(red->CurHero(), c);
    EXPECT_EQ(red->CurHeroIdx(), 2u);
    // From the last hero the step wraps to a; PrevHero wraps the other way, from a back to c.
    EXPECT_EQ(red->NextHero(), a);
    EXPECT_EQ(red->NextHero(), b);
    EXPECT_EQ(red->PrevHero(), a);
    EXPECT_EQ(red->PrevHero(), c);
    EXPECT_EQ(red->CurCastleIdx(), 0u) << "no castles: the list's length";
    iCastle* second = PlaceCastle(iPoint(8, 8), PID_RED);
    iCastle* first = PlaceCastle(iPoint(5, 8), PID_RED);
    // An index equal to the length of the list means none is current: 2 with two castles here, and
    // 3 with three heroes once a castle is chosen.
    EXPECT_EQ(red->CurCastleIdx(), 2u);
    EXPECT_EQ(red->NextCastle(), first) << "none current: the first";
    EXPECT_EQ(red->CurHero(), nullptr);
    EXPECT_EQ(red->CurHeroIdx(), 3u);
    EXPECT_EQ(red->NextCastle(), second);
    EXPECT_EQ(red->NextCastle(), first);
    EXPECT_EQ(red->PrevCastle(), second);
    // A single hero stays current.
    iPlayer* blue = AddPlayer(PID_BLUE);
    iHero* only = PlaceHero(L"only", blue, iPoint(3, 3));
    EXPECT_EQ(blue->PrevHero(), only);
    EXPECT_EQ(blue->NextHero(), only);
}

TEST_F(PlayerTurnsTest, ASavedCurrentHeroIsTakenWithoutSelection) {
    PlaceHero(L"a", red, iPoint(0, 0));
    iHero* b = PlaceHero(L"b", red, iPoint(1, 0));
    PlaceCastle(iPoint(5, 5), PID_RED);
    // Making a castle current first lets the test see that taking the saved hero clears it.
    red->NextCastle();
    game.ClearCalls();
    red->PrvSetCurHero(b->Proto()->Id());
    EXPECT_EQ(red->CurHero(), b);
    EXPECT_EQ(red->CurCastle(), nullptr);
    EXPECT_TRUE(game.Calls().empty());
    // No hero has this id, so the current one is kept.
    red->PrvSetCurHero(0x7777);
    EXPECT_EQ(red->CurHero(), b);
}

// The next-object command, with the heroes the test marks as exhausted.
class NextObjectTest : public PlayerTurnsTest {
protected:
    void Next() {
        // The set is read at the time of the call, so a test can change who is tired between two
        // steps.
        red->NextHeroCastle([this](const iHero& hero) { return tired.count(hero.Proto()->Sid().toUTF().Std()) != 0; });
    }
    std::set<std::string> tired;
};

TEST_F(NextObjectTest, TiredHeroesArePassedOverAndTheCastlesFollowTheHeroes) {
    PlaceHero(L"c", red, iPoint(0, 0));
    PlaceHero(L"b", red, iPoint(1, 0));
    PlaceHero(L"a", red, iPoint(2, 0));
    // The first hero placed, c, was current, so this step wraps to the front of the list a, b, c.
    red->NextHero();  // a
    ASSERT_EQ(Current(red), "a");
    Next();
    EXPECT_EQ(Current(red), "b");
    // After b only the tired c is left and there is no castle yet, so the search starts over and
    // finds a.
    tired = {"c"};
    Next();
    EXPECT_EQ(Current(red), "a") << "no fresh hero after b, no castle: from the first again";
    PlaceCastle(iPoint(6, 6), PID_RED);
    red->NextHero();  // b
    Next();
    EXPECT_EQ(Current(red), "castle@6") << "no fresh hero after b: the first castle";
    Next();
    EXPECT_EQ(Current(red), "a") << "after the last castle: the first fresh hero";
    // The hero a is current. With b and c tired there is no fresh hero after it, so the step goes
    // on to the castle.
    tired = {"a", "b", "c"};
    Next();
    EXPECT_EQ(Current(red), "castle@6") << "every hero tired: the castle";
    red->SetCurCastle(nullptr);
    // NextHero pays no attention to tiredness: from none it goes to a, then b, c and a again,
    // although all three are marked.
    red->NextHero();
    red->NextHero();
    red->NextHero();
    red->NextHero();  // a again, cycling through c
    red->SetCurCastle(nullptr);
    Next();
    EXPECT_EQ(Current(red), "castle@6");
    Next();
    // Leaving the castle with no fresh hero falls back to the head of the list, so the command
    // does not get stuck on the castle.
    EXPECT_EQ(Current(red), "a") << "all tired: the first hero";
}

TEST_F(NextObjectTest, AHeroThatActedMovesToTheFront) {
    iHero* c = PlaceHero(L"c", red, iPoint(0, 0));
    PlaceHero(L"b", red, iPoint(1, 0));
    PlaceHero(L"a", red, iPoint(2, 0));
    red->SetCurHero(c);
    // The list is a, b, c with c current. The mark makes the next step move c to the front first
    // and search from there, so a fresh c is chosen again.
    red->SetActed(true);
    Next();
    EXPECT_EQ(HeroNames(), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(Current(red), "c") << "still fresh: it stays current";
    // The mark is spent by the step, so it is set again. Now c is tired, and the search goes on
    // from the front to a.
    red->SetActed(true);
    tired = {"c"};
    Next();
    EXPECT_EQ(HeroNames(), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(Current(red), "a");
    EXPECT_FALSE(red->Acted());
    // Two tired heroes and a castle: the castle.
    iPlayer* blue = AddPlayer(PID_BLUE);
    PlaceHero(L"x", blue, iPoint(4, 4));
    PlaceHero(L"y", blue, iPoint(5, 4));
    PlaceCastle(iPoint(8, 8), PID_BLUE);
    blue->NextHero();
    tired = {"x", "y"};
    // Next() steps red, so blue is given the same test for tired heroes directly.
    blue->NextHeroCastle([this](const iHero& hero) { return tired.count(hero.Proto()->Sid().toUTF().Std()) != 0; });
    EXPECT_EQ(Current(blue), "castle@8");
}

TEST_F(PlayerTurnsTest, ThePreviousObjectRunsTheCycleBackwards) {
    // A player that holds nothing has no place to step to and stays without a current object.
    red->PrevHeroCastle();
    EXPECT_EQ(Current(red), "none");
    PlaceHero(L"b", red, iPoint(1, 0));
    PlaceHero(L"a", red, iPoint(2, 0));
    PlaceCastle(iPoint(8, 8), PID_RED);
    PlaceCastle(iPoint(6, 8), PID_RED);
    red->NextHero();  // a, the first
    ASSERT_EQ(Current(red), "a");
    // Forwards the round is a, b, castle 6, castle 8. Backwards from a it enters the castles at
    // their end and the heroes at theirs; the fifth step shows that the round closes.
    const char* expected[] = {"castle@8", "castle@6", "b", "a", "castle@8"};
    for (const char* want : expected) {
        red->PrevHeroCastle();
        EXPECT_EQ(Current(red), want);
    }
    // Without castles the heroes wrap round; without heroes the castles do.
    iPlayer* blue = AddPlayer(PID_BLUE);
    PlaceHero(L"y", blue, iPoint(4, 4));
    PlaceHero(L"x", blue, iPoint(5, 4));
    // The list is x, y with y current, so this goes to x and the step back has to wrap to y.
    blue->NextHero();
    blue->PrevHeroCastle();
    EXPECT_EQ(Current(blue), "y");
    iPlayer* green = AddPlayer(PID_GREEN);
    PlaceCastle(iPoint(10, 10), PID_GREEN);
    PlaceCastle(iPoint(9, 10), PID_GREEN);
    green->NextCastle();
    green->PrevHeroCastle();
    EXPECT_EQ(Current(green), "castle@10");
}

// ---- Keys, obelisks, markets -----------------------------------------------------------------

TEST_F(PlayerTurnsTest, KeysObelisksAndMarkets) {
    red->AddKey(0);
    red->AddKey(3);
    red->AddKey(3);
    // Each colour is one bit: colour 0 gives 1 and colour 3 gives 8, together 9. Adding colour 3
    // again changes nothing.
    EXPECT_EQ(red->Keys(), 0x09);
    EXPECT_TRUE(red->HasKey(3));
    EXPECT_FALSE(red->HasKey(1));
    LogCapture log;
    red->AddKey(6);
    EXPECT_EQ(red->Keys(), 0x09);
    EXPECT_EQ(log.CountContaining("player 0: key colour 6 refused"), 1u) << log.Dump();

    // All five openings are counted, but the answer is limited to the obelisks on the map: 0, then
    // 3 of 3, then 5 of 9. The player's own count is not cut down by the limit.
    for (int i = 0; i < 5; ++i) red->OpenObelisk();
    EXPECT_EQ(red->OpenedObelisks(), 0) << "a map without obelisks";
    World().SetObeliskCount(3);
    EXPECT_EQ(red->OpenedObelisks(), 3);
    World().SetObeliskCount(9);
    EXPECT_EQ(red->OpenedObelisks(), 5);

    // The rows are set before the castles are placed, so that each castle has both constructions
    // to look up. They do not count until they are built.
    testing_support::SetCnstRow(CTLCNST_COMMON_MARKET, {});
    testing_support::SetCnstRow(CTLCNST_MERCHANT, {});
    iCastle* one = PlaceCastle(iPoint(3, 3), PID_RED);
    iCastle* two = PlaceCastle(iPoint(7, 7), PID_RED);
    EXPECT_EQ(red->GetMarketIdx(), 0);
    for (iCastle* castle : {one, two}) {
        ASSERT_NE(castle->Cnsts().GetCnst(CTLCNST_COMMON_MARKET), nullptr);
        castle->Cnsts().GetCnst(CTLCNST_COMMON_MARKET)->SetState(iCtlCnst::BUILT);
    }
    // Each built market counts one, and so does the built merchant: 2 markets, then 3 with the
    // merchant.
    EXPECT_EQ(red->GetMarketIdx(), 2);
    ASSERT_NE(two->Cnsts().GetCnst(CTLCNST_MERCHANT), nullptr);
    two->Cnsts().GetCnst(CTLCNST_MERCHANT)->SetState(iCtlCnst::BUILT);
    EXPECT_EQ(red->GetMarketIdx(), 3);
}

// ---- Taking a player over --------------------------------------------------------------------

TEST_F(PlayerTurnsTest, TheComputerTakesAPlayerOverWithEverythingItHolds) {
    iHero* hero = PlaceHero(L"ranger", red, iPoint(2, 2));
    iCastle* castle = PlaceCastle(iPoint(8, 8), PID_RED);
    red->AddMineral(MINERAL_WOOD, 12, false);
    red->AddKey(2);
    red->OpenObelisk();
    red->FurtSkills()[FSK_MIN_GOLD] = 1500;
    // This marks a far corner as discovered in the old fog, so the check below can tell a fresh
    // fog from a copied one.
    red->FogMap().DiscoverMap(-10, -10, 0, false);
    // The new player takes the objects themselves and not copies: the pointers stay the same and
    // the lists of the old player are left empty.
    auto computer = std::make_unique<iAI_Player>(*red);
    EXPECT_EQ(computer->PlayerType(), PT_COMPUTER);
    EXPECT_EQ(computer->PlayerId(), PID_RED);
    EXPECT_EQ(computer->GetMineral(MINERAL_WOOD), 12);
    EXPECT_EQ(computer->Keys(), 0x04);
    EXPECT_EQ(computer->FurtSkills().Value(FSK_MIN_GOLD), 1500);
    ASSERT_EQ(computer->Heroes().size(), 1u);
    EXPECT_EQ(computer->Heroes().front().get(), hero);
    // A hero points to its owner and must be turned to the new player. A castle holds only the
    // owner's id, which is the same for both.
    EXPECT_EQ(hero->Owner(), computer.get());
    ASSERT_EQ(computer->Castles().size(), 1u);
    EXPECT_EQ(computer->Castles().front().get(), castle);
    EXPECT_EQ(castle->Owner(), PID_RED);
    EXPECT_EQ(computer->CurHero(), hero);
    EXPECT_TRUE(red->Heroes().empty());
    EXPECT_TRUE(red->Castles().empty());
    EXPECT_EQ(red->CurHero(), nullptr);
    // A fresh fog, at once refreshed from what the player holds.
    EXPECT_EQ(computer->FogMap().CornerValue(-10, -10), iFogMap::FOG_UNDISCOVERED);
    EXPECT_FALSE(computer->FogMap().IsHidden(iPoint(2, 2)));
    // The world hands the replaced player back, so it lives until old goes out of scope.
    std::unique_ptr<iPlayer> old = World().ReplacePlayer(red, std::move(computer));
    ASSERT_EQ(old.get(), red);
}

}  // namespace

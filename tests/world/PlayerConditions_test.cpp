// The victory and lose tests of players, the completion of a new game's conditions and
// what the game object does with their answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/ArtifactMgr.h"
#include "objects/TownTestBed.h"
#include "world/ArtCtr.h"

namespace {

using testing_support::CreatureRow;
using testing_support::SetCreature;

class ConditionsTest : public testing_support::TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        red = AddPlayer(PID_RED);
        green = AddPlayer(PID_GREEN, PT_COMPUTER);
        blue = AddPlayer(PID_BLUE);
        World().SetActor(red);
        game.ClearCalls();
    }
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
    Victory(VC_RESOURCE, MINERAL_GOLD, 0);
    EXPECT_EQ(red->MeetsVictoryCondition(), -1);
    EXPECT_EQ(red->MeetsLoseCondition(), -1);
    EXPECT_FALSE(game.iGame::CheckPlayerWinAndLose(red));
    game.SetStarted(true);
    EXPECT_EQ(red->MeetsVictoryCondition(), VC_RESOURCE);
    EXPECT_EQ(red->MeetsLoseCondition(), LR_NOTHING_LEFT);
}

TEST_F(ConditionsTest, ATimeLimitEndsVictoriesAndBeatsTheHumans) {
    Victory(VC_RESOURCE, MINERAL_GOLD, 0, 30);
    PlaceCastle(iPoint(1, 1), PID_RED);
    PlaceCastle(iPoint(5, 1), PID_GREEN);
    game.SetStarted(true);
    World().SetDay(29);
    EXPECT_EQ(red->MeetsVictoryCondition(), VC_RESOURCE);
    EXPECT_EQ(red->MeetsLoseCondition(), -1);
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

    Victory(VC_SURVIVE, 20);
    World().SetDay(19);
    EXPECT_EQ(red->MeetsVictoryCondition(), -1);
    World().SetDay(20);
    EXPECT_EQ(red->MeetsVictoryCondition(), VC_SURVIVE);
    EXPECT_EQ(green->MeetsVictoryCondition(), -1) << "never for a computer";

    Victory(VC_RESOURCE, MINERAL_GOLD, 10000);
    red->AddMineral(MINERAL_GOLD, 9999, false);
    EXPECT_EQ(red->MeetsVictoryCondition(), -1);
    red->AddMineral(MINERAL_GOLD, 1, false);
    EXPECT_EQ(red->MeetsVictoryCondition(), VC_RESOURCE);
    Victory(VC_RESOURCE, 7, 0);
    EXPECT_EQ(red->MeetsVictoryCondition(), -1) << "a mineral outside the set";

    Victory(VC_CAPTURE_CASTLE, 6, 6);
    EXPECT_EQ(red->MeetsVictoryCondition(), VC_CAPTURE_CASTLE);
    EXPECT_EQ(blue->MeetsVictoryCondition(), -1);

    Victory(VC_MONSTER, CREAT_MONK, 100);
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

    Lose(LC_LOSE_CASTLE, 6, 6);
    World().SetupVC();
    EXPECT_EQ(World().Lose().value3, PID_RED);
    EXPECT_EQ(red->MeetsLoseCondition(), -1);
    EXPECT_EQ(blue->MeetsLoseCondition(), -1) << "blue never held it";
    castle->SetOwner(PID_BLUE);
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
    EXPECT_EQ(red->MeetsLoseCondition(), -1);
}

TEST_F(ConditionsTest, TheGameActsOnAWinOrALoss) {
    PlaceCastle(iPoint(1, 1), PID_RED);
    PlaceCastle(iPoint(3, 1), PID_GREEN);
    game.SetStarted(true);
    Victory(VC_RESOURCE, MINERAL_ORE, 5);
    green->AddMineral(MINERAL_ORE, 5, false);
    EXPECT_EQ(game.CallsOf("OnDefeat"), std::vector<std::string>{"OnDefeat 1 1"}) << "another player won";
    game.ClearCalls();
    red->AddMineral(MINERAL_ORE, 5, false);
    EXPECT_EQ(game.CallsOf("OnVictory"), std::vector<std::string>{"OnVictory 4"});

    Victory(VC_SURVIVE, 1000);
    game.ClearCalls();
    EXPECT_TRUE(game.iGame::CheckPlayerWinAndLose(blue));
    EXPECT_TRUE(blue->IsDefeated()) << "nothing left";
    EXPECT_FALSE(game.iGame::CheckPlayerWinAndLose(red));
}

}  // namespace

// The computer player: its class and its making, and its turn: the date it posts, its
// commander, how many heroes it aims at, the heroes taking the turn one after another,
// hiring, waiting on walks and animations, and passing the turn on.
#include "ai/AI_Player.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "ai/AiTestBed.h"
#include "core/CastleDesc.h"
#include "core/Random.h"
#include "objects/CtlCnstKinds.h"
#include "support/LogCapture.h"
#include "support/RecordingScreens.h"

namespace {

using testing_support::AiTestBed;
using testing_support::CnstRow;
using testing_support::LogCapture;
using testing_support::Minerals;
using testing_support::RecordingScreens;
using testing_support::SetCnstRow;
using testing_support::WorldBuilder;

iMineralSet Gold(int32_t amount) {
    return Minerals({{MINERAL_GOLD, amount}});
}

TEST(AI_Player, IsAComputerPlayerOfItsOwnClass) {
    const std::unique_ptr<iPlayer> player =
        std::make_unique<iAI_Player>(PTM_COMPUTER_ONLY, PID_MAGENTA, NATION_BEASTMEN, iSize(32, 32));
    EXPECT_EQ(player->PlayerType(), PT_COMPUTER);
    EXPECT_EQ(player->PlayerId(), PID_MAGENTA);
    EXPECT_EQ(player->Nation(), NATION_BEASTMEN);
    EXPECT_EQ(player->MapSize(), iSize(32, 32));
    EXPECT_NE(DynamicCast<iAI_Player>(player.get()), nullptr);
    EXPECT_EQ(DynamicCast<iPlayer>(player.get()), nullptr);
    const iPlayer human(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, iSize(32, 32));
    EXPECT_EQ(DynamicCast<iAI_Player>(&human), nullptr);
}

TEST(AI_Player, MakingOneTakesOneDrawOfTheGameGenerator) {
    GameRand().SetState(1234);
    iRandomGen expected(1234);
    expected.Rand();
    iAI_Player computer(PTM_COMPUTER_ONLY, PID_GREEN, NATION_HIGHMEN, iSize(8, 8));
    EXPECT_EQ(GameRand().State(), expected.State());
    const iPlayer human(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, iSize(8, 8));
    EXPECT_EQ(GameRand().State(), expected.State()) << "a human player takes none";
}

class AiTurnTest : public AiTestBed {
protected:
    void SetUp() override {
        AiTestBed::SetUp();
        UseWorld(Walled(8, 8));
        World().SetCurPlayer(computer);
    }
    // Grass within a border of rock: no cell lies on the edge of what the player saw
    // once it has seen everything, so a hero with nothing to take waits.
    WorldBuilder Walled(int width, int height) const {
        WorldBuilder builder = WorldBuilder::Uniform(width, height, 'g');
        for (int x = 0; x < width; ++x) builder.Avatar(x, 0, rock).Avatar(x, height - 1, rock);
        for (int y = 0; y < height; ++y) builder.Avatar(0, y, rock).Avatar(width - 1, y, rock);
        return builder;
    }
    void Start() {
        SeeAll();
        computer->OnSelect(false, false);
    }
    // Frames of the computer's turn until it passes the turn; the frames it took, or -1
    // when it still plays after the limit.
    int Frames(int limit = 50) {
        for (int frame = 1; frame <= limit; ++frame) {
            computer->Process(1.0f / 60);
            if (World().CurPlayer() != computer) return frame;
        }
        return -1;
    }
};

TEST_F(AiTurnTest, TheTurnStartPostsTheDate) {
    struct Case {
        uint32_t day;
        int month, week, dayOfWeek;
    };
    for (const Case& c : std::vector<Case>{{1, 1, 1, 1}, {7, 1, 1, 7}, {29, 2, 1, 1}, {36, 2, 2, 1}, {56, 2, 4, 7}}) {
        World().SetDay(c.day);
        game.ClearCalls();
        computer->OnSelect(false, false);
        const std::vector<std::string> posted = game.CallsOf("AddMsg");
        ASSERT_EQ(posted.size(), 1u) << c.day;
        const std::regex date(".*: " + std::to_string(c.month) + "  .*: " + std::to_string(c.week) +
                              "  .*: " + std::to_string(c.dayOfWeek));
        EXPECT_TRUE(std::regex_match(posted[0], date)) << posted[0];
    }
}

TEST_F(AiTurnTest, TheCommanderIsTheStrongestByItsOwnSkillsAndATieKeepsTheCommander) {
    // Heroes are listed newest first: c, b, a.
    iHero* a = HeroWith(computer, {1, 1}, kPower1, 1);
    iHero* b = HeroWith(computer, {2, 1}, kPower1, 1);
    iHero* c = HeroWith(computer, {3, 1}, kPower1, 1);
    const auto skills = [](iHero* hero, int attack, int defence, int power, int knowledge) {
        SetSkill(hero, FSK_ATTACK, attack);
        SetSkill(hero, FSK_DEFENCE, defence);
        SetSkill(hero, FSK_POWER, power);
        SetSkill(hero, FSK_KNOWLEDGE, knowledge);
    };
    // 10 x 4 = 40 against 8 x 5 = 40: a tie goes to the earlier hero in the list.
    skills(a, 4, 0, 0, 0);
    skills(b, 0, 5, 0, 0);
    skills(c, 0, 0, 0, 6);
    Ai()->DefineCommander();
    EXPECT_EQ(Ai()->Commander(), b) << "b comes before a; c scores 36";
    // A tie with the commander keeps it; a greater score takes over.
    skills(c, 0, 0, 5, 0);
    Ai()->DefineCommander();
    EXPECT_EQ(Ai()->Commander(), b);
    // Bonuses other than the hero's own skills do not count.
    a->AddVarFurtSkill(FSK_ATTACK, 50);
    Ai()->DefineCommander();
    EXPECT_EQ(Ai()->Commander(), b);
    skills(a, 4, 0, 0, 1);
    Ai()->DefineCommander();
    EXPECT_EQ(Ai()->Commander(), a);
    // A commander that left play is not kept.
    World().RemoveHero(a, true, false);
    Ai()->DefineCommander();
    EXPECT_EQ(Ai()->Commander(), c) << "c comes first now and ties b";
}

TEST_F(AiTurnTest, ThePlayerAimsAtOneHeroMoreThanItsCastlesWithinItsMapSize) {
    struct Case {
        int castles;
        int32_t sizeClass;
        uint32_t heroes;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 1}, {3, 0, 2}, {3, 3, 4}, {1, 3, 2}, {5, 3, 5}}) {
        UseWorld(WorldBuilder::Uniform(8, 8, 'g'));
        World().SetMapSize(c.sizeClass);
        for (int i = 0; i < c.castles; ++i) CastleWith({1 + i, 1}, PID_BLUE, kPower1, 0);
        EXPECT_EQ(Ai()->OptimalHeroesCount(), c.heroes) << c.castles << " castles, size " << c.sizeClass;
    }
}

TEST_F(AiTurnTest, EachHeroTakesTheTurnInListOrderThenTheTurnPasses) {
    iHero* first = HeroWith(computer, {1, 1}, kPower1, 1);
    iHero* second = HeroWith(computer, {4, 4}, kPower1, 1);
    Start();
    // The list is newest first: second, then first. Neither has anything to do.
    EXPECT_EQ(computer->CurHero(), second);
    LogCapture log;
    computer->Process(1.0f / 60);
    EXPECT_EQ(computer->CurHero(), first);
    EXPECT_EQ(World().CurPlayer(), computer);
    computer->Process(1.0f / 60);
    EXPECT_NE(World().CurPlayer(), computer) << "two heroes, no castle: nobody to hire, the turn is over";
    EXPECT_EQ(log.CountExact(logkit::LEVEL_DEBUG, "ai_scanner", "\tFound nothing, so, lets wait ..."), 2u);
    EXPECT_EQ(log.CountContaining("We have not enough heroes"), 0u);
}

TEST_F(AiTurnTest, NothingIsDecidedWhileAHeroWalksOrABlockingAnimationPlays) {
    HeroWith(computer, {1, 1}, kPower1, 1);
    Start();
    RecordingScreens screens;
    LogCapture log;
    screens.view.playingBlockingAni = true;
    EXPECT_EQ(Ai()->StepHero(), 1);
    EXPECT_EQ(Frames(20), -1);
    EXPECT_EQ(log.Count(logkit::LEVEL_DEBUG, "ai_scanner"), 0u) << "no scanner ran";

    screens.view.playingBlockingAni = false;
    computer->CurHero()->StartMoving();
    EXPECT_EQ(Frames(20), -1);
    EXPECT_EQ(log.Count(logkit::LEVEL_DEBUG, "ai_scanner"), 0u);

    computer->CurHero()->StopMoving();
    EXPECT_EQ(Frames(), 1);
    EXPECT_GT(log.Count(logkit::LEVEL_DEBUG, "ai_scanner"), 0u);
}

TEST_F(AiTurnTest, WithTooFewHeroesThePlayerHiresAtTheBestTavernAndTheNewHeroTakesItsTurn) {
    SetCnstRow(CTLCNST_COMMON_TAVERN, CnstRow{.kind = CCNST_TAVERN, .cost = Gold(100)});
    iCastleT* proto = testing_support::AddTestCastleProto(L"town", {{anchor, 0, 0}});
    auto owned = std::make_unique<iCastle>(proto, iPoint(3, 3), L"CASTLE_NAME_01", iWideString(), false);
    owned->SetOwner(PID_BLUE);
    iCastle* castle = World().AddCastle(std::move(owned), false);
    castle->Cnsts().GetCnst(CTLCNST_COMMON_TAVERN)->Build();
    std::unique_ptr<iHero> visitor = testing_support::MakeTestHero(L"visitor");
    visitor->Proto()->m_cost = Gold(2500);
    iHero* hired = visitor.get();
    computer->UpdateTavernVisitor(std::move(visitor));
    computer->AddMineralSet(Gold(3000));
    Start();
    ASSERT_EQ(computer->CurHero(), nullptr);

    LogCapture log;
    computer->Process(1.0f / 60);
    EXPECT_EQ(computer->CurHero(), hired);
    EXPECT_EQ(hired->Pos(), castle->Pos());
    EXPECT_EQ(computer->GetMineral(MINERAL_GOLD), 500);
    EXPECT_TRUE(log.Logged(logkit::LEVEL_DEBUG, "ai_overland", "-- We have not enough heroes, so, try to recruit:"));
    EXPECT_EQ(log.CountContaining("Recruit new hero"), 1u);
    // The castle asks one hero more than it has, but the tavern has hired this week.
    EXPECT_GT(Frames(), 0);
    EXPECT_TRUE(log.Logged(logkit::LEVEL_DEBUG, "ai_overland", "\t\tNo heroes to recruit :("));
    EXPECT_GT(log.CountContaining(">>> "), 0u) << "the hired hero took its turn";
}

TEST_F(AiTurnTest, AWalkStopsForEveryObjectThatComesIntoView) {
    computer->ResetVistItemChanges();
    EXPECT_FALSE(computer->NeedStopHero());
    EXPECT_FALSE(computer->EncounteredHero());
    Item(std::make_unique<iMapItem_Chest>(iPoint(2, 2), 500));
    SeeAll();
    EXPECT_TRUE(computer->NeedStopHero());
    computer->ResetVistItemChanges();
    // The world refreshes the current player's sight.
    World().RemoveMapObject(World().MapItems().front().get());
    EXPECT_FALSE(computer->LostVisItems().IsEmpty());
    EXPECT_FALSE(computer->NeedStopHero()) << "only what comes into view stops it";
}

TEST_F(AiTurnTest, ACastleTakenDuringTheTurnGetsAPlanWhileItMayBuild) {
    Start();
    EXPECT_TRUE(Ai()->CastlePlans().empty());
    iCastle* castle = CastleWith({3, 3}, PID_BLUE, kPower1, 0);
    Ai()->OnCaptureCastle(castle);
    ASSERT_EQ(Ai()->CastlePlans().size(), 1u);
    EXPECT_EQ(Ai()->CastlePlans().front()->Castle(), castle);
}

}  // namespace

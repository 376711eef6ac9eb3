// The world's turn cycle: loading a game, preparing and starting it, passing turns with
// new days, new weeks and autosaves, the player at the screen by game mode, defeats
// and the score.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/HeroProtos.h"
#include "core/MapDesc.h"
#include "core/MineralSet.h"
#include "core/Settings.h"
#include "objects/MapItemKinds.h"
#include "objects/TownTestBed.h"
#include "platform/AudioRecordingBackend.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "support/LogCapture.h"
#include "world/MapEnum.h"

namespace {

using testing_support::LogCapture;

// A human player that counts its frames.
class FramePlayer : public iPlayer {
public:
    using iPlayer::iPlayer;
    // Replaces the base class's frame work, so a test sees exactly which time steps reached this
    // player.
    void Process(float dt) override { frames.push_back(dt); }
    std::vector<float> frames;
};

// Neither human nor computer: whoever watches the game.
class ObserverPlayer : public iPlayer {
public:
    using iPlayer::iPlayer;
    PLAYER_TYPE PlayerType() const override { return PT_OBSERVER; }
};

// Fixture for whole turns: texts, an in-memory key-value store, autosaves switched off and a
// recorder for sounds. The helpers add players, pass turns and count what the game and the audio
// backend were told.
class GameTurnsTest : public testing_support::TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        // The remaining set-up and the tests rely on these texts, so a failed load stops here.
        ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", testing_support::FixturePath("turns/texts.txt"), true, false));
        auto owned = std::make_unique<platform::MemoryKeyValueStore>();
        // The store is handed over before the settings are touched.
        platform::KeyValueStore::SetInstance(std::move(owned));
        gSettings.SetEntryValue(CET_AUTOSAVE, 0, false);
    }
    void TearDown() override {
        platform::KeyValueStore::SetInstance(nullptr);
        // Readers set by the load tests capture the fixture or a loop variable, so none may stay
        // installed after the test.
        iGameWorld::SetMapReader(nullptr);
        TownTest::TearDown();
    }

    // Players of the types given, Red first, each with a castle so that a started game
    // does not take them for beaten.
    std::vector<iPlayer*> Players(std::initializer_list<PLAYER_TYPE> types, int32_t mode) {
        std::vector<iPlayer*> out;
        int id = 0;
        // Ids follow the order of the types, from 0 up. Castles stand two cells apart, at x = 1,
        // 3, 5, so that they do not share a cell.
        for (PLAYER_TYPE type : types) {
            iPlayer* player = AddPlayer(static_cast<PLAYER_ID>(id), type);
            PlaceCastle(iPoint(1 + 2 * id, 1), player->PlayerId());
            out.push_back(player);
            ++id;
        }
        World().SetGameMode(mode);
        return out;
    }
    // The players whose turns begin over n passes, by id.
    std::vector<int> Pass(int n) {
        std::vector<int> out;
        // NextPlayer ends the current turn and returns the player whose turn begins, so the player
        // current before the call is not in the list.
        for (int i = 0; i < n; ++i) out.push_back(static_cast<int>(World().NextPlayer()->PlayerId()));
        return out;
    }
    size_t Count(const std::string& prefix) const { return game.CallsOf(prefix).size(); }
    int Sounds(const std::string& name) const {
        int n = 0;
        // The line has to begin with PlayEffect (found at position 0) and name the sound's file,
        // so other audio calls are not counted.
        for (const std::string& line : audio->Calls())
            if (line.rfind("PlayEffect", 0) == 0 && line.find("sounds/" + name + ".mp3") != std::string::npos) ++n;
        return n;
    }

    platform::ScopedAudioRecorder audio;
};

// ---- Passing the turn ------------------------------------------------------------------------

TEST_F(GameTurnsTest, TheLastPlayersTurnEndsTheDayAndEverySeventhDayStartsAWeek) {
    Players({PT_HUMAN, PT_COMPUTER, PT_HUMAN}, GMODE_HOTSEAT);
    World().SetDay(6);
    // Neutral names no player, so the first of the list begins.
    World().PrepareGame(PID_NEUTRAL, true);
    EXPECT_EQ(World().CurPlayer()->PlayerId(), PID_RED);
    EXPECT_EQ(Pass(2), (std::vector<int>{PID_GREEN, PID_BLUE}));
    EXPECT_EQ(World().Day(), 6u);
    EXPECT_EQ(Sounds("new_week"), 0);
    // Blue's turn ends day 6: day 7 opens a week, and every human turn of day 7 hears
    // it; the computer's (Green) starts without a sound.
    EXPECT_EQ(Pass(1), std::vector<int>{PID_RED});
    EXPECT_EQ(World().Day(), 7u);
    EXPECT_EQ(Sounds("new_week"), 1);
    EXPECT_FALSE(World().CurWeek().bNewMonth);
    EXPECT_EQ(Pass(2), (std::vector<int>{PID_GREEN, PID_BLUE}));
    EXPECT_EQ(Sounds("new_week"), 2);
    EXPECT_EQ(Pass(1), std::vector<int>{PID_RED});
    EXPECT_EQ(World().Day(), 8u);
    EXPECT_EQ(Sounds("new_week"), 2);
}

TEST_F(GameTurnsTest, EachNewTurnIsToldWithWhetherItIsThePlayerAtTheScreen) {
    Players({PT_HUMAN, PT_COMPUTER}, GMODE_SPLAYER);
    World().PrepareGame(PID_NEUTRAL, false);
    EXPECT_EQ(game.CallsOf("OnPlayerChanged"), std::vector<std::string>{"OnPlayerChanged player:0 1"});
    game.ClearCalls();
    Pass(2);
    // The last figure is 1 for red, the human at the screen, and 0 for the computer's turn.
    EXPECT_EQ(game.CallsOf("OnPlayerChanged"),
              (std::vector<std::string>{"OnPlayerChanged player:1 0", "OnPlayerChanged player:0 1"}));
}

TEST_F(GameTurnsTest, AutosavesFollowTheSettingForHumansAndTheDayWithoutThem) {
    const struct {
        const char* what;
        std::vector<PLAYER_TYPE> types;
        int setting;
        int autosaves;  // over two full days
    } rows[] = {
        {"human and computer, on", {PT_HUMAN, PT_COMPUTER}, 1, 2},
        {"human and computer, off", {PT_HUMAN, PT_COMPUTER}, 0, 0},
        {"two humans, on", {PT_HUMAN, PT_HUMAN}, 1, 4},
        {"two humans, off", {PT_HUMAN, PT_HUMAN}, 0, 0},
        {"computers only, off", {PT_COMPUTER, PT_COMPUTER, PT_COMPUTER}, 0, 2},
        {"computers only, on", {PT_COMPUTER, PT_COMPUTER}, 1, 2},
    };
    for (const auto& row : rows) {
        // Every row needs a world of its own, since players and days would carry over otherwise.
        // No castles are placed; the game is not started, so nobody is taken for beaten.
        game.World().CleanupGameWorld();
        ASSERT_TRUE(testing_support::WorldBuilder::Uniform(12, 12, 'g').Build(World()));
        int id = 0;
        for (PLAYER_TYPE type : row.types) AddPlayer(static_cast<PLAYER_ID>(id++), type);
        World().SetGameMode(GMODE_HOTSEAT);
        gSettings.SetEntryValue(CET_AUTOSAVE, row.setting, false);
        World().PrepareGame(PID_NEUTRAL, true);
        game.ClearCalls();
        // The count is compared around each pass, because the number of saves alone would not show
        // when they happened.
        std::vector<size_t> at;  // the passes that saved
        // Two rounds of the players make two days. With the setting on, each human turn saves: two
        // humans over two days give 4, one human beside a computer gives 2.
        for (size_t i = 0; i < 2 * row.types.size(); ++i) {
            const size_t before = Count("Autosave");
            World().NextPlayer();
            if (Count("Autosave") > before) at.push_back(i);
        }
        EXPECT_EQ(Count("Autosave"), static_cast<size_t>(row.autosaves)) << row.what;
        // Without humans the setting is ignored and one save falls on each day. Three computers
        // save at passes 2 and 5, two at passes 1 and 3.
        if (row.types[0] == PT_COMPUTER) {
            // At the end of the last player's turn of each day.
            EXPECT_EQ(at, (std::vector<size_t>{row.types.size() - 1, 2 * row.types.size() - 1})) << row.what;
        }
    }
}

// ---- The player at the screen ----------------------------------------------------------------

TEST_F(GameTurnsTest, ASinglePlayerGameKeepsItsFirstHumanAtTheScreen) {
    const std::vector<iPlayer*> players = Players({PT_HUMAN, PT_COMPUTER, PT_HUMAN}, GMODE_SPLAYER);
    World().PrepareGame(PID_NEUTRAL, true);
    EXPECT_EQ(World().Actor(), players[0]);
    // Passes to green and then to blue, a human who would take the screen in a hot-seat game.
    Pass(2);
    EXPECT_EQ(World().Actor(), players[0]) << "blue's turn does not move the screen";
    // Even a direct request is refused in this mode, and no change is reported.
    World().SetNewActor(players[2], false);
    EXPECT_EQ(World().Actor(), players[0]);
    EXPECT_EQ(Count("OnActorChanged"), 0u);

    // A computer first: nobody at the screen, for good.
    game.World().CleanupGameWorld();
    ASSERT_TRUE(testing_support::WorldBuilder::Uniform(12, 12, 'g').Build(World()));
    const std::vector<iPlayer*> second = Players({PT_COMPUTER, PT_HUMAN}, GMODE_SPLAYER);
    World().PrepareGame(PID_NEUTRAL, true);
    EXPECT_EQ(World().CurPlayer(), second[0]);
    EXPECT_EQ(World().Actor(), nullptr);
    // Green, red, green: the human's turn comes round twice and the screen still stays empty.
    Pass(3);
    EXPECT_EQ(World().Actor(), nullptr);
}

TEST_F(GameTurnsTest, AHotSeatGameFollowsEachHumanWhoseTurnBegins) {
    const std::vector<iPlayer*> players = Players({PT_HUMAN, PT_COMPUTER, PT_HUMAN}, GMODE_HOTSEAT);
    // Preparing the game already places red at the screen and reports it once; the calls are
    // cleared afterwards so that the turns are counted on their own.
    World().PrepareGame(PID_NEUTRAL, true);
    EXPECT_EQ(World().Actor(), players[0]);
    EXPECT_EQ(game.CallsOf("OnActorChanged"), std::vector<std::string>{"OnActorChanged player:0 0"});
    game.ClearCalls();
    Pass(1);
    EXPECT_EQ(World().Actor(), players[0]) << "a computer's turn keeps the screen";
    Pass(1);
    EXPECT_EQ(World().Actor(), players[2]);
    Pass(1);
    EXPECT_EQ(World().Actor(), players[0]);
    EXPECT_EQ(game.CallsOf("OnActorChanged"),
              (std::vector<std::string>{"OnActorChanged player:2 0", "OnActorChanged player:0 0"}));
    // An observer at the screen keeps it.
    auto observer = std::make_unique<ObserverPlayer>(PTM_HUMAN_OR_COMPUTER, PID_YELLOW, NATION_NEUTRAL, iSize(12, 12));
    // The observer is not one of the world's players; it is merely set as the one at the screen.
    World().SetActor(observer.get());
    World().SetNewActor(players[2], false);
    EXPECT_EQ(World().Actor(), observer.get());
    // The test owns the observer, which is destroyed at the end of this scope. Clearing the actor
    // keeps the world from holding a pointer to it.
    World().SetActor(nullptr);
}

TEST_F(GameTurnsTest, ANetworkGameHasNobodyAtTheScreen) {
    Players({PT_HUMAN, PT_HUMAN}, GMODE_NETWORK);
    World().PrepareGame(PID_NEUTRAL, true);
    EXPECT_EQ(World().Actor(), nullptr);
    Pass(2);
    EXPECT_EQ(World().Actor(), nullptr);
    // The turn is still announced with 1 for red although nobody sits at the screen, so this
    // figure cannot be read as "is the actor".
    EXPECT_EQ(game.CallsOf("OnPlayerChanged").front(), "OnPlayerChanged player:0 1");
}

TEST_F(GameTurnsTest, PreparingChoosesTheGivenPlayerCountsTheStartAndSelects) {
    const std::vector<iPlayer*> players = Players({PT_HUMAN, PT_COMPUTER, PT_HUMAN}, GMODE_HOTSEAT);
    World().MapKey() = L"rb";
    // The play count belongs to a global list, so the test compares with its starting value
    // instead of assuming 0.
    const int32_t starts = gMapEnum.GetPlayed(L"rb");
    World().PrepareGame(PID_BLUE, true);
    EXPECT_EQ(World().CurPlayer(), players[2]);
    EXPECT_EQ(World().Actor(), players[2]);
    EXPECT_EQ(gMapEnum.GetPlayed(L"rb"), starts) << "a saved game is no new start";
    EXPECT_EQ(game.CallsOf("AddMsg").size(), 1u) << "the player's turn start";
    // The second argument tells a saved game from a new one. With false the start is counted, and
    // neutral falls back to the first player.
    World().PrepareGame(PID_NEUTRAL, false);
    EXPECT_EQ(World().CurPlayer(), players[0]);
    EXPECT_EQ(gMapEnum.GetPlayed(L"rb"), starts + 1);

    LogCapture log;
    // Cyan is a valid id but plays no part in this game. The choice falls back to the first player
    // and is logged, so a bad record cannot leave the game without a current player.
    World().PrepareGame(PID_CYAN, true);
    EXPECT_EQ(World().CurPlayer(), players[0]);
    EXPECT_EQ(log.CountContaining("current player 3 is not in the game; the first player begins"), 1u) << log.Dump();
}

TEST_F(GameTurnsTest, TheFramesGoToTheCurrentPlayer) {
    auto owned = std::make_unique<FramePlayer>(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, iSize(12, 12));
    // Taken before ownership moves to the world, which keeps the player alive for the rest of the
    // test.
    FramePlayer* red = owned.get();
    World().AddPlayer(std::move(owned));
    // Without a current player this frame reaches nobody, which is why 0.5 is missing from red's
    // list. Both steps are exact in binary, so the floats may be compared for equality.
    World().Process(0.5f);  // nobody current yet
    World().SetGameMode(GMODE_SPLAYER);
    World().PrepareGame(PID_NEUTRAL, true);
    World().Process(0.25f);
    EXPECT_EQ(red->frames, std::vector<float>{0.25f});
    // Red is current and first. The null argument shows that the answer comes from the current
    // player.
    EXPECT_TRUE(World().IsFirstPlayer(nullptr));
}

TEST_F(GameTurnsTest, EveryPlayerWithACastleDrawsATavernVisitor) {
    iHeroesMgr& heroes = ItemMgr().HeroesMgr();
    // Three heroes for two players with castles, so one must be left in the pool after the draws.
    for (const wchar_t* sid : {L"p0", L"p1", L"p2"})
        heroes.AddProto(std::make_unique<iHeroT>(static_cast<uint16_t>(heroes.ProtoCount()), sid, L"HERO_NAME",
                                                 HERO_TYPE_KNIGHT, L"portrait"));
    // Fills the pool from the prototypes, so it has to follow their registration.
    heroes.InitObjects();
    const std::vector<iPlayer*> players = Players({PT_HUMAN, PT_COMPUTER}, GMODE_HOTSEAT);
    // Added without a castle, which leaves the player out of the draw.
    iPlayer* homeless = AddPlayer(PID_BLUE);
    World().UpdateTavernVisitors();
    EXPECT_NE(players[0]->TavernVisitor(), nullptr);
    EXPECT_NE(players[1]->TavernVisitor(), nullptr);
    EXPECT_NE(players[0]->TavernVisitor(), players[1]->TavernVisitor());
    EXPECT_EQ(homeless->TavernVisitor(), nullptr);
    EXPECT_EQ(heroes.PoolCount(), 1u);
    World().PrepareGame(PID_GREEN, true);
    EXPECT_FALSE(World().IsFirstPlayer(players[0]));
    // Green passes to blue and blue to red, so red is current when the question is asked with
    // green as argument.
    World().NextPlayer();
    World().NextPlayer();
    EXPECT_TRUE(World().IsFirstPlayer(players[1])) << "the argument is not looked at";
}

// ---- Defeats ---------------------------------------------------------------------------------

TEST_F(GameTurnsTest, ADefeatedPlayerTakesNoMoreTurns) {
    const std::vector<iPlayer*> players = Players({PT_HUMAN, PT_COMPUTER, PT_COMPUTER}, GMODE_SPLAYER);
    World().PrepareGame(PID_NEUTRAL, true);
    // Green is beaten while red is current, so the turn stays where it is and green is just left
    // out of the order from now on.
    World().RemovePlayer(players[1], LR_NOTHING_LEFT);
    EXPECT_TRUE(players[1]->IsDefeated());
    EXPECT_EQ(World().Players().size(), 3u) << "marked, not removed";
    EXPECT_EQ(World().PlayersInGame(), 2);
    EXPECT_EQ(Pass(4), (std::vector<int>{PID_BLUE, PID_RED, PID_BLUE, PID_RED}));
    // With the last of the list out, the day still ends after the last who plays.
    World().RemovePlayer(players[2], LR_NOTHING_LEFT);
    // Red alone still plays. Each pass returns to red and closes a day, so two passes add 2.
    const uint32_t day = World().Day();
    EXPECT_EQ(Pass(2), (std::vector<int>{PID_RED, PID_RED}));
    EXPECT_EQ(World().Day(), day + 2);
}

TEST_F(GameTurnsTest, ADefeatActsOnceAndPassesTheTurnOfTheCurrentPlayer) {
    const std::vector<iPlayer*> players = Players({PT_HUMAN, PT_COMPUTER, PT_COMPUTER}, GMODE_SPLAYER);
    World().PrepareGame(PID_NEUTRAL, true);
    Pass(1);
    ASSERT_EQ(World().CurPlayer(), players[1]);
    game.ClearCalls();
    // Green is current and not at the screen: its turn goes to blue, and no defeat is shown.
    World().RemovePlayer(players[1], LR_HERO_LOST);
    EXPECT_EQ(World().CurPlayer(), players[2]) << "the defeated player's turn passed";
    // A second defeat, a null player and a player the world does not hold are ignored. The single
    // OnPlayerChanged counted below proves that none of them passed the turn again.
    World().RemovePlayer(players[1], LR_HERO_LOST);
    World().RemovePlayer(nullptr, LR_HERO_LOST);
    auto stranger = std::make_unique<iPlayer>(PTM_HUMAN_ONLY, PID_CYAN, NATION_NEUTRAL, iSize(12, 12));
    World().RemovePlayer(stranger.get(), LR_HERO_LOST);
    EXPECT_FALSE(stranger->IsDefeated());
    EXPECT_EQ(Count("OnPlayerChanged"), 1u);
    EXPECT_EQ(Count("OnDefeat"), 0u) << "not the player at the screen";
}

TEST_F(GameTurnsTest, TheLastHumanAtTheScreenIsDefeatedWithoutPassingTheTurn) {
    const std::vector<iPlayer*> players = Players({PT_HUMAN, PT_COMPUTER}, GMODE_SPLAYER);
    World().PrepareGame(PID_NEUTRAL, true);
    game.ClearCalls();
    World().RemovePlayer(players[0], LR_TIME_LIMIT);
    // This one call is the complete effect. The final 1 goes with a defeat after which no human
    // remains; the hot-seat test below, where blue plays on, gets 0. The turn stays with red.
    EXPECT_EQ(game.Calls(), std::vector<std::string>{"OnDefeat 2 1"});
    EXPECT_EQ(World().CurPlayer(), players[0]);
}

TEST_F(GameTurnsTest, InAHotSeatGameAnotherHumanTakesTheScreen) {
    const std::vector<iPlayer*> players = Players({PT_HUMAN, PT_COMPUTER, PT_HUMAN}, GMODE_HOTSEAT);
    World().PrepareGame(PID_NEUTRAL, true);
    game.ClearCalls();
    World().RemovePlayer(players[0], LR_CASTLE_LOST);
    EXPECT_EQ(game.CallsOf("OnDefeat"), std::vector<std::string>{"OnDefeat 4 0"});
    EXPECT_EQ(World().CurPlayer(), players[1]) << "red's turn passed to green";
    // The screen goes to the next human at once, without waiting for blue's turn; the current turn
    // is green's in the meantime.
    EXPECT_EQ(World().Actor(), players[2]) << "blue took the screen";
    // Blue and then green again; red, between them in the order, is skipped.
    Pass(2);
    EXPECT_EQ(World().CurPlayer(), players[1]) << "red is passed over";
}

TEST_F(GameTurnsTest, DefeatingEveryEnemyWinsOnceTheDefeatedAreOutOfTheCount) {
    const std::vector<iPlayer*> players = Players({PT_HUMAN, PT_COMPUTER, PT_COMPUTER}, GMODE_SPLAYER);
    World().Victory().kind = VC_DEFEAT_ALL_ENEMIES;
    World().PrepareGame(PID_NEUTRAL, true);
    // The win and lose checks act in a started game, so this comes after the preparation, with the
    // calls cleared behind it.
    game.SetStarted(true);
    game.ClearCalls();
    World().RemovePlayer(players[1], LR_NOTHING_LEFT);
    EXPECT_EQ(Count("OnVictory"), 0u);
    // -1 means that no condition is met: blue still plays, so one beaten enemy is not enough.
    EXPECT_EQ(players[0]->MeetsVictoryCondition(), -1);
    World().RemovePlayer(players[2], LR_NOTHING_LEFT);
    // The victory is reported from within the second RemovePlayer. Green and blue are both marked
    // beaten by then, which leaves red as the one player counted.
    EXPECT_EQ(game.CallsOf("OnVictory"), std::vector<std::string>{"OnVictory 0"});
    EXPECT_EQ(players[0]->MeetsVictoryCondition(), VC_DEFEAT_ALL_ENEMIES);
    // The beaten are tested no more: they neither win nor lose again.
    EXPECT_EQ(players[1]->MeetsVictoryCondition(), -1);
    EXPECT_EQ(players[2]->MeetsLoseCondition(), -1);
    game.ClearCalls();
    // The qualified name runs iGame's own check and bypasses any override in the test's game
    // class.
    EXPECT_FALSE(game.iGame::CheckPlayerWinAndLose(players[2]));
    EXPECT_TRUE(game.Calls().empty());
}

TEST_F(GameTurnsTest, APlayerLosingAtItsNewDayIsPassedOverInTheSameTurnChange) {
    const std::vector<iPlayer*> players = Players({PT_HUMAN, PT_COMPUTER, PT_COMPUTER}, GMODE_SPLAYER);
    World().PrepareGame(PID_NEUTRAL, true);
    game.SetStarted(true);
    Pass(2);
    ASSERT_EQ(World().CurPlayer(), players[2]);
    // Blue's castle goes; it loses at its income of the new day, while its own turn
    // passes: the day's first turn is red's, once.
    std::unique_ptr<iCastle> castle = players[2]->RemoveCastle(players[2]->Castles().front().get(), false);
    game.ClearCalls();
    // Blue's turn ends the day and the new day's income finds it without a castle. One
    // announcement, for red, shows that the defeat inside the change did not pass the turn a
    // second time.
    EXPECT_EQ(Pass(1), std::vector<int>{PID_RED});
    EXPECT_TRUE(players[2]->IsDefeated());
    EXPECT_EQ(game.CallsOf("OnPlayerChanged"), std::vector<std::string>{"OnPlayerChanged player:0 1"});
    // Green and then red: blue is left out from here on.
    EXPECT_EQ(Pass(2), (std::vector<int>{PID_GREEN, PID_RED}));
}

// ---- Score -----------------------------------------------------------------------------------

TEST_F(GameTurnsTest, TheScoreFallsWithTheDaysAndRisesWithTheDifficulty) {
    // The score is unsigned, so days past the limit must stop at 0 and not wrap: size 1 reaches 0
    // on day 200 and still gives 0 on day 250. Days 166 and 167 at size 0 sit on both sides of
    // that limit. Size 4 and difficulty 5 score 0 even on day 10.
    const struct {
        int32_t size;
        uint32_t day;
        int32_t difficulty;
        uint32_t score;
    } rows[] = {
        {1, 150, 2, 60}, {1, 200, 2, 0}, {1, 250, 2, 0}, {0, 1, 0, 139}, {3, 100, 4, 224},
        {2, 10, 1, 192}, {0, 166, 3, 1}, {0, 167, 3, 0}, {4, 10, 1, 0},  {1, 10, 5, 0},
    };
    for (const auto& row : rows) {
        // Each row sets all three inputs, so nothing is left over from the row before.
        World().SetMapSize(row.size);
        World().SetDay(row.day);
        World().SetDifficulty(row.difficulty);
        EXPECT_EQ(World().CalcGameScore(), row.score) << row.size << " " << row.day << " " << row.difficulty;
    }
}

// ---- Loading ---------------------------------------------------------------------------------

class GameLoadTest : public GameTurnsTest {
protected:
    // Prepares a header and a map reader that builds the world in code, so a load runs without a
    // map file. Heroes h0 to h3 get the ids 0 to 3 the tests refer to, and the header lists red at
    // index 0 and green at index 1.
    void SetUp() override {
        GameTurnsTest::SetUp();
        iHeroesMgr& heroes = ItemMgr().HeroesMgr();
        for (const wchar_t* sid : {L"h0", L"h1", L"h2", L"h3"})
            heroes.AddProto(std::make_unique<iHeroT>(static_cast<uint16_t>(heroes.ProtoCount()), sid, L"HERO_NAME",
                                                     HERO_TYPE_KNIGHT, L"portrait"));
        heroes.InitObjects();
        // The first index tells humans from computers: red, a human, starts with 7000 gold and
        // green, a computer, with 9000.
        INITIAL_RESOURCES[0][DIFF_HARD][MINERAL_GOLD] = 7000;
        INITIAL_RESOURCES[1][DIFF_HARD][MINERAL_GOLD] = 9000;
        header.m_randomSeed = 4242;
        header.m_difficulty = DIFF_HARD;
        for (PLAYER_ID id : {PID_RED, PID_GREEN}) {
            iMapHeader::iPlayerInfo info;
            info.m_id = id;
            header.m_players.push_back(info);
        }
        // The reader makes a human red with heroes h0 and h1 and a castle, and a
        // computer green.
        iGameWorld::SetMapReader([this](iGameWorld& world, const iMapHeader& read, bool isNewGame) {
            readNewGame = isNewGame;
            // Reading the generator here, inside the reader, shows that it is seeded before the
            // map is read.
            readSeed = GameRand().State();
            readFile = read.m_fileName.toUTF().Std();
            // A false result from the reader makes the load fail.
            if (!world.InitMap(12, 12)) return false;
            iPlayer* red = world.AddPlayer(world.CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
            world.AddPlayer(world.CreatePlayer(PTM_COMPUTER_ONLY, PID_GREEN, NATION_HIGHMEN, PT_COMPUTER));
            for (uint16_t id : {0, 1}) {
                // Get takes the hero out of the pool and AddHero gives it to red, so h2 and h3
                // remain for the tavern.
                std::unique_ptr<iHero> hero = ItemMgr().HeroesMgr().Get(id);
                hero->Init(red, iPoint(id, 5), 0, true);
                world.AddHero(std::move(hero), red, iPoint(id, 5), 0, false, false);
            }
            // Green gets no castle and therefore no tavern visitor.
            PlaceCastle(iPoint(8, 8), PID_RED);
            return true;
        });
    }
    void TearDown() override {
        // The table of starting minerals is global, so the amounts set for these tests are cleared
        // again.
        INITIAL_RESOURCES[0][DIFF_HARD] = iMineralSet();
        INITIAL_RESOURCES[1][DIFF_HARD] = iMineralSet();
        GameTurnsTest::TearDown();
    }

    iMapHeader header;
    bool readNewGame = false;
    uint32_t readSeed = 0;
    std::string readFile;
};

TEST_F(GameLoadTest, ANewGameIsSeededAndItsPlayersGetMineralsVisitorsAndCurrentHeroes) {
    // The fixture has already built a world; loading starts from an empty one.
    game.World().CleanupGameWorld();
    header.m_fileName = L"maps/test.hmx";
    header.m_players[0].m_curHeroId = 0;  // h0, made current without selection
    header.m_players[0].m_tavernVisitorId = 3;
    // A plague week with a new month, set to show that it does not last: after the second load the
    // week must be a normal one.
    World().SetCurWeek(iWeekDesc{true, iWeekDesc::PLAGUE, CREAT_UNKNOWN, 4});
    ASSERT_TRUE(World().LoadFromXML(header, true, false));
    EXPECT_TRUE(readNewGame);
    EXPECT_EQ(readSeed, 4242u);
    EXPECT_EQ(readFile, "maps/test.hmx");
    iPlayer* red = World().FindPlayer(PID_RED);
    iPlayer* green = World().FindPlayer(PID_GREEN);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(red->GetMineral(MINERAL_GOLD), 7000);
    EXPECT_EQ(green->GetMineral(MINERAL_GOLD), 9000);
    EXPECT_EQ(red->CurHero()->Proto()->Id(), 0);
    ASSERT_NE(red->TavernVisitor(), nullptr);
    EXPECT_EQ(red->TavernVisitor()->Proto()->Id(), 3) << "the record's visitor";
    EXPECT_EQ(green->TavernVisitor(), nullptr) << "drawn, but green has no castle";
    // Red plays h0 and h1 and has h3 as visitor, which leaves h2.
    EXPECT_EQ(ItemMgr().HeroesMgr().PoolCount(), 1u);
    // Without a record's visitor red draws the one pooled hero.
    game.World().CleanupGameWorld();
    // The heroes of the first load are gone from the pool, so it has to be filled again before the
    // reader asks for ids 0 and 1.
    ItemMgr().HeroesMgr().InitObjects();
    header.m_players[0].m_tavernVisitorId = iMapHeader::iPlayerInfo::kNoHero;
    ASSERT_TRUE(World().LoadFromXML(header, true, false));
    ASSERT_NE(World().FindPlayer(PID_RED)->TavernVisitor(), nullptr);
    // The reader takes h0 and h1, so the draw is between the other two.
    const uint16_t drawn = World().FindPlayer(PID_RED)->TavernVisitor()->Proto()->Id();
    EXPECT_TRUE(drawn == 2 || drawn == 3) << drawn;
    EXPECT_EQ(World().CurWeek().wkType, iWeekDesc::NORMAL);
    EXPECT_FALSE(World().CurWeek().bNewMonth);
    EXPECT_EQ(World().CurWeek().fparam, 0);
    EXPECT_EQ(World().CurWeek().crType, CREAT_UNKNOWN);
}

TEST_F(GameLoadTest, TwoLoadsOfASeededMapDrawTheSameAndAZeroSeedTakesTheClock) {
    std::vector<uint32_t> states;
    for (int i = 0; i < 2; ++i) {
        game.World().CleanupGameWorld();
        // Both rounds must start from the same full pool; a shorter one could change the draws for
        // visitors although the seed is equal.
        ItemMgr().HeroesMgr().InitObjects();
        ASSERT_TRUE(World().LoadFromXML(header, true, false));
        World().SetDay(7);
        // Goes on drawing after the load, so the states compare the sequence beyond the start of
        // the game too.
        World().NewWeek();
        states.push_back(GameRand().State());
    }
    EXPECT_EQ(states[0], states[1]);

    platform::ManualClock clock;
    // The seed comes from what lies past the round 100000000 seconds: 5 * 1000 + 123000 / 1000 =
    // 5123.
    clock.SetNow({100000000 + 5, 123000});
    platform::SetClock(&clock);
    header.m_randomSeed = 0;
    game.World().CleanupGameWorld();
    ItemMgr().HeroesMgr().InitObjects();
    ASSERT_TRUE(World().LoadFromXML(header, false, false));
    // The clock is a local object, so it is taken out again before the scope ends.
    platform::SetClock(nullptr);
    EXPECT_EQ(readSeed, 5123u);
}

TEST_F(GameLoadTest, TheUltimateArtifactIsHiddenOnceTheMapIsReadAndASaveKeepsItsCell) {
    // A 32 x 32 map whose artifact may lie anywhere, or within 5 cells of the middle,
    // where a chest stands; a save names its cell with radius 0.
    struct Case {
        const char* what;
        iPoint pos;
        uint8_t radius;
        bool saved;
    };
    const Case cases[] = {
        {"anywhere", iPoint(-1, -1), 5, false},
        {"near the middle", iPoint(16, 16), 5, false},
        {"a saved game's cell", iPoint(11, 20), 0, true},
    };
    // Grass of cost 0 could not be dug, and no cell would qualify.
    SURF_MOVE_COST[SURF_GRASS] = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reader holds the case by reference. That works because the next round of the loop
        // replaces it and the loads happen within the same round.
        iGameWorld::SetMapReader([&c](iGameWorld& world, const iMapHeader&, bool) {
            if (!testing_support::WorldBuilder::Uniform(32, 32, 'g').Build(world)) return false;
            world.AddPlayer(world.CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
            world.AddPlayer(world.CreatePlayer(PTM_COMPUTER_ONLY, PID_GREEN, NATION_HIGHMEN, PT_COMPUTER));
            // The chest blocks the middle cell, so a draw that lands there has to be repeated.
            world.AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(16, 16), 1000));
            // The reader records just the wish; the final cell is chosen after the reader has
            // returned.
            world.setUltimateArtifact(c.pos, c.radius);
            return true;
        });
        std::vector<iPoint> cells;
        for (int load = 0; load < 2; ++load) {
            game.World().CleanupGameWorld();
            ItemMgr().HeroesMgr().InitObjects();
            LogCapture log;
            ASSERT_TRUE(World().LoadFromXML(header, false, c.saved));
            EXPECT_EQ(log.Count(logkit::LEVEL_ERROR), 0u) << log.Dump();
            // For the saved game radius 0 pins the cell to (11, 20); near the middle each
            // coordinate must lie between 11 and 21.
            const iPoint cell = World().UltimateArtPos();
            EXPECT_TRUE(World().CanDig(cell)) << cell.x << "," << cell.y;
            // Within the map's 8-cell margins, and within the radius of a given cell.
            EXPECT_GE(std::min(cell.x, cell.y), 8);
            EXPECT_LE(std::max(cell.x, cell.y), 24);
            // The position (-1, -1) stands for anywhere, so there is no centre to measure from.
            if (c.pos != iPoint(-1, -1)) {
                EXPECT_LE(std::abs(cell.x - c.pos.x), c.radius);
                EXPECT_LE(std::abs(cell.y - c.pos.y), c.radius);
            }
            cells.push_back(cell);
        }
        EXPECT_EQ(cells[0], cells[1]) << "the same seed hides it in the same cell";
    }
}

TEST_F(GameLoadTest, ASavedGameKeepsItsMineralsAndAFailedReadIsLogged) {
    game.World().CleanupGameWorld();
    // The third argument marks a saved game: starting minerals are left out, since the save brings
    // its own amounts. The reader here sets none, so the gold is 0.
    ASSERT_TRUE(World().LoadFromXML(header, false, true));
    EXPECT_FALSE(readNewGame);
    EXPECT_EQ(World().FindPlayer(PID_RED)->GetMineral(MINERAL_GOLD), 0);
    EXPECT_EQ(World().FindPlayer(PID_RED)->TavernVisitor(), nullptr) << "no visitor asked, none drawn";

    game.World().CleanupGameWorld();
    // Replaces the fixture's reader by one that fails at once.
    iGameWorld::SetMapReader([](iGameWorld&, const iMapHeader&, bool) { return false; });
    LogCapture log;
    EXPECT_FALSE(World().LoadFromXML(header, true, false));
    ASSERT_EQ(log.Find(logkit::LEVEL_ERROR, "vd").size(), 1u) << log.Dump();
    EXPECT_EQ(log.Find(logkit::LEVEL_ERROR, "vd")[0].message, "failed loading gameworld");
    // A failed load stops before any player is added, since adding players is the reader's work.
    EXPECT_TRUE(World().Players().empty());
}

TEST_F(GameLoadTest, HeaderRecordsThatNameNoPlayerOrNoPooledHeroAreReported) {
    game.World().CleanupGameWorld();
    iMapHeader::iPlayerInfo ghost;
    ghost.m_id = PID_YELLOW;
    header.m_players.push_back(ghost);
    // The reader takes h0 out of the pool before the visitor is looked up.
    header.m_players[0].m_tavernVisitorId = 0;  // h0 is in play already
    header.m_difficulty = 9;
    LogCapture log;
    // None of the three faults stops the load; each is logged and its part skipped.
    ASSERT_TRUE(World().LoadFromXML(header, false, false));
    EXPECT_EQ(log.CountContaining("map header names player 5, who is not in the game"), 1u) << log.Dump();
    EXPECT_EQ(log.CountContaining("tavern visitor 0 of player 0 is not in the hero pool"), 1u) << log.Dump();
    // Logged twice, once each for red and green; yellow is not in the game and gets no minerals to
    // begin with.
    EXPECT_EQ(log.CountContaining("map header difficulty 9 is out of range; no starting minerals"), 2u) << log.Dump();
    EXPECT_EQ(World().FindPlayer(PID_RED)->TavernVisitor(), nullptr);
}

TEST_F(GameLoadTest, ANewGameCompletesItsLoseCondition) {
    game.World().CleanupGameWorld();
    World().Lose().kind = LC_LOSE_HERO;
    // The first value is the hero's id. A load that is no saved game looks up who owns it and
    // stores the owner as the second value.
    World().Lose().value1 = 1;  // h1, red's
    ASSERT_TRUE(World().LoadFromXML(header, false, false));
    EXPECT_EQ(World().Lose().value2, PID_RED);
    // Matches no player here, so it would be visibly overwritten if the saved load filled in the
    // owner again.
    World().Lose().value2 = 77;
    game.World().CleanupGameWorld();
    ItemMgr().HeroesMgr().InitObjects();
    ASSERT_TRUE(World().LoadFromXML(header, false, true)) << "a saved game keeps it";
    EXPECT_EQ(World().Lose().value2, 77);
}

TEST_F(GameLoadTest, ASavedGameLooksUpWhoMayNotWinByTheHerosDefeat) {
    game.World().CleanupGameWorld();
    // The file names the hero, not its owner.
    World().Victory() = {VC_DEFEAT_HERO, 1, 77, 0};  // h1, red's
    World().Lose() = {LC_LOSE_HERO, 0, 77, 0};
    ASSERT_TRUE(World().LoadFromXML(header, false, true));
    // Unlike the lose condition, this owner is looked up for a saved game too. The start value 77
    // shows that the load wrote it.
    EXPECT_EQ(World().Victory().value2, PID_RED);
    EXPECT_EQ(World().Lose().value2, 77) << "the lose condition stays as saved";
    game.SetStarted(true);
    iPlayer* red = World().FindPlayer(PID_RED);
    iPlayer* green = World().FindPlayer(PID_GREEN);
    iHero* target = nullptr;
    // Searched by prototype id because the position in the list is not relied on. The assertion
    // after it protects the removal from a null hero.
    for (const auto& hero : red->Heroes())
        if (hero->Proto()->Id() == 1) target = hero.get();
    ASSERT_NE(target, nullptr);
    World().RemoveHero(target, true, false);
    // The defeat of h1 fulfils the condition for green, while red, the stored owner, cannot win by
    // losing its own hero.
    EXPECT_EQ(green->MeetsVictoryCondition(), VC_DEFEAT_HERO);
    EXPECT_EQ(red->MeetsVictoryCondition(), -1);
}

}  // namespace

// A hero at a castle of another player: an undefended castle is taken at once, a
// defended one is besieged, and the siege's outcome stays with the winner: a won siege
// takes the town (a hero inside it is beaten and leaves the map), a lost one leaves it
// to its owner. A computer player's hero inside takes the best of the garrison first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleEngine.h"
#include "battle/BattleInfo.h"
#include "battle/BattleMember.h"
#include "battle/BattleTestBed.h"
#include "objects/Castle.h"
#include "support/LogCapture.h"
#include "support/RecordingGame.h"
#include "support/SeededRandom.h"
#include "support/WorldFixtures.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

using testing_support::LogCapture;
using testing_support::RecordingGame;
using testing_support::SeededRandom;
using testing_support::SetCreature;

// Plays sieges through a recorded game, with a human red player and a computer blue one, and
// checks who holds the castle, what is left of its army and whether the beaten hero is gone. SetUp
// builds the world and a strong besieger next to the cell where the castles go. A test then places
// a castle, arms it and lets a hero siege it. With fightBattles on, the battle is over when
// SiegeCastle returns, so the checks after it see the final state. The onBattle hook must be set
// before that call, as it sees the armies before their losses.
std::string ArmyText(const iArmy& army) {
    std::string out;
    for (uint32_t i = 0; i < iArmy::SLOTS; ++i) {
        const iCreatGroup& g = army.At(i);
        // Empty slots leave no mark, so groups in slots 0 and 2 read the same as groups in slots 0
        // and 1.
        if (!g.IsValid()) continue;
        out += (out.empty() ? "" : " ") + std::to_string(static_cast<int>(g.Type())) + "x" + std::to_string(g.Count());
    }
    return out;
}

// Compares addresses, so it asks for this very castle object in the player's list and not for an
// equal one. The castle is not dereferenced, but the player must not be null.
bool Owns(const iPlayer* player, const iCastle* castle) {
    for (const auto& owned : player->Castles())
        if (owned.get() == castle) return true;
    return false;
}

class HeroCastles : public testing_support::BattleTestBed {
protected:
    void SetUp() override {
        BattleTestBed::SetUp();
        // Strong fliers for the attacker, so that the walls keep nobody out; weak walkers
        // for the defence.
        SetCreature(
            CREAT_GRIFFIN,
            {.attack = 20, .defence = 20, .speed = 9, .hp = 50, .minDamage = 20, .maxDamage = 20, .power = 500});
        // Flying is written straight into the table, as the values passed above do not carry it.
        CREAT_DESC[CREAT_GRIFFIN].transtype = TRANS_FLY;
        SetCreature(CREAT_PEASANT,
                    {.attack = 1, .defence = 1, .speed = 3, .hp = 2, .minDamage = 1, .maxDamage = 1, .power = 1});
        // A power of 50 against the peasant's 1 makes orcs clearly the better troops of the two.
        SetCreature(CREAT_ORC, {.speed = 4, .hp = 10, .power = 50});
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its map.
        ASSERT_TRUE(game.World().InitMap(16, 16));
        // Red is human and blue a computer player. The two tests with a hero inside depend on
        // this, as the garrison joins the hero of a computer player but not that of a human.
        red = game.World().AddPlayer(game.World().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
        blue =
            game.World().AddPlayer(game.World().CreatePlayer(PTM_COMPUTER_ONLY, PID_BLUE, NATION_HIGHMEN, PT_COMPUTER));
        game.fightBattles = true;
        attacker = Hero(red, L"attacker", {4, 5});
        // Cleared first, so that the hero fights with the ten griffins and nothing else.
        attacker->ResetArmy();
        attacker->SetArmyGroup(0, iCreatGroup(CREAT_GRIFFIN, 10));
        // The enemy keeps a hero elsewhere, so that losing a castle does not end its game.
        Hero(blue, L"reserve", {14, 14});
    }

    // The world takes ownership and the caller gets a plain pointer. Tests still call IsRemoved()
    // through it after a defeat, so a removed hero must stay allocated.
    iHero* Hero(iPlayer* owner, const wchar_t* sid, const iPoint& pos) {
        std::unique_ptr<iHero> hero = testing_support::MakeTestHero(sid);
        hero->Init(owner, pos, 0, true);
        return game.World().AddHero(std::move(hero), owner, pos, 0, false, false);
    }
    // The owner is set before AddCastle because the world files a castle by its owner: in the
    // player's own list, or among the neutral castles.
    iCastle* Castle(PLAYER_ID owner, const iPoint& pos) {
        const uint16_t avatar = testing_support::AddTestAvatar(L"town", {{0, 0, 1}});
        iCastleT* proto = testing_support::AddTestCastleProto(L"town", {{avatar, 0, 0}});
        auto castle = std::make_unique<iCastle>(proto, pos, L"CASTLE_NAME_01", iWideString(), false);
        castle->SetOwner(owner);
        return game.World().AddCastle(std::move(castle), false);
    }

    // Declared before the game, so it is constructed first and destroyed last. The fixed seed
    // makes the battles repeatable.
    SeededRandom seeded{7};
    RecordingGame game;
    iPlayer* red = nullptr;
    iPlayer* blue = nullptr;
    iHero* attacker = nullptr;
};

TEST_F(HeroCastles, AnUndefendedCastleIsTakenWithoutABattle) {
    // Castles taken back stay alive: the grid shows one until the next covers its cell.
    std::vector<std::unique_ptr<iCastle>> takenBack;
    // The two owners cover both places a castle can be taken from: a player's list and the world's
    // neutral list.
    for (PLAYER_ID owner : {PID_BLUE, PID_NEUTRAL}) {
        SCOPED_TRACE(owner);
        iCastle* castle = Castle(owner, {5, 5});
        // Placing the castle must not count, so that the single OnAddCastle expected below can
        // come from the capture alone.
        game.ClearCalls();
        attacker->SiegeCastle(castle);
        EXPECT_TRUE(game.CallsOf("BeginBattle").empty());
        EXPECT_EQ(castle->Owner(), PID_RED);
        EXPECT_TRUE(Owns(red, castle));
        EXPECT_FALSE(Owns(blue, castle));
        for (const auto& neutral : game.World().Castles()) EXPECT_NE(neutral.get(), castle);
        EXPECT_EQ(game.CallsOf("OnAddCastle"), (std::vector<std::string>{"OnAddCastle castle@5,5"}));
        // Taken back for the next round of the loop.
        takenBack.push_back(red->RemoveCastle(castle, false));
        // Keeps the owner field in step with the lists, as red no longer holds the castle.
        takenBack.back()->SetOwner(PID_NEUTRAL);
    }
}

TEST_F(HeroCastles, AWonSiegeTakesTheTown) {
    iCastle* castle = Castle(PID_BLUE, {5, 5});
    // Four peasants of 2 hit points have 8 together, while one griffin deals 20, so the outcome
    // does not hang on the seed.
    castle->SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 4));
    // The snow goes on the castle's cell and not on the hero's at (4,5), so the surface reported
    // below shows which cell the battlefield is taken from.
    game.World().GetAt(5, 5).SetSurf(iCell::TOP_LEFT, SURF_SNOW);
    game.onBattle = [](const iBattleInfo& info) {
        // A failed ASSERT leaves the lambda and not the test, so the siege still runs on.
        ASSERT_NE(DynamicCast<iBattleMember_Castle>(info.defender), nullptr);
        EXPECT_EQ(DynamicCast<iBattleMember_Hero>(info.assaulter)->GetHero()->Pos(), iPoint(4, 5));
    };
    attacker->SiegeCastle(castle);
    // The surface of the castle's cell, and its x + y numbers the background.
    EXPECT_EQ(game.CallsOf("BeginBattle"), (std::vector<std::string>{"BeginBattle SNOW 10 0"}));
    ASSERT_TRUE(game.battleEnded);
    EXPECT_EQ(castle->Owner(), PID_RED);
    EXPECT_TRUE(Owns(red, castle));
    EXPECT_FALSE(Owns(blue, castle));
    EXPECT_EQ(ArmyText(castle->Army()), "") << "the garrison was beaten";
    EXPECT_FALSE(attacker->IsRemoved());
    EXPECT_EQ(attacker->Pos(), iPoint(4, 5)) << "the besieger stays where it attacked from";
}

TEST_F(HeroCastles, ALostSiegeLeavesTheTownToItsOwner) {
    iCastle* castle = Castle(PID_BLUE, {5, 5});
    // Forty griffins of 50 hit points have 2000 together, against three peasants that deal 1 each.
    castle->SetArmyGroup(0, iCreatGroup(CREAT_GRIFFIN, 40));
    attacker->ResetArmy();
    attacker->SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 3));
    attacker->SiegeCastle(castle);
    ASSERT_TRUE(game.battleEnded);
    EXPECT_EQ(castle->Owner(), PID_BLUE);
    EXPECT_TRUE(Owns(blue, castle));
    EXPECT_TRUE(attacker->IsRemoved()) << "the beaten besieger leaves the map";
    // How many griffins survive is left open; the garrison just must not be empty.
    EXPECT_NE(ArmyText(castle->Army()), "");
}

TEST_F(HeroCastles, AHeroInsideDefendsTheTownAndLeavesTheMapWhenBeaten) {
    iCastle* castle = Castle(PID_BLUE, {5, 5});
    // The castle has to stand there first: the hero placed on its cell then becomes the visitor.
    // Without a visitor this would be a fight against the garrison alone.
    iHero* defender = Hero(blue, L"defender", {5, 5});
    ASSERT_EQ(castle->Visitor(), defender);
    defender->ResetArmy();
    defender->SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 5));
    castle->SetArmyGroup(0, iCreatGroup(CREAT_ORC, 2));
    std::string defendingArmy;
    // The army is kept as text because the battle changes it afterwards. The string is captured by
    // reference and must outlive the siege.
    game.onBattle = [&defendingArmy](const iBattleInfo& info) { defendingArmy = ArmyText(*info.defender->Army()); };
    attacker->SiegeCastle(castle);
    ASSERT_TRUE(game.battleEnded);
    // A computer player's hero takes the best of the garrison in before the battle.
    EXPECT_EQ(defendingArmy, std::to_string(int(CREAT_ORC)) + "x2 " + std::to_string(int(CREAT_PEASANT)) + "x5");
    EXPECT_TRUE(defender->IsRemoved());
    EXPECT_EQ(castle->Owner(), PID_RED);
    EXPECT_TRUE(Owns(red, castle));
    // The orcs had moved into the hero's army and fell with it, so the castle is left without
    // troops.
    EXPECT_EQ(ArmyText(castle->Army()), "");
}

TEST_F(HeroCastles, AHumanPlayersHeroInsideFightsWithItsOwnArmyAlone) {
    iCastle* castle = Castle(PID_RED, {5, 5});
    iHero* defender = Hero(red, L"defender", {5, 5});
    defender->ResetArmy();
    defender->SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 5));
    castle->SetArmyGroup(0, iCreatGroup(CREAT_ORC, 2));
    // The sides are swapped here: blue attacks from (6,5), as the fixture's red hero already
    // stands at (4,5) and takes no part.
    iHero* besieger = Hero(blue, L"besieger", {6, 5});
    besieger->ResetArmy();
    besieger->SetArmyGroup(0, iCreatGroup(CREAT_GRIFFIN, 10));
    std::string defendingArmy;
    game.onBattle = [&defendingArmy](const iBattleInfo& info) { defendingArmy = ArmyText(*info.defender->Army()); };
    besieger->SiegeCastle(castle);
    EXPECT_EQ(defendingArmy, std::to_string(int(CREAT_PEASANT)) + "x5");
    ASSERT_TRUE(game.battleEnded);
    // The two orcs left in the garrison do not hold up the capture. A further battle against them
    // would have overwritten defendingArmy.
    EXPECT_EQ(castle->Owner(), PID_BLUE);
    EXPECT_TRUE(Owns(blue, castle));
}

TEST_F(HeroCastles, SiegesAndCapturesAreRefusedWhereNothingCanBeTaken) {
    iCastle* own = Castle(PID_RED, {5, 5});
    // With a garrison in place a siege would mean a battle, so the missing BeginBattle below shows
    // that the refusal comes before it.
    own->SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 4));
    LogCapture log;
    attacker->SiegeCastle(own);
    attacker->CaptureCastle(own, true);
    attacker->SiegeCastle(nullptr);
    // Fatal on a wrong count, because the next lines index the three messages. They stand in the
    // order of the calls.
    ASSERT_EQ(log.Count(40), 3u) << log.Dump();
    EXPECT_EQ(log.Find(40)[0].message, "the hero at (4,5) does not besiege a castle of its own player");
    EXPECT_EQ(log.Find(40)[1].message, "the hero at (4,5) does not capture a castle of its own player");
    EXPECT_EQ(log.Find(40)[2].message, "a siege needs a castle and a hero with a player");
    EXPECT_TRUE(game.CallsOf("BeginBattle").empty());
    EXPECT_TRUE(Owns(red, own));

    // A castle the world does not hold is left as it is.
    iCastle stray(nullptr, {9, 9}, L"CASTLE_NAME_01", iWideString(), false);
    // A capture of its own, so that the count below covers the stray castle alone.
    LogCapture strayLog;
    attacker->CaptureCastle(&stray, false);
    ASSERT_EQ(strayLog.Count(40), 2u) << strayLog.Dump();
    EXPECT_EQ(strayLog.Find(40)[0].message, "castle at (9,9) is not among the neutral castles");
    EXPECT_EQ(strayLog.Find(40)[1].message, "the castle to capture is in no list of the world; it stays where it is");
    // The refusal must leave no trace. The stray castle lives on the stack, and a list that owns
    // its castles would destroy it a second time.
    EXPECT_EQ(stray.Owner(), PID_NEUTRAL);
    EXPECT_FALSE(Owns(red, &stray));
}

}  // namespace

// Whole battles fought by the AI on both sides: mixed armies of six stacks with heroes
// that cast, over many seeds, including armies prone to stalemates (shooters out of
// shots, fliers against walkers, regenerating stacks, walls that keep walkers out).
// Every battle ends; the automatic driver plays one act per frame; and the same seed
// gives the same battle, act for act, whichever driver fights it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "battle/AutoBattle.h"
#include "battle/BattleAct.h"
#include "battle/BattleDriverBed.h"
#include "battle/BattleEndToEndBed.h"
#include "battle/BattleEngine.h"
#include "battle/BattleGroup.h"
#include "battle/InteractBattle.h"
#include "catalogue/ItemMgr.h"
#include "core/CreatureDesc.h"
#include "core/Random.h"
#include "game/DialogManager.h"
#include "objects/MapGuard.h"
#include "support/LogCapture.h"
#include "support/RecordingBattleScreen.h"
#include "support/SeededRandom.h"

namespace {

using testing_support::BattleEndToEndBed;
using testing_support::LogCapture;
using testing_support::RecordingBattleScreen;
using testing_support::SameBattle;
using testing_support::SeededRandom;
using testing_support::SetCreature;
using testing_support::SetSpell;
using testing_support::Traced;
using testing_support::TrackedSide;
using Lines = std::vector<std::string>;

class BattleEndToEnd : public BattleEndToEndBed {
protected:
    // Runs the game's battle until its driver is gone: the frames it took.
    int Fight(int limit) { return game.RunWhileDriver(limit); }

    RecordingBattleScreen screen;
};

TEST_F(BattleEndToEnd, EveryBattleEndsAndTheAutomaticDriverPlaysOneActPerFrame) {
    struct Army {
        const char* name;
        bool walls;
        std::vector<CREATURE_TYPE> only;
    };
    const Army kinds[] = {
        {"mixed armies", false, {}},
        {"mixed armies at a town's walls", true, {}},
        {"shooters that run out of shots", false, {CREAT_ARCHER, CREAT_ORC}},
        {"fliers and walkers behind walls", true, {CREAT_GRIFFIN, CREAT_PIKEMAN, CREAT_ZOMBIE}},
        {"regenerating and undead stacks", false, {CREAT_TROLL, CREAT_SKELETON, CREAT_ZOMBIE}},
        {"peasants of a single hit point", false, {CREAT_PEASANT}},
    };
    for (const Army& kind : kinds) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(std::string(kind.name) + ", seed " + std::to_string(seed));
            sides.clear();
            SeededRandom seeded(seed);
            int acts = 0;
            auto made = std::make_unique<Traced<iAutoBattle>>(true, SURF_GRASS, 0);
            made->acts = &acts;
            game.Begin(std::move(made), Armies(seed, kind.walls, kind.only));
            int frames = 0;
            while (game.driver && frames < 20000) {
                const int before = acts;
                game.Frame();
                ++frames;
                // Each frame ends one act and begins the next. The frame that ends the
                // battle begins none, or the one spell cast before a side flees.
                if (game.driver)
                    ASSERT_EQ(acts - before, 1) << "frame " << frames;
                else
                    ASSERT_LE(acts - before, 1) << "frame " << frames;
            }
            ASSERT_EQ(game.driver, nullptr) << "still fighting after " << frames << " frames";
            ASSERT_EQ(sides.size(), 4u);
            EXPECT_TRUE((sides[0] == "A wins" && sides[1] == "B loses") ||
                        (sides[0] == "B wins" && sides[1] == "A loses"))
                << sides[0] << ", " << sides[1];
            EXPECT_EQ(sides[2], "A gone");
            EXPECT_EQ(sides[3], "B gone");
        }
    }
}

TEST_F(BattleEndToEnd, StacksThatCannotKillOneAnotherEndTheBattleAtAStandstill) {
    // No strike of either side takes a whole troll's hit points, and a troll heals them
    // all again: neither side can ever win.
    CREAT_DESC[CREAT_TROLL].perks = CPERK_REGENERATES;
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        sides.clear();
        SeededRandom seeded(seed);
        auto* a = new TrackedSide(iBattleMember::ASSAULTER, PID_BLUE, sides);
        auto* b = new TrackedSide(iBattleMember::DEFENDER, PID_NEUTRAL, sides);
        a->Owned().SetArmyGroup(0, iCreatGroup(CREAT_TROLL, 2));
        b->Owned().SetArmyGroup(0, iCreatGroup(CREAT_TROLL, 1));
        game.Begin(std::make_unique<iAutoBattle>(true, SURF_GRASS, 0), iBattleInfo(a, b));
        int32_t rounds = 0;
        for (int frame = 0; game.driver && frame < 20000; ++frame) {
            rounds = game.driver->Engine().Round();
            game.Frame();
        }
        ASSERT_EQ(game.driver, nullptr) << "still fighting in round " << rounds;
        // Nobody has won: neither side is told of a victory or a defeat.
        EXPECT_EQ(sides, (Lines{"A gone", "B gone"}));
        EXPECT_GE(rounds, iBattleEngine::STANDSTILL_ROUNDS);
        EXPECT_LE(rounds, iBattleEngine::STANDSTILL_ROUNDS + 3);
    }
}

TEST_F(BattleEndToEnd, AtAStandstillBothSidesKeepWhatSurvivesAndNobodyGainsAnything) {
    CREAT_DESC[CREAT_TROLL].perks = CPERK_REGENERATES;
    ASSERT_TRUE(game.World().InitMap(6, 6));
    named.Init(computer, iPoint(2, 2), 0, true);
    named.SetArmyGroup(0, iCreatGroup(CREAT_TROLL, 2));
    const int64_t experience = named.Experience();
    iMapGuard guard(iPoint(3, 2), iCreatGroup(CREAT_TROLL, 1));
    SeededRandom seeded(5);
    LogCapture log;
    game.Begin(std::make_unique<iAutoBattle>(true, SURF_GRASS, 0), iBattleInfo(&named, &guard));
    game.RunWhileDriver(20000);
    ASSERT_EQ(game.driver, nullptr);
    EXPECT_EQ(named.Army()[0], iCreatGroup(CREAT_TROLL, 2));
    EXPECT_EQ(named.TotalCreatures(), 2) << "the hero keeps both trolls";
    EXPECT_EQ(named.Pos(), iPoint(2, 2));
    EXPECT_EQ(named.Experience(), experience);
    EXPECT_EQ(guard.Creatures(), iCreatGroup(CREAT_TROLL, 1));
    EXPECT_EQ(log.CountContaining("no side wins"), 1u) << log.Dump();
    EXPECT_TRUE(dialogs.Opened().empty()) << "no result to show";
}

TEST_F(BattleEndToEnd, TheSameSeedGivesTheSameBattleWhicheverDriverFightsIt) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const bool walls = seed % 3 == 0;
        Lines automatic;
        Lines autoSides;
        uint32_t autoEnd = 0;
        {
            sides.clear();
            SeededRandom seeded(seed);
            auto made = std::make_unique<Traced<iAutoBattle>>(true, SURF_GRASS, 0);
            made->trace = &automatic;
            game.Begin(std::move(made), Armies(seed, walls));
            Fight(20000);
            ASSERT_EQ(game.driver, nullptr);
            autoEnd = GameRand().State();
            autoSides = sides;
        }
        Lines interactive;
        {
            sides.clear();
            screen.calls.clear();
            SeededRandom seeded(seed);
            auto made = std::make_unique<Traced<iInteractBattle>>(SURF_GRASS, 0);
            made->trace = &interactive;
            game.Begin(std::move(made), Armies(seed, walls));
            for (int frame = 0; frame < 20000 && dialogs.OpenCount() == 0; ++frame) game.Frame();
            ASSERT_EQ(dialogs.OpenCount(), 1u) << "the result is shown";
            EXPECT_EQ(GameRand().State(), autoEnd);
            EXPECT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
            ASSERT_EQ(game.driver, nullptr);
        }
        ASSERT_FALSE(automatic.empty());
        EXPECT_TRUE(SameBattle(automatic, interactive));
        EXPECT_EQ(sides, autoSides);

        // The screen heard of every act, in the order they were played.
        Lines heard;
        for (const std::string& call : screen.CallsOf("field.On")) {
            const std::string kind = call.substr(8);
            if (kind != "GroupChanged" && kind != "StartActList" && kind != "EndActList") heard.push_back(kind);
        }
        Lines played;
        for (const std::string& line : automatic) played.push_back(line.substr(0, line.find(' ')));
        EXPECT_EQ(heard, played);
    }
}

}  // namespace

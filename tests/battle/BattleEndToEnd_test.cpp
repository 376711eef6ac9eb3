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

using testing_support::BattleDriverBed;
using testing_support::LogCapture;
using testing_support::RecordingBattleScreen;
using testing_support::SeededRandom;
using testing_support::SetCreature;
using testing_support::SetSpell;
using testing_support::TrackedSide;
using Lines = std::vector<std::string>;

// Records every act as it begins: its kind, the game generator's state and every
// stack's count and cell, so that two traces are equal only for the same battle.
template <class Driver>
class Traced : public Driver {
public:
    using Driver::Driver;

    Lines* trace = nullptr;  // not owned; the driver may be gone before the test ends
    int* acts = nullptr;

#define VD_TRACE_ACT(Name, Act)    \
    void Name(Act* act) override { \
        Note(#Name);               \
        Driver::Name(act);         \
    }
    VD_TRACE_ACT(OnMove, iBattleAct_Move)
    VD_TRACE_ACT(OnBeginMoving, iBattleAct_BeginMoving)
    VD_TRACE_ACT(OnEndMoving, iBattleAct_EndMoving)
    VD_TRACE_ACT(OnRotate, iBattleAct_Rotate)
    VD_TRACE_ACT(OnAttack, iBattleAct_Attack)
    VD_TRACE_ACT(OnShoot, iBattleAct_Shoot)
    VD_TRACE_ACT(OnDelay, iBattleAct_Delay)
    VD_TRACE_ACT(OnGoodMorale, iBattleAct_GoodMorale)
    VD_TRACE_ACT(OnBadMorale, iBattleAct_BadMorale)
    VD_TRACE_ACT(OnGoodLuck, iBattleAct_GoodLuck)
    VD_TRACE_ACT(OnBadLuck, iBattleAct_BadLuck)
    VD_TRACE_ACT(OnCastSpell, iBattleAct_CastSpell)
    VD_TRACE_ACT(OnFortDmg, iBattleAct_FortDmg)
    VD_TRACE_ACT(OnCatapult, iBattleAct_Catapult)
    VD_TRACE_ACT(OnTurret, iBattleAct_Turret)
    VD_TRACE_ACT(OnGate, iBattleAct_Gate)
    VD_TRACE_ACT(OnMoatDmg, iBattleAct_MoatDmg)
#undef VD_TRACE_ACT

private:
    void Note(const char* kind) {
        if (acts) ++*acts;
        if (!trace) return;
        std::string line = std::string(kind + 2) + " r" + std::to_string(this->Engine().Round()) + " #" +
                           std::to_string(GameRand().State());
        for (const iBattleArmy* army : {&this->Engine().GetAssaulterArmy(), &this->Engine().GetDefenderArmy()}) {
            line += " |";
            for (size_t i = 0; i < army->Count(); ++i) {
                const iBattleGroup* g = army->At(i);
                line += " " + std::to_string(g->Count()) + "@" + std::to_string(g->Pos().x) + "," +
                        std::to_string(g->Pos().y);
            }
        }
        trace->push_back(std::move(line));
    }
};

// The creatures the armies are drawn from, each with what makes battles drag on.
const CREATURE_TYPE kPool[] = {CREAT_PEASANT, CREAT_ARCHER,   CREAT_PIKEMAN, CREAT_CAVALRY, CREAT_ORC,     CREAT_TROLL,
                               CREAT_GRIFFIN, CREAT_SKELETON, CREAT_ZOMBIE,  CREAT_VAMPIRE, CREAT_PEGASUS, CREAT_MONK};

class BattleEndToEnd : public BattleDriverBed {
protected:
    void SetUp() override {
        BattleDriverBed::SetUp();
        SetCreature(CREAT_PEASANT, {.attack = 1, .defence = 1, .speed = 3, .hp = 1, .minDamage = 1, .maxDamage = 1});
        // Shooters with few shots, then walkers.
        SetCreature(CREAT_ARCHER, {.speed = 4, .shots = 2, .hp = 10, .minDamage = 2, .maxDamage = 3});
        SetCreature(CREAT_MONK, {.attack = 8, .speed = 5, .shots = 3, .hp = 25, .minDamage = 5, .maxDamage = 8});
        SetCreature(CREAT_PIKEMAN, {.attack = 6, .defence = 6, .speed = 4, .hp = 12, .minDamage = 2, .maxDamage = 4});
        SetCreature(CREAT_CAVALRY, {.attack = 10,
                                    .defence = 9,
                                    .speed = 8,
                                    .size = 2,
                                    .hp = 40,
                                    .minDamage = 6,
                                    .maxDamage = 10,
                                    .perks = CPERK_JOUSTING});
        SetCreature(CREAT_ORC, {.attack = 5, .speed = 4, .shots = 8, .hp = 15, .minDamage = 3, .maxDamage = 4});
        // A regenerating stack that strikes everything around it.
        SetCreature(CREAT_TROLL, {.attack = 9,
                                  .defence = 9,
                                  .speed = 5,
                                  .size = 2,
                                  .hp = 60,
                                  .minDamage = 6,
                                  .maxDamage = 10,
                                  .perks = CPERK_REGENERATES | CPERK_TWOHEXATTACK});
        SetCreature(CREAT_GRIFFIN, {.attack = 9,
                                    .defence = 8,
                                    .speed = 8,
                                    .size = 2,
                                    .hp = 30,
                                    .minDamage = 4,
                                    .maxDamage = 7,
                                    .perks = CPERK_RETALTOALL});
        SetCreature(CREAT_SKELETON, {.speed = 4, .hp = 6, .minDamage = 1, .maxDamage = 3, .perks = CPERK_UNDEAD});
        SetCreature(CREAT_ZOMBIE, {.speed = 3, .hp = 20, .minDamage = 2, .maxDamage = 3, .perks = CPERK_UNDEAD});
        SetCreature(CREAT_VAMPIRE, {.attack = 10,
                                    .speed = 7,
                                    .hp = 30,
                                    .minDamage = 5,
                                    .maxDamage = 8,
                                    .perks = CPERK_UNDEAD | CPERK_DRAINLIFES | CPERK_NONRETALATTACK});
        SetCreature(CREAT_PEGASUS, {.attack = 6, .speed = 9, .size = 2, .hp = 20, .minDamage = 3, .maxDamage = 5});
        for (CREATURE_TYPE flier : {CREAT_GRIFFIN, CREAT_VAMPIRE, CREAT_PEGASUS})
            CREAT_DESC[flier].transtype = TRANS_FLY;

        auto all = [](int v) { return std::array<int, MSL_COUNT>{v, v, v, v}; };
        SetSpell(MSP_MAGICARROW, {.cls = SPC_DAMAGE, .cost = 5, .mode = STM_CREAT_GROUP, .p1 = all(10)});
        SetSpell(MSP_FIREBALL, {.cls = SPC_DAMAGE, .cost = 10, .mode = STM_BALL_SET, .p1 = all(15)});
        SetSpell(MSP_BLIND, {.cls = SPC_BLIND, .cost = 8, .dispos = SPD_NEGATIVE, .target = 0x7E, .p1 = all(0)});
        SetSpell(MSP_CURE, {.cls = SPC_CURE, .cost = 6, .dispos = SPD_POSITIVE, .target = 0x7D, .p1 = all(20)});
        SetSpell(MSP_FIREELEMENTAL, {.cls = SPC_SUMMON,
                                     .cost = 15,
                                     .target = 0x7D,
                                     .mode = STM_SUMMON,
                                     .p1 = {CREAT_ORC, 0, 0, 0},
                                     .p2 = all(2)});
        ItemMgr().SpellMgr().Cleanup();
        ItemMgr().SpellMgr().InitSpells();
        for (iHero* hero : {&heroA, &heroB}) Skills(*hero, 3, MSL_ADVANCED);
    }

    // Two new sides of six stacks drawn from the pool by the armies' own generator (the
    // game's is left to the battle), each led by a casting hero with mana to spare.
    // walls: the defender holds a town's walls and gate.
    iBattleInfo Armies(uint32_t seed, bool walls, const std::vector<CREATURE_TYPE>& only = {}) {
        std::mt19937 draw(seed);
        auto* a = new TrackedSide(iBattleMember::ASSAULTER, PID_BLUE, sides);
        auto* b = new TrackedSide(iBattleMember::DEFENDER, PID_NEUTRAL, sides,
                                  walls ? iBattleMember::Castle : iBattleMember::Hero);
        for (TrackedSide* side : {a, b}) {
            for (int slot = 0; slot < 6; ++slot) {
                const CREATURE_TYPE type = only.empty() ? kPool[draw() % std::size(kPool)] : only[draw() % only.size()];
                side->Owned().SetArmyGroup(slot, iCreatGroup(type, 1 + static_cast<int>(draw() % 20)));
            }
        }
        // The heroes start every battle alike: a cast reorders the book by use.
        for (iHero* hero : {&heroA, &heroB}) {
            hero->SpellBook().Reset();
            for (MAGIC_SPELL spell : {MSP_MAGICARROW, MSP_FIREBALL, MSP_BLIND, MSP_CURE, MSP_FIREELEMENTAL})
                hero->SpellBook().Add(static_cast<uint16_t>(spell));
            hero->SetManaPts(60);
        }
        a->SetCaster(&heroA);
        b->SetCaster(&heroB);
        return iBattleInfo(a, b);
    }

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
        size_t same = 0;
        while (same < automatic.size() && same < interactive.size() && automatic[same] == interactive[same]) ++same;
        EXPECT_EQ(same, automatic.size())
            << "the battles part at act " << same << ": " << (same < automatic.size() ? automatic[same] : "(end)")
            << " against " << (same < interactive.size() ? interactive[same] : "(end)");
        EXPECT_EQ(interactive.size(), automatic.size());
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

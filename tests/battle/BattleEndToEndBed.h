// The common ground of whole battles fought by the AI on both sides: a trace of every
// act as it begins (its kind, the game generator's state and every stack's count and
// cell), the creatures and spells such battles draw on, and two sides of six stacks
// led by casting heroes, drawn from a seed. The battle tests and the screens' tests
// compare the automatic driver's trace with the interactive one's.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "battle/BattleAct.h"
#include "battle/BattleDriverBed.h"
#include "battle/BattleEngine.h"
#include "battle/BattleGroup.h"
#include "catalogue/ItemMgr.h"
#include "core/CreatureDesc.h"
#include "core/Random.h"

namespace testing_support {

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

// Two traces of the same battle: equal act for act, or where they part.
inline ::testing::AssertionResult SameBattle(const Lines& expected, const Lines& actual) {
    size_t same = 0;
    while (same < expected.size() && same < actual.size() && expected[same] == actual[same]) ++same;
    if (same == expected.size() && same == actual.size()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the battles part at act " << same << " of " << expected.size() << ": "
                                         << (same < expected.size() ? expected[same] : "(end)") << " against "
                                         << (same < actual.size() ? actual[same] : "(end)");
}

// The creatures the armies are drawn from, each with what makes battles drag on.
inline constexpr CREATURE_TYPE kPool[] = {CREAT_PEASANT, CREAT_ARCHER,  CREAT_PIKEMAN, CREAT_CAVALRY,
                                          CREAT_ORC,     CREAT_TROLL,   CREAT_GRIFFIN, CREAT_SKELETON,
                                          CREAT_ZOMBIE,  CREAT_VAMPIRE, CREAT_PEGASUS, CREAT_MONK};

class BattleEndToEndBed : public BattleDriverBed {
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
};

}  // namespace testing_support

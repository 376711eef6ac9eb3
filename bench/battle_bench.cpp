// Automatic battles from start to end, as a computer player's turn fights them: six
// stacks of mixed creatures a side (walkers, fliers, shooters, two-cell stacks) led by
// heroes that cast, the battle AI playing every unit and the automatic driver playing
// one act per update. Each battle starts from its own seed.
//
// Counters: battles_per_s, the battles fought per second of the benchmark's time, and
// max_rounds, the longest battle in rounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "battle/AutoBattle.h"
#include "battle/BattleEngine.h"
#include "battle/BattleInfo.h"
#include "battle/BattleMember.h"
#include "catalogue/ItemMgr.h"
#include "core/CreatureDesc.h"
#include "core/Descriptors.h"
#include "core/Random.h"
#include "core/SpellDesc.h"
#include "world/Army.h"
#include "world/ArmyOwner.h"
#include "world/Hero.h"

namespace {

// A side of the benchmark: its own army and a casting hero.
class BenchSide : public iBattleMember {
public:
    // The side only borrows the hero, so the hero must outlive it; the army is its own and starts
    // unfilled until MakeSides puts stacks in through Owned().
    BenchSide(Side side, iHero* hero) : iBattleMember(Hero, side, iFurtSkills()), m_hero(hero) {}

    bool IsValid() const override { return true; }
    const iArmy* Army() const override { return &m_army.Army(); }
    iArmyOwner* ArmyOwner() const override { return &m_army; }
    iBaseMapObject* BaseMapObject() const override { return nullptr; }
    iHero* SpellCaster() const override { return m_hero; }
    iWideString Name() const override { return iWideString(); }
    iWideString Desc() const override { return iWideString(); }
    engine::SpriteFrame* Icon() const override { return nullptr; }

    iArmyOwner& Owned() { return m_army; }

private:
    iHero* m_hero;
    // Mutable because ArmyOwner() is const in the interface yet hands out a pointer through which
    // the army can be changed.
    mutable iArmyOwner m_army;
};

struct Row {
    CREATURE_TYPE type;
    int attack, defence, speed, size, shots, hp, minDamage, maxDamage;
    TRANS_TYPE transport;
    uint32_t perks;
};

// The values go by position: the archer has attack 5, defence 3, speed 4, size 1, 6 shots, 10 hit
// points and damage 2 to 3. MakeSides draws a row by its index, so adding, removing or reordering
// rows changes the armies of the seeds and makes results incomparable with earlier ones.
constexpr Row kRows[] = {
    {CREAT_PIKEMAN, 6, 6, 4, 1, 0, 12, 2, 4, TRANS_WALK, 0},
    {CREAT_ARCHER, 5, 3, 4, 1, 6, 10, 2, 3, TRANS_WALK, 0},
    {CREAT_CAVALRY, 10, 9, 8, 2, 0, 40, 6, 10, TRANS_WALK, CPERK_JOUSTING},
    {CREAT_GRIFFIN, 9, 8, 8, 2, 0, 30, 4, 7, TRANS_FLY, CPERK_RETALTOALL},
    {CREAT_ORC, 5, 4, 4, 1, 8, 15, 3, 4, TRANS_WALK, 0},
    {CREAT_TROLL, 9, 9, 5, 2, 0, 60, 6, 10, TRANS_WALK, CPERK_REGENERATES},
    {CREAT_SKELETON, 4, 4, 4, 1, 0, 6, 1, 3, TRANS_WALK, CPERK_UNDEAD},
    {CREAT_PEGASUS, 6, 6, 9, 2, 0, 20, 3, 5, TRANS_FLY, 0},
};

// Writes into the shared creature table and touches only the creatures of kRows;
// BM_AutomaticBattles resets the tables when it ends.
void SetUpCreatures() {
    for (const Row& r : kRows) {
        CREAT_DESCRIPTOR& d = CREAT_DESC[r.type];
        d.level = 1;
        d.attack = static_cast<uint8_t>(r.attack);
        d.defence = static_cast<uint8_t>(r.defence);
        d.speed = static_cast<uint8_t>(r.speed);
        d.size = static_cast<int8_t>(r.size);
        d.shots = static_cast<uint8_t>(r.shots);
        d.hp = static_cast<uint16_t>(r.hp);
        d.mindamage = static_cast<uint16_t>(r.minDamage);
        d.maxdamage = static_cast<uint16_t>(r.maxDamage);
        d.transtype = r.transport;
        d.perks = r.perks;
        // Hit points times the sum of both damage bounds: 12 * (2 + 4) = 72 for the pikeman, 60 *
        // (6 + 10) = 960 for the troll. A new row must keep the product within 16 bits.
        d.powerindex = static_cast<uint16_t>(r.hp * (r.minDamage + r.maxDamage));
    }
}

// Fills one row of the shared spell table. Each level gets the same target and parameters, so the
// level a hero casts at does not change these numbers.
void SetSpell(MAGIC_SPELL spell, SPELL_CLASS cls, int cost, SPELL_TARGET_MODE mode, uint32_t target, int p1, int p2,
              SPELL_DISPOS dispos) {
    SPELL_DESCRIPTOR& row = SPELL_DESCRIPTORS[spell];
    row.type = SPT_COMBAT;
    row.level = 0;
    row.school = MSCH_FIRE;
    row.spellClass = cls;
    row.cost = static_cast<uint8_t>(cost);
    row.disposition = dispos;
    for (SPELL_LEVEL_DESC& level : row.levels) {
        level.targetType = target;
        level.targetMode = mode;
        level.param1 = static_cast<int16_t>(p1);
        level.param2 = static_cast<int16_t>(p2);
    }
}

// Each spell listed here needs its row set in SetUpSpells, since ReadyHero puts them all in both
// books.
constexpr MAGIC_SPELL kBook[] = {MSP_MAGICARROW, MSP_FIREBALL, MSP_BLIND, MSP_CURE};

void SetUpSpells() {
    SetSpell(MSP_MAGICARROW, SPC_DAMAGE, 5, STM_CREAT_GROUP, 0x7E, 10, 0, SPD_NEUTRAL);
    SetSpell(MSP_FIREBALL, SPC_DAMAGE, 10, STM_BALL_SET, 0x7F, 15, 0, SPD_NEUTRAL);
    SetSpell(MSP_BLIND, SPC_BLIND, 8, STM_CREAT_GROUP, 0x7E, 0, 0, SPD_NEGATIVE);
    SetSpell(MSP_CURE, SPC_CURE, 6, STM_CREAT_GROUP, 0x7D, 20, 0, SPD_POSITIVE);
    // The rows are written first, so that InitSpells finds them complete, and Cleanup drops
    // whatever spells the manager held before.
    ItemMgr().SpellMgr().Cleanup();
    ItemMgr().SpellMgr().InitSpells();
}

// The heroes start every battle alike.
void ReadyHero(iHero& hero) {
    // The same two heroes fight all battles of a run, so without this the mana spent in one battle
    // would be missing in the next. At the costs set above, 40 points pay for four fireballs or
    // eight magic arrows.
    hero.SpellBook().Reset();
    for (MAGIC_SPELL spell : kBook) hero.SpellBook().Add(static_cast<uint16_t>(spell));
    hero.SetManaPts(40);
}

// The armies of the seed, from a generator of their own.
iBattleInfo MakeSides(uint32_t seed, iHero& heroA, iHero& heroB) {
    // The product wraps modulo 2^32, and the odd multiplier keeps different seeds apart: seed 1
    // gives 2654435761, seed 2 gives 1013904226. Being separate from GameRand(), the draw cannot
    // be shifted by the dice of a battle.
    iRandomGen draw(seed * 2654435761u);
    auto* a = new BenchSide(iBattleMember::ASSAULTER, &heroA);
    auto* b = new BenchSide(iBattleMember::DEFENDER, &heroB);
    for (BenchSide* side : {a, b}) {
        for (int slot = 0; slot < 6; ++slot) {
            // The order of the draws is part of the workload: kind before count, slot by slot, the
            // assaulter's six before the defender's.
            const uint32_t kind = draw.Rand(static_cast<uint32_t>(std::size(kRows)));
            const uint32_t count = draw.Rand(20);
            // One is added so that a draw of zero still makes a stack of one creature.
            side->Owned().SetArmyGroup(slot, iCreatGroup(kRows[kind].type, 1 + static_cast<int32_t>(count)));
        }
    }
    ReadyHero(heroA);
    ReadyHero(heroB);
    return iBattleInfo(a, b);
}

void BM_AutomaticBattles(benchmark::State& state) {
    SetUpCreatures();
    SetUpSpells();
    iHero heroA(nullptr, 0, true);
    iHero heroB(nullptr, 0, true);
    for (iHero* hero : {&heroA, &heroB}) {
        hero->AddConstFurtSkill(FSK_POWER, 3);
        hero->AddConstFurtSkill(FSK_MAG_FIRE, MSL_ADVANCED);
    }
    // Starts over at each call of this function, so a run of N iterations fights seeds 1 to N and
    // a longer run repeats the battles of a shorter one.
    uint32_t seed = 0;
    int64_t battles = 0;
    int32_t maxRounds = 0;
    for (auto _ : state) {
        ++seed;
        // Set before the driver is made, so that whatever the battle draws from the game's
        // generator depends on the seed alone.
        GameRand().SetState(seed);
        iAutoBattle driver(true, SURF_GRASS, 0);
        driver.BeginBattle(MakeSides(seed, heroA, heroB));
        // No game time passes between updates. The frame cap turns a battle that never finishes
        // into an error naming its seed instead of a hang.
        for (int frame = 0; frame < 100000 && !driver.Engine().IsOver(); ++frame) driver.update(0.0f);
        if (!driver.Engine().IsOver()) {
            const std::string error = "the battle of seed " + std::to_string(seed) + " did not end";
            state.SkipWithError(error.c_str());
            break;
        }
        maxRounds = std::max(maxRounds, driver.Engine().Round());
        ++battles;
    }
    state.counters["battles_per_s"] = benchmark::Counter(static_cast<double>(battles), benchmark::Counter::kIsRate);
    state.counters["max_rounds"] = static_cast<double>(maxRounds);
    // The creature and spell tables are shared by the whole program, so the benchmark's values are
    // taken out again, after a failed battle too, as the loop is left by break.
    ItemMgr().SpellMgr().Cleanup();
    ResetDescriptorTables();
}
// VD_BENCH_BATTLES=N fights exactly seeds 1 to N, once: a fixed workload for counting
// instructions (under callgrind, say), where the timed runs' battle counts vary.
const auto* const kRegistered = [] {
    // Registered by a call instead of the macro, so that the iteration count can be read from the
    // environment. This runs while the program's statics are initialised, before main looks for
    // benchmarks.
    auto* bench = benchmark::RegisterBenchmark("BM_AutomaticBattles", BM_AutomaticBattles);
    bench->Unit(benchmark::kMicrosecond);
    // An unset variable, a text that is no number, zero or a negative count leaves the library to
    // choose the iterations.
    if (const char* battles = std::getenv("VD_BENCH_BATTLES"); battles && std::atoi(battles) > 0)
        bench->Iterations(std::atoi(battles));
    return bench;
}();

}  // namespace

BENCHMARK_MAIN();

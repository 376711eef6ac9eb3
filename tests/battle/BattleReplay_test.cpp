// Whole automatic battles replayed from seeds and compared, act for act, with digests
// recorded once from a build known to fight them right. Each act's digest takes its
// kind, the acting unit, its cell, its targets and whether they died, the game
// generator's state and every stack's count, hit points, shots, cell and facing after
// the act began (strikes and shots deal their damage then); the battle log and the
// cell texts have a digest of their own; the end takes the outcome and the armies
// written back. The armies are the benchmark's (mixed creatures, heroes that cast), on
// an open field and at a town's walls, fought by the automatic driver and by the
// interactive one with the AI playing both sides.
//
// A change meant to leave the rules alone (speed, memory) must keep every digest. A
// change of the rules changes them on purpose: record them again from the new build
// with VD_PRINT_REPLAY_DIGESTS=1 and say why in the commit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "battle/AutoBattle.h"
#include "battle/BattleAct.h"
#include "battle/BattleDriverBed.h"
#include "battle/BattleEngine.h"
#include "battle/BattleGroup.h"
#include "battle/InteractBattle.h"
#include "battle/Spell.h"
#include "catalogue/ItemMgr.h"
#include "core/CreatureDesc.h"
#include "core/Random.h"
#include "game/DialogManager.h"
#include "support/RecordingBattleScreen.h"
#include "support/SeededRandom.h"
#include "world/Army.h"

namespace {

using testing_support::BattleDriverBed;
using testing_support::RecordingBattleScreen;
using testing_support::SeededRandom;
using testing_support::SetCreature;
using testing_support::SetSpell;
using testing_support::TestBattleMember;

// 64-bit FNV-1a over the values fed to it, each as its 32-bit pattern.
class Digest {
public:
    void Add(int64_t value) {
        const auto bits = static_cast<uint64_t>(value);
        for (int shift = 0; shift < 64; shift += 8) {
            m_value ^= (bits >> shift) & 0xFF;
            m_value *= 0x100000001B3ull;
        }
    }
    void Add(const iWideString& text) {
        Add(text.Length());
        for (int i = 0; i < text.Length(); ++i) Add(static_cast<int64_t>(text.CStr()[i]));
    }
    uint64_t Value() const { return m_value; }

private:
    uint64_t m_value = 0xCBF29CE484222325ull;
};

// What a battle came to: the digests and the number of acts.
struct Replay {
    uint64_t acts = 0;
    uint64_t log = 0;
    uint64_t end = 0;
    int count = 0;
};

// Feeds every act, log line and cell text of the battle to the replay's digests.
template <class Driver>
class Digesting : public Driver {
public:
    using Driver::Driver;

    Digest* acts = nullptr;  // not owned; the driver is gone before the test reads them
    Digest* log = nullptr;
    int* count = nullptr;
    bool texts = true;  // the driver asks for the battle texts

    bool ShowsTexts() const override { return texts; }

    // Only a driver that shows texts is told them.
    void AddLogEvent(const iWideString& text) override {
        log->Add(1);
        log->Add(text);
        Driver::AddLogEvent(text);
    }
    void AddCellEvent(const iWideString& text, const iPoint& cell) override {
        log->Add(2);
        log->Add(text);
        log->Add(cell.x);
        log->Add(cell.y);
        Driver::AddCellEvent(text, cell);
    }

    void OnMove(iBattleAct_Move* act) override {
        Begin(*act, act->group, act->cell);
        Driver::OnMove(act);
    }
    void OnBeginMoving(iBattleAct_BeginMoving* act) override {
        Begin(*act, act->group, cInvalidPoint);
        Driver::OnBeginMoving(act);
    }
    void OnEndMoving(iBattleAct_EndMoving* act) override {
        Begin(*act, act->group, cInvalidPoint);
        Driver::OnEndMoving(act);
    }
    void OnRotate(iBattleAct_Rotate* act) override {
        Begin(*act, act->group, cInvalidPoint);
        Driver::OnRotate(act);
    }
    void OnAttack(iBattleAct_Attack* act) override {
        acts->Add(act->penalty);
        acts->Add(act->joustBonus);
        acts->Add(act->retaliation);
        acts->Add(act->luck);
        Targets(act->targets);
        Begin(*act, act->attacker, act->cell);
        Driver::OnAttack(act);
    }
    void OnShoot(iBattleAct_Shoot* act) override {
        acts->Add(act->penalty);
        acts->Add(act->luck);
        Targets(act->targets);
        Begin(*act, act->shooter, act->cell);
        Driver::OnShoot(act);
    }
    void OnDelay(iBattleAct_Delay* act) override {
        Begin(*act, nullptr, cInvalidPoint);
        Driver::OnDelay(act);
    }
    void OnGoodMorale(iBattleAct_GoodMorale* act) override {
        Begin(*act, act->group, cInvalidPoint);
        Driver::OnGoodMorale(act);
    }
    void OnBadMorale(iBattleAct_BadMorale* act) override {
        Begin(*act, act->group, cInvalidPoint);
        Driver::OnBadMorale(act);
    }
    void OnGoodLuck(iBattleAct_GoodLuck* act) override {
        Begin(*act, act->group, cInvalidPoint);
        Driver::OnGoodLuck(act);
    }
    void OnBadLuck(iBattleAct_BadLuck* act) override {
        Begin(*act, act->group, cInvalidPoint);
        Driver::OnBadLuck(act);
    }
    void OnCastSpell(iBattleAct_CastSpell* act) override {
        acts->Add(act->spell ? act->spell->Id() : -1);
        for (const std::vector<iBattleGroup*>* list : {&act->targets, &act->resisted}) {
            acts->Add(static_cast<int64_t>(list->size()));
            for (const iBattleGroup* group : *list) acts->Add(Id(group));
        }
        acts->Add(static_cast<int64_t>(act->fortElements.size()));
        Begin(*act, nullptr, act->cell);
        Driver::OnCastSpell(act);
    }
    void OnFortDmg(iBattleAct_FortDmg* act) override {
        acts->Add(act->target);
        Begin(*act, nullptr, cInvalidPoint);
        Driver::OnFortDmg(act);
    }
    void OnCatapult(iBattleAct_Catapult* act) override {
        acts->Add(act->firing);
        Begin(*act, nullptr, cInvalidPoint);
        Driver::OnCatapult(act);
    }
    void OnTurret(iBattleAct_Turret* act) override {
        Begin(*act, act->group, cInvalidPoint);
        Driver::OnTurret(act);
    }
    void OnGate(iBattleAct_Gate* act) override {
        acts->Add(act->enter);
        Begin(*act, act->group, cInvalidPoint);
        Driver::OnGate(act);
    }
    void OnMoatDmg(iBattleAct_MoatDmg* act) override {
        Begin(*act, act->group, cInvalidPoint);
        Driver::OnMoatDmg(act);
    }

private:
    // A stack by its side and its place in the army; -1 for none.
    int64_t Id(const iBattleGroup* group) {
        if (!group) return -1;
        int64_t side = 0;
        for (const iBattleArmy* army : {&this->Engine().GetAssaulterArmy(), &this->Engine().GetDefenderArmy()}) {
            for (size_t i = 0; i < army->Count(); ++i)
                if (army->At(i) == group) return side * 100 + static_cast<int64_t>(i);
            ++side;
        }
        return -2;
    }
    void Targets(const iBattleActTargets& targets) {
        acts->Add(static_cast<int64_t>(targets.size()));
        for (const iBattleActTarget& target : targets) {
            acts->Add(Id(target.group));
            acts->Add(target.killed);
        }
    }
    void Begin(const iBattleAct& act, const iBattleGroup* unit, const iPoint& cell) {
        ++*count;
        acts->Add(act.GetType());
        acts->Add(Id(unit));
        acts->Add(cell.x);
        acts->Add(cell.y);
        acts->Add(this->Engine().Round());
        acts->Add(GameRand().State());
        for (const iBattleArmy* army : {&this->Engine().GetAssaulterArmy(), &this->Engine().GetDefenderArmy()}) {
            acts->Add(static_cast<int64_t>(army->Count()));
            for (size_t i = 0; i < army->Count(); ++i) {
                const iBattleGroup* g = army->At(i);
                acts->Add(g->Count());
                acts->Add(g->TopHitPoints());
                acts->Add(g->Shots());
                acts->Add(g->Pos().x);
                acts->Add(g->Pos().y);
                acts->Add(g->Facing());
                acts->Add(g->IsAlive());
            }
        }
    }
};

// A side that feeds its outcome and the army it ends the battle with to the digest.
class DigestedSide : public TestBattleMember {
public:
    DigestedSide(Side side, PLAYER_ID owner, Type type, Digest& end)
        : TestBattleMember(side, iFurtSkills(), owner, type), m_end(end) {}
    ~DigestedSide() override {
        m_end.Add(GetSide());
        for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot) {
            m_end.Add(Army()->At(slot).Type());
            m_end.Add(Army()->At(slot).Count());
        }
    }
    void OnWin(iBattleResult& result) override { Outcome(1, result); }
    void OnLose(iBattleResult& result) override { Outcome(2, result); }

private:
    void Outcome(int kind, const iBattleResult& result) {
        m_end.Add(GetSide() * 10 + kind);
        m_end.Add(result.resultKind);
        m_end.Add(result.winnerLosses);
        m_end.Add(result.loserLosses);
        m_end.Add(result.experience);
    }
    Digest& m_end;
};

struct Row {
    CREATURE_TYPE type;
    testing_support::CreatureStats stats;
    TRANS_TYPE transport;
};

// The benchmark's creatures.
const Row kRows[] = {
    {CREAT_PIKEMAN, {.attack = 6, .defence = 6, .speed = 4, .hp = 12, .minDamage = 2, .maxDamage = 4}, TRANS_WALK},
    {CREAT_ARCHER,
     {.attack = 5, .defence = 3, .speed = 4, .shots = 6, .hp = 10, .minDamage = 2, .maxDamage = 3},
     TRANS_WALK},
    {CREAT_CAVALRY,
     {.attack = 10,
      .defence = 9,
      .speed = 8,
      .size = 2,
      .hp = 40,
      .minDamage = 6,
      .maxDamage = 10,
      .perks = CPERK_JOUSTING},
     TRANS_WALK},
    {CREAT_GRIFFIN,
     {.attack = 9,
      .defence = 8,
      .speed = 8,
      .size = 2,
      .hp = 30,
      .minDamage = 4,
      .maxDamage = 7,
      .perks = CPERK_RETALTOALL},
     TRANS_FLY},
    {CREAT_ORC,
     {.attack = 5, .defence = 4, .speed = 4, .shots = 8, .hp = 15, .minDamage = 3, .maxDamage = 4},
     TRANS_WALK},
    {CREAT_TROLL,
     {.attack = 9,
      .defence = 9,
      .speed = 5,
      .size = 2,
      .hp = 60,
      .minDamage = 6,
      .maxDamage = 10,
      .perks = CPERK_REGENERATES},
     TRANS_WALK},
    {CREAT_SKELETON,
     {.attack = 4, .defence = 4, .speed = 4, .hp = 6, .minDamage = 1, .maxDamage = 3, .perks = CPERK_UNDEAD},
     TRANS_WALK},
    {CREAT_PEGASUS,
     {.attack = 6, .defence = 6, .speed = 9, .size = 2, .hp = 20, .minDamage = 3, .maxDamage = 5},
     TRANS_FLY},
};

constexpr MAGIC_SPELL kBook[] = {MSP_MAGICARROW, MSP_FIREBALL, MSP_BLIND, MSP_CURE, MSP_FIREELEMENTAL};

class BattleReplay : public BattleDriverBed {
protected:
    void SetUp() override {
        BattleDriverBed::SetUp();
        for (const Row& row : kRows) {
            SetCreature(row.type, row.stats);
            CREAT_DESC[row.type].transtype = row.transport;
        }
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

    // The benchmark's armies of the seed, drawn by a generator of their own.
    iBattleInfo Armies(uint32_t seed, bool walls, Digest& end) {
        iRandomGen draw(seed * 2654435761u);
        auto* a = new DigestedSide(iBattleMember::ASSAULTER, PID_BLUE, iBattleMember::Hero, end);
        auto* b = new DigestedSide(iBattleMember::DEFENDER, PID_NEUTRAL,
                                   walls ? iBattleMember::Castle : iBattleMember::Hero, end);
        for (DigestedSide* side : {a, b}) {
            for (int slot = 0; slot < 6; ++slot) {
                const uint32_t kind = draw.Rand(static_cast<uint32_t>(std::size(kRows)));
                const uint32_t count = draw.Rand(20);
                side->Owned().SetArmyGroup(slot, iCreatGroup(kRows[kind].type, 1 + static_cast<int32_t>(count)));
            }
        }
        for (iHero* hero : {&heroA, &heroB}) {
            hero->SpellBook().Reset();
            for (MAGIC_SPELL spell : kBook) hero->SpellBook().Add(static_cast<uint16_t>(spell));
            hero->SetManaPts(40);
        }
        a->SetCaster(&heroA);
        b->SetCaster(&heroB);
        return iBattleInfo(a, b);
    }

    template <class Driver>
    Replay Fight(std::unique_ptr<Digesting<Driver>> driver, uint32_t seed, bool walls, bool texts = true) {
        Digest acts, log, end;
        Replay replay;
        SeededRandom seeded(seed);
        driver->texts = texts;
        driver->acts = &acts;
        driver->log = &log;
        driver->count = &replay.count;
        game.Begin(std::move(driver), Armies(seed, walls, end));
        for (int frame = 0; frame < 50000 && game.driver && dialogs.OpenCount() == 0; ++frame) game.Frame();
        // The interactive driver waits on its result dialog.
        if (dialogs.OpenCount() == 1) {
            EXPECT_TRUE(dialogs.Answer(DialogController::RESULT_YES));
        }
        EXPECT_EQ(game.driver, nullptr) << "the battle of seed " << seed << " did not end";
        end.Add(GameRand().State());
        replay.acts = acts.Value();
        replay.log = log.Value();
        replay.end = end.Value();
        return replay;
    }

    RecordingBattleScreen screen;
};

struct Golden {
    uint32_t seed;
    bool walls;
    int count;
    uint64_t acts;
    uint64_t log;
    uint64_t end;
};

// Recorded from the automatic driver; the interactive one must fight the same battles.
const Golden kGolden[] = {
#include "BattleReplay_golden.inc"
};

bool PrintWanted() {
    const char* print = std::getenv("VD_PRINT_REPLAY_DIGESTS");
    return print && print[0] == '1';
}

TEST_F(BattleReplay, TheAutomaticDriverFightsEveryRecordedBattleAsBefore) {
    ASSERT_GE(std::size(kGolden), 40u);
    for (const Golden& golden : kGolden) {
        SCOPED_TRACE("seed " + std::to_string(golden.seed) + (golden.walls ? " at the walls" : " in the open"));
        const Replay got =
            Fight(std::make_unique<Digesting<iAutoBattle>>(true, SURF_GRASS, 0), golden.seed, golden.walls);
        if (PrintWanted())
            std::printf("    {%u, %s, %d, 0x%016llxull, 0x%016llxull, 0x%016llxull},\n", golden.seed,
                        golden.walls ? "true" : "false", got.count, static_cast<unsigned long long>(got.acts),
                        static_cast<unsigned long long>(got.log), static_cast<unsigned long long>(got.end));
        EXPECT_EQ(got.count, golden.count);
        EXPECT_EQ(got.acts, golden.acts);
        EXPECT_EQ(got.log, golden.log);
        EXPECT_EQ(got.end, golden.end);
    }
}

TEST_F(BattleReplay, ADriverThatShowsNoTextsFightsTheSameBattlesAndIsToldNoText) {
    const uint64_t none = Digest().Value();
    for (size_t i = 0; i < std::size(kGolden); i += 2) {
        const Golden& golden = kGolden[i];
        SCOPED_TRACE("seed " + std::to_string(golden.seed) + (golden.walls ? " at the walls" : " in the open"));
        const Replay got =
            Fight(std::make_unique<Digesting<iAutoBattle>>(true, SURF_GRASS, 0), golden.seed, golden.walls, false);
        EXPECT_EQ(got.count, golden.count);
        EXPECT_EQ(got.acts, golden.acts);
        EXPECT_EQ(got.end, golden.end);
        EXPECT_EQ(got.log, none);
    }
}

TEST_F(BattleReplay, TheInteractiveDriverWithTheAIOnBothSidesFightsTheSameBattles) {
    // Every third recorded battle: the interactive driver builds every stack's reach
    // for the AI, the automatic one only the acting stack's.
    for (size_t i = 0; i < std::size(kGolden); i += 3) {
        const Golden& golden = kGolden[i];
        SCOPED_TRACE("seed " + std::to_string(golden.seed) + (golden.walls ? " at the walls" : " in the open"));
        screen.calls.clear();
        const Replay got =
            Fight(std::make_unique<Digesting<iInteractBattle>>(SURF_GRASS, 0), golden.seed, golden.walls);
        EXPECT_EQ(got.count, golden.count);
        EXPECT_EQ(got.acts, golden.acts);
        EXPECT_EQ(got.end, golden.end);
    }
}

}  // namespace

// Casting in battle through the engine: the groups each target mode takes, the
// resistance draws, the battle log, the cast act's effect, cost and mark, the stack
// keeping its turn, the once-a-round rule, summoning a stack and the earthquake.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleEngineBed.h"
#include "battle/BattleSpellCast.h"
#include "battle/BattleWrapper.h"
#include "battle/Spells.h"
#include "catalogue/ArtifactMgr.h"
#include "catalogue/HeroProtos.h"
#include "core/DebugMgr.h"
#include "support/BattleDoubles.h"
#include "support/RecordingGame.h"
#include "support/SeededRandom.h"
#include "support/WorldFixtures.h"

namespace {

using testing_support::BattleEngineBed;
using testing_support::EngineActsText;
using testing_support::FillArmy;
using testing_support::SeededRandom;
using testing_support::SetSpell;
using testing_support::SpellRow;
using testing_support::TestBattleMember;

// The two masks share 0x7C and differ in the lowest two bits: 0x02 stands in the enemy mask, 0x01
// in the friend mask. Taking 0x01 out of kFriends leaves neither, which the target mode table uses
// for a spell that finds nobody.
constexpr uint32_t kEnemies = 0x02 | 0x04 | 0x08 | 0x10 | 0x20 | 0x40;
constexpr uint32_t kFriends = 0x01 | 0x04 | 0x08 | 0x10 | 0x20 | 0x40;

// Begin builds a new battle with its own two sides in place of those of the bed, while the hero
// named and the fireball outlive it. The accessors read the battle of the last Begin, so a
// reference from GA or GB must not be kept across another one.
class BattleEngineSpell : public BattleEngineBed {
protected:
    void SetUp() override {
        BattleEngineBed::SetUp();
        Skills(named, 2, MSL_BASIC);
    }

    // A fresh battle: orcs (speed 5) of side A, whose hero casts with 30 mana, against
    // the defenders (speed 4 peasants, say) on the rows of their army's size. The
    // orcs' turn comes first, with no good morale to add a second one.
    void Begin(std::initializer_list<testing_support::Stack> defenders,
               iBattleMember::Type defenderType = iBattleMember::Hero) {
        // The old battle still refers to the old sides, so it goes first; replacing a or b before
        // it would leave it with dangling pointers.
        battle.reset();
        a = std::make_unique<TestBattleMember>(iBattleMember::ASSAULTER);
        b = std::make_unique<TestBattleMember>(iBattleMember::DEFENDER, iFurtSkills(), PID_NEUTRAL, defenderType);
        a->SetCaster(&named);
        // The hero is shared by the battles of one test, so the mana spent and the favorites
        // gathered in the row before are wiped here. Otherwise the checks for 30 mana or an empty
        // favorites list would depend on the order of the rows.
        named.SetManaPts(30);
        named.SpellBook().Reset();
        FillArmy(a->Owned(), {{CREAT_ORC, 5}});
        FillArmy(b->Owned(), defenders);
        battle = std::make_unique<testing_support::RecordingBattleWrapper>();
        battle->hostIsEngine = true;
        battle->BeginBattle(iBattleInfo(a.get(), b.get()));
        // This runs after BeginBattle because the engine's armies are filled there; before it
        // there would be no groups to set the morale on.
        for (iBattleArmy* army : {&E().AssaulterArmy(), &E().DefenderArmy()})
            for (size_t i = 0; i < army->Count(); ++i) army->At(i)->SetMoraleRoll(iBattleGroup::MLM_NONE);
        battle->Clear();
    }
    iBattleEngine& E() { return battle->Engine(); }
    testing_support::RecordingBattleWrapper& D() { return *battle; }
    iBattleGroup& GA(size_t idx) { return *E().AssaulterArmy().At(idx); }
    iBattleGroup& GB(size_t idx) { return *E().DefenderArmy().At(idx); }
    const iBattleAct_CastSpell* Cast() { return DynamicCast<iBattleAct_CastSpell>(E().CurAct()); }
    // Plays the current acts to their end in steps of zero time. The cap of 100 updates keeps an
    // act that does not finish from hanging the test.
    int PlayAll() {
        int updates = 0;
        while (!E().GetActs().IsEmpty() && updates < 100) {
            E().update(0.f);
            ++updates;
        }
        return updates;
    }
    // A fire spell of level 3 (0-based 2) that costs 10, 7 for a BASIC caster, and
    // does 3 damage a point of POWER.
    static SpellRow Fire(SPELL_TARGET_MODE mode, uint32_t target = kEnemies) {
        // The price for a BASIC caster is the cost minus the level counted from one: 10 - (2 + 1)
        // = 7. The summon further down follows the same rule: 20 - (3 + 1) = 16.
        return {.cls = SPC_DAMAGE,
                .school = MSCH_FIRE,
                .level = 2,
                .cost = 10,
                .dispos = SPD_NEGATIVE,
                .target = target,
                .mode = mode,
                .p1 = {3, 3, 3, 3}};
    }

    iSpell_Damage fireball{MSP_FIREBALL};
    std::unique_ptr<TestBattleMember> a;
    std::unique_ptr<TestBattleMember> b;
    std::unique_ptr<testing_support::RecordingBattleWrapper> battle;  // goes before the sides
};

struct ModeCase {
    const char* name;
    SPELL_TARGET_MODE mode;
    uint32_t target;
    bool giveGroup;
    iPoint cell;
    std::vector<int> targets;  // indices in side B's army
};

// The rows are spaced to tell the shapes apart. A ball at row 5 reaches 4 and 6, one row off; a
// blast at row 6 also takes 4 and 8, two rows off. A ring at row 6 skips its own cell and finds 5
// and 7 empty, while at row 7 it takes 6 and 8.
TEST_F(BattleEngineSpell, EachTargetModeTakesItsGroups) {
    // Peasants on rows 0, 4, 6 and 8 of column 10.
    const ModeCase cases[] = {
        {"one group", STM_CREAT_GROUP, kEnemies, true, cInvalidPoint, {2}},
        {"one group needs it", STM_CREAT_GROUP, kEnemies, false, cInvalidPoint, {}},
        {"a ball between two rows", STM_BALL_SET, kEnemies, false, iPoint(10, 5), {1, 2}},
        {"a blast", STM_BLAST_SET, kEnemies, false, iPoint(10, 6), {1, 2, 3}},
        {"a ring spares its centre", STM_RING_SET, kEnemies, false, iPoint(10, 6), {}},
        {"a ring around an empty cell", STM_RING_SET, kEnemies, false, iPoint(10, 7), {2, 3}},
        {"everyone valid", STM_ALL, kEnemies, false, cInvalidPoint, {0, 1, 2, 3}},
        {"nobody valid", STM_ALL, kFriends & ~0x01u, false, cInvalidPoint, {}},
        {"no mode", STM_NONE, kEnemies, true, cInvalidPoint, {}},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetSpell(MSP_FIREBALL, Fire(c.mode, c.target));
        Begin({{CREAT_PEASANT, 5}, {CREAT_PEASANT, 5}, {CREAT_PEASANT, 5}, {CREAT_PEASANT, 5}});
        // Seeded after Begin, so that draws made while the battle starts do not count. A refused
        // cast must then leave the state at the seed itself, 3.
        SeededRandom seeded(3);
        const bool cast = E().CastSpell(&fireball, c.cell, c.giveGroup ? &GB(2) : nullptr);
        EXPECT_EQ(cast, !c.targets.empty());
        if (!cast) {
            EXPECT_TRUE(E().GetActs().IsEmpty());
            EXPECT_EQ(named.ManaPts(), 30) << "nothing cast, nothing paid";
            EXPECT_TRUE(named.SpellBook().Favorites().empty());
            EXPECT_FALSE(a->SpellCast());
            EXPECT_EQ(GameRand().State(), 3u) << "no draw";
            EXPECT_TRUE(D().log.empty());
            continue;
        }
        ASSERT_NE(Cast(), nullptr);
        std::vector<const iBattleGroup*> expected;
        for (int idx : c.targets) expected.push_back(&GB(size_t(idx)));
        EXPECT_EQ(std::vector<const iBattleGroup*>(Cast()->targets.begin(), Cast()->targets.end()), expected);
        EXPECT_TRUE(Cast()->resisted.empty());
        EXPECT_EQ(Cast()->cell, c.cell);
    }
}

struct ResistCase {
    const char* name;
    SPELL_CLASS cls;
    SPELL_DISPOS dispos;
    int resist;
    bool resisted;
};

// The draw is made for a candidate even when the spell cannot be resisted: in all five rows three
// groups move the generator by three. Skipping it for helpful spells would shift the later random
// results of a seeded battle.
TEST_F(BattleEngineSpell, DamageAndHarmfulSpellsAreResistedByOneDrawPerCandidate) {
    const ResistCase cases[] = {
        {"damage against resist 100", SPC_DAMAGE, SPD_NEUTRAL, 100, true},
        {"damage against resist 0", SPC_DAMAGE, SPD_NEUTRAL, 0, false},
        {"a harmful spell against resist 100", SPC_BLESS, SPD_NEGATIVE, 100, true},
        {"a helpful spell is never resisted", SPC_BLESS, SPD_POSITIVE, 100, false},
        {"a neutral spell is never resisted", SPC_BLESS, SPD_NEUTRAL, 100, false},
    };
    for (const ResistCase& c : cases) {
        SCOPED_TRACE(c.name);
        SpellRow row = Fire(STM_ALL);
        row.cls = c.cls;
        row.dispos = c.dispos;
        SetSpell(MSP_FIREBALL, row);
        const std::unique_ptr<iCombatSpell> spell = c.cls == SPC_DAMAGE
                                                        ? std::unique_ptr<iCombatSpell>(new iSpell_Damage(MSP_FIREBALL))
                                                        : std::unique_ptr<iCombatSpell>(new iSpell_Bless(MSP_FIREBALL));
        Begin({{CREAT_PEASANT, 50}, {CREAT_PEASANT, 50}, {CREAT_PEASANT, 50}});
        for (size_t i = 0; i < 3; ++i) GB(i).FurtSkills()[FSK_RESIST] = c.resist;
        SeededRandom seeded(11);
        iRandomGen probe(11);
        for (int i = 0; i < 3; ++i) probe.Rand();
        ASSERT_TRUE(E().CastSpell(spell.get(), cInvalidPoint, nullptr));
        EXPECT_EQ(GameRand().State(), probe.State()) << "three candidates, three draws, no more";
        EXPECT_EQ(Cast()->resisted.size(), c.resisted ? 3u : 0u);
        EXPECT_EQ(Cast()->targets.size(), c.resisted ? 0u : 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(GB(i).State(), iBattleGroup::ST_IDLE) << i;
        EXPECT_EQ(named.ManaPts(), 23) << "all resisting is still a cast";
    }
}

// A draw from 0 to 99 resists when it is below the resistance: against 40, a 39 resists and a 40
// lets the spell through. The two values stand on either side of that edge.
TEST_F(BattleEngineSpell, TheDrawDecidesAgainstAPartialResistance) {
    SetSpell(MSP_FIREBALL, Fire(STM_CREAT_GROUP));
    Begin({{CREAT_PEASANT, 50}});
    GB(0).FurtSkills()[FSK_RESIST] = 40;
    for (uint32_t value : {39u, 40u}) {
        SCOPED_TRACE(value);
        SeededRandom seeded(testing_support::SeedForDraw(value, 100));
        // Both casts happen in one battle and one round, so the mark of the first must be cleared
        // by hand. The mana is enough for both: 30 - 7 - 7 = 16.
        a->SetSpellCast(false);
        ASSERT_TRUE(E().CastSpell(&fireball, GB(0).Pos(), &GB(0)));
        EXPECT_EQ(Cast()->resisted.size(), value < 40 ? 1u : 0u);
        PlayAll();
    }
}

// The target is named when the spell is aimed at one group, and a resisting group is named when it
// is the sole one. With two resisting, the log has just the casting line. A fire resistance of 50
// halves the damage: 6 becomes 3.
TEST_F(BattleEngineSpell, TheBattleLogTellsWhoCastWhatAtWhomAndWhatItDid) {
    struct Case {
        const char* name;
        SPELL_TARGET_MODE mode;
        std::vector<int> resists;  // of side B's groups, in army order
        std::vector<std::string> log;
    };
    // POWER 2 x 3 = 6 damage; a peasant has 10 hit points, so nobody dies.
    const Case cases[] = {
        {"one group", STM_CREAT_GROUP, {0}, {"Aldric casts Fireball on Peasants", "Fireball does 6"}},
        {"one group with resistance to fire",
         STM_CREAT_GROUP,
         {0},
         {"Aldric casts Fireball on Peasants", "Fireball does 3"}},
        {"three groups: the untargeted damage", STM_ALL, {0, 0, 0}, {"Aldric casts Fireball", "Fireball does 6"}},
        {"the only candidate resists", STM_ALL, {100}, {"Aldric casts Fireball", "Peasants resist"}},
        {"two resist", STM_ALL, {100, 100}, {"Aldric casts Fireball"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSpell(MSP_FIREBALL, Fire(c.mode));
        if (c.resists.size() == 1)
            Begin({{CREAT_PEASANT, 5}});
        else if (c.resists.size() == 2)
            Begin({{CREAT_PEASANT, 5}, {CREAT_PEASANT, 5}});
        else
            Begin({{CREAT_PEASANT, 5}, {CREAT_PEASANT, 5}, {CREAT_PEASANT, 5}});
        for (size_t i = 0; i < c.resists.size(); ++i) GB(i).FurtSkills()[FSK_RESIST] = c.resists[i];
        // The row is recognised by its name, so rewording it would drop the fire resistance and
        // the log would say 6 instead of 3.
        if (std::string(c.name).find("resistance to fire") != std::string::npos) GB(0).FurtSkills()[FSK_RES_FIRE] = 50;
        ASSERT_TRUE(E().CastSpell(&fireball, GB(0).Pos(), &GB(0)));
        EXPECT_EQ(D().log, c.log);
    }
}

// The 30 damage meets two peasants of 10 hit points, so both die and DamageDealt gets the 20 they
// had. Effect, cost and marks are in place as soon as CastSpell returns, before an update runs.
TEST_F(BattleEngineSpell, TheCastActAppliesTheSpellChargesTheHeroAndMarksTheSide) {
    SetSpell(MSP_FIREBALL, Fire(STM_CREAT_GROUP));
    Skills(named, 10, MSL_BASIC);  // 30 damage: three peasants
    Begin({{CREAT_PEASANT, 5}, {CREAT_PEASANT, 2}});
    EXPECT_TRUE(SideMayCast(*a));
    ASSERT_TRUE(E().CastSpell(&fireball, GB(1).Pos(), &GB(1)));
    EXPECT_EQ(EngineActsText(E().GetActs()), "Cast");
    EXPECT_EQ(D().began, std::vector<iBattleAct::Type>{iBattleAct::CAST_SPELL});
    EXPECT_EQ(GB(1).Count(), 0);
    EXPECT_EQ(GB(1).State(), iBattleGroup::ST_DEAD);
    EXPECT_EQ(named.ManaPts(), 30 - 7) << "the cost lowered by the spell's level for a BASIC caster";
    EXPECT_EQ(a->DamageDealt(), 20) << "what the peasants really lost";
    EXPECT_EQ(named.SpellBook().Favorites(), std::vector<uint16_t>{MSP_FIREBALL});
    EXPECT_TRUE(a->SpellCast());
    EXPECT_FALSE(SideMayCast(*a)) << "once a round";
    EXPECT_EQ(E().CurUnit()->GetKind(), iBattleUnit::HERO) << "the hero acts while the spell is cast";

    // The act list played, the orcs still have their turn.
    D().events.clear();
    // The cast does not use up the orcs' turn: once the acts are played the current unit passes
    // from the hero back to the orcs, so OnGroupChanged follows OnEndActList.
    PlayAll();
    EXPECT_EQ(D().events, (std::vector<std::string>{"OnEndActList", "OnGroupChanged"}));
    const auto* unit = DynamicCast<iBattleUnit_CreatGroup>(E().CurUnit());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetCreatGroup(), &GA(0));
    EXPECT_EQ(GB(0).Count(), 5);

    // The orcs' turn ends, the peasants' turn ends: a new round, a new cast.
    E().Defend();
    // GB(1) is dead, so two groups are left with a turn, and two Defend calls finish the round.
    // Had it lived, a third would be needed before round 2.
    E().Defend();
    EXPECT_EQ(E().Round(), 2);
    EXPECT_TRUE(SideMayCast(*a));
}

TEST_F(BattleEngineSpell, ACastsListsHoldOnlyItsOwnGroupsOnTheStorageOfTheCastBefore) {
    // Four candidates, two resisting; then one group in the next round.
    SetSpell(MSP_FIREBALL, Fire(STM_ALL));
    Begin({{CREAT_PEASANT, 50}, {CREAT_PEASANT, 50}, {CREAT_PEASANT, 50}, {CREAT_PEASANT, 50}});
    GB(1).FurtSkills()[FSK_RESIST] = 100;
    GB(3).FurtSkills()[FSK_RESIST] = 100;
    SeededRandom seeded(5);
    ASSERT_TRUE(E().CastSpell(&fireball, cInvalidPoint, nullptr));
    ASSERT_NE(Cast(), nullptr);
    EXPECT_EQ(Cast()->targets, (std::vector<iBattleGroup*>{&GB(0), &GB(2)}));
    EXPECT_EQ(Cast()->resisted, (std::vector<iBattleGroup*>{&GB(1), &GB(3)}));
    // The address is kept just to compare it with the storage of the second cast. It must not be
    // read through once PlayAll has finished the act whose list it came from.
    const iBattleGroup* const* storage = Cast()->targets.data();
    PlayAll();
    ASSERT_TRUE(E().GetActs().IsEmpty());
    // The second cast needs a new round. Five groups stand on the field, so ten turns are more
    // than enough, and the bound ends the loop if the round fails to advance.
    for (int turns = 0; turns < 10 && E().Round() == 1; ++turns) E().Defend();
    ASSERT_EQ(E().Round(), 2);

    SetSpell(MSP_FIREBALL, Fire(STM_CREAT_GROUP));
    ASSERT_TRUE(E().CastSpell(&fireball, GB(2).Pos(), &GB(2)));
    ASSERT_NE(Cast(), nullptr);
    EXPECT_EQ(Cast()->targets, std::vector<iBattleGroup*>{&GB(2)}) << "nothing left of the cast before";
    EXPECT_TRUE(Cast()->resisted.empty());
    EXPECT_EQ(Cast()->targets.data(), storage) << "the lists of the cast gone serve again";
    PlayAll();

    // An act made outside the engine keeps lists of its own.
    iBattleAct_CastSpell own(nullptr, &fireball, cInvalidPoint);
    own.targets.push_back(&GB(0));
    EXPECT_EQ(own.targets, std::vector<iBattleGroup*>{&GB(0)});
}

// The cast needs a group to aim at even though it harms or helps none, so it takes the caster's
// first. The new stack is second in the army as soon as CastSpell returns, before the act is
// played.
TEST_F(BattleEngineSpell, ASummonBringsANewStackIntoTheArmyAndTheTurnOrder) {
    iSpell_Summon summon{MSP_AIRELEMENTAL};
    SetSpell(MSP_AIRELEMENTAL, {.cls = SPC_SUMMON,
                                .school = MSCH_AIR,
                                .level = 3,
                                .cost = 20,
                                .dispos = SPD_POSITIVE,
                                .target = kFriends,
                                .mode = STM_SUMMON,
                                .p1 = {CREAT_ARCHER, 0, 0, 0},
                                .p2 = {4, 4, 4, 4}});
    Begin({{CREAT_PEASANT, 5}});
    // One draw for the carrier's resistance, then the one that picks the row.
    uint32_t seed = 0;
    // The search copies the engine's draws: the first is thrown away for the resistance, the
    // second modulo 8 picks among the free rows. A remainder of 2 means the third free row, and
    // since rows 0, 1 and 2 are free, that is row 2.
    for (;; ++seed) {
        iRandomGen probe(seed);
        probe.Rand();
        if (probe.Rand() % 8 == 2) break;
    }
    SeededRandom seeded(seed);
    ASSERT_TRUE(E().CastSpell(&summon, cInvalidPoint, nullptr));
    EXPECT_EQ(Cast()->targets, std::vector<iBattleGroup*>{&GA(0)}) << "the first group carries the cast";
    ASSERT_EQ(E().GetAssaulterArmy().Count(), 2u);
    const iBattleGroup& summoned = GA(1);
    EXPECT_EQ(summoned.Type(), CREAT_ARCHER);
    EXPECT_EQ(summoned.Count(), 8) << "4 a point of POWER 2";
    // Column 0 has 8 free rows (the orcs stand on row 5); the draw picks the third.
    EXPECT_EQ(summoned.Pos(), iPoint(0, 2));
    EXPECT_EQ(D().added.back(), &summoned);
    bool ordered = false;
    for (size_t i = 0; i < E().GetTurnSeq().SequenceSize(0); ++i) {
        const auto* unit = DynamicCast<iBattleUnit_CreatGroup>(E().GetTurnSeq().SequenceAt(0, i));
        if (unit && unit->GetCreatGroup() == &summoned) ordered = true;
    }
    EXPECT_TRUE(ordered);
    EXPECT_EQ(named.ManaPts(), 30 - 16);
}

// Without a fort the switch decides. With it on, the spell is cast and paid for but shakes
// nothing; with it off, CastSpell refuses, and the mana, the side's mark and the log stay as they
// were.
TEST_F(BattleEngineSpell, AnEarthquakeShakesTheWallsItDrawsOrIsCastForNothingByDefault) {
    iSpell_Earthquake quake{MSP_EARTHQUAKE};
    SetSpell(MSP_EARTHQUAKE, {.cls = SPC_EARTHQUAKE,
                              .school = MSCH_EARTH,
                              .level = 2,
                              .cost = 10,
                              .target = kEnemies,
                              .mode = STM_EARTHQUAKE,
                              .p1 = {2, 2, 2, 2}});
    struct Case {
        const char* name;
        bool siege;
        bool alwaysCast;
        bool cast;
    };
    const Case cases[] = {
        {"a siege", true, true, true},
        {"no fort, cast by default", false, true, true},
        {"no fort with the switch off", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin({{CREAT_PEASANT, 5}}, c.siege ? iBattleMember::Castle : iBattleMember::Hero);
        // In a siege the catapult fires first; the walls are then mended for the test.
        PlayAll();
        ASSERT_EQ(E().CurUnit()->Owner(), a.get());
        // The walls are set back to full and intact because damage from the catapult could change
        // which elements the quake picks or what hit points they end with.
        if (iCastleFort* fort = E().Fort()) {
            for (iCastleFort::ElementType wall :
                 {iCastleFort::ET_WALL_1, iCastleFort::ET_WALL_3, iCastleFort::ET_WALL_8, iCastleFort::ET_WALL_10}) {
                fort->Element(wall).hitPoints = iCastleFort::ELEMENT_HP;
                fort->Element(wall).elementState = iCastleFort::ES_INTACT;
            }
        }
        D().log.clear();

        const DebugMgr debug({{iBattleEngine::EARTHQUAKE_ALWAYS_SWITCH, c.alwaysCast}});
        // Seeded after the catapult has fired, so the sequence starts with the quake's own draws;
        // seeding before PlayAll would give other walls and other damage.
        SeededRandom seeded(2024);
        const iCastleFort* fort = E().GetFort();
        ASSERT_EQ(E().CastSpell(&quake, cInvalidPoint, nullptr, debug), c.cast);
        EXPECT_EQ(named.ManaPts(), c.cast ? 30 - 7 : 30);
        EXPECT_EQ(a->SpellCast(), c.cast);
        if (!c.cast) {
            EXPECT_TRUE(D().log.empty());
            EXPECT_TRUE(E().GetActs().IsEmpty());
            continue;
        }
        EXPECT_EQ(D().log, std::vector<std::string>{"Aldric casts Earthquake"});
        if (!c.siege) {
            EXPECT_TRUE(Cast()->fortElements.empty());
            continue;
        }
        // Two picks among walls 3, 1, 8, 10, the main tower and the gate, then 50 to 149
        // damage each: worked by hand from seed 2024.
        ASSERT_EQ(Cast()->fortElements.size(), 2u);
        EXPECT_EQ(Cast()->fortElements[0]->elementType, iCastleFort::ET_WALL_3);
        EXPECT_EQ(Cast()->fortElements[1]->elementType, iCastleFort::ET_WALL_10);
        // The damage comes off 100 hit points: 99 and 86 leave 1 and 14, so both walls are still
        // above zero.
        EXPECT_EQ(fort->Element(iCastleFort::ET_WALL_3).hitPoints, 100 - 99);
        EXPECT_EQ(fort->Element(iCastleFort::ET_WALL_10).hitPoints, 100 - 86);
        EXPECT_FALSE(fort->Element(iCastleFort::ET_WALL_3).underFire);
    }
}

TEST_F(BattleEngineSpell, TheCastersSphereAndAbilitiesRaiseItsSpells) {
    testing_support::RecordingGame game;
    ItemMgr().ArtifactMgr().Init();
    const uint16_t sphere = testing_support::AddTestArtifact(
        L"fire sphere", {.assign = AAT_NECK, .type = ARTT_MAGICSPHERE, .school = MSCH_FIRE});
    SetSpell(MSP_FIREBALL, Fire(STM_CREAT_GROUP));
    // A copy of the fire spell with another school, so a difference between the two damages can
    // come from the school alone.
    SpellRow water = Fire(STM_CREAT_GROUP);
    water.school = MSCH_WATER;
    SetSpell(MSP_COLDRAY, water);
    struct Case {
        const char* name;
        HERO_TYPE type;
        bool ultimate;
        bool sphere;
        int fireDamage;  // POWER 2 x 3
        int waterDamage;
        bool raisesLife;
    };
    // A raise by half is truncated at the end: 6 becomes 9, and with both it is 13.5, so 13.
    // Adding the two halves would give 12, so the raises multiply. Water gains nothing from the
    // fire sphere, and the wizard's artifact leaves the damage at 6.
    const Case cases[] = {
        {"nothing worn", HERO_TYPE_SORCERESS, false, false, 6, 6, false},
        {"a fire sphere raises fire by half", HERO_TYPE_SORCERESS, false, true, 9, 6, false},
        {"a sorceress's ultimate artifact raises damage by half", HERO_TYPE_SORCERESS, true, false, 9, 9, false},
        {"both", HERO_TYPE_SORCERESS, true, true, 13, 9, false},
        {"a wizard's ultimate artifact raises life instead", HERO_TYPE_WIZARD, true, false, 6, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iHeroT proto(1, L"caster", L"HERO_NAME_A", c.type, L"");
        iHero hero(&proto, 0, true);
        Skills(hero, 2, MSL_NONE);
        if (c.ultimate) hero.Artifacts().PushDressed(iArtifactMgr::kUltimateId, HAC_HEAD);
        if (c.sphere) hero.Artifacts().Push(sphere);
        const iSpell_Damage coldRay(MSP_COLDRAY);
        // With no target group the estimate holds the caster's part alone, so no creature's
        // resistance can lower the figures in the table.
        EXPECT_EQ(fireball.EstimateDamage(&hero, nullptr), c.fireDamage);
        EXPECT_EQ(coldRay.EstimateDamage(&hero, nullptr), c.waterDamage);
        EXPECT_EQ(CasterMagicOf(&hero, MSP_FIREBALL).raisesLife, c.raisesLife);
    }
}

}  // namespace

// Which groups a combat spell may be cast on: the descriptor's target filter at a school
// level, the caster's side and level, and each kind's own condition.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "battle/SpellTestBed.h"
#include "battle/Spells.h"
#include "support/CaseDraws.h"
#include "support/LogCapture.h"

namespace {

using testing_support::CaseDraws;
using testing_support::CreatureStats;
using testing_support::SetCreature;
using testing_support::SetSkill;
using testing_support::SetSpell;
using testing_support::SpellTestBed;

// Adds nothing to the test bed; it only gives these tests a suite name of their own.
class SpellFilterTest : public SpellTestBed {};

// A filter has to admit a group in three respects: its side (kF, kE), its nature (kU, kL, kN) and
// whether it shoots (kT, kS). One missing bit is enough to refuse.
constexpr uint32_t kF = STT_FRIENDLY, kE = STT_ENEMY, kU = STT_UNDEAD, kL = STT_LIFELESS, kN = STT_NORMAL,
                   kT = STT_TROOPS, kS = STT_SHOOTERS;

// The defaults describe a living, normal enemy without shots facing a fire spell of the lowest
// level. Each row names only what departs from that.
struct FilterCase {
    const char* name;
    uint32_t target;
    uint32_t perks = 0;
    // Zero makes the group troops; any shots make it shooters, which then need kS and are not
    // helped by kT.
    int shots = 0;
    bool friendly = false;
    bool dead = false;
    // Picks iSpell_Resurrect, which accepts dead groups, in place of the plain combat spell.
    bool affectsDead = false;
    MAGIC_SCHOOL school = MSCH_FIRE;
    // Counted from zero, so a spell named as level 1 in a row has 0 here.
    int spellLevel = 0;
    // Bit n shuts out spells of level n. A level 2 spell tests bit 4: the mask 0x3 lets it through
    // and 0x7 stops it.
    int antimagic = 0;
    bool expected = true;
};

TEST_F(SpellFilterTest, TargetFilterTable) {
    const FilterCase cases[] = {
        {.name = "enemy troop", .target = kE | kN | kT},
        {.name = "own troop, enemy spell", .target = kE | kN | kT, .friendly = true, .expected = false},
        {.name = "own troop, friendly spell", .target = kF | kN | kT, .friendly = true},
        {.name = "enemy troop, friendly spell", .target = kF | kN | kT, .expected = false},
        {.name = "undead without the bit", .target = kE | kN | kT, .perks = CPERK_UNDEAD, .expected = false},
        {.name = "undead with the bit", .target = kE | kU | kT, .perks = CPERK_UNDEAD},
        {.name = "lifeless without the bit", .target = kE | kN | kU | kT, .perks = CPERK_LIFELESS, .expected = false},
        {.name = "lifeless with the bit", .target = kE | kL | kT, .perks = CPERK_LIFELESS},
        {.name = "undead and lifeless, one bit",
         .target = kE | kU | kT,
         .perks = CPERK_UNDEAD | CPERK_LIFELESS,
         .expected = false},
        {.name = "undead and lifeless, both bits", .target = kE | kU | kL | kT, .perks = CPERK_UNDEAD | CPERK_LIFELESS},
        {.name = "normal without the bit", .target = kE | kU | kL | kT, .expected = false},
        {.name = "shooter without the bit", .target = kE | kN | kT, .shots = 8, .expected = false},
        {.name = "shooter with the bit", .target = kE | kN | kS, .shots = 8},
        {.name = "troop without the bit", .target = kE | kN | kS, .expected = false},
        {.name = "dead group", .target = 0x7F, .dead = true, .expected = false},
        {.name = "dead group, spell of the dead", .target = 0x7F, .dead = true, .affectsDead = true},
        {.name = "immune to fire", .target = 0x7F, .perks = CPERK_FIREMAGICIMM, .expected = false},
        {.name = "immune to water, fire spell", .target = 0x7F, .perks = CPERK_WATERMAGICIMM},
        {.name = "immune to air", .target = 0x7F, .perks = CPERK_AIRMAGICIMM, .school = MSCH_AIR, .expected = false},
        {.name = "immune to earth",
         .target = 0x7F,
         .perks = CPERK_EARTHMAGICIMM,
         .school = MSCH_EARTH,
         .expected = false},
        {.name = "immune to water",
         .target = 0x7F,
         .perks = CPERK_WATERMAGICIMM,
         .school = MSCH_WATER,
         .expected = false},
        {.name = "immune, spell of the dead",
         .target = 0x7F,
         .perks = CPERK_FIREMAGICIMM,
         .affectsDead = true,
         .expected = false},
        {.name = "antimagic below the level", .target = 0x7F, .spellLevel = 2, .antimagic = 0x3},
        {.name = "antimagic covering the level", .target = 0x7F, .spellLevel = 2, .antimagic = 0x7, .expected = false},
        {.name = "antimagic on level 1 only", .target = 0x7F, .spellLevel = 0, .antimagic = 0x1, .expected = false},
        {.name = "no target type", .target = 0, .expected = false},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetCreature(CREAT_GOBLIN, {.shots = c.shots, .perks = c.perks});
        SetSpell(MSP_FIREBALL, {.school = c.school, .level = c.spellLevel, .target = c.target});
        auto group = Make(CREAT_GOBLIN, 5, &sideB);
        group->SetAntimagicMask(c.antimagic);
        // The group object stays and can still be asked about after its creatures are gone.
        if (c.dead) group->DestroyGroup();
        std::unique_ptr<iCombatSpell> spell;
        if (c.affectsDead)
            spell = std::make_unique<iSpell_Resurrect>(MSP_FIREBALL);
        else
            spell = std::make_unique<iCombatSpell>(MSP_FIREBALL);
        // The side is passed as a flag, so every group can belong to sideB. CanBeCastOn asks the
        // filter alone: an untouched group passes for Resurrect here, though CanCast would refuse
        // it.
        EXPECT_EQ(spell->CanBeCastOn(group.get(), MSL_ADVANCED, c.friendly), c.expected);
    }
}

TEST_F(SpellFilterTest, FilterReadsTheEntryOfTheLevelItIsGiven) {
    SetCreature(CREAT_GOBLIN, {});
    SetSpell(MSP_FIREBALL, {.target = kE | kN | kT});
    // Makes the last entry the opposite of the others, so that an answer tells which entry was
    // read.
    SPELL_DESCRIPTORS[MSP_FIREBALL].levels[MSL_EXPERT].targetType = kF | kN | kT;
    iCombatSpell spell(MSP_FIREBALL);
    auto group = Make(CREAT_GOBLIN, 5, &sideB);
    for (int level = MSL_NONE; level < MSL_EXPERT; ++level)
        EXPECT_TRUE(spell.CanBeCastOn(group.get(), static_cast<MAGIC_SCHOOL_LEVEL>(level), false)) << level;
    EXPECT_FALSE(spell.CanBeCastOn(group.get(), MSL_EXPERT, false));
    EXPECT_TRUE(spell.CanBeCastOn(group.get(), MSL_EXPERT, true));
    // A level outside the table is refused, not drawn in to the nearest one: EXPERT would have
    // admitted this friendly group.
    EXPECT_FALSE(spell.CanBeCastOn(group.get(), static_cast<MAGIC_SCHOOL_LEVEL>(4), true));
    EXPECT_FALSE(spell.CanBeCastOn(group.get(), static_cast<MAGIC_SCHOOL_LEVEL>(-1), true));
}

TEST_F(SpellFilterTest, CanCastTakesTheSideAndTheLevelFromTheCaster) {
    SetCreature(CREAT_GOBLIN, {});
    // Unskilled casters hit enemies only; experts their own side only.
    SetSpell(MSP_FIREBALL, {.school = MSCH_FIRE, .target = kE | kN | kT});
    // With the side reversed at EXPERT, own and enemy groups swap their answers as soon as the
    // caster's level reaches it.
    SPELL_DESCRIPTORS[MSP_FIREBALL].levels[MSL_EXPERT].targetType = kF | kN | kT;
    iCombatSpell spell(MSP_FIREBALL);
    auto own = Make(CREAT_GOBLIN, 5, &sideA);
    auto enemy = Make(CREAT_GOBLIN, 5, &sideB);
    const struct {
        const char* name;
        // The raw skill, which may exceed the table. A 7 counts as EXPERT here, whereas
        // CanBeCastOn refuses a level of 4 handed to it directly.
        int level;
        bool own;
        bool enemy;
    } cases[] = {{"unskilled", 0, false, true},
                 {"advanced", 2, false, true},
                 {"expert", 3, true, false},
                 {"above expert", 7, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSkill(heroA, FSK_MAG_FIRE, c.level);
        EXPECT_EQ(spell.CanCast(&casterA, own.get()), c.own);
        EXPECT_EQ(spell.CanCast(&casterA, enemy.get()), c.enemy);
        // The side's level taken once answers the same.
        const MAGIC_SCHOOL_LEVEL level = iBaseSpell::GetSchoolLevel(MSP_FIREBALL, &heroA);
        // CanCastFor takes a level worked out beforehand, so a caller can test many groups without
        // looking the skill up each time. Both ways must agree for each case.
        EXPECT_EQ(spell.CanCastFor(sideA, level, own.get()), c.own);
        EXPECT_EQ(spell.CanCastFor(sideA, level, enemy.get()), c.enemy);
    }
    EXPECT_FALSE(spell.CanCastFor(sideA, MSL_NONE, nullptr));
    // A side without a hero casts unskilled.
    sideA.SetCaster(nullptr);
    // heroA still has skill 7 from the last case, which would admit the own group. The refusal
    // shows that the level comes from the side's present hero.
    EXPECT_FALSE(spell.CanCast(&casterA, own.get()));
    EXPECT_TRUE(spell.CanCast(&casterA, enemy.get()));
    // A caster built on a null side gives neither level nor side to judge by, so it is refused
    // even on an enemy that a side without a hero may target.
    iBattleUnit_Hero sideless(nullptr);
    EXPECT_FALSE(spell.CanCast(&sideless, enemy.get()));
    EXPECT_FALSE(spell.CanCast(nullptr, enemy.get()));
    EXPECT_FALSE(spell.CanCast(&casterA, nullptr));
}

// The rows share one descriptor that admits both sides, so the answers differ only by the spell's
// class and the state of the group or castle.
struct KindCase {
    const char* name;
    std::function<std::unique_ptr<iCombatSpell>()> make;
    std::function<void(iBattleGroup&)> prepare;
    // Puts the group on sideB when true and on sideA otherwise. The caster is on sideA in both
    // cases, which matters to Earthquake alone.
    bool onDefender;
    bool expected;
};

// Every kind is built with the same id, so that none can owe its answer to a row of its own.
template <class T>
std::function<std::unique_ptr<iCombatSpell>()> Kind() {
    return [] { return std::make_unique<T>(MSP_FIREBALL); };
}

TEST_F(SpellFilterTest, EachKindAddsItsOwnCondition) {
    iCastleFort walled;
    iCastleFort breached;
    // These four elements are the walls that count. With all of them destroyed Earthquake is
    // refused, although the rest of the castle is untouched.
    for (iCastleFort::ElementType wall :
         {iCastleFort::ET_WALL_1, iCastleFort::ET_WALL_3, iCastleFort::ET_WALL_8, iCastleFort::ET_WALL_10})
        breached.Element(wall).elementState = iCastleFort::ES_DESTROYED;
    iCastleFort oneWall = breached;
    // A damaged wall still stands, so one of them is enough to allow the spell.
    oneWall.Element(iCastleFort::ET_WALL_8).elementState = iCastleFort::ES_DAMAGED;
    // Three of ten points wound the top goblin and kill nobody.
    auto hurt = [](iBattleGroup& g) {
        int damage = 3;
        g.ReceiveDamage(damage);
    };
    // Exactly one goblin's worth: four become three with a full top one, so Resurrect has to
    // notice the loss without any wound.
    auto killOne = [](iBattleGroup& g) {
        int damage = 10;
        g.ReceiveDamage(damage);
    };
    auto helped = [this](iBattleGroup& g) { g.AddSpell(&helpful, 3, 0); };
    auto harmed = [this](iBattleGroup& g) { g.AddSpell(&harmful, 3, 0); };
    auto dead = [](iBattleGroup& g) { g.DestroyGroup(); };
    auto nothing = [](iBattleGroup&) {};
    // Builds a prepare step that ignores the group and sets the castle of the battle. The pointer
    // refers to a local above, which lives as long as the loop.
    auto fort = [this](const iCastleFort* f) { return [this, f](iBattleGroup&) { host.fort = f; }; };
    // Cure and Dispel accept a group with any spell on it, even a helpful one. A dead group passes
    // for Resurrect alone, since the filter already stops the other kinds.
    const KindCase cases[] = {
        {"resurrect, untouched", Kind<iSpell_Resurrect>(), nothing, true, false},
        {"resurrect, wounded", Kind<iSpell_Resurrect>(), hurt, true, true},
        {"resurrect, casualties", Kind<iSpell_Resurrect>(), killOne, true, true},
        {"resurrect, dead", Kind<iSpell_Resurrect>(), dead, true, true},
        {"cure, unhurt without spells", Kind<iSpell_Cure>(), nothing, true, false},
        {"cure, wounded", Kind<iSpell_Cure>(), hurt, true, true},
        {"cure, unhurt with a helpful spell", Kind<iSpell_Cure>(), helped, true, true},
        {"cure, dead", Kind<iSpell_Cure>(), dead, true, false},
        {"dispel, no spells", Kind<iSpell_Dispel>(), nothing, true, false},
        {"dispel, a helpful spell", Kind<iSpell_Dispel>(), helped, true, true},
        {"dispel, a harmful spell", Kind<iSpell_Dispel>(), harmed, true, true},
        {"earthquake, walled castle", Kind<iSpell_Earthquake>(), fort(&walled), true, true},
        {"earthquake, one wall left", Kind<iSpell_Earthquake>(), fort(&oneWall), true, true},
        {"earthquake, attacker's group", Kind<iSpell_Earthquake>(), fort(&walled), false, false},
        {"earthquake, no walls left", Kind<iSpell_Earthquake>(), fort(&breached), true, false},
        {"earthquake, no siege", Kind<iSpell_Earthquake>(), nothing, true, false},
        {"prayer, any group", Kind<iSpell_Prayer>(), nothing, true, true},
        {"damage, dead", Kind<iSpell_Damage>(), dead, true, false},
    };
    SetCreature(CREAT_GOBLIN, {.hp = 10});
    SetSpell(MSP_FIREBALL, {.target = 0x7F});
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The host is shared by the cases; without this a castle from an earlier row would remain
        // for the one without a siege.
        host.fort = nullptr;
        auto group = Make(CREAT_GOBLIN, 4, c.onDefender ? &sideB : &sideA);
        c.prepare(*group);
        const std::unique_ptr<iCombatSpell> spell = c.make();
        EXPECT_EQ(spell->CanCast(&casterA, group.get()), c.expected);
        // The kind's condition holds as well for a caster whose level was taken once.
        EXPECT_EQ(spell->CanCastFor(sideA, iBaseSpell::GetSchoolLevel(MSP_FIREBALL, &heroA), group.get()), c.expected);
    }
    // Without a running battle an earthquake has nothing to shake.
    driver.host = nullptr;
    auto group = Make(CREAT_GOBLIN, 4, &sideB);
    EXPECT_FALSE(iSpell_Earthquake(MSP_FIREBALL).CanCast(&casterA, group.get()));
}

TEST_F(SpellFilterTest, AKindsConditionNeverOverridesTheFilter) {
    SetCreature(CREAT_GOBLIN, {.hp = 10, .perks = CPERK_FIREMAGICIMM});
    SetSpell(MSP_FIREBALL, {.school = MSCH_FIRE, .target = 0x7F});
    auto group = Make(CREAT_GOBLIN, 4, &sideB);
    // 15 damage kills one goblin and leaves the next at 5. With the harmful spell added, all three
    // kinds have their own condition met, so only the immunity to fire can refuse.
    int damage = 15;
    group->ReceiveDamage(damage);
    group->AddSpell(&harmful, 2, 0);
    EXPECT_FALSE(iSpell_Resurrect(MSP_FIREBALL).CanCast(&casterA, group.get()));
    EXPECT_FALSE(iSpell_Cure(MSP_FIREBALL).CanCast(&casterA, group.get()));
    EXPECT_FALSE(iSpell_Dispel(MSP_FIREBALL).CanCast(&casterA, group.get()));
}

// The filter folds its tests into masks; on drawn groups and filters it must answer as
// the tests read one by one.
TEST_F(SpellFilterTest, TheFoldedFilterAnswersAsEachTestInTurnOnDrawnCases) {
    // The plain reading of the filter. Each line can only refuse, so their order does not affect
    // the answer.
    auto rules = [](uint32_t target, bool toDead, MAGIC_SCHOOL school, int spellLevel, uint32_t perks, int antimagic,
                    int shots, bool alive, bool friendly) {
        if (!toDead && !alive) return false;
        // The shift relies on the immunity bits following the order of the schools, beginning with
        // air.
        if (perks & (CPERK_AIRMAGICIMM << school)) return false;
        if (static_cast<uint32_t>(antimagic) & (1u << spellLevel)) return false;
        if (!(target & (friendly ? kF : kE))) return false;
        // A group both undead and lifeless has to pass this line and the next, so it needs both
        // bits. The normal bit is asked for only when it is neither.
        if ((perks & CPERK_UNDEAD) && !(target & kU)) return false;
        if ((perks & CPERK_LIFELESS) && !(target & kL)) return false;
        if (!(perks & (CPERK_UNDEAD | CPERK_LIFELESS)) && !(target & kN)) return false;
        return shots == 0 ? (target & kT) != 0 : (target & kS) != 0;
    };
    // No rule reads the last two perks. They are drawn to show that unrelated bits do not disturb
    // the folded masks.
    const uint32_t somePerks[] = {CPERK_UNDEAD,      CPERK_LIFELESS,      CPERK_FIREMAGICIMM, CPERK_WATERMAGICIMM,
                                  CPERK_AIRMAGICIMM, CPERK_EARTHMAGICIMM, CPERK_QUARTERDMG,   CPERK_RETALTOALL};
    CaseDraws draws{7};
    int admitted = 0;
    for (int n = 0; n < 600; ++n) {
        // Few bits of the target at a time, so that each test is the one that refuses
        // now and then; the top bit at times, which no test reads.
        uint32_t target = 0x7F & ~(1u << draws.Next16(7)) & ~(1u << draws.Next16(7));
        // The two draws above may clear the same bit, so five or six of the seven remain before
        // this one is added.
        if (draws.Next16(4) == 0) target |= 0x80000000u;
        uint32_t perks = 0;
        for (uint32_t perk : somePerks)
            if (draws.Next16(5) == 0) perks |= perk;
        const auto school = static_cast<MAGIC_SCHOOL>(draws.Next16(MSCH_COUNT));
        // Levels 0 to 4 match the five bits of the antimagic mask drawn next, which runs up to 31.
        const int spellLevel = static_cast<int>(draws.Next16(5));
        // Two draws in three leave the mask empty; otherwise antimagic would refuse so often that
        // the other tests rarely decided.
        const int antimagic = draws.Next16(3) == 0 ? static_cast<int>(draws.Next16(32)) : 0;
        const int shots = draws.Next16(2) == 0 ? 0 : 8;
        const bool alive = draws.Next16(4) != 0;
        const bool friendly = draws.Next16(2) == 0;
        const bool toDead = draws.Next16(3) == 0;
        // Names the case number and the drawn masks, without which a failure in the loop could not
        // be traced.
        SCOPED_TRACE(testing::Message() << "case " << n << ": target " << target << ", perks " << perks);
        SetCreature(CREAT_GOBLIN, {.shots = shots, .perks = perks});
        SetSpell(MSP_FIREBALL, {.school = school, .level = spellLevel, .target = target});
        auto group = Make(CREAT_GOBLIN, 5, &sideB);
        group->SetAntimagicMask(antimagic);
        if (!alive) group->DestroyGroup();
        std::unique_ptr<iCombatSpell> spell;
        if (toDead)
            spell = std::make_unique<iSpell_Resurrect>(MSP_FIREBALL);
        else
            spell = std::make_unique<iCombatSpell>(MSP_FIREBALL);
        const bool expected = rules(target, toDead, school, spellLevel, perks, antimagic, shots, alive, friendly);
        // SetSpell has put the same target into the entry read here, so the level plays no part.
        // The drawn flag, not the group's side, says whether it is friendly.
        EXPECT_EQ(spell->CanBeCastOn(group.get(), MSL_BASIC, friendly), expected);
        // The expected answer counts as 1 or 0, giving the number of admitted groups.
        admitted += expected;
    }
    // Both answers come often enough to tell.
    EXPECT_GT(admitted, 60);
    // Together the bounds keep the share between a tenth and nine tenths of the 600 draws. A
    // filter that always gave one answer could not agree with such a mix.
    EXPECT_LT(admitted, 540);
}

}  // namespace

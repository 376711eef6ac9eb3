// The battle AI's spell choice: the value of each spell class on its targets, the
// weighting of damage by the kind of target, which spell and aim the hero casts on a
// drawn field, and when the AI does not consider a spell at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/BattleAIBed.h"
#include "battle/BattleArmy.h"
#include "battle/BattleEngine.h"
#include "battle/BattleGroup.h"
#include "battle/BattleSpellAI.h"
#include "battle/Spell.h"
#include "catalogue/ItemMgr.h"
#include "core/CreatureDesc.h"
#include "core/SpellDesc.h"
#include "support/CaseDraws.h"
#include "support/LogCapture.h"
#include "support/SeededRandom.h"
#include "support/WorldFixtures.h"
#include "world/ArtCtr.h"
#include "world/Hero.h"

namespace {

using battle_text::Picture;
using testing_support::BattleAIBed;
using testing_support::CaseDraws;
using testing_support::LogCapture;
using testing_support::SeededRandom;
using testing_support::SeedForDraw;
using testing_support::SetCreature;
using testing_support::SetSkill;
using testing_support::SetSpell;
using testing_support::SpellRow;
using testing_support::SpellTestBed;
using testing_support::Stack;

// Spell objects are built once from their rows; rows changed afterwards need new ones.
void RebuildSpells() {
    // The old objects go before new ones are built, so a spell pointer fetched earlier must be
    // looked up again afterwards.
    ItemMgr().SpellMgr().Cleanup();
    ItemMgr().SpellMgr().InitSpells();
}

// The spells the tests give heroes; the NONE to EXPERT entries are alike.
void SetUpTestSpells() {
    // One value for every school level makes the effect depend on POWER alone: with 10 a point, a
    // hero of POWER 2 does 20 damage whatever the level.
    auto all = [](int v) { return std::array<int, MSL_COUNT>{v, v, v, v}; };
    // The arrow and the bolt are alike in cost, aim and damage, so a choice between them is a pure
    // tie and shows which one the AI prefers.
    SetSpell(MSP_MAGICARROW, {.cls = SPC_DAMAGE, .cost = 5, .mode = STM_CREAT_GROUP, .p1 = all(10)});
    SetSpell(MSP_LIGHTNINGBOLT, {.cls = SPC_DAMAGE, .cost = 5, .mode = STM_CREAT_GROUP, .p1 = all(10)});
    // Twice the damage of the arrow at eight times its cost: it wins whenever the hero can pay,
    // and 20 mana points are enough to rule it out while the arrow stays within reach.
    SetSpell(MSP_COLDRAY, {.cls = SPC_DAMAGE, .cost = 40, .mode = STM_CREAT_GROUP, .p1 = all(20)});
    // The same damage per target as the arrow, so over a single enemy it is worth exactly as much,
    // and over several it is worth more.
    SetSpell(MSP_FIREBALL, {.cls = SPC_DAMAGE, .cost = 5, .mode = STM_BALL_SET, .p1 = all(10)});
    // Aimed only at the caster's own stacks.
    SetSpell(MSP_COLDRING, {.cls = SPC_DAMAGE, .cost = 5, .target = 0x7D, .mode = STM_RING_SET, .p1 = all(10)});
    SetSpell(MSP_ARMAGEDDON, {.cls = SPC_DAMAGE, .cost = 5, .mode = STM_ALL, .p1 = all(10)});
    SetSpell(MSP_BLIND, {.cls = SPC_BLIND, .cost = 5, .dispos = SPD_NEGATIVE, .target = 0x7E, .p1 = all(0)});
    SetSpell(MSP_CURE, {.cls = SPC_CURE, .cost = 5, .dispos = SPD_POSITIVE, .target = 0x7D, .p1 = all(5)});
    // A class without a value function, like the prayer below: both are there so that a hero can
    // know a spell which the AI has no way to weigh.
    SetSpell(MSP_BLOODLUST, {.cls = SPC_FURTSKILL,
                             .cost = 5,
                             .dispos = SPD_POSITIVE,
                             .target = 0x7D,
                             .p1 = {FSK_ATTACK, 0, 0, 0},
                             .p2 = all(3)});
    SetSpell(MSP_PRAYER, {.cls = SPC_PRAYER, .cost = 5, .dispos = SPD_POSITIVE, .target = 0x7D, .p1 = all(2)});
    // For a summon the first entry of p1 names the creature and p2 gives the number per point of
    // POWER, so POWER 2 brings 2 x 2 = 4 orcs.
    SetSpell(
        MSP_FIREELEMENTAL,
        {.cls = SPC_SUMMON, .cost = 5, .target = 0x7D, .mode = STM_SUMMON, .p1 = {CREAT_ORC, 0, 0, 0}, .p2 = all(2)});
    RebuildSpells();
}

// ---- Value functions on groups of their own -------------------------------------------

class BattleSpellValue : public SpellTestBed {
protected:
    // The rows of creatures and spells are set after the base fixture is up, and the spell objects
    // are rebuilt from them at the end of SetUpTestSpells. Peasant, archer and griffin have the
    // same 10 hit points, so their values differ only by the kind of creature.
    void SetUp() override {
        SpellTestBed::SetUp();
        SetCreature(CREAT_PEASANT, {.hp = 10});
        SetCreature(CREAT_ARCHER, {.shots = 10, .hp = 10});
        SetCreature(CREAT_GRIFFIN, {.hp = 10});
        // The flying movement is written straight into the descriptor, after SetCreature has
        // filled the rest of the row.
        CREAT_DESC[CREAT_GRIFFIN].transtype = TRANS_FLY;
        SetCreature(CREAT_ORC, {.hp = 15, .power = 50});
        SetUpTestSpells();
        // POWER 2 is the factor behind the expected numbers of this fixture: 2 x 10 damage, 2 x 5
        // healing, 2 x 2 summoned orcs.
        Skills(heroA, 2, MSL_EXPERT);
    }

    // Builds what a value function needs to know of the cast, with heroA casting for sideA. The
    // spell is looked up at the time of the call, so call this only after the last RebuildSpells.
    // The two powers matter to the summon, and the hero's precomputed casting in desc.magic is
    // left unset here.
    BattleStateDesc Desc(MAGIC_SPELL spell, int32_t own = 0, int32_t enemy = 0) {
        BattleStateDesc desc;
        desc.hero = &heroA;
        desc.spell = DynamicCast<iCombatSpell>(ItemMgr().SpellMgr().Spell(spell));
        desc.member = &sideA;
        desc.ownPower = own;
        desc.enemyPower = enemy;
        return desc;
    }
};

TEST_F(BattleSpellValue, DamageIsWeightedByTheKindOfTarget) {
    struct Case {
        const char* name;
        CREATURE_TYPE type;
        bool blinded;
        bool dead;
        int32_t expected;
    };
    // The factor for the kind and the quarter for a blinded or dead stack work together, and
    // fractions are dropped: 100 x 1.5 / 4 = 37.5 gives 37, and 100 x 1.25 / 4 = 31.25 gives 31.
    const Case cases[] = {
        {"a walker", CREAT_PEASANT, false, false, 100},
        {"a shooter with shots: half again", CREAT_ARCHER, false, false, 150},
        {"a flier: a quarter again", CREAT_GRIFFIN, false, false, 125},
        {"a blinded shooter: a quarter of it", CREAT_ARCHER, true, false, 37},
        {"a dead flier: a quarter of it", CREAT_GRIFFIN, false, true, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto group = Make(c.type, 10, &sideB);
        group->SetBlinded(c.blinded);
        // The group is killed, not removed, so the function still gets a valid pointer to a stack
        // without living creatures.
        if (c.dead) group->DestroyGroup();
        // The 100 points are passed in directly, so no spell, resistance or limit by hit points
        // has a part in the result.
        EXPECT_EQ(CalcTargetDmgValue(group.get(), 100), c.expected);
    }
}

TEST_F(BattleSpellValue, EachClassValuesItsTargets) {
    auto bigEnemy = Make(CREAT_PEASANT, 10, &sideB);  // 100 hit points
    auto smallEnemy = Make(CREAT_PEASANT, 1, &sideB);
    smallEnemy->Restore(0);
    int32_t hurt = 15;
    // The loss of 15 kills one peasant of 10 and takes 5 from the next. That gives resurrection 15
    // points to restore, while the cure looks only at the 5 points the top creature lacks.
    auto wounded = Make(CREAT_PEASANT, 4, &sideA);  // 40 hit points, 15 lost: 25 left, top 5
    wounded->ReceiveDamage(hurt);
    auto blindEnemy = Make(CREAT_ORC, 2, &sideB);  // 30 hit points
    blindEnemy->SetBlinded(true);
    auto cursed = Make(CREAT_ORC, 4, &sideB);  // 60 hit points, only a harmful spell on it
    cursed->AddSpell(&harmful, 2, 0);
    // A helpful spell beside the harmful one makes this stack worth nothing to a dispel, since the
    // dispel would take the good away with the bad.
    auto mixed = Make(CREAT_ORC, 4, &sideB);  // a helpful and a harmful spell
    mixed->AddSpell(&harmful, 2, 0);
    mixed->AddSpell(&helpful, 2, 0);
    auto own = Make(CREAT_PEASANT, 10, &sideA);
    int32_t most = 9;
    // With 9 of its 10 hit points gone, damage to this stack is limited to 1 point. Counted ten
    // times against the cast, that is 10, so 20 for the big enemy less 10 leaves 10 and the
    // penalty can be seen before the floor at 0 hides it.
    auto ownTiny = Make(CREAT_PEASANT, 1, &sideA);  // 1 hit point left
    ownTiny->ReceiveDamage(most);

    struct Case {
        const char* name;
        MAGIC_SPELL spell;
        std::vector<iBattleGroup*> targets;
        int32_t expected;
    };
    // The arrow does 20 points. On the small enemy only 10 of them count, hence 20 + 10 = 30 for
    // the pair. The full own stack would lose 20 x 10 = 200, which sinks the sum below 0 and is
    // reported as 0. The blinding gives 100 / 2 + 10 / 2 = 55 and skips the stack already blinded;
    // the dispel gives 30 + 60 / 3 = 50.
    const Case cases[] = {
        {"damage: no targets", MSP_MAGICARROW, {}, 0},
        {"damage: 20 points on a big enemy", MSP_MAGICARROW, {bigEnemy.get()}, 20},
        {"damage: no more than a small enemy has", MSP_MAGICARROW, {smallEnemy.get()}, 10},
        {"damage: two enemies", MSP_MAGICARROW, {bigEnemy.get(), smallEnemy.get()}, 30},
        {"damage: an own stack counts ten times against", MSP_MAGICARROW, {bigEnemy.get(), ownTiny.get()}, 10},
        {"damage: the sum, but never below 0", MSP_MAGICARROW, {bigEnemy.get(), own.get()}, 0},
        {"resurrect: no more than was lost", MSP_RESURRECT, {wounded.get()}, 15},
        {"resurrect: a whole stack cannot be raised", MSP_RESURRECT, {bigEnemy.get()}, 0},
        {"blind: half of each not blinded", MSP_BLIND, {bigEnemy.get(), blindEnemy.get(), smallEnemy.get()}, 55},
        {"dispel: a blinded stack whole, only harmful spells a third, mixed nothing",
         MSP_DISPEL,
         {blindEnemy.get(), cursed.get(), mixed.get(), bigEnemy.get()},
         30 + 20},
        {"cure: twice what the top creature lacks, plus a blinded stack",
         MSP_CURE,
         {wounded.get(), blindEnemy.get()},
         2 * 5 + 30},
        {"cure: twice the healing when it is less than the wound", MSP_CURE, {own.get()}, 0},
    };
    // The cases above hold only spell numbers, so these two rows may still be set here, as long as
    // the rebuild comes before Desc looks the spells up in the loop.
    SetSpell(MSP_RESURRECT,
             {.cls = SPC_RESURRECT, .cost = 5, .dispos = SPD_POSITIVE, .target = 0x7D, .p1 = {20, 20, 20, 20}});
    SetSpell(MSP_DISPEL, {.cls = SPC_DISPEL, .cost = 5, .target = 0x7F});
    RebuildSpells();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BattleStateDesc desc = Desc(c.spell);
        const ProcessSpellValueFunc value = GetProcessSpellValueFunc(desc.spell);
        // Calling through a null function would end the whole run, so the case stops here if the
        // class has none.
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value(c.targets, desc), c.expected);
    }
}

TEST_F(BattleSpellValue, DamageWeighedWithTheCastingTakenOnceIsTheDamageTheHeroWouldDo) {
    // The choice reads the hero's casting once a battle and each target's resistance
    // in line; a value weighed straight from the hero must come out the same, whatever
    // the school, the resistances (above 100 % too) and a quarter-damage perk.
    SetCreature(CREAT_ORC, {.hp = 1000});
    // Hit points of 1000 a creature keep the limit by the target's health far from the damage
    // drawn, at most 29 x 12 = 348 before other skills, so a difference in the calculation cannot
    // be hidden by the limit.
    SetCreature(CREAT_GOBLIN, {.hp = 1000, .perks = CPERK_QUARTERDMG});
    // A fixed start gives the same rounds on each run, so a failure can be repeated by its round
    // number.
    CaseDraws draws{1228};
    std::vector<int32_t> seen;
    for (int round = 0; round < 80; ++round) {
        const auto school = static_cast<MAGIC_SCHOOL>(draws.Next(MSCH_COUNT));
        SetSpell(MSP_MAGICARROW,
                 {.cls = SPC_DAMAGE,
                  .school = school,
                  .cost = 5,
                  .mode = STM_CREAT_GROUP,
                  .p1 = {int(draws.Next(30)), int(draws.Next(30)), int(draws.Next(30)), int(draws.Next(30))}});
        // The row is new in each round, and both ways of weighing must read the same rebuilt
        // spell.
        RebuildSpells();
        Skills(heroA, 1 + int(draws.Next(12)), int(draws.Next(MSL_COUNT)), int(draws.Next(60)));
        auto group = Make(draws.Next(2) ? CREAT_GOBLIN : CREAT_ORC, 1 + int(draws.Next(20)), &sideB);
        // The resistance to the spell's own school is drawn up to 159, so some targets resist the
        // damage entirely.
        group->FurtSkills()[static_cast<FURTHER_SKILLS>(FSK_RES_AIR + int(school))] = int(draws.Next(160));
        // This adds to a school drawn apart from the spell's. Often it is another one, which must
        // not change the damage; when it is the same one, the two sums reach up to 159 + 99 = 258.
        group->FurtSkills()[static_cast<FURTHER_SKILLS>(FSK_RES_AIR + draws.Next(MSCH_COUNT))] += int(draws.Next(100));
        SCOPED_TRACE(testing::Message() << "round " << round);
        BattleStateDesc desc = Desc(MSP_MAGICARROW);
        // Weighed first with desc.magic unset, so that the function has to work from the hero
        // himself.
        const int32_t fromHero = ProcessSpellValue_Damage({group.get()}, desc);
        const iCasterMagic magic = CasterMagicOf(&heroA, MSP_MAGICARROW);
        // The description holds only a pointer, so magic has to live until the second weighing is
        // done.
        desc.magic = &magic;
        EXPECT_EQ(ProcessSpellValue_Damage({group.get()}, desc), fromHero);
        seen.push_back(fromHero);
    }
    // Sorting serves both checks below: std::unique drops only neighbouring repeats, and the
    // smallest value comes to the front, where std::unique leaves it.
    std::sort(seen.begin(), seen.end());
    // Without this check the comparison could pass on rounds that nearly all gave the same number.
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 20) << "the cases differ";
    EXPECT_EQ(seen.front(), 0) << "some resisted whole";
}

TEST_F(BattleSpellValue, CureOfASmallWoundIsTwiceTheWoundAndHealingBelowItIsTwiceTheHealing) {
    // Healing of POWER 2 x 5 = 10 points.
    struct Case {
        int damage;  // taken by a stack of 5 peasants of 10 hit points
        int32_t expected;
    };
    // Only the wound of the top creature counts, not the dead below it. Of 10 damage one peasant
    // dies and the next is whole, so the value is 0; of 14 one dies and the next lacks 4, so 2 x 4
    // = 8; of 17 the next lacks 7, so 14.
    const Case cases[] = {{3, 6}, {10, 0}, {14, 8}, {17, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        auto group = Make(CREAT_PEASANT, 5, &sideA);
        int32_t damage = c.damage;
        group->ReceiveDamage(damage);
        const BattleStateDesc desc = Desc(MSP_CURE);
        EXPECT_EQ(ProcessSpellValue_Cure({group.get()}, desc), c.expected);
    }
}

TEST_F(BattleSpellValue, ASummonIsWorthLessTheStrongerTheOwnArmyIs) {
    // Two orcs of 15 hit points per POWER point: 4 orcs, 60 points.
    struct Case {
        const char* name;
        int32_t own;
        int32_t enemy;
        int32_t expected;
    };
    // The steps lie at equal strength and at twice the enemy's. Up to 200 against 200 the summon
    // counts in full, up to and including 400 it counts a quarter, 60 / 4 = 15, and from 401 on it
    // counts nothing.
    const Case cases[] = {
        {"weaker than the enemy: in full", 100, 200, 60},
        {"as strong: in full", 200, 200, 60},
        {"stronger: a quarter", 300, 200, 15},
        {"exactly twice as strong: a quarter", 400, 200, 15},
        {"more than twice as strong: nothing", 401, 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target list is empty because a summon is weighed by what it brings and by the two
        // army powers, whereas damage without targets is worth 0.
        EXPECT_EQ(ProcessSpellValue_Summon({}, Desc(MSP_FIREELEMENTAL, c.own, c.enemy)), c.expected);
    }
}

TEST_F(BattleSpellValue, OnlySixClassesHaveAValueFunction) {
    struct Case {
        SPELL_CLASS cls;
        ProcessSpellValueFunc expected;
    };
    const Case cases[] = {
        {SPC_DAMAGE, ProcessSpellValue_Damage},
        {SPC_FURTSKILL, nullptr},
        {SPC_DISRAY, nullptr},
        {SPC_RESURRECT, ProcessSpellValue_Resurrect},
        {SPC_SUMMON, ProcessSpellValue_Summon},
        {SPC_BLESS, nullptr},
        {SPC_BLIND, ProcessSpellValue_Blind},
        {SPC_EARTHQUAKE, nullptr},
        {SPC_DISPEL, ProcessSpellValue_Dispel},
        {SPC_CURE, ProcessSpellValue_Cure},
        {SPC_ANTIMAGIC, nullptr},
        {SPC_PRAYER, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // One spell is turned into each class in turn by writing its descriptor and rebuilding, so
        // nothing but the class can change the answer.
        SPELL_DESCRIPTORS[MSP_HASTE].spellClass = c.cls;
        // The spell must be a combat spell for the cast below to find it. A null spell also gives
        // a null function, and then the classes expected to have none would pass without being
        // looked up.
        SPELL_DESCRIPTORS[MSP_HASTE].type = SPT_COMBAT;
        RebuildSpells();
        EXPECT_EQ(GetProcessSpellValueFunc(DynamicCast<iCombatSpell>(ItemMgr().SpellMgr().Spell(MSP_HASTE))),
                  c.expected);
    }
    EXPECT_EQ(GetProcessSpellValueFunc(nullptr), nullptr);
}

// ---- The choice on a drawn field ------------------------------------------------------

class BattleSpellChoice : public BattleAIBed {
protected:
    // Creatures and spells are set before a test calls Begin, which starts a battle with them. The
    // hero called named casts for side A with POWER 2 and, unless a test says otherwise, 100 mana
    // points, enough for any of the test spells.
    void SetUp() override {
        BattleAIBed::SetUp();
        // The pikemen of side A are the fastest: theirs is the first turn.
        SetCreature(CREAT_PIKEMAN, {.speed = 9, .hp = 10});
        // Speeds below 9 for the others keep the first turn with the pikemen; the tests rely on it
        // when they expect Current() to be A(0).
        SetCreature(CREAT_PEASANT, {.speed = 4, .hp = 10});
        SetCreature(CREAT_ARCHER, {.speed = 6, .shots = 10, .hp = 10});
        SetCreature(CREAT_ORC, {.speed = 5, .hp = 15});
        SetUpTestSpells();
        Skills(named, 2, MSL_EXPERT);
        named.SetManaPts(100);
    }
};

// Three stacks spread along one row: A, then P and Q.
const Picture kApart = {
    " . . . . . . . . . . .",  //
    ". . . . . . . . . . .",   //
    " . . . . . . . . . . .",  //
    ". . . . . . . . . . .",   //
    " A . . . . . P . . Q .",  //
    ". . . . . . . . . . .",   //
    " . . . . . . . . . . .",  //
    ". . . . . . . . . . .",   //
    " . . . . . . . . . . .",  //
};

TEST_F(BattleSpellChoice, TheHeroCastsTheBestSpellAtTheBestAim) {
    // Enemies round an own stack B: the centre that covers the most of them without B
    // wins, for B would count ten times against the cast.
    const Picture crowd = {
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " A . . . . . P Q B . .",  //
        ". . . . . . . S R . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
    };
    // The stack whose turn it is stands amid three enemies: its own pass map leaves its
    // cell free, yet a fireball on it burns it too.
    const Picture amid = {
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . P . . . . .",   //
        " . . . . Q A R . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
    };
    // P in the corner, own stacks B and C beside it: the one centre on the field left
    // that covers P alone lies right of the field.
    const Picture corner = {
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " A . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . C",   //
        " . . . . . . . . . B P",  //
    };
    // One battle: what the hero knows in the order of learning, what he can pay, the two armies as
    // lettered in the picture, and the acts expected as text, which gives the spell number, the
    // aim as column,row and the stacks that are hit.
    struct Case {
        const char* name;
        uint32_t seed;
        std::vector<MAGIC_SPELL> book;
        int32_t mana;
        std::vector<Stack> a;
        std::vector<Stack> b;
        Picture picture;
        // Only P gets a resistance; at 50 the result hangs on the random draw, which is why those
        // two cases choose their seeds.
        int32_t resistP;  // RESIST of P
        std::string expected;
    };
    // Values behind the aims, at POWER 2: ten peasants lose 20, a lone archer 10 x 1.5 = 15, so P
    // is taken; against three archers it is 20 x 1.5 = 30 and Q wins. Over the crowd the fireball
    // is worth 4 x 20 = 80, the blinding 100 / 2 = 50 and the bolt 20. For the blinding alone, 100
    // hit points of peasants beat the 75 of five orcs.
    const Case cases[] = {
        {"a bolt at the enemy it hurts most",
         1,
         {MSP_MAGICARROW},
         100,
         {{CREAT_PIKEMAN, 1}},
         {{CREAT_PEASANT, 10}, {CREAT_ARCHER, 1}},
         kApart,
         0,
         "Cast 0 @6,4 >P"},
        {"a shooter's damage counts half again",
         1,
         {MSP_MAGICARROW},
         100,
         {{CREAT_PIKEMAN, 1}},
         {{CREAT_PEASANT, 2}, {CREAT_ARCHER, 3}},
         kApart,
         0,
         "Cast 0 @9,4 >Q"},
        {"of two spells of equal worth, the one learnt first",
         1,
         {MSP_LIGHTNINGBOLT, MSP_MAGICARROW},
         100,
         {{CREAT_PIKEMAN, 1}},
         {{CREAT_PEASANT, 10}, {CREAT_ARCHER, 1}},
         kApart,
         0,
         "Cast 5 @6,4 >P"},
        {"a stronger spell learnt later",
         1,
         {MSP_MAGICARROW, MSP_COLDRAY},
         100,
         {{CREAT_PIKEMAN, 1}},
         {{CREAT_PEASANT, 10}, {CREAT_ARCHER, 1}},
         kApart,
         0,
         "Cast 38 @6,4 >P"},
        {"a spell the hero cannot pay for is passed over",
         1,
         {MSP_COLDRAY, MSP_MAGICARROW},
         20,
         {{CREAT_PIKEMAN, 1}},
         {{CREAT_PEASANT, 10}, {CREAT_ARCHER, 1}},
         kApart,
         0,
         "Cast 0 @6,4 >P"},
        {"the chosen target resists the draw",
         SeedForDraw(10, 100),
         {MSP_MAGICARROW},
         100,
         {{CREAT_PIKEMAN, 1}},
         {{CREAT_PEASANT, 10}, {CREAT_ARCHER, 1}},
         kApart,
         50,
         "Cast 0 @6,4 > resisted P"},
        {"the chosen target does not resist the draw",
         SeedForDraw(90, 100),
         {MSP_MAGICARROW},
         100,
         {{CREAT_PIKEMAN, 1}},
         {{CREAT_PEASANT, 10}, {CREAT_ARCHER, 1}},
         kApart,
         50,
         "Cast 0 @6,4 >P"},
        {"a fireball where it spares the own stack",
         1,
         {MSP_FIREBALL},
         100,
         {{CREAT_PIKEMAN, 1}, {CREAT_PEASANT, 10}},
         {{CREAT_PEASANT, 10}, {CREAT_PEASANT, 10}, {CREAT_PEASANT, 10}, {CREAT_PEASANT, 10}},
         crowd,
         0,
         "Cast 28 @7,5 >PQSR"},
        {"a fireball aimed off the field",
         1,
         {MSP_FIREBALL},
         100,
         {{CREAT_PIKEMAN, 1}, {CREAT_PEASANT, 10}, {CREAT_PEASANT, 10}},
         {{CREAT_PEASANT, 10}},
         corner,
         0,
         "Cast 28 @11,8 >P"},
        {"of an area and a bolt of equal worth, the area learnt first",
         1,
         {MSP_FIREBALL, MSP_MAGICARROW},
         100,
         {{CREAT_PIKEMAN, 1}, {CREAT_PEASANT, 10}, {CREAT_PEASANT, 10}},
         {{CREAT_PEASANT, 10}},
         corner,
         0,
         "Cast 28 @11,8 >P"},
        {"of a bolt and an area of equal worth, the bolt learnt first",
         1,
         {MSP_MAGICARROW, MSP_FIREBALL},
         100,
         {{CREAT_PIKEMAN, 1}, {CREAT_PEASANT, 10}, {CREAT_PEASANT, 10}},
         {{CREAT_PEASANT, 10}},
         corner,
         0,
         "Cast 0 @10,8 >P"},
        {"a stronger bolt learnt after an area",
         1,
         {MSP_FIREBALL, MSP_COLDRAY},
         100,
         {{CREAT_PIKEMAN, 1}, {CREAT_PEASANT, 10}, {CREAT_PEASANT, 10}},
         {{CREAT_PEASANT, 10}},
         corner,
         0,
         "Cast 38 @10,8 >P"},
        {"an area over four enemies beats a bolt and a blinding learnt around it",
         1,
         {MSP_MAGICARROW, MSP_FIREBALL, MSP_BLIND},
         100,
         {{CREAT_PIKEMAN, 1}, {CREAT_PEASANT, 10}},
         {{CREAT_PEASANT, 10}, {CREAT_PEASANT, 10}, {CREAT_PEASANT, 10}, {CREAT_PEASANT, 10}},
         crowd,
         0,
         "Cast 28 @7,5 >PQSR"},
        {"a fireball spares the stack whose turn it is",
         1,
         {MSP_FIREBALL},
         100,
         {{CREAT_PIKEMAN, 10}},
         {{CREAT_PEASANT, 10}, {CREAT_PEASANT, 10}, {CREAT_PEASANT, 10}},
         amid,
         0,
         "Cast 28 @4,3 >PQ"},
        {"a blinding for the stack with most hit points",
         1,
         {MSP_BLIND},
         100,
         {{CREAT_PIKEMAN, 1}},
         {{CREAT_ORC, 5}, {CREAT_PEASANT, 10}},
         kApart,
         0,
         "Cast 25 @9,4 >Q"},
        {"a summon while the own army is weaker",
         1,
         {MSP_FIREELEMENTAL},
         100,
         {{CREAT_PIKEMAN, 1}},
         {{CREAT_PEASANT, 10}, {CREAT_ARCHER, 1}},
         kApart,
         0,
         "Cast 33 >A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        named.SpellBook().Reset();
        // The order of adding is the order of learning, and it decides between spells of equal
        // worth, so the list must be added as written.
        for (MAGIC_SPELL spell : c.book) named.SpellBook().Add(static_cast<uint16_t>(spell));
        named.SetManaPts(c.mana);
        ASSERT_TRUE(Begin(c.a, c.b, c.picture));
        // The expected texts assume that A acts first; with another stack on turn the AI would be
        // choosing for something else.
        ASSERT_EQ(Current(), &A(0));
        // Set once the battle has begun, because the battle group that carries the skill exists
        // only from then on.
        B(0).FurtSkills()[FSK_RESIST] = c.resistP;
        // Seeded directly before the cast, so that random draws made while the battle was set up
        // cannot shift the one that decides the resistance.
        SeededRandom seeded(c.seed);
        EXPECT_TRUE(ProcessSpellCastAI(Engine()));
        EXPECT_EQ(ActsText(), c.expected);
    }
}

// The raising must win on worth and not by the order of learning. With 20 a point and POWER 2 it
// can restore 40 of the 100 points lost, while a bolt or a fireball gets no more than the 10 hit
// points of the lone peasant Q.
TEST_F(BattleSpellChoice, OnlyASpellOfTheDeadTakesADeadStackAndTheOthersPassItOver) {
    // Own peasants B and enemy peasants P are killed before the turn; Q stays.
    const Picture field = {
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " A . B . . . P . . Q .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
    };
    SetSpell(MSP_RESURRECT,
             {.cls = SPC_RESURRECT, .cost = 5, .dispos = SPD_POSITIVE, .target = 0x7D, .p1 = {20, 20, 20, 20}});
    RebuildSpells();
    // The text is built from the spell's own number; the aim 2,4 is the cell where B stood when it
    // died.
    const std::string raiseB = "Cast " + std::to_string(int{MSP_RESURRECT}) + " @2,4 >B";
    struct Case {
        const char* name;
        std::vector<MAGIC_SPELL> book;
        std::string expected;
    };
    // The fireball goes to 9,3 though Q stands at 9,4: several centres cover Q and nothing else,
    // they are worth the same, and the first one met row by row from the top is kept.
    const Case cases[] = {
        {"a bolt at the living enemy", {MSP_MAGICARROW}, "Cast 0 @9,4 >Q"},
        {"an area at the living enemy", {MSP_FIREBALL}, "Cast 28 @9,3 >Q"},
        {"a resurrection of the dead own stack", {MSP_RESURRECT}, raiseB},
        {"a bolt learnt first, worth less than the resurrection", {MSP_MAGICARROW, MSP_RESURRECT}, raiseB},
        {"an area learnt first, worth less than the resurrection", {MSP_FIREBALL, MSP_RESURRECT}, raiseB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        named.SpellBook().Reset();
        for (MAGIC_SPELL spell : c.book) named.SpellBook().Add(static_cast<uint16_t>(spell));
        named.SetManaPts(100);
        // Each case begins a new battle, since the cast and the killing below change the stacks of
        // the last one.
        ASSERT_TRUE(Begin({{CREAT_PIKEMAN, 1}, {CREAT_PEASANT, 10}}, {{CREAT_PEASANT, 10}, {CREAT_PEASANT, 1}}, field));
        ASSERT_EQ(Current(), &A(0));
        // Both stacks are destroyed after Begin, so they start as normal stacks in their cells and
        // leave their dead there.
        A(1).DestroyGroup();
        B(0).DestroyGroup();
        // The field has changed since the battle began, so its maps are prepared again before the
        // AI reads from them which cells hold friends and enemies.
        Engine().PrepareDistMap();
        SeededRandom seeded(1);
        EXPECT_TRUE(ProcessSpellCastAI(Engine()));
        EXPECT_EQ(ActsText(), c.expected);
    }
}

TEST_F(BattleSpellChoice, EachBattleWeighsTheBookAndTheSkillsTheHeroHasAsItBegins) {
    // One hero through battles in a row, its book and skills changed between them: the
    // magic arrow costs 5, 4 from the BASIC level on, and does 10 a point of POWER, so
    // that one point aims it at the shooter and two at the peasants.
    struct Case {
        const char* name;
        int level;
        int power;
        int32_t mana;
        std::vector<MAGIC_SPELL> book;
        std::string expected;
    };
    // With 4 mana points the arrow at cost 5 is out of reach, at cost 4 it is not. With one point
    // of POWER P is worth 10 and Q 10 x 1.5 = 15; with two, P is worth 20 while Q stays at 15,
    // since the archer has only 10 hit points. Going back to earlier settings shows that nothing
    // is kept from the battle before.
    const Case cases[] = {
        {"too dear without the school", MSL_NONE, 2, 4, {MSP_MAGICARROW}, ""},
        {"cheaper with it", MSL_BASIC, 2, 4, {MSP_MAGICARROW}, "Cast 0 @6,4 >P"},
        {"too dear again once it is lost", MSL_NONE, 2, 4, {MSP_MAGICARROW}, ""},
        {"one point of power", MSL_EXPERT, 1, 100, {MSP_MAGICARROW}, "Cast 0 @9,4 >Q"},
        {"two points", MSL_EXPERT, 2, 100, {MSP_MAGICARROW}, "Cast 0 @6,4 >P"},
        {"a spell learnt", MSL_EXPERT, 2, 100, {MSP_COLDRAY, MSP_MAGICARROW}, "Cast 38 @6,4 >P"},
        {"and forgotten", MSL_EXPERT, 1, 100, {MSP_MAGICARROW}, "Cast 0 @9,4 >Q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skills(named, c.power, c.level);
        named.SpellBook().Reset();
        for (MAGIC_SPELL spell : c.book) named.SpellBook().Add(static_cast<uint16_t>(spell));
        named.SetManaPts(c.mana);
        ASSERT_TRUE(Begin({{CREAT_PIKEMAN, 1}}, {{CREAT_PEASANT, 10}, {CREAT_ARCHER, 1}}, kApart));
        ASSERT_EQ(Current(), &A(0));
        SeededRandom seeded(1);
        // An empty expected text stands for no cast, so the returned flag and the list of acts are
        // checked against each other.
        EXPECT_EQ(ProcessSpellCastAI(Engine()), !c.expected.empty());
        EXPECT_EQ(ActsText(), c.expected);
    }
}

// The aim an area spell is given, found the long way: every centre's covers asked of
// the engine, each cover's castable living groups valued as a list.
iPoint AreaAimTheLongWay(iBattleEngine& engine, const iCombatSpell& spell, MAGIC_SCHOOL_LEVEL level,
                         const BattleStateDesc& desc, const iBattleGroup& current) {
    const ProcessSpellValueFunc value = GetProcessSpellValueFunc(&spell);
    const iBattleUnit_Hero caster(desc.member);
    // An invalid point means that no centre is worth anything yet, and it is what the caller gets
    // if none ever is.
    iPoint taken = cInvalidPoint;
    int32_t takenValue = 0;
    std::vector<iPoint> covers;
    // The centres run two rows and two columns past the field, because a centre outside it can
    // still cover cells inside, as the fireball at 11,8 does on a field whose last column is 10.
    // The order, row by row and left to right, is part of the result: it settles ties.
    for (int32_t y = 0; y < BATTLE_FIELD_H + 2; ++y) {
        for (int32_t x = 0; x < BATTLE_FIELD_W + 2; ++x) {
            covers.clear();
            engine.GetSpellCovers(&spell, level, {x, y}, covers);
            std::vector<iBattleGroup*> targets;
            for (const iPoint& cell : covers) {
                // Parts of a cover may lie outside the field; they are dropped before the cell is
                // used to look anything up.
                if (!IsBattleCell(cell)) continue;
                iBattleGroup* group = engine.FindGroup(cell, false);
                if (!group) continue;
                // A group counts only where the current stack's pass map shows a friend or an
                // enemy. The current stack's own cells show as neither, so they are let through by
                // a separate test; without it a fireball on the caster's own stack would look free
                // of cost.
                const uint8_t kind = PassKind(current.PassMap().GetAt(cell.x, cell.y));
                if (kind != BPASS_FRIEND && kind != BPASS_ENEMY && !current.IsGroupCell(cell)) continue;
                if (!spell.CanCast(&caster, group)) continue;
                // A stack that covers two cells of the area is listed once, or its value would be
                // counted twice.
                if (std::find(targets.begin(), targets.end(), group) == targets.end()) targets.push_back(group);
            }
            const int32_t v = value(targets, desc);
            // The first centre with any value is taken, and after it only one that is strictly
            // better. Of equal centres the earliest in the scan therefore stays, and the AI has to
            // keep to the same rule for the aims to agree.
            if ((taken == cInvalidPoint && v != 0) || (taken != cInvalidPoint && v > takenValue)) {
                taken = {x, y};
                takenValue = v;
            }
        }
    }
    return taken;
}

TEST_F(BattleSpellChoice, AnAreaSpellIsAimedWhereValuingEveryCoverWouldAimIt) {
    // Damage (own stacks counting against), blinding and curing over the three area
    // shapes, on drawn fields of stacks strewn at random, some of them wounded.
    SetSpell(MSP_BLIND, {.cls = SPC_BLIND, .cost = 5, .dispos = SPD_NEGATIVE, .target = 0x7E, .mode = STM_BLAST_SET});
    SetSpell(
        MSP_CURE,
        {.cls = SPC_CURE, .cost = 5, .dispos = SPD_POSITIVE, .target = 0x7D, .mode = STM_RING_SET, .p1 = {5, 5, 5, 5}});
    RebuildSpells();
    // Fixed, so that the same fields are drawn on each run and the number of casts checked at the
    // end does not vary.
    CaseDraws draws{2024};
    const CREATURE_TYPE kinds[] = {CREAT_PEASANT, CREAT_ARCHER, CREAT_ORC};
    int cast = 0;
    for (int field = 0; field < 40; ++field) {
        for (const MAGIC_SPELL id : {MSP_FIREBALL, MSP_BLIND, MSP_CURE}) {
            SCOPED_TRACE(testing::Message() << "field " << field << ", spell " << id);
            // The pikemen come first in the list, so they are A and have the first turn on each
            // field.
            std::vector<Stack> a = {{CREAT_PIKEMAN, 1 + static_cast<int>(draws.Next16(9))}};
            std::vector<Stack> b;
            const uint32_t own = 1 + draws.Next16(4);
            const uint32_t enemies = 1 + draws.Next16(4);
            for (uint32_t i = 0; i < own; ++i)
                a.push_back({kinds[draws.Next16(3)], 1 + static_cast<int>(draws.Next16(9))});
            for (uint32_t i = 0; i < enemies; ++i)
                b.push_back({kinds[draws.Next16(3)], 1 + static_cast<int>(draws.Next16(9))});
            // The field is drawn without the spaces used in the pictures above: one character a
            // cell, the row first and the column second.
            Picture picture(BATTLE_FIELD_H, std::string(BATTLE_FIELD_W, '.'));
            auto put = [&](char letter) {
                // Draws again until an empty cell turns up. At most nine stacks are strewn over
                // the field, so a free cell is soon found.
                for (;;) {
                    char& cell = picture[draws.Next16(BATTLE_FIELD_H)][draws.Next16(BATTLE_FIELD_W)];
                    if (cell != '.') continue;
                    cell = letter;
                    return;
                }
            };
            for (size_t i = 0; i < a.size(); ++i) put(static_cast<char>('A' + i));
            for (size_t i = 0; i < b.size(); ++i) put(static_cast<char>('P' + i));
            named.SpellBook().Reset();
            named.SpellBook().Add(static_cast<uint16_t>(id));
            named.SetManaPts(100);
            ASSERT_TRUE(Begin(a, b, picture));
            ASSERT_EQ(Current(), &A(0));
            for (iBattleArmy* army : {&Engine().AssaulterArmy(), &Engine().DefenderArmy()}) {
                for (size_t i = 0; i < army->Count(); ++i) {
                    // About half of the stacks are left whole, so the cure meets stacks with
                    // something to heal and others with nothing.
                    if (draws.Next16(2) == 0) continue;
                    // Up to 11 points: enough to wound the top creature, or to kill one of 10 hit
                    // points and wound the next.
                    int32_t damage = static_cast<int32_t>(draws.Next16(12));
                    army->At(i)->ReceiveDamage(damage);
                }
            }
            // The damage came after Begin and may have killed a stack, so the maps are brought up
            // to date for the reference search and the AI alike.
            Engine().PrepareDistMap();
            const auto* spell = DynamicCast<iCombatSpell>(ItemMgr().SpellMgr().Spell(id));
            ASSERT_NE(spell, nullptr);
            // The level is passed on to the engine for the cover, so it has to be the casting
            // hero's own.
            const MAGIC_SCHOOL_LEVEL level = iBaseSpell::GetSchoolLevel(id, &named);
            // The same hero, side and army powers as in the battle, so that both searches weigh
            // the targets alike.
            BattleStateDesc desc;
            desc.hero = &named;
            desc.spell = spell;
            desc.member = &sideA;
            desc.ownPower = Engine().AssaulterArmy().ArmyPower();
            desc.enemyPower = Engine().DefenderArmy().ArmyPower();
            // Searched before the AI acts, because the cast itself changes the stacks and their
            // hit points.
            const iPoint expected = AreaAimTheLongWay(Engine(), *spell, level, desc, A(0));

            SeededRandom seeded(1);
            const bool didCast = ProcessSpellCastAI(Engine());
            // The cast is expected as the first act. With no acts there is no front to read, so
            // null stands for it.
            const auto* act =
                Engine().GetActs().IsEmpty() ? nullptr : DynamicCast<iBattleAct_CastSpell>(Engine().GetActs().Front());
            // Where no centre has any value the AI must hold back too: neither a cast reported nor
            // an act left behind.
            if (expected == cInvalidPoint) {
                EXPECT_FALSE(didCast);
                EXPECT_EQ(act, nullptr);
                continue;
            }
            // Counts only the fields where an aim was really compared.
            ++cast;
            ASSERT_TRUE(didCast);
            ASSERT_NE(act, nullptr);
            EXPECT_EQ(act->cell, expected) << act->cell.x << "," << act->cell.y;
        }
    }
    // Most fields leave each spell something worth casting on.
    EXPECT_GT(cast, 60);
}

TEST_F(BattleSpellChoice, AnAreaTakesATwoCellStackOnceWhereValuingEveryCoverWould) {
    // Cavalry stands on two cells: a cover that takes both counts it once, and a cover
    // that takes only its tail takes it all the same.
    SetCreature(CREAT_CAVALRY, {.speed = 3, .size = 2, .hp = 20});
    SetSpell(MSP_BLIND, {.cls = SPC_BLIND, .cost = 5, .dispos = SPD_NEGATIVE, .target = 0x7E, .mode = STM_BLAST_SET});
    RebuildSpells();
    CaseDraws draws{77};
    // Cavalry is listed twice, so about two stacks in three take two cells.
    const CREATURE_TYPE kinds[] = {CREAT_CAVALRY, CREAT_PEASANT, CREAT_CAVALRY};
    int cast = 0;
    for (int field = 0; field < 40; ++field) {
        for (const MAGIC_SPELL id : {MSP_FIREBALL, MSP_BLIND}) {
            SCOPED_TRACE(testing::Message() << "field " << field << ", spell " << id);
            std::vector<Stack> a = {{CREAT_PIKEMAN, 1 + static_cast<int>(draws.Next16(9))}};
            std::vector<Stack> b;
            // From 0 to 2 further stacks, so on some fields the pikemen are the only own stack.
            const uint32_t own = draws.Next16(3);
            const uint32_t enemies = 1 + draws.Next16(4);
            for (uint32_t i = 0; i < own; ++i)
                a.push_back({kinds[draws.Next16(3)], 1 + static_cast<int>(draws.Next16(9))});
            for (uint32_t i = 0; i < enemies; ++i)
                b.push_back({kinds[draws.Next16(3)], 1 + static_cast<int>(draws.Next16(9))});
            Picture picture(BATTLE_FIELD_H, std::string(BATTLE_FIELD_W, '.'));
            auto put = [&](char letter, bool twoCells) {
                for (;;) {
                    const size_t y = draws.Next16(BATTLE_FIELD_H);
                    // The column stays one away from either edge, so that a tail on the left or
                    // the right still lies on the field: with 11 columns x runs from 1 to 9 and
                    // the tail from 0 to 10.
                    const size_t x = 1 + draws.Next16(BATTLE_FIELD_W - 2);
                    const size_t tail = draws.Next16(2) == 0 ? x - 1 : x + 1;
                    // The tail's cell has to be free only for a stack that has a tail; a stack of
                    // one cell ignores it.
                    if (picture[y][x] != '.' || (twoCells && picture[y][tail] != '.')) continue;
                    picture[y][x] = letter;
                    if (twoCells)
                        picture[y][tail] = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
                    return;
                }
            };
            for (size_t i = 0; i < a.size(); ++i) put(static_cast<char>('A' + i), a[i].type == CREAT_CAVALRY);
            for (size_t i = 0; i < b.size(); ++i) put(static_cast<char>('P' + i), b[i].type == CREAT_CAVALRY);
            named.SpellBook().Reset();
            named.SpellBook().Add(static_cast<uint16_t>(id));
            named.SetManaPts(100);
            // The picture must agree with the sizes of the creatures, and a field that cannot be
            // set up ends the test here.
            ASSERT_TRUE(Begin(a, b, picture));
            ASSERT_EQ(Current(), &A(0));
            const auto* spell = DynamicCast<iCombatSpell>(ItemMgr().SpellMgr().Spell(id));
            ASSERT_NE(spell, nullptr);
            BattleStateDesc desc;
            desc.hero = &named;
            desc.spell = spell;
            desc.member = &sideA;
            const iPoint expected =
                AreaAimTheLongWay(Engine(), *spell, iBaseSpell::GetSchoolLevel(id, &named), desc, A(0));

            SeededRandom seeded(1);
            const bool didCast = ProcessSpellCastAI(Engine());
            const auto* act =
                Engine().GetActs().IsEmpty() ? nullptr : DynamicCast<iBattleAct_CastSpell>(Engine().GetActs().Front());
            // This ends the test at the first mismatch, since there would be no aim to compare
            // with the expected one.
            ASSERT_EQ(didCast, expected != cInvalidPoint);
            if (!didCast) continue;
            ++cast;
            ASSERT_NE(act, nullptr);
            EXPECT_EQ(act->cell, expected) << act->cell.x << "," << act->cell.y;
        }
    }
    // Out of 40 x 2 = 80 tries, more than half must have led to a cast.
    EXPECT_GT(cast, 40);
}

TEST_F(BattleSpellChoice, SpellsTheAICannotUseAreLoggedAndNothingIsCast) {
    const Picture field = {
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " A . . . . . P . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
    };
    // A damage spell without a targeting mode, and an overland one.
    SetSpell(MSP_HASTE, {.cls = SPC_DAMAGE, .cost = 5, .mode = STM_NONE});
    SetSpell(MSP_VISIONS, {.cls = SPC_VISION, .cost = 5, .type = SPT_OVERLAND});
    RebuildSpells();
    // The log texts are compared whole, with their line ends and in their order, so a change to a
    // message has to be made here as well.
    const std::string begin = "-----Process AI Spell cast-----\r\n";
    const std::string nothing = "Nothing to cast!";
    const std::string end = "----------------------------\r\n";
    struct Case {
        const char* name;
        std::vector<MAGIC_SPELL> book;
        int32_t mana;
        std::vector<std::string> logs;
    };
    // The logs show how far each spell gets: its name is written first, then the reason why it is
    // dropped. The spell without a mode leaves its name and no reason, and the overland one not
    // even its name. The closing line comes in each of these cases.
    const Case cases[] = {
        {"no spell at all", {}, 100, {begin, nothing, end}},
        {"classes without a value",
         {MSP_BLOODLUST, MSP_PRAYER},
         100,
         {begin, "Processing Bloodlust: ", "This spell isn't supported by AI!\r\n",
          "Processing Prayer: ", "This spell isn't supported by AI!\r\n", nothing, end}},
        {"a spell too dear",
         {MSP_COLDRAY},
         20,
         {begin, "Processing Cold ray: ", "Not enough mana points!\r\n", nothing, end}},
        {"an area spell that would hit only own stacks",
         {MSP_COLDRING},
         100,
         {begin, "Processing Cold ring: ", "No taget!\r\n", nothing, end}},
        {"a spell without a targeting mode", {MSP_HASTE}, 100, {begin, "Processing Haste: ", nothing, end}},
        {"an overland spell is not even looked at", {MSP_VISIONS}, 100, {begin, nothing, end}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        named.SpellBook().Reset();
        for (MAGIC_SPELL spell : c.book) named.SpellBook().Add(static_cast<uint16_t>(spell));
        named.SetManaPts(c.mana);
        ASSERT_TRUE(Begin({{CREAT_PIKEMAN, 1}}, {{CREAT_PEASANT, 10}}, field));
        // Capturing starts after Begin, so that only what the AI logs during its choice is
        // compared.
        LogCapture logs;
        EXPECT_FALSE(ProcessSpellCastAI(Engine()));
        std::vector<std::string> lines;
        for (const auto& record : logs.Find(logkit::LEVEL_DEBUG, "ai_battle")) lines.push_back(record.message);
        EXPECT_EQ(lines, c.logs);
        EXPECT_EQ(ActsText(), "");
        // A spell that was weighed and turned down must not cost anything.
        EXPECT_EQ(named.ManaPts(), c.mana);
    }
}

TEST_F(BattleSpellChoice, NoSpellIsConsideredWithoutACasterAfterACastOrWithANegationSphere) {
    const Picture field = {
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " A . . . . . P . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
        ". . . . . . . . . . .",   //
        " . . . . . . . . . . .",  //
    };
    // The artifact table is set up before the sphere is added to it, so that its number is valid
    // for the heroes below.
    ItemMgr().ArtifactMgr().Init();
    const uint16_t sphere = testing_support::AddTestArtifact(L"sphere", {.type = ARTT_NEGSPHERE});
    struct Case {
        const char* name;
        bool caster;
        bool castThisRound;
        // Either hero may wear the sphere, and null means that nobody does: it stops the casting
        // of side A from the enemy's side as well.
        iHero* sphereWearer;
        bool casts;
        std::vector<std::string> logs;
    };
    const std::string begin = "-----Process AI Spell cast-----\r\n";
    // The first four end before any spell is looked at, so their logs lack the closing line, and
    // only the missing hero is given a reason. The last case has the same book and field without
    // any hindrance, which shows that the others are stopped by their condition and not by the
    // setup.
    const Case cases[] = {
        {"a side without a hero", false, false, nullptr, false, {begin, "No spell caster available!\r\n"}},
        {"a side that has cast this round", true, true, nullptr, false, {begin}},
        {"an own hero with a negation sphere", true, false, &named, false, {begin}},
        {"an enemy hero with a negation sphere", true, false, &heroB, false, {begin}},
        {"free to cast",
         true,
         false,
         nullptr,
         true,
         {begin, "Processing Magic arrow: ", "----------------------------\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        named.SpellBook().Reset();
        named.SpellBook().Add(MSP_MAGICARROW);
        sideA.SetCaster(c.caster ? &named : nullptr);
        // The heroes live through all the cases, so a sphere put on for the last one is taken off
        // both before the next.
        for (iHero* hero : {&named, &heroB}) hero->Artifacts().SmartPop(sphere);
        if (c.sphereWearer) {
            // If the sphere could not be put on, the case would test a hero without one, so it
            // stops here.
            ASSERT_TRUE(c.sphereWearer->Artifacts().PushDressed(sphere, HAC_MISC1));
        }
        ASSERT_TRUE(Begin({{CREAT_PIKEMAN, 1}}, {{CREAT_PEASANT, 10}}, field));
        // The flag is set once the battle has begun, so it belongs to the round in which the AI is
        // asked.
        sideA.SetSpellCast(c.castThisRound);
        LogCapture logs;
        EXPECT_EQ(ProcessSpellCastAI(Engine()), c.casts);
        std::vector<std::string> lines;
        for (const auto& record : logs.Find(logkit::LEVEL_DEBUG, "ai_battle")) lines.push_back(record.message);
        EXPECT_EQ(lines, c.logs);
    }
}

}  // namespace

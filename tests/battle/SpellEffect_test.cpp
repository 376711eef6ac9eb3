// What each combat spell does to a group and what its removal gives back, how a second
// cast renews instead of stacking, how timed effects run out, and the overland spells.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battle/SpellTestBed.h"
#include "battle/Spells.h"
#include "support/LogCapture.h"
#include "support/SeededRandom.h"

namespace {

using testing_support::CreatureStats;
using testing_support::GroupState;
using testing_support::SetCreature;
using testing_support::SetSkill;
using testing_support::SetSpell;
using testing_support::SpellRow;
using testing_support::SpellTestBed;

// Fixes heroA's skills and the orc's hit points so that expected numbers can be worked out by
// hand. Where a spell multiplies by POWER, the amount is the row's third entry times three: a
// damage row of {1, 1, 5, 1} deals 5 * 3 = 15.
class SpellEffectTest : public SpellTestBed {
protected:
    void SetUp() override {
        SpellTestBed::SetUp();
        // POWER 3 gives three rounds; every school at ADVANCED picks the third entry.
        Skills(heroA, 3, MSL_ADVANCED);
        // Ten hit points an orc: 4 damage leaves the top orc at 6, and 20 damage takes two whole
        // orcs away.
        SetCreature(CREAT_ORC, {.hp = 10});
    }

    // Removes every entry, the last first, as Dispel does.
    static void RemoveAll(iBattleGroup& group) {
        while (!group.Spells().empty()) group.RemoveSpellAt(static_cast<uint32_t>(group.Spells().size() - 1));
    }
};

using Entries = std::vector<std::tuple<int, int, int>>;

// One row of the table. Both state functions edit a copy of the state taken after prepare, so a
// row states only what differs, and a field it does not touch must come out unchanged.
struct EffectCase {
    const char* name;
    MAGIC_SPELL spell;
    SpellRow row;
    // A factory instead of an object, so that each case builds its spell after its own row has
    // been set.
    std::function<std::unique_ptr<iCombatSpell>(MAGIC_SPELL)> make;
    std::function<void(iBattleGroup&)> prepare;  // before the cast
    std::function<void(GroupState&)> cast;       // the change of the cast, on the state before
    // Starts from the state before the cast, not from the one after it. A function that changes
    // nothing therefore demands that the removal gives back everything the cast did.
    std::function<void(GroupState&)> removed;    // the state after every entry was removed
};

// Turns a spell class into a value that a table row can hold; the id arrives only with the call.
template <class T>
std::function<std::unique_ptr<iCombatSpell>(MAGIC_SPELL)> Kind() {
    return [](MAGIC_SPELL id) { return std::make_unique<T>(id); };
}

TEST_F(SpellEffectTest, EffectAndRemovalTable) {
    // Both are built before the lambdas below set their rows. The numbers are read at the cast, as
    // the prayer entry of 2 in the cure case shows. The lambdas hold both by reference, so they
    // must live as long as the loop.
    const iSpell_Bless curse(MSP_CURSE);
    const iSpell_Prayer prayer(MSP_PRAYER);
    auto none = [](iBattleGroup&) {};
    auto same = [](GroupState&) {};
    // Leaves four orcs with the top one at 10 - 4 = 6, so there is something to heal but nobody to
    // raise.
    auto wounded = [](iBattleGroup& g) {
        int damage = 4;
        g.ReceiveDamage(damage);
    };
    // Takes exactly two orcs of ten, leaving two with a full top orc.
    auto twoLost = [](iBattleGroup& g) {
        int damage = 20;
        g.ReceiveDamage(damage);
    };
    // Curse is the Bless class with -1 in its row. All four entries are alike, so the school level
    // of casterB does not matter.
    auto cursed = [&](iBattleGroup& g) {
        SetSpell(MSP_CURSE, {.cls = SPC_BLESS, .dispos = SPD_NEGATIVE, .p1 = {-1, -1, -1, -1}});
        curse.Cast(&casterB, &g);
    };
    // Leaves three entries: a prayer of 2 for three rounds, a harmful spell for five and a helpful
    // one without a limit. The prayer changes real skills, so a removal that forgets to give them
    // back shows up.
    auto spelled = [&](iBattleGroup& g) {
        SetSpell(MSP_PRAYER, {.cls = SPC_PRAYER, .dispos = SPD_POSITIVE, .p1 = {1, 1, 2, 2}});
        prayer.Cast(&casterA, &g);
        g.AddSpell(&harmful, 5, 7);
        g.AddSpell(&helpful, -1, 8);
    };
    const EffectCase cases[] = {
        {"further skill",
         MSP_HASTE,
         {.cls = SPC_FURTSKILL, .p1 = {FSK_SPEED, 99, 99, 99}, .p2 = {1, 2, 3, 4}},
         Kind<iSpell_FurtSkill>(),
         none,
         [](GroupState& s) {
             // The amount is the third entry of p2, while the skill is named by the first entry of
             // p1 alone. The 99s behind it would name a wrong skill if p1 were read by school
             // level.
             s.speed += 3;
             s.spells = {{MSP_HASTE, 3, 3}};
         },
         same},
        {"further skill, lowering",
         MSP_SLOW,
         {.cls = SPC_FURTSKILL, .p1 = {FSK_RESIST}, .p2 = {-5, -10, -20, -30}},
         Kind<iSpell_FurtSkill>(),
         none,
         [](GroupState& s) {
             // The entry keeps the signed amount, so taking -20 away again on removal adds the 20
             // points back.
             s.resist -= 20;
             s.spells = {{MSP_SLOW, 3, -20}};
         },
         same},
        {"disrupting ray",
         MSP_DISRAY,
         {.cls = SPC_DISRAY, .p1 = {1, 2, 3, 4}},
         Kind<iSpell_DisRay>(),
         none,
         [](GroupState& s) {
             // The ray lowers defence by a positive row number and records it as positive, so its
             // removal has to add where the further skill's subtracts.
             s.defence -= 3;
             s.spells = {{MSP_DISRAY, -1, 3}};
         },
         same},
        {"bless",
         MSP_BLESS,
         {.cls = SPC_BLESS, .p1 = {0, 1, 1, 1}, .p2 = {MSP_CURSE, MSP_CURSE, MSP_CURSE, MSP_CURSE}},
         Kind<iSpell_Bless>(),
         none,
         [](GroupState& s) {
             // The entry's value is 0, so the removal cannot work the old mode out from it and has
             // to reset the mode itself.
             s.damageMode = 1;
             s.spells = {{MSP_BLESS, 3, 0}};
         },
         same},
        {"bless replaces curse",
         MSP_BLESS,
         {.cls = SPC_BLESS, .p1 = {0, 1, 1, 1}, .p2 = {MSP_CURSE, MSP_CURSE, MSP_CURSE, MSP_CURSE}},
         Kind<iSpell_Bless>(),
         cursed,
         [](GroupState& s) {
             // The curse must leave the list as well as lose its mode, hence Bless as the only
             // entry.
             s.damageMode = 1;
             s.spells = {{MSP_BLESS, 3, 0}};
         },
         [](GroupState& s) {
             // The copied state is still the cursed one. Once Bless is gone the mode is neutral,
             // as the curse it ended does not come back.
             s.damageMode = 0;
             s.spells.clear();
         }},
        {"blind",
         MSP_BLIND,
         {.cls = SPC_BLIND, .p1 = {0, 0, 50, 0}},
         Kind<iSpell_Blind>(),
         none,
         [](GroupState& s) {
             s.blinded = true;
             // The third entry again; the others are 0, so reading a wrong level would show.
             s.blindRetaliation = 50;
             s.spells = {{MSP_BLIND, 3, 0}};
         },
         same},
        {"antimagic",
         MSP_ANTIMAGIC,
         {.cls = SPC_ANTIMAGIC, .p1 = {1, 3, 7, 15}},
         Kind<iSpell_Antimagic>(),
         spelled,
         [](GroupState& s) {
             // Antimagic ends the earlier spells whether helpful or harmful, so the prayer's 2
             // points are given back before its own entry goes in.
             s.attack = s.defence = s.speed = 0;
             // The mask 7 sets bits 0 to 2 and so shuts out spells of levels 0 to 2, counted from
             // zero.
             s.antimagic = 7;
             s.spells = {{MSP_ANTIMAGIC, 3, 0}};
         },
         [](GroupState& s) {
             // Clears what the copy still holds from the prayer. The mask is not mentioned, so it
             // must fall back to its value before the cast.
             s.attack = s.defence = s.speed = 0;
             s.spells.clear();
         }},
        {"prayer",
         MSP_PRAYER,
         {.cls = SPC_PRAYER, .p1 = {1, 2, 3, 4}},
         Kind<iSpell_Prayer>(),
         none,
         [](GroupState& s) {
             s.attack += 3;
             s.defence += 3;
             s.speed += 3;
             s.spells = {{MSP_PRAYER, 3, 3}};
         },
         same},
        {"dispel",
         MSP_DISPEL,
         {.cls = SPC_DISPEL},
         Kind<iSpell_Dispel>(),
         spelled,
         [](GroupState& s) {
             // Dispel leaves no entry of its own, so the later removal finds an empty list and
             // both functions are the same.
             s.attack = s.defence = s.speed = 0;
             s.spells.clear();
         },
         [](GroupState& s) {
             s.attack = s.defence = s.speed = 0;
             s.spells.clear();
         }},
        {"cure ends the harmful spells and heals",
         MSP_CURE,
         {.cls = SPC_CURE, .p1 = {1, 1, 1, 1}},
         Kind<iSpell_Cure>(),
         [&](iBattleGroup& g) {
             // The group is both hurt and under spells, so that one cast has to do both halves of
             // a cure.
             wounded(g);
             spelled(g);
         },
         [](GroupState& s) {
             // Healing is the entry times POWER: 6 + 1 * 3 = 9.
             s.top = 9;
             // Only the harmful entry goes. The two that stay keep their order, rounds and values.
             s.spells = {{MSP_PRAYER, 3, 2}, {MSP_STONESKIN, -1, 8}};
         },
         [](GroupState& s) {
             // Healing is no timed effect: the 9 points stay when the spells end, while the
             // prayer's skills are given back.
             s.top = 9;
             s.attack = s.defence = s.speed = 0;
             s.spells.clear();
         }},
        {"cure heals no higher than full",
         MSP_CURE,
         {.cls = SPC_CURE, .p1 = {9, 9, 9, 9}},
         Kind<iSpell_Cure>(),
         wounded,
         [](GroupState& s) { s.top = 10; },
         [](GroupState& s) { s.top = 10; }},
        {"resurrect",
         MSP_RESURRECT,
         {.cls = SPC_RESURRECT, .p1 = {1, 1, 5, 1}},
         Kind<iSpell_Resurrect>(),
         twoLost,
         [](GroupState& s) {
             // 5 * 3 = 15 points on two full orcs make 20 + 15 = 35, which is three orcs of ten
             // and a top one with 5.
             s.count = 4;
             s.top = 5;
         },
         [](GroupState& s) {
             // Resurrect adds no entry, so the raised orcs remain after every spell is removed.
             s.count = 4;
             s.top = 5;
         }},
        {"earthquake does nothing to a group",
         MSP_EARTHQUAKE,
         {.cls = SPC_EARTHQUAKE, .p1 = {1, 2, 3, 4}},
         Kind<iSpell_Earthquake>(),
         none,
         same,
         same},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetSpell(c.spell, c.row);
        const std::unique_ptr<iCombatSpell> spell = c.make(c.spell);
        auto group = Make(CREAT_ORC, 4, &sideB);
        group->Place({5, 4});
        c.prepare(*group);
        // Taken after prepare, so that earlier wounds and spells belong to the starting point of
        // both expectations.
        GroupState expected = GroupState::Of(*group);
        GroupState afterRemoval = expected;
        c.cast(expected);
        c.removed(afterRemoval);
        EXPECT_TRUE(spell->Cast(&casterA, group.get()));
        EXPECT_EQ(GroupState::Of(*group), expected);
        // Removing through the group makes each spell undo its own change; clearing the list
        // directly would leave the skills altered.
        RemoveAll(*group);
        EXPECT_EQ(GroupState::Of(*group), afterRemoval);
    }
}

TEST_F(SpellEffectTest, RemovalOfTheOthersRecordedInListOrder) {
    SetSpell(MSP_CURE, {.cls = SPC_CURE, .p1 = {1, 1, 1, 1}});
    auto group = Make(CREAT_ORC, 4, &sideB);
    group->AddSpell(&harmful, 2, 1);
    group->AddSpell(&helpful, 2, 2);
    group->AddSpell(&harmful, 2, 3);
    iSpell_Cure(MSP_CURE).Cast(&casterA, group.get());
    // Each record pairs the group with the value its entry carried, so 1 before 3 shows that Cure
    // goes through the list from the front and skips the helpful 2.
    EXPECT_EQ(harmful.removed, (std::vector<std::pair<iBattleGroup*, int32_t>>{{group.get(), 1}, {group.get(), 3}}));
    EXPECT_TRUE(helpful.removed.empty());

    SetSpell(MSP_DISPEL, {.cls = SPC_DISPEL});
    group->AddSpell(&harmful, 2, 4);
    iSpell_Dispel(MSP_DISPEL).Cast(&casterA, group.get());
    // The last first.
    EXPECT_EQ(harmful.removed.back(), (std::pair<iBattleGroup*, int32_t>{group.get(), 4}));
    // A single record: the helpful spell outlived the cure and was removed just once, by the
    // dispel.
    EXPECT_EQ(helpful.removed, (std::vector<std::pair<iBattleGroup*, int32_t>>{{group.get(), 2}}));
    EXPECT_TRUE(group->Spells().empty());
}

TEST_F(SpellEffectTest, ASecondCastRenewsTheRoundsWithoutStacking) {
    const struct {
        const char* name;
        MAGIC_SPELL spell;
        SpellRow row;
        std::function<std::unique_ptr<iCombatSpell>(MAGIC_SPELL)> make;
    } cases[] = {
        {"prayer", MSP_PRAYER, {.cls = SPC_PRAYER, .p1 = {1, 2, 3, 4}}, Kind<iSpell_Prayer>()},
        {"further skill",
         MSP_HASTE,
         {.cls = SPC_FURTSKILL, .p1 = {FSK_SPEED}, .p2 = {1, 2, 3, 4}},
         Kind<iSpell_FurtSkill>()},
        {"bless",
         MSP_BLESS,
         {.cls = SPC_BLESS, .p1 = {1, 1, 1, 1}, .p2 = {MSP_CURSE, MSP_CURSE, MSP_CURSE, MSP_CURSE}},
         Kind<iSpell_Bless>()},
        {"blind", MSP_BLIND, {.cls = SPC_BLIND, .p1 = {0, 0, 50, 0}}, Kind<iSpell_Blind>()},
        {"antimagic", MSP_ANTIMAGIC, {.cls = SPC_ANTIMAGIC, .p1 = {1, 3, 7, 15}}, Kind<iSpell_Antimagic>()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetSpell(c.spell, c.row);
        const auto spell = c.make(c.spell);
        auto group = Make(CREAT_ORC, 4, &sideB);
        // Stops the test on a failed cast, because the lines below index the first entry.
        ASSERT_TRUE(spell->Cast(&casterA, group.get()));
        GroupState once = GroupState::Of(*group);
        // Worn down to one round and then cast with POWER 5, the entry must read 5. That is
        // neither the old 1 nor a sum of 6.
        group->Spells()[0].duration = 1;
        SetSkill(heroA, FSK_POWER, 5);
        ASSERT_TRUE(spell->Cast(&casterA, group.get()));
        // Field 1 of the tuple is the rounds. Everything else must equal the state after one cast:
        // a prayer of 3 leaves attack up by 3, not 6.
        std::get<1>(once.spells[0]) = 5;
        EXPECT_EQ(GroupState::Of(*group), once);
        // The hero is shared by all cases, so the next one has to find POWER 3 again.
        SetSkill(heroA, FSK_POWER, 3);
    }
}

TEST_F(SpellEffectTest, DisruptingRayStacksForTheWholeBattleAndDispelGivesAllBack) {
    SetSpell(MSP_DISRAY, {.cls = SPC_DISRAY, .p1 = {1, 2, 3, 4}});
    SetSpell(MSP_DISPEL, {.cls = SPC_DISPEL});
    const iSpell_DisRay ray(MSP_DISRAY);
    auto group = Make(CREAT_ORC, 4, &sideB);
    ray.Cast(&casterA, group.get());
    // At EXPERT the second ray takes the fourth entry, 4. Unequal amounts show that each entry
    // remembers its own loss: 3 + 4 = 7.
    SetSkill(heroA, FSK_MAG_FIRE, MSL_EXPERT);
    SetSkill(heroA, FSK_MAG_AIR, MSL_EXPERT);
    ray.Cast(&casterA, group.get());
    EXPECT_EQ(group->FurtSkills()[FSK_DEFENCE], -7);
    EXPECT_EQ(GroupState::Of(*group).spells, (Entries{{MSP_DISRAY, -1, 3}, {MSP_DISRAY, -1, 4}}));
    // Entries with -1 rounds do not count down, so ten rounds must change nothing.
    for (int round = 0; round < 10; ++round) group->NewRound();
    EXPECT_EQ(group->FurtSkills()[FSK_DEFENCE], -7);
    iSpell_Dispel(MSP_DISPEL).Cast(&casterA, group.get());
    EXPECT_EQ(group->FurtSkills()[FSK_DEFENCE], 0);
    EXPECT_TRUE(group->Spells().empty());
}

TEST_F(SpellEffectTest, TimedEffectsLastThePowerInRounds) {
    SetSpell(MSP_PRAYER, {.cls = SPC_PRAYER, .p1 = {1, 2, 3, 4}});
    const iSpell_Prayer prayer(MSP_PRAYER);
    auto group = Make(CREAT_ORC, 4, &sideB);
    prayer.Cast(&casterA, group.get());
    // Two of the three rounds pass here with the effect still in force; the third, below, ends it
    // and gives the skills back.
    for (int round = 1; round < 3; ++round) {
        group->NewRound();
        EXPECT_EQ(group->FurtSkills()[FSK_ATTACK], 3) << round;
    }
    group->NewRound();
    EXPECT_EQ(group->FurtSkills()[FSK_ATTACK], 0);
    EXPECT_EQ(group->FurtSkills()[FSK_SPEED], 0);
    EXPECT_TRUE(group->Spells().empty());
}

TEST_F(SpellEffectTest, BlindnessEndsWhenTheGroupIsHurt) {
    SetSpell(MSP_BLIND, {.cls = SPC_BLIND, .dispos = SPD_NEGATIVE, .p1 = {0, 0, 50, 0}});
    auto group = Make(CREAT_ORC, 4, &sideB);
    const iSpell_Blind blind(MSP_BLIND);
    blind.Cast(&casterA, group.get());
    EXPECT_FALSE(group->CanAct(0));
    // One point kills nobody, so it is the wound itself that ends the blindness, well before its
    // three rounds are over.
    int damage = 1;
    group->ReceiveDamage(damage);
    EXPECT_FALSE(group->IsBlinded());
    EXPECT_EQ(group->BlindRetaliation(), 1);
    EXPECT_TRUE(group->CanAct(0));
}

TEST_F(SpellEffectTest, DamageHitsTheGroupAndCreditsOnlyAnEnemy) {
    SetSpell(MSP_FIREBALL, {.cls = SPC_DAMAGE, .school = MSCH_FIRE, .p1 = {1, 1, 5, 1}});
    const iSpell_Damage fireball(MSP_FIREBALL);
    const struct {
        const char* name;
        bool enemy;
        int count;
        int hits;  // HITS added to the orcs' 10
        // What DamageDealt of sideA grows by: the 15 points of the blast, at most the hit points
        // the group had, and nothing for its own group.
        int credited;
        int countAfter;
        std::vector<std::string> log;
        std::vector<std::string> cells;
    } cases[] = {
        {"one killed", true, 3, 0, 15, 2, {"1 Orcs perish"}, {" -1", " (-1)"}},
        {"nobody killed", true, 1, 10, 15, 1, {}, {"", ""}},
        {"whole group, credits what it had", true, 1, 0, 10, 0, {"1 Orcs perish"}, {" -1", " (-1)"}},
        {"own group", false, 3, 0, 0, 2, {"1 Orcs perish"}, {" -1", " (-1)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto group = Make(CREAT_ORC, c.count, c.enemy ? &sideB : &sideA);
        group->Place({4, 3});
        group->FurtSkills()[FSK_HITS] = c.hits;
        // Fills the top orc up to its raised maximum. A lone orc then stands at 20 and survives 15
        // damage with 5 left.
        group->Restore(c.hits);
        driver.Clear();
        // The total runs on over the cases, so each one compares the difference.
        const int before = sideA.DamageDealt();
        EXPECT_TRUE(fireball.Cast(&casterA, group.get()));
        EXPECT_EQ(sideA.DamageDealt() - before, c.credited);
        EXPECT_EQ(group->Count(), c.countAfter);
        EXPECT_EQ(driver.log, c.log);
        std::vector<std::string> cells;
        for (const auto& e : driver.cells) {
            cells.push_back(e.text);
            EXPECT_EQ(e.cell, (iPoint{4, 3}));
        }
        EXPECT_EQ(cells, c.cells);
    }
}

TEST_F(SpellEffectTest, BadNumbersInTheRowWarnAndChangeNothing) {
    auto group = Make(CREAT_ORC, 4, &sideB);
    const GroupState before = GroupState::Of(*group);
    // FSK_COUNT is one past the last skill. The amounts are not zero, so a write through the bad
    // index would be a real change.
    SetSpell(MSP_HASTE, {.cls = SPC_FURTSKILL, .p1 = {FSK_COUNT}, .p2 = {2, 2, 2, 2}});
    testing_support::LogCapture log;
    EXPECT_FALSE(iSpell_FurtSkill(MSP_HASTE).Cast(&casterA, group.get()));
    EXPECT_EQ(GroupState::Of(*group), before);

    // A Bless-type spell whose opposite names no spell still takes effect.
    SetSpell(MSP_BLESS, {.cls = SPC_BLESS, .p1 = {1, 1, 1, 1}, .p2 = {-3, -3, -3, -3}});
    const iSpell_Bless bless(MSP_BLESS);
    EXPECT_TRUE(bless.Cast(&casterA, group.get()));
    EXPECT_EQ(group->DamageMode(), 1);
    const auto warnings = log.Find(logkit::LEVEL_WARN, "vd");
    // Stops before the two messages are indexed. One capture spans both casts, so the warnings
    // come in cast order.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].message, "spell 2 names no further skill (48)");
    EXPECT_EQ(warnings[1].message, "spell 34 names no opposite spell (-3)");
}

TEST_F(SpellEffectTest, NoGroupNoEffect) {
    SetSpell(MSP_PRAYER, {.cls = SPC_PRAYER, .p1 = {1, 2, 3, 4}});
    EXPECT_FALSE(iSpell_Prayer(MSP_PRAYER).Cast(&casterA, nullptr));
    EXPECT_FALSE(iSpell_Damage(MSP_PRAYER).Cast(&casterA, nullptr));
    EXPECT_FALSE(iSpell_Dispel(MSP_PRAYER).Cast(&casterA, nullptr));
    // The cast act calls an earthquake without a group.
    EXPECT_TRUE(iSpell_Earthquake(MSP_PRAYER).Cast(&casterA, nullptr));
    // The plain base class has no effect that needs a group, so it reports success; the kinds that
    // change a group refuse a null one.
    EXPECT_TRUE(iCombatSpell(MSP_PRAYER).Cast(&casterA, nullptr));
}

TEST_F(SpellEffectTest, VisionPutsACharmOfItsRadiusOnTheHero) {
    SetSpell(MSP_VISIONS, {.cls = SPC_VISION, .school = MSCH_EARTH, .type = SPT_OVERLAND, .p1 = {3, 4, 6, 8}});
    iSpell_Vision vision(MSP_VISIONS);
    EXPECT_TRUE(vision.CanCast(&heroA));
    EXPECT_TRUE(vision.Cast(&heroA));
    // Without skill in the spell's school the first entry, 3, is used in place of the third, 6.
    SetSkill(heroA, FSK_MAG_EARTH, 0);
    EXPECT_TRUE(vision.Cast(&heroA));
    ASSERT_EQ(heroA.Charms().size(), 2u);
    EXPECT_EQ(heroA.Charms()[0].spell, MSP_VISIONS);
    EXPECT_EQ(heroA.Charms()[0].value, 6);
    EXPECT_EQ(heroA.Charms()[1].value, 3);
    // The charm list belongs to the hero: OnRemove takes no charm out, and the second cast has
    // added a charm without replacing the first.
    vision.OnRemove(&heroA, 6);
    EXPECT_EQ(heroA.Charms().size(), 2u);
    EXPECT_FALSE(vision.Cast(nullptr));
}

TEST_F(SpellEffectTest, TownPortalNeverCompletesByItself) {
    SetSpell(MSP_TOWNPORTAL, {.cls = SPC_TOWNPORTAL, .type = SPT_OVERLAND, .p1 = {0, 0, 1, 1}});
    iSpell_TownPortal portal(MSP_TOWNPORTAL);
    EXPECT_TRUE(portal.CanCast(&heroA));
    // CanCast agrees, yet Cast reports false and leaves no charm. The plain overland class with
    // the same id succeeds below, so the refusal comes from the kind.
    EXPECT_FALSE(portal.Cast(&heroA));
    EXPECT_TRUE(heroA.Charms().empty());
    iOverlandSpell plain(MSP_TOWNPORTAL);
    EXPECT_TRUE(plain.Cast(&heroA));
    EXPECT_FALSE(plain.Cast(nullptr));
}

}  // namespace

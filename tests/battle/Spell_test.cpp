/*
 * Checks how spell objects tell their class at run time, and that they keep the spell number they
 * were built with. A table of factories, one per class, feeds most of the tests, which build the
 * objects and question them in two ways: by type cookie, through CastTo and DynamicCast, and by
 * Kind, through AsKind. The cookie leads as far as the base, overland or combat family; the Kind
 * goes on to the concrete combat class. A new spell class needs a row in both tables, and a new
 * combat kind also changes the expected count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/Spell.h"
#include "battle/Spells.h"

namespace {

// Which family cookie an object must answer to; every other cookie gives null.
enum class Family { Base, Overland, Combat };

// make returns a new object that the caller owns; the tests hand it to a unique_ptr at once.
struct SpellCase {
    std::string name;
    std::function<iBaseSpell*(MAGIC_SPELL)> make;
    Family answersTo;
};

// The lambda captures nothing, as T is fixed at compile time, so one row can build many objects
// with different spell numbers. T needs a constructor that takes the number.
template <class T>
SpellCase Case(const char* name, Family family) {
    return {name, [](MAGIC_SPELL spell) -> iBaseSpell* { return new T(spell); }, family};
}

std::vector<SpellCase> AllSpellClasses() {
    return {
        Case<iBaseSpell>("iBaseSpell", Family::Base),
        Case<iOverlandSpell>("iOverlandSpell", Family::Overland),
        Case<iCombatSpell>("iCombatSpell", Family::Combat),
        Case<iSpell_Damage>("iSpell_Damage", Family::Combat),
        Case<iSpell_FurtSkill>("iSpell_FurtSkill", Family::Combat),
        Case<iSpell_DisRay>("iSpell_DisRay", Family::Combat),
        Case<iSpell_Resurrect>("iSpell_Resurrect", Family::Combat),
        Case<iSpell_Summon>("iSpell_Summon", Family::Combat),
        Case<iSpell_Bless>("iSpell_Bless", Family::Combat),
        Case<iSpell_Blind>("iSpell_Blind", Family::Combat),
        Case<iSpell_Earthquake>("iSpell_Earthquake", Family::Combat),
        Case<iSpell_Dispel>("iSpell_Dispel", Family::Combat),
        Case<iSpell_Cure>("iSpell_Cure", Family::Combat),
        Case<iSpell_TownPortal>("iSpell_TownPortal", Family::Overland),
        Case<iSpell_Antimagic>("iSpell_Antimagic", Family::Combat),
        Case<iSpell_Prayer>("iSpell_Prayer", Family::Combat),
        Case<iSpell_Vision>("iSpell_Vision", Family::Overland),
    };
}

// The cookies of every spell class; only the three families' can ever be answered.
std::vector<std::pair<std::string, const void*>> AllSpellCookies() {
    return {
        {"iBaseSpell", TypeCookie<iBaseSpell>()},
        {"iOverlandSpell", TypeCookie<iOverlandSpell>()},
        {"iCombatSpell", TypeCookie<iCombatSpell>()},
        {"iSpell_Damage", TypeCookie<iSpell_Damage>()},
        {"iSpell_FurtSkill", TypeCookie<iSpell_FurtSkill>()},
        {"iSpell_DisRay", TypeCookie<iSpell_DisRay>()},
        {"iSpell_Resurrect", TypeCookie<iSpell_Resurrect>()},
        {"iSpell_Summon", TypeCookie<iSpell_Summon>()},
        {"iSpell_Bless", TypeCookie<iSpell_Bless>()},
        {"iSpell_Blind", TypeCookie<iSpell_Blind>()},
        {"iSpell_Earthquake", TypeCookie<iSpell_Earthquake>()},
        {"iSpell_Dispel", TypeCookie<iSpell_Dispel>()},
        {"iSpell_Cure", TypeCookie<iSpell_Cure>()},
        {"iSpell_TownPortal", TypeCookie<iSpell_TownPortal>()},
        {"iSpell_Antimagic", TypeCookie<iSpell_Antimagic>()},
        {"iSpell_Prayer", TypeCookie<iSpell_Prayer>()},
        {"iSpell_Vision", TypeCookie<iSpell_Vision>()},
    };
}

const void* FamilyCookie(Family family) {
    switch (family) {
        case Family::Base:
            return TypeCookie<iBaseSpell>();
        case Family::Overland:
            return TypeCookie<iOverlandSpell>();
        case Family::Combat:
            return TypeCookie<iCombatSpell>();
    }
    return nullptr;
}

// Pairing all classes with all cookies tests the refusals too: an iSpell_Damage answers the combat
// cookie, but neither its own nor that of iBaseSpell.
TEST(SpellClasses, EachAnswersOnlyToItsFamilyCookie) {
    for (const SpellCase& c : AllSpellClasses()) {
        std::unique_ptr<iBaseSpell> spell(c.make(MSP_BLESS));
        for (const auto& [cookieName, cookie] : AllSpellCookies()) {
            const void* answer = static_cast<TypeAware*>(spell.get())->CastTo(cookie);
            if (cookie == FamilyCookie(c.answersTo)) {
                // Single inheritance: the object seen as its family's class has its address.
                EXPECT_EQ(answer, static_cast<const void*>(spell.get())) << c.name << " asked for " << cookieName;
            } else {
                EXPECT_EQ(answer, nullptr) << c.name << " asked for " << cookieName;
            }
        }
    }
}

TEST(SpellClasses, FamilyCastsTellCombatFromOverland) {
    std::unique_ptr<iBaseSpell> portal(new iSpell_TownPortal(MSP_TOWNPORTAL));
    std::unique_ptr<iBaseSpell> bolt(new iSpell_Damage(MSP_LIGHTNINGBOLT));
    EXPECT_EQ(DynamicCast<iOverlandSpell>(portal.get()), portal.get());
    EXPECT_EQ(DynamicCast<iCombatSpell>(portal.get()), nullptr);
    EXPECT_EQ(DynamicCast<iCombatSpell>(bolt.get()), bolt.get());
    EXPECT_EQ(DynamicCast<iOverlandSpell>(bolt.get()), nullptr);
    // Unlike dynamic_cast, DynamicCast goes by the one cookie the object answers to. The bolt
    // derives from iBaseSpell and is an iSpell_Damage, yet both casts give null; AsKind is the way
    // to the concrete class.
    EXPECT_EQ(DynamicCast<iBaseSpell>(bolt.get()), nullptr);
    EXPECT_EQ(DynamicCast<iSpell_Damage>(bolt.get()), nullptr);
}

TEST(SpellClasses, EveryClassKeepsTheSpellNumberItWasBuiltFor) {
    // The numbers go to every class, fitting or not, so Id must come from the constructor argument
    // and not from the class.
    const MAGIC_SPELL spells[] = {MSP_MAGICARROW, MSP_VISIONS, MSP_SUMMONSPRITES};
    for (const SpellCase& c : AllSpellClasses()) {
        for (MAGIC_SPELL id : spells) {
            std::unique_ptr<iBaseSpell> spell(c.make(id));
            EXPECT_EQ(spell->Id(), id) << c.name;
        }
    }
}

// Which of a few kinds the object is, as the type tables answer and as its Kind does.
template <class T>
void ExpectKindAnswersAsTheTypeTables(const iCombatSpell* spell, const std::string& name) {
    // dynamic_cast is the yardstick. Two nulls count as agreement, so the check also catches a
    // class that wrongly claims the kind of another.
    EXPECT_EQ(AsKind<T>(spell), dynamic_cast<const T*>(spell)) << name << " as kind " << T::kKind;
}

TEST(SpellClasses, AKindTellsItselfAsTheTypeTablesDo) {
    int kinds = 0;
    for (const SpellCase& c : AllSpellClasses()) {
        // All objects get the same spell number, so a difference in Kind can stem only from the
        // class.
        std::unique_ptr<iBaseSpell> made(c.make(MSP_FIREBALL));
        const auto* spell = DynamicCast<iCombatSpell>(made.get());
        // iBaseSpell, iOverlandSpell, iSpell_TownPortal and iSpell_Vision drop out here, which
        // leaves 13 combat classes.
        if (!spell) continue;
        ExpectKindAnswersAsTheTypeTables<iSpell_Damage>(spell, c.name);
        ExpectKindAnswersAsTheTypeTables<iSpell_Resurrect>(spell, c.name);
        ExpectKindAnswersAsTheTypeTables<iSpell_Summon>(spell, c.name);
        ExpectKindAnswersAsTheTypeTables<iSpell_Blind>(spell, c.name);
        ExpectKindAnswersAsTheTypeTables<iSpell_Dispel>(spell, c.name);
        ExpectKindAnswersAsTheTypeTables<iSpell_Cure>(spell, c.name);
        ExpectKindAnswersAsTheTypeTables<iSpell_Prayer>(spell, c.name);
        // Adds 1 for a class with a kind of its own. The plain iCombatSpell reports SPC_COUNT and
        // adds 0, so the 13 classes make 12.
        kinds += spell->Kind() != SPC_COUNT;
    }
    // Every combat kind has a class of its own; the plain combat spell none.
    EXPECT_EQ(kinds, 12);
    EXPECT_EQ(iCombatSpell(MSP_FIREBALL).Kind(), SPC_COUNT);
    // AsKind accepts null, so the result of a failed family cast can be passed straight to it.
    EXPECT_EQ(AsKind<iSpell_Damage>(nullptr), nullptr);
}

}  // namespace

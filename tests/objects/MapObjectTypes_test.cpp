/*
 * Checks which type cookie a map object answers in CastTo and which pointer it hands back. One
 * table pairs each class with a factory and the class whose cookie it should answer to, and a
 * second table lists the cookies to ask for. The first test builds an object from each factory and
 * asks it for every listed cookie, expecting exactly one hit. The second test goes through
 * DynamicCast by hand for a harbor, a castle and a hero, and also checks what the latter two
 * report through their iArmyOwner base. Objects are built one at a time and deleted through
 * TypeAware.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/HeroProtos.h"
#include "objects/Castle.h"
#include "objects/MapEvent.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/MapItemKinds.h"
#include "objects/MapMarker.h"
#include "objects/MapObject.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "objects/VisCnstKinds.h"
#include "support/SeededRandom.h"
#include "world/Hero.h"

namespace {

const iPoint kCell{12, 7};

// An object of one class, the cookie it must answer to and the pointer it must answer
// with (the object seen as the answering class).
struct TypeCase {
    std::string name;
    // Builds a new object on each call and hands it to the caller, who must delete it. The
    // expected pointer comes along with it because it can only be worked out from that one object.
    std::function<std::pair<TypeAware*, const void*>()> make;
    // Cookies are compared as addresses, so this must come from TypeCookie and not from a name.
    const void* answersTo;
};

// T is the class that gets built and Answer the class whose cookie it should answer to. They are
// the same where a class overrides the cast itself; otherwise Answer is the base that does. Both
// are given explicitly at each call, which lets a plain lambda convert to the std::function
// parameter.
template <class T, class Answer>
TypeCase Case(const char* name, std::function<T*()> make) {
    return {name,
            [make]() -> std::pair<TypeAware*, const void*> {
                T* object = make();
                // The cast to Answer has to happen here, while the static type is still T, so that
                // the compiler can apply the offset of the base. Once the pointer is a void
                // pointer no adjustment is possible, and with several bases the Answer part may
                // lie at another address than the TypeAware part.
                return {object, static_cast<const Answer*>(object)};
            },
            TypeCookie<Answer>()};
}

// For construction kinds that share the three-argument constructor and answer with the cookie of
// iVisCnst, not with one of their own. iVisCnst_Dwelling expects the same answer but takes five
// arguments, so the table spells it out with Case.
template <class Kind>
TypeCase VisKind(const char* name) {
    return Case<Kind, iVisCnst>(name, [] { return new Kind(nullptr, kCell, true); });
}

// The hero constructor is given the address of this prototype, so it is a function static that
// outlives the heroes built from it.
iHeroT& HeroProto() {
    static iHeroT proto(4, L"knight_4", L"HERO_NAME_4", HERO_TYPE_KNIGHT, L"portrait_4");
    return proto;
}

std::vector<TypeCase> AllMapObjectClasses() {
    // Nothing is constructed while this table is filled; the entries hold factories only. Where
    // the two template arguments differ, as for iOwnCnst_FurtSkill and iOwnCnst, the object is
    // expected to answer as its base and to return null for its own cookie.
    return {
        Case<iHero, iHero>("iHero", [] { return new iHero(&HeroProto(), 0, false); }),
        Case<iBaseMapObject, iBaseMapObject>("iBaseMapObject", [] { return new iBaseMapObject(kCell, true); }),
        Case<iMapCnst, iMapCnst>("iMapCnst", [] { return new iMapCnst(kCell); }),
        Case<iCastle, iCastle>("iCastle",
                               [] { return new iCastle(nullptr, kCell, L"CASTLE_NAME_05", iWideString(), false); }),
        Case<iVisCnst, iVisCnst>("iVisCnst", [] { return new iVisCnst(nullptr, kCell, false); }),
        VisKind<iVisCnst_Stable>("iVisCnst_Stable"),
        VisKind<iVisCnst_Gazebo>("iVisCnst_Gazebo"),
        VisKind<iVisCnst_ManaSource>("iVisCnst_ManaSource"),
        VisKind<iVisCnst_MLModifier>("iVisCnst_MLModifier"),
        VisKind<iVisCnst_PSModifier>("iVisCnst_PSModifier"),
        VisKind<iVisCnst_Obelisk>("iVisCnst_Obelisk"),
        VisKind<iVisCnst_Sign>("iVisCnst_Sign"),
        Case<iVisCnst_Dwelling, iVisCnst>(
            "iVisCnst_Dwelling", [] { return new iVisCnst_Dwelling(nullptr, kCell, true, CREAT_PEASANT, 10); }),
        VisKind<iVisCnst_WitchHut>("iVisCnst_WitchHut"),
        VisKind<iVisCnst_Shrine>("iVisCnst_Shrine"),
        VisKind<iVisCnst_Treasury>("iVisCnst_Treasury"),
        VisKind<iVisCnst_Keymaster>("iVisCnst_Keymaster"),
        VisKind<iVisCnst_TreeOfKnowledge>("iVisCnst_TreeOfKnowledge"),
        VisKind<iVisCnst_Windmill>("iVisCnst_Windmill"),
        VisKind<iVisCnst_WeeklyMin>("iVisCnst_WeeklyMin"),
        VisKind<iVisCnst_NewTeleport>("iVisCnst_NewTeleport"),
        VisKind<iVisCnst_Harbor>("iVisCnst_Harbor"),
        VisKind<iVisCnst_WarAcademy>("iVisCnst_WarAcademy"),
        Case<iOwnCnst, iOwnCnst>("iOwnCnst", [] { return new iOwnCnst(nullptr, kCell); }),
        Case<iOwnCnst_FurtSkill, iOwnCnst>("iOwnCnst_FurtSkill", [] { return new iOwnCnst_FurtSkill(nullptr, kCell); }),
        Case<iShip, iShip>("iShip", [] { return new iShip(kCell, SHIP_DOUBLE); }),
        Case<iMapItem_Mineral, iMapItem_Mineral>("iMapItem_Mineral",
                                                 [] { return new iMapItem_Mineral(kCell, MINERAL_ORE, 5); }),
        Case<iMapItem_ManaCrystal, iMapItem_ManaCrystal>("iMapItem_ManaCrystal",
                                                         [] { return new iMapItem_ManaCrystal(kCell, 10); }),
        Case<iMapItem_CampFire, iMapItem_CampFire>("iMapItem_CampFire",
                                                   [] { return new iMapItem_CampFire(kCell, 500, MINERAL_GEMS, 4); }),
        Case<iMapItem_Chest, iMapItem_Chest>("iMapItem_Chest", [] { return new iMapItem_Chest(kCell, 1000); }),
        Case<iMapItem_Artifact, iMapItem_Artifact>("iMapItem_Artifact", [] { return new iMapItem_Artifact(kCell, 0); }),
        Case<iMapItem_SpellScroll, iMapItem_SpellScroll>("iMapItem_SpellScroll",
                                                         [] { return new iMapItem_SpellScroll(kCell, 3); }),
        Case<iMapItem_Lamp, iMapItem_Lamp>("iMapItem_Lamp", [] { return new iMapItem_Lamp(kCell, 3); }),
        Case<iMapItem_KeyGuard, iMapItem_KeyGuard>("iMapItem_KeyGuard", [] { return new iMapItem_KeyGuard(kCell, 1); }),
        Case<iMapGuard, iMapGuard>("iMapGuard", [] { return new iMapGuard(kCell, iCreatGroup(CREAT_MONK, 3)); }),
        Case<iMapEvent, iMapEvent>("iMapEvent", [] { return new iMapEvent(kCell); }),
        Case<iMapMarker, iMapMarker>("iMapMarker", [] { return new iMapMarker(kCell); }),
    };
}

// Every map-object cookie, those that no object answers to included.
std::vector<std::pair<std::string, const void*>> AllMapObjectCookies() {
    // A new class needs its answering cookie in this list as well as an entry in
    // AllMapObjectClasses, or the count of answers in the test stays at 0. The cookies of the
    // iVisCnst kinds, iOwnCnst_FurtSkill and iMapItem match no entry there, so they are asked for
    // only to see null come back. The strings serve the failure messages alone.
    return {
        {"iBaseMapObject", TypeCookie<iBaseMapObject>()},
        {"iMapCnst", TypeCookie<iMapCnst>()},
        {"iCastle", TypeCookie<iCastle>()},
        {"iHero", TypeCookie<iHero>()},
        {"iVisCnst", TypeCookie<iVisCnst>()},
        {"iOwnCnst", TypeCookie<iOwnCnst>()},
        {"iVisCnst_Stable", TypeCookie<iVisCnst_Stable>()},
        {"iVisCnst_Gazebo", TypeCookie<iVisCnst_Gazebo>()},
        {"iVisCnst_ManaSource", TypeCookie<iVisCnst_ManaSource>()},
        {"iVisCnst_MLModifier", TypeCookie<iVisCnst_MLModifier>()},
        {"iVisCnst_PSModifier", TypeCookie<iVisCnst_PSModifier>()},
        {"iVisCnst_Obelisk", TypeCookie<iVisCnst_Obelisk>()},
        {"iVisCnst_Sign", TypeCookie<iVisCnst_Sign>()},
        {"iVisCnst_Dwelling", TypeCookie<iVisCnst_Dwelling>()},
        {"iVisCnst_WitchHut", TypeCookie<iVisCnst_WitchHut>()},
        {"iVisCnst_Shrine", TypeCookie<iVisCnst_Shrine>()},
        {"iVisCnst_Treasury", TypeCookie<iVisCnst_Treasury>()},
        {"iVisCnst_Keymaster", TypeCookie<iVisCnst_Keymaster>()},
        {"iVisCnst_TreeOfKnowledge", TypeCookie<iVisCnst_TreeOfKnowledge>()},
        {"iVisCnst_Windmill", TypeCookie<iVisCnst_Windmill>()},
        {"iVisCnst_WeeklyMin", TypeCookie<iVisCnst_WeeklyMin>()},
        {"iVisCnst_NewTeleport", TypeCookie<iVisCnst_NewTeleport>()},
        {"iVisCnst_Harbor", TypeCookie<iVisCnst_Harbor>()},
        {"iVisCnst_WarAcademy", TypeCookie<iVisCnst_WarAcademy>()},
        {"iOwnCnst_FurtSkill", TypeCookie<iOwnCnst_FurtSkill>()},
        {"iShip", TypeCookie<iShip>()},
        {"iMapItem", TypeCookie<iMapItem>()},
        {"iMapItem_Mineral", TypeCookie<iMapItem_Mineral>()},
        {"iMapItem_ManaCrystal", TypeCookie<iMapItem_ManaCrystal>()},
        {"iMapItem_CampFire", TypeCookie<iMapItem_CampFire>()},
        {"iMapItem_Chest", TypeCookie<iMapItem_Chest>()},
        {"iMapItem_Artifact", TypeCookie<iMapItem_Artifact>()},
        {"iMapItem_SpellScroll", TypeCookie<iMapItem_SpellScroll>()},
        {"iMapItem_Lamp", TypeCookie<iMapItem_Lamp>()},
        {"iMapItem_KeyGuard", TypeCookie<iMapItem_KeyGuard>()},
        {"iMapGuard", TypeCookie<iMapGuard>()},
        {"iMapEvent", TypeCookie<iMapEvent>()},
        {"iMapMarker", TypeCookie<iMapMarker>()},
    };
}

// Crosses the two tables. An iVisCnst_Stable, for example, must return its iVisCnst part for the
// iVisCnst cookie and null for all others, the cookie of iVisCnst_Stable and that of
// iBaseMapObject included.
TEST(MapObjectTypes, EachClassAnswersOnlyToTheCookieOfItsNearestOverridingClass) {
    testing_support::SeededRandom seed(1);  // heroes draw their facing
    for (const TypeCase& c : AllMapObjectClasses()) {
        const auto [object, expected] = c.make();
        std::unique_ptr<TypeAware> owned(object);  // every class is deleted through TypeAware
        size_t answered = 0;
        for (const auto& [cookieName, cookie] : AllMapObjectCookies()) {
            const void* answer = object->CastTo(cookie);
            if (cookie == c.answersTo) {
                // A non-null answer is not enough: callers turn the void pointer straight back
                // into the answering type, so the address must be exactly that of this part of the
                // object.
                EXPECT_EQ(answer, expected) << c.name << " asked for " << cookieName;
                ++answered;
            } else {
                EXPECT_EQ(answer, nullptr) << c.name << " asked for " << cookieName;
            }
        }
        // A count of 0 means the expected cookie is absent from the list, and a count above 1
        // means that two types share one cookie. Without this check the first case would pass
        // unnoticed, since the null checks alone would hold.
        EXPECT_EQ(answered, 1u) << c.name;
    }
}

// Starts from base pointers, as game code would, and expects the typed pointer back. The cast
// succeeds for the one answering class only, so unlike the dynamic_cast of the language it gives
// null for broader types such as iMapCnst.
TEST(MapObjectTypes, ExactCastsSeeThroughTheArmyOwnerBase) {
    std::unique_ptr<iVisCnst_Harbor> harbor(new iVisCnst_Harbor(nullptr, kCell, true));
    TypeAware* asObject = harbor.get();
    EXPECT_EQ(DynamicCast<iVisCnst>(asObject), harbor.get());
    // A harbor and a teleport both answer as iVisCnst, so a cast cannot tell the kinds apart;
    // asking for a concrete kind gives null even where the object is a construction.
    EXPECT_EQ(DynamicCast<iVisCnst_NewTeleport>(asObject), nullptr);
    EXPECT_EQ(DynamicCast<iMapCnst>(asObject), nullptr);
    EXPECT_EQ(DynamicCast<iBaseMapObject>(asObject), nullptr);

    std::unique_ptr<iCastle> castle(new iCastle(nullptr, kCell, L"CASTLE_NAME_01", iWideString(), false));
    EXPECT_EQ(DynamicCast<iCastle>(static_cast<TypeAware*>(castle.get())), castle.get());
    EXPECT_EQ(DynamicCast<iMapCnst>(static_cast<TypeAware*>(castle.get())), nullptr);
    std::unique_ptr<iHero> hero(new iHero(&HeroProto(), 0, true));
    TypeAware* heroObject = hero.get();
    EXPECT_EQ(DynamicCast<iHero>(heroObject), hero.get());
    EXPECT_EQ(DynamicCast<iBaseMapObject>(heroObject), nullptr);
    EXPECT_EQ(DynamicCast<iCastle>(heroObject), nullptr);
    // The hero seen as the owner of an army. Through this base it names itself as the hero, names
    // no castle and refuses to be left without creatures.
    iArmyOwner* heroArmy = hero.get();
    EXPECT_EQ(heroArmy->GetArmyOwnerHero(), hero.get());
    EXPECT_EQ(heroArmy->GetArmyOwnerCastle(), nullptr);
    EXPECT_FALSE(heroArmy->CanBeEmpty());

    // The garrison side of a castle knows its castle.
    iArmyOwner* garrison = castle.get();
    EXPECT_EQ(garrison->GetArmyOwnerCastle(), castle.get());
    EXPECT_EQ(garrison->GetArmyOwnerHero(), nullptr);
}

}  // namespace

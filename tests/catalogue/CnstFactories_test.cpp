/*
 * Checks that each construction prototype builds a map object of the class that belongs to it,
 * answers run-time type queries for its own class alone, and keeps the values given to its
 * constructor. VisitableKinds supplies a table with a maker, an expected type tag and an expected
 * object class per visitable kind; two tests walk it, and the cookie test also relies on its row
 * order. Ownable kinds, texts looked up by key and the item manager's ownership of prototypes are
 * tested separately. Objects keep a pointer to their prototype, so the prototype is kept alive for
 * as long as its object is used.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "catalogue/CnstProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/CreatureDesc.h"
#include "core/Settings.h"
#include "core/TextMgr.h"
#include "game/GameState.h"
#include "objects/OwnCnst.h"
#include "objects/VisCnst.h"
#include "objects/VisCnstKinds.h"
#include "platform/KeyValueStore.h"
#include "support/DynamicType.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "world/TreasureVariants.h"

namespace {

// SetUp gives this creature a growth of 12 in the global table, and the DWELLING row expects that
// number back from the object.
constexpr CREATURE_TYPE kDwellingCreature = CREAT_PEASANT;
// The two coordinates differ, so an object that swapped them would fail the position check.
const iPoint kCell(7, 9);

// The arguments every visitable kind shares.
#define COMMON L"NAME", 5, L"MSG", L"VMSG", false, SURF_GRASS

// One row of the visitable table. It holds a maker rather than a prototype, so each test builds
// and owns a fresh one and nothing a test does to it reaches the next.
struct VisCase {
    std::string kind;
    std::function<std::unique_ptr<iVisCnstT>()> make;
    VIS_CNST_TYPE type;
    // The class CreateObject must return, compared with the dynamic type behind the iVisCnst
    // pointer. A type_index is used because a type_info cannot be copied into a struct.
    std::type_index object;
    bool ownDialogs;
    // The kind's starting values on the object built.
    std::function<void(iVisCnst*)> check;
};

// Turns a check written for a concrete object class into one that takes the base pointer, so rows
// with different classes fit in one table. The static_cast does no run-time test: the class named
// here and the row's `object` must be the same, or the check reads the wrong type.
template <class Object>
std::function<void(iVisCnst*)> As(std::function<void(Object&)> check) {
    // The check is captured by value because the returned function outlives this call's parameter.
    return [check](iVisCnst* object) { check(*static_cast<Object*>(object)); };
}

// The order of the rows is a contract: the cookie test pairs row k with cookie k + 1. A new kind
// needs a row here, its cookie at the matching place in that list, and a new count in the test
// that expects 19. The BASIC row spells its arguments out because the plain class takes a type tag
// between the texts and the flag, where COMMON has no room for it.
std::vector<VisCase> VisitableKinds() {
    // A function that does nothing, not an empty std::function, since the loop calls `check` on
    // every row and calling an empty one throws.
    const auto none = [](iVisCnst*) {};
    return {
        {"BASIC",
         [] { return std::make_unique<iVisCnstT>(L"NAME", 5, L"MSG", L"VMSG", VCNST_BASIC, false, SURF_GRASS); },
         VCNST_BASIC, typeid(iVisCnst), false, none},
        {"STABLE", [] { return std::make_unique<iVisCnstT_Stable>(COMMON, 400); }, VCNST_STABLE,
         typeid(iVisCnst_Stable), false, none},
        {"GAZEBO", [] { return std::make_unique<iVisCnstT_Gazebo>(COMMON); }, VCNST_GAZEBO, typeid(iVisCnst_Gazebo),
         true, none},
        {"MANASOURCE", [] { return std::make_unique<iVisCnstT_ManaSource>(COMMON, 10); }, VCNST_MANASOURCE,
         typeid(iVisCnst_ManaSource), false, none},
        {"MLMODIFIER", [] { return std::make_unique<iVisCnstT_MLModifier>(COMMON, 1, -1); }, VCNST_MLMODIFIER,
         typeid(iVisCnst_MLModifier), true, none},
        {"PSMODIFIER",
         [] {
             // make_unique cannot deduce a type from a bare braced list, so the array type is
             // written out. A direct constructor call, as in KindsKeepTheirOwnValues, can take the
             // braces alone.
             return std::make_unique<iVisCnstT_PSModifier>(COMMON, std::array<int32_t, PRSKILL_COUNT>{1, 0, 0, 2});
         },
         VCNST_PSMODIFIER, typeid(iVisCnst_PSModifier), true, none},
        {"OBELISK", [] { return std::make_unique<iVisCnstT_Obelisk>(COMMON); }, VCNST_OBELISK, typeid(iVisCnst_Obelisk),
         false, As<iVisCnst_Obelisk>([](iVisCnst_Obelisk& o) { EXPECT_TRUE(o.VisitingPlayers().empty()); })},
        {"SIGN", [] { return std::make_unique<iVisCnstT_Sign>(COMMON); }, VCNST_SIGN, typeid(iVisCnst_Sign), true,
         none},
        {"DWELLING", [] { return std::make_unique<iVisCnstT_Dwelling>(COMMON, kDwellingCreature); }, VCNST_DWELLING,
         typeid(iVisCnst_Dwelling), true, As<iVisCnst_Dwelling>([](iVisCnst_Dwelling& o) {
             // The growth is not an argument of the prototype; it comes from the creature's row in
             // CREAT_DESC, which SetUp filled.
             EXPECT_EQ(o.Growth(), 12);
             EXPECT_EQ(o.Creature(), kDwellingCreature);
             // A growth of 12 adds nothing to the stock at creation.
             EXPECT_EQ(o.Stock(), 0);
         })},
        {"WITCHHUT", [] { return std::make_unique<iVisCnstT_WitchHut>(COMMON); }, VCNST_WITCHHUT,
         typeid(iVisCnst_WitchHut), true, As<iVisCnst_WitchHut>([](iVisCnst_WitchHut& o) {
             EXPECT_EQ(o.Skill(), SECSK_NONE);
             EXPECT_TRUE(o.VisitingPlayers().empty());
         })},
        {"SHRINE", [] { return std::make_unique<iVisCnstT_Shrine>(COMMON, 2); }, VCNST_SHRINE, typeid(iVisCnst_Shrine),
         true, As<iVisCnst_Shrine>([](iVisCnst_Shrine& o) {
             // The prototype was given level 2, yet the new object has no spell: building it does
             // not pick one.
             EXPECT_EQ(o.Spell(), MSP_INVALID);
             EXPECT_TRUE(o.VisitingPlayers().empty());
         })},
        {"TREASURY", [] { return std::make_unique<iVisCnstT_Treasury>(COMMON); }, VCNST_TREASURY,
         typeid(iVisCnst_Treasury), true, As<iVisCnst_Treasury>([](iVisCnst_Treasury& o) {
             EXPECT_FALSE(o.IsVisited());
             EXPECT_TRUE(o.Treasure().IsEmpty());
         })},
        {"KEYMASTER", [] { return std::make_unique<iVisCnstT_Keymaster>(COMMON, 3); }, VCNST_KEYMASTER,
         typeid(iVisCnst_Keymaster), true, none},
        {"KNWLTREE", [] { return std::make_unique<iVisCnstT_TreeOfKnowledge>(COMMON); }, VCNST_KNWLTREE,
         typeid(iVisCnst_TreeOfKnowledge), true, none},
        {"WINDMILL", [] { return std::make_unique<iVisCnstT_Windmill>(COMMON); }, VCNST_WINDMILL,
         typeid(iVisCnst_Windmill), true, As<iVisCnst_Windmill>([](iVisCnst_Windmill& o) {
             // Mineral indices start at 0, so -1 is what marks a windmill with no mineral chosen.
             EXPECT_EQ(o.Mineral(), -1);
             EXPECT_FALSE(o.VisitedThisWeek());
         })},
        {"WEEKLYMIN", [] { return std::make_unique<iVisCnstT_WeeklyMin>(COMMON); }, VCNST_WEEKLYMIN,
         typeid(iVisCnst_WeeklyMin), true,
         As<iVisCnst_WeeklyMin>([](iVisCnst_WeeklyMin& o) { EXPECT_FALSE(o.VisitedThisWeek()); })},
        {"NEWTELEPORT", [] { return std::make_unique<iVisCnstT_NewTeleport>(COMMON); }, VCNST_NEWTELEPORT,
         typeid(iVisCnst_NewTeleport), true, As<iVisCnst_NewTeleport>([](iVisCnst_NewTeleport& o) {
             EXPECT_EQ(o.ExitChannel(), 255);
             EXPECT_EQ(o.TargetChannel(), 255);
         })},
        {"HARBOR", [] { return std::make_unique<iVisCnstT_Harbor>(COMMON); }, VCNST_HARBOR, typeid(iVisCnst_Harbor),
         true, As<iVisCnst_Harbor>([](iVisCnst_Harbor& o) {
             EXPECT_EQ(o.DockShips(0), 0);
             EXPECT_EQ(o.DockShips(1), 0);
         })},
        {"WARACADEMY", [] { return std::make_unique<iVisCnstT_WarAcademy>(COMMON); }, VCNST_WARACADEMY,
         typeid(iVisCnst_WarAcademy), true, none},
    };
}

// Gives every test a freshly reset game state plus one creature with a known growth, and resets
// again afterwards so that changes to global tables do not reach other tests.
class ConstructionFactories : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        // Written after the reset, so that clearing the tables cannot wipe it.
        CREAT_DESC[kDwellingCreature].growth = 12;
    }
    void TearDown() override { ResetGameState(); }
};

TEST_F(ConstructionFactories, EveryVisitableKindBuildsItsObjectWithItsFlagAndStartingValues) {
    const auto kinds = VisitableKinds();
    // Guards the table itself: a row lost or added by mistake fails here before the loop runs. The
    // same order and number are assumed by the cookie list further down.
    ASSERT_EQ(kinds.size(), 19u);  // BASIC and the 18 kinds
    for (const VisCase& c : kinds) {
        SCOPED_TRACE(c.kind);
        // Declared before the object, so it is destroyed after it; the object's Proto() points
        // here.
        std::unique_ptr<iVisCnstT> proto = c.make();
        EXPECT_EQ(proto->Type(), c.type);
        // These four expectations restate the values in COMMON, so they hold for every row, BASIC
        // included, only while both spell the same arguments.
        EXPECT_FALSE(proto->Flag());
        EXPECT_EQ(proto->NameKey(), L"NAME");
        EXPECT_EQ(proto->Id(), 5);
        EXPECT_EQ(proto->BattleSurf(), SURF_GRASS);

        // CreateObject hands back a raw pointer that the caller must own, hence the immediate wrap
        // in a unique_ptr.
        std::unique_ptr<iVisCnst> object(proto->CreateObject(kCell));
        // A fatal check, because the lines after it dereference the object.
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(testing_support::DynamicTypeOf(object), c.object);
        // Compares addresses: the object must refer to this very prototype, not to an equal one.
        EXPECT_EQ(object->Proto(), proto.get());
        EXPECT_EQ(object->Pos(), kCell);
        EXPECT_EQ(object->OwnDialogs(), c.ownDialogs);
        // The kinds answer to the visitable object's cookie only.
        EXPECT_EQ(DynamicCast<iVisCnst>(static_cast<TypeAware*>(static_cast<iMapCnst*>(object.get()))), object.get());
        c.check(object.get());
    }
}

// CreateObject is decided by the prototype's C++ class. The type tag is plain data and has no say
// in it, so a reader must construct the right class and not just set the right tag.
TEST_F(ConstructionFactories, TheObjectFollowsThePrototypesClassNotItsTypeField) {
    // A plain prototype whose reader gave it another kind's type still builds a plain object.
    iVisCnstT plain(L"NAME", 5, L"MSG", L"VMSG", VCNST_STABLE, false, SURF_GRASS);
    // The tag says VCNST_STABLE, but the class is iVisCnstT, so the result is a plain iVisCnst and
    // not an iVisCnst_Stable.
    std::unique_ptr<iVisCnst> object(plain.CreateObject(kCell));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(testing_support::DynamicTypeOf(object), std::type_index(typeid(iVisCnst)));
    EXPECT_FALSE(object->OwnDialogs());

    // Ownable prototypes follow the same rule: the tag OCNST_FURTSKILL on a plain iOwnCnstT still
    // yields a plain iOwnCnst.
    iOwnCnstT owned(L"MINE", 0, L"", 0, OCNST_FURTSKILL, 4);
    std::unique_ptr<iOwnCnst> mine(owned.CreateObject(kCell));
    EXPECT_EQ(testing_support::DynamicTypeOf(mine), std::type_index(typeid(iOwnCnst)));
}

// Tries every kind against every cookie, 19 by 20, and expects exactly one match per kind.
TEST_F(ConstructionFactories, EveryPrototypeKindAnswersOnlyItsOwnCookie) {
    // The base iCnstT stands first and matches no row; the other entries repeat the order of
    // VisitableKinds. Moving an entry in one list without the other makes the test fail.
    const std::vector<const void*> cookies = {
        TypeCookie<iCnstT>(),
        TypeCookie<iVisCnstT>(),
        TypeCookie<iVisCnstT_Stable>(),
        TypeCookie<iVisCnstT_Gazebo>(),
        TypeCookie<iVisCnstT_ManaSource>(),
        TypeCookie<iVisCnstT_MLModifier>(),
        TypeCookie<iVisCnstT_PSModifier>(),
        TypeCookie<iVisCnstT_Obelisk>(),
        TypeCookie<iVisCnstT_Sign>(),
        TypeCookie<iVisCnstT_Dwelling>(),
        TypeCookie<iVisCnstT_WitchHut>(),
        TypeCookie<iVisCnstT_Shrine>(),
        TypeCookie<iVisCnstT_Treasury>(),
        TypeCookie<iVisCnstT_Keymaster>(),
        TypeCookie<iVisCnstT_TreeOfKnowledge>(),
        TypeCookie<iVisCnstT_Windmill>(),
        TypeCookie<iVisCnstT_WeeklyMin>(),
        TypeCookie<iVisCnstT_NewTeleport>(),
        TypeCookie<iVisCnstT_Harbor>(),
        TypeCookie<iVisCnstT_WarAcademy>(),
    };
    const auto kinds = VisitableKinds();
    for (size_t k = 0; k < kinds.size(); ++k) {
        SCOPED_TRACE(kinds[k].kind);
        std::unique_ptr<iVisCnstT> proto = kinds[k].make();
        // Row k of the kinds is cookie k + 1 (after iCnstT).
        for (size_t c = 0; c < cookies.size(); ++c) {
            // CastTo compares with the exact class and does not climb to base classes. For STABLE
            // (k = 1) only cookie 2 answers; cookie 1, its own base iVisCnstT, gives null. Code
            // holding a derived prototype therefore cannot find it by asking for iVisCnstT.
            const void* answer = proto->CastTo(cookies[c]);
            if (c == k + 1) {
                EXPECT_EQ(answer, proto.get()) << c;
            } else {
                EXPECT_EQ(answer, nullptr) << c;
            }
        }
    }
}

// Reads back the constructor arguments that belong to single kinds, then fills the parts that are
// added after construction: treasury variants, weekly minerals and enter sounds.
TEST_F(ConstructionFactories, KindsKeepTheirOwnValues) {
    const iVisCnstT_Stable stable(COMMON, 400);
    EXPECT_EQ(stable.ActPts(), 400);
    // A negative amount is stored as given, neither clamped to zero nor made positive.
    const iVisCnstT_ManaSource mana(COMMON, -3);
    EXPECT_EQ(mana.ManaPts(), -3);
    const iVisCnstT_MLModifier ml(COMMON, 2, -1);
    EXPECT_EQ(ml.MoraleModifier(), 2);
    EXPECT_EQ(ml.LuckModifier(), -1);
    const iVisCnstT_PSModifier ps(COMMON, {1, 2, 3, 4});
    EXPECT_EQ(ps.PSModifier(), (std::array<int32_t, PRSKILL_COUNT>{1, 2, 3, 4}));
    const iVisCnstT_Shrine shrine(COMMON, 3);
    EXPECT_EQ(shrine.SpellLevel(), 3u);
    const iVisCnstT_Keymaster keymaster(COMMON, 5);
    EXPECT_EQ(keymaster.Key(), 5);

    // Not const, unlike the prototypes above, because the variants are added through the reference
    // that Variants() returns.
    iVisCnstT_Treasury treasury(COMMON);
    EXPECT_TRUE(treasury.Variants().IsEmpty());
    treasury.Variants().AddVariant(30);
    treasury.Variants().AddVariant(70);
    ASSERT_EQ(treasury.Variants().Count(), 2u);
    // Index 1 is the second variant added, so the chance of 70 also shows that insertion order is
    // kept.
    EXPECT_EQ(treasury.Variants()[1].Chance(), 70u);

    iVisCnstT_WeeklyMin weekly(COMMON);
    EXPECT_TRUE(weekly.Minerals().IsZero());
    weekly.Minerals()[MINERAL_GOLD] = 250;
    EXPECT_EQ(weekly.Minerals()[MINERAL_GOLD], 250);

    // The one prototype here with the flag set to true; the rows built with COMMON cover only
    // false.
    iVisCnstT sounds(L"N", 0, L"M", L"V", VCNST_BASIC, true, SURF_SNOW);
    EXPECT_TRUE(sounds.Flag());
    EXPECT_TRUE(sounds.EnterSounds().empty());
    sounds.AddEnterSound(L"bell");
    sounds.AddEnterSound(L"gong");
    // Copied into a vector so that one comparison covers content, number and order of the sounds.
    const std::vector<iWideString> entered(sounds.EnterSounds().begin(), sounds.EnterSounds().end());
    EXPECT_EQ(entered, (std::vector<iWideString>{L"bell", L"gong"}));
}

// A creature without a row in the table must not be used as an index. The dwelling is still built,
// with no growth and no stock, and one error is logged for it.
TEST_F(ConstructionFactories, ADwellingOfACreatureOutsideTheTableGrowsNothing) {
    // CREAT_COUNT is one past the last valid creature, the nearest index that would read outside
    // the table.
    iVisCnstT_Dwelling proto(COMMON, static_cast<CREATURE_TYPE>(CREAT_COUNT));
    testing_support::LogCapture log;
    std::unique_ptr<iVisCnst> object(proto.CreateObject(kCell));
    auto* dwelling = static_cast<iVisCnst_Dwelling*>(object.get());
    EXPECT_EQ(dwelling->Growth(), 0);
    EXPECT_EQ(dwelling->Stock(), 0);
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR), 1u);

    iVisCnstT_Dwelling none(COMMON, CREAT_UNKNOWN);
    std::unique_ptr<iVisCnst> other(none.CreateObject(kCell));
    EXPECT_EQ(static_cast<iVisCnst_Dwelling*>(other.get())->Growth(), 0);
    // The capture is still the first one, so the count adds up: one error for each of the two
    // dwellings.
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR), 2u);
}

TEST_F(ConstructionFactories, EachOwnerableKindBuildsItsObject) {
    // One non-zero skill is enough to tell a stored set from a default one in the comparison after
    // the loop.
    iFurtSkills skills;
    skills[FSK_MIN_GOLD] = 100;
    // Unlike VisCase, a row owns its prototype, since the test goes on using it after the loop.
    struct OwnCase {
        std::string kind;
        std::unique_ptr<iOwnCnstT> proto;
        OWN_CNST_TYPE type;
        std::type_index object;
        const void* cookie;
    };
    // A plain array, not a vector: a vector's initializer list copies its elements, and a
    // unique_ptr member cannot be copied.
    OwnCase cases[] = {
        {"BASIC", std::make_unique<iOwnCnstT>(L"MINE", 2, L"OWN_MSG", 0, OCNST_BASIC, 4), OCNST_BASIC, typeid(iOwnCnst),
         TypeCookie<iOwnCnstT>()},
        {"FURTSKILL", std::make_unique<iOwnCnstT_FurtSkill>(L"MINE", 3, L"OWN_MSG", 17, 6, skills), OCNST_FURTSKILL,
         typeid(iOwnCnst_FurtSkill), TypeCookie<iOwnCnstT_FurtSkill>()},
    };
    for (OwnCase& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.proto->Type(), c.type);
        EXPECT_EQ(c.proto->CastTo(c.cookie), c.proto.get());
        // As with the visitable kinds, the common base is not an answer.
        EXPECT_EQ(c.proto->CastTo(TypeCookie<iCnstT>()), nullptr);
        for (auto scale : {RESOLUTION_1X, RESOLUTION_2X, RESOLUTION_4X})
            EXPECT_EQ(c.proto->FlagOffset(scale), iPoint());

        std::unique_ptr<iOwnCnst> object(c.proto->CreateObject(kCell));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(testing_support::DynamicTypeOf(object), c.object);
        EXPECT_EQ(object->Proto(), c.proto.get());
        EXPECT_EQ(object->Pos(), kCell);
        // No owner is passed to CreateObject; a new ownable object starts as neutral.
        EXPECT_EQ(object->Owner(), PID_NEUTRAL);
    }
    // Row 1 is the FURTSKILL row, whose cookie the loop has just checked, so the downcast fits its
    // class. The row keeps ownership.
    auto* furt = static_cast<iOwnCnstT_FurtSkill*>(cases[1].proto.get());
    EXPECT_EQ(furt->FurtSkills(), skills);
    EXPECT_EQ(furt->MessageIcon(), 17u);
    EXPECT_EQ(furt->Scouting(), 6);
    // The refusal holds both ways: a plain prototype is not a FurtSkill one, and a FurtSkill one
    // does not answer as plain.
    EXPECT_EQ(cases[0].proto->CastTo(TypeCookie<iOwnCnstT_FurtSkill>()), nullptr);
    EXPECT_EQ(furt->CastTo(TypeCookie<iOwnCnstT>()), nullptr);

    furt->SetFlagOffset(RESOLUTION_2X, iPoint(3, -4));
    // Scale 3 lies outside the three scales, so the write is dropped. Reading it back gives the
    // zero point instead of (9, 9), and the offset stored for 2X stays (3, -4).
    furt->SetFlagOffset(static_cast<RESOLUTION_SCALE>(3), iPoint(9, 9));
    EXPECT_EQ(furt->FlagOffset(RESOLUTION_2X), iPoint(3, -4));
    EXPECT_EQ(furt->FlagOffset(RESOLUTION_1X), iPoint());
    EXPECT_EQ(furt->FlagOffset(static_cast<RESOLUTION_SCALE>(3)), iPoint());
}

// Name(), Message() and VisMessage() look their keys up in the text manager, whereas NameKey() in
// the first test returns the key itself. The language file has to be loaded before the texts are
// asked for.
TEST_F(ConstructionFactories, PrototypesShowTheTextsOfTheirKeys) {
    // The store is process-wide, so the in-memory one put in here is taken out again at the end of
    // the test.
    platform::KeyValueStore::SetInstance(std::make_unique<platform::MemoryKeyValueStore>());
    gTextMgr.Reset();
    ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", testing_support::FixturePath("protos/texts.txt"), true, false));
    const iVisCnstT mill(L"CNST_NAME", 0, L"CNST_MSG", L"CNST_VMSG", VCNST_BASIC, false, SURF_GRASS);
    EXPECT_EQ(mill.Name(), L"Old Mill");
    EXPECT_EQ(mill.Message(), L"The mill turns.");
    EXPECT_EQ(mill.VisMessage(), L"The mill is quiet.");
    const iOwnCnstT mine(L"CNST_NAME", 0, L"OWN_MSG", 0, OCNST_BASIC, 4);
    EXPECT_EQ(mine.Message(), L"The mine is yours.");
    gTextMgr.Reset();
    platform::KeyValueStore::SetInstance(nullptr);
}

// ---- In the item manager

TEST_F(ConstructionFactories, TheItemManagerFreesARefusedDuplicateAndNamesWhatItHolds) {
    // The manager takes ownership of each prototype and returns a raw pointer to it, or null when
    // it refuses. Names must be unique within the visitable kinds and within the ownable kinds.
    iItemMgr& mgr = ItemMgr();
    iVisCnstT* mill = mgr.addVisCnstProto(std::make_unique<iVisCnstT_Windmill>(COMMON), L"mill");
    iVisCnstT* well = mgr.addVisCnstProto(std::make_unique<iVisCnstT_Gazebo>(COMMON), L"gazebo");
    iOwnCnstT* mine = mgr.addOwnCnstProto(std::make_unique<iOwnCnstT>(L"M", 0, L"", 0, OCNST_BASIC, 4), L"mine");
    ASSERT_NE(mill, nullptr);
    ASSERT_NE(well, nullptr);
    ASSERT_NE(mine, nullptr);

    // Opened after the three good additions, so that only the refusals are counted.
    testing_support::LogCapture log;
    // Refused and freed (LeakSanitizer would report it otherwise): the reader gets null
    // and must not hand the element's children to anything.
    EXPECT_EQ(mgr.addVisCnstProto(std::make_unique<iVisCnstT_Treasury>(COMMON), L"mill"), nullptr);
    EXPECT_EQ(mgr.addOwnCnstProto(std::make_unique<iOwnCnstT>(L"M", 1, L"", 0, OCNST_BASIC, 4), L"mine"), nullptr);
    EXPECT_EQ(mgr.addVisCnstProto(nullptr, L"other"), nullptr);
    // Three additions were refused but only two warned: the duplicates do, a null prototype is
    // turned away without a warning.
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "resources_manager"), 2u) << log.Dump();
    EXPECT_EQ(log.CountContaining("Visitable 'mill' already loaded"), 1u);
    EXPECT_EQ(mgr.VisCnstCount(), 2u);
    EXPECT_EQ(mgr.OwnCnstCount(), 1u);
    // The first holder of a name wins; the Treasury offered as "mill" did not replace the
    // Windmill.
    EXPECT_EQ(mgr.getVisCnstProto(L"mill"), mill);
    EXPECT_EQ(mgr.getOwnCnstProto(L"mine"), mine);

    EXPECT_EQ(mgr.getVisCnstProtoName(mill), L"mill");
    EXPECT_EQ(mgr.getVisCnstProtoName(well), L"gazebo");
    EXPECT_EQ(mgr.getOwnCnstProtoName(mine), L"mine");
    // Names are found by the prototype's address. This one was never registered, so it gets an
    // empty name instead of an error.
    const iVisCnstT_Sign stray(COMMON);
    EXPECT_EQ(mgr.getVisCnstProtoName(&stray), L"");

    // A map object built from a registered prototype names it back for the writer.
    std::unique_ptr<iVisCnst> object(mgr.getVisCnstProto(L"gazebo")->CreateObject(kCell));
    EXPECT_EQ(mgr.getVisCnstProtoName(object->Proto()), L"gazebo");

    // Ends the life of the registered prototypes, so the raw pointers taken above must not be used
    // past this line.
    mgr.Cleanup();
    EXPECT_EQ(mgr.VisCnstCount(), 0u);
    EXPECT_EQ(mgr.OwnCnstCount(), 0u);
    EXPECT_EQ(mgr.getVisCnstProto(L"mill"), nullptr);
}

#undef COMMON

}  // namespace

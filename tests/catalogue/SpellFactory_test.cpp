/*
 * Checks that a spell's class number, read from its descriptor, decides which type of spell object
 * the factory builds. A table pairs each class with its expected type and family. Tests first call
 * the factory directly with good and bad numbers, then build through the shared item manager, once
 * from made-up classes and once from the bundled spells file. Descriptors must be filled before
 * the objects are built, and the game state is reset around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <typeindex>
#include <typeinfo>

#include "battle/Spell.h"
#include "battle/Spells.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpellFactory.h"
#include "catalogue/SpellsReader.h"
#include "core/SpellDesc.h"
#include "game/GameState.h"
#include "support/DynamicType.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// The expected type is a type_index because a type_info cannot be copied into a table entry.
struct ClassCase {
    int spellClass;
    std::type_index object;
    bool overland;
};

// Later tests index this table by class number, so its order has to follow the SPC_ values, not
// just contain them all.
const ClassCase kClasses[] = {
    {SPC_DAMAGE, typeid(iSpell_Damage), false},        {SPC_FURTSKILL, typeid(iSpell_FurtSkill), false},
    {SPC_DISRAY, typeid(iSpell_DisRay), false},        {SPC_RESURRECT, typeid(iSpell_Resurrect), false},
    {SPC_SUMMON, typeid(iSpell_Summon), false},        {SPC_BLESS, typeid(iSpell_Bless), false},
    {SPC_BLIND, typeid(iSpell_Blind), false},          {SPC_EARTHQUAKE, typeid(iSpell_Earthquake), false},
    {SPC_DISPEL, typeid(iSpell_Dispel), false},        {SPC_CURE, typeid(iSpell_Cure), false},
    {SPC_TOWNPORTAL, typeid(iSpell_TownPortal), true}, {SPC_ANTIMAGIC, typeid(iSpell_Antimagic), false},
    {SPC_PRAYER, typeid(iSpell_Prayer), false},        {SPC_VISION, typeid(iSpell_Vision), true},
};

class SpellFactory : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }
};

TEST_F(SpellFactory, EachSpellClassBuildsItsClassOfItsFamily) {
    ASSERT_EQ(std::size(kClasses), static_cast<size_t>(SPC_COUNT));
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.spellClass);
        // One spell serves for all classes, because the factory looks the class up again at each
        // call.
        SPELL_DESCRIPTORS[MSP_HASTE].spellClass = c.spellClass;
        std::unique_ptr<iBaseSpell> spell = CreateSpell(MSP_HASTE);
        ASSERT_NE(spell, nullptr);
        EXPECT_EQ(testing_support::DynamicTypeOf(spell), c.object);
        EXPECT_EQ(spell->Id(), MSP_HASTE);
        // Kinds carry no cookie of their own: they answer to their family's.
        EXPECT_EQ(spell->CastTo(TypeCookie<iOverlandSpell>()) != nullptr, c.overland);
        // A kind answers to exactly one of the two families, so for each class one cast succeeds
        // and the other gives null.
        EXPECT_EQ(spell->CastTo(TypeCookie<iCombatSpell>()) != nullptr, !c.overland);
    }
}

TEST_F(SpellFactory, AClassOutsideTheTableOrANumberOutsideTheSpellsBuildsNothingQuietly) {
    testing_support::LogCapture log;
    // The cast gives the braced list a single element type, which the loop needs. SPC_COUNT is the
    // first number past the table.
    for (int spellClass : {-1, static_cast<int>(SPC_COUNT), 1000}) {
        SPELL_DESCRIPTORS[MSP_BLESS].spellClass = spellClass;
        EXPECT_EQ(CreateSpell(MSP_BLESS), nullptr) << spellClass;
    }
    EXPECT_EQ(CreateSpell(MSP_INVALID), nullptr);
    EXPECT_EQ(CreateSpell(static_cast<MAGIC_SPELL>(MSP_COUNT)), nullptr);
    // Counts records of any level, so even a debug line from the factory would fail here.
    EXPECT_EQ(log.Records().size(), 0u);
}

TEST_F(SpellFactory, TheItemManagerHoldsOneObjectPerSpellAtItsPosition) {
    // Deals the classes out in turn: with 14 classes, spell 14 is back at class 0. Neighbouring
    // spells get different types, so an object stored one place off would show.
    for (int k = 0; k < MSP_COUNT; ++k) SPELL_DESCRIPTORS[k].spellClass = k % SPC_COUNT;
    SPELL_DESCRIPTORS[MSP_CURSE].spellClass = 77;  // leaves a hole, not a shift

    iItemMgr& mgr = ItemMgr();
    mgr.InitSpells();
    ASSERT_EQ(mgr.SpellMgr().Count(), static_cast<size_t>(MSP_COUNT));
    for (int k = 0; k < MSP_COUNT; ++k) {
        SCOPED_TRACE(k);
        const iBaseSpell* spell = mgr.SpellMgr().Spell(k);
        if (k == MSP_CURSE) {
            EXPECT_EQ(spell, nullptr);
            continue;
        }
        ASSERT_NE(spell, nullptr);
        EXPECT_EQ(spell->Id(), k);
        EXPECT_EQ(testing_support::DynamicTypeOf(spell), kClasses[k % SPC_COUNT].object);
    }
    // The manager is shared, and building into a filled one only warns and keeps the old objects,
    // so it has to be emptied.
    mgr.Cleanup();
    EXPECT_EQ(mgr.SpellMgr().Count(), 0u);
}

TEST_F(SpellFactory, TheBundledSpellsFileGivesEverySpellAnObject) {
    ASSERT_TRUE(xmlSpellsLoadFromFile(iWideString(testing_support::BundledPath("xml/spells.xml"))));
    iItemMgr& mgr = ItemMgr();
    mgr.InitSpells();
    ASSERT_EQ(mgr.SpellMgr().Count(), static_cast<size_t>(MSP_COUNT));
    for (int k = 0; k < MSP_COUNT; ++k) {
        const iBaseSpell* spell = mgr.SpellMgr().Spell(k);
        // Must come before the table lookup below: a class outside the table builds no object, so
        // a non-null spell also shows that its class is a valid index.
        ASSERT_NE(spell, nullptr) << k;
        EXPECT_EQ(spell->Id(), k);
        const int spellClass = SPELL_DESCRIPTORS[k].spellClass;
        EXPECT_EQ(testing_support::DynamicTypeOf(spell), kClasses[spellClass].object) << k;
    }
    // The loop takes its expectation from the loaded class and would accept a wrong class in the
    // file. These two checks tie a spell by name to its type.
    EXPECT_EQ(testing_support::DynamicTypeOf(mgr.SpellMgr().Spell(MSP_TOWNPORTAL)),
              std::type_index(typeid(iSpell_TownPortal)));
    EXPECT_EQ(testing_support::DynamicTypeOf(mgr.SpellMgr().Spell(MSP_VISIONS)),
              std::type_index(typeid(iSpell_Vision)));
}

}  // namespace

/*
 * Checks the spell manager, which builds one entry per spell from the descriptor table and keeps a
 * null where the class is unknown, so that positions still match spell numbers. Classes are set
 * first, because building reads them; building again needs a cleanup in between.
 */
#include <gtest/gtest.h>

#include "battle/Spell.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpellMgr.h"
#include "core/SpellDesc.h"
#include "game/GameState.h"
#include "support/LogCapture.h"

namespace {

class SpellManager : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }
};

TEST_F(SpellManager, BuildsOneEntryPerSpellInOrderAndKeepsHolesForUnknownClasses) {
    for (int k = 0; k < MSP_COUNT; ++k) SPELL_DESCRIPTORS[k].spellClass = SPC_DAMAGE;
    SPELL_DESCRIPTORS[MSP_BLESS].spellClass = -1;
    iSpellMgr mgr;
    // The total is the number of spells, not of entries, so it reads 46 before anything is built.
    EXPECT_EQ(mgr.Summary(), iWideString(L"spell objects: 0 of 46 built"));
    mgr.InitSpells();
    EXPECT_EQ(mgr.Summary(), iWideString(L"spell objects: 45 of 46 built"));
    // Counts entries, the hole included, while the summary counts 45 objects.
    ASSERT_EQ(mgr.Count(), static_cast<size_t>(MSP_COUNT));
    for (int k = 0; k < MSP_COUNT; ++k) {
        if (k == MSP_BLESS) {
            EXPECT_EQ(mgr.Spell(k), nullptr);
            continue;
        }
        ASSERT_NE(mgr.Spell(k), nullptr) << k;
        EXPECT_EQ(mgr.Spell(k)->Id(), k);
    }
    EXPECT_EQ(mgr.Spell(-1), nullptr);
    EXPECT_EQ(mgr.Spell(MSP_COUNT), nullptr);
}

TEST_F(SpellManager, BuildsOnceThenWarnsAndCleansUp) {
    for (int k = 0; k < MSP_COUNT; ++k) SPELL_DESCRIPTORS[k].spellClass = SPC_BLESS;
    iSpellMgr mgr;
    testing_support::LogCapture log;
    mgr.InitSpells();
    const iBaseSpell* first = mgr.Spell(0);
    // The second call warns and leaves the first objects in place, so pointers handed out earlier
    // stay valid.
    mgr.InitSpells();
    EXPECT_EQ(mgr.Spell(0), first);
    EXPECT_EQ(mgr.Count(), static_cast<size_t>(MSP_COUNT));
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "resources_manager"), 1u);

    mgr.Cleanup();
    EXPECT_EQ(mgr.Count(), 0u);
    mgr.Cleanup();  // an empty manager: nothing to do
    EXPECT_EQ(mgr.Count(), 0u);
}

TEST_F(SpellManager, TheItemManagerBuildsItsSpells) {
    SPELL_DESCRIPTORS[MSP_HASTE].spellClass = SPC_BLESS;
    ItemMgr().InitSpells();
    EXPECT_EQ(ItemMgr().SpellMgr().Count(), static_cast<size_t>(MSP_COUNT));
    ASSERT_NE(ItemMgr().SpellMgr().Spell(MSP_HASTE), nullptr);
}

}  // namespace

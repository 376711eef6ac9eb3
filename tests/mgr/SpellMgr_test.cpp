/*
 * Checks that a spell manager asks a factory for one spell per id, in id order, counts a null
 * result as an entry, builds a single time and can be emptied twice. The factory notes each
 * request in a shared list that the fixture clears before each test, so a test reads the list to
 * learn what was asked. The item manager's own spell manager then goes through the same build,
 * which fails with an error until a factory has been set.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mgr/ItemMgr.h"
#include "mgr/SpellMgr.h"
#include "support/LogCapture.h"

namespace {

// The spell classes are the battle layer's (their tests build real ones); here the
// factory only records what it is asked for and builds nothing.
std::vector<int> g_asked;
iBaseSpell* RecordingFactory(MAGIC_SPELL spell) {
    g_asked.push_back(spell);
    return nullptr;
}

class SpellManager : public ::testing::Test {
protected:
    void SetUp() override {
        g_asked.clear();
        ResetItemMgr();
    }
    void TearDown() override { ResetItemMgr(); }
};

TEST_F(SpellManager, AsksTheFactoryForEverySpellInOrderAndKeepsNullEntries) {
    iSpellMgr mgr;
    mgr.InitSpells(&RecordingFactory);
    ASSERT_EQ(g_asked.size(), static_cast<size_t>(MSP_COUNT));
    for (int k = 0; k < MSP_COUNT; ++k) EXPECT_EQ(g_asked[k], k);
    EXPECT_EQ(mgr.Count(), static_cast<size_t>(MSP_COUNT));
    // Starts at -1 and ends at MSP_COUNT, one step outside each end of the table, so ids out of
    // range must give null as well.
    for (int k = -1; k <= MSP_COUNT; ++k) EXPECT_EQ(mgr.Spell(k), nullptr) << k;
}

TEST_F(SpellManager, BuildsOnceAndRefusesAMissingFactory) {
    iSpellMgr mgr;
    testing_support::LogCapture log;
    mgr.InitSpells(nullptr);
    EXPECT_EQ(mgr.Count(), 0u);
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "resources_manager"), 1u);

    mgr.InitSpells(&RecordingFactory);
    // Emptied here so that any request made by the second InitSpells would show.
    g_asked.clear();
    mgr.InitSpells(&RecordingFactory);
    EXPECT_TRUE(g_asked.empty());
    EXPECT_EQ(mgr.Count(), static_cast<size_t>(MSP_COUNT));
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, "resources_manager"), 1u);

    mgr.Cleanup();
    EXPECT_EQ(mgr.Count(), 0u);
    mgr.Cleanup();  // an empty manager: nothing to do
    EXPECT_EQ(mgr.Count(), 0u);
}

TEST_F(SpellManager, TheItemManagerBuildsWithTheFactoryItWasGiven) {
    testing_support::LogCapture log;
    ItemMgr().InitSpells();
    EXPECT_EQ(ItemMgr().SpellMgr().Count(), 0u);
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR), 1u);

    ItemMgr().SetSpellFactory(&RecordingFactory);
    ItemMgr().InitSpells();
    EXPECT_EQ(g_asked.size(), static_cast<size_t>(MSP_COUNT));
    EXPECT_EQ(ItemMgr().SpellMgr().Count(), static_cast<size_t>(MSP_COUNT));
}

}  // namespace

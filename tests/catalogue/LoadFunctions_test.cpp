// What every game-data load function of the descriptor tables shares: its messages,
// and a file it cannot read leaving the tables as they were.
#include <gtest/gtest.h>

#include <functional>

#include "ReaderTestSupport.h"
#include "catalogue/CreaturesReader.h"
#include "catalogue/InitResReader.h"
#include "catalogue/MoveCostReader.h"
#include "catalogue/SecSkillsReader.h"
#include "catalogue/ShipsReader.h"
#include "catalogue/SndMapReader.h"
#include "catalogue/SpellsReader.h"
#include "core/Descriptors.h"

namespace {

using testing_support::FixturePath;
using testing_support::LogCapture;

struct LoadCase {
    const char* name;
    bool (*load)(const iWideString&);
    const char* group;
    std::function<void()> mark;  // leaves a value in the tables the file fills
    std::function<bool()> marked;
};

std::vector<LoadCase> Cases() {
    return {
        {"spells", xmlSpellsLoadFromFile, "spells_loading", [] { SPELL_DESCRIPTORS[3].cost = 17; },
         [] { return SPELL_DESCRIPTORS[3].cost == 17; }},
        {"move_cost", xmlMoveCostLoadFromFile, "movecost_loading", [] { SURF_MOVE_COST[1] = 17; },
         [] { return SURF_MOVE_COST[1] == 17; }},
        {"initial_resources", xmlInitResLoadFromFile, "intitial_resources_loading",
         [] { INITIAL_RESOURCES[0][0][MINERAL_GOLD] = 17; },
         [] { return INITIAL_RESOURCES[0][0][MINERAL_GOLD] == 17; }},
        {"secskills", xmlSecSkillsLoadFromFile, "secskills_loading", [] { SEKSKILL_DESC[2].levels[0].amount = 17; },
         [] { return SEKSKILL_DESC[2].levels[0].amount == 17; }},
        {"ships", xmlShipsLoadFromFile, "ships_loading", [] { SHIP_TYPE_DESC[0].id = L"kept"; },
         [] { return SHIP_TYPE_DESC[0].id == L"kept"; }},
        {"creatures", xmlCreaturesLoadFromFile, "creatures_loading", [] { CREAT_DESC[1].perks = 17; },
         [] { return CREAT_DESC[1].perks == 17u; }},
        {"soundmap", xmlSndMapLoadFromFile, "soundmap_loading", [] { SURF_MUSIC[3].push(L"kept"); },
         [] { return SURF_MUSIC[3].size() == 1 && COMBAT_MUSIC.empty(); }},
    };
}

class LoadFunctions : public reader_tests::GlobalTablesTest {};

TEST_F(LoadFunctions, UnreadableFileFailsAndLeavesTheTables) {
    const std::string files[] = {FixturePath("no_such_folder/missing.xml"), FixturePath("xml_reader/mismatched.xml"),
                                 FixturePath("xml_reader/empty.xml")};
    for (const LoadCase& c : Cases()) {
        for (const std::string& file : files) {
            SCOPED_TRACE(std::string(c.name) + " on " + file);
            ResetDescriptorTables();
            c.mark();
            LogCapture log;
            EXPECT_FALSE(c.load(iWideString(file)));
            EXPECT_TRUE(c.marked());
            const auto& records = log.Records();
            ASSERT_EQ(records.size(), 2u) << log.Dump();
            EXPECT_EQ(records[0].group, c.group);
            EXPECT_EQ(records[0].level, logkit::LEVEL_INFO);
            EXPECT_EQ(records[0].message, "Loading from " + file);
            EXPECT_EQ(records[1].group, c.group);
            EXPECT_EQ(records[1].level, 24);
            EXPECT_EQ(records[1].message, "...failed");
        }
    }
}

TEST_F(LoadFunctions, RootOfAnotherFileChangesNothing) {
    // Every reader matches whole paths from its own root.
    for (const LoadCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ResetDescriptorTables();
        c.mark();
        LogCapture log;
        EXPECT_TRUE(c.load(iWideString(FixturePath("move_cost/other_root.xml"))));
        EXPECT_TRUE(c.marked());
        EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    }
}

}  // namespace

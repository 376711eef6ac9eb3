// What every game-data load function of the descriptor tables shares: its messages,
// and a file it cannot read leaving the tables as they were.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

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

// One row per load function, so that the tests can run the same checks on all of them. The marked
// function answers whether the value left by mark is still there, which is how an unwanted write
// or clearing shows.
struct LoadCase {
    const char* name;
    bool (*load)(const iWideString&);
    const char* group;
    std::function<void()> mark;  // leaves a value in the tables the file fills
    std::function<bool()> marked;
};

// The group strings are compared with the logged ones and must match them letter for letter. The
// sound map row also requires COMBAT_MUSIC to be empty, so a load that adds music there is noticed
// although the marker itself sits in another table.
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
    // Each file is paired with the reason the log must give. With seven load functions this makes
    // 21 failing loads.
    const std::pair<std::string, std::string> files[] = {
        {FixturePath("no_such_folder/missing.xml"), "the file cannot be read"},
        {FixturePath("xml_reader/mismatched.xml"), "Start-end tags mismatch at line 1, column 16"},
        {FixturePath("xml_reader/empty.xml"), "the file is empty"}};
    for (const LoadCase& c : Cases()) {
        for (const auto& [file, reason] : files) {
            SCOPED_TRACE(std::string(c.name) + " on " + file);
            // Needed in every round: the sound map marker is pushed onto a list, and without the
            // reset the second file would find two entries where marked expects one.
            ResetDescriptorTables();
            c.mark();
            LogCapture log;
            EXPECT_FALSE(c.load(iWideString(file)));
            EXPECT_TRUE(c.marked());
            reader_tests::ExpectLoadFailure(log, c.group, file, reason);
        }
    }
}

TEST_F(LoadFunctions, RootOfAnotherFileChangesNothing) {
    // Every reader matches whole paths from its own root.
    for (const LoadCase& c : Cases()) {
        // Names the row in a failure message, since the checks below are the same lines for each
        // load function.
        SCOPED_TRACE(c.name);
        ResetDescriptorTables();
        c.mark();
        LogCapture log;
        // The file is well formed, so the load reports success: the result tells whether the file
        // could be read, not whether anything in it matched. Elements that match no path pass
        // without a warning or an error.
        EXPECT_TRUE(c.load(iWideString(FixturePath("move_cost/other_root.xml"))));
        EXPECT_TRUE(c.marked());
        EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    }
}

}  // namespace

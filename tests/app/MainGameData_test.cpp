// The main job reads every game-data file in the game's order and reports, file by file,
// what it loaded: with the bundled data every file loads and the run succeeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "AppRunner.h"
#include "support/TempDir.h"

namespace {

using testing_support::RunApp;

// Walks the console with one cursor: each search starts where the last match was found, so a file
// loaded before its turn lies behind the cursor and counts as missing. Files outside the list may
// come between two entries without failing the walk.
TEST(MainJobGameData, ReadsEveryFileInTheGamesOrderAndReportsEach) {
    testing_support::TempDir home;
    int status = 0;
    const std::string console = RunApp(home.Path().string(), testing_support::BundledPath(""), status);
    ASSERT_TRUE(WIFEXITED(status)) << console;
    EXPECT_EQ(WEXITSTATUS(status), 0) << console;

    // Each file's task, then the line on what it loaded.
    struct File {
        const char* name;
        // Null where only the file's place in the order is checked.
        const char* report;
    };
    const std::vector<File> files = {
        {"spells", nullptr},
        {"castle_constructions", nullptr},
        {"castle_constructions_sprites", nullptr},
        {"creatures", nullptr},
        {"hero_skills", "{vd} hero skills: 7 hero types weighted, 30 ultimate bonuses, 14 army groups"},
        {"initial_resources", nullptr},
        {"move_cost", nullptr},
        {"secskills", nullptr},
        {"spriteset", nullptr},
        {"avatars", nullptr},
        {"artifacts", "{vd} artifacts: 61 (levels 1-4: 16, 16, 16, 13)"},
        {"castles", "{vd} castles: 64 prototypes of 8 layouts"},
        {"combat_obstacles", "{vd} combat obstacles: 23 for 13 of 13 surfaces"},
        {"decorations", nullptr},
        {"heroes", "{vd} heroes: 56 of 7 hero types"},
        {"ownerables", "{vd} ownerables: 9"},
        {"path_elements", "{vd} path elements: 4 (2 roads, 1 rivers, 1 walls)"},
        {"ships", nullptr},
        {"soundmap", nullptr},
        {"mapitems", "{vd} map items: 5 ambient and 14 pick-up sounds for 9 item types"},
    };
    size_t at = 0;
    for (const File& f : files) {
        // The ".xml" in the searched text keeps names with a common start apart: without it
        // "castle_constructions" would also match the line of "castle_constructions_sprites".
        const size_t task = console.find(std::string("Loading xml file: xml/") + f.name + ".xml", at);
        // Must stop the test: with npos as the cursor, all later searches would fail too and hide
        // the first file out of place.
        ASSERT_NE(task, std::string::npos) << f.name << " in its place\n" << console;
        at = task;
        if (!f.report) continue;
        const size_t report = console.find(f.report, at);
        ASSERT_NE(report, std::string::npos) << f.report << "\n" << console;
        // Searching from task + 1 skips this file's own line and finds the next one. If no file
        // follows, find gives npos, the largest size_t, and the comparison holds.
        EXPECT_LT(report, console.find("Loading xml file", task + 1)) << f.name << ": reported before the next file";
        at = report;
    }
    // The search starts at the last report, so a summary printed before the map items were read
    // does not count.
    EXPECT_NE(console.find("{vd} Game data: 21 files loaded, 0 failed", at), std::string::npos) << console;
    EXPECT_NE(console.find("Loading texture: sprites/hero_portraits"), std::string::npos) << console;
}

TEST(MainJobGameData, BuildsTheSpellObjectsAfterTheSpellsFileAndTheSettings) {
    testing_support::TempDir home;
    int status = 0;
    const std::string console = RunApp(home.Path().string(), testing_support::BundledPath(""), status);
    ASSERT_TRUE(WIFEXITED(status)) << console;
    EXPECT_EQ(WEXITSTATUS(status), 0) << console;
    const size_t spells = console.find("Loading xml file: xml/spells.xml");
    const size_t settings = console.find("{vd} Settings: launch");
    const size_t objects = console.find("{vd} spell objects: 46 of 46 built\n");
    const size_t texts = console.find("{vd} Texts:");
    // Without this check a missing line would be npos, the largest size_t, and would pass as
    // coming after the spells and the settings. If one of those two is missing instead, its own
    // comparison fails.
    ASSERT_NE(objects, std::string::npos) << console;
    EXPECT_LT(spells, objects);
    EXPECT_LT(settings, objects);
    EXPECT_LT(objects, texts);
    // The objects are to be built once in a run, so the message of a repeated build must not
    // appear.
    EXPECT_EQ(console.find("Spell objects already built"), std::string::npos) << console;
}

}  // namespace

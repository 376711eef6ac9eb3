// The main job builds the renderer's sprite tables, the creature animations and the
// texture lists after the sprite set, loads the interface atlases, and reports them:
// with the bundled data and the generated atlases nothing is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include <sys/wait.h>

#include "AppRunner.h"
#include "support/TempDir.h"

namespace {

using testing_support::RunApp;

TEST(MainJobCaches, BuildsAndReportsTheCachesWithNothingMissing) {
    testing_support::TempDir home;
    int status = 0;
    const std::string console = RunApp(home.Path().string(), testing_support::BundledPath(""), status);
    ASSERT_TRUE(WIFEXITED(status)) << console;

    EXPECT_TRUE(std::regex_search(
        console, std::regex(R"(\{vd\} map sprites at [124]x: 52 tiles, 168 masks, 14 water-sand, 15 fog, 14 borders, )"
                            R"(grid yes, 504 heroes, 36 flags, 48\+48 ships, 18 paths, 5 holes; 0 missing)")))
        << console;
    EXPECT_TRUE(std::regex_search(
        console, std::regex(R"(\{vd\} creature animations: 137 creatures, \d+ slots, at [124]x 0 missing)")))
        << console;
    EXPECT_TRUE(std::regex_search(
        console, std::regex(R"(\{vd\} textures: 0 without an HD sheet; overland textures [124]x: [17])")))
        << console;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(console, m, std::regex(R"(\{vd\} Interface frames: (\d+) looked up, 0 missing)")))
        << console;
    EXPECT_GT(std::stoi(m[1]), 400);
    // The interface atlas of the idiom and the shared textures.
    EXPECT_TRUE(std::regex_search(console, std::regex(R"(\{vd\} Loading texture: sprites/ip(ad|hone)(-hd)?\.plist)")));
    EXPECT_TRUE(std::regex_search(console, std::regex(R"(\{vd\} Loading texture: sprites/battle(-hd)?\.plist)")));
    EXPECT_TRUE(std::regex_search(console, std::regex(R"(\{vd\} Loading texture: spellbook(-hd)?\.plist)")));
    // The creature animations come after the sprite set.
    const size_t spriteSet = console.find("Loading xml file: xml/spriteset.xml");
    const size_t units = console.find("{vd} Caching units done");
    ASSERT_NE(spriteSet, std::string::npos) << console;
    ASSERT_NE(units, std::string::npos) << console;
    EXPECT_LT(spriteSet, units);
    EXPECT_EQ(console.find("not found"), std::string::npos) << console;
    EXPECT_EQ(console.find("cannot be loaded"), std::string::npos) << console;
}

}  // namespace

// The headless game run playing the bundled maps: a few days on each with the save
// read back and written again unchanged, two weeks of computer turns on each from a few
// seeds, the same run twice giving the same game and another seed another one, and
// long runs whose heap stays flat once the computer players have settled.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "AppRunner.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using testing_support::BundledMap;
using testing_support::GameRun;
using testing_support::Lines;
using testing_support::PlayHeadless;
using testing_support::ReadFile;
using testing_support::TempDir;

const std::regex kDayLine(
    R"(day (\d+) \(week (\d+)\): players \d+, heroes \d+, castles \d+; (Red|Green|Blue|Cyan|Magenta|Yellow): )"
    R"(gold -?\d+, ore -?\d+, wood -?\d+, mercury -?\d+, gems -?\d+, crystal -?\d+, sulfur -?\d+(; live (\d+), objects (\d+))?)");

// A saved game with its save time taken out: the one thing two saves of one game
// may differ in.
std::string WithoutSaveTime(const std::string& path) {
    return std::regex_replace(ReadFile(path), std::regex(R"(SaveTime="\d+")"), "SaveTime=\"\"");
}

// The log lines at warning level or worse that the console shows.
std::vector<std::string> Problems(const std::string& output) {
    std::vector<std::string> found;
    const std::regex problem(R"([^:]+:\d+: (critical|error|warning): .*)");
    for (const std::string& line : Lines(output))
        if (std::regex_match(line, problem)) found.push_back(line);
    return found;
}

// ---- Playing the bundled maps -----------------------------------------------------------------

class HeadlessBundledMap : public ::testing::TestWithParam<std::string> {};

TEST_P(HeadlessBundledMap, PlaysAFewDaysAndItsSaveReadsBackAndWritesTheSame) {
    TempDir home;
    const std::string first = (home.Path() / "first.hsx").string();
    const GameRun played =
        PlayHeadless(home, {"--map", BundledMap(GetParam()), "--days", "3", "--seed", "11", "--save", first});
    ASSERT_EQ(played.status, 0) << played.output;
    EXPECT_EQ(Problems(played.output), std::vector<std::string>{});
    ASSERT_EQ(played.days.size(), 4u) << played.output;
    for (size_t i = 0; i < played.days.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(played.days[i], m, kDayLine)) << played.days[i];
        EXPECT_EQ(m[1].str(), std::to_string(i + 1));
        EXPECT_EQ(m[2].str(), "1");
    }

    const std::string second = (home.Path() / "second.hsx").string();
    const GameRun resaved = PlayHeadless(home, {"--map", first, "--days", "0", "--save", second});
    ASSERT_EQ(resaved.status, 0) << resaved.output;
    EXPECT_EQ(Problems(resaved.output), std::vector<std::string>{});
    EXPECT_EQ(resaved.days, std::vector<std::string>{played.days.back()});
    EXPECT_TRUE(WithoutSaveTime(first) == WithoutSaveTime(second)) << "the save changed on its way through a load";
}

INSTANTIATE_TEST_SUITE_P(, HeadlessBundledMap, ::testing::Values("twin_isles.hmx", "rb.hmx", "great_realm.hmx"),
                         [](const auto& info) { return info.param.substr(0, info.param.find('.')); });

// ---- Two weeks of computer turns --------------------------------------------------------------

struct TwoWeeks {
    const char* map;
    uint32_t seed;
    bool twice;  // played again from the same seed: the save must be the same
};

void PrintTo(const TwoWeeks& c, std::ostream* os) {
    *os << c.map << " from seed " << c.seed << (c.twice ? ", twice" : "");
}

class HeadlessTwoWeeks : public ::testing::TestWithParam<TwoWeeks> {};

// The computer players explore, take objects, fight, hire and end their turns
// themselves: a turn that reaches the run's guard fails it with an error.
TEST_P(HeadlessTwoWeeks, TheComputerPlayersEndEveryTurnAndASeedGivesOneGame) {
    const TwoWeeks& c = GetParam();
    TempDir home;
    const std::string seed = std::to_string(c.seed);
    const std::string first = (home.Path() / "first.hsx").string();
    const GameRun played =
        PlayHeadless(home, {"--map", BundledMap(c.map), "--days", "14", "--seed", seed, "--save", first});
    ASSERT_EQ(played.status, 0) << played.output;
    EXPECT_EQ(Problems(played.output), std::vector<std::string>{});
    ASSERT_FALSE(played.days.empty());
    EXPECT_TRUE(std::regex_search(played.days.back(), std::regex("^day 15 \\(week 3\\)"))) << played.days.back();
    if (!c.twice) return;
    const std::string second = (home.Path() / "second.hsx").string();
    const GameRun again =
        PlayHeadless(home, {"--map", BundledMap(c.map), "--days", "14", "--seed", seed, "--save", second});
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(again.days, played.days);
    EXPECT_TRUE(WithoutSaveTime(first) == WithoutSaveTime(second)) << "two runs of one seed differ";
}

INSTANTIATE_TEST_SUITE_P(, HeadlessTwoWeeks,
                         ::testing::Values(TwoWeeks{"twin_isles.hmx", 1, true}, TwoWeeks{"twin_isles.hmx", 2, false},
                                           TwoWeeks{"twin_isles.hmx", 3, false}, TwoWeeks{"rb.hmx", 1, true},
                                           TwoWeeks{"rb.hmx", 2, false}, TwoWeeks{"rb.hmx", 3, false},
                                           TwoWeeks{"great_realm.hmx", 1, true}, TwoWeeks{"great_realm.hmx", 2, false}),
                         [](const auto& info) {
                             const std::string map = info.param.map;
                             return map.substr(0, map.find('.')) + "_seed" + std::to_string(info.param.seed);
                         });

TEST(HeadlessPlay, TheSameMapSeedAndDaysGiveTheSameGameAndAnotherSeedAnotherOne) {
    TempDir home;
    const std::string a = (home.Path() / "a.hsx").string();
    const std::string b = (home.Path() / "b.hsx").string();
    const GameRun one = PlayHeadless(home, {"--map", BundledMap("rb.hmx"), "--days", "8", "--seed", "5", "--save", a});
    const GameRun two = PlayHeadless(home, {"--map", BundledMap("rb.hmx"), "--days", "8", "--seed", "5", "--save", b});
    ASSERT_EQ(one.status, 0) << one.output;
    ASSERT_EQ(two.status, 0) << two.output;
    EXPECT_EQ(one.days.size(), 9u);
    EXPECT_EQ(one.days, two.days);
    EXPECT_TRUE(WithoutSaveTime(a) == WithoutSaveTime(b)) << "two runs of one game differ";

    const std::string c = (home.Path() / "c.hsx").string();
    const GameRun three =
        PlayHeadless(home, {"--map", BundledMap("rb.hmx"), "--days", "8", "--seed", "6", "--save", c});
    ASSERT_EQ(three.status, 0) << three.output;
    EXPECT_FALSE(WithoutSaveTime(a) == WithoutSaveTime(c)) << "the seed does not reach the game";
}

// ---- Long runs: the heap stays flat once the computer players have settled ---------------------

struct LongRun {
    const char* map;
    int days;
    size_t from;          // the day whose line starts the measured span (0 is the first line)
    double allowedBytes;  // growth on days that brought no new object
    bool optimizedOnly;   // too slow for a Debug build
};

void PrintTo(const LongRun& c, std::ostream* os) {
    *os << c.map << " for " << c.days << " days from day " << c.from + 1;
}

class HeadlessLongRun : public ::testing::TestWithParam<LongRun> {};

// The computer players' state grows while they explore and learn, and the path
// finder keeps buffers as large as its largest search; by the measured span that has
// settled. From then on the heap grows only with the map's objects (a month of creature
// doubles brings new guards): growth on a day that brought none would be a leak.
// Objects taken off the map give back what they held.
TEST_P(HeadlessLongRun, EndsCleanlyWithTheHeapFlatOnceThePlayersHaveSettled) {
    const LongRun& c = GetParam();
#ifdef VD_SANITIZED_BUILD
    GTEST_SKIP() << "the long runs take too long under the sanitizers; the plain builds run them";
#endif
#ifndef NDEBUG
    if (c.optimizedOnly) GTEST_SKIP() << "a Debug build takes ten minutes over this run; an optimized build runs it";
#endif
    TempDir home;
    const GameRun run =
        PlayHeadless(home, {"--map", BundledMap(c.map), "--days", std::to_string(c.days), "--report-memory"});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Problems(run.output), std::vector<std::string>{});
    ASSERT_EQ(run.days.size(), static_cast<size_t>(c.days) + 1) << run.output;
    std::vector<double> live, objects;
    for (const std::string& line : run.days) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, kDayLine)) << line;
        ASSERT_TRUE(m[4].matched) << line;
        live.push_back(std::stod(m[5].str()));
        objects.push_back(std::stod(m[6].str()));
    }
    constexpr double kKiB = 1024;
    double unexplained = 0;
    for (size_t day = c.from + 1; day < live.size(); ++day)
        if (objects[day] == objects[day - 1] && live[day] > live[day - 1]) unexplained += live[day] - live[day - 1];
    EXPECT_LE(unexplained, c.allowedBytes) << "the heap grew on days that brought no new object";
    const double newObjects = std::max(0.0, objects.back() - objects[c.from]);
    EXPECT_LE(live.back() - live[c.from], c.allowedBytes + newObjects * kKiB)
        << "live heap on day " << c.from + 1 << ": " << live[c.from] << " bytes, on day " << live.size() << ": "
        << live.back() << ", with " << newObjects << " more objects";
}

// rb.hmx settles within six weeks and then holds its heap to the byte: a leak of a few
// dozen bytes a turn shows. On the largest map the players' sight keeps growing for
// longer: each player keeps as many fog-change nodes as its widest refresh listed, and
// a hero that scouts further, or a castle taken, raises that by a few tens of KiB,
// bounded by the map's cells.
INSTANTIATE_TEST_SUITE_P(, HeadlessLongRun,
                         ::testing::Values(LongRun{"rb.hmx", 120, 60, 1024, false},
                                           LongRun{"great_realm.hmx", 200, 100, 160 * 1024, true}),
                         [](const auto& info) {
                             const std::string map = info.param.map;
                             return map.substr(0, map.find('.')) + "_" + std::to_string(info.param.days) + "days";
                         });

}  // namespace

// The headless game run of the executable: its arguments and its failures, each with
// its logged error and a non-zero status.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppRunner.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using testing_support::BundledMap;
using testing_support::GameRun;
using testing_support::PlayHeadless;
using testing_support::TempDir;

// ---- Arguments and failures -------------------------------------------------------------------

struct BadArguments {
    std::vector<std::string> args;
    // The text expected after the "vendaria: " prefix, up to the end of its line.
    std::string message;
};

TEST(HeadlessGame, BadArgumentsEndTheRunWithStatusTwoAndSayWhy) {
    const std::string map = BundledMap("rb.hmx");
    // The values sit at the edges of what is allowed. "2x" starts with a digit, so a parser that
    // stopped at the first bad character would take it as 2. 4294967296 is one past the greatest
    // 32-bit number and would wrap round to 0 if it were cut to 32 bits.
    const std::vector<BadArguments> cases = {
        {{"--days", "3"}, "--days, --save, --seed and --report-memory need --map"},
        {{"--map"}, "--map needs a value"},
        {{"--map", map, "--days", "-1"}, "--days takes a number of days from 0 to 100000, not -1"},
        {{"--map", map, "--days", "2x"}, "--days takes a number of days from 0 to 100000, not 2x"},
        {{"--map", map, "--seed", "0"}, "--seed takes a number from 1 to 4294967295, not 0"},
        {{"--map", map, "--seed", "4294967296"}, "--seed takes a number from 1 to 4294967295, not 4294967296"},
        {{"--map", map, "--window"}, "a game from --map runs headless; --window does not go with it"},
        {{"--map", map, "--save", ""}, "--save needs a file name"},
    };
    TempDir home;
    for (const BadArguments& c : cases) {
        const GameRun run = PlayHeadless(home, c.args);
        // Status 2 is for arguments that make no sense; a file that cannot be played or saved ends
        // with 1 in the next test.
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find("vendaria: " + c.message + "\n"), std::string::npos) << run.output;
        // No day was reported, so the run ended before a game was played.
        EXPECT_TRUE(run.days.empty());
    }
}

TEST(HeadlessGame, AFileThatCannotBePlayedOrSavedFailsWithItsLoggedError) {
    TempDir home;
    const std::string missing = (home.Path() / "nowhere.hmx").string();
    const std::string missingSave = (home.Path() / "nowhere.hsx").string();
    // The content looks like a map but the name ends in .txt, so the refusal must come from the
    // extension.
    const std::string text = home.Write("notes.txt", "<Map/>");
    const std::string folder = (home.Path() / "maps.hmx").string();
    // The folder's name ends in .hmx, so its extension alone would not get it refused as a map. It
    // also serves as a save target further down.
    std::filesystem::create_directories(folder);
    const std::string pipe = (home.Path() / "pipe.hsx").string();
    // Opening a pipe for writing normally blocks until something reads it, so a save that did not
    // look at the kind of file first could hang here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"--map", missing}, "the map " + missing + " does not exist"},
        {{"--map", missingSave}, "the saved game " + missingSave + " does not exist"},
        {{"--map", folder}, "the map " + folder + " is a folder, not a file"},
        {{"--map", text}, text + " is neither a map (.hmx) nor a saved game (.hsx)"},
        {{"--map", BundledMap("twin_isles.hmx"), "--days", "0", "--save", (home.Path() / "no/such/dir/a.hsx").string()},
         "failed saving game to file: " + (home.Path() / "no/such/dir/a.hsx").string()},
        {{"--map", BundledMap("twin_isles.hmx"), "--days", "0", "--save", pipe},
         "XML file not written (not a regular file: " + pipe + "), the previous file is kept: " + pipe},
        {{"--map", BundledMap("twin_isles.hmx"), "--days", "0", "--save", folder},
         "XML file not written (not a regular file: " + folder + "), the previous file is kept: " + folder},
    };
    for (const Case& c : cases) {
        const GameRun run = PlayHeadless(home, c.args);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(": error: {vd} " + c.error + "\n"), std::string::npos) << run.output;
    }
    struct stat info {};
    // lstat looks at the path itself. A save that put a new file in the pipe's place would leave a
    // regular file and fail the check below.
    ASSERT_EQ(::lstat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe is left a pipe";
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(HeadlessGame, ASaveNamedByALinkLandsInTheFileTheLinkNames) {
    TempDir home;
    const std::string real = home.Write("saves/real.hsx", "an older save");
    const std::string link = (home.Path() / "link.hsx").string();
    // The target is relative and is resolved from the link's own folder, not from the folder the
    // game runs in.
    std::filesystem::create_symlink("saves/real.hsx", link);
    const GameRun run = PlayHeadless(home, {"--map", BundledMap("twin_isles.hmx"), "--days", "0", "--save", link});
    ASSERT_EQ(run.status, 0) << run.output;
    // A save that renamed its new file over the path it was given would turn the link into a
    // regular file and leave the older save untouched.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::read_symlink(link), "saves/real.hsx");
    EXPECT_NE(testing_support::ReadFile(real).find("<Map>"), std::string::npos) << "the save replaced the older one";
}

// A day read out of range would have been a day near the end of the counter, past
// which no day of the run could come.
TEST(HeadlessGame, ASaveWhoseDayIsOutOfRangeStartsOnTheFirstAndPlaysTheDaysAsked) {
    TempDir home;
    const std::string saved = (home.Path() / "saved.hsx").string();
    // With 0 days the game is saved as it starts, which gives a valid file on day 1 to alter.
    ASSERT_EQ(PlayHeadless(home, {"--map", BundledMap("twin_isles.hmx"), "--days", "0", "--save", saved}).status, 0);
    std::string text = testing_support::ReadFile(saved);
    const size_t day = text.find(" Day=\"1\"");
    ASSERT_NE(day, std::string::npos);
    // The 8 characters replaced are the space, Day, the equals sign, and the 1 with its two
    // quotes. The leading space keeps a longer attribute name that merely ends in Day from
    // matching.
    text.replace(day, 8, " Day=\"-1\"");
    home.Write("saved.hsx", text);
    const GameRun run = PlayHeadless(home, {"--map", saved, "--days", "2"});
    ASSERT_EQ(run.status, 0) << run.output;
    // Two days played give three reports: day 1 at the start, then days 2 and 3.
    ASSERT_EQ(run.days.size(), 3u) << run.output;
    // rfind with position 0 tests only the start of the line, and the space after the number keeps
    // day 10 from passing as day 1.
    EXPECT_EQ(run.days.front().rfind("day 1 ", 0), 0u) << run.days.front();
    EXPECT_EQ(run.days.back().rfind("day 3 ", 0), 0u) << run.days.back();
    EXPECT_NE(run.output.find(": warning: {vd} " + saved + ": day -1 out of 1 to 2147483647: 1 taken\n"),
              std::string::npos)
        << run.output;
}

}  // namespace

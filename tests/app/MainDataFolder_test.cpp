// The data folder of the run: a relative one works from any working folder, and a
// wrong one ends the run at once with one line and status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include <sys/wait.h>

#include "AppRunner.h"
#include "support/TempDir.h"

namespace {

using testing_support::AppRun;
using testing_support::RunApp;

namespace fs = std::filesystem;

// The data folder as one canonical path with no closing slash. The first test compares it,
// followed directly by a line end, with the folder the run prints, so a slash left on the end
// would break the match. The size check keeps a bare "/" whole.
std::string BundledFolder() {
    std::string path = fs::weakly_canonical(testing_support::BundledPath("")).string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

TEST(MainDataFolder, ARelativeFolderIsTakenFromTheFolderTheRunStartsIn) {
    testing_support::TempDir elsewhere;
    // Canonical like the bundled folder, so the ".." steps are counted between real folders and
    // not through a symbolic link to the temporary folder.
    const std::string cwd = fs::weakly_canonical(elsewhere.Path()).string();
    const std::string relative = fs::relative(BundledFolder(), cwd).string();
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // path begins with "..". An absolute path would load from anywhere and prove nothing about the
    // working folder.
    ASSERT_EQ(relative.rfind("..", 0), 0u) << relative;

    struct Case {
        const char* how;
        AppRun run;
    };
    testing_support::TempDir home;
    // The second case passes no arguments at all, so the environment variable alone names the
    // folder.
    const Case cases[] = {
        {"--data", AppRun{home.Path().string(), {"--data", relative}, cwd}},
        {"VENDARIA_DATA", AppRun{home.Path().string(), {}, cwd, {}, {"VENDARIA_DATA=" + relative}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        int status = 0;
        const std::string console = RunApp(c.run, status);
        ASSERT_TRUE(WIFEXITED(status)) << console;
        EXPECT_EQ(WEXITSTATUS(status), 0) << console;
        // The run must print the resolved folder although it was given a relative one.
        EXPECT_NE(console.find("{vd} Resources: " + BundledFolder() + "\n"), std::string::npos) << console;
        // The language files are found through the root once more after the lookup.
        EXPECT_EQ(console.find("cannot read language file"), std::string::npos) << console;
        EXPECT_TRUE(std::regex_search(console, std::regex(R"(\{vd\} Texts: \d+ keys in 9 languages)"))) << console;
        EXPECT_NE(console.find("Game data: 21 files loaded, 0 failed"), std::string::npos) << console;
    }
}

TEST(MainDataFolder, AWrongFolderEndsTheRunAtOnceWithOneLine) {
    testing_support::TempDir scratch;
    const std::string base = fs::weakly_canonical(scratch.Path()).string();
    // This folder exists and has lng/, so the missing xml/ is the one thing left to complain of.
    fs::create_directories(scratch.Path() / "no_xml" / "lng");
    scratch.Write("a_file", "x");
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    // Relative arguments count from the run's working folder, here base: "missing/./deeper" is
    // reported as base + "/missing/deeper", with the dot step gone. An empty value and an absent
    // one are different errors.
    const Case cases[] = {
        {{"--data", base + "/missing"}, "vendaria: data folder does not exist: " + base + "/missing"},
        {{"--data", "missing/./deeper"}, "vendaria: data folder does not exist: " + base + "/missing/deeper"},
        {{"--data", base + "/no_xml"}, "vendaria: data folder has no xml/ folder: " + base + "/no_xml"},
        {{"--data", "a_file"}, "vendaria: data folder is not a folder: " + base + "/a_file"},
        {{"--data", ""}, "vendaria: no data folder given"},
        {{"--data"}, "vendaria: --data needs a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new home for each case, so a logs folder found below could only come from this run.
        testing_support::TempDir home;
        AppRun run{home.Path().string(), c.args, base};
        run.withStderr = true;
        int status = 0;
        const std::string console = RunApp(run, status);
        ASSERT_TRUE(WIFEXITED(status)) << console;
        EXPECT_EQ(WEXITSTATUS(status), 2);
        // Equality, not a search: a second line of output fails the case.
        EXPECT_EQ(console, c.line + "\n");
        // It stopped before logging started.
        EXPECT_FALSE(fs::exists(home.Path() / "vendaria" / "logs"));
    }
}

}  // namespace

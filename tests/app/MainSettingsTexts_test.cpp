// The main job's settings and texts, end to end: the real store file in the library
// folder and the language files of a data folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include "AppRunner.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunApp;
using testing_support::ShellQuote;

namespace fs = std::filesystem;

// The number of the "Texts: %d keys in %d languages" report, or -1 without one.
int ReportedKeys(const std::string& console, int& languages) {
    std::smatch m;
    // Without a report languages keeps the caller's value. The callers set it to 0 first, so their
    // check of the language count fails along with the one on the keys.
    if (!std::regex_search(console, m, std::regex(R"(\{vd\} Texts: (\d+) keys in (\d+) languages)"))) return -1;
    languages = std::stoi(m[2]);
    return std::stoi(m[1]);
}

// Both runs share one home: the second has to read the store the first one wrote, and count on
// from it.
TEST(MainJobSettingsAndTexts, LoadsEveryLanguageAndCountsTheLaunches) {
    testing_support::TempDir home;
    const fs::path data = testing_support::BundledPath("");
    int status = 0;
    std::string console = RunApp(home.Path(), data, status);
    ASSERT_TRUE(WIFEXITED(status)) << console;
    EXPECT_NE(console.find("{vd} Settings: launch 1, 31 key bindings"), std::string::npos) << console;
    int languages = 0;
    // This call also fills languages, so it has to come before the check on it.
    EXPECT_GT(ReportedKeys(console, languages), 900) << console;
    EXPECT_EQ(languages, 9);
    EXPECT_EQ(console.find("cannot read language file"), std::string::npos) << console;

    console = RunApp(home.Path(), data, status);
    // The comma ends the number, so launch 20 would not pass for launch 2.
    EXPECT_NE(console.find("{vd} Settings: launch 2,"), std::string::npos) << console;
    const std::string store = ReadFile(home.Path() / "vendaria" / "library" / "settings.xml");
    EXPECT_NE(store.find("<int key=\"launchcount\" value=\"2\""), std::string::npos) << store;
}

TEST(MainJobSettingsAndTexts, AMissingLanguageFileIsReportedAndTheRestLoads) {
    testing_support::TempDir home;
    testing_support::TempDir data;
    fs::create_directories(data.Path() / "lng");
    // Left empty, but needed: a data folder without xml/ ends the run before any language file is
    // read.
    fs::create_directories(data.Path() / "xml");
    for (const auto& entry : fs::directory_iterator(testing_support::BundledPath("lng"))) {
        // One of the nine languages is left out, which gives the count of 8 expected below.
        if (entry.path().filename() != "slovak.txt")
            fs::copy_file(entry.path(), data.Path() / "lng" / entry.path().filename());
    }
    int status = 0;
    const std::string console = RunApp(home.Path(), data.Path(), status);
    ASSERT_TRUE(WIFEXITED(status)) << console;
    EXPECT_NE(WEXITSTATUS(status), 0);
    // The pattern asks for the error level and the file's path together, so a milder message or
    // one about another language does not pass.
    EXPECT_TRUE(std::regex_search(console, std::regex(R"(error: \{vd\} cannot read language file: .*lng/slovak\.txt)")))
        << console;
    int languages = 0;
    EXPECT_GT(ReportedKeys(console, languages), 900) << console;
    EXPECT_EQ(languages, 8);
}

TEST(MainJobSettingsAndTexts, ADamagedStoreFileIsKeptAndTheStartGoesOn) {
    testing_support::TempDir home;
    const fs::path library = home.Path() / "vendaria" / "library";
    fs::create_directories(library);
    // Cut off inside the value, so it is not well-formed XML. The 4 tells the outcomes apart: a
    // start that still used it would not report launch 1.
    const std::string damaged = "<store><int key=\"launchcount\" value=\"4";
    // The stream is a temporary, closed at the end of this statement, so the whole text is in the
    // file before the run starts. It does not create folders, hence the call above.
    std::ofstream(library / "settings.xml", std::ios::binary) << damaged;

    int status = 0;
    const std::string console = RunApp(home.Path(), testing_support::BundledPath(""), status);
    ASSERT_TRUE(WIFEXITED(status)) << console;
    EXPECT_NE(console.find("settings.xml is unusable"), std::string::npos) << console;
    EXPECT_NE(console.find("{vd} Settings: launch 1,"), std::string::npos) << console;
    // The damaged text is kept byte for byte under another name, while a new store with a count of
    // 1 takes its place.
    EXPECT_EQ(ReadFile(library / "settings.xml.bad"), damaged);
    EXPECT_NE(ReadFile(library / "settings.xml").find("value=\"1\""), std::string::npos);
}

}  // namespace

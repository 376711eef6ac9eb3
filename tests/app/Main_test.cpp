#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "AppRunner.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using testing_support::Lines;
using testing_support::ReadFile;
using testing_support::RunApp;
using testing_support::ShellQuote;

namespace fs = std::filesystem;

TEST(MainJob, StartsLoggingToTheConsoleAndTheLogFile) {
    testing_support::TempDir home;
    const fs::path base = home.Path() / "vendaria";
    testing_support::TempDir data;  // no game files in its xml/: the start still logs
    fs::create_directories(data.Path() / "xml");
    int status = 0;
    const std::string console = RunApp(home.Path().string(), data.Path().string(), status);
    ASSERT_TRUE(WIFEXITED(status)) << console;

    std::vector<fs::path> logs;
    if (fs::exists(base / "logs"))
        for (const auto& e : fs::directory_iterator(base / "logs")) logs.push_back(e.path());
    ASSERT_EQ(logs.size(), 1u) << console;
    const std::string name = logs[0].filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(vd_\d\d-\d\d-\d\d \d\d-\d\d\.log)"))) << name;

    const std::string file = ReadFile(logs[0]);
    EXPECT_EQ(console, file);
    const std::vector<std::string> lines = Lines(file);
    ASSERT_GE(lines.size(), 2u) << file;
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(src/core/LogMgr\.cpp:\d+: info: \{vd\} Logging to file: .*)")))
        << lines[0];
    EXPECT_NE(lines[0].find(logs[0].string()), std::string::npos) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1],
                                 std::regex(R"(.*app/main\.cpp:\d+: info: \{vd\} Vendaria starting up, version: .+)")))
        << lines[1];
    // Every line has the layout and one of the written groups.
    const std::regex layout(
        R"([^:]+:\d+: (critical|error|warning|info|debug): \{(vd|centering|world_render|creatures_loading|device_probing|engine_core)\} .*)");
    for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, layout)) << line;

    // A clean end leaves no running marker.
    EXPECT_TRUE(fs::is_directory(base / "library"));
    EXPECT_FALSE(fs::exists(base / "library" / "vd_running"));
}

}  // namespace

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
    EXPECT_TRUE(std::regex_match(
        lines[1], std::regex(R"(.*src/game/AppDelegate\.cpp:\d+: info: \{vd\} Vendaria starting up, version: .+)")))
        << lines[1];
    // Every line has the layout and one of the written groups.
    const std::regex layout(
        R"([^:]+:\d+: (critical|error|warning|info|debug): \{(vd|centering|world_render|creatures_loading|device_probing|engine_core)\} .*)");
    for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, layout)) << line;

    // A clean end leaves no running marker.
    EXPECT_TRUE(fs::is_directory(base / "library"));
    EXPECT_FALSE(fs::exists(base / "library" / "vd_running"));
}

TEST(MainJob, TheHeadlessStartPrintsNothingButItsLogAndTouchesNoDevice) {
    // As on a machine with no sound card, no display and no session: nothing SDL could
    // be told by the environment.
    testing_support::TempDir home;
    testing_support::AppRun run{home.Path().string(), {"--data", testing_support::BundledPath("")}};
    run.unset = {"SDL_AUDIODRIVER", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"};
    run.withStderr = true;
    int status = 0;
    const std::string console = RunApp(run, status);
    ASSERT_TRUE(WIFEXITED(status)) << console;
    EXPECT_EQ(WEXITSTATUS(status), 0) << console;

    // Every line, on either output, is one of the start's own log lines.
    const std::regex layout(R"([^:]+:\d+: (critical|error|warning|info|debug): \{[a-z_]+\} .*)");
    for (const std::string& line : Lines(console)) EXPECT_TRUE(std::regex_match(line, layout)) << line;
    for (const char* noise : {"ALSA", "XDG_RUNTIME_DIR", "no sound device", "video driver", "no display"})
        EXPECT_EQ(console.find(noise), std::string::npos) << noise << "\n" << console;
    // Nothing but what the log file holds.
    std::vector<fs::path> logs;
    for (const auto& e : fs::directory_iterator(home.Path() / "vendaria" / "logs")) logs.push_back(e.path());
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(console, ReadFile(logs[0]));

    // The audio service on the dummy driver, the device probe on the virtual screen.
    EXPECT_NE(console.find("{engine_core} audio: opened with driver dummy\n"), std::string::npos) << console;
    EXPECT_NE(console.find("{engine_core} host: headless, a virtual 1024 x 768 screen\n"), std::string::npos);
    EXPECT_NE(console.find("{device_probing}   screen width: 1024.000000\n"), std::string::npos);
    EXPECT_NE(console.find("{device_probing}   screen height: 768.000000\n"), std::string::npos);
    EXPECT_NE(console.find("{device_probing}   retina screen: false\n"), std::string::npos);
}

}  // namespace

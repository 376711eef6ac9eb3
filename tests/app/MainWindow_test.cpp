// The windowed run: asked for with --window, it needs a display. On a machine without
// one it ends at once with one clear line and a failure status, before logging starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/wait.h>

#include "AppRunner.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

using testing_support::ShellQuote;

TEST(MainWindow, WithoutADisplayTheWindowedRunEndsAtOnceWithOneLine) {
    testing_support::TempDir home;
    // No display of any kind; a run that opened a window anyway is stopped by the timeout.
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME=" + ShellQuote(home.Path().string()) +
        " timeout 60 " + ShellQuote(VD_APP_EXE) + " --data " + ShellQuote(testing_support::BundledPath("")) +
        " --window 2>&1";
    int status = 0;
    const std::string console = testing_support::RunShell(command, status);
    ASSERT_TRUE(WIFEXITED(status)) << console;
    EXPECT_EQ(WEXITSTATUS(status), 1) << console;
    EXPECT_NE(console.find("vendaria: --window: no display can be opened"), std::string::npos) << console;
    EXPECT_FALSE(std::filesystem::exists(home.Path() / "vendaria" / "logs")) << "it stopped before logging started";
}

TEST(MainWindow, TheHelpNamesTheWindowedRun) {
    testing_support::TempDir home;
    int status = 0;
    const std::string console =
        testing_support::RunApp(testing_support::AppRun{home.Path().string(), {"--help"}}, status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(console,
              "usage: vendaria [--data <folder>] [--window [--frames N [--screenshot <file.png>]]]\n"
              "       vendaria [--data <folder>] --headless --map <file.hmx or .hsx> [--days N] [--save <file.hsx>] "
              "[--seed S]\n");
}

}  // namespace

// The windowed run: asked for with --window, it needs a display. On a machine without
// one it ends at once with one clear line and a failure status, before logging starts.
// Under Xvfb (when installed) it opens its window with a GLES2 context, the X screen
// shows the frames it draws, and a run scripted through the menu to a new game ends
// cleanly, its steps left as pictures.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AppRunner.h"
#include "WindowFrameLoop.h"
#include "platform/render/Image.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "support/Xwd.h"

extern char** environ;

namespace {

using testing_support::ShellQuote;

bool HaveCommand(const std::string& name) {
    int status = 0;
    testing_support::RunShell("command -v " + ShellQuote(name) + " >/dev/null 2>&1", status);
    return status == 0;
}

struct ColourArea {
    size_t count = 0;
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// Both areas: the larger count, the box around both boxes.
ColourArea Union(const ColourArea& a, const ColourArea& b) {
    return ColourArea{std::max(a.count, b.count), std::min(a.left, b.left), std::min(a.top, b.top),
                      std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Pixels of the picture of another colour than the given pixel's, and the box around them.
ColourArea AreaNotOf(const render::Image& image, const uint8_t* colour) {
    const uint8_t r = colour[0], g = colour[1], b = colour[2];
    ColourArea area;
    area.left = image.width;
    area.top = image.height;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            if (p[0] == r && p[1] == g && p[2] == b) continue;
            ++area.count;
            area.left = std::min(area.left, x);
            area.top = std::min(area.top, y);
            area.right = std::max(area.right, x);
            area.bottom = std::max(area.bottom, y);
        }
    return area;
}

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
              "usage: vendaria [--data <folder>] [--window [--frames N [--screenshot <file.png>] [--click F:X,Y]... "
              "[--shot F:<file.png>]...]]\n"
              "       vendaria [--data <folder>] --headless --map <file.hmx or .hsx> [--days N] [--save <file.hsx>] "
              "[--seed S]\n");
}

// Whether the picture shows something: no colour covers all of it.
bool ShowsSomething(const render::Image& picture) {
    const uint8_t* first = picture.At(0, 0);
    size_t same = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.At(x, y);
            if (p[0] == first[0] && p[1] == first[1] && p[2] == first[2]) ++same;
        }
    return same < static_cast<size_t>(picture.width) * picture.height * 98 / 100;
}

// The real window on a virtual X screen whose pixels Xvfb keeps in a file (-fbdir),
// looked at while the run draws. A new player's first run, clicked through: the logo,
// the language choice (OK), the test version's notice (OK), the main menu (New game),
// the loading of the first map, then the world screen.
TEST(MainWindow, UnderXvfbANewPlayerClicksThroughTheMenuToANewGameAndTheRunEndsCleanly) {
    if (!HaveCommand("xvfb-run") || !HaveCommand("xauth"))
        GTEST_SKIP() << "xvfb-run or xauth is not installed (Debian: apt-get install xvfb xauth)";
    testing_support::TempDir dir;
    const std::filesystem::path screenDir = dir.Path() / "screen";
    std::filesystem::create_directories(screenDir);
    // The pictures stay for a person to look at.
    const std::filesystem::path pictureDir = std::filesystem::path(VD_TEST_OUTPUT_DIR) / "window";
    std::filesystem::create_directories(pictureDir);
    const auto pictureFile = [&pictureDir](const std::string& name) { return (pictureDir / (name + ".png")).string(); };
    const std::string screenshot = pictureFile("world");
    const std::string console = dir.File("console.txt");
    // Each dialog waits for its click, well after it opened; the OK buttons of the
    // language choice and of the notice both lie under (512, 495), over empty menu: one
    // more OK click lets a slow start open the dialogs later.
    struct Shot {
        int frame;
        const char* what;
    };
    const Shot shots[] = {{12, "logo"}, {100, "language"}, {150, "notice"}, {270, "menu"}, {370, "loading"}};
    std::string script = " --click 120:512,495 --click 180:512,495 --click 240:512,495 --click 300:512,150";
    for (const Shot& shot : shots)
        script += " --shot " + ShellQuote(std::to_string(shot.frame) + ":" + pictureFile(shot.what));
    // In a sanitizer build the leak check is left out for this run: D-Bus and Mesa's GLX
    // driver, which SDL loads and unloads, keep allocations that the checker then takes
    // for leaks (our side of the window is checked by the frame loop's own tests).
    const std::string command =
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME=" +
        ShellQuote(dir.File("home")) + " timeout 240 xvfb-run -a -s " +
        ShellQuote("-screen 0 1100x800x24 -fbdir " + screenDir.string()) + " " + ShellQuote(VD_APP_EXE) + " --data " +
        ShellQuote(testing_support::BundledPath("")) + " --window --frames 1500 --screenshot " +
        ShellQuote(screenshot) + script + " > " + ShellQuote(console) + " 2>&1";
    std::string shell = command;
    char sh[] = "sh", dashC[] = "-c";
    char* argv[] = {sh, dashC, shell.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ), 0);

    // While it runs, the X screen shows the window's pixels over its root, whose colour
    // the screen's far corner keeps (the window is smaller than the screen). A look may
    // catch the screen while a frame is copied to it, and a screen may draw the root's
    // colour at its edges: what all looks showed counts.
    constexpr size_t kWindowPixels = 1024u * 768u;
    ColourArea seen;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        ASSERT_EQ(done, 0) << "waitpid failed";
        render::Image screen;
        if (testing_support::ReadXwd((screenDir / "Xvfb_screen0").string(), screen)) {
            const ColourArea look = AreaNotOf(screen, screen.At(screen.width - 1, screen.height - 1));
            if (look.count > 0) seen = seen.count == 0 ? look : Union(seen, look);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::string output = testing_support::ReadFile(console);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    ASSERT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("Window: 1024 x 768 points, 1024 x 768 pixels, OpenGL ES"), std::string::npos) << output;
    EXPECT_NE(output.find("New game on maps/rb.hmx"), std::string::npos) << output;
    EXPECT_NE(output.find("The game started on day 1"), std::string::npos) << output;
    EXPECT_NE(output.find("--screenshot: frame 1500 written to"), std::string::npos) << output;
    EXPECT_EQ(output.find(": critical: "), std::string::npos) << output;
    EXPECT_EQ(output.find(": error: "), std::string::npos) << output;

    // The window, and only it, showed what was drawn (no window manager: no frame around it).
    EXPECT_GT(seen.count, kWindowPixels / 2);
    EXPECT_EQ(seen.Width(), 1024);
    EXPECT_EQ(seen.Height(), 768);

    // Each step showed something; all but the menu itself showed something else than
    // the bare menu (a slow start may still show the language choice at the notice's frame).
    std::vector<render::Image> pictures;
    for (const Shot& shot : shots) {
        render::Image picture;
        ASSERT_TRUE(render::ReadPng(pictureFile(shot.what), picture)) << shot.what;
        ASSERT_EQ(picture.width, 1024);
        ASSERT_EQ(picture.height, 768);
        EXPECT_TRUE(ShowsSomething(picture)) << shot.what << " is blank";
        pictures.push_back(std::move(picture));
    }
    const size_t menu = 3;
    ASSERT_STREQ(shots[menu].what, "menu");
    for (size_t i = 0; i < pictures.size(); ++i)
        if (i != menu) {
            EXPECT_NE(pictures[i].pixels, pictures[menu].pixels) << shots[i].what << " shows the bare menu";
        }
    // The last frame: the adventure map, opaque, neither the menu nor the loading picture.
    render::Image last;
    ASSERT_TRUE(render::ReadPng(screenshot, last));
    EXPECT_TRUE(ShowsSomething(last)) << "the map screen is blank";
    for (size_t i = 0; i < pictures.size(); ++i)
        EXPECT_NE(last.pixels, pictures[i].pixels) << "the last frame still shows the " << shots[i].what;
    EXPECT_EQ(last.At(512, 384)[3], 255);
}

TEST(MainWindow, TheTestOptionsGoWithTheWindowOnly) {
    testing_support::TempDir home;
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--frames", "10"}, "vendaria: --frames, --screenshot, --click and --shot go with --window\n"},
        {{"--headless", "--frames", "10"}, "vendaria: --frames, --screenshot, --click and --shot go with --window\n"},
        {{"--click", "5:10,10"}, "vendaria: --frames, --screenshot, --click and --shot go with --window\n"},
        {{"--window", "--click", "5:10,10"},
         "vendaria: --click and --shot need --frames: a scripted run ends by itself\n"},
        {{"--window", "--shot", "5:a.png"},
         "vendaria: --click and --shot need --frames: a scripted run ends by itself\n"},
        {{"--window", "--frames", "9", "--click", "0:10,10"},
         "vendaria: --click needs FRAME:X,Y (a frame from 1, a point in the window)\n"},
        {{"--window", "--frames", "9", "--click", "5:10"},
         "vendaria: --click needs FRAME:X,Y (a frame from 1, a point in the window)\n"},
        {{"--window", "--frames", "9", "--click", "5:10,10x"},
         "vendaria: --click needs FRAME:X,Y (a frame from 1, a point in the window)\n"},
        {{"--window", "--frames", "9", "--click"},
         "vendaria: --click needs FRAME:X,Y (a frame from 1, a point in the window)\n"},
        {{"--window", "--frames", "9", "--shot", "a.png"},
         "vendaria: --shot needs FRAME:FILE (a frame from 1, a PNG to write)\n"},
        {{"--window", "--frames", "9", "--shot", "5:"},
         "vendaria: --shot needs FRAME:FILE (a frame from 1, a PNG to write)\n"},
        {{"--window", "--screenshot", "a.png"},
         "vendaria: --screenshot needs --frames: the picture is of the last frame\n"},
        {{"--window", "--frames", "0"}, "vendaria: --frames needs a count from 1 to 1000000\n"},
        {{"--window", "--frames", "ten"}, "vendaria: --frames needs a count from 1 to 1000000\n"},
        {{"--window", "--frames"}, "vendaria: --frames needs a count from 1 to 1000000\n"},
        {{"--window", "--frames", "5", "--screenshot"}, "vendaria: --screenshot needs a file\n"},
    };
    for (const Case& c : cases) {
        testing_support::AppRun run{home.Path().string(), c.args};
        run.withStderr = true;
        int status = 0;
        const std::string console = testing_support::RunApp(run, status);
        ASSERT_TRUE(WIFEXITED(status)) << console;
        EXPECT_EQ(WEXITSTATUS(status), 2) << console;
        EXPECT_EQ(console, c.message);
    }
}

}  // namespace

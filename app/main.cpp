// The vendaria executable: the application's launch on the engine's frame loop. A
// headless run (the default) steps frames of 1/60 s on a clock of its own, as fast as
// it can, until the start-up reaches the main menu, then loads what a first game loads
// and reports it; given --map, it plays that map or saved game instead (HeadlessGame.h).
// With --window the launch runs in a real window with an OpenGL ES 2.0 context, drawn
// by the engine renderer at 60 frames a second until the player closes it
// (WindowFrameLoop.h); --frames N ends it after N frames, and --screenshot writes the
// last one as a PNG (tests, pictures).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DataFolder.h"
#include "GeneratedArt.h"
#include "HeadlessGame.h"
#include "HeadlessReport.h"
#include "WindowFrameLoop.h"
#include "core/Log.h"
#include "core/LogMgr.h"
#include "game/AppDelegate.h"
#include "game/HeadlessScreens.h"
#include "mapview/WorldNode.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/Host.h"
#include "platform/RunMode.h"
#include "platform/SdlWindow.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Scheduler.h"
#include "platform/gl/GlApi.h"
#include "platform/render/Renderer.h"
#include "resources/DeviceMgr.h"
#include "screens/ViewScreens.h"
#include "screens/WorldUI.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Virtual time a headless start may take before it counts as stuck.
constexpr int kHeadlessFrameLimit = 60 * 60;

// The run goes on while the engine has a scene and nobody asked to end it.
bool Running() {
    const engine::Director& director = engine::Director::Instance();
    return !director.HasEnded() && !engine::Application::Instance().QuitRequested() && director.SceneCount() > 0;
}

int RunHeadless(AppDelegate& app, HeadlessScreens& screens, const HeadlessGameOptions* game) {
    // The drawable is the host's virtual screen, asked once logging runs.
    engine::GLView::Shared().SetFrameSizeSource([] {
        platform::Host& host = platform::CurrentHost();
        return engine::Size{static_cast<float>(host.GetScreenWidth().value_or(0)),
                            static_cast<float>(host.GetScreenHeight().value_or(0))};
    });
    // Frames take their time from a clock of their own; the wall clock (log file names,
    // saved games) stays the real one.
    platform::ManualClock clock;
    engine::Scheduler::Instance().SetClock(&clock);

    app.applicationDidFinishLaunching();
    LOG_INFO("vd", "Resources: %s", platform::FileUtils::Instance().ResourceRoot());
    AddGeneratedResourceRoot();

    engine::Director& director = engine::Director::Instance();
    bool atMenu = false;
    for (int frame = 0; frame < kHeadlessFrameLimit && Running() && !atMenu; ++frame) {
        director.StepFrame();
        clock.Advance(kFrame);
        atMenu = director.RunningScene() == &screens.MenuScene();
    }
    int result = 1;
    if (atMenu) {
        result = game ? RunHeadlessGame(*game, clock) : RunHeadlessReport(screens.LoadingScene()) ? 0 : 1;
    } else if (Running()) {
        LOG_ERROR("vd", "the start did not reach the main menu in %d frames", kHeadlessFrameLimit);
    }
    engine::Scheduler::Instance().SetClock(nullptr);
    return result;
}

// Why the launch asked to quit before the first frame: the device probe found textures
// too small for the atlases (0 when the window's context answered nothing).
std::string LaunchRefusal() {
    char text[256];
    std::snprintf(text, sizeof text,
                  "Vendaria cannot run on this display's OpenGL ES driver: its largest texture is %d pixels, and "
                  "the game needs 2048.",
                  static_cast<int>(gDeviceMgr.MaxTextureSize()));
    return text;
}

int RunWindowed(AppDelegate& app, const WindowRunOptions& options) {
    platform::SdlWindow window;
    std::string error;
    if (!window.Open("Vendaria", 1024, 768, error)) {
        LOG_ERROR("vd", "--window: %s", error);
        std::fprintf(stderr, "vendaria: --window: %s\n", error.c_str());
        // Where there is a display the player may not be looking at a console.
        if (window.DisplayFound() && !options.Scripted()) window.ShowError("Vendaria cannot open its window: " + error);
        return 1;
    }
    // The window's context is current: the device probe reads its limits, and the
    // renderer draws in it.
    render::Renderer renderer(gl::Api());
    // The adventure map draws itself and its pictures with the window's renderer.
    iWorldNode::RegisterDrawer(renderer.Drawers());
    WorldScene::SetRenderer(&renderer);
    WindowFrameLoop loop(window, renderer, [&app] { app.setupScreen(); });
    loop.FitView();
    // The loading scene made by the launch draws the logo sheet, which is generated art.
    AddGeneratedResourceRoot();
    app.applicationDidFinishLaunching();
    LOG_INFO("vd", "Window: %s", window.Describe());
    LOG_INFO("vd", "Resources: %s", platform::FileUtils::Instance().ResourceRoot());

    // The logging start stopped the launch: no scene to show, and nothing to say.
    if (engine::Director::Instance().SceneCount() == 0) return 1;
    if (engine::Application::Instance().QuitRequested()) return loop.Fail(LaunchRefusal(), options);
    const int result = loop.Run(options);
    // Textures, programs and buffers go while their context is there.
    window.MakeCurrent();
    WorldScene::purge();
    WorldScene::SetRenderer(nullptr);
    return result;
}

// "FRAME:X,Y" after --click, a frame from 1 and a window point.
bool ParseClick(int argc, char** argv, int& i, ScriptedClick& click) {
    if (i + 1 == argc) return false;
    int frame = 0, x = 0, y = 0, used = 0;
    const char* text = argv[i + 1];
    if (std::sscanf(text, "%d:%d,%d%n", &frame, &x, &y, &used) != 3 || text[used] != '\0') return false;
    if (frame < 1 || x < 0 || y < 0) return false;
    click = ScriptedClick{frame, x, y};
    ++i;
    return true;
}

// "FRAME:FILE" after --shot.
bool ParseShot(int argc, char** argv, int& i, ScriptedShot& shot) {
    if (i + 1 == argc) return false;
    const std::string text = argv[i + 1];
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    char* end = nullptr;
    const long frame = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + colon || frame < 1 || frame > 1000000) return false;
    shot = ScriptedShot{static_cast<int>(frame), text.substr(colon + 1)};
    ++i;
    return true;
}

// A count of at least 1 after an option.
bool ParseCount(int argc, char** argv, int& i, int& count) {
    if (i + 1 == argc) return false;
    char* end = nullptr;
    const long value = std::strtol(argv[i + 1], &end, 10);
    if (end == argv[i + 1] || *end != '\0' || value < 1 || value > 1000000) return false;
    count = static_cast<int>(value);
    ++i;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // $VENDARIA_DATA or the source tree's data/ unless --data names another.
    std::string dataFolder = platform::FileUtils::Instance().ResourceRoot();
    bool windowed = false;
    bool headless = false;
    WindowRunOptions windowOptions;
    HeadlessGameOptions game;
    bool gameGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string optionError;
        if (ParseHeadlessGameOption(argc, argv, i, game, optionError)) {
            gameGiven = true;
            continue;
        }
        if (!optionError.empty()) {
            std::fprintf(stderr, "vendaria: %s\n", optionError.c_str());
            return 2;
        }
        if (std::strcmp(argv[i], "--headless") == 0) {
            headless = true;
        } else if (std::strcmp(argv[i], "--data") == 0) {
            if (i + 1 == argc) {
                std::fprintf(stderr, "vendaria: --data needs a folder\n");
                return 2;
            }
            dataFolder = argv[++i];
        } else if (std::strcmp(argv[i], "--window") == 0) {
            windowed = true;
        } else if (std::strcmp(argv[i], "--frames") == 0) {
            if (!ParseCount(argc, argv, i, windowOptions.frames)) {
                std::fprintf(stderr, "vendaria: --frames needs a count from 1 to 1000000\n");
                return 2;
            }
        } else if (std::strcmp(argv[i], "--screenshot") == 0) {
            if (i + 1 == argc) {
                std::fprintf(stderr, "vendaria: --screenshot needs a file\n");
                return 2;
            }
            windowOptions.screenshot = argv[++i];
        } else if (std::strcmp(argv[i], "--click") == 0) {
            ScriptedClick click;
            if (!ParseClick(argc, argv, i, click)) {
                std::fprintf(stderr, "vendaria: --click needs FRAME:X,Y (a frame from 1, a point in the window)\n");
                return 2;
            }
            windowOptions.clicks.push_back(click);
        } else if (std::strcmp(argv[i], "--shot") == 0) {
            ScriptedShot shot;
            if (!ParseShot(argc, argv, i, shot)) {
                std::fprintf(stderr, "vendaria: --shot needs FRAME:FILE (a frame from 1, a PNG to write)\n");
                return 2;
            }
            windowOptions.shots.push_back(shot);
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "usage: vendaria [--data <folder>] [--window [--frames N [--screenshot <file.png>] [--click F:X,Y]... "
                "[--shot F:<file.png>]...]]\n"
                "       vendaria [--data <folder>] --headless --map <file.hmx or .hsx> [--days N] [--save <file.hsx>] "
                "[--seed S]\n");
            return 0;
        } else {
            std::fprintf(stderr, "vendaria: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (gameGiven && game.map.empty()) {
        std::fprintf(stderr, "vendaria: --days, --save, --seed and --report-memory need --map\n");
        return 2;
    }
    if (windowed && (headless || gameGiven)) {
        std::fprintf(stderr, "vendaria: a game from --map runs headless; --window does not go with it\n");
        return 2;
    }
    if ((windowOptions.frames > 0 || !windowOptions.screenshot.empty() || !windowOptions.clicks.empty() ||
         !windowOptions.shots.empty()) &&
        !windowed) {
        std::fprintf(stderr, "vendaria: --frames, --screenshot, --click and --shot go with --window\n");
        return 2;
    }
    if ((!windowOptions.clicks.empty() || !windowOptions.shots.empty()) && windowOptions.frames == 0) {
        std::fprintf(stderr, "vendaria: --click and --shot need --frames: a scripted run ends by itself\n");
        return 2;
    }
    if (!windowOptions.screenshot.empty() && windowOptions.frames == 0) {
        std::fprintf(stderr, "vendaria: --screenshot needs --frames: the picture is of the last frame\n");
        return 2;
    }
    // Before logging starts: a wrong folder leaves no log behind.
    std::string error;
    if (!SelectDataFolder(dataFolder, error)) {
        std::fprintf(stderr, "vendaria: %s\n", error.c_str());
        return 2;
    }
    // Before anything reaches the host or the audio service: each takes the mode when
    // it is made. A headless start draws nothing and plays into SDL's dummy driver.
    platform::SetRunMode(windowed ? platform::RunMode::kWindowed : platform::RunMode::kHeadless);
    gLogMgr.Init();
    // A windowed run shows the presentation's screens; a headless one keeps the stand-ins.
    HeadlessScreens screens;
    ViewScreens viewScreens;
    if (windowed) {
        viewScreens.Install();
        InstallScreens(&viewScreens);
    } else {
        InstallScreens(&screens);
    }
    int result = 0;
    {
        AppDelegate app;
        result = windowed ? RunWindowed(app, windowOptions) : RunHeadless(app, screens, gameGiven ? &game : nullptr);
        app.applicationWillTerminate();
    }
    InstallScreens(nullptr);
    viewScreens.Uninstall();
    engine::Director::Instance().Reset();
    return result;
}

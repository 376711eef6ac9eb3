// The vendaria executable: the application's launch on the engine's frame loop. A
// headless run (the default) steps frames of 1/60 s on a clock of its own, as fast as
// it can, until the start-up reaches the main menu, then loads what a first game loads
// and reports it; given --map, it plays that map or saved game instead (HeadlessGame.h).
// With --window the launch runs in a real window at 60 frames a second until the
// player closes it.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "DataFolder.h"
#include "GeneratedArt.h"
#include "HeadlessGame.h"
#include "HeadlessReport.h"
#include "core/Log.h"
#include "core/LogMgr.h"
#include "game/AppDelegate.h"
#include "game/HeadlessScreens.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/Host.h"
#include "platform/RunMode.h"
#include "platform/Window.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Scheduler.h"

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

int RunWindowed(AppDelegate& app) {
    platform::Window window;
    std::string error;
    if (!window.Open("Vendaria", 1024, 768, error)) {
        LOG_ERROR("vd", "--window: %s", error);
        std::fprintf(stderr, "vendaria: --window: %s\n", error.c_str());
        return 1;
    }
    engine::GLView& view = engine::GLView::Shared();
    view.SetFrameSize(engine::Size{static_cast<float>(window.Width()), static_cast<float>(window.Height())});
    app.applicationDidFinishLaunching();
    LOG_INFO("vd", "Resources: %s", platform::FileUtils::Instance().ResourceRoot());
    AddGeneratedResourceRoot();

    engine::Director& director = engine::Director::Instance();
    // The logging start stopped the launch: no scene to show.
    if (director.SceneCount() == 0) return 1;
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(director.AnimationInterval()));
    auto next = std::chrono::steady_clock::now();
    while (Running() && window.PumpEvents()) {
        const engine::Size size{static_cast<float>(window.Width()), static_cast<float>(window.Height())};
        if (!(size == view.FrameSize())) {
            view.SetFrameSize(size);
            app.setupScreen();
        }
        director.StepFrame();
        window.Present();
        next += frame;
        std::this_thread::sleep_until(next);
        // A frame that took too long is not made up for.
        if (std::chrono::steady_clock::now() > next + frame) next = std::chrono::steady_clock::now();
    }
    return director.HasEnded() || engine::Application::Instance().QuitRequested() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // $VENDARIA_DATA or the source tree's data/ unless --data names another.
    std::string dataFolder = platform::FileUtils::Instance().ResourceRoot();
    bool windowed = false;
    bool headless = false;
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
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf(
                "usage: vendaria [--data <folder>] [--window]\n"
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
    HeadlessScreens screens;
    InstallScreens(&screens);
    int result = 0;
    {
        AppDelegate app;
        result = windowed ? RunWindowed(app) : RunHeadless(app, screens, gameGiven ? &game : nullptr);
        app.applicationWillTerminate();
    }
    engine::Director::Instance().Reset();
    InstallScreens(nullptr);
    return result;
}

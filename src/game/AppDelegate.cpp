/*
 * Drives the application's life cycle: a launch that only queues loading work, a completion
 * callback that finishes the start-up, and hooks that pause, resume and close things down.
 * applicationDidFinishLaunching prepares the engine and hands the preload tasks to the loading
 * scene's executor, then returns at once. The executor later calls onPreloadFinished on this
 * object, which ends in the main menu, in QuickStart, or in the end of the run if the game fails
 * to initialise. The log and debug switches come in by reference, while the engine, settings and
 * map list are reached as globals.
 */
#include "game/AppDelegate.h"

#include "core/DebugMgr.h"
#include "core/Log.h"
#include "core/LogMgr.h"
#include "core/Settings.h"
#include "game/Game.h"
#include "game/GameDataFiles.h"
#include "game/GameLoadTasks.h"
#include "game/GameScreens.h"
#include "game/LoadTaskExecutor.h"
#include "platform/Audio.h"
#include "platform/FileUtils.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Texture2D.h"
#include "resources/DeviceMgr.h"
#include "world/MapEnum.h"
#include "world/MapHeader.h"

AppDelegate::AppDelegate() : AppDelegate(gLogMgr, gDebugMgr) {}

// Both references are kept for the object's whole life, so the log manager and the debug switches
// must outlive it.
AppDelegate::AppDelegate(LogMgr& log, const DebugMgr& debug) : m_log(log), m_debug(debug) {}

std::vector<std::unique_ptr<LoadTask>> AppDelegate::PreloadTasks() {
    std::vector<std::unique_ptr<LoadTask>> tasks;
    tasks.push_back(std::make_unique<LoadTask_Font>(L"fonts/scumm-8", 1, 0));
    tasks.push_back(std::make_unique<LoadTask_Font>(L"fonts/scumm-10", 1, 0));
    tasks.push_back(std::make_unique<LoadTask_Font>(L"fonts/font-14", 1, 0));
    const bool largeScreen = gDeviceMgr.InterfaceIdiom() == DeviceMgr::kIdiomLargeScreen;
    tasks.push_back(std::make_unique<LoadTask_Texture>(largeScreen ? L"sprites/ipad" : L"sprites/iphone", true, false));
    // The path and the loader come from the same launch record, so the file and the code that
    // reads it stay matched.
    tasks.push_back(std::make_unique<LoadTask_XML>(LaunchGameData().path, LaunchGameData().load));
    return tasks;
}

bool AppDelegate::applicationDidFinishLaunching() {
    if (!m_log.StartedGame()) return true;
    const engine::Application& app = engine::Application::Instance();
    LOG_INFO("vd", "%s starting up, version: %s", app.ApplicationName(), app.Version());
    // A device that cannot hold the atlases is asked to quit there; the frame loop
    // ends the run after this frame.
    gDeviceMgr.Probe(m_debug);

    engine::Director& director = engine::Director::Instance();
    director.SetDisplayStats(true);
    director.SetAnimationInterval(1.0 / 60.0);
    // The flag concerns how PVR images are read, so it is set before the texture task below is
    // queued.
    engine::Texture2D::PVRImagesHavePremultipliedAlpha(true);
    setupScreen();
    platform::FileUtils::Instance().SetPopupNotify(false);

    LoadTaskExecutor& preload = Screens().RunLoadingScene();
    // release() gives the raw task to the executor, and nothing here deletes it afterwards. The
    // temporary vector lives until the loop ends.
    for (std::unique_ptr<LoadTask>& task : PreloadTasks()) preload.addTask(task.release());
    // The executor gets a bare pointer to this object, so the delegate must still exist when the
    // queue runs out.
    preload.completionTarget = this;
    preload.completionFunction = engine::MakeCallFunc(&AppDelegate::onPreloadFinished);
    return true;
}

void AppDelegate::setupScreen() {
    engine::Director& director = engine::Director::Instance();
    engine::GLView& view = engine::GLView::Shared();
    director.SetOpenGLView(&view);
    director.SetProjection(engine::Director::Projection::k2D);
    // The design size equals the frame size, so show-all scales by 1 on both axes and leaves no
    // bars: a 1024 by 768 frame is laid out as 1024 by 768. The director's design size is read
    // back from the view and so must be set after this line.
    view.SetDesignResolutionSize(view.FrameSize(), engine::ResolutionPolicy::kShowAll);
    director.SetDesignSize(view.DesignResolutionSize());
    director.NotifyScreenChanged();
}

void AppDelegate::onPreloadFinished() {
    LOG_INFO("vd", "Initializing user settings..");
    gSettings.Init();
    LOG_INFO("vd", "  done");

    LOG_INFO("vd", "Initializing game..");
    // A failed game initialisation asks the director to end and returns, so neither the map list
    // nor any menu is set up.
    if (!Game().Init()) {
        LOG_CRIT("vd", "failed to init the game");
        engine::Director::Instance().End();
        return;
    }
    LOG_INFO("vd", "Game initialization finished");

    LOG_INFO("vd", "Enumerating maps..");
    gMapEnum.Init();
    LOG_INFO("vd", "Maps enumeration finished");

    if (!m_debug[13]) {
        Screens().ShowMainMenu();
        return;
    }
    QuickStart();
}

void AppDelegate::QuickStart() {
    if (gMapEnum.Count() == 0) {
        // The list may be empty (no readable map): the menu is the place to say so.
        LOG_ERROR("vd", "quick start: no map to start");
        Screens().ShowMainMenu();
        return;
    }
    iMapHeader header = gMapEnum.GetScenListItem(0);
    // The players are assigned on this local header, and LoadFromXML below receives the same one,
    // so the assignment has to come first.
    LoadTask_LoadMap::AssignPlayers(header);
    if (!Game().LoadFromXML(header, true)) {
        Screens().ShowMainMenu();
        Game().onGameLoadingFinished();
        return;
    }
    // Switch 31 makes a round trip: save 1 holds the freshly started map, and save 2 holds the
    // game as it came back from save 1. Comparing them shows what saving and loading change, and
    // the world screen then shows the reloaded game.
    if (m_debug[31]) {
        Game().Save(1);
        Game().Load(1);
        Game().Save(2);
    }
    Screens().ShowWorldScreen();
}

void AppDelegate::applicationDidEnterBackground() {
    // A game out of sight makes no sound of its surroundings.
    Game().OnSuspend();
    m_log.Suspend();
    engine::Director::Instance().Pause();
    platform::GetAudio().PauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    m_log.Resume();
    engine::Director::Instance().Resume();
    platform::GetAudio().ResumeBackgroundMusic();
}

void AppDelegate::applicationWillTerminate() {
    m_log.Deinit();
}

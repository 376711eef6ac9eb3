// The application object: the engine's entry points for the launch, the background,
// the foreground and the end. Start-up runs in two halves on the main thread: the
// launch sets up logging, the device profile and the engine and runs the loading scene
// with the five preload tasks (three fonts, the interface atlas of the idiom, the
// spells file); when that queue is done, onPreloadFinished initialises the settings,
// the game object and the map list and shows the main menu (or, with debug switch 13,
// starts the first map at once).
//
// The background and foreground hooks act on logging, the director and the music; the
// background also stops the game's environment sounds (iGame::OnSuspend).
#pragma once

#include <memory>
#include <vector>

#include "game/LoadTask.h"
#include "platform/engine/Object.h"

class DebugMgr;
class LogMgr;

class AppDelegate : public engine::Object {
public:
    // The logging set-up and the debug switches of the run (tests give their own).
    AppDelegate();
    AppDelegate(LogMgr& log, const DebugMgr& debug);

    // The launch. True always, also when the logging start found the marker of a run
    // that did not end cleanly: nothing more is done then, and no scene starts.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationWillTerminate();
    // The loading scene's queue is done.
    void onPreloadFinished();

    // The director draws into the shared view in 2D, laid out in the view's own size
    // with the show-all policy.
    void setupScreen();

    // The preload tasks, in their order.
    static std::vector<std::unique_ptr<LoadTask>> PreloadTasks();

private:
    // Debug switch 13: the first map of the list at once, with no loading tasks.
    void QuickStart();

    LogMgr& m_log;
    const DebugMgr& m_debug;
};

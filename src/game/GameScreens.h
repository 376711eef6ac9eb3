// The screens the game flow moves between, as the rules and the start-up reach them:
// the loading scene with its queue, the main menu, and the world screen with its map
// view and controller. The presentation implements it with the real scenes; a run
// without one (headless, tests) gets stand-in scenes (game/HeadlessScreens.h), and a
// test installs a recording one.
//
// Every scene change goes through the engine's director, so it takes effect in the
// next frame step: the code that asked finishes in the scene it is in.
#pragma once

class LoadTaskExecutor;
class iMapView;
class iWorldController;

class GameScreens {
public:
    virtual ~GameScreens() = default;

    // Runs the loading scene as the first scene and answers its controller's queue.
    // When its entry transition has finished the scene plays the menu music and runs
    // the first step; each step that ran a task asks for the next one 0.1 s later.
    virtual LoadTaskExecutor& RunLoadingScene() = 0;
    // Puts the main menu in place of the running scene.
    virtual void ShowMainMenu() = 0;
    // Puts the world screen in place of the running scene. Its first entry after its
    // mark was cleared starts the loaded game (iGame::StartGame) and sets the mark.
    virtual void ShowWorldScreen() = 0;
    // The world screen's mark of a started game: cleared when a game is left, so the
    // next entry starts the next game.
    virtual void ClearGameStartedMark() = 0;

    // The world screen is built on first use; these build it. Its map view and its
    // controller, null where the run shows none.
    virtual iMapView* MapView() = 0;
    virtual iWorldController* WorldController() = 0;
};

// The screens in use: the installed ones, else the program's stand-ins, built on
// first use.
GameScreens& Screens();
// Puts screens in place of the current ones and answers those installed before (null
// for the program's own). The caller keeps ownership and uninstalls them before
// destroying them.
GameScreens* InstallScreens(GameScreens* screens);

// The presentation's screens as the game flow reaches them (game/GameScreens.h): the
// loading scene with the logo, the main menu, the adventure map (screens/WorldUI.h)
// with its map view and controller, and the dialog presenter that shows the rules'
// dialogs and the screens' own on the running scene's modal stack. Should the map's
// scene fail to build, the stand-in (game/HeadlessScreens.h) takes its place.
//
// A windowed run installs one for its length:
//
//   ViewScreens screens;
//   screens.Install();          // the dialog presenter with every view's row
//   InstallScreens(&screens);
//   ...
//   InstallScreens(nullptr);
//   screens.Uninstall();        // closes the dialogs, lets the scenes go
#pragma once

#include "game/GameScreens.h"
#include "game/HeadlessScreens.h"
#include "ui/DialogViews.h"

class ViewScreens : public GameScreens {
public:
    ViewScreens() = default;
    ~ViewScreens() override;
    ViewScreens(const ViewScreens&) = delete;
    ViewScreens& operator=(const ViewScreens&) = delete;

    // The dialog presenter with the rows of every dialog and modal screen built so
    // far, installed; Uninstall closes the open dialogs without their callbacks, puts
    // the previous presenter back and lets the loading and menu scenes go.
    void Install();
    void Uninstall();
    DialogViews& Views() { return m_views; }

    LoadTaskExecutor& RunLoadingScene() override;
    void ShowMainMenu() override;
    void ShowWorldScreen() override;
    void ClearGameStartedMark() override;
    iMapView* MapView() override;
    iWorldController* WorldController() override;

    // The stand-ins, for a screen that cannot be built.
    HeadlessScreens& StandIns() { return m_standIns; }

private:
    DialogViews m_views;
    HeadlessScreens m_standIns;
    bool m_installed = false;
};

// The rows of the menus' and settings' dialogs and modal screens: the game menu, the
// save and load dialog and screen, the language choice and the settings screen.
void AddMenuDialogViews(DialogViews& views);

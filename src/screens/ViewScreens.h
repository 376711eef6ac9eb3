// The presentation's screens as the game flow reaches them (game/GameScreens.h): the
// loading scene with the logo, the main menu, the adventure map (screens/WorldUI.h)
// with its map view and controller, the battle screen (installed for the battles of
// human sides), the dialog presenter that shows the rules' dialogs (the loading dialog
// among them) and the screens' own on the running scene's modal stack, and the game's
// ambient sound map. Should the map's scene fail to build, the stand-in
// (game/HeadlessScreens.h) takes its place.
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

#include "battle/BattleScreen.h"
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
    // far (messages, loading, army room and split, creature screen, menus), installed,
    // and the ambient sound map in the game; Uninstall closes the open dialogs without
    // their callbacks, puts the previous presenter and the plain sound map back and lets
    // the loading and menu scenes go.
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
    iBattleScreen* m_previousBattleScreen = nullptr;
    bool m_installed = false;
};

// The rows of the menus' and settings' dialogs and modal screens: the game menu, the
// save and load dialog and screen, the language choice and the settings screen.
void AddMenuDialogViews(DialogViews& views);

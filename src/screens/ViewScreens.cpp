#include "screens/ViewScreens.h"

#include <memory>

#include "core/Log.h"
#include "game/Game.h"
#include "mapview/AmbientSoundMap.h"
#include "platform/engine/Director.h"
#include "screens/BattleScene.h"
#include "screens/CastleScreenUI.h"
#include "screens/GameMenuDialog.h"
#include "screens/LoadingScene.h"
#include "screens/MenuScene.h"
#include "screens/SaveloadUI.h"
#include "screens/SettingsUI.h"
#include "ui/GuardDialogs.h"
#include "ui/LanguageDialog.h"
#include "ui/LoadingDialogView.h"
#include "ui/MessageDialogs.h"
#include "ui/SaveloadDialog.h"

void AddMenuDialogViews(DialogViews& views) {
    views.AddView<DialogController_GameMenu, DialogView_GameMenu>();
    views.AddView<DialogController_Saveload, DialogView_Saveload>();
    views.AddView<DialogController_Language, DialogView_Language>();
    views.AddView<DialogController_Settings, SettingsUIController>();
    views.AddView<DialogController_SaveloadScreen, SaveloadUIController>();
}

ViewScreens::~ViewScreens() {
    Uninstall();
}

void ViewScreens::Install() {
    if (m_installed) return;
    AddMessageDialogViews(m_views);
    AddLoadingDialogView(m_views);
    AddMenuDialogViews(m_views);
    AddGuardDialogViews(m_views);
    AddCastleScreenView(m_views);
    m_views.Install();
    // The battle screen is made on first use, like the menus.
    m_previousBattleScreen = InstallBattleScreen(BattleScene::scene());
    // A game shown on the screen also sounds of its surroundings.
    Game().SetSoundMap(std::make_unique<iAmbientSoundMap>());
    m_installed = true;
}

void ViewScreens::Uninstall() {
    if (!m_installed) return;
    m_views.Uninstall();
    InstallBattleScreen(m_previousBattleScreen);
    m_previousBattleScreen = nullptr;
    BattleScene::purge();
    Game().SetSoundMap(std::make_unique<iSoundMap>());
    MenuScene::purge();
    LoadingScene::purge();
    m_installed = false;
}

LoadTaskExecutor& ViewScreens::RunLoadingScene() {
    LoadingScene* scene = LoadingScene::scene();
    if (!scene) {
        LOG_ERROR("vd", "the loading scene cannot be made: the start-up runs without its logo");
        return m_standIns.RunLoadingScene();
    }
    engine::Director::Instance().RunWithScene(scene);
    return scene->Controller();
}

void ViewScreens::ShowMainMenu() {
    MenuScene* scene = MenuScene::scene();
    if (!scene) {
        LOG_ERROR("vd", "the main menu cannot be made");
        m_standIns.ShowMainMenu();
        return;
    }
    engine::Director::Instance().ReplaceScene(scene);
}

void ViewScreens::ShowWorldScreen() {
    m_standIns.ShowWorldScreen();
}

void ViewScreens::ClearGameStartedMark() {
    m_standIns.ClearGameStartedMark();
}

iMapView* ViewScreens::MapView() {
    return m_standIns.MapView();
}

iWorldController* ViewScreens::WorldController() {
    return m_standIns.WorldController();
}

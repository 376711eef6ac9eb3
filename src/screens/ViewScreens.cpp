/*
 * Connects the game to its real screens. Install registers a view for each kind of dialog, puts
 * the battle scene in place and turns on the ambient sounds; Uninstall takes this back and purges
 * the scenes, and the destructor calls it as well. The remaining methods show a scene or hand out
 * its parts, and turn to m_standIns when the scene cannot be made, so callers get an answer either
 * way.
 */
#include "screens/ViewScreens.h"

#include <memory>

#include "core/Log.h"
#include "game/Game.h"
#include "mapview/AmbientSoundMap.h"
#include "mapview/WorldNode.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scheduler.h"
#include "screens/BattleScene.h"
#include "screens/CastleScreenUI.h"
#include "screens/CreatInfoScreenUI.h"
#include "screens/GameMenuDialog.h"
#include "screens/HeroScreenUI.h"
#include "screens/LoadingScene.h"
#include "screens/MeetingUI.h"
#include "screens/MenuScene.h"
#include "screens/PuzzleUI.h"
#include "screens/RecruitScreenUI.h"
#include "screens/SaveloadUI.h"
#include "screens/SettingsUI.h"
#include "screens/WorldUI.h"
#include "ui/ArmyroomDialog.h"
#include "ui/GuardDialogs.h"
#include "ui/LanguageDialog.h"
#include "ui/LoadingDialogView.h"
#include "ui/MessageDialogs.h"
#include "ui/NewLevelDialog.h"
#include "ui/RewardDialogs.h"
#include "ui/SaveloadDialog.h"
#include "ui/SpellbookDialog.h"

// Each row pairs a dialog model with the view that shows it, so a new menu dialog needs its row
// here.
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
    // A second run would add the rows again and save the battle scene itself as the previous
    // screen, which Uninstall would then put back.
    if (m_installed) return;
    AddMessageDialogViews(m_views);
    AddLoadingDialogView(m_views);
    AddArmyDialogViews(m_views);
    AddCreatInfoScreenView(m_views);
    AddMenuDialogViews(m_views);
    AddGuardDialogViews(m_views);
    AddRewardDialogViews(m_views);
    AddNewLevelDialogView(m_views);
    AddSpellbookDialogView(m_views);
    AddHeroScreenView(m_views);
    AddMeetingScreenView(m_views);
    AddPuzzleView(m_views);
    AddRecruitingDialogViews(m_views);
    AddCastleScreenView(m_views);
    // Comes after all the Add calls, so the presenter goes in with its rows complete.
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
    // The previous battle screen goes back before the purge, so the installed one is never a
    // purged scene.
    InstallBattleScreen(m_previousBattleScreen);
    m_previousBattleScreen = nullptr;
    BattleScene::purge();
    // The plain sound map takes the place of the ambient one, which Install had set for a game
    // shown on screen.
    Game().SetSoundMap(std::make_unique<iSoundMap>());
    WorldScene::purge();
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
    // This gives the director its first scene; the menu and the map later replace the running one.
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
    WorldScene* scene = WorldScene::scene();
    if (!scene) {
        LOG_ERROR("vd", "the adventure map cannot be made: the game runs without it");
        m_standIns.ShowWorldScreen();
        return;
    }
    engine::Director& director = engine::Director::Instance();
    // Coming from another scene, the replacement itself enters the map. Only a map that is already
    // running needs the deferred call below.
    if (director.RunningScene() != scene) {
        director.ReplaceScene(scene);
        return;
    }
    // A game loaded from the map itself: replacing the scene by itself enters nothing,
    // so the next frame enters the loaded game as an entry would.
    engine::Scheduler::Instance().ScheduleOnce(
        scene, "start_loaded_game", [scene](float) { scene->EnterLoadedGame(); }, 0.0f);
}

void ViewScreens::ClearGameStartedMark() {
    if (WorldScene* scene = WorldScene::scene()) scene->ClearStarted();
    m_standIns.ClearGameStartedMark();
}

iMapView* ViewScreens::MapView() {
    // The scene is asked for on each call and not kept, because Uninstall purges it.
    WorldScene* scene = WorldScene::scene();
    return scene ? scene->MapView() : m_standIns.MapView();
}

iWorldController* ViewScreens::WorldController() {
    WorldScene* scene = WorldScene::scene();
    return scene ? scene->Controller() : m_standIns.WorldController();
}

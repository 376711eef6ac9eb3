// The main menu: the scene shown after the start-up loading and after a game is left.
// It offers a new game on the first map of the map list (also with the art held to the
// 2x scale), loading a saved game, quitting, and the game's community pages. Its
// layout is "menu/menu-rb" of the idiom and orientation, whose loaded node is the view
// itself; a debug label ("debuglbl"), when the layout has one, shows the version.
//
// Each entry drops whatever views were left open above the menu (their dialogs close
// without their callbacks). The first entry of a run also greets the player: at the
// first launch (the launch count below 2) with the language choice and then the
// notice "BETA_NOTICE", at later launches with the notice alone. A rotation rebuilds
// every view in the new orientation's layout.
//
// A new game goes through the game object (iGame::onNewGame): its loading dialog
// queues the run's shared tasks, the first map and the four render tasks, and the
// world screen takes the menu's place when they are done; with no map to start the
// player is told so.
#pragma once

#include <string>

#include "game/Dialogs.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/RefPtr.h"
#include "ui/SceneWithSubviews.h"
#include "ui/ViewController.h"

class MenuUIController : public ViewController {
public:
    static constexpr const wchar_t* kLayout = L"menu/menu-rb";
    // The pages the community buttons open.
    static constexpr const char* kSteamPage = "https://store.steampowered.com/search/?term=Vendaria";
    static constexpr const char* kVkPage = "https://vk.com/vendaria";
    static constexpr const char* kFacebookPage = "Vendaria";

    engine::RefPtr<engine::Layer> ReloadNode() override;
    void Cleanup() override { m_debugLabel.Reset(); }
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;

    void onNewGame(engine::Object* sender);
    void onForce2X(engine::Object* sender);
    void onLoadGame(engine::Object* sender);
    void onCredits(engine::Object* sender);
    void onQuit(engine::Object* sender);
    void onSteam(engine::Object* sender);
    void onVk(engine::Object* sender);
    void onFacebook(engine::Object* sender);

    engine::LabelBMFont* DebugLabel() const { return m_debugLabel.Get(); }

private:
    engine::RefPtr<engine::LabelBMFont> m_debugLabel;
};

class MenuScene : public SceneWithSubviews {
public:
    // The scene, made and initialised on first use; null when that fails.
    static MenuScene* scene();
    // Lets the scene go (the end of a run, tests): the next scene() makes a new one,
    // whose first entry greets the player again.
    static void purge();

    bool init();
    void OnEnterTransitionDidFinish() override;
    void OnRotationChanged() override;
    // The language was chosen: the notice follows.
    void languageSelected(DialogController* dialog);

    MenuUIController& Controller() { return *m_controller; }
    bool FirstEntryPending() const { return m_firstEntry; }

private:
    static engine::RefPtr<MenuScene> pMenuScene;

    engine::RefPtr<MenuUIController> m_controller;
    bool m_firstEntry = true;
};

/*
 * Runs the main menu. MenuScene holds one MenuUIController, whose ReloadNode loads the layout and
 * whose handlers answer the buttons by name. scene() makes the shared scene on first use, and init
 * pushes the controller's view onto it. On entering, the scene closes open modal views and, the
 * first time only, starts the greeting, which ends in languageSelected.
 */
#include "screens/MenuScene.h"

#include <memory>

#include "core/Log.h"
#include "core/Settings.h"
#include "core/TextMgr.h"
#include "game/DialogManager.h"
#include "game/Game.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "resources/DeviceMgr.h"
#include "ui/LanguageDialog.h"
#include "ui/ResourceNaming.h"
#include "ui/SaveloadDialog.h"
#include "ui/TargetCallback.h"
#include "ui/UICommon.h"

namespace {

// The application object gains the desktop's link opener with the window; until then
// the page is named in the log.
void OpenLink(const char* url) {
    LOG_WARN("vd", "no link opener to show %s", url);
}

}  // namespace

// ---- The menu's view.

engine::RefPtr<engine::Layer> MenuUIController::ReloadNode() {
    // Dropped before the load, which binds a new label through onAssignLayoutMember. A label still
    // null afterwards means the layout has none.
    m_debugLabel.Reset();
    const iWideString path = constructLayoutName(iWideString(kLayout), true, true, true);
    engine::RefPtr<engine::Node> node = LoadNodeFromLayout(path, this);
    // This second reference keeps the layer alive once node goes out of scope.
    engine::RefPtr<engine::Layer> view(dynamic_cast<engine::Layer*>(node.Get()));
    if (!view) {
        // Nothing to tap: the run can only be ended from outside.
        LOG_ERROR("vd", "the main menu's layout %s is missing or has no layer at its root", path);
        // An opaque black layer of the design size stands in, so the caller still gets a view.
        const engine::Size& window = engine::Director::Instance().DesignSize();
        return engine::LayerColor::Create(engine::Color4B{0, 0, 0, 255}, window.width, window.height);
    }
    if (m_debugLabel) m_debugLabel->SetString(engine::Application::Instance().Version());
    return view;
}

bool MenuUIController::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "debuglbl", m_debugLabel, VD_LAYOUT_PLACE);
}

engine::MenuHandler MenuUIController::onResolveMenuSelector(const std::string& name) {
    using engine::MakeMenuHandler;
    if (name == "onNewGame") return MakeMenuHandler(&MenuUIController::onNewGame);
    if (name == "onForce2X") return MakeMenuHandler(&MenuUIController::onForce2X);
    if (name == "onLoadGame") return MakeMenuHandler(&MenuUIController::onLoadGame);
    if (name == "onCredits") return MakeMenuHandler(&MenuUIController::onCredits);
    if (name == "onQuit") return MakeMenuHandler(&MenuUIController::onQuit);
    if (name == "onSteam") return MakeMenuHandler(&MenuUIController::onSteam);
    if (name == "onVk") return MakeMenuHandler(&MenuUIController::onVk);
    if (name == "onFacebook") return MakeMenuHandler(&MenuUIController::onFacebook);
    return nullptr;
}

void MenuUIController::onNewGame(engine::Object* sender) {
    (void)sender;
    Game().onNewGame();
}

void MenuUIController::onForce2X(engine::Object* sender) {
    // The scale must be set before onNewGame, which starts the game's loading.
    gDeviceMgr.setSupportedScale(RESOLUTION_2X);
    onNewGame(sender);
}

void MenuUIController::onLoadGame(engine::Object* sender) {
    (void)sender;
    gDialogMgr.DoModal(std::make_unique<DialogController_Saveload>(false));
}

void MenuUIController::onCredits(engine::Object* sender) {
    (void)sender;
}

void MenuUIController::onQuit(engine::Object* sender) {
    (void)sender;
    engine::Application::Instance().Quit();
}

void MenuUIController::onSteam(engine::Object* sender) {
    (void)sender;
    OpenLink(kSteamPage);
}

void MenuUIController::onVk(engine::Object* sender) {
    (void)sender;
    OpenLink(kVkPage);
}

void MenuUIController::onFacebook(engine::Object* sender) {
    (void)sender;
    OpenLink(kFacebookPage);
}

// ---- The scene.

engine::RefPtr<MenuScene> MenuScene::pMenuScene;

MenuScene* MenuScene::scene() {
    if (!pMenuScene) {
        engine::RefPtr<MenuScene> made = engine::MakeRef<MenuScene>();
        // pMenuScene is set only after init succeeds, so a failed attempt is not kept and the next
        // call tries again.
        if (!made->init()) return nullptr;
        pMenuScene = made;
    }
    return pMenuScene.Get();
}

void MenuScene::purge() {
    pMenuScene.Reset();
}

bool MenuScene::init() {
    m_controller = engine::MakeRef<MenuUIController>();
    engine::RefPtr<engine::Layer> view = m_controller->ReloadNode();
    if (!view) return false;
    PushSubview(view.Get(), m_controller.Get());
    return true;
}

void MenuScene::OnEnterTransitionDidFinish() {
    SceneWithSubviews::OnEnterTransitionDidFinish();
    // Done before the greeting, because closing afterwards would take the greeting's own dialog
    // away too.
    CloseModalViews();
    if (!m_firstEntry) return;
    m_firstEntry = false;
    // Launch counts 0 and 1 get the language dialog, and the notice follows from its callback;
    // from 2 on the notice comes at once.
    if (gSettings.GetEntryValue(CET_LAUNCHCOUNT) < 2)
        DoModal(std::make_unique<DialogController_Language>(), this, &MenuScene::languageSelected);
    else
        languageSelected(nullptr);
}

void MenuScene::OnRotationChanged() {
    SceneWithSubviews::OnRotationChanged();
    reloadAllViews();
}

// The dialog is not used, which is why later launches may pass null. The notice's text is looked
// up only here, after any language dialog has reported back.
void MenuScene::languageSelected(DialogController* dialog) {
    (void)dialog;
    gDialogMgr.DoModal(std::make_unique<DialogController_Text>(iWideString(), gTextMgr[L"BETA_NOTICE"]));
}

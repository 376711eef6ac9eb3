/*
 * Runs the buttons of the in-game menu. Handler turns the layout's selector names into methods,
 * and the menu's own methods act only while Model() still returns a dialog. Saving and loading
 * share OpenSaveload and differ in its flag; leaving the game takes two steps, a question in
 * onExitToMenu and its answer in exitAnswered.
 */
#include "screens/GameMenuDialog.h"

#include <memory>

#include "core/TextMgr.h"
#include "game/DialogManager.h"
#include "game/Game.h"
#include "screens/SettingsUI.h"
#include "ui/SaveloadDialog.h"
#include "ui/TargetCallback.h"

DialogView_GameMenu::DialogView_GameMenu(DialogController_GameMenu& model)
    : MessageDialogView(model, kLayout, {"onOk"}) {}

engine::MenuHandler DialogView_GameMenu::Handler(const std::string& name) {
    if (name == "onOk") return engine::MakeMenuHandler(&DialogViewController::onOk);
    if (name == "onSave") return engine::MakeMenuHandler(&DialogView_GameMenu::onSave);
    if (name == "onLoad") return engine::MakeMenuHandler(&DialogView_GameMenu::onLoad);
    if (name == "onSettings") return engine::MakeMenuHandler(&DialogView_GameMenu::onSettings);
    if (name == "onExitToMenu") return engine::MakeMenuHandler(&DialogView_GameMenu::onExitToMenu);
    return nullptr;
}

void DialogView_GameMenu::OpenSaveload(bool saveMode) {
    if (!Model()) return;
    // Held: closing pops this view.
    engine::RefPtr<DialogView_GameMenu> self(this);
    // The menu is closed before the next dialog opens, so the save and load dialog does not stack
    // on top of it.
    Finish();
    gDialogMgr.DoModal(std::make_unique<DialogController_Saveload>(saveMode));
}

void DialogView_GameMenu::onSave(engine::Object* sender) {
    (void)sender;
    OpenSaveload(true);
}

void DialogView_GameMenu::onLoad(engine::Object* sender) {
    (void)sender;
    OpenSaveload(false);
}

void DialogView_GameMenu::onSettings(engine::Object* sender) {
    (void)sender;
    if (Model()) gDialogMgr.DoModal(std::make_unique<DialogController_Settings>());
}

void DialogView_GameMenu::onExitToMenu(engine::Object* sender) {
    (void)sender;
    if (!Model()) return;
    DoModal(std::make_unique<DialogController_YesNo>(iWideString(), gTextMgr[L"CONFIRM_EXITMM"], iWideString(),
                                                     iWideString(), iPoint(0, 0), -1.0f),
            this, &DialogView_GameMenu::exitAnswered);
}

void DialogView_GameMenu::exitAnswered(DialogController* question) {
    // A missing question, any answer but yes, or a menu without its model stops here.
    if (!question || question->Result() != DialogController::RESULT_YES || !Model()) return;
    // No member is read after this call, so closing may release the view.
    Finish();
    Game().ExitGame(true);
}

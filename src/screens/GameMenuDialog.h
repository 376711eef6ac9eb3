// The in-game menu: back to the game ("onOk", result 1), save or load (the menu closes
// and the save and load dialog opens in that mode), the settings screen (opened above
// the menu, which stays), and leaving the game for the main menu after the question
// "CONFIRM_EXITMM": yes closes the menu and leaves the game, anything else keeps the
// menu open. A tap outside does nothing; every member its layout names is taken and
// none is needed.
//
// The model is the presentation's own: the map and battle screens open it.
#pragma once

#include <string>

#include "core/TypeAware.h"
#include "core/WideString.h"
#include "game/Dialogs.h"
#include "ui/MessageDialogs.h"

class DialogController_GameMenu : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_GameMenu)
    iWideString Describe() const override { return iWideString(L"Game menu"); }
};

class DialogView_GameMenu : public MessageDialogView {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-menu";

    explicit DialogView_GameMenu(DialogController_GameMenu& model);

    void onSave(engine::Object* sender);
    void onLoad(engine::Object* sender);
    void onSettings(engine::Object* sender);
    void onExitToMenu(engine::Object* sender);

protected:
    engine::MenuHandler Handler(const std::string& name) override;
    void Fill() override {}

private:
    // Closes the menu and opens the save and load dialog in the mode.
    void OpenSaveload(bool saveMode);
    void exitAnswered(DialogController* question);
};

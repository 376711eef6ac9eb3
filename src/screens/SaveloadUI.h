// The save and load screen the map screen's save and load commands open: a full-screen
// layout ("saveload/saveload", by idiom and orientation) whose title names the action
// ("MENU_SAVEGAME" or "MENU_LOADGAME"), closed by its exit button. It keeps its type
// through a rebuild (rotation, language). Choosing a slot is the save and load
// dialog's work (ui/SaveloadDialog.h).
//
// The model is the presentation's own: only the screens open it.
#pragma once

#include <string>

#include "core/TypeAware.h"
#include "core/WideString.h"
#include "game/Dialogs.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/RefPtr.h"
#include "ui/Dialog.h"
#include "ui/ViewController.h"

// Opened with its type (SaveloadUIController::Type), which its view shows.
class DialogController_SaveloadScreen : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_SaveloadScreen)
    explicit DialogController_SaveloadScreen(int type = 0) : m_type(type) {}
    int Type() const { return m_type; }
    void SetType(int type) { m_type = type; }
    iWideString Describe() const override { return iWideString(m_type == 0 ? L"Save screen" : L"Load screen"); }

private:
    int m_type;
};

class SaveloadUIController : public DialogViewController {
public:
    static constexpr const wchar_t* kLayout = L"saveload/saveload";
    enum Type { TYPE_SAVE = 0, TYPE_LOAD = 1 };

    explicit SaveloadUIController(DialogController_SaveloadScreen& model)
        : DialogViewController(model), m_type(model.Type()) {}

    // Stores the type (in the model too, while open) and names it in the title.
    void SetType(int type);
    int GetType() const { return m_type; }

    engine::RefPtr<engine::Layer> ReloadNode() override;
    void Cleanup() override { m_title.Reset(); }
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;
    // Closes the screen; the result word stays as it is.
    // The exit button's handler stands beside the view's own exit, not in its place.
    using ViewController::onExit;
    void onExit(engine::Object* sender);

    engine::LabelBMFont* Title() const { return m_title.Get(); }

private:
    int m_type = TYPE_SAVE;
    engine::RefPtr<engine::LabelBMFont> m_title;
    bool m_exitResolved = false;
};

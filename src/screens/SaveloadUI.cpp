/*
 * Shows the save and load screen and closes it through its exit button. ReloadNode drops what the
 * last layout bound, loads the layout again, during which the title and the exit handler are bound
 * by name, and then writes the title from the stored type.
 */
#include "screens/SaveloadUI.h"

#include "core/Log.h"
#include "core/TextMgr.h"
#include "ui/ResourceNaming.h"
#include "ui/UICommon.h"

void SaveloadUIController::SetType(int type) {
    m_type = type;
    // The model gets the type too, so that its Describe agrees with the title.
    if (auto* model = static_cast<DialogController_SaveloadScreen*>(Model())) model->SetType(type);
    if (m_title)
        m_title->SetString((type == TYPE_SAVE ? gTextMgr[L"MENU_SAVEGAME"] : gTextMgr[L"MENU_LOADGAME"]).View());
}

bool SaveloadUIController::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "title", m_title, VD_LAYOUT_PLACE) ||
           DialogViewController::onAssignLayoutMember(name, node);
}

engine::MenuHandler SaveloadUIController::onResolveMenuSelector(const std::string& name) {
    if (name != "onExit") return nullptr;
    m_exitResolved = true;
    return engine::MakeMenuHandler(&SaveloadUIController::onExit);
}

engine::RefPtr<engine::Layer> SaveloadUIController::ReloadNode() {
    m_title.Reset();
    m_exitResolved = false;
    const iWideString path = constructLayoutName(iWideString(kLayout), true, true, true);
    engine::RefPtr<engine::Node> node = LoadNodeFromLayout(path, this);
    engine::RefPtr<engine::Layer> view(dynamic_cast<engine::Layer*>(node.Get()));
    // A screen without an exit handler would trap the player, so it closes by itself. A layer that
    // did load is still returned; otherwise the base class supplies the view.
    if (!view || !m_exitResolved) {
        LOG_ERROR("vd", "the save and load screen's layout %s is missing or has no \"onExit\": the screen closes",
                  path);
        CloseUnansweredLater();
        if (!view) return DialogViewController::ReloadNode();
    }
    if (!m_title) LOG_WARN("vd", "the save and load screen's layout %s lacks its \"title\"", path);
    SetType(m_type);
    return view;
}

void SaveloadUIController::onExit(engine::Object* sender) {
    (void)sender;
    Finish();
}

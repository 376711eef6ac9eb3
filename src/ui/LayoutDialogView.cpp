/*
 * Builds the dialog's node tree and checks that the player can close it. Loading the layout with
 * the view as owner calls back into the view to bind members and resolve selectors; the resolved
 * names are gathered in m_resolved and compared with m_closers once the load is done.
 */
#include "ui/LayoutDialogView.h"

#include "core/Log.h"
#include "ui/ResourceNaming.h"
#include "ui/UICommon.h"

engine::RefPtr<engine::Layer> LayoutDialogView::ReloadNode() {
    const iWideString path = constructLayoutName(iWideString(m_layout), true, false, true);
    engine::RefPtr<engine::Layer> root = DialogViewController::ReloadNode();
    // Both are emptied before the load, which fills them again. A name left in m_resolved from the
    // last build would hide a closer that this layout lacks.
    ClearMembers();
    m_resolved.clear();
    engine::RefPtr<engine::Node> panel = LoadNodeFromLayout(path, this);
    if (!panel) {
        LOG_ERROR("vd", "the dialog's layout %s is missing: the dialog closes unanswered", path);
        CloseUnansweredLater();
        return root;
    }
    m_panel = panel;
    Fill();
    root->AddChild(panel.Get());
    const engine::Size& rootSize = root->GetContentSize();
    const engine::Size& size = panel->GetContentSize();
    // A root 1000 wide and a panel 600 wide give x = 500 - 300 = 200.
    panel->SetPosition(
        engine::Point{rootSize.width * 0.5f - size.width * 0.5f, rootSize.height * 0.5f - size.height * 0.5f});
    for (const std::string& closer : m_closers) {
        if (m_resolved.count(closer)) continue;
        LOG_ERROR("vd", "the layout %s has no button \"%s\": the dialog closes unanswered", path, closer.c_str());
        CloseUnansweredLater();
        // One missing closer is enough to close the dialog, so the close is asked for once.
        break;
    }
    return root;
}

engine::MenuHandler LayoutDialogView::onResolveMenuSelector(const std::string& name) {
    const engine::MenuHandler handler = Handler(name);
    if (handler) m_resolved.insert(name);
    return handler;
}

bool LayoutDialogView::Present(const engine::Node* member, const char* name) const {
    if (!member) LOG_WARN("vd", "the layout of the dialog %s lacks its member \"%s\"", m_layout, name);
    return member != nullptr;
}

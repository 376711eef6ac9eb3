/*
 * Fills the battle result dialog from its model: the two texts first, then one part per side, each
 * loaded from a layout of its own into that side's layer. Both parts use the same member names, so
 * m_bindingSide selects the SideMembers that receive them, and it must be set before a part is
 * loaded. The dialog is its own assigner for the parts, which brings every load back through
 * onAssignLayoutMember.
 */
#include "ui/BattleResultView.h"

#include "core/Log.h"
#include "core/TextMgr.h"
#include "ui/GarrisonCellUI.h"
#include "ui/ResourceNaming.h"
#include "ui/UICommon.h"

DialogView_BattleResult::DialogView_BattleResult(DialogController_BattleResult& model)
    : LayoutDialogView(model, kLayout, {"onOk"}) {}

bool DialogView_BattleResult::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    // Looked up anew at each call: "side_name" goes to m_sides[0].name while the first part loads
    // and to m_sides[1].name during the second. The chain stops at the first member that takes the
    // node, and the base class gets what is left.
    SideMembers& side = m_sides[m_bindingSide];
    return BindLayoutMember(name, node, "title", m_title, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "result", m_result, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "assaulter", m_sideLayers[0], VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "defender", m_sideLayers[1], VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "side_title", side.title, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "side_name", side.name, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "side_desc", side.desc, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "side_garrison", side.garrison, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "side_icon", side.icon, VD_LAYOUT_PLACE) ||
           LayoutDialogView::onAssignLayoutMember(name, node);
}

engine::MenuHandler DialogView_BattleResult::Handler(const std::string& name) {
    // The name must match the one the constructor hands to the base class; any other gets a null
    // handler.
    if (name == "onOk") return engine::MakeMenuHandler(&DialogViewController::onOk);
    return nullptr;
}

void DialogView_BattleResult::ClearMembers() {
    LayoutDialogView::ClearMembers();
    // Back to the first side, the state in which a new view starts binding.
    m_bindingSide = 0;
    m_title.Reset();
    m_result.Reset();
    for (auto& layer : m_sideLayers) layer.Reset();
    // Assigning a fresh value drops the references to the old part's nodes and clears eventLayout
    // as well.
    for (SideMembers& side : m_sides) side = SideMembers{};
}

void DialogView_BattleResult::Fill() {
    const DialogController_BattleResult* result = Result();
    if (!result) return;
    if (Present(m_result.Get(), "result")) m_result->SetString(result->ResultText().View());
    // A kind outside the three leaves the layout's title.
    if (Present(m_title.Get(), "title") && !result->Title().Empty()) m_title->SetString(result->Title().View());
    // One side is loaded and filled completely before the other, since they share the binding
    // index.
    for (int s = 0; s < 2; ++s) FillSide(s, result->Side(s));
    m_bindingSide = 0;
}

void DialogView_BattleResult::FillSide(int s, const DialogController_BattleResult::SideView& shown) {
    m_bindingSide = s;
    engine::Layer* layer = m_sideLayers[s].Get();
    if (!Present(layer, s == 0 ? "assaulter" : "defender")) return;
    // Takes out the part of an earlier fill, so that parts do not pile up in the layer.
    layer->RemoveAllChildren();
    SideMembers& side = m_sides[s];
    // Set before loading, so it tells which layout was wanted even when the load fails.
    side.eventLayout = shown.icon == nullptr;
    const iWideString path =
        constructLayoutName(iWideString(side.eventLayout ? kEventSideLayout : kHeroSideLayout), true, false, true);
    side.root = LoadNodeFromLayout(path, this);
    if (!side.root) {
        LOG_ERROR("vd", "the battle result's side layout %s is missing: the side shows nothing", path);
        return;
    }
    // With the anchor point respected, it is the part's anchor that lands on the layer's origin.
    side.root->SetIgnoreAnchorPointForPosition(false);
    side.root->SetPosition(engine::Point{});
    layer->AddChild(side.root.Get());

    if (side.title) side.title->SetString(iFormat(L"%s", shown.title).View());
    if (Present(side.name.Get(), "side_name")) side.name->SetString(shown.name.View());
    if (side.desc) side.desc->SetString(shown.desc.View());
    // The event part is chosen for want of a picture, so a "side_icon" in that layout keeps its
    // own image.
    if (side.icon && shown.icon) side.icon->SetNormalSpriteFrame(shown.icon);
    if (Present(side.garrison.Get(), "side_garrison")) {
        side.garrison->SetDisplayStyle(GarrisonCellUILayer::DS_UNIT);
        side.garrison->SetCellsActive(false);
        side.garrison->UpdateCellsWithCasualties(shown.casualties);
    }
}

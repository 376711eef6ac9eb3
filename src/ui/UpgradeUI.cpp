/*
 * Shows a stack beside its two possible upgrades and passes the player's choice on.
 * setBaseCreature is the one entry for data: it keeps a copy of the stack, then fills the three
 * panels and the cost bars. A button press goes through Tell to the delegate, which does the
 * actual upgrading, while the info button opens a dialog from the kept copy. That dialog's view
 * holds another such widget and fills it through the same setBaseCreature.
 */
#include "ui/UpgradeUI.h"

#include <memory>

#include "core/CreatureDesc.h"
#include "game/DialogManager.h"
#include "ui/UICommon.h"

namespace {

// Hero and battle stack are cleared so that nothing from an earlier use of the panel stays, and
// update comes last, once all the values are set. A panel the layout did not bind is skipped.
void ShowCreature(CreatInfoUILayer* panel, CREATURE_TYPE creature, int32_t count, CREATURE_TYPE comparison) {
    if (!panel) return;
    panel->SetHero(nullptr);
    panel->SetCreature(creature, count);
    panel->SetComparison(comparison);
    panel->SetBattleStack(nullptr);
    panel->update();
}

}  // namespace

bool UpgradeUILayer::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    // BindLayoutMember returns true once the name matches, even for a node of the wrong kind, so
    // the chain stops at the first matching name.
    return BindLayoutMember(name, node, "basecreatureinfo", m_base, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "upg1info", m_way1, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "upg2info", m_way2, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "upgradecost", m_cost, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "upgradecost1", m_cost1, VD_LAYOUT_PLACE);
}

engine::MenuHandler UpgradeUILayer::onResolveMenuSelector(const std::string& name) {
    if (name == "onUpgradeFirstWay") return engine::MakeMenuHandler(&UpgradeUILayer::onUpgradeFirstWay);
    if (name == "onUpgradeSecondWay") return engine::MakeMenuHandler(&UpgradeUILayer::onUpgradeSecondWay);
    if (name == "onUpgradeInfo") return engine::MakeMenuHandler(&UpgradeUILayer::onUpgradeInfo);
    return nullptr;
}

void UpgradeUILayer::setBaseCreature(const iCreatGroup& group) {
    m_group = group;
    ShowCreature(m_base.Get(), group.Type(), group.Count(), CREAT_UNKNOWN);
    iMineralSet cost;
    // The type indexes CREAT_DESC, so a value outside the table leaves the cost as constructed. A
    // stack of 10 costs ten times the creature's upgradecost.
    if (group.Type() >= 0 && group.Type() < CREAT_COUNT) cost = CREAT_DESC[group.Type()].upgradecost * group.Count();
    // Both bars show the same cost for the whole stack, and either may be unbound.
    for (ResourcesUILayer* bar : {m_cost.Get(), m_cost1.Get()})
        if (bar) bar->updateResources(cost, false);
    ShowCreature(m_way1.Get(), group.GetUpgradedType(iCreatGroup::UW_FIRST), group.Count(), group.Type());
    ShowCreature(m_way2.Get(), group.GetUpgradedType(iCreatGroup::UW_SECOND), group.Count(), group.Type());
}

void UpgradeUILayer::Tell(iCreatGroup::UpgradeWay way) {
    // Without a delegate the upgrade buttons do nothing, as in the info dialog, whose view sets
    // none.
    if (!m_delegate) return;
    // Held: the delegate may hide or rebuild the screen this widget is on.
    engine::RefPtr<UpgradeUILayer> self(this);
    m_delegate->onUpgradeUpgraded(this, way);
}

void UpgradeUILayer::onUpgradeFirstWay(engine::Object* sender) {
    (void)sender;
    Tell(iCreatGroup::UW_FIRST);
}

void UpgradeUILayer::onUpgradeSecondWay(engine::Object* sender) {
    (void)sender;
    Tell(iCreatGroup::UW_SECOND);
}

void UpgradeUILayer::onUpgradeInfo(engine::Object* sender) {
    (void)sender;
    // The controller copies the stack, so a later setBaseCreature does not change an open dialog.
    gDialogMgr.DoModal(std::make_unique<DialogController_UpgradeInfo>(m_group));
}

iWideString DialogController_UpgradeInfo::Describe() const {
    // A stack of 12 with type value 5 reads "UpgradeInfo: 12 of creature 5".
    return iFormat(L"UpgradeInfo: %d of creature %d", m_group.Count(), static_cast<int32_t>(m_group.Type()));
}

DialogView_UpgradeInfo::DialogView_UpgradeInfo(DialogController_UpgradeInfo& model)
    : LayoutDialogView(model, kLayout, {}), m_group(model.Group()) {}

bool DialogView_UpgradeInfo::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "upgradecontrols", m_controls, VD_LAYOUT_PLACE) ||
           LayoutDialogView::onAssignLayoutMember(name, node);
}

engine::MenuHandler DialogView_UpgradeInfo::Handler(const std::string& name) {
    (void)name;
    return nullptr;
}

void DialogView_UpgradeInfo::ClearMembers() {
    LayoutDialogView::ClearMembers();
    // The reference would otherwise keep the old widget alive after its tree is let go.
    m_controls.Reset();
}

void DialogView_UpgradeInfo::Fill() {
    if (Present(m_controls.Get(), "upgradecontrols")) m_controls->setBaseCreature(m_group);
}

void AddUpgradeInfoDialogView(DialogViews& views) {
    views.AddView<DialogController_UpgradeInfo, DialogView_UpgradeInfo>();
}

/*
 * Shows a hero's army and turns a chosen stack into one of its upgraded forms for minerals.
 * ReloadNode loads the layout, which hands its nodes and its exit button back through the two
 * callbacks, and then fills the widgets from the hero. A tap in the army strip decides whether the
 * upgrade widget shows. A press there reads the strip's selection again, so both handlers depend
 * on the same selected cell. Any widget may be missing from the layout, hence the null tests.
 */
#include "screens/WaracademyUI.h"

#include "core/CreatureDesc.h"
#include "core/Log.h"
#include "ui/ResourceNaming.h"
#include "ui/UICommon.h"
#include "world/Hero.h"
#include "world/Player.h"

WaracademyUIController::WaracademyUIController(DialogController_WarAcademy& model)
    : DialogViewController(model), m_hero(model.Hero()) {}

void WaracademyUIController::ClearMembers() {
    // Widgets of an old tree must not call back into a view that has moved on.
    if (m_upgrade) m_upgrade->SetDelegate(nullptr);
    if (m_army) m_army->SetDelegate(nullptr);
    m_upgrade.Reset();
    m_army.Reset();
    m_resources.Reset();
    m_root.Reset();
}

engine::RefPtr<engine::Layer> WaracademyUIController::ReloadNode() {
    ClearMembers();
    // Cleared before the load, because onResolveMenuSelector sets it while the layout is being
    // read; a value left from an earlier load would hide a missing exit.
    m_exitResolved = false;
    const iWideString path = constructLayoutName(iWideString(kLayout), true, true, true);
    engine::RefPtr<engine::Node> node = LoadNodeFromLayout(path, this);
    engine::RefPtr<engine::Layer> view(dynamic_cast<engine::Layer*>(node.Get()));
    // A layout without an exit is still filled and returned, with the close already requested;
    // only a missing root falls back to the base class's view.
    if (!view || !m_exitResolved) {
        LOG_ERROR("vd", "the war academy's layout %s is missing or has no \"onExit\": the screen closes", path);
        CloseUnansweredLater();
        if (!view) return DialogViewController::ReloadNode();
    }
    if (m_upgrade) {
        m_upgrade->SetVisible(false);
        m_upgrade->SetDelegate(this);
    } else {
        LOG_WARN("vd", "the war academy's layout %s lacks its \"upgradecontrols\"", path);
    }
    if (m_army) {
        m_army->SetDelegate(this);
        m_army->SetMoveAllowed(false);
        m_army->SetOwner(m_hero);
    } else {
        LOG_WARN("vd", "the war academy's layout %s lacks its \"curherogarrison\"", path);
    }
    ShowMinerals();
    m_root = view;
    return view;
}

bool WaracademyUIController::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "upgradecontrols", m_upgrade, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "curherogarrison", m_army, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "playerresources", m_resources, VD_LAYOUT_PLACE) ||
           DialogViewController::onAssignLayoutMember(name, node);
}

engine::MenuHandler WaracademyUIController::onResolveMenuSelector(const std::string& name) {
    if (name != "onExit") return nullptr;
    m_exitResolved = true;
    return engine::MakeMenuHandler(&WaracademyUIController::onExit);
}

void WaracademyUIController::onExit(engine::Object* sender) {
    (void)sender;
    Finish();
}

void WaracademyUIController::ShowMinerals() {
    const iPlayer* owner = m_hero ? m_hero->Owner() : nullptr;
    if (m_resources) m_resources->updateResources(owner ? owner->Minerals() : iMineralSet(), false);
}

void WaracademyUIController::onGarrisonCellSelected(SingleGarrisonUILayer* strip, int index) {
    (void)strip;
    if (!m_upgrade) return;
    // No hero, or an index outside 0 to SLOTS - 1, gives a default group, so the army is never
    // read out of range.
    const iCreatGroup group = (m_hero && index >= 0 && index < static_cast<int>(iArmy::SLOTS))
                                  ? m_hero->Army()[static_cast<uint32_t>(index)]
                                  : iCreatGroup();
    if (group.IsValid() && group.GetUpgradedType(iCreatGroup::UW_FIRST) != CREAT_UNKNOWN) {
        m_upgrade->SetVisible(true);
        m_upgrade->setBaseCreature(group);
        return;
    }
    m_upgrade->SetVisible(false);
}

void WaracademyUIController::onUpgradeUpgraded(UpgradeUILayer* widget, iCreatGroup::UpgradeWay way) {
    (void)widget;
    const int index = m_army ? m_army->SelectedIndex() : -1;
    if (index < 0 || !m_hero) {
        ShowMinerals();
        return;
    }
    const auto slot = static_cast<uint32_t>(index);
    // A copy, so the type and count used for the price and the log stay those of the stack before
    // the upgrade.
    const iCreatGroup group = m_hero->Army()[slot];
    const CREAT_DESCRIPTOR* desc = FindCreatureDesc(group.Type());
    if (!desc || group.GetUpgradedType(way) == CREAT_UNKNOWN) return;
    // The academy teaches for a fee: nothing changes unless the owner pays it all.
    iPlayer* owner = m_hero->Owner();
    // The price covers the whole stack: 5 creatures at 200 of a mineral each need 1000 of it. A
    // zero price passes even when the hero has no owner.
    const iMineralSet price = desc->upgradecost * group.Count();
    if (!price.IsZero() && (!owner || owner->Minerals().Has(price) < 1)) {
        LOG_INFO("vd", "the war academy: %d creatures of type %d cannot be upgraded, the owner cannot pay",
                 group.Count(), static_cast<int>(group.Type()));
        return;
    }
    if (owner) owner->AddMineralSet(-price);
    m_hero->UpgradeArmyGroup(slot, way);
    // Dropping the selection makes a further upgrade start from a new choice of stack.
    m_army->UnselectAll();
    m_army->UpdateCells();
    if (m_upgrade) m_upgrade->SetVisible(false);
    ShowMinerals();
}

void AddWaracademyScreenView(DialogViews& views) {
    views.AddView<DialogController_WarAcademy, WaracademyUIController>();
}

// The upgrade widget: a stack's creature and the two creatures it can become, each in
// a creature panel, the two compared with the base creature, and what upgrading the
// whole stack costs. Its upgrade buttons hand the chosen way to an UpgradeDelegate
// (which upgrades and pays); its info button shows the same in the upgrade info
// dialog. Layout members "basecreatureinfo", "upg1info", "upg2info" (creature panels),
// "upgradecost" and the optional "upgradecost1" (resources bars); selectors
// "onUpgradeFirstWay", "onUpgradeSecondWay", "onUpgradeInfo".
//
// The info dialog (DialogController_UpgradeInfo, its view DialogView_UpgradeInfo) is
// a larger copy of the widget, from "dialog/dialog-upgrade-info" (member
// "upgradecontrols"), without a delegate; a tap outside it closes it.
#pragma once

#include <string>

#include "core/WideString.h"
#include "game/Dialogs.h"
#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "ui/CreatInfoUI.h"
#include "ui/DialogViews.h"
#include "ui/LayoutDialogView.h"
#include "ui/ResourcesUI.h"
#include "ui/RootLayers.h"
#include "world/Army.h"

class UpgradeUILayer;

class UpgradeDelegate {
public:
    virtual void onUpgradeUpgraded(UpgradeUILayer* widget, iCreatGroup::UpgradeWay way) = 0;
    virtual ~UpgradeDelegate() = default;
};

class UpgradeUILayer : public engine::Layer,
                       public engine::LayoutMemberAssigner,
                       public engine::LayoutSelectorResolver {
public:
    static engine::RefPtr<UpgradeUILayer> create() { return engine::MakeRef<UpgradeUILayer>(); }

    const iCreatGroup& Group() const { return m_group; }
    UpgradeDelegate* GetDelegate() const { return m_delegate; }
    void SetDelegate(UpgradeDelegate* delegate) { m_delegate = delegate; }

    // Shows the stack, its two upgrades and the cost of upgrading it all.
    void setBaseCreature(const iCreatGroup& group);

    void onUpgradeFirstWay(engine::Object* sender);
    void onUpgradeSecondWay(engine::Object* sender);
    // The upgrade info dialog for a copy of the stack.
    void onUpgradeInfo(engine::Object* sender);

    CreatInfoUILayer* BaseInfo() const { return m_base.Get(); }
    CreatInfoUILayer* FirstWayInfo() const { return m_way1.Get(); }
    CreatInfoUILayer* SecondWayInfo() const { return m_way2.Get(); }
    ResourcesUILayer* Cost() const { return m_cost.Get(); }
    ResourcesUILayer* SecondCost() const { return m_cost1.Get(); }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;

private:
    void Tell(iCreatGroup::UpgradeWay way);

    iCreatGroup m_group;
    UpgradeDelegate* m_delegate = nullptr;
    engine::RefPtr<CreatInfoUILayer> m_base;
    engine::RefPtr<CreatInfoUILayer> m_way1;
    engine::RefPtr<CreatInfoUILayer> m_way2;
    engine::RefPtr<ResourcesUILayer> m_cost;
    engine::RefPtr<ResourcesUILayer> m_cost1;
};

using UpgradeUILoader = UILayerLoader<UpgradeUILayer>;

class DialogController_UpgradeInfo : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_UpgradeInfo)
    explicit DialogController_UpgradeInfo(const iCreatGroup& group) : m_group(group) {}
    const iCreatGroup& Group() const { return m_group; }
    iWideString Describe() const override;

private:
    iCreatGroup m_group;
};

class DialogView_UpgradeInfo : public LayoutDialogView {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-upgrade-info";

    explicit DialogView_UpgradeInfo(DialogController_UpgradeInfo& model);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    void onEmptySpaceClicked() override { Finish(); }

    UpgradeUILayer* Controls() const { return m_controls.Get(); }

protected:
    engine::MenuHandler Handler(const std::string& name) override;
    void ClearMembers() override;
    void Fill() override;

private:
    iCreatGroup m_group;
    engine::RefPtr<UpgradeUILayer> m_controls;
};

// The upgrade info dialog's row of the dialog presenter.
void AddUpgradeInfoDialogView(DialogViews& views);

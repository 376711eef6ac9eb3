// The war academy screen: the view of DialogController_WarAcademy
// (src/game/ScreenDialogs.h), opened when a human player's hero visits a war academy.
// Loaded from "waracademy/waracademy" (per idiom and orientation; root
// WaracademyUILayer). Members "upgradecontrols" (the upgrade widget),
// "curherogarrison" (the hero's army; taps only select) and "playerresources";
// selector "onExit".
//
// Choosing a stack that can be upgraded shows its two ways in the widget; anything
// else hides it. An upgrade button upgrades the chosen stack when the owner can pay
// count x the creature's upgrade cost, charges it and shows the new minerals; the
// strip then has nothing chosen and the widget hides. An upgrade the owner cannot pay
// for changes nothing.
#pragma once

#include <string>

#include "game/ScreenDialogs.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "ui/Dialog.h"
#include "ui/DialogViews.h"
#include "ui/ResourcesUI.h"
#include "ui/SingleGarrisonUI.h"
#include "ui/UpgradeUI.h"
#include "ui/ViewController.h"

class iHero;

class WaracademyUIController : public DialogViewController, public UpgradeDelegate, public GarrisonDelegate {
public:
    static constexpr const wchar_t* kLayout = L"waracademy/waracademy";

    explicit WaracademyUIController(DialogController_WarAcademy& model);

    // The loaded layout; an empty dialog root when it is missing or cannot be left
    // (the screen then closes unanswered).
    engine::RefPtr<engine::Layer> ReloadNode() override;
    void Cleanup() override { ClearMembers(); }
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;

    // The exit button's handler stands beside the view's own exit, not in its place.
    using ViewController::onExit;
    void onExit(engine::Object* sender);

    void onUpgradeUpgraded(UpgradeUILayer* widget, iCreatGroup::UpgradeWay way) override;
    void onGarrisonCellSelected(SingleGarrisonUILayer* strip, int index) override;
    void onGarrisonTavern(SingleGarrisonUILayer* strip) override { (void)strip; }
    void onGarrisonHero(SingleGarrisonUILayer* strip) override { (void)strip; }
    void onGarrisonCastle(SingleGarrisonUILayer* strip) override { (void)strip; }

    UpgradeUILayer* Upgrade() const { return m_upgrade.Get(); }
    SingleGarrisonUILayer* Army() const { return m_army.Get(); }
    ResourcesUILayer* PlayerResources() const { return m_resources.Get(); }
    // The loaded layout's root.
    engine::Layer* Root() const { return m_root.Get(); }

private:
    void ClearMembers();
    void ShowMinerals();

    iHero* m_hero;
    bool m_exitResolved = false;
    engine::RefPtr<UpgradeUILayer> m_upgrade;
    engine::RefPtr<SingleGarrisonUILayer> m_army;
    engine::RefPtr<ResourcesUILayer> m_resources;
    engine::RefPtr<engine::Layer> m_root;
};

// The war academy screen's row of the dialog presenter.
void AddWaracademyScreenView(DialogViews& views);

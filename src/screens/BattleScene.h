// The battle screen: one scene for the whole run, made on first use. It holds the
// pan-and-zoom layer (ScrollZoomLayer, z-order 0) carrying the battle's background
// and the field (BattleField), and above it the controls (BattleUIController, the
// first view of its modal stack). It is the battle screen the interactive driver
// uses (iBattleScreen): the driver sets it up for each battle (the background of the
// battle's surface), pushes it, begins the battle on it and pops it when the result
// dialog closes. It is also the field's owner, handing the field's requests to the
// controls and placing spells at the sides' buttons.
//
// Backgrounds are the layouts "battle/battle-bg-<surface><variant>" (one file for
// every idiom and orientation), with optional members "horizon" (any node: the
// background is raised until it lies at or above the field's top) and the sides'
// buttons "assaulterbtn_mobile", "defenderbtn_mobile" (phones) and "assaulterbtn_pc",
// "defenderbtn_pc" (large screens), image buttons that show each side's picture.
#pragma once

#include <cstdint>
#include <string>

#include "battle/BattleMember.h"
#include "battle/BattleScreen.h"
#include "core/Enums.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "screens/BattleField.h"
#include "screens/BattleUI.h"
#include "screens/ScrollZoomLayer.h"
#include "ui/SceneWithSubviews.h"

class BattleScene : public SceneWithSubviews,
                    public iBattleScreen,
                    public BattleFieldOwner,
                    public engine::LayoutMemberAssigner {
public:
    static constexpr const char* kAssertSource = "battle/BattleUI";

    // The one scene, made and initialised on first use; null when that fails.
    static BattleScene* scene();
    // Lets the scene go (the end of a run, tests).
    static void purge();
    // The background's layout for the surface and variant (wrapping around the
    // surface's variants), e.g. "battle/battle-bg-dirt2".
    static iWideString BackgroundName(SURF_TYPE surface, int32_t variant);

    bool init();

    // ---- iBattleScreen
    void setup(iBattleWrapper* wrapper, SURF_TYPE surface, int32_t variant) override;
    void PushScene() override;
    void PopScene() override;
    void BeginBattle(iBattleWrapper* wrapper) override;
    iBattleControlsScreen& Controls() override { return *m_controller; }
    iBattleFieldScreen& Field() override { return *m_field; }

    // ---- BattleFieldOwner
    void showCreatGroupInfo(const iBattleGroup* group, const engine::Point& point) override;
    void hideCreatGroupInfo() override;
    void onFinishedCasting() override;
    engine::Point getSideBtnPos(iBattleMember::Side side) const override;

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;

    void OnEnter() override;
    void OnExit() override;
    void OnEnterTransitionDidFinish() override;

    // ---- Parts, for tests.
    BattleUIController& Controller() { return *m_controller; }
    BattleField& RealField() { return *m_field; }
    ScrollZoomLayer& PanZoom() { return *m_scrollZoom; }
    engine::Node* Background() const { return m_background.Get(); }
    engine::Node* Horizon() const { return m_horizon.Get(); }
    // The side's button of the idiom in use, or null.
    engine::MenuItemImage* SideButton(iBattleMember::Side side) const;
    SURF_TYPE Surface() const { return m_surface; }
    int32_t Variant() const { return m_variant; }

private:
    void setupAssaulterDefenderButtons(iBattleWrapper* wrapper);

    static engine::RefPtr<BattleScene> m_pBattleScene;

    engine::RefPtr<ScrollZoomLayer> m_scrollZoom;
    engine::RefPtr<engine::Node> m_background;
    engine::RefPtr<engine::MenuItemImage> m_assaulterMobile, m_assaulterPc, m_defenderMobile, m_defenderPc;
    engine::RefPtr<engine::Node> m_horizon;
    engine::RefPtr<BattleUIController> m_controller;
    engine::RefPtr<BattleField> m_field;
    SURF_TYPE m_surface = SURF_GRASS;
    int32_t m_variant = 0;
};

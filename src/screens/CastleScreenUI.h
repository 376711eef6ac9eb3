// The castle screen: the town screen of one castle of the player at the screen, a
// modal screen opened from the map screen (OpenCastleScreen) and closed by its exit
// button. It shows one of eight views at a time, each a full-screen layout
// ("castle/castle-home", "-build", "-tavern", "-recruit", "-academy", "-market",
// "-mguild", "-build-confirm", by idiom and orientation):
// - the tab buttons ("buildbtn", "recruitbtn", "upgradebtn", "marketbtn",
//   "mguildbtn") are sticky toggles showing the current view; pressing the current
//   view's tab goes home;
// - the previous and next castle buttons switch to the owner's other castles, keeping
//   the view;
// - every view may show the castle's garrison and its visitor's army in two army
//   strips ("castlegarrison", "herogarrison"), the two names and the owner's minerals.
// The building views are in CastleBuildViews.cpp, the marketplace in CastleMarket.cpp
// and the mage guild in CastleMageGuild.cpp. The tavern, recruit and academy views are
// CastleStateViews registered for their states; without one a state shows its layout
// with nothing filled.
//
// Every rebuild loads the view's layout anew with this controller as owner, so the
// members below point into the current layout only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DebugMgr.h"
#include "core/Enums.h"
#include "core/TypeAware.h"
#include "core/WideString.h"
#include "game/Dialogs.h"
#include "platform/engine/AnimationManager.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/MenuItemColor.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/Sprite.h"
#include "ui/Dialog.h"
#include "ui/DialogViews.h"
#include "ui/ResourcesUI.h"
#include "ui/SingleGarrisonUI.h"
#include "ui/ViewController.h"

class iCastle;
class iCtlCnst;
class iHero;
class iPlayer;
class CastleScreenUIController;

// The castle screen's views.
enum CastleScreenState : int32_t {
    CSS_HOME = 0,
    CSS_BUILD = 1,
    CSS_TAVERN = 2,
    CSS_RECRUIT = 3,
    CSS_ACADEMY = 4,
    CSS_MARKET = 5,
    CSS_MGUILD = 6,
    CSS_BUILD_CONFIRM = 7,
    CSS_COUNT = 8,
};

// The screen's model: the castle and the view it opens in. The debug switches decide
// whether a build is paid for and limited to one a day (Castle::Build).
class DialogController_CastleScreen : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_CastleScreen)
    explicit DialogController_CastleScreen(iCastle& castle, CastleScreenState state = CSS_HOME,
                                           const DebugMgr& debug = gDebugMgr)
        : m_castle(&castle), m_state(state), m_debug(&debug) {}
    iCastle* Castle() const { return m_castle; }
    CastleScreenState State() const { return m_state; }
    const DebugMgr& Debug() const { return *m_debug; }
    iWideString Describe() const override { return iWideString(L"Castle screen"); }

private:
    iCastle* m_castle;
    CastleScreenState m_state;
    const DebugMgr* m_debug;
};

// Opens the castle screen for the castle in its home view (or another), on top of the
// running scene, without a completion target.
void OpenCastleScreen(iCastle& castle, CastleScreenState state = CSS_HOME, const DebugMgr& debug = gDebugMgr);

// What a view of its own brings to the screen (the tavern, recruit and academy views):
// it is made for each rebuild of its state before the layout loads, is offered every
// member the screen does not take itself, fills the view after the load and hears the
// selectors and army-strip reports that belong to it.
class CastleStateView {
public:
    virtual ~CastleStateView() = default;
    virtual bool onAssignLayoutMember(const std::string& name, engine::Node* node) {
        (void)name;
        (void)node;
        return false;
    }
    virtual void Fill(CastleScreenUIController& screen) = 0;
    // "onRecruitHero", "onCreatureSelected", "onTavernInfo".
    virtual void onCommand(const std::string& selector, engine::Object* sender) {
        (void)selector;
        (void)sender;
    }
    virtual void onGarrisonCellSelected(SingleGarrisonUILayer* strip, int index) {
        (void)strip;
        (void)index;
    }
};

class CastleScreenUIController : public DialogViewController, public GarrisonDelegate, public ResourcesDelegate {
public:
    using CastleScreenState = ::CastleScreenState;
    static constexpr int kCnstButtons = CTLCNST_COUNT;
    static constexpr int kGuildLevels = 5;
    static constexpr int kReqRows = 4;

    using StateViewFactory = std::function<std::unique_ptr<CastleStateView>(CastleScreenUIController&)>;
    // The view of a state from then on (an empty factory: none); the tavern, recruit
    // and academy views register here.
    static void RegisterStateView(CastleScreenState state, StateViewFactory factory);
    // Opens the hero screen for the visitor; none until the hero screen exists.
    static std::function<void(iHero&)> sm_heroScreenOpener;

    explicit CastleScreenUIController(DialogController_CastleScreen& model);
    ~CastleScreenUIController() override;

    static const wchar_t* LayoutBase(CastleScreenState state);

    CastleScreenState GetState() const { return m_state; }
    // Stores the state and rebuilds the screen in place.
    void setState(CastleScreenState state);
    iCastle* Castle() const { return m_castle; }
    iPlayer* Owner() const;
    iCtlCnst* SelectedCnst() const { return m_selected; }

    std::vector<iWideString> RequiredFrames() const override;
    std::vector<iWideString> RequiredTextures() const override;
    engine::RefPtr<engine::Layer> ReloadNode() override;
    void Cleanup() override { ClearMembers(); }
    void completedAnimationSequenceNamed(const std::string& name) override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;

    // GarrisonDelegate
    void onGarrisonCellSelected(SingleGarrisonUILayer* strip, int index) override;
    void onGarrisonTavern(SingleGarrisonUILayer* strip) override;
    void onGarrisonHero(SingleGarrisonUILayer* strip) override;
    void onGarrisonCastle(SingleGarrisonUILayer* strip) override { (void)strip; }
    // ResourcesDelegate: the marketplace's choice.
    void onResourceSelected(ResourcesUILayer* bar, int mineral) override;

    // ---- Selectors.
    // The exit button's handler stands beside the view's own exit, not in its place.
    using ViewController::onExit;
    void onExit(engine::Object* sender);
    void onHome(engine::Object* sender);
    void onBuild(engine::Object* sender);
    void onRecruit(engine::Object* sender);
    void onUpgrade(engine::Object* sender);
    void onMarket(engine::Object* sender);
    void onMguild(engine::Object* sender);
    void onTavern(engine::Object* sender);
    void onRecruitHero(engine::Object* sender);
    void onInfo(engine::Object* sender) { (void)sender; }
    void onCreatureSelected(engine::Object* sender);
    void onBuildingBuild(engine::Object* sender);
    void onBuildingCnfrm(engine::Object* sender);
    void onCancelBuild(engine::Object* sender);
    void onMarketUp(engine::Object* sender);
    void onMarketDown(engine::Object* sender);
    void onMarketMax(engine::Object* sender);
    void onMarketChange(engine::Object* sender);
    void onSpellScroll(engine::Object* sender);
    void onTavernInfo(engine::Object* sender);
    void onPrevCastle(engine::Object* sender);
    void onNextCastle(engine::Object* sender);

    // ---- Building views (CastleBuildViews.cpp).
    void updateBuildingInfo(bool hide);
    // The x spacing of the card's prerequisite row, measured once a run.
    static float sm_reqSpacing;

    // ---- Marketplace (CastleMarket.cpp).
    void updateMarketRates();
    void updateMarketLabels();
    int MarketAmount() const { return m_marketAmount; }
    int MarketMax() const { return m_marketMax; }

    // ---- Mage guild (CastleMageGuild.cpp).
    void updateSpells();
    // The spells of a guild level that its 6 - level slots show, in order.
    static std::vector<uint16_t> GuildSpellsShown(const std::vector<uint16_t>& offered, int level);

    // ---- Members of the current layout (null when it lacks them).
    engine::MenuItemImage* TabButton(CastleScreenState state) const;
    engine::ScrollView* Content() const { return m_content.Get(); }
    engine::Layer* Buildings() const { return m_buildings.Get(); }
    engine::MenuItemImage* CnstButton(int id) const;
    engine::Node* CnfmLayer() const { return m_cnfmLayer.Get(); }
    engine::Node* AdvisorLayer() const { return m_advisorLayer.Get(); }
    engine::LabelBMFont* RequiresLabel() const { return m_requiresLbl.Get(); }
    engine::LabelBMFont* ReqLabel(int row) const { return m_reqLbl[row].Get(); }
    engine::Sprite* ReqIcon(int row) const { return m_reqIcn[row].Get(); }
    engine::Scale9Sprite* ReqBack(int row) const { return m_reqBack[row].Get(); }
    engine::LabelBMFont* CnstNameInfo() const { return m_cnstNameInfo.Get(); }
    SingleGarrisonUILayer* CastleGarrison() const { return m_castleGarrison.Get(); }
    SingleGarrisonUILayer* HeroGarrison() const { return m_heroGarrison.Get(); }
    engine::LabelBMFont* HeroName() const { return m_heroName.Get(); }
    engine::LabelBMFont* CastleName() const { return m_castleName.Get(); }
    ResourcesUILayer* PlayerResources() const { return m_playerResources.Get(); }
    ResourcesUILayer* MarketLeft() const { return m_marketLeft.Get(); }
    ResourcesUILayer* MarketRight() const { return m_marketRight.Get(); }
    engine::Node* MarketControl() const { return m_marketControl.Get(); }
    engine::LabelBMFont* MarketHint() const { return m_marketLbl.Get(); }
    engine::LabelBMFont* MarketLeftLabel() const { return m_marketLeftLbl.Get(); }
    engine::LabelBMFont* MarketRightLabel() const { return m_marketRightLbl.Get(); }
    engine::MenuItemImage* MarketArrow(bool left, bool up) const;
    // Level 1 .. 5, slot 1 .. 6 - level.
    engine::MenuItemImage* Scroll(int level, int slot) const;
    engine::Sprite* SpellIcon(int level, int slot) const;
    engine::LabelBMFont* SpellLabel(int level, int slot) const;
    CastleStateView* StateView() const { return m_stateView.get(); }

private:
    void ClearMembers();
    void ShowTabs();
    void ShowCommonTail();
    void Toggle(CastleScreenState state);
    void SwitchCastle(bool next);
    // Forwards a selector to the state's own view.
    void Forward(const char* selector, engine::Object* sender);
    void FillHome();
    void FillBuildList();
    void FillMarket();
    // The rate of the current selection; false without one.
    bool CurrentRate(int& from, int& to, int32_t& give, int32_t& get) const;

    iCastle* m_castle;
    const DebugMgr* m_debug;
    CastleScreenState m_state = CSS_HOME;
    iCtlCnst* m_selected = nullptr;
    int m_marketAmount = 0;
    int m_marketMax = 0;
    std::unique_ptr<CastleStateView> m_stateView;
    engine::RefPtr<engine::AnimationManager> m_animations;

    std::array<engine::RefPtr<engine::MenuItemImage>, CSS_COUNT> m_tabs;
    engine::RefPtr<engine::ScrollView> m_content;
    engine::RefPtr<engine::LabelBMFont> m_cnstName, m_cnstDesc, m_cnstNameInfo, m_cnstDescInfo;
    engine::RefPtr<ResourcesUILayer> m_cnstCost, m_cnstCostInfo, m_playerResources;
    engine::RefPtr<engine::Sprite> m_buildingCard, m_buildingCardInfo, m_buildStateIcn;
    engine::RefPtr<SingleGarrisonUILayer> m_castleGarrison, m_heroGarrison;
    engine::RefPtr<engine::LabelBMFont> m_heroName, m_castleName, m_requiresLbl;
    engine::RefPtr<engine::Layer> m_buildings;
    engine::RefPtr<engine::Node> m_cnfmLayer, m_advisorLayer;
    engine::RefPtr<engine::MenuItemColor> m_buildListBtn;
    engine::RefPtr<ResourcesUILayer> m_marketLeft, m_marketRight;
    engine::RefPtr<engine::Node> m_marketControl;
    engine::RefPtr<engine::MenuItemImage> m_marketArrows[2][2];  // [left][up]
    engine::RefPtr<engine::Sprite> m_marketLeftRes, m_marketRightRes;
    engine::RefPtr<engine::LabelBMFont> m_marketLeftLbl, m_marketRightLbl, m_marketLbl;
    std::array<engine::RefPtr<engine::MenuItemImage>, kCnstButtons> m_cnstButtons;
    engine::RefPtr<engine::LabelBMFont> m_reqLbl[kReqRows];
    engine::RefPtr<engine::Sprite> m_reqIcn[kReqRows];
    engine::RefPtr<engine::Scale9Sprite> m_reqBack[kReqRows];
    engine::RefPtr<engine::MenuItemImage> m_scrolls[kGuildLevels][kGuildLevels];
    engine::RefPtr<engine::Sprite> m_spellIcons[kGuildLevels][kGuildLevels];
    engine::RefPtr<engine::LabelBMFont> m_spellLabels[kGuildLevels][kGuildLevels];
};

// The screen's row of the dialog presenter.
void AddCastleScreenView(DialogViews& views);

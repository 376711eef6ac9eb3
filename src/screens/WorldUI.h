// The adventure-map screen: one scene, WorldScene, with the map view (iWorldNode) as a
// plain child at z-order 0 and the heads-up display as the bottom view of its modal
// stack, run by WorldUIController. The controller loads one of three layouts by its
// state (the main tools, the overland spell choice, the town portal's castle choice),
// owns the tool buttons and the fall-down panels (menu, hero, kingdom), and hosts the
// hero info panel, the resources bar, the day label and, in the spell state, the
// spellbook. The game object's world events reach it as the rules' iWorldController.
//
// Every tool and key acts only for the player at the screen during its own turn; while
// a dialog is open the display takes no input. The first end of the scene's entry
// transition after a game was loaded starts it (iGame::StartGame); every entry closes
// the dialogs left open when another screen covered it and sets the ambient sounds up.
//
// The hero, castle and meeting screens belong to other screens' code: they are made
// through the factories here (set by whoever provides them); without one the request
// is logged and kept for inspection (LastScreenRequest).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "game/Dialogs.h"
#include "game/WorldController.h"
#include "platform/engine/AnimationManager.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "platform/render/Renderer.h"
#include "ui/HeroCastleSelectUI.h"
#include "ui/HeroInfoUI.h"
#include "ui/ResourcesUI.h"
#include "ui/SceneWithSubviews.h"
#include "ui/SingleGarrisonUI.h"
#include "ui/SpellbookUI.h"
#include "ui/ViewController.h"

class iBaseMapObject;
class iCastle;
class iHero;
class iPlayer;
class iWorldNode;

// The screens the adventure map opens that live elsewhere; each makes the dialog that
// shows its screen, or null.
struct WorldScreenFactories {
    std::function<std::unique_ptr<DialogController>(iHero* hero)> heroScreen;
    // state 0 is the castle's home view.
    std::function<std::unique_ptr<DialogController>(iCastle* castle, int state)> castleScreen;
    std::function<std::unique_ptr<DialogController>(iHero* first, iHero* second)> meetingScreen;
};

class WorldUIController : public ViewController,
                          public iWorldController,
                          public HeroInfoDelegate,
                          public SpellbookDelegate,
                          public HCSelectDelegate,
                          public GarrisonDelegate {
public:
    enum State { STATE_MAIN = 0, STATE_SPELLBOOK = 1, STATE_TOWNPORTAL = 2 };
    enum PanelMode { PANEL_KINGDOM = 0, PANEL_HERO = 1, PANEL_MENU = 2 };
    static constexpr const char* kAppear = "falldown-appear";
    static constexpr const char* kDisappear = "falldown-disappear";

    static WorldScreenFactories& Factories();
    // "hero <name>", "castle <name> <state>" or "meeting <name> <name>" of the last
    // screen asked for without a factory to make it; empty when none.
    static std::string& LastScreenRequest();
    static const wchar_t* LayoutOf(int state);

    explicit WorldUIController(int state = STATE_MAIN) : m_state(state) {}

    engine::RefPtr<engine::Layer> ReloadNode() override;
    void Cleanup() override;
    void onEnter() override;
    void onExit() override;

    void setState(int state);
    int State() const { return m_state; }
    bool IsInfoMode() const { return m_infoBtn && m_infoBtn->IsOn(); }
    bool IsPanelOut() const { return m_panelOut; }
    void updatePanels();
    void showPanel(int mode);
    void hidePanel();
    bool isMouseOverGUI(const engine::Point& point) const;

    // ---- iWorldController.
    void OnPlayerChanged(iPlayer* player, bool isActor) override;
    void OnPlayerMineralsChanged(const iPlayer* player, const iMineralSet& oldSet, const iMineralSet& newSet) override;
    void OnCurHeroChanged(iPlayer* player, iHero* hero) override;
    void OnCurCastleChanged(iCastle* castle) override;
    void OnHeroArmyChanged(iHero* hero) override;
    void OnCastleGarrisonChanged(iCastle* castle) override;
    void OnHeroListChanged() override { UpdateSelectors(); }
    void OnCastleListChanged() override { UpdateSelectors(); }
    void OnHeroMovesChanged(iHero* hero, unsigned int oldMoves, unsigned int newMoves) override;
    void CenterView(const iPoint& cell, bool animated) override;
    void BeginTownPortal(iHero* hero) override;

    // ---- The widgets' delegates.
    void onHeroInfoPrevHero(HeroInfoUILayer* panel) override { (void)panel; }
    void onHeroInfoNextHero(HeroInfoUILayer* panel) override { (void)panel; }
    void onHeroInfoHeroSelected(iHero* hero) override;
    void onHeroInfoHeroEntered(iHero* hero) override;
    void onSpellbookSpellSelected(SpellbookUILayer* book, MAGIC_SPELL spell) override;
    void onGarrisonCellSelected(SingleGarrisonUILayer* garrison, int index) override;
    void onGarrisonTavern(SingleGarrisonUILayer* garrison) override { (void)garrison; }
    void onGarrisonHero(SingleGarrisonUILayer* garrison) override;
    void onGarrisonCastle(SingleGarrisonUILayer* garrison) override;
    // The castle picked by a selector: current in the main state, the town portal's
    // target in its state.
    void onCastleSelected(iCastle* castle);
    void onHCSelectHeroSelected(iHero* hero) override;
    void onHCSelectCastleSelected(iCastle* castle) override { onCastleSelected(castle); }
    void onHCSelectHeroEntered(iHero* hero) override { (void)hero; }
    void onHCSelectCastleEntered(iCastle* castle) override;

    // ---- Buttons and keys.
    void onMenu(engine::Object* sender);
    void onKingdom(engine::Object* sender) { (void)sender; }
    void onRpg(engine::Object* sender);
    void onHorse(engine::Object* sender);
    void onInfo(engine::Object* sender);
    void onEndTurn(engine::Object* sender);
    void onSave(engine::Object* sender);
    void onLoad(engine::Object* sender);
    void onGameMenu(engine::Object* sender);
    void onLeaveGame(engine::Object* sender);
    void onLeaveGame_Cnfrm(DialogController* dialog);
    void onPuzzle(engine::Object* sender);
    void onSpells(engine::Object* sender) { (void)sender; }
    void onAchievements(engine::Object* sender) { (void)sender; }
    // The exit button's handler stands beside the view's own exit, not in its place.
    using ViewController::onExit;
    void onExit(engine::Object* sender);
    void ccKeyDown(const engine::KeyEvent& event) override;

    bool touchDelegateEnabled() override;
    bool mouseDelegateEnabled() override;
    bool keyboardDelegateEnabled() override;

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;
    void completedAnimationSequenceNamed(const std::string& name) override;

    // The bound members, null where the layout has none.
    engine::MenuItem* InfoButton() const { return m_infoBtn.Get(); }
    engine::MenuItem* KingdomButton() const { return m_kingdomBtn.Get(); }
    engine::MenuItem* MenuButton() const { return m_menuBtn.Get(); }
    engine::MenuItem* RpgButton() const { return m_rpgBtn.Get(); }
    engine::MenuItem* HorseButton() const { return m_horseBtn.Get(); }
    engine::MenuItem* EndTurnButton() const { return m_endTurnBtn.Get(); }
    engine::Layer* InfoOverlay() const { return m_infoLayer.Get(); }
    engine::Layer* MenuPanel() const { return m_menuPanel.Get(); }
    engine::Layer* HeroPanel() const { return m_scrollPanel.Get(); }
    engine::Layer* KingdomPanel() const { return m_switcherPanel.Get(); }
    engine::LabelBMFont* DayLabel() const { return m_dayLabel.Get(); }
    HeroInfoUILayer* HeroInfo() const { return m_heroInfo.Get(); }
    ResourcesUILayer* Resources() const { return m_resources.Get(); }
    SpellbookUILayer* Spellbook() const { return m_spellbook.Get(); }
    StaticHeroCastleSelectUILayer* FixedSelector() const { return m_staticSelect.Get(); }
    engine::Sprite* PortalHeroIcon() const { return m_tsHeroIcon.Get(); }
    engine::LabelBMFont* PortalHeroName() const { return m_tsHeroName.Get(); }
    engine::AnimationManager* Animations() const { return m_animations.Get(); }
    // The info bar's mode as the last setupInfoBar asked.
    int InfoBarMode() const { return m_infoMode; }
    void setupInfoBar(int mode, iBaseMapObject* object);
    void updateInfobar();

private:
    void ClearMembers();
    // The fixed selector shows the player at the screen again.
    void UpdateSelectors();
    void Open(std::unique_ptr<DialogController> dialog);
    void OpenHeroScreen(iHero* hero);
    void OpenCastleScreen(iCastle* castle);
    void ShowDay();
    // The player at the screen, when it is also the player whose turn it is.
    iPlayer* ActingPlayer() const;
    iWorldNode* MapView() const;

    int m_state = STATE_MAIN;
    bool m_panelOut = false;
    bool m_phone = false;
    int m_infoMode = 0;
    iBaseMapObject* m_infoObject = nullptr;
    std::vector<engine::RefPtr<engine::Node>> m_guiNodes;
    engine::RefPtr<engine::AnimationManager> m_animations;
    engine::RefPtr<engine::MenuItem> m_infoBtn, m_kingdomBtn, m_menuBtn, m_rpgBtn, m_horseBtn, m_endTurnBtn;
    engine::RefPtr<engine::Layer> m_infoLayer, m_menuPanel, m_scrollPanel, m_switcherPanel, m_buttons;
    engine::RefPtr<engine::Node> m_centerPoint;
    engine::RefPtr<SpellbookUILayer> m_spellbook;
    engine::RefPtr<engine::Sprite> m_tsHeroIcon;
    engine::RefPtr<engine::LabelBMFont> m_tsHeroName, m_dayLabel;
    engine::RefPtr<HeroInfoUILayer> m_heroInfo;
    engine::RefPtr<ResourcesUILayer> m_resources;
    engine::RefPtr<StaticHeroCastleSelectUILayer> m_staticSelect;
};

class WorldScene : public SceneWithSubviews {
public:
    // The scene, built on first use for the game's world; null when its map view
    // cannot be made.
    static WorldScene* scene();
    // Lets the scene go (the end of a run, tests).
    static void purge();
    // The renderer that draws the window: the map view readies its textures for it and
    // draws the bird view and the puzzle picture into its render textures. Without one
    // (headless, tests) the map view makes no pictures.
    static void SetRenderer(render::Renderer* renderer) { sm_renderer = renderer; }

    bool init();
    void OnEnter() override;
    void OnExit() override;
    void OnEnterTransitionDidFinish() override;
    void OnRotationChanged() override;
    void PushSubview(engine::Layer* layer, ViewController* controller) override;
    void PopSubview() override;
    // The bottom view's new layer in place of its old one, at its z-order.
    void onUIViewReloaded(engine::Layer* layer);

    iWorldNode* MapView() const { return m_mapView.Get(); }
    WorldUIController* Controller() const { return m_controller.Get(); }
    bool Started() const { return m_started; }
    void ClearStarted() { m_started = false; }
    // What an entry's end does for the game: starts a loaded one once, sets the
    // ambient sounds up.
    void EnterLoadedGame();

private:
    static engine::RefPtr<WorldScene> pWorldScene;
    static inline render::Renderer* sm_renderer = nullptr;

    engine::RefPtr<iWorldNode> m_mapView;
    engine::RefPtr<WorldUIController> m_controller;
    // The views above the display when the scene last left the running scene.
    std::vector<engine::RefPtr<ViewController>> m_leftOpen;
    bool m_started = false;
};

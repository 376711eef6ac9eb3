/*
 * Runs the adventure map's scene: a map view below, a controller with the tools above, and further
 * screens stacked on top. The controller works in one of three states (main, spell book, town
 * portal), each with its own layout, and setState rebuilds the tools and has the scene swap the
 * layer. Game hooks refresh the widgets, while buttons, keys and widget delegates send orders to
 * the player, hero or world, or open modal dialogs. Controller and scene find each other through
 * WorldScene::scene(), which creates the single scene on demand and replaces it when the game's
 * world is another object.
 */
#include "screens/WorldUI.h"

#include <algorithm>
#include <utility>

#include "battle/Spells.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpellMgr.h"
#include "core/DebugMgr.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/TextMgr.h"
#include "game/DialogManager.h"
#include "game/Game.h"
#include "game/ScreenDialogs.h"
#include "game/SoundMap.h"
#include "mapview/WorldNode.h"
#include "objects/Castle.h"
#include "platform/engine/Director.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteFrameMgr.h"
#include "screens/GameMenuDialog.h"
#include "screens/SaveloadUI.h"
#include "ui/Dialog.h"
#include "ui/ResourceNaming.h"
#include "ui/SaveloadDialog.h"
#include "ui/TargetCallback.h"
#include "ui/UICommon.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

// The player whose view is on the screen. This need not be the player whose turn it is;
// ActingPlayer tests for both.
iPlayer* AtScreen() {
    return Game().World().Actor();
}

std::string NameOf(const iHero* hero) {
    return hero ? hero->Name().toUTF().Std() : std::string("none");
}

}  // namespace

// ---- The controller.

WorldScreenFactories& WorldUIController::Factories() {
    // One set of factories shared by every controller, made at the first call. An empty entry
    // means that screen cannot be opened, and the request is noted in LastScreenRequest instead.
    static WorldScreenFactories factories;
    return factories;
}

// Keeps the last screen request that found no factory, as text such as "hero " and the name. A
// later request overwrites it, and a successful opening leaves it alone.
std::string& WorldUIController::LastScreenRequest() {
    static std::string request;
    return request;
}

// Null for an unknown state makes ReloadNode skip the load and return an empty layer.
const wchar_t* WorldUIController::LayoutOf(int state) {
    switch (state) {
        case STATE_MAIN:
            return L"overland/overland-main";
        case STATE_SPELLBOOK:
            return L"overland/overland-spellbook";
        case STATE_TOWNPORTAL:
            return L"overland/overland-townportal";
        default:
            return nullptr;
    }
}

void WorldUIController::ClearMembers() {
    for (auto* slot : {&m_infoBtn, &m_kingdomBtn, &m_menuBtn, &m_rpgBtn, &m_horseBtn, &m_endTurnBtn}) slot->Reset();
    for (auto* slot : {&m_infoLayer, &m_menuPanel, &m_scrollPanel, &m_switcherPanel, &m_buttons}) slot->Reset();
    m_centerPoint.Reset();
    m_spellbook.Reset();
    m_tsHeroIcon.Reset();
    m_tsHeroName.Reset();
    m_dayLabel.Reset();
    m_heroInfo.Reset();
    m_resources.Reset();
    m_staticSelect.Reset();
    m_animations.Reset();
    // This list holds references to the same widgets, so it must be emptied with them, or
    // isMouseOverGUI would go on testing nodes of the old tree.
    m_guiNodes.clear();
}

void WorldUIController::Cleanup() {
    ClearMembers();
}

// Builds the tools for m_state from nothing. The result is only returned: putting it on the scene
// is left to the caller, init for the first layer and setState for later ones.
engine::RefPtr<engine::Layer> WorldUIController::ReloadNode() {
    ClearMembers();
    // The new tree starts with its panels hidden, so the flag must agree, or the next showPanel
    // would skip the appear sequence.
    m_panelOut = false;
    m_phone = gDeviceMgr.InterfaceIdiom() != DeviceMgr::kIdiomLargeScreen;
    const wchar_t* base = LayoutOf(m_state);
    engine::RefPtr<engine::Node> node;
    // During this call the loader hands over the nodes through onAssignLayoutMember and the
    // handlers through onResolveMenuSelector. The members are therefore set only after it, and
    // those the layout lacks stay null.
    if (base) node = LoadNodeFromLayout(constructLayoutName(iWideString(base), true, true, true), this, m_animations);
    engine::RefPtr<engine::Layer> root(dynamic_cast<engine::Layer*>(node.Get()));
    if (!root) {
        LOG_ERROR("vd", "the adventure map's layout of state %d is missing: the map shows without its tools", m_state);
        // An empty layer of the design size keeps the scene's stack in order: the controller still
        // has a layer to push or replace, and the map stays in view.
        const engine::Size& window = engine::Director::Instance().DesignSize();
        engine::RefPtr<engine::Layer> empty = engine::Layer::Create();
        empty->SetContentSize(window);
        return empty;
    }
    if (m_menuPanel) m_menuPanel->SetVisible(false);
    if (m_scrollPanel) m_scrollPanel->SetVisible(false);
    // Only the layout's own sequences show the fixed selector.
    if (m_staticSelect) m_staticSelect->SetVisible(false);
    if (m_heroInfo) m_heroInfo->SetDelegate(this);
    if (m_animations) m_animations->SetDelegate(this);
    for (auto* toggle : {&m_infoBtn, &m_kingdomBtn, &m_menuBtn, &m_rpgBtn})
        if (*toggle) (*toggle)->SetToggle(true);
    setupInfoBar(0, nullptr);
    updatePanels();
    iPlayer* player = AtScreen();
    if (m_staticSelect) {
        m_staticSelect->SetPlayer(player);
        m_staticSelect->update();
        m_staticSelect->SetDelegate(this);
    }
    if (m_state == STATE_MAIN) {
        if (m_heroInfo && m_heroInfo->Garrison()) m_heroInfo->Garrison()->SetDismissAllowed(true);
    } else if (m_state == STATE_SPELLBOOK && m_spellbook) {
        // The hero may be null here, when the player has no current hero or there is no player at
        // the screen.
        m_spellbook->SetHero(player ? player->CurHero() : nullptr);
        m_spellbook->updateSpells();
        // The mask has the single bit SPT_OVERLAND set, which limits the book to adventure spells;
        // the second update applies it to the list.
        m_spellbook->SetSpellKindMask(1 << SPT_OVERLAND);
        m_spellbook->updateSpells();
        m_spellbook->SetDelegate(this);
    } else if (m_state == STATE_TOWNPORTAL) {
        iHero* hero = player ? player->CurHero() : nullptr;
        if (m_tsHeroIcon && hero && hero->Proto())
            m_tsHeroIcon->SetSpriteFrame(gSpriteFrameMgr.getHeroIcon(hero->Proto()->Portrait()));
        if (m_tsHeroName && hero) m_tsHeroName->SetString(hero->Name().toUTF().Std());
    }
    // These widgets count as covering the map in isMouseOverGUI. The panels and the fixed selector
    // are not in the list.
    for (engine::Node* gui : {static_cast<engine::Node*>(m_heroInfo.Get()), static_cast<engine::Node*>(m_buttons.Get()),
                              static_cast<engine::Node*>(m_resources.Get())})
        if (gui) m_guiNodes.emplace_back(gui);
    ShowDay();
    return root;
}

void WorldUIController::onEnter() {
    ViewController::onEnter();
}

void WorldUIController::onExit() {
    ViewController::onExit();
}

// The state must be set before the reload, which picks the layout by it. Every widget pointer
// taken earlier from this controller is stale afterwards, so callers should not go on using one.
void WorldUIController::setState(int state) {
    m_state = state;
    engine::RefPtr<engine::Layer> layer = ReloadNode();
    if (WorldScene* scene = WorldScene::scene()) scene->onUIViewReloaded(layer.Get());
}

// Null while another player has the turn or nobody is at the screen. Orders that change the game,
// such as moving, digging and ending the turn, ask this first.
iPlayer* WorldUIController::ActingPlayer() const {
    iPlayer* player = AtScreen();
    return player && player == Game().World().CurPlayer() ? player : nullptr;
}

// Asking for the map view may create the scene, as scene() builds one when there is none; null
// means that building failed.
iWorldNode* WorldUIController::MapView() const {
    WorldScene* scene = WorldScene::scene();
    return scene ? scene->MapView() : nullptr;
}

void WorldUIController::setupInfoBar(int mode, iBaseMapObject* object) {
    m_infoMode = mode;
    m_infoObject = object;
    updateInfobar();
}

void WorldUIController::updateInfobar() {}

// A widget counts only while it and all its ancestors are visible, so a hidden one leaves the map
// under it free for the pointer.
bool WorldUIController::isMouseOverGUI(const engine::Point& point) const {
    for (const auto& node : m_guiNodes)
        if (node->IsVisibleWithAncestors() && node->ScreenRect().Contains(point)) return true;
    return false;
}

// Without a player at the screen the widgets keep what they showed before. The hero's part is
// refreshed only when there is a current hero.
void WorldUIController::updatePanels() {
    iPlayer* player = AtScreen();
    if (!player) return;
    if (m_heroInfo && player->CurHero()) m_heroInfo->updateHero(player->CurHero(), iMineralSet());
    if (m_resources) m_resources->updateResources(player->Minerals(), true);
}

void WorldUIController::ShowDay() {
    if (!m_dayLabel) return;
    // Turns the running day into a weekday from 1 to 7: day 7 gives 7, day 8 gives 1 and day 10
    // gives 3. Day 0 is raised to 1 first, since 0 - 1 would wrap around in the unsigned type.
    const uint32_t day = std::max<uint32_t>(Game().World().Day(), 1);
    m_dayLabel->SetString(std::to_string((day - 1) % 7 + 1));
}

// Opens one panel or switches between them. The appear sequence runs only when no panel was out,
// so switching from the menu to the hero's panel just changes which one is visible.
void WorldUIController::showPanel(int mode) {
    if (!m_panelOut && m_animations) m_animations->RunAnimationsForSequenceNamed(kAppear);
    m_panelOut = true;
    // Moving and ending the turn are blocked while a panel is out; hidePanel enables both again,
    // so each showPanel needs its hidePanel.
    if (m_horseBtn) m_horseBtn->SetEnabled(false);
    if (m_endTurnBtn) m_endTurnBtn->SetEnabled(false);
    if (m_infoBtn) {
        m_infoBtn->SetOn(false);
        m_infoBtn->unselected();
    }
    if (m_infoLayer) m_infoLayer->SetVisible(false);
    const std::pair<engine::MenuItem*, int> toggles[] = {
        {m_kingdomBtn.Get(), PANEL_KINGDOM}, {m_rpgBtn.Get(), PANEL_HERO}, {m_menuBtn.Get(), PANEL_MENU}};
    // Each toggle is set to match the panel, which leaves one pressed at most, also after a switch
    // from another button.
    for (const auto& [toggle, panel] : toggles) {
        if (!toggle) continue;
        toggle->SetOn(mode == panel);
        if (mode == panel)
            toggle->selected();
        else
            toggle->unselected();
    }
    if (m_phone && m_switcherPanel) m_switcherPanel->SetVisible(mode == PANEL_KINGDOM);
    if (m_menuPanel) m_menuPanel->SetVisible(mode == PANEL_MENU);
    if (m_scrollPanel) m_scrollPanel->SetVisible(mode == PANEL_HERO);
}

// May be called with no panel out: the disappear sequence is then skipped, but the toggles are
// still released and the two buttons enabled. Several handlers rely on this and call it without
// asking.
void WorldUIController::hidePanel() {
    for (engine::MenuItem* toggle : {m_kingdomBtn.Get(), m_rpgBtn.Get(), m_menuBtn.Get()}) {
        if (!toggle) continue;
        toggle->SetOn(false);
        toggle->unselected();
    }
    if (m_horseBtn) m_horseBtn->SetEnabled(true);
    if (m_endTurnBtn) m_endTurnBtn->SetEnabled(true);
    if (m_panelOut && m_animations) m_animations->RunAnimationsForSequenceNamed(kDisappear);
    m_panelOut = false;
    if (m_phone) disable_node(m_switcherPanel.Get(), true);
    disable_node(m_menuPanel.Get(), true);
    disable_node(m_scrollPanel.Get(), true);
}

void WorldUIController::completedAnimationSequenceNamed(const std::string& name) {
    if (name == kAppear) {
        // Panels accept input only once the appear sequence has ended. The visibility test leaves
        // out the ones showPanel did not choose, and the switcher takes part on phones alone.
        for (engine::Layer* panel : {m_menuPanel.Get(), m_phone ? m_switcherPanel.Get() : nullptr, m_scrollPanel.Get()})
            if (panel && panel->IsVisible()) enable_node(panel, false);
    } else if (name == kDisappear) {
        m_panelOut = false;
    }
}

// ---- Hooks of the game object.

void WorldUIController::UpdateSelectors() {
    if (!m_staticSelect || !AtScreen()) return;
    m_staticSelect->SetPlayer(AtScreen());
    m_staticSelect->update();
}

void WorldUIController::OnPlayerChanged(iPlayer* player, bool isActor) {
    (void)player;
    // Only a change of the player at the screen refreshes the widgets; the day label is renewed in
    // either case, since a passing turn can bring a new day.
    if (isActor) {
        UpdateSelectors();
        updatePanels();
    }
    ShowDay();
}

void WorldUIController::OnPlayerMineralsChanged(const iPlayer* player, const iMineralSet& oldSet,
                                                const iMineralSet& newSet) {
    (void)player;
    (void)oldSet;
    updateInfobar();
    if (m_resources) m_resources->updateResources(newSet, true);
}

void WorldUIController::OnCurHeroChanged(iPlayer* player, iHero* hero) {
    // Changes of other players' current heroes must not move this screen's view.
    if (!player || player != AtScreen()) return;
    if (hero) {
        CenterView(hero->Pos(), false);
        setupInfoBar(0, hero);
    } else {
        setupInfoBar(5, nullptr);
    }
    if (m_heroInfo) {
        // Losing the current hero hides the hero widget instead of leaving the old hero's data on
        // it.
        m_heroInfo->SetVisible(hero != nullptr);
        if (hero) m_heroInfo->updateHero(hero, iMineralSet());
    }
}

void WorldUIController::OnCurCastleChanged(iCastle* castle) {
    const iPlayer* player = AtScreen();
    // A castle of another owner is ignored, so the view does not jump to it. Owner() is compared
    // with the player's id here, not with a pointer as for heroes.
    if (!castle || !player || castle->Owner() != player->PlayerId()) return;
    CenterView(castle->Pos(), false);
    setupInfoBar(0, castle);
    // With a castle chosen the hero widget hides; OnCurHeroChanged shows it again for the next
    // hero.
    if (m_heroInfo) m_heroInfo->SetVisible(false);
}

void WorldUIController::OnHeroArmyChanged(iHero* hero) {
    updateInfobar();
    const iPlayer* current = Game().World().CurPlayer();
    // The widget shows one hero, so the army change counts only for the current hero of the player
    // having the turn, and only if that player is also at the screen.
    if (m_heroInfo && hero && current && hero == current->CurHero() && hero->Owner() == AtScreen())
        m_heroInfo->updateHero(hero, iMineralSet());
}

void WorldUIController::OnCastleGarrisonChanged(iCastle* castle) {
    (void)castle;
    updateInfobar();
}

void WorldUIController::OnHeroMovesChanged(iHero* hero, unsigned int oldMoves, unsigned int newMoves) {
    (void)oldMoves;
    (void)newMoves;
    const iPlayer* player = AtScreen();
    if (m_staticSelect && player && hero == player->CurHero()) m_staticSelect->update();
    if (m_heroInfo && hero && hero->Owner() == player) m_heroInfo->updateHero(hero, iMineralSet());
}

// Does nothing when there is no map view. The cell is centred with no extra offset.
void WorldUIController::CenterView(const iPoint& cell, bool animated) {
    if (iWorldNode* view = MapView()) view->CenterView(cell, animated, engine::Point{0, 0});
}

void WorldUIController::BeginTownPortal(iHero* hero) {
    (void)hero;
    // Only switches the tools to the choice of a castle. The spell is finished in
    // onCastleSelected, while onExit returns to the main state without finishing it.
    setState(STATE_TOWNPORTAL);
}

// ---- Delegates.

void WorldUIController::onHeroInfoHeroSelected(iHero* hero) {
    // Only the owner, during its own turn, picks its current hero.
    iPlayer* player = ActingPlayer();
    if (player && hero && hero->Owner() == player) player->SetCurHero(hero);
}

void WorldUIController::onHeroInfoHeroEntered(iHero* hero) {
    OpenHeroScreen(hero);
}

void WorldUIController::onSpellbookSpellSelected(SpellbookUILayer* book, MAGIC_SPELL spell) {
    (void)book;
    // The book closes before the cast. If the cast leads to BeginTownPortal, the state set there
    // must be the last one; the other order would put the main tools back over it.
    setState(STATE_MAIN);
    const iPlayer* player = AtScreen();
    if (player && player->CurHero()) player->CurHero()->CastSpell(spell);
}

void WorldUIController::onGarrisonCellSelected(SingleGarrisonUILayer* garrison, int index) {
    (void)garrison;
    (void)index;
}

void WorldUIController::onGarrisonHero(SingleGarrisonUILayer* garrison) {
    (void)garrison;
    const iPlayer* player = AtScreen();
    if (player && player->CurHero()) OpenHeroScreen(player->CurHero());
}

void WorldUIController::onGarrisonCastle(SingleGarrisonUILayer* garrison) {
    (void)garrison;
    const iPlayer* player = AtScreen();
    if (player && player->CurCastle()) OpenCastleScreen(player->CurCastle());
}

void WorldUIController::onCastleSelected(iCastle* castle) {
    iPlayer* player = AtScreen();
    if (!player || !castle) return;
    // The same selector serves two states: in the main one a tap makes the castle current, in the
    // town portal one it names the destination.
    if (m_state == STATE_MAIN) {
        player->SetCurCastle(castle);
        setupInfoBar(0, nullptr);
    } else if (m_state == STATE_TOWNPORTAL) {
        auto* portal = dynamic_cast<iSpell_TownPortal*>(ItemMgr().SpellMgr().Spell(MSP_TOWNPORTAL));
        if (portal && player->CurHero())
            portal->FinishCast(player->CurHero(), castle);
        else
            LOG_ERROR("vd", "the town portal cannot be finished: no spell object or no current hero");
        // The main tools return even when the portal could not be finished, so the player is not
        // held in the choice.
        setState(STATE_MAIN);
    }
}

void WorldUIController::onHCSelectHeroSelected(iHero* hero) {
    iPlayer* player = AtScreen();
    if (!player || !hero) return;
    player->SetCurHero(hero);
    setupInfoBar(0, nullptr);
}

void WorldUIController::onHCSelectCastleEntered(iCastle* castle) {
    // In the town portal state a castle can only be picked as a destination, so entering it is
    // ignored.
    if (m_state == STATE_MAIN) OpenCastleScreen(castle);
}

// ---- Screens.

void WorldUIController::Open(std::unique_ptr<DialogController> dialog) {
    // Ownership passes to the dialog manager. A factory that returns null simply opens nothing.
    if (dialog) gDialogMgr.DoModal(std::move(dialog));
}

void WorldUIController::OpenHeroScreen(iHero* hero) {
    if (!hero) return;
    if (Factories().heroScreen) {
        Open(Factories().heroScreen(hero));
        return;
    }
    LastScreenRequest() = "hero " + NameOf(hero);
    LOG_WARN("vd", "no hero screen to open for %s", NameOf(hero).c_str());
}

void WorldUIController::OpenCastleScreen(iCastle* castle) {
    if (!castle) return;
    if (Factories().castleScreen) {
        Open(Factories().castleScreen(castle, 0));
        return;
    }
    // The closing 0 is the same second argument that the factory would have received.
    LastScreenRequest() = "castle " + castle->Name().toUTF().Std() + " 0";
    LOG_WARN("vd", "no castle screen to open for %s", castle->Name().toUTF().Std().c_str());
}

// ---- Buttons.

void WorldUIController::onMenu(engine::Object* sender) {
    (void)sender;
    // The toggle's own state decides: on opens the panel, off closes it. A missing button counts
    // as off.
    if (m_menuBtn && m_menuBtn->IsOn())
        showPanel(PANEL_MENU);
    else
        hidePanel();
}

void WorldUIController::onRpg(engine::Object* sender) {
    (void)sender;
    if (m_rpgBtn && m_rpgBtn->IsOn())
        showPanel(PANEL_HERO);
    else
        hidePanel();
}

void WorldUIController::onHorse(engine::Object* sender) {
    (void)sender;
    iPlayer* player = ActingPlayer();
    if (!player) return;
    // With this debug entry set the button opens the meeting screen for the player's first two
    // heroes instead of moving anyone; with fewer than two it does nothing.
    if (gDebugMgr[6]) {
        if (player->Heroes().size() < 2) return;
        auto it = player->Heroes().begin();
        iHero* first = it->get();
        iHero* second = (++it)->get();
        if (Factories().meetingScreen) {
            Open(Factories().meetingScreen(first, second));
        } else {
            LastScreenRequest() = "meeting " + NameOf(first) + " " + NameOf(second);
            LOG_WARN("vd", "no meeting screen to open");
        }
        return;
    }
    iHero* hero = player->CurHero();
    if (!hero) return;
    // A standing hero is set going; pressing again while it moves takes the other branch and halts
    // it.
    if (!hero->IsMoving()) {
        hero->InitiateDestionationPoint();
        return;
    }
    hero->StopMoving();
    const iPath& path = hero->Path();
    // The target is copied out before SetPath replaces the path that the reference looks at. An
    // empty path has no last step, so its start stands in.
    const iPoint target = path.IsEmpty() ? path.Start() : path.Steps().back().Pos();
    // A hero already on the target needs no new path. Otherwise one is made from the cell where it
    // stopped, so the next press continues to the same place.
    if (target == hero->Pos()) return;
    iPath fresh;
    hero->MakePath(fresh, static_cast<int16_t>(target.x), static_cast<int16_t>(target.y));
    hero->SetPath(fresh);
}

void WorldUIController::onInfo(engine::Object* sender) {
    (void)sender;
    // Must come first: it enables the move and end turn buttons, which info mode then disables
    // below.
    hidePanel();
    const bool on = IsInfoMode();
    setupInfoBar(on ? 5 : 0, nullptr);
    if (m_infoLayer) m_infoLayer->SetVisible(on);
    if (m_horseBtn) m_horseBtn->SetEnabled(!on);
    if (m_endTurnBtn) m_endTurnBtn->SetEnabled(!on);
    const engine::Size& window = engine::Director::Instance().DesignSize();
    // On a phone held in landscape, a square window included, the end turn button also disappears
    // during info mode; elsewhere it is only disabled.
    if (m_phone && m_endTurnBtn && window.width >= window.height) m_endTurnBtn->SetVisible(!on);
}

void WorldUIController::onEndTurn(engine::Object* sender) {
    (void)sender;
    iPlayer* player = ActingPlayer();
    if (!player) return;
    // The turn passes with nobody of the player still on the way.
    if (iHero* hero = player->CurHero(); hero && hero->IsMoving()) hero->StopMoving();
    Game().World().NextPlayer();
}

void WorldUIController::onSave(engine::Object* sender) {
    (void)sender;
    hidePanel();
    Open(std::make_unique<DialogController_SaveloadScreen>(SaveloadUIController::TYPE_SAVE));
}

void WorldUIController::onLoad(engine::Object* sender) {
    (void)sender;
    hidePanel();
    Open(std::make_unique<DialogController_SaveloadScreen>(SaveloadUIController::TYPE_LOAD));
}

void WorldUIController::onGameMenu(engine::Object* sender) {
    (void)sender;
    hidePanel();
    Open(std::make_unique<DialogController_GameMenu>());
}

void WorldUIController::onLeaveGame(engine::Object* sender) {
    (void)sender;
    // The question is modal but this call does not wait for the answer; it arrives in
    // onLeaveGame_Cnfrm, and any result but yes leaves the game running.
    DoModal(std::make_unique<DialogController_YesNo>(iWideString(), gTextMgr[L"CONFIRM_EXITMM"]), this,
            &WorldUIController::onLeaveGame_Cnfrm);
}

void WorldUIController::onLeaveGame_Cnfrm(DialogController* dialog) {
    if (dialog && dialog->Result() == DialogController::RESULT_YES) Game().ExitGame(true);
}

void WorldUIController::onPuzzle(engine::Object* sender) {
    (void)sender;
    hidePanel();
    const iPlayer* player = AtScreen();
    if (!player) return;
    // The puzzle gets the obelisks opened by the player at the screen and the world's total, both
    // as they stand at this moment.
    Open(std::make_unique<DialogController_Puzzle>(player->OpenedObelisks(), Game().World().ObeliskCount()));
}

void WorldUIController::onExit(engine::Object* sender) {
    (void)sender;
    // This is the layout button's handler, told apart from the view's own onExit() by its
    // argument. It leaves the spell book or the town portal for the main tools.
    setState(STATE_MAIN);
}

void WorldUIController::ccKeyDown(const engine::KeyEvent& event) {
    switch (gSettings.GetKeyEventBinding(event, KBG_ADVMAP)) {
        case KB_SAVE_DIALOG:
            Open(std::make_unique<DialogController_Saveload>(true));
            break;
        case KB_LOAD_DIALOG:
            Open(std::make_unique<DialogController_Saveload>(false));
            break;
        case KB_QUICKSAVE:
            Game().Quicksave();
            break;
        case KB_QUICKLOAD:
            Game().Quickload();
            break;
        case KB_HERO_MOVE:
            // The key obeys the button's state, so it is dead while a panel or info mode has the
            // button disabled. The handler ignores its sender, which is why null will do.
            if (m_horseBtn && m_horseBtn->IsEnabled()) onHorse(nullptr);
            break;
        case KB_HERO_DIG:
            if (iPlayer* player = ActingPlayer(); player && player->CurHero()) player->CurHero()->Dig();
            break;
        default:
            break;
    }
}

bool WorldUIController::touchDelegateEnabled() {
    // The map's tools take touches only while no dialog is open; the mouse and the keyboard follow
    // the same rule, so a key meant for a dialog does not also act here.
    return gDialogMgr.IsEmpty();
}

bool WorldUIController::mouseDelegateEnabled() {
    return gDialogMgr.IsEmpty();
}

bool WorldUIController::keyboardDelegateEnabled() {
    return gDialogMgr.IsEmpty();
}

bool WorldUIController::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    const LayoutPlace place = VD_LAYOUT_PLACE;
    // The chain stops at the first name that binds. A name found nowhere gives false, and its node
    // stays in the tree without a member here.
    return BindLayoutMember(name, node, "infobtn", m_infoBtn, place) ||
           BindLayoutMember(name, node, "kingdombtn", m_kingdomBtn, place) ||
           BindLayoutMember(name, node, "menubtn", m_menuBtn, place) ||
           BindLayoutMember(name, node, "rpgbtn", m_rpgBtn, place) ||
           BindLayoutMember(name, node, "horsebtn", m_horseBtn, place) ||
           BindLayoutMember(name, node, "endturnbtn", m_endTurnBtn, place) ||
           BindLayoutMember(name, node, "infobtnlayer", m_infoLayer, place) ||
           BindLayoutMember(name, node, "falldown-menu", m_menuPanel, place) ||
           BindLayoutMember(name, node, "falldown-scroll", m_scrollPanel, place) ||
           BindLayoutMember(name, node, "falldown-switcher", m_switcherPanel, place) ||
           BindLayoutMember(name, node, "centerpoint", m_centerPoint, place) ||
           BindLayoutMember(name, node, "spellbook", m_spellbook, place) ||
           BindLayoutMember(name, node, "ts_heroicon", m_tsHeroIcon, place) ||
           BindLayoutMember(name, node, "ts_heroname", m_tsHeroName, place) ||
           BindLayoutMember(name, node, "daylbl", m_dayLabel, place) ||
           BindLayoutMember(name, node, "curheroinfo", m_heroInfo, place) ||
           BindLayoutMember(name, node, "resources", m_resources, place) ||
           BindLayoutMember(name, node, "buttons", m_buttons, place) ||
           BindLayoutMember(name, node, "statichcselect", m_staticSelect, place);
}

// Names are matched exactly, with case: the layout's "onEndturn" leads to onEndTurn. An unknown
// name gives null.
engine::MenuHandler WorldUIController::onResolveMenuSelector(const std::string& name) {
    using engine::MakeMenuHandler;
    if (name == "onMenu") return MakeMenuHandler(&WorldUIController::onMenu);
    if (name == "onKingdom") return MakeMenuHandler(&WorldUIController::onKingdom);
    if (name == "onRpg") return MakeMenuHandler(&WorldUIController::onRpg);
    if (name == "onHorse") return MakeMenuHandler(&WorldUIController::onHorse);
    if (name == "onInfo") return MakeMenuHandler(&WorldUIController::onInfo);
    if (name == "onEndturn") return MakeMenuHandler(&WorldUIController::onEndTurn);
    if (name == "onSave") return MakeMenuHandler(&WorldUIController::onSave);
    if (name == "onLoad") return MakeMenuHandler(&WorldUIController::onLoad);
    if (name == "onGameMenu") return MakeMenuHandler(&WorldUIController::onGameMenu);
    if (name == "onLeaveGame") return MakeMenuHandler(&WorldUIController::onLeaveGame);
    if (name == "onPuzzle") return MakeMenuHandler(&WorldUIController::onPuzzle);
    if (name == "onSpells") return MakeMenuHandler(&WorldUIController::onSpells);
    if (name == "onExit") return MakeMenuHandler(&WorldUIController::onExit);
    if (name == "onAchievements") return MakeMenuHandler(&WorldUIController::onAchievements);
    return nullptr;
}

// ---- The scene.

engine::RefPtr<WorldScene> WorldScene::pWorldScene;

// Returns the single scene, making it when needed, or null when its map view cannot be built. A
// caller should ask again rather than keep the pointer, since a new world replaces the scene.
WorldScene* WorldScene::scene() {
    // The map view draws one world: a game object whose world was made anew gets a
    // scene of its own.
    if (pWorldScene && pWorldScene->m_mapView && &pWorldScene->m_mapView->World() != &Game().World())
        pWorldScene.Reset();
    if (!pWorldScene) {
        engine::RefPtr<WorldScene> made = engine::MakeRef<WorldScene>();
        // Set first: the controller's first layout reaches the scene through scene().
        pWorldScene = made;
        if (!made->init()) {
            // Clearing the failed scene lets the next call try again; the local reference keeps
            // the object alive until this function returns.
            pWorldScene.Reset();
            return nullptr;
        }
    }
    return pWorldScene.Get();
}

void WorldScene::purge() {
    pWorldScene.Reset();
}

bool WorldScene::init() {
    m_mapView = engine::MakeRef<iWorldNode>(Game().World());
    m_mapView->SetRenderer(sm_renderer);
    if (!m_mapView->init()) {
        m_mapView.Reset();
        return false;
    }
    AddChild(m_mapView.Get(), 0);
    // The hooks capture this and test m_controller at each call, because the controller is made
    // only after them.
    m_mapView->SetInfoHooks({[this] { return m_controller && m_controller->IsInfoMode(); },
                             [this](int mode, iBaseMapObject* object) {
                                 if (m_controller) m_controller->setupInfoBar(mode, object);
                             }});
    m_controller = engine::MakeRef<WorldUIController>();
    engine::RefPtr<engine::Layer> layer = m_controller->ReloadNode();
    // The controller becomes subview 0, the base of the stack. OnEnter, OnExit and PopSubview rely
    // on this and count the other screens from 1.
    SceneWithSubviews::PushSubview(layer.Get(), m_controller.Get());
    return true;
}

void WorldScene::OnEnter() {
    SceneWithSubviews::OnEnter();
    // The screens and dialogs left open when another scene took this one's place close
    // now, without their callbacks; one opened for this screen since then stays.
    std::vector<engine::RefPtr<ViewController>> left = std::move(m_leftOpen);
    // A moved-from vector holds unspecified contents, so it is emptied explicitly. The loop then
    // works on its own list, whatever the closing of screens does to the member.
    m_leftOpen.clear();
    // Runs from the topmost screen down, as PopSubview can only take the top one; going upwards
    // would leave lower screens in place.
    for (auto it = left.rbegin(); it != left.rend(); ++it) {
        const auto& views = Subviews();
        // The list is fetched anew in each round because closing a screen changes it. Starting at
        // begin() + 1 leaves the map's own tools out of the search.
        const bool open = std::any_of(views.begin() + 1, views.end(),
                                      [&](const SubviewEntry& entry) { return entry.controller == *it; });
        if (!open) continue;
        // A screen with a dialog model has to go through the dialog manager, which would otherwise
        // still hold that dialog. Other screens are popped, and only when on top.
        auto* dialog = dynamic_cast<DialogViewController*>(it->Get());
        if (dialog && dialog->Model())
            gDialogMgr.Discard(dialog->Model());
        else if (TopController() == it->Get())
            PopSubview();
    }
}

void WorldScene::OnExit() {
    m_leftOpen.clear();
    // The references keep these controllers alive until the scene is entered again, so OnEnter
    // compares with real objects and not with reused addresses.
    for (size_t i = 1; i < SubviewCount(); ++i) m_leftOpen.push_back(Subviews()[i].controller);
    SceneWithSubviews::OnExit();
}

void WorldScene::OnEnterTransitionDidFinish() {
    SceneWithSubviews::OnEnterTransitionDidFinish();
    EnterLoadedGame();
}

void WorldScene::EnterLoadedGame() {
    iGame& game = Game();
    // The game is started once per scene, after the transition has ended; entering the scene again
    // only sets up the sounds. The start comes before the actor is read below.
    if (!m_started && game.GameLoaded()) {
        game.StartGame();
        m_started = true;
    }
    const iPlayer* actor = game.World().Actor();
    if (!actor) return;
    // The ambient sounds are placed around the current hero, or around the current castle when
    // there is no hero. With neither they are left as they are.
    if (const iHero* hero = actor->CurHero())
        game.SoundMap().SetupEnvSounds(hero->Pos());
    else if (const iCastle* castle = actor->CurCastle())
        game.SoundMap().SetupEnvSounds(castle->Pos());
}

void WorldScene::OnRotationChanged() {
    SceneWithSubviews::OnRotationChanged();
    // The layouts are chosen by orientation, so a turned screen needs every view loaded again.
    reloadAllViews();
}

void WorldScene::PushSubview(engine::Layer* layer, ViewController* controller) {
    // An open panel is closed before another screen covers the tools, so they are found in their
    // resting state on return.
    if (m_controller && SubviewCount() > 0) m_controller->hidePanel();
    SceneWithSubviews::PushSubview(layer, controller);
}

void WorldScene::PopSubview() {
    SceneWithSubviews::PopSubview();
    // One remaining subview means that only the map's tools are left, so a map hidden meanwhile
    // must show again.
    if (SubviewCount() == 1 && m_mapView) m_mapView->SetVisible(true);
}

void WorldScene::onUIViewReloaded(engine::Layer* layer) {
    // Swaps the layer under the same controller, which keeps its place in the stack even when
    // screens lie above it.
    if (m_controller) ReplaceViewLayer(m_controller.Get(), layer);
}

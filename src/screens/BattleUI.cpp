/*
 * Turns presses, keys and spell book choices into engine calls, and the driver's notifications
 * into refreshed widgets. The wrapper, the act-list flag and the casting flag decide which buttons
 * show and answer, and updateUIState() derives the buttons from them. A spell that needs a target
 * takes a detour: the field is put into casting mode, the buttons hide, and onFinishedCasting()
 * brings them back. ReloadNode() has to load the layout before updateUIState() does anything,
 * while the log and its cursor live outside the widgets and survive a reload.
 */
#include "screens/BattleUI.h"

#include <memory>

#include "battle/BattleEngine.h"
#include "battle/BattleGroup.h"
#include "battle/BattleMember.h"
#include "battle/BattleUnit.h"
#include "battle/BattleWrapper.h"
#include "battle/Spell.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpellMgr.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/TextMgr.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "platform/engine/Director.h"
#include "screens/BattleField.h"
#include "screens/GameMenuDialog.h"
#include "ui/ResourceNaming.h"
#include "ui/UICommon.h"
#include "world/Hero.h"

namespace {

constexpr const char* kLogGroup = "vd";
// The spell book offers combat spells only.
constexpr int kCombatSpellsMask = 2;

void ShowIf(engine::Node* node, bool shown) {
    if (node) node->SetVisible(shown);
}

void Enable(engine::MenuItem* item, bool enabled) {
    if (item) item->SetEnabled(enabled);
}

void SayNoTo(const wchar_t* key) {
    gDialogMgr.DoModal(std::make_unique<DialogController_Text>(iWideString(), gTextMgr[key]));
}

}  // namespace

// The optional widgets are dropped first because loading assigns only the names the layout
// contains; without this, a layout lacking one would leave the pointer on a node of the previous
// tree.
engine::RefPtr<engine::Layer> BattleUIController::ReloadNode() {
    m_autobattle.Reset();
    m_mana.Reset();
    m_creatInfo.Reset();
    m_text1.Reset();
    m_text2.Reset();
    m_temp.Reset();
    const iWideString path = constructLayoutName(iWideString(kLayout), true, true, true);
    engine::RefPtr<engine::Node> node = LoadNodeFromLayout(path, this);
    // A failed load gives a null node, and the cast of null is null, so the one test below covers
    // both a missing layout and a root of the wrong type.
    engine::RefPtr<engine::Layer> view(dynamic_cast<engine::Layer*>(node.Get()));
    if (!view) {
        LOG_ERROR(kLogGroup, "the battle screen's layout %s is missing or has no layer at its root", path);
        return nullptr;
    }
    // These two buttons hold an on/off state: onAutobattle() reads it, and the spells button shows
    // whether the book is open.
    for (engine::MenuItemImage* toggle : {m_autobattle.Get(), m_spells.Get()})
        if (toggle) toggle->SetToggle(true);
    m_loaded = true;
    // The layer's visibility is the only record of whether the book is open; show, hide and toggle
    // all test it.
    ShowIf(m_spellbookLayer.Get(), false);
    if (m_spellbook) {
        // The mask is set before updateSpells() so that this first refresh already works with it.
        m_spellbook->SetSpellKindMask(kCombatSpellsMask);
        m_spellbook->updateSpells();
        m_spellbook->SetDelegate(this);
    }
    // Puts the lines at the cursor into the newly bound labels, so a reload keeps the player's
    // place in the log.
    updateLog();
    return view;
}

// Cuts the links back to this controller and to the field, so a widget still held elsewhere no
// longer calls through them.
void BattleUIController::Cleanup() {
    if (m_spellbook) m_spellbook->SetDelegate(nullptr);
    if (m_turnSeq) m_turnSeq->SetDelegate(nullptr);
}

bool BattleUIController::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    // The chain stops at the first name that matches, and its result is dropped.
    BindLayoutMember(name, node, "bf_pc", m_bfPc, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "bf_mobile", m_bfMobile, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "turnseq", m_turnSeq, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "waitbtn", m_wait, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "defendbtn", m_defend, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "spellsbtn", m_spells, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "settingsbtn", m_settings, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "autobattlebtn", m_autobattle, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "infobar_text1", m_text1, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "infobar_text2", m_text2, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "infobar_temp", m_temp, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "spellbooklayer", m_spellbookLayer, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "spellbook", m_spellbook, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "manaindicator", m_mana, VD_LAYOUT_PLACE) ||
        BindLayoutMember(name, node, "creatinfo", m_creatInfo, VD_LAYOUT_PLACE);
    // Names of other owners, or none of the table's, are taken without a binding.
    return true;
}

engine::MenuHandler BattleUIController::onResolveMenuSelector(const std::string& name) {
    using engine::MakeMenuHandler;
    if (name == "onWait") return MakeMenuHandler(&BattleUIController::onWait);
    if (name == "onDefend") return MakeMenuHandler(&BattleUIController::onDefend);
    if (name == "onSpells") return MakeMenuHandler(&BattleUIController::onSpells);
    if (name == "onSettings") return MakeMenuHandler(&BattleUIController::onSettings);
    if (name == "onAutobattle") return MakeMenuHandler(&BattleUIController::onAutobattle);
    if (name == "onLogUp") return MakeMenuHandler(&BattleUIController::onLogUp);
    if (name == "onLogDown") return MakeMenuHandler(&BattleUIController::onLogDown);
    // Both sides' buttons resolve to an empty handler, so their selectors have a target although a
    // press does nothing.
    if (name == "onAssaulter" || name == "onDefender") return MakeMenuHandler(&BattleUIController::onSideButton);
    return nullptr;
}

// ---- The battle

void BattleUIController::BeginBattle(iBattleWrapper* wrapper) {
    m_wrapper = wrapper;
    // Both flags are cleared before setupForBattle(), since updateUIState() reads them: a casting
    // flag left over from the last battle would keep the buttons hidden.
    m_casting = false;
    m_actList = false;
    setupForBattle();
}

// With the wrapper null, the handlers that talk to the engine return at once until the next
// BeginBattle().
void BattleUIController::EndBattle() {
    m_wrapper = nullptr;
    if (m_turnSeq) m_turnSeq->SetOwner(nullptr);
}

void BattleUIController::setupForBattle() {
    updateUIState();
    updateLog();
    if (m_turnSeq && m_wrapper) {
        m_turnSeq->SetDelegate(m_field);
        // The strip is given the address of this battle's turn sequence, which ties it to this
        // engine until EndBattle() clears it.
        m_turnSeq->SetOwner(&m_wrapper->Engine().GetTurnSeq());
    }
    updateSpellbook();
}

// The unit to act may have changed, and with it the side and its caster, so the buttons, the strip
// and the book's hero are all redone.
void BattleUIController::OnGroupChanged() {
    updateUIState();
    if (m_turnSeq) m_turnSeq->UpdateCells();
    updateSpellbook();
}

// The flag is a plain bool, so the brackets do not nest: the first OnEndActList() lifts the lock
// whatever the number of starts.
void BattleUIController::OnStartActList() {
    m_actList = true;
    updateUIState();
}

void BattleUIController::OnEndActList() {
    m_actList = false;
    updateUIState();
}

// Null without a battle, without a current unit, or when that unit has no owner.
iBattleMember* BattleUIController::CurrentSide() const {
    if (!m_wrapper) return nullptr;
    const iBattleUnit* unit = m_wrapper->Engine().GetTurnSeq().CurUnit();
    return unit ? unit->Owner() : nullptr;
}

iHero* BattleUIController::CurrentCaster() const {
    const iBattleMember* side = CurrentSide();
    return side ? side->SpellCaster() : nullptr;
}

// Sets the stored state and the picture together, for toggles changed by code and not by a press.
void BattleUIController::ShowToggled(engine::MenuItem* item, bool on) {
    if (!item) return;
    item->SetOn(on);
    if (on)
        item->selected();
    else
        item->unselected();
}

void BattleUIController::updateUIState() {
    if (!m_wrapper || !m_loaded) return;
    engine::MenuItem* hidden[] = {m_wait.Get(), m_defend.Get(), m_autobattle.Get(), m_settings.Get()};
    // While a spell waits for its target only the field answers.
    for (engine::MenuItem* item : hidden) ShowIf(item, !m_casting);
    // The enabled states are left as they were; onFinishedCasting() clears the flag and runs this
    // again to work them out.
    if (m_casting) return;
    // All three start disabled and are granted one by one below, so every early return leaves the
    // rest disabled.
    for (engine::MenuItem* item : {m_wait.Get(), m_defend.Get(), m_spells.Get()}) Enable(item, false);
    ShowToggled(m_autobattle.Get(), m_wrapper->IsAutoBattle());
    const iBattleUnit* unit = m_wrapper->Engine().GetTurnSeq().CurUnit();
    if (!unit) return;
    const iBattleMember* side = unit->Owner();
    const iHero* caster = side ? side->SpellCaster() : nullptr;
    // Comes before the test for AI units and act lists, so the mana follows the current side even
    // when the buttons stay disabled. A side without a caster shows an empty text.
    if (m_mana) m_mana->SetString(caster ? iFormat(L"%d", caster->ManaPts()).View() : iWideString().View());
    if (m_actList || m_wrapper->isCurUnitAI()) return;
    Enable(m_defend.Get(), true);
    // A unit of another kind may only defend: spells and wait keep the disabled state set above.
    if (unit->GetKind() != iBattleUnit::CREAT_GROUP) return;
    // A caster is found only through a side, so side is not null once caster has been tested. A
    // side that has already cast gets the button only with the debug switch on.
    Enable(m_spells.Get(), caster && (!side->SpellCast() || m_debug->IsOn(kAlwaysSpellsSwitch)));
    Enable(m_wait.Get(), m_wrapper->Engine().CanWait());
}

// Without a caster the book keeps the hero it had.
void BattleUIController::updateSpellbook() {
    iHero* caster = CurrentCaster();
    if (!caster || !m_spellbook) return;
    m_spellbook->SetHero(caster);
    m_spellbook->updateSpells();
}

// ---- Buttons

void BattleUIController::onWait(engine::Object*) {
    // CanWait() is not asked here; updateUIState() has already put its answer into the button's
    // enabled state.
    if (m_wrapper) m_wrapper->Engine().Wait();
}

void BattleUIController::onDefend(engine::Object*) {
    if (m_wrapper) m_wrapper->Engine().Defend();
}

void BattleUIController::onAutobattle(engine::Object*) {
    // Passes on the state the button holds now; nothing is flipped here.
    if (m_wrapper && m_autobattle) m_wrapper->SetAutobattle(m_autobattle->IsOn());
}

void BattleUIController::onSettings(engine::Object*) {
    gDialogMgr.DoModal(std::make_unique<DialogController_GameMenu>());
}

void BattleUIController::onSpells(engine::Object*) {
    if (!m_wrapper) return;
    // The spells are learnt before the refresh below, so the book opens with them listed.
    if (m_debug->IsOn(kLearnAllSpellsSwitch))
        if (iHero* hero = CurrentCaster())
            for (int spell = 0; spell < MSP_COUNT; ++spell) hero->LearnSpell(static_cast<uint16_t>(spell), true);
    updateSpellbook();
    toggleSpellbook();
}

void BattleUIController::showSpellbook() {
    if (!m_spellbookLayer || m_spellbookLayer->IsVisible()) return;
    m_spellbookLayer->SetVisible(true);
    ShowToggled(m_spells.Get(), true);
    // The field stays blocked while the book is open. The early return above keeps each block
    // paired with the release in hideSpellbook().
    if (m_field) m_field->SetBlocked(true);
}

void BattleUIController::hideSpellbook() {
    if (!m_spellbookLayer || !m_spellbookLayer->IsVisible()) return;
    m_spellbookLayer->SetVisible(false);
    ShowToggled(m_spells.Get(), false);
    if (m_field) m_field->SetBlocked(false);
}

void BattleUIController::toggleSpellbook() {
    if (m_spellbookLayer && m_spellbookLayer->IsVisible())
        hideSpellbook();
    else
        showSpellbook();
}

void BattleUIController::onSpellbookSpellSelected(SpellbookUILayer*, MAGIC_SPELL spell) {
    if (!m_wrapper) return;
    // Closing the book first also unblocks the field, which a targeted spell needs next. The book
    // therefore closes even when the choice is refused below.
    hideSpellbook();
    iHero* hero = CurrentCaster();
    if (!hero) return;
    // Having exactly the cost is enough: for a cost of 10, a hero with 10 points casts and one
    // with 9 gets the message.
    if (hero->ManaPts() < iBaseSpell::GetSpellCost(spell, hero)) {
        SayNoTo(L"MSG_SPELL_NOT_ENOUGH_MANA");
        return;
    }
    const auto* object = DynamicCast<iCombatSpell>(ItemMgr().SpellMgr().Spell(spell));
    if (!object) {
        LOG_ERROR(kLogGroup, "the spell %d chosen in battle is no combat spell", static_cast<int>(spell));
        return;
    }
    const SPELL_TARGET_MODE mode = object->TargetMode(iBaseSpell::GetSchoolLevel(spell, hero));
    // The range test relies on the enum's order: every mode from STM_CREAT_GROUP to STM_RING_SET
    // waits for a target, so a mode added between them is treated as targeted too.
    if (mode >= STM_CREAT_GROUP && mode <= STM_RING_SET) {
        // The buttons are hidden only once the field has accepted the spell; a refusal leaves them
        // as they are and shows the message.
        if (m_field && m_field->SetCasting(spell)) {
            m_casting = true;
            updateUIState();
        } else {
            SayNoTo(L"MSG_SPELL_AFFECT_NO_ONE");
        }
        return;
    }
    // A spell without a target is cast at once, with (-1, -1) standing for no cell.
    if (!m_wrapper->Engine().CastSpell(object, iPoint(-1, -1), nullptr)) SayNoTo(L"MSG_SPELL_AFFECT_NO_ONE");
}

void BattleUIController::onFinishedCasting() {
    // Cleared before updateUIState(), which would otherwise hide the buttons again and return.
    m_casting = false;
    updateUIState();
    if (m_field) m_field->SetCasting(MSP_INVALID);
}

// ---- Keys

bool BattleUIController::touchDelegateEnabled() {
    return gDialogMgr.IsEmpty();
}

bool BattleUIController::mouseDelegateEnabled() {
    return gDialogMgr.IsEmpty();
}

bool BattleUIController::keyboardDelegateEnabled() {
    return gDialogMgr.IsEmpty();
}

void BattleUIController::ccKeyDown(const engine::KeyEvent& event) {
    // Each key also checks its button's enabled state, so keys and presses follow the same rules.
    if (!m_wrapper || m_actList) return;
    switch (gSettings.GetKeyEventBinding(event, KBG_BATTLE)) {
        case KB_BATTLE_WAIT:
            if (Enabled(m_wait.Get())) m_wrapper->Engine().Wait();
            break;
        case KB_BATTLE_DEFEND:
            if (Enabled(m_defend.Get())) m_wrapper->Engine().Defend();
            break;
        case KB_BATTLE_SPELLS:
            // Goes through the button's handler, so the key also closes an open book.
            if (Enabled(m_spells.Get())) onSpells(nullptr);
            break;
        default:
            break;
    }
}

// ---- The log

void BattleUIController::AddLogEvent(const iWideString& text) {
    LOG_INFO(kLogGroup, "LogEvent: %s", text);
    m_log.push_back(text);
    m_logCursor = m_log.size() >= 2 ? m_log.size() - 2 : 0;
    updateLog();
}

void BattleUIController::updateLog() {
    if (!m_text1) return;
    // Any refresh of the log, including a new line or a scroll, ends the temporary message.
    ShowIf(m_temp.Get(), false);
    ShowIf(m_text1.Get(), true);
    ShowIf(m_text2.Get(), true);
    if (m_log.empty()) return;
    m_text1->SetString(m_log[m_logCursor].View());
    // The second label is blanked when the cursor stands on the last line, or the previous text
    // would remain there.
    if (m_text2)
        m_text2->SetString(m_logCursor + 1 < m_log.size() ? m_log[m_logCursor + 1].View() : iWideString().View());
}

void BattleUIController::onLogUp(engine::Object*) {
    if (m_logCursor > 0) --m_logCursor;
    updateLog();
}

void BattleUIController::onLogDown(engine::Object*) {
    // The cursor may reach the last line itself, which then shows alone: with 5 lines it stops at
    // 4.
    if (m_logCursor + 1 < m_log.size()) ++m_logCursor;
    updateLog();
}

// The message takes the place of the two log lines; an empty text hides it and brings them back.
void BattleUIController::AddTemporaryLogMsg(const iWideString& text) {
    if (!m_temp) return;
    m_temp->SetString(text.View());
    m_temp->SetVisible(!text.Empty());
    ShowIf(m_text1.Get(), text.Empty());
    ShowIf(m_text2.Get(), text.Empty());
}

void BattleUIController::AddCellEvent(const iWideString& text, const iPoint& cell) {
    LOG_INFO(kLogGroup, "CellEvent at {%d, %d}: %s", cell.x, cell.y, text);
}

// ---- The creature panel

void BattleUIController::showCreatGroupInfo(const iBattleGroup* group, const engine::Point& point) {
    if (!m_creatInfo || !group) return;
    m_creatInfo->SetCreature(group->Type(), group->Count());
    m_creatInfo->SetComparison(CREAT_UNKNOWN);
    m_creatInfo->SetBattleStack(group);
    m_creatInfo->update();
    m_creatInfo->SetVisible(true);
    const engine::Size& window = engine::Director::Instance().DesignSize();
    const engine::Size& size = m_creatInfo->GetContentSize();
    const engine::Point& anchor = m_creatInfo->GetAnchorPoint();
    // The panel opens towards the middle of the screen. In a window 1024 wide, with a panel 300
    // wide anchored at 0.5, a point at 200 gives x 350 (left edge at 200), and a point at 800
    // gives 650 (right edge at 800).
    const float x =
        point.x < window.width / 2 ? point.x + size.width * anchor.x : point.x - size.width * (1 - anchor.x);
    float y = point.y;
    // How far the top edge would pass the window's top. With height 768, a panel 400 high anchored
    // at 0.5 and a point at 700, the top would be 900, so y drops by 132 to 568.
    const float overflow = point.y + size.height * (1 - anchor.y) - window.height;
    if (overflow > 0) y -= overflow;
    m_creatInfo->SetPosition(engine::Point{x, y});
}

void BattleUIController::hideCreatGroupInfo() {
    ShowIf(m_creatInfo.Get(), false);
}

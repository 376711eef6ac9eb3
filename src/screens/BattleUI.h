// The controls of the battle screen above the battlefield: the wait, defend, spells,
// settings and auto-battle buttons, the two-line battle log, the spell book, the mana
// indicator and the creature panel. Loaded from "battle/battle-main" (per idiom and
// orientation), owner the controller:
//   "bf_pc", "bf_mobile" (layers: the field's area; the field goes into "bf_mobile"),
//   "turnseq" (TurnSequenceUILayer: the coming turns, pointed at by the field),
//   "waitbtn", "defendbtn", "spellsbtn", "settingsbtn", "autobattlebtn" (image buttons),
//   "infobar_text1", "infobar_text2", "infobar_temp" (labels), "spellbooklayer" (layer),
//   "spellbook" (SpellbookUILayer), "manaindicator" (label), "creatinfo" (CreatInfoUILayer);
//   selectors "onWait", "onDefend", "onSpells", "onSettings", "onAutobattle", "onLogUp",
//   "onLogDown", "onAssaulter", "onDefender" (the last two do nothing).
// The wait, defend, spells and settings buttons and the spell book are required; the
// rest is used when present.
//
// The interactive driver gives it each battle (BeginBattle / EndBattle) and forwards
// the log, group changes and act-list brackets. It turns presses and the battle keys
// ("SPACE" wait, "D" defend, "C" spells: bindings of the battle group) into commands of
// the engine and the driver; the keys work only while their buttons are enabled.
// Buttons are enabled only for a human unit while no act list plays; the spells need
// a caster whose side has not cast this round. The log keeps its lines for the run.
#pragma once

#include <string>
#include <vector>

#include "battle/BattleScreen.h"
#include "core/DebugMgr.h"
#include "core/Enums.h"
#include "core/WideString.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/RefPtr.h"
#include "ui/CreatInfoUI.h"
#include "ui/SpellbookUI.h"
#include "ui/TurnSequenceUI.h"
#include "ui/ViewController.h"

class BattleField;
class iBattleGroup;
class iBattleMember;
class iBattleWrapper;

class BattleUIController : public ViewController, public SpellbookDelegate, public iBattleControlsScreen {
public:
    static constexpr const wchar_t* kLayout = L"battle/battle-main";
    static constexpr const char* kAssertSource = "battle/BattleUI";
    // Debug switches: spells whatever the side did this round; the hero learns all.
    static constexpr int kAlwaysSpellsSwitch = 26;
    static constexpr int kLearnAllSpellsSwitch = 4;

    explicit BattleUIController(BattleField* field) : m_field(field) {}

    engine::RefPtr<engine::Layer> ReloadNode() override;
    void Cleanup() override;
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;

    // ---- iBattleControlsScreen
    void BeginBattle(iBattleWrapper* wrapper) override;
    // Forgets the driver; the turn strip lets the battle's turn order go with it.
    void EndBattle() override;
    void AddLogEvent(const iWideString& text) override;
    void AddTemporaryLogMsg(const iWideString& text) override;
    void AddCellEvent(const iWideString& text, const iPoint& cell) override;
    void OnGroupChanged() override;
    void OnStartActList() override;
    void OnEndActList() override;

    // ---- The field's requests.
    void showCreatGroupInfo(const iBattleGroup* group, const engine::Point& point);
    void hideCreatGroupInfo();
    void onFinishedCasting();

    // ---- The spell book.
    void showSpellbook();
    void hideSpellbook();
    void toggleSpellbook();
    void onSpellbookSpellSelected(SpellbookUILayer* book, MAGIC_SPELL spell) override;

    // ---- Buttons.
    void onWait(engine::Object* sender);
    void onDefend(engine::Object* sender);
    void onSpells(engine::Object* sender);
    void onSettings(engine::Object* sender);
    void onAutobattle(engine::Object* sender);
    void onLogUp(engine::Object* sender);
    void onLogDown(engine::Object* sender);
    void onSideButton(engine::Object*) {}

    // ---- Input: only while no dialog is open.
    bool touchDelegateEnabled() override;
    bool mouseDelegateEnabled() override;
    bool keyboardDelegateEnabled() override;
    void ccKeyDown(const engine::KeyEvent& event) override;

    // The debug switches read (the program's own unless a test gives others).
    void SetDebugSwitches(const DebugMgr& debug) { m_debug = &debug; }

    // ---- State, for the scene and tests.
    iBattleWrapper* Wrapper() const { return m_wrapper; }
    bool IsCasting() const { return m_casting; }
    bool PlaysActs() const { return m_actList; }
    const std::vector<iWideString>& Log() const { return m_log; }
    size_t LogCursor() const { return m_logCursor; }
    engine::Layer* FieldArea() const { return m_bfMobile.Get(); }
    engine::MenuItemImage* WaitButton() const { return m_wait.Get(); }
    engine::MenuItemImage* DefendButton() const { return m_defend.Get(); }
    engine::MenuItemImage* SpellsButton() const { return m_spells.Get(); }
    engine::MenuItemImage* SettingsButton() const { return m_settings.Get(); }
    engine::MenuItemImage* AutobattleButton() const { return m_autobattle.Get(); }
    engine::LabelBMFont* LogLine(int line) const { return line == 0 ? m_text1.Get() : m_text2.Get(); }
    engine::LabelBMFont* TempLine() const { return m_temp.Get(); }
    engine::Layer* SpellbookLayer() const { return m_spellbookLayer.Get(); }
    SpellbookUILayer* Spellbook() const { return m_spellbook.Get(); }
    engine::LabelBMFont* ManaIndicator() const { return m_mana.Get(); }
    CreatInfoUILayer* CreatureInfo() const { return m_creatInfo.Get(); }
    TurnSequenceUILayer* TurnStrip() const { return m_turnSeq.Get(); }

private:
    void setupForBattle();
    void updateUIState();
    void updateSpellbook();
    void updateLog();
    iBattleMember* CurrentSide() const;
    iHero* CurrentCaster() const;
    static bool Enabled(const engine::MenuItem* item) { return item && item->IsEnabled(); }
    static void ShowToggled(engine::MenuItem* item, bool on);

    iBattleWrapper* m_wrapper = nullptr;  // not owned
    BattleField* m_field;                 // not owned: the scene's
    const DebugMgr* m_debug = &gDebugMgr;
    engine::RefPtr<engine::MenuItemImage> m_wait, m_defend, m_spells, m_settings, m_autobattle;
    engine::RefPtr<engine::Layer> m_spellbookLayer;
    engine::RefPtr<SpellbookUILayer> m_spellbook;
    engine::RefPtr<engine::LabelBMFont> m_mana;
    engine::RefPtr<engine::Layer> m_bfMobile, m_bfPc;
    engine::RefPtr<engine::LabelBMFont> m_text1, m_text2, m_temp;
    engine::RefPtr<CreatInfoUILayer> m_creatInfo;
    engine::RefPtr<TurnSequenceUILayer> m_turnSeq;
    std::vector<iWideString> m_log;  // oldest first, for the whole run
    size_t m_logCursor = 0;          // the line shown first
    bool m_loaded = false;
    bool m_actList = false;
    bool m_casting = false;
};

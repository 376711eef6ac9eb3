// Doubles for battle tests: a driver that records every callback of the battle rules,
// answers the engine's questions as a test sets them, lets a test play the turns it is
// handed and hands out the spell host a test gives it (or its own engine); and a side
// that stands for no world object, keeps its army itself and casts with the hero a
// test gives it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/BattleAct.h"
#include "battle/BattleMember.h"
#include "battle/BattleSpellHost.h"
#include "battle/BattleWrapper.h"
#include "core/Geometry.h"
#include "core/WideString.h"
#include "world/ArmyOwner.h"

namespace testing_support {

class RecordingBattleWrapper : public iBattleWrapper {
public:
    struct CellEvent {
        std::string text;
        iPoint cell;
    };

    using iBattleWrapper::iBattleWrapper;

    // The driver's lifecycle goes to events, in order, by the callback's name.
    void OnPrepare() override { events.push_back("OnPrepare"); }
    void OnBeginBattle() override { events.push_back("OnBeginBattle"); }
    // The result is kept for the test, which may have the clean-up run as a driver does.
    void OnEndBattle() override {
        events.push_back("OnEndBattle");
        ended.push_back(Result());
        if (cleanUpOnEnd) CleanupBattle();
    }
    void CleanupBattle() override {
        events.push_back("CleanupBattle");
        iBattleWrapper::CleanupBattle();
    }
    void OnGroupChanged() override {
        events.push_back("OnGroupChanged");
        if (onGroupChanged) onGroupChanged();
    }
    bool idle() const override { return idleAnswer; }
    bool isCurUnitAI() const override { return aiAnswer; }
    bool ShowsLaterRounds() const override { return laterRounds; }
    void OnStartActList() override { ++actListSteps; }
    void OnEndActList() override { events.push_back("OnEndActList"); }

    void AddLogEvent(const iWideString& text) override { log.push_back(text.toUTF().Std()); }
    void AddCellEvent(const iWideString& text, const iPoint& cell) override {
        cells.push_back({text.toUTF().Std(), cell});
    }
    void AddTemporaryLogMsg(const iWideString& text) override { temporary.push_back(text.toUTF().Std()); }
    void OnBattleGroupAdded(iBattleGroup* group) override { added.push_back(group); }
    iBattleSpellHost* SpellHost() override { return hostIsEngine ? iBattleWrapper::SpellHost() : host; }

    void OnMove(iBattleAct_Move* act) override { Began(act); }
    void OnBeginMoving(iBattleAct_BeginMoving* act) override { Began(act); }
    void OnEndMoving(iBattleAct_EndMoving* act) override { Began(act); }
    void OnRotate(iBattleAct_Rotate* act) override { Began(act); }
    void OnAttack(iBattleAct_Attack* act) override { Began(act); }
    void OnShoot(iBattleAct_Shoot* act) override { Began(act); }
    void OnDelay(iBattleAct_Delay* act) override { Began(act); }
    void OnGoodMorale(iBattleAct_GoodMorale* act) override { Began(act); }
    void OnBadMorale(iBattleAct_BadMorale* act) override { Began(act); }
    void OnGoodLuck(iBattleAct_GoodLuck* act) override { Began(act); }
    void OnBadLuck(iBattleAct_BadLuck* act) override { Began(act); }
    void OnCastSpell(iBattleAct_CastSpell* act) override { Began(act); }
    void OnFortDmg(iBattleAct_FortDmg* act) override { Began(act); }
    void OnCatapult(iBattleAct_Catapult* act) override { Began(act); }
    void OnTurret(iBattleAct_Turret* act) override { Began(act); }
    void OnGate(iBattleAct_Gate* act) override { Began(act); }
    void OnMoatDmg(iBattleAct_MoatDmg* act) override { Began(act); }

    void Clear() {
        log.clear();
        temporary.clear();
        cells.clear();
        added.clear();
        began.clear();
        events.clear();
    }

    std::vector<std::string> log;
    std::vector<std::string> temporary;  // the pointer hints, an empty one ending a hint
    std::vector<CellEvent> cells;
    std::vector<iBattleGroup*> added;
    iBattleSpellHost* host = nullptr;  // not owned; answered unless hostIsEngine
    bool hostIsEngine = false;
    std::vector<std::string> events;
    std::vector<iBattleResult> ended;  // the result each OnEndBattle found
    bool cleanUpOnEnd = false;
    bool idleAnswer = true;
    bool aiAnswer = true;
    bool laterRounds = true;  // a turn strip of five rounds, as a screen shows
    int actListSteps = 0;
    // Plays the unit the engine announces, as the AI or the player would.
    std::function<void()> onGroupChanged;
    // The acts whose callback came, in order: the callback a kind calls must name it.
    std::vector<iBattleAct::Type> began;

private:
    void Began(const iBattleAct* act) { began.push_back(act->GetType()); }
};

// A side with its own army owner, so survivors written back can be read in the test.
class TestBattleMember : public iBattleMember {
public:
    // type: the kind the side passes for (a castle's garrison gets a fort).
    TestBattleMember(Side side, const iFurtSkills& skills = iFurtSkills(), PLAYER_ID owner = PID_NEUTRAL,
                     Type type = Hero)
        : iBattleMember(type, side, skills), m_owner(owner) {}

    PLAYER_ID Owner() const override { return m_owner; }
    bool IsValid() const override { return true; }
    const iArmy* Army() const override { return &m_army.Army(); }
    iArmyOwner* ArmyOwner() const override { return &m_army; }
    iBaseMapObject* BaseMapObject() const override { return nullptr; }
    iHero* SpellCaster() const override { return m_caster; }
    iWideString Name() const override { return iWideString(L"test side"); }
    iWideString Desc() const override { return iWideString(); }
    engine::SpriteFrame* Icon() const override { return nullptr; }

    iArmyOwner& Owned() { return m_army; }
    void SetOwner(PLAYER_ID owner) { m_owner = owner; }
    // Not owned; null for a side without a casting hero.
    void SetCaster(iHero* hero) { m_caster = hero; }

private:
    PLAYER_ID m_owner;
    iHero* m_caster = nullptr;
    mutable iArmyOwner m_army;
};

}  // namespace testing_support

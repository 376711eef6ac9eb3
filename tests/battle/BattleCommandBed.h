// Battle commands on a field drawn as text: a stand-in for the rules engine that holds
// the turn order, the act list and the fortification and counts what the commands ask
// of the turn machinery; the plain act loop that plays a list; and the text of acts
// that command tests compare, with the field's picture for failure messages.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BattleFieldText.h"
#include "battle/BattleAct.h"
#include "battle/BattleActList.h"
#include "battle/BattleCommands.h"
#include "battle/BattleUnit.h"
#include "battle/CastleFort.h"
#include "battle/TurnSeq.h"

namespace battle_text {

class CommandHost : public iBattleCommandHost {
public:
    explicit CommandHost(Scenario& field) : field(field), turnSeq(&field.Driver()) {}

    iBattleUnit* CurUnit() override { return current ? current.get() : turnSeq.CurUnit(); }
    iTurnSeq& TurnSeq() override { return turnSeq; }
    iBattleArmy& AssaulterArmy() override { return field.Assaulter(); }
    iBattleArmy& DefenderArmy() override { return field.Defender(); }
    iCastleFort* Fort() override { return fort.get(); }
    iBattleActList& Acts() override { return acts; }
    iBattleWrapper* Wrapper() override { return &field.Driver(); }
    // Counts the loop's start; the tests play the acts themselves.
    void StepAction() override { ++steps; }
    void PrepareDistMap() override { ++prepared; }
    bool OnGroupChanged() override {
        ++announced;
        return true;
    }
    void NextRound() override { ++rounds; }

    // The stack's turn, for commands tested apart from the turn order.
    void GiveTurn(char letter) { current = std::make_unique<iBattleUnit_CreatGroup>(&field.Group(letter)); }

    Scenario& field;
    iTurnSeq turnSeq;
    iBattleActList acts;
    std::unique_ptr<iCastleFort> fort;
    std::unique_ptr<iBattleUnit> current;  // overrides the turn order's unit when set
    int steps = 0;
    int prepared = 0;
    int announced = 0;
    int rounds = 0;
};

inline std::string GroupText(const Scenario& field, const iBattleGroup* group) {
    return std::string(1, field.LetterOf(group));
}

inline std::string LuckText(iBattleGroup::MORLUCK_MOD luck) {
    if (luck == iBattleGroup::MLM_POSITIVE) return " luck+";
    if (luck == iBattleGroup::MLM_NEGATIVE) return " luck-";
    return "";
}

inline std::string TargetsText(const Scenario& field, const iBattleActTargets& targets) {
    std::string out;
    for (const iBattleActTarget& t : targets) out += (out.empty() ? "" : ",") + GroupText(field, t.group);
    return out;
}

// "Move A 6,4", "Strike A>B,C /2 +10% luck+", "Retaliate B>A", "Shoot A>B", ...
inline std::string ActText(const Scenario& field, iBattleAct* act) {
    if (auto* a = DynamicCast<iBattleAct_Move>(act))
        return "Move " + GroupText(field, a->group) + " " + std::to_string(a->cell.x) + "," + std::to_string(a->cell.y);
    if (auto* a = DynamicCast<iBattleAct_BeginMoving>(act)) return "Begin " + GroupText(field, a->group);
    if (auto* a = DynamicCast<iBattleAct_EndMoving>(act)) return "End " + GroupText(field, a->group);
    if (auto* a = DynamicCast<iBattleAct_Rotate>(act)) return "Rotate " + GroupText(field, a->group);
    if (auto* a = DynamicCast<iBattleAct_Attack>(act)) {
        std::string out = (a->retaliation ? "Retaliate " : "Strike ") + GroupText(field, a->attacker) + ">" +
                          TargetsText(field, a->targets);
        if (a->penalty != 1) out += " /" + std::to_string(a->penalty);
        if (a->joustBonus != 0) out += " +" + std::to_string(a->joustBonus) + "%";
        return out + LuckText(a->luck);
    }
    if (auto* a = DynamicCast<iBattleAct_Shoot>(act)) {
        std::string out = "Shoot " + GroupText(field, a->shooter) + ">" + TargetsText(field, a->targets);
        if (a->penalty != 1) out += " /" + std::to_string(a->penalty);
        return out + LuckText(a->luck);
    }
    if (DynamicCast<iBattleAct_Delay>(act)) return "Delay";
    if (auto* a = DynamicCast<iBattleAct_GoodMorale>(act)) return "GoodMorale " + GroupText(field, a->group);
    if (auto* a = DynamicCast<iBattleAct_BadMorale>(act)) return "BadMorale " + GroupText(field, a->group);
    if (auto* a = DynamicCast<iBattleAct_GoodLuck>(act)) return "GoodLuck " + GroupText(field, a->group);
    if (auto* a = DynamicCast<iBattleAct_BadLuck>(act)) return "BadLuck " + GroupText(field, a->group);
    if (auto* a = DynamicCast<iBattleAct_FortDmg>(act)) return "FortDmg " + std::to_string(a->target);
    if (auto* a = DynamicCast<iBattleAct_Catapult>(act)) return a->firing ? "Catapult fire" : "Catapult rest";
    if (auto* a = DynamicCast<iBattleAct_Turret>(act)) return "Turret>" + GroupText(field, a->group);
    if (auto* a = DynamicCast<iBattleAct_Gate>(act))
        return (a->enter ? "GateIn " : "GateOut ") + GroupText(field, a->group);
    if (auto* a = DynamicCast<iBattleAct_MoatDmg>(act)) return "Moat " + GroupText(field, a->group);
    return "?" + std::to_string(act->GetType());
}

// The queued acts, front first, joined by ", ".
inline std::string ActsText(const Scenario& field, const iBattleActList& acts) {
    std::string out;
    for (const auto& act : acts) out += (out.empty() ? "" : ", ") + ActText(field, act.get());
    return out;
}

// The engine's loop without its bookkeeping: stale acts dropped, then each act begun
// and ended in turn. Answers the acts played, as they looked once begun.
inline std::string Play(const Scenario& field, iBattleActList& acts, iBattleWrapper* driver) {
    std::string out;
    while (acts.DropStaleFront()) {
        iBattleAct* act = acts.Front();
        act->BeginAct(driver);
        out += (out.empty() ? "" : ", ") + ActText(field, act);
        iBattleActPtr done = acts.PopFront();
        done->EndAct();
    }
    return out;
}

// For failure messages: the field with its stacks, framed with coordinates, and
// where each stack stands and faces.
inline std::string FieldText(Scenario& field) {
    return "\nfield:\n" + Framed(field.FieldPicture()) + field.StacksText();
}

}  // namespace battle_text

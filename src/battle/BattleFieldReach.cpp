#include "battle/BattleFieldReach.h"

#include "battle/BattleArmy.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleGroup.h"
#include "battle/BattlePF.h"
#include "core/Log.h"

namespace {

const char* const kGroup = "battle_engine";

void BuildReach(iBattleGroup& group, const iBattleArmy& enemies, bool unlimited, const ShotPenaltyFn& penalty) {
    iBattlePF(&group).MakeDistMap(unlimited);
    for (size_t i = 0; i < enemies.Count(); ++i)
        if (enemies.At(i)->IsAlive()) AddTargetEntries(group, *enemies.At(i));
    AddShootEntries(group, enemies, penalty);
}

bool Holds(const iBattleArmy& army, const iBattleGroup* group) {
    for (size_t i = 0; i < army.Count(); ++i)
        if (army.At(i) == group) return true;
    return false;
}

}  // namespace

void MakeBattlePassMap(iMapT<unsigned char>& out, const iMapT<unsigned char>& base, const iPassMapLayer* fort,
                       const iBattleArmy& assaulter, const iBattleArmy& defender) {
    out.Init(base);
    if (fort != nullptr) fort->ProcessPassMap(out, false);
    for (const iBattleArmy* army : {&assaulter, &defender})
        for (size_t i = 0; i < army->Count(); ++i)
            if (army->At(i)->IsAlive()) MarkGroupCells(out, *army->At(i), BPASS_ENEMY, kGroup);
}

void PrepareBattlePassMaps(const iMapT<unsigned char>& base, const iPassMapLayer* fort, iBattleArmy& assaulter,
                           iBattleArmy& defender) {
    for (size_t i = 0; i < assaulter.Count(); ++i)
        if (assaulter.At(i)->IsAlive()) UpdatePassMap(*assaulter.At(i), base, assaulter, defender, fort);
    for (size_t i = 0; i < defender.Count(); ++i)
        if (defender.At(i)->IsAlive()) UpdatePassMap(*defender.At(i), base, defender, assaulter, fort);
}

bool PrepareBattleDistMaps(const iMapT<unsigned char>& base, const iPassMapLayer* fort, iBattleArmy& assaulter,
                           iBattleArmy& defender, iBattleGroup* current, ReachScope scope,
                           const ShotPenaltyFn& penalty) {
    const bool ofAssaulter = Holds(assaulter, current);
    if (current == nullptr || (!ofAssaulter && !Holds(defender, current))) {
        LOG_WARN(kGroup, "the group whose turn it is fights in neither army");
        return false;
    }
    PrepareBattlePassMaps(base, fort, assaulter, defender);
    iBattleGroup& mover = *current;
    switch (scope) {
        case ReachScope::HUMAN_TURN:
            BuildReach(mover, ofAssaulter ? defender : assaulter, false, penalty);
            break;
        case ReachScope::AUTO_BATTLE:
            BuildReach(mover, ofAssaulter ? defender : assaulter, true, penalty);
            break;
        case ReachScope::INTERACTIVE_AI:
            // The AI weighs what every other group could do next, not only the one moving.
            for (iBattleArmy* army : {&assaulter, &defender}) {
                const iBattleArmy& enemies = army == &assaulter ? defender : assaulter;
                for (size_t i = 0; i < army->Count(); ++i) {
                    iBattleGroup& group = *army->At(i);
                    if (group.IsAlive() && group.CanAct(0)) BuildReach(group, enemies, &group == current, penalty);
                }
            }
            break;
    }
    return true;
}

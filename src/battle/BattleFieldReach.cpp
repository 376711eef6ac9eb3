#include "battle/BattleFieldReach.h"

#include <algorithm>
#include <cstdint>

#include "battle/BattleArmy.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleGroup.h"
#include "battle/BattlePF.h"
#include "core/Log.h"

namespace {

const char* const kGroup = "battle_engine";

void BuildReach(iBattleGroup& group, const iBattleArmy& enemies, bool unlimited, const ShotPenaltyFn& penalty) {
    iBattlePF(&group).MakeDistMap(unlimited);
    AddTargetEntries(group, enemies);
    // Most stacks have no shots: their turns need not fetch the rule's code.
    if (group.Shots() > 0) AddShootEntries(group, enemies, penalty);
}

constexpr int32_t kCells = BATTLE_FIELD_W * BATTLE_FIELD_H;

// A living group and its cells by index.
struct Living {
    iBattleGroup* group;
    uint8_t head;
    uint8_t tail;
};
// Armies hold their slots and the stacks summoned into them; more is left to the slow path.
constexpr size_t kMaxLiving = 32;

// The living groups of an army, listed and counted on each cell, each group once per
// cell. False, with the list unfinished, when the army holds more groups than the list,
// or when a living group does not stand on the field: marking its cells must then
// warn, as UpdatePassMap does. counts has a spare entry past the field for the dead.
// A dead group's deferred map is made now, before the army's views are rewritten.
bool ListLiving(const iBattleArmy& army, uint8_t* counts, Living* living, size_t& count) {
    const size_t groups = army.Count();
    if (groups > kMaxLiving) return false;
    // Counted in locals: the byte stores of the counts could alias anything else.
    size_t listed = 0;
    bool deferredDead = false;
    for (size_t i = 0; i < groups; ++i) {
        iBattleGroup* group = army.At(i);
        if (!group->IsAlive()) {
            deferredDead |= group->PassMapDeferred();
            continue;
        }
        const iPoint head = group->Pos();
        // TailPos by arithmetic: which stacks take two cells is what the battle gives.
        const int32_t tailX = head.x + TAIL_OFFSET[group->Facing() & 1] * int32_t{group->Size() == 2};
        if (!IsBattleCell(head) || !IsBattleCell(tailX, head.y)) [[unlikely]]
            return false;
        const auto h = uint8_t(head.y * BATTLE_FIELD_W + head.x);
        const auto t = uint8_t(head.y * BATTLE_FIELD_W + tailX);
        living[listed++] = {group, h, t};
        ++counts[h];
        counts[t] = uint8_t(counts[t] + (t != h));
    }
    // Made now: the army's views are about to be rewritten.
    if (deferredDead) [[unlikely]] {
        for (size_t i = 0; i < groups; ++i)
            if (!army.At(i)->IsAlive()) (void)army.At(i)->PassMap();
    }
    count = listed;
    return true;
}

// The pass maps of one army's groups, as UpdatePassMap makes them, deferred: each group
// keeps the view of its side, made once for each way the army's groups see the fort
// (the base with the fort, then every living friend, then every living enemy), and
// what lies under its own cells, which the group leaves to whatever else stands there.
// The views live with the army's first group.
void DeferArmyPassMaps(const iMapT<unsigned char>& base, const iPassMapLayer* fort, iBattleGroup& host,
                       const Living* living, size_t count, const uint8_t* friendCount, const uint8_t* enemyCount) {
    const uint8_t* baseFort[2] = {nullptr, nullptr};
    // Kept for their storage; without a fort the base itself is the view's ground.
    static thread_local iMapT<unsigned char> fortMaps[2];
    for (size_t i = 0; i < count; ++i) {
        iBattleGroup& group = *living[i].group;
        // Only the fort tells the castle's stacks from the others.
        const bool castleSide = fort != nullptr && IsCastleSide(group);
        uint8_t* view = host.SideView(castleSide);
        if (baseFort[castleSide] == nullptr) {
            baseFort[castleSide] = base.GetPtr();
            if (fort != nullptr) {
                iMapT<unsigned char>& map = fortMaps[castleSide];
                map.Init(base);
                fort->ProcessPassMap(map, castleSide);
                baseFort[castleSide] = map.GetPtr();
            }
            // Plain selects, so that the loop runs on whole vectors of cells.
            const uint8_t* ground = baseFort[castleSide];
            for (int32_t c = 0; c < kCells; ++c) {
                uint8_t kind = ground[c];
                kind = friendCount[c] != 0 ? uint8_t(BPASS_FRIEND) : kind;
                kind = enemyCount[c] != 0 ? uint8_t(BPASS_ENEMY) : kind;
                view[c] = kind;
            }
        }
        // The group counts once on each of its own cells. Selects: what else stands
        // there is what the battle gives.
        uint8_t kinds[2];
        const uint8_t cells[2] = {living[i].head, living[i].tail};
        for (size_t k = 0; k < 2; ++k) {
            const uint8_t c = cells[k];
            uint8_t kind = baseFort[castleSide][c];
            kind = friendCount[c] > 1 ? uint8_t(BPASS_FRIEND) : kind;
            kind = enemyCount[c] != 0 ? uint8_t(BPASS_ENEMY) : kind;
            kinds[k] = kind;
        }
        group.DeferPassMap(view, cells[0], cells[1], kinds[0], kinds[1]);
    }
}

// The flood would find nothing to warn of.
bool OnFieldWithMaps(const iBattleGroup& group) {
    const auto sized = [](const auto& map) {
        return map.GetWidth() == BATTLE_FIELD_W && map.GetHeight() == BATTLE_FIELD_H;
    };
    return sized(group.PassMap()) && sized(group.DistMap()) && IsBattleCell(group.Pos()) &&
           IsBattleCell(group.TailPos());
}

// Every slot looked at, with no way out on the one that matches.
bool Holds(const iBattleArmy& army, const iBattleGroup* group) {
    bool held = false;
    for (size_t i = 0; i < army.Count(); ++i) held |= army.At(i) == group;
    return held;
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
    // This runs at every turn: the groups share what their maps are made of. One army
    // on both sides would rewrite its own views.
    uint8_t counts[2][kCells + 1] = {};
    Living living[2][kMaxLiving];
    size_t count[2] = {0, 0};
    if (base.GetWidth() == BATTLE_FIELD_W && base.GetHeight() == BATTLE_FIELD_H && &assaulter != &defender &&
        ListLiving(assaulter, counts[0], living[0], count[0]) && ListLiving(defender, counts[1], living[1], count[1])) {
        if (count[0] != 0) DeferArmyPassMaps(base, fort, *assaulter.At(0), living[0], count[0], counts[0], counts[1]);
        if (count[1] != 0) DeferArmyPassMaps(base, fort, *defender.At(0), living[1], count[1], counts[1], counts[0]);
        return;
    }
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
        case ReachScope::AUTO_BATTLE: {
            const iBattleArmy& enemies = ofAssaulter ? defender : assaulter;
            if (mover.Shots() > 0) AddShootEntries(mover, enemies, penalty);
            // The automatic AI shoots whenever it has a target, before it weighs a strike
            // or a walk: then nothing reads the flood or the target entries this turn.
            if (!mover.ShootEntries().empty() && OnFieldWithMaps(mover)) {
                mover.DistMap().FillMem(iBattleGroup::iDistCell{});
                break;
            }
            iBattlePF(&mover).MakeDistMap(true);
            AddTargetEntries(mover, enemies);
            break;
        }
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

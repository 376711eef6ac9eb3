#include "battle/BattleFieldReach.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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
using FieldCells = iBattleArmy::FieldCells;
static_assert(FieldCells::CELLS == size_t(kCells));
// Armies hold their slots and the stacks summoned into them; more is left to the slow path.
constexpr size_t kMaxLiving = FieldCells::MAX_LIVING;

// The cells of a group by index; false for a group that does not stand on the field:
// marking its cells must then warn, as UpdatePassMap does.
bool CellsOf(const iBattleGroup& group, uint8_t& head, uint8_t& tail) {
    const iPoint pos = group.Pos();
    // TailPos by arithmetic: which stacks take two cells is what the battle gives.
    const int32_t tailX = pos.x + TAIL_OFFSET[group.Facing() & 1] * int32_t{group.Size() == 2};
    if (!IsBattleCell(pos) || !IsBattleCell(tailX, pos.y)) [[unlikely]]
        return false;
    head = uint8_t(pos.y * BATTLE_FIELD_W + pos.x);
    tail = uint8_t(pos.y * BATTLE_FIELD_W + tailX);
    return true;
}

// The living groups of an army, listed, marked with their cells and counted on each
// cell, each group once per cell. False, with the list unfinished, when the army holds
// more groups than the list or a living group does not stand on the field.
// A dead group's deferred map is made now, before the army's views are rewritten.
bool ListLiving(iBattleArmy& army) {
    FieldCells& field = army.Field();
    const size_t groups = army.Count();
    if (groups > kMaxLiving) return false;
    uint8_t* counts = field.counts;
    std::memset(counts, 0, sizeof field.counts);
    // Counted in locals: the byte stores of the counts could alias anything else.
    size_t listed = 0;
    bool deferredDead = false;
    for (size_t i = 0; i < groups; ++i) {
        iBattleGroup* group = army.At(i);
        iBattleGroup::FieldMark& mark = group->Mark();
        if (!group->IsAlive()) {
            deferredDead |= group->PassMapDeferred();
            mark = {.counted = false, .moved = false};
            continue;
        }
        uint8_t h = 0;
        uint8_t t = 0;
        if (!CellsOf(*group, h, t)) return false;
        mark = {h, t, true, false};
        field.livingGroups[listed++] = group;
        ++counts[h];
        counts[t] = uint8_t(counts[t] + (t != h));
    }
    // Made now: the army's views are about to be rewritten.
    if (deferredDead) [[unlikely]] {
        for (size_t i = 0; i < groups; ++i)
            if (!army.At(i)->IsAlive()) (void)army.At(i)->PassMap();
    }
    field.living = listed;
    return true;
}

// How a side sees a cell: its ground, then any friend, then any enemy on it. Plain
// selects, so that the loop runs on whole vectors of cells.
void MakeView(uint8_t* view, const uint8_t* ground, const uint8_t* friendCount, const uint8_t* enemyCount) {
    for (int32_t c = 0; c < kCells; ++c) {
        uint8_t kind = ground[c];
        kind = friendCount[c] != 0 ? uint8_t(BPASS_FRIEND) : kind;
        kind = enemyCount[c] != 0 ? uint8_t(BPASS_ENEMY) : kind;
        view[c] = kind;
    }
}

// Defers the group's map from its side's view: the group counts once on each of its
// own cells. Selects: what else stands there is what the battle gives.
void DeferGroup(iBattleGroup& group, const uint8_t* view, const uint8_t* ground, const uint8_t* friendCount,
                const uint8_t* enemyCount) {
    const iBattleGroup::FieldMark& mark = group.Mark();
    uint8_t kinds[2];
    const uint8_t cells[2] = {mark.head, mark.tail};
    for (size_t k = 0; k < 2; ++k) {
        const uint8_t c = cells[k];
        uint8_t kind = ground[c];
        kind = friendCount[c] > 1 ? uint8_t(BPASS_FRIEND) : kind;
        kind = enemyCount[c] != 0 ? uint8_t(BPASS_ENEMY) : kind;
        kinds[k] = kind;
    }
    group.DeferPassMap(view, cells[0], cells[1], kinds[0], kinds[1]);
}

// The pass maps of one army's living groups, as UpdatePassMap makes them, deferred: each
// group keeps the view of its side, made once for each way the army's groups see the
// fort, and what lies under its own cells. The views live with the army's first group.
void DeferArmyPassMaps(const iMapT<unsigned char>& base, const iPassMapLayer* fort, iBattleArmy& army,
                       const uint8_t* enemyCount) {
    if (army.Count() == 0) return;
    iBattleGroup& host = *army.At(0);
    const FieldCells& field = army.Field();
    const uint8_t* baseFort[2] = {nullptr, nullptr};
    if (fort == nullptr) {
        // Made even with no living group: a group that comes back later finds it made.
        baseFort[0] = base.GetPtr();
        MakeView(host.SideView(false), baseFort[0], field.counts, enemyCount);
    }
    // Kept for their storage.
    static thread_local iMapT<unsigned char> fortMaps[2];
    for (size_t i = 0; i < field.living; ++i) {
        iBattleGroup& group = *field.livingGroups[i];
        // Only the fort tells the castle's stacks from the others.
        const bool castleSide = fort != nullptr && IsCastleSide(group);
        uint8_t* view = host.SideView(castleSide);
        if (baseFort[castleSide] == nullptr) {
            iMapT<unsigned char>& map = fortMaps[castleSide];
            map.Init(base);
            fort->ProcessPassMap(map, castleSide);
            baseFort[castleSide] = map.GetPtr();
            MakeView(view, baseFort[castleSide], field.counts, enemyCount);
        }
        DeferGroup(group, view, baseFort[castleSide], field.counts, enemyCount);
    }
}

// Between two turns only the groups that moved, died, came back or were summoned change
// the field. This brings both armies' counts and views up to date with those groups and
// defers every living group's map again; only a group on a changed cell gets a new
// recipe. False, with both records dropped, when they do not hold for these armies and
// base, or a living group left the field: the full rebuild then takes over.
bool UpdateFieldCells(const iMapT<unsigned char>& base, iBattleArmy& a, iBattleArmy& b) {
    FieldCells& fa = a.Field();
    FieldCells& fb = b.Field();
    if (!fa.valid || !fb.valid || fa.enemy != &b || fb.enemy != &a) return false;
    // An army with no group when the record was made has no view yet.
    if ((fa.groups == 0 && a.Count() != 0) || (fb.groups == 0 && b.Count() != 0)) return false;
    if (a.Count() > kMaxLiving || b.Count() > kMaxLiving) return false;
    const uint8_t* ground = base.GetPtr();
    if (std::memcmp(fa.ground, ground, kCells) != 0) return false;
    const uint32_t epoch = iBattleGroup::CellsEpoch();
    iBattleArmy* const armies[2] = {&a, &b};
    // A group added since without being placed moves no epoch.
    if (fa.epoch == epoch && fb.epoch == epoch && fa.groups == a.Count() && fb.groups == b.Count()) {
        for (iBattleArmy* army : armies) {
            const FieldCells& field = army->Field();
            if (field.living == 0) continue;
            const uint8_t* view = army->At(0)->SideView(false);
            for (size_t i = 0; i < field.living; ++i) field.livingGroups[i]->RedeferPassMap(view);
        }
        return true;
    }
    // Cells whose counts changed, and the spare entry.
    uint8_t touched[kCells + 1] = {};
    for (iBattleArmy* army : armies) {
        FieldCells& field = army->Field();
        const size_t groups = army->Count();
        size_t living = 0;
        for (size_t i = 0; i < groups; ++i) {
            iBattleGroup* group = army->At(i);
            iBattleGroup::FieldMark& mark = group->Mark();
            const bool alive = group->IsAlive();
            // Listed without a branch, the list being redone from the start.
            field.livingGroups[living] = group;
            living += alive ? 1 : 0;
            if (!mark.moved) continue;
            mark.moved = false;
            if (mark.counted) {
                --field.counts[mark.head];
                field.counts[mark.tail] = uint8_t(field.counts[mark.tail] - (mark.tail != mark.head));
                touched[mark.head] = 1;
                touched[mark.tail] = 1;
                mark.counted = false;
            }
            if (!alive) {
                // Made now: the views are about to be rewritten.
                if (group->PassMapDeferred()) (void)group->PassMap();
                continue;
            }
            uint8_t h = 0;
            uint8_t t = 0;
            if (!CellsOf(*group, h, t)) [[unlikely]] {
                fa.valid = false;
                fb.valid = false;
                return false;
            }
            ++field.counts[h];
            field.counts[t] = uint8_t(field.counts[t] + (t != h));
            touched[h] = 1;
            touched[t] = 1;
            mark = {h, t, true, false};
        }
        field.living = living;
        field.groups = groups;
        field.epoch = epoch;
    }
    for (size_t s = 0; s < 2; ++s) {
        iBattleArmy& army = *armies[s];
        if (army.Count() == 0) continue;
        const FieldCells& field = army.Field();
        const uint8_t* enemyCount = armies[1 - s]->Field().counts;
        uint8_t* view = army.At(0)->SideView(false);
        MakeView(view, ground, field.counts, enemyCount);
        for (size_t i = 0; i < field.living; ++i) {
            iBattleGroup& group = *field.livingGroups[i];
            const iBattleGroup::FieldMark& mark = group.Mark();
            if ((touched[mark.head] | touched[mark.tail]) != 0)
                DeferGroup(group, view, ground, field.counts, enemyCount);
            else
                group.RedeferPassMap(view);
        }
    }
    return true;
}

// The flood would find nothing to warn of.
bool OnFieldWithMaps(const iBattleGroup& group) {
    const auto sized = [](const auto& map) {
        return map.GetWidth() == BATTLE_FIELD_W && map.GetHeight() == BATTLE_FIELD_H;
    };
    return sized(group.PassMap()) && sized(group.DistMap()) && IsBattleCell(group.Pos()) &&
           IsBattleCell(group.TailPos());
}

// An army hands each group it takes its count of the living, and no other army's group
// has it.
bool Holds(const iBattleArmy& army, const iBattleGroup* group) {
    return group->CountsLivingIn(army.LivingCount());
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
    // This runs at every turn. One army on both sides would rewrite its own views; the
    // fort's walls fall in the battle, so its views are made anew at every turn.
    const bool onField = base.GetWidth() == BATTLE_FIELD_W && base.GetHeight() == BATTLE_FIELD_H;
    if (onField && fort == nullptr && &assaulter != &defender && UpdateFieldCells(base, assaulter, defender)) return;
    FieldCells& fa = assaulter.Field();
    FieldCells& fd = defender.Field();
    fa.valid = false;
    fd.valid = false;
    if (onField && &assaulter != &defender && ListLiving(assaulter) && ListLiving(defender)) {
        DeferArmyPassMaps(base, fort, assaulter, fd.counts);
        DeferArmyPassMaps(base, fort, defender, fa.counts);
        if (fort != nullptr) return;
        const uint32_t epoch = iBattleGroup::CellsEpoch();
        for (iBattleArmy* army : {&assaulter, &defender}) {
            FieldCells& field = army->Field();
            field.valid = true;
            field.enemy = army == &assaulter ? &defender : &assaulter;
            field.epoch = epoch;
            field.groups = army->Count();
            std::memcpy(field.ground, base.GetPtr(), kCells);
        }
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
    const bool ofAssaulter = current != nullptr && Holds(assaulter, current);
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

#include "battle/BattleReach.h"

#include <utility>

#include "battle/BattleArmy.h"
#include "battle/BattleCells.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleMember.h"
#include "core/CreatureDesc.h"
#include "core/Log.h"

namespace {

const char* const kEngineGroup = "battle_engine";

// An unreached entry never counts as within reach, whatever the speed.
bool WithinReach(const iDistEntry& entry, int32_t speed) {
    return IsReached(entry) && int32_t{entry.dist} <= speed;
}

uint16_t DirBit(int32_t dir) {
    return uint16_t(1u << dir);
}

uint8_t FacingOf(const iBattleGroup& group) {
    return uint8_t(group.Facing() & 1);
}

}  // namespace

bool IsCellReached(const iBattleGroup& group, const iPoint& cell) {
    return IsReached(DistEntry(group, cell, 0)) || IsReached(DistEntry(group, cell, 1));
}

bool GroupFlies(const iBattleGroup& group) {
    return group.Desc().transtype == TRANS_FLY;
}

bool IsCastleSide(const iBattleGroup& group) {
    return group.Member() != nullptr && group.Member()->GetType() == iBattleMember::Castle;
}

void InitPassMap(iBattleGroup& group, const iMapT<unsigned char>& base, const iPassMapLayer* fort) {
    group.PassMap().Init(base);
    if (fort != nullptr) fort->ProcessPassMap(group.PassMap(), IsCastleSide(group));
}

void UpdatePassMap(iBattleGroup& group, const iMapT<unsigned char>& base, const iBattleArmy& friends,
                   const iBattleArmy& enemies, const iPassMapLayer* fort) {
    group.MeleeEntries().clear();
    group.PotTargets().clear();
    group.ShootEntries().clear();
    InitPassMap(group, base, fort);
    for (size_t i = 0; i < friends.Count(); ++i) {
        const iBattleGroup& other = *friends.At(i);
        if (other.IsAlive() && &other != &group) MarkGroupCells(group.PassMap(), other, BPASS_FRIEND, kEngineGroup);
    }
    for (size_t i = 0; i < enemies.Count(); ++i) {
        const iBattleGroup& other = *enemies.At(i);
        if (other.IsAlive()) MarkGroupCells(group.PassMap(), other, BPASS_ENEMY, kEngineGroup);
    }
}

namespace {

bool FieldSized(const iBattleGroup& group) {
    const auto sized = [](const auto& map) {
        return map.GetWidth() == BATTLE_FIELD_W && map.GetHeight() == BATTLE_FIELD_H;
    };
    return sized(group.PassMap()) && sized(group.DistMap());
}

// AddTargetEntries on field-sized maps against an enemy whose cells are all on the
// field, by cell index: it runs for every enemy at every turn.
void AddTargetEntriesOnField(iBattleGroup& group, const iBattleGroup& enemy) {
    const iBattleCells& cells = iBattleCells::Get();
    constexpr uint8_t off = iBattleCells::OFF;
    const uint8_t* pass = group.PassMap().GetPtr();
    const iBattleGroup::iDistCell* dists = group.DistMap().GetPtr();
    const auto speed = uint32_t(group.Speed());
    const bool twoCell = group.Size() == 2;
    // The group may end its move on a cell it reached or stands on.
    const uint8_t ownHead = iBattleCells::Index(group.Pos());
    const uint8_t ownTail = iBattleCells::Index(group.TailPos());
    const auto canMove = [&](uint8_t c) {
        return c != off && ((pass[c] & BPASS_REACHABLE) != 0 || c == ownHead || c == ownTail);
    };
    const auto within = [&](uint8_t c, uint8_t face) {
        const iDistEntry& e = dists[c].data[face];
        return IsReached(e) && e.dist <= speed;
    };

    const bool enemyTwoCell = enemy.Size() == 2;
    const bool enemyLeft = FacingOf(enemy) == 1;
    const uint8_t head = iBattleCells::Index(enemy.Pos());
    const uint8_t tail = iBattleCells::Index(enemy.TailPos());
    const uint8_t targets[2] = {enemyLeft ? head : tail, enemyLeft ? tail : head};
    uint8_t middles[2] = {off, off};
    if (enemyTwoCell) {
        const int16_t(*nebs)[2] = HEX_MELEE_NEBS2[enemy.Pos().y & 1][FacingOf(enemy)];
        middles[0] = iBattleCells::Index({enemy.Pos().x + nebs[1][0], enemy.Pos().y + nebs[1][1]});
        middles[1] = iBattleCells::Index({enemy.Pos().x + nebs[5][0], enemy.Pos().y + nebs[5][1]});
    }

    for (size_t t = 0; t < (enemyTwoCell ? 2u : 1u); ++t) {
        const uint8_t target = enemyTwoCell ? targets[t] : head;
        const uint8_t* nebs = cells.neb[target];
        uint16_t pot = 0;
        uint16_t mel = 0;

        for (uint32_t k = 0; k < HEX_NEB_COUNT; ++k) {
            const uint8_t neb = nebs[k];
            const uint8_t face = k < 3 ? 1 : 0;
            if (!canMove(neb)) continue;
            if (twoCell && !canMove(cells.tail[neb][face])) continue;
            const uint16_t bit = DirBit(HEX_NEB_DIR[k]);
            pot |= bit;
            const bool moat = PassKind(pass[neb]) == BPASS_MOAT;
            if (within(neb, face) && (!moat || neb == ownHead)) mel |= bit;
        }

        if (twoCell) {
            struct Straddle {
                uint32_t facingRight, facingLeft;
                int32_t dir;
            };
            for (const Straddle& s : {Straddle{0, 3, MDIR_ABOVE}, Straddle{2, 5, MDIR_BELOW}}) {
                const uint8_t right = nebs[s.facingRight];
                const uint8_t left = nebs[s.facingLeft];
                if (!canMove(right) || !canMove(left)) continue;
                pot |= DirBit(s.dir);
                if (within(right, 0) && within(left, 1)) mel |= DirBit(s.dir);
            }
        }

        if (enemyTwoCell) {
            const bool left = t == 0;
            const int32_t dirs[2] = {left ? MDIR_UPRIGHT_MID : MDIR_UPLEFT_MID,
                                     left ? MDIR_DOWNRIGHT_MID : MDIR_DOWNLEFT_MID};
            for (size_t m = 0; m < 2; ++m) {
                if (!canMove(middles[m])) continue;
                pot |= DirBit(dirs[m]);
                if (within(middles[m], 0) || within(middles[m], 1)) mel |= DirBit(dirs[m]);
            }
        }

        const iPoint cell{target % BATTLE_FIELD_W, target / BATTLE_FIELD_W};
        if (mel != 0)
            group.AddMeleeMask(cell, mel);
        else if (pot != 0)
            group.AddPotTargetMask(cell, pot);
    }
}

}  // namespace

void AddTargetEntries(iBattleGroup& group, const iBattleGroup& enemy) {
    if (!IsBattleCell(enemy.Pos())) return;
    const iMapT<unsigned char>& pass = group.PassMap();
    if (!pass.IsValidPos(0, 0)) return;
    if (FieldSized(group) && IsBattleCell(enemy.TailPos())) {
        AddTargetEntriesOnField(group, enemy);
        return;
    }
    const int32_t speed = group.Speed();
    const bool twoCell = group.Size() == 2;

    // Left cell first: the head of a left-facing enemy, the tail of a right-facing one.
    const bool enemyTwoCell = enemy.Size() == 2;
    const bool enemyLeft = FacingOf(enemy) == 1;
    const iPoint targets[2] = {enemyLeft ? enemy.Pos() : enemy.TailPos(), enemyLeft ? enemy.TailPos() : enemy.Pos()};

    for (size_t t = 0; t < (enemyTwoCell ? 2u : 1u); ++t) {
        const iPoint target = enemyTwoCell ? targets[t] : enemy.Pos();
        uint16_t pot = 0;
        uint16_t mel = 0;

        for (uint32_t k = 0; k < HEX_NEB_COUNT; ++k) {
            const iPoint neb = HexNeb(target, k);
            const uint8_t face = k < 3 ? 1 : 0;
            if (!group.CanMove(neb.x, neb.y)) continue;
            if (twoCell && !group.CanMove(neb.x + TAIL_OFFSET[face], neb.y)) continue;
            const uint16_t bit = DirBit(HEX_NEB_DIR[k]);
            pot |= bit;
            // A walker stops on entering the moat, so striking from it counts this turn
            // only for a group that already stands there.
            const bool moat = PassKind(pass.GetAt(neb.x, neb.y)) == BPASS_MOAT;
            if (WithinReach(DistEntry(group, neb, face), speed) && (!moat || neb == group.Pos())) mel |= bit;
        }

        if (twoCell) {
            struct Straddle {
                uint32_t facingRight, facingLeft;  // HEX_NEBS index of the head by facing
                int32_t dir;
            };
            for (const Straddle& s : {Straddle{0, 3, MDIR_ABOVE}, Straddle{2, 5, MDIR_BELOW}}) {
                const iPoint right = HexNeb(target, s.facingRight);
                const iPoint left = HexNeb(target, s.facingLeft);
                if (!group.CanMove(right.x, right.y) || !group.CanMove(left.x, left.y)) continue;
                pot |= DirBit(s.dir);
                if (WithinReach(DistEntry(group, right, 0), speed) && WithinReach(DistEntry(group, left, 1), speed))
                    mel |= DirBit(s.dir);
            }
        }

        if (enemyTwoCell) {
            const int16_t(*nebs)[2] = HEX_MELEE_NEBS2[enemy.Pos().y & 1][FacingOf(enemy)];
            const bool left = t == 0;
            const std::pair<iPoint, int32_t> middles[2] = {
                {{enemy.Pos().x + nebs[1][0], enemy.Pos().y + nebs[1][1]}, left ? MDIR_UPRIGHT_MID : MDIR_UPLEFT_MID},
                {{enemy.Pos().x + nebs[5][0], enemy.Pos().y + nebs[5][1]},
                 left ? MDIR_DOWNRIGHT_MID : MDIR_DOWNLEFT_MID},
            };
            for (const auto& [cell, dir] : middles) {
                if (!group.CanMove(cell.x, cell.y)) continue;
                pot |= DirBit(dir);
                if (WithinReach(DistEntry(group, cell, 0), speed) || WithinReach(DistEntry(group, cell, 1), speed))
                    mel |= DirBit(dir);
            }
        }

        if (mel != 0)
            group.AddMeleeMask(target, mel);
        else if (pot != 0)
            group.AddPotTargetMask(target, pot);
    }
}

void AddShootEntries(iBattleGroup& group, const iBattleArmy& enemies, const ShotPenaltyFn& penalty) {
    if (group.Shots() <= 0) return;
    if (!penalty) {
        LOG_WARN(kEngineGroup, "no shot penalty rule: group at %d,%d gets no shoot entries", group.Pos().x,
                 group.Pos().y);
        return;
    }
    const iMapT<unsigned char>& pass = group.PassMap();
    for (const iPoint& cell : {group.Pos(), group.TailPos()}) {
        for (uint32_t k = 0; k < HEX_NEB_COUNT; ++k) {
            const iPoint neb = HexNeb(cell, k);
            if (pass.IsValidPos(neb.x, neb.y) && PassKind(pass.GetAt(neb.x, neb.y)) == BPASS_ENEMY) return;
        }
    }
    for (size_t i = 0; i < enemies.Count(); ++i) {
        const iBattleGroup& enemy = *enemies.At(i);
        if (!enemy.IsAlive()) continue;
        const iPoint cells[2] = {enemy.Pos(), enemy.TailPos()};
        for (size_t c = 0; c < (enemy.Size() == 2 ? 2u : 1u); ++c) {
            if (!IsBattleCell(cells[c])) continue;
            const int32_t divisor = penalty(group, cells[c]);
            group.AddShootEntry(cells[c], divisor);
        }
    }
}

void MarkGroupCells(iMapT<unsigned char>& map, const iBattleGroup& group, uint8_t kind, const char* logGroup) {
    const iPoint cells[2] = {group.Pos(), group.TailPos()};
    for (size_t c = 0; c < (group.Size() == 2 ? 2u : 1u); ++c) {
        if (!map.IsValidPos(cells[c].x, cells[c].y)) {
            LOG_WARN(logGroup, "group cell %d,%d lies off the battlefield", cells[c].x, cells[c].y);
            continue;
        }
        map.SetAt(cells[c].x, cells[c].y, kind);
    }
}

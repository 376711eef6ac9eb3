#include "battle/BattleReach.h"

#include <algorithm>
#include <utility>
#include <vector>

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

// What the target entries read of a group's last flood, one byte a cell and one spare
// for OFF: the entries are made for every enemy at every turn.
struct ReachBytes {
    enum : uint8_t {
        MOVE = 1,      // the group may end its move here
        WITHIN = 2,    // reached within the speed facing right; 4 facing left
        MOAT_FAR = 8,  // a moat cell the group does not stand on
    };
    uint8_t cell[iBattleCells::COUNT + 1];
};

// A speed past any distance a flood stores: only what it reached counts. Out of the
// way of the loop the turns run.
[[gnu::cold, gnu::noinline]] void MakeFarReachBytes(const uint8_t* pass, const iBattleGroup::iDistCell* dists,
                                                    uint32_t speed, ReachBytes& out) {
    const auto within = [speed](const iDistEntry& e) {
        return uint8_t((e.dist <= speed) & ((e.dist != 0xFF) | (e.step != 0xFF)));
    };
    for (int32_t c = 0; c < iBattleCells::COUNT; ++c) {
        const uint8_t p = pass[c];
        out.cell[c] = uint8_t((p >> 7) | (within(dists[c].data[0]) << 1) | (within(dists[c].data[1]) << 2) |
                              (uint8_t(PassKind(p) == BPASS_MOAT) << 3));
    }
}

void MakeReachBytes(const iBattleGroup& group, ReachBytes& out) {
    const uint8_t* pass = group.PassMap().GetPtr();
    const iBattleGroup::iDistCell* dists = group.DistMap().GetPtr();
    const auto speed = uint32_t(group.Speed());
    if (speed < 0xFF) {
        // An unreached entry's distance, 0xFF, lies past any such speed. Plain byte
        // compares, so that the loop runs on whole vectors of cells.
        const auto s = uint8_t(speed);
        // Kept a loop: unrolled, its code would not stay cached from one turn to the next.
#pragma GCC unroll 1
        for (int32_t c = 0; c < iBattleCells::COUNT; ++c) {
            const uint8_t p = pass[c];
            out.cell[c] = uint8_t((p >> 7) | (uint8_t(dists[c].data[0].dist <= s) << 1) |
                                  (uint8_t(dists[c].data[1].dist <= s) << 2) |
                                  (uint8_t((p & BPASS_KIND_MASK) == BPASS_MOAT) << 3));
        }
    } else {
        MakeFarReachBytes(pass, dists, speed, out);
    }
    // A group may always stay, and strike from the moat cell it stands on. A cell off
    // the field marks the spare, which is cleared last.
    uint8_t& head = out.cell[iBattleCells::Index(group.Pos())];
    head = uint8_t((head | ReachBytes::MOVE) & ~ReachBytes::MOAT_FAR);
    out.cell[iBattleCells::Index(group.TailPos())] |= ReachBytes::MOVE;
    out.cell[iBattleCells::OFF] = 0;
}

// What a neighbour of a target cell adds to the target's masks, by its HEX_NEBS index
// and its reach byte: the potential-target bit of its melee direction in the low half,
// the melee bit in the high half. Made once: the entries are made at every turn.
struct NebMasks {
    uint32_t bits[HEX_NEB_COUNT][16];
    // The cells above and below both cells of a two-cell enemy, by whether the target is
    // its left cell, above or below, and the cell's reach byte: either facing strikes.
    uint32_t middles[2][2][16];
    // A two-cell group lying over the two cells above (0) or below (1) the target, by the
    // reach bytes of its head facing right and facing left.
    uint32_t straddles[2][16][16];

    NebMasks() : bits{}, middles{}, straddles{} {
        for (uint32_t s = 0; s < 2; ++s) {
            const int32_t dir = s == 0 ? MDIR_ABOVE : MDIR_BELOW;
            for (uint32_t right = 0; right < 16; ++right) {
                for (uint32_t left = 0; left < 16; ++left) {
                    const uint32_t fits = right & left & ReachBytes::MOVE;
                    straddles[s][right][left] = (fits | (fits & (right >> 1) & (left >> 2)) << 16) << dir;
                }
            }
        }
        for (uint32_t left = 0; left < 2; ++left) {
            const int32_t dirs[2] = {left ? MDIR_UPRIGHT_MID : MDIR_UPLEFT_MID,
                                     left ? MDIR_DOWNRIGHT_MID : MDIR_DOWNLEFT_MID};
            for (uint32_t m = 0; m < 2; ++m) {
                for (uint32_t b = 0; b < 16; ++b) {
                    const uint32_t fits = b & ReachBytes::MOVE;
                    middles[left][m][b] = (fits | (fits & ((b >> 1) | (b >> 2))) << 16) << dirs[m];
                }
            }
        }
        for (uint32_t k = 0; k < HEX_NEB_COUNT; ++k) {
            // Striking from the right-hand side faces left.
            const uint32_t face = k < 3 ? 1 : 0;
            for (uint32_t b = 0; b < 16; ++b) {
                const uint32_t fits = b & ReachBytes::MOVE;
                // A walker stops on entering the moat, so striking from it counts this
                // turn only for a group that already stands there.
                const uint32_t strikes = fits & (b >> (1 + face)) & ~(b >> 3);
                bits[k][b] = (fits | strikes << 16) << HEX_NEB_DIR[k];
            }
        }
    }
};

const NebMasks& GetNebMasks() {
    static const NebMasks masks;
    return masks;
}

// AddTargetEntries on field-sized maps against each enemy forEach hands to its callback,
// every one with all its cells on the field, by cell index and without a branch per
// neighbour. The tables are looked up once for all the enemies.
template <typename ForEachEnemy>
void AddTargetEntriesOnField(iBattleGroup& group, const ReachBytes& reach, ForEachEnemy&& forEach) {
    const iBattleCells& cells = iBattleCells::Get();
    const NebMasks& masks = GetNebMasks();
    const uint8_t* r = reach.cell;
    const bool twoCell = group.Size() == 2;
    // Indexed by whether the target is struck now, so that no branch picks the list.
    std::vector<iBattleGroup::iMeleeEntry>* const lists[2] = {&group.PotTargets(), &group.MeleeEntries()};
    forEach([&](const iBattleGroup& enemy) {
        const bool enemyTwoCell = enemy.Size() == 2;
        // The left cell first, by its column rather than a branch on the facing; a
        // one-cell enemy's tail is its head.
        const iPoint head = enemy.Pos();
        const iPoint tail = enemy.TailPos();
        const iPoint targets[2] = {{std::min(head.x, tail.x), head.y}, {std::max(head.x, tail.x), head.y}};
        uint8_t middles[2] = {iBattleCells::OFF, iBattleCells::OFF};
        if (enemyTwoCell) {
            const int16_t(*nebs)[2] = HEX_MELEE_NEBS2[enemy.Pos().y & 1][FacingOf(enemy)];
            middles[0] = iBattleCells::Index({enemy.Pos().x + nebs[1][0], enemy.Pos().y + nebs[1][1]});
            middles[1] = iBattleCells::Index({enemy.Pos().x + nebs[5][0], enemy.Pos().y + nebs[5][1]});
        }

        for (size_t t = 0; t < (enemyTwoCell ? 2u : 1u); ++t) {
            const iPoint cell = enemyTwoCell ? targets[t] : enemy.Pos();
            const uint8_t* nebs = cells.neb[iBattleCells::Index(cell)];
            // Potential-target bits low, melee bits high, as in NebMasks.
            uint32_t both = 0;

            if (twoCell) {
                for (uint32_t k = 0; k < HEX_NEB_COUNT; ++k) {
                    const uint8_t neb = nebs[k];
                    // The body must fit too: its tail cell's MOVE bit joins the head's.
                    const uint32_t tail = r[cells.tail[neb][k < 3 ? 1 : 0]];
                    both |= masks.bits[k][r[neb] & (tail | ~uint32_t{ReachBytes::MOVE})];
                }
                // Lying over the two cells above or below: the heads beside them by facing.
                both |= masks.straddles[0][r[nebs[0]]][r[nebs[3]]] | masks.straddles[1][r[nebs[2]]][r[nebs[5]]];
            } else {
                for (uint32_t k = 0; k < HEX_NEB_COUNT; ++k) both |= masks.bits[k][r[nebs[k]]];
            }

            if (enemyTwoCell) {
                const uint32_t(*mid)[16] = masks.middles[t == 0 ? 1 : 0];
                both |= mid[0][r[middles[0]]] | mid[1][r[middles[1]]];
            }

            const uint32_t mel = both >> 16;
            const uint32_t pot = both & 0xFFFF;
            // A melee entry if it can be struck now, else a potential one: the list and
            // mask selected, as which it is is what the field gives.
            const bool struck = mel != 0;
            const uint32_t mask = mel | (pot & (0u - uint32_t(!struck)));
            if (mask != 0) lists[struck]->push_back({uint16_t(mask), cell});
        }
    });
}

// Without a branch: the army's enemies are all asked at every turn.
bool OnField(const iBattleGroup& enemy) {
    const iPoint head = enemy.Pos();
    const iPoint tail = enemy.TailPos();
    return (uint32_t(head.x) < uint32_t(BATTLE_FIELD_W)) & (uint32_t(tail.x) < uint32_t(BATTLE_FIELD_W)) &
           (uint32_t(head.y) < uint32_t(BATTLE_FIELD_H));
}

template <typename T>
void ReserveEntries(std::vector<T>& entries, const iBattleArmy& enemies) {
    const size_t most = enemies.Count() * 2;
    if (entries.capacity() < most) entries.reserve(most);
}

}  // namespace

void AddTargetEntries(iBattleGroup& group, const iBattleGroup& enemy) {
    if (!IsBattleCell(enemy.Pos())) return;
    const iMapT<unsigned char>& pass = group.PassMap();
    if (!pass.IsValidPos(0, 0)) return;
    if (FieldSized(group) && OnField(enemy)) {
        ReachBytes reach;
        MakeReachBytes(group, reach);
        AddTargetEntriesOnField(group, reach, [&enemy](auto&& add) { add(enemy); });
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

void AddTargetEntries(iBattleGroup& group, const iBattleArmy& enemies) {
    // One entry at most per enemy cell: room for all once, not grown step by step.
    ReserveEntries(group.MeleeEntries(), enemies);
    ReserveEntries(group.PotTargets(), enemies);
    if (!FieldSized(group)) [[unlikely]] {
        for (size_t i = 0; i < enemies.Count(); ++i)
            if (enemies.At(i)->IsAlive()) AddTargetEntries(group, *enemies.At(i));
        return;
    }
    // The flood is read once for all the enemies, in one pass over the army. A living
    // enemy stands on the field: one that does not takes the rule of one enemy.
    ReachBytes reach;
    MakeReachBytes(group, reach);
    AddTargetEntriesOnField(group, reach, [&group, &enemies](auto&& add) {
        for (size_t i = 0; i < enemies.Count(); ++i) {
            const iBattleGroup& enemy = *enemies.At(i);
            if (!enemy.IsAlive()) continue;
            if (OnField(enemy)) [[likely]]
                add(enemy);
            else
                AddTargetEntries(group, enemy);
        }
    });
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
    ReserveEntries(group.ShootEntries(), enemies);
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

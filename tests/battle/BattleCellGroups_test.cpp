// The table of the living stack on each cell against the engine's own search, on
// fields scattered from a fixed seed: one-cell and two-cell stacks of both sides facing
// either way, dead ones, stacks standing on one another and the field's edge.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/BattleAIBed.h"
#include "battle/BattleCellGroups.h"
#include "battle/BattleEngine.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleGroup.h"
#include "core/CreatureDesc.h"
#include "support/SeededRandom.h"

namespace {

using battle_text::Picture;
using testing_support::BattleAIBed;
using testing_support::SeededRandom;
using testing_support::SetCreature;

class BattleCellGroups : public BattleAIBed {};

const Picture kLine = {
    " . . . . . . . . . . .",  //
    ". . . . . . . . . . .",   //
    " . . . . . . . . . . .",  //
    ". . . . . . . . . . .",   //
    " A b B C . p P Q R . .",  //
    ". . . . . . . . . . .",   //
    " . . . . . . . . . . .",  //
    ". . . . . . . . . . .",   //
    " . . . . . . . . . . .",  //
};

TEST_F(BattleCellGroups, EachCellHoldsWhatTheEnginesSearchFinds) {
    SetCreature(CREAT_PIKEMAN, {.speed = 5, .hp = 10});
    SetCreature(CREAT_ARCHER, {.speed = 5, .size = 2, .hp = 10});
    ASSERT_TRUE(Begin({{CREAT_PIKEMAN, 5}, {CREAT_ARCHER, 5}, {CREAT_PIKEMAN, 5}},
                      {{CREAT_ARCHER, 5}, {CREAT_PIKEMAN, 5}, {CREAT_PIKEMAN, 5}}, kLine));
    iBattleGroup* groups[] = {&A(0), &A(1), &A(2), &B(0), &B(1), &B(2)};
    SeededRandom seeded(11);
    size_t found = 0;
    size_t stacked = 0;
    for (int32_t round = 0; round < 200; ++round) {
        for (iBattleGroup* group : groups) {
            group->SetFacing(int32_t(GameRand().Rand(2)));
            // The head of a two-cell stack keeps its tail on the field.
            const int32_t x = 1 + int32_t(GameRand().Rand(BATTLE_FIELD_W - 2));
            const int32_t y = int32_t(GameRand().Rand(BATTLE_FIELD_H));
            group->Place({x, y});
            const bool dead = GameRand().Rand(4) == 0;
            group->SetState(dead ? iBattleGroup::ST_DEAD : iBattleGroup::ST_IDLE);
        }
        // Some rounds put a later stack right on an earlier one: the earlier keeps the cell.
        if (round % 3 == 0) {
            const iBattleGroup* under = groups[GameRand().Rand(3)];
            groups[3 + GameRand().Rand(3)]->Place(under->Pos());
        }
        const iBattleCellGroups table(Engine());
        for (int32_t y = -1; y <= BATTLE_FIELD_H; ++y) {
            for (int32_t x = -1; x <= BATTLE_FIELD_W; ++x) {
                iBattleGroup* expected = Engine().FindGroup({x, y}, false);
                ASSERT_EQ(table.At({x, y}), expected) << "round " << round << " cell " << x << "," << y;
                found += expected != nullptr ? 1 : 0;
                if (expected == nullptr) continue;
                for (const iBattleGroup* other : groups)
                    stacked += other != expected && other->IsAlive() && other->IsGroupCell({x, y}) ? 1 : 0;
            }
        }
    }
    // The comparison must have met many stacks, and stacks sharing a cell.
    EXPECT_GT(found, 1000u);
    EXPECT_GT(stacked, 20u);
}

}  // namespace

// The reach rebuild at the start of a stack's turn: the floods, pass maps and target
// entries of a full battlefield, as the battle screen's AI turns run them.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/BattleArmy.h"
#include "battle/BattleFieldReach.h"
#include "battle/BattleGeometry.h"
#include "battle/BattleGroup.h"
#include "battle/BattlePF.h"
#include "battle/BattleReach.h"
#include "core/CreatureDesc.h"
#include "core/Descriptors.h"
#include "world/Army.h"

namespace {

// Six stacks a side on their starting columns, every other one two cells wide, a few
// fliers and shooters, and a scatter of obstacles in between.
struct FullField {
    iMapT<unsigned char> base{BATTLE_FIELD_W, BATTLE_FIELD_H};
    iBattleArmy armies[2]{iBattleArmy(nullptr), iBattleArmy(nullptr)};

    FullField() {
        base.FillMem(BPASS_FREE);
        for (const iPoint& rock : {iPoint{4, 1}, iPoint{5, 3}, iPoint{5, 4}, iPoint{6, 6}, iPoint{4, 7}})
            base.SetAt(rock.x, rock.y, BPASS_BLOCKED);
        for (int side = 0; side < 2; ++side) {
            for (int slot = 0; slot < 6; ++slot) {
                const auto type = static_cast<CREATURE_TYPE>(1 + side * 6 + slot);
                SetRow(type, slot);
                auto group = std::make_unique<iBattleGroup>(iCreatGroup(type, 10), slot, nullptr, nullptr, 0);
                group->SetFacing(side);
                const int32_t x = side == 0 ? (slot % 2 == 1 ? 1 : 0) : (slot % 2 == 1 ? 9 : 10);
                group->Place({x, 1 + slot + (slot > 2 ? 1 : 0)});
                armies[side].AddGroup(std::move(group));
            }
        }
    }

    static void SetRow(CREATURE_TYPE type, int slot) {
        CREAT_DESCRIPTOR& row = CREAT_DESC[type];
        row.level = 1;
        row.powerindex = 100;
        row.hp = 10;
        row.speed = static_cast<int8_t>(3 + slot);
        row.size = static_cast<int8_t>(slot % 2 == 1 ? 2 : 1);
        row.transtype = slot == 4 ? TRANS_FLY : TRANS_WALK;
        row.shots = static_cast<uint8_t>(slot == 2 ? 12 : 0);
    }
};

int32_t NoPenalty(const iBattleGroup&, const iPoint&) {
    return 1;
}

void BM_PrepareDistMapsInteractiveAi(benchmark::State& state) {
    FullField field;
    for (auto _ : state) {
        const bool ok = PrepareBattleDistMaps(field.base, nullptr, field.armies[0], field.armies[1],
                                              field.armies[0].At(1), ReachScope::INTERACTIVE_AI, NoPenalty);
        benchmark::DoNotOptimize(ok);
    }
    ResetDescriptorTables();
}
BENCHMARK(BM_PrepareDistMapsInteractiveAi);

void BM_UnlimitedTwoCellFlood(benchmark::State& state) {
    FullField field;
    PrepareBattlePassMaps(field.base, nullptr, field.armies[0], field.armies[1]);
    iBattleGroup* group = field.armies[0].At(1);
    for (auto _ : state) {
        iBattlePF(group).MakeDistMap(true);
        benchmark::DoNotOptimize(group->DistMap().GetPtr());
    }
    ResetDescriptorTables();
}
BENCHMARK(BM_UnlimitedTwoCellFlood);

// A fresh flood of each stack of side A on the full field, the memo of the last flood
// dropped each time: the cost of a stack's turn when the field changed since its last.
void BM_FreshFloods(benchmark::State& state) {
    FullField field;
    PrepareBattlePassMaps(field.base, nullptr, field.armies[0], field.armies[1]);
    const bool unlimited = state.range(0) != 0;
    for (auto _ : state) {
        for (size_t i = 0; i < field.armies[0].Count(); ++i) {
            iBattleGroup* group = field.armies[0].At(i);
            group->FloodMemo().valid = false;
            iBattlePF(group).MakeDistMap(unlimited);
            benchmark::DoNotOptimize(group->DistMap().GetPtr());
        }
    }
    state.counters["floods_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations() * field.armies[0].Count()), benchmark::Counter::kIsRate);
    ResetDescriptorTables();
}
BENCHMARK(BM_FreshFloods)->Arg(0)->Arg(1);

// The melee and potential-target entries of each stack of side A against side B, from
// floods made once: what a turn adds after its flood.
void BM_TargetEntries(benchmark::State& state) {
    FullField field;
    PrepareBattlePassMaps(field.base, nullptr, field.armies[0], field.armies[1]);
    for (size_t i = 0; i < field.armies[0].Count(); ++i) iBattlePF(field.armies[0].At(i)).MakeDistMap(true);
    for (auto _ : state) {
        for (size_t i = 0; i < field.armies[0].Count(); ++i) {
            iBattleGroup* group = field.armies[0].At(i);
            group->MeleeEntries().clear();
            group->PotTargets().clear();
            AddTargetEntries(*group, field.armies[1]);
            benchmark::DoNotOptimize(group->PotTargets().data());
        }
    }
    ResetDescriptorTables();
}
BENCHMARK(BM_TargetEntries);

}  // namespace

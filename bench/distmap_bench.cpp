// The computer player's distance map against a plain Dijkstra written here, over the
// path-finding benchmark's open and maze-like maps (64, 144 and 256 cells a side, fixed
// seeds), flooded from each of the map's eight start cells. Both step as the flood does
// on land: 8-connected cells, a straight step costs the value entered, a diagonal one
// that plus half of it; negative values block.
//
// The maps become a world (each cell's pass value set by a decoration) with no water,
// object or teleport, and the flood's limit is above every cost, so the two must agree:
// before timing, every cell whose Dijkstra cost is below the flood's 14-bit unreachable
// mark must carry the same move cost, and every cell Dijkstra does not reach must stay
// unreachable; any difference is reported as an error. The two alternate batch by batch
// (bench/BenchRatio.h). Counters: distmap_us and baseline_us (all eight floods, one
// iteration) and vs_baseline, their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "BenchRatio.h"
#include "PassMaps.h"
#include "ai/DistMapProcessor.h"
#include "catalogue/ItemMgr.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "resources/Avatars.h"
#include "world/GameMap.h"
#include "world/GameWorld.h"

namespace {

using bench_maps::Map;
using Clock = std::chrono::steady_clock;

// The world's terrain: grass everywhere, each cell's pass value from a decoration that
// sets exactly that value.
void BuildWorld(const Map& map) {
    ResetGameState();
    iGameWorld& world = Game().World();
    world.InitMap(map.side, map.side);
    iAvatarMgr& avatars = ItemMgr().AvatarMgr();
    avatars.AddAvatar(L"blank", L"AVATAR_BLANK");
    std::map<signed char, uint16_t> byValue;
    for (int y = 0; y < map.side; ++y) {
        for (int x = 0; x < map.side; ++x) {
            // Hidden and occupied cells of the path-finding maps are both blocked here.
            const signed char value = map.At(x, y) < 0 ? -1 : map.At(x, y);
            auto [it, added] = byValue.emplace(value, 0);
            if (added) {
                const iWideString id = iFormat(L"pass%d", static_cast<int>(value));
                avatars.AddAvatar(id, L"AVATAR_NAME")->AddPassMod(0, 0, value);
                it->second = avatars.getId(id);
            }
            iCell& cell = world.GetAt(x, y);
            cell.surf = iCell::MakeSurf(SURF_GRASS, SURF_GRASS, SURF_GRASS, SURF_GRASS);
            cell.avatar = it->second;
        }
    }
    world.InitPassMap();
}

// Dijkstra over the same steps: a binary heap of (cost, cell) with stale entries
// skipped; INT32_MAX marks a cell it does not reach.
class PlainDijkstra {
public:
    explicit PlainDijkstra(const iMapT<signed char>& pass)
        : m_pass(pass), m_cost(pass.CellCount()), m_width(pass.GetWidth()), m_height(pass.GetHeight()) {}

    const std::vector<int32_t>& Flood(const iPoint& from) {
        std::fill(m_cost.begin(), m_cost.end(), INT32_MAX);
        using Entry = std::pair<int32_t, int32_t>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        const int32_t start = from.x + from.y * m_width;
        m_cost[start] = 0;
        open.emplace(0, start);
        const signed char* values = m_pass.GetPtr();
        while (!open.empty()) {
            const auto [cost, cell] = open.top();
            open.pop();
            if (cost != m_cost[cell]) continue;
            const int32_t x = cell % m_width;
            const int32_t y = cell / m_width;
            for (int d = 0; d < 8; ++d) {
                const int32_t nx = x + nOffs[d].x;
                const int32_t ny = y + nOffs[d].y;
                if (nx < 0 || ny < 0 || nx >= m_width || ny >= m_height) continue;
                const int32_t next = nx + ny * m_width;
                const int32_t v = values[next];
                if (v < 0) continue;
                const int32_t step = (d & 1) ? v : v + v / 2;
                if (cost + step >= m_cost[next]) continue;
                m_cost[next] = cost + step;
                open.emplace(cost + step, next);
            }
        }
        return m_cost;
    }

private:
    const iMapT<signed char>& m_pass;
    std::vector<int32_t> m_cost;
    int32_t m_width;
    int32_t m_height;
};

void Flood(iDistMapProcessor& flood, const iPoint& from) {
    flood.MakeDistMap(from, 0, 0, false, PID_RED, INT32_MAX);
}

// The first difference between the two over every cell; empty when they agree.
std::string Compare(const iDistMapProcessor& flood, const std::vector<int32_t>& plain, int side, const iPoint& from) {
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int32_t expected = plain[x + y * side];
            const uint32_t got = flood.MoveCost(x, y);
            const bool agree = expected >= static_cast<int32_t>(iDistMapProcessor::kUnreachable)
                                   ? (expected != INT32_MAX || got == iDistMapProcessor::kUnreachable)
                                   : got == static_cast<uint32_t>(expected);
            if (agree) continue;
            return "from " + std::to_string(from.x) + "," + std::to_string(from.y) + " the cell " + std::to_string(x) +
                   "," + std::to_string(y) + " costs " + std::to_string(got) + " against " + std::to_string(expected);
        }
    }
    return {};
}

void RunMap(benchmark::State& state, const Map& map) {
    BuildWorld(map);
    const iMapT<signed char>& pass = Game().World().PassMap();
    iDistMapProcessor flood(iSize(map.side, map.side));
    PlainDijkstra plain(pass);
    for (const auto& pair : map.pairs) {
        Flood(flood, pair.first);
        const std::string difference = Compare(flood, plain.Flood(pair.first), map.side, pair.first);
        if (!difference.empty()) {
            state.SkipWithError(difference.c_str());
            return;
        }
    }

    double floodSeconds = 0;
    double plainSeconds = 0;
    bench_support::TimeAgainst(
        state, "vs_baseline",
        [&] {
            const auto t0 = Clock::now();
            for (const auto& pair : map.pairs) Flood(flood, pair.first);
            benchmark::DoNotOptimize(flood.MoveCost(0, 0));
            floodSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        },
        [&] {
            const auto t0 = Clock::now();
            for (const auto& pair : map.pairs) benchmark::DoNotOptimize(plain.Flood(pair.first).data());
            plainSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        });
    const double n = static_cast<double>(state.iterations());
    state.counters["distmap_us"] = floodSeconds / n * 1e6;
    state.counters["baseline_us"] = plainSeconds / n * 1e6;
}

void BM_OpenMap(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    RunMap(state, bench_maps::OpenMap(side, 1000u + static_cast<uint32_t>(side)));
}
void BM_MazeMap(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    RunMap(state, bench_maps::MazeMap(side, 2000u + static_cast<uint32_t>(side)));
}

BENCHMARK(BM_OpenMap)->Arg(64)->Arg(144)->Arg(256)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MazeMap)->Arg(64)->Arg(144)->Arg(256)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

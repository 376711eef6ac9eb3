// The land path finder against a plain binary-heap A* written here, over the same maps
// and rules: 8-connected cells, a straight step costs the value entered and a diagonal
// one one and a half times it, the same estimate, nodes above 2048 not expanded and
// routes above 2047 refused. Maps are open (blocks of terrain costs with scattered
// obstacles) or maze-like (one-cell corridors with some loops), 64, 144 and 256 cells a
// side, generated from fixed seeds, with several start and goal pairs each; every
// iteration builds a new finder per search, as the game does.
//
// Pass values are 5 to 11, as the bundled terrain costs, so the estimate never
// overestimates and both searches find cheapest routes: before timing, each pair is run
// through both and their route costs must agree wherever the finder's open list lost no
// key. Counters: finder_us and baseline_us (all pairs, one iteration), vs_baseline
// (their ratio), routes (pairs with a route), limit_hit (pairs where the open list
// overflowed, not compared).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "PassMaps.h"
#include "world/Path.h"
#include "world/PathFinder.h"

namespace {

using bench_maps::Map;
using bench_maps::MazeMap;
using bench_maps::OpenMap;

// The plain A*: a binary heap of (f, cell) with stale entries skipped, and per-search
// arrays cleared for every search.
class PlainAStar {
public:
    explicit PlainAStar(const Map& map)
        : m_map(map), m_g(map.values.size()), m_dir(map.values.size()), m_closed(map.values.size()) {}

    // The route's cost, or -1.
    int Find(const iPoint& from, const iPoint& to, std::vector<iPoint>& route) {
        const int side = m_map.side;
        std::fill(m_g.begin(), m_g.end(), INT32_MAX);
        std::fill(m_closed.begin(), m_closed.end(), 0);
        using Entry = std::pair<int, int>;  // f, cell
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        const int start = from.x + from.y * side, goal = to.x + to.y * side;
        m_g[start] = 0;
        open.emplace(Distance(from.x, from.y, to.x, to.y), start);
        static constexpr int kDx[8] = {-1, 0, 1, 1, 1, 0, -1, -1}, kDy[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
        bool reached = false;
        while (!open.empty()) {
            const int cell = open.top().second;
            open.pop();
            if (m_closed[cell]) continue;
            if (cell == goal) {
                reached = true;
                break;
            }
            m_closed[cell] = 1;
            const int g = m_g[cell];
            if (g > 2048) continue;
            const int x = cell % side, y = cell / side;
            for (int d = 0; d < 8; ++d) {
                const int nx = x + kDx[d], ny = y + kDy[d];
                if (nx < 0 || ny < 0 || nx >= side || ny >= side) continue;
                const int n = nx + ny * side;
                const int v = m_map.values[n];
                if (v < 0 || m_closed[n]) continue;
                const int ng = g + CalculateCost(static_cast<unsigned short>(v), (kDx[d] && kDy[d]) ? 3 : 2);
                if (ng >= m_g[n]) continue;
                m_g[n] = ng;
                m_dir[n] = static_cast<uint8_t>(d);
                open.emplace(ng + Distance(nx, ny, to.x, to.y), n);
            }
        }
        if (!reached || m_g[goal] > 2047) return -1;
        route.clear();
        for (int cell = goal; cell != start;) {
            route.push_back({cell % side, cell / side});
            const int d = m_dir[cell];
            cell -= kDx[d] + kDy[d] * side;
        }
        return m_g[goal];
    }

private:
    const Map& m_map;
    std::vector<int> m_g;
    std::vector<uint8_t> m_dir;
    std::vector<uint8_t> m_closed;
};

int RouteCost(const iPath& path) {
    int total = 0;
    for (const iPath::iStep& s : path.Steps()) total += s.cost;
    return total;
}

int FinderSearch(const Map& map, const iPoint& from, const iPoint& to, iPath& path) {
    iPathFinder finder(map.View());
    path.Reset(from);
    return finder.FindPath(from, to, path, 255, 255, false);
}

void RunMap(benchmark::State& state, const Map& map) {
    // Equal costs first, wherever the open-list limit did not bite.
    int routes = 0, limitHit = 0;
    PlainAStar plain(map);
    std::vector<iPoint> route;
    iPath path;
    for (const auto& [from, to] : map.pairs) {
        const int found = FinderSearch(map, from, to, path);
        const iPathFinder::SearchStats stats = iPathFinder::LastStats();
        const int cost = found == 1 ? RouteCost(path) : -1;
        const int plainCost = plain.Find(from, to, route);
        if (stats.droppedKeys != 0) {
            ++limitHit;
            continue;
        }
        routes += found == 1;
        if (cost != plainCost) {
            state.SkipWithError(("route costs differ from " + std::to_string(from.x) + "," + std::to_string(from.y) +
                                 " to " + std::to_string(to.x) + "," + std::to_string(to.y) + ": " +
                                 std::to_string(cost) + " against " + std::to_string(plainCost))
                                    .c_str());
            return;
        }
    }

    using Clock = std::chrono::steady_clock;
    double finderSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const auto& [from, to] : map.pairs) benchmark::DoNotOptimize(FinderSearch(map, from, to, path));
        const auto t1 = Clock::now();
        for (const auto& [from, to] : map.pairs) benchmark::DoNotOptimize(plain.Find(from, to, route));
        const auto t2 = Clock::now();
        const double finder = std::chrono::duration<double>(t1 - t0).count();
        finderSeconds += finder;
        plainSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(finder);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["finder_us"] = finderSeconds / n * 1e6;
    state.counters["baseline_us"] = plainSeconds / n * 1e6;
    state.counters["vs_baseline"] = plainSeconds > 0 ? finderSeconds / plainSeconds : 0;
    state.counters["routes"] = routes;
    state.counters["limit_hit"] = limitHit;
}

void BM_OpenMap(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    RunMap(state, OpenMap(side, 1000u + static_cast<uint32_t>(side)));
}
void BM_MazeMap(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    RunMap(state, MazeMap(side, 2000u + static_cast<uint32_t>(side)));
}

BENCHMARK(BM_OpenMap)->Arg(64)->Arg(144)->Arg(256)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MazeMap)->Arg(64)->Arg(144)->Arg(256)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

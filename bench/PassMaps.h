// The pass maps the path-finding benchmarks search: open land (blocks of terrain costs
// with scattered obstacles) or a maze (one-cell corridors with some loops), generated
// from a seed, with start and goal pairs on usable cells. Pass values are 5 to 11, as
// the bundled terrain costs; -1 and -2 (hidden or occupied cells) block the way.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Geometry.h"
#include "world/PassMapView.h"

namespace bench_maps {

struct Map {
    int side = 0;
    std::vector<signed char> values;
    std::vector<std::pair<iPoint, iPoint>> pairs;

    PassMapView View() const { return PassMapView(side, side, values.data()); }
    signed char At(int x, int y) const { return values[x + y * side]; }
    void Set(int x, int y, signed char v) { values[x + y * side] = v; }
};

class Lcg {
public:
    explicit Lcg(uint32_t seed) : m_state(seed) {}
    int Next(int below) {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<int>((m_state >> 16) & 0x7fff) % below;
    }

private:
    uint32_t m_state;
};

inline constexpr signed char kCosts[] = {5, 6, 6, 6, 8, 8, 9, 9, 10, 11};
inline constexpr int kPairs = 8;

inline signed char TerrainCost(Lcg& rng) {
    return kCosts[rng.Next(static_cast<int>(sizeof kCosts))];
}

// Start and goal pairs on usable cells: most within 100 cells of each other, the last
// one from corner to corner, where the cost cut usually ends the search.
inline void PickPairs(Map& map, Lcg& rng) {
    auto usable = [&](const iPoint& p) { return map.At(p.x, p.y) > 0; };
    auto randomCell = [&](const iPoint& near, int radius) {
        for (;;) {
            const int x0 = std::max(0, near.x - radius), x1 = std::min(map.side - 1, near.x + radius);
            const int y0 = std::max(0, near.y - radius), y1 = std::min(map.side - 1, near.y + radius);
            const int x = x0 + rng.Next(x1 - x0 + 1);
            const int y = y0 + rng.Next(y1 - y0 + 1);
            if (usable({x, y})) return iPoint{x, y};
        }
    };
    const int radius = std::min(map.side - 1, 100);
    for (int i = 0; i < kPairs - 1; ++i) {
        const iPoint from = randomCell({map.side / 2, map.side / 2}, map.side);
        map.pairs.emplace_back(from, randomCell(from, radius));
    }
    map.pairs.emplace_back(randomCell({1, 1}, 2), randomCell({map.side - 2, map.side - 2}, 2));
}

inline Map OpenMap(int side, uint32_t seed) {
    Lcg rng(seed);
    Map map{side, std::vector<signed char>(static_cast<size_t>(side) * side, 0), {}};
    // Terrain in blocks of 8 x 8, each cell sometimes its own.
    std::vector<signed char> blocks(static_cast<size_t>((side + 7) / 8) * ((side + 7) / 8));
    for (signed char& b : blocks) b = TerrainCost(rng);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const signed char block = blocks[(x / 8) + (y / 8) * ((side + 7) / 8)];
            map.Set(x, y, rng.Next(10) == 0 ? TerrainCost(rng) : block);
        }
    }
    // Obstacles: small clumps of hidden or occupied cells.
    for (int i = 0; i < side * side / 40; ++i) {
        const int x = rng.Next(side), y = rng.Next(side), w = 1 + rng.Next(3), h = 1 + rng.Next(3);
        const signed char v = rng.Next(4) == 0 ? -2 : -1;
        for (int yy = y; yy < std::min(side, y + h); ++yy)
            for (int xx = x; xx < std::min(side, x + w); ++xx) map.Set(xx, yy, v);
    }
    PickPairs(map, rng);
    return map;
}

inline Map MazeMap(int side, uint32_t seed) {
    Lcg rng(seed);
    Map map{side, std::vector<signed char>(static_cast<size_t>(side) * side, -1), {}};
    // Rooms on odd coordinates, walls between; a depth-first carve joins them all.
    const int rooms = (side - 1) / 2;
    std::vector<char> seen(static_cast<size_t>(rooms) * rooms, 0);
    std::vector<std::pair<int, int>> stack = {{0, 0}};
    seen[0] = 1;
    map.Set(1, 1, TerrainCost(rng));
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        int options[4], count = 0;
        for (int d = 0; d < 4; ++d) {
            const int nx = cx + dx[d], ny = cy + dy[d];
            if (nx >= 0 && ny >= 0 && nx < rooms && ny < rooms && !seen[nx + ny * rooms]) options[count++] = d;
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const int d = options[rng.Next(count)];
        const int nx = cx + dx[d], ny = cy + dy[d];
        seen[nx + ny * rooms] = 1;
        map.Set(2 * cx + 1 + dx[d], 2 * cy + 1 + dy[d], TerrainCost(rng));
        map.Set(2 * nx + 1, 2 * ny + 1, TerrainCost(rng));
        stack.emplace_back(nx, ny);
    }
    // Some walls knocked through, so that there are loops and more than one way.
    for (int i = 0; i < side * side / 30; ++i) {
        const int x = 1 + rng.Next(side - 2), y = 1 + rng.Next(side - 2);
        if (((x ^ y) & 1) && map.At(x, y) < 0) map.Set(x, y, TerrainCost(rng));
    }
    PickPairs(map, rng);
    return map;
}

}  // namespace bench_maps

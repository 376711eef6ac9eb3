// Builds a small world from text: the surfaces as a grid of corners, and objects by
// letter on a grid of cells.
//
//   WorldBuilder({"gggg",     // corners: height + 1 rows of width + 1 letters; cell
//                 "gwwg",     // (x, y) takes the corners (x, y), (x + 1, y),
//                 "gwwg"})    // (x + 1, y + 1) and (x, y + 1)
//       .Objects({"H..",      // one letter per cell, '.' for nothing
//                 ".V."})
//       .On('H', [&](iGameWorld& w, const iPoint& cell) { ... })
//       .Build(game.World());
//
// Surface letters: w water, s sand, d dirt, g grass, p swamp, l lava, t wasteland,
// e desert, n snow, D dark desert, v pavement, T dark wasteland, m mud. Objects are
// placed row by row, each row from the left. A malformed grid or an unknown letter
// fails the test and builds nothing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "world/GameMap.h"
#include "world/GameWorld.h"

namespace testing_support {

// SURF_NONE for a letter that names no surface.
inline SURF_TYPE SurfaceOf(char letter) {
    static const std::string kLetters =
        "wsdgplten"
        "DvTm";
    const size_t at = kLetters.find(letter);
    return at == std::string::npos ? SURF_NONE : static_cast<SURF_TYPE>(at);
}

class WorldBuilder {
public:
    using Placer = std::function<void(iGameWorld& world, const iPoint& cell)>;

    explicit WorldBuilder(std::vector<std::string> corners) : m_corners(std::move(corners)) {}

    // A width x height map of one surface.
    static WorldBuilder Uniform(int width, int height, char surface) {
        return WorldBuilder(std::vector<std::string>(static_cast<size_t>(height) + 1,
                                                     std::string(static_cast<size_t>(width) + 1, surface)));
    }

    WorldBuilder& Objects(std::vector<std::string> rows) {
        m_objects = std::move(rows);
        return *this;
    }
    WorldBuilder& On(char letter, Placer placer) {
        m_placers[letter] = std::move(placer);
        return *this;
    }
    // A cell's avatar word: a decoration's avatar index or 0xFF00 + a path element.
    WorldBuilder& Avatar(int x, int y, uint16_t word) {
        m_avatars.push_back({iPoint(x, y), word});
        return *this;
    }

    int Width() const { return m_corners.empty() ? 0 : static_cast<int>(m_corners[0].size()) - 1; }
    int Height() const { return static_cast<int>(m_corners.size()) - 1; }

    // The terrain, then the objects; false (and a test failure) when the text is malformed.
    bool Build(iGameWorld& world) const {
        if (!Check()) return false;
        if (!world.InitMap(Width(), Height())) {
            ADD_FAILURE() << "the world refused a " << Width() << " x " << Height() << " map";
            return false;
        }
        for (int y = 0; y < Height(); ++y) {
            for (int x = 0; x < Width(); ++x) {
                world.GetAt(x, y).surf =
                    iCell::MakeSurf(Corner(x, y), Corner(x + 1, y), Corner(x + 1, y + 1), Corner(x, y + 1));
            }
        }
        for (const auto& [cell, word] : m_avatars) world.GetAt(cell.x, cell.y).avatar = word;
        for (size_t y = 0; y < m_objects.size(); ++y) {
            for (size_t x = 0; x < m_objects[y].size(); ++x) {
                const char letter = m_objects[y][x];
                if (letter != '.')
                    m_placers.at(letter)(world, iPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)));
            }
        }
        return true;
    }

private:
    SURF_TYPE Corner(int x, int y) const {
        return SurfaceOf(m_corners[static_cast<size_t>(y)][static_cast<size_t>(x)]);
    }

    bool Check() const {
        if (m_corners.size() < 2 || m_corners[0].size() < 2) {
            ADD_FAILURE() << "a map needs at least 2 x 2 corners";
            return false;
        }
        for (const std::string& row : m_corners) {
            if (row.size() != m_corners[0].size()) {
                ADD_FAILURE() << "corner rows differ in length: \"" << row << "\"";
                return false;
            }
            for (char c : row) {
                if (SurfaceOf(c) == SURF_NONE) {
                    ADD_FAILURE() << "'" << c << "' names no surface";
                    return false;
                }
            }
        }
        if (m_objects.size() > static_cast<size_t>(Height())) {
            ADD_FAILURE() << "more object rows than map rows";
            return false;
        }
        for (const std::string& row : m_objects) {
            if (row.size() > static_cast<size_t>(Width())) {
                ADD_FAILURE() << "object row longer than the map: \"" << row << "\"";
                return false;
            }
            for (char c : row) {
                if (c != '.' && !m_placers.count(c)) {
                    ADD_FAILURE() << "no placer for object letter '" << c << "'";
                    return false;
                }
            }
        }
        for (const auto& [cell, word] : m_avatars) {
            if (cell.x < 0 || cell.y < 0 || cell.x >= Width() || cell.y >= Height()) {
                ADD_FAILURE() << "avatar word outside the map at " << cell.x << "," << cell.y;
                return false;
            }
        }
        return true;
    }

    std::vector<std::string> m_corners;
    std::vector<std::string> m_objects;
    std::map<char, Placer> m_placers;
    std::vector<std::pair<iPoint, uint16_t>> m_avatars;
};

}  // namespace testing_support

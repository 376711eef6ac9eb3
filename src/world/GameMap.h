// The terrain of the adventure map: cells of four corner surfaces and an avatar word,
// the values pass maps hold, and how deep an object's sprite sinks into a surface.
#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/MapT.h"

// One terrain cell: the surface word (a SURF_TYPE per corner, four bits each) and the
// avatar word (what is drawn on the cell besides its terrain).
struct iCell {
    enum Corner : int {
        TOP_LEFT = 0,
        TOP_RIGHT = 1,
        BOTTOM_RIGHT = 2,
        BOTTOM_LEFT = 3,
    };

    // Avatar words: 1 .. 0xFEFF a decoration's avatar index, 0xFF00 + k path-element
    // prototype k; 0 and 0xFFFF (a decoration the catalogue lacks) both mean nothing.
    static constexpr uint16_t kNoAvatar = 0;
    static constexpr uint16_t kMissingAvatar = 0xFFFF;
    static constexpr uint16_t kPathElementBase = 0xFF00;

    uint16_t surf = 0;
    uint16_t avatar = 0;

    // Top-left in bits 12-15, top-right 8-11, bottom-right 4-7, bottom-left 0-3. The
    // values 13 to 15 name no surface (only a corrupt map holds them) and read as water,
    // so no table indexed by surface is read past its end.
    SURF_TYPE Surf(Corner corner) const {
        const int value = (surf >> (12 - 4 * corner)) & 0xF;
        return value < SURF_COUNT ? static_cast<SURF_TYPE>(value) : SURF_WATER;
    }
    void SetSurf(Corner corner, SURF_TYPE type) {
        const int shift = 12 - 4 * corner;
        surf = static_cast<uint16_t>((surf & ~(0xF << shift)) | ((static_cast<int>(type) & 0xF) << shift));
    }
    static uint16_t MakeSurf(SURF_TYPE tl, SURF_TYPE tr, SURF_TYPE br, SURF_TYPE bl) {
        return static_cast<uint16_t>(((tl & 0xF) << 12) | ((tr & 0xF) << 8) | ((br & 0xF) << 4) | (bl & 0xF));
    }
    // The lowest and the highest of the four corner values.
    SURF_TYPE LowestSurf() const;
    SURF_TYPE HighestSurf() const;
    // All four corners water.
    bool IsOpenWater() const { return surf == 0; }

    bool HasDecoration() const { return avatar != kNoAvatar && avatar != kMissingAvatar && avatar < kPathElementBase; }
    bool HasPathElement() const { return avatar >= kPathElementBase && avatar != kMissingAvatar; }
    // The path-element prototype index; only for a cell with HasPathElement.
    uint16_t PathElementIdx() const { return static_cast<uint16_t>(avatar - kPathElementBase); }
};

// The values of a pass map besides movement costs 1 .. 127; the other values are pass
// modifiers written unchanged.
enum PASS_VALUE : int8_t {
    PASS_OPEN_WATER = -128,
    PASS_SHORE = -127,
    PASS_OBJECT = -2,        // the cell is the position of the map object standing on it
    PASS_UNDISCOVERED = -1,  // the player has never discovered the cell
};

// Pixels an object's sprite sinks into each surface: 7 on water and on the dark
// wasteland, 0 elsewhere.
extern const int8_t spriteCrop[SURF_COUNT];

// The terrain grid; the base of the world.
class iGameMap : public iMapT<iCell> {
public:
    // The corners of a cell seen from its base surface, as the map renderer picks tiles:
    // the base, then per surface the bits of the corners that have it (bit i for corner
    // i), set only for the surfaces other than the base.
    struct iSurfCell {
        uint8_t base = SURF_WATER;
        uint8_t masks[SURF_COUNT] = {};
    };
    static_assert(sizeof(iSurfCell) == 14);

    iGameMap() = default;
    ~iGameMap() override;

    // True for a cell of one surface (which is the base). Otherwise the base is the
    // lowest surface among the corners, so any water corner makes water the base, and
    // false. A cell off the map reads as open water.
    bool GetCellSurf(const iPoint& cell, iSurfCell& out) const;
};

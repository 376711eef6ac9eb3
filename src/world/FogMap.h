// A player's fog of war: what of the adventure map it has discovered and what it sees
// now. Values are kept per cell corner, not per cell, with a margin of 16 corners on
// every side, so a map of W x H cells has (W + 32) x (H + 32) values and corner (x, y)
// (the top-left corner of cell (x, y)) is element (x + 16, y + 16). Neighbouring cells
// share corners. The whole padded grid is what a player saves and loads.
//
// Corner values: 0 never discovered, 1 discovered but out of sight, 2 visible. Only in
// re-fog mode do corners fall back from 2 to 1 (at each refresh) and does 1 count as
// fogged; outside it, discovered land stays in sight.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "core/Geometry.h"
#include "core/MapT.h"
#include "world/FogCircle.h"

class iFogMap : public iMapT<unsigned char> {
public:
    static constexpr int32_t kMargin = 16;

    enum Value : unsigned char { FOG_UNDISCOVERED = 0, FOG_DISCOVERED = 1, FOG_VISIBLE = 2 };
    // Corner bits of GetFogCfg.
    enum Corner : unsigned char { TOP_LEFT = 1, TOP_RIGHT = 2, BOTTOM_RIGHT = 4, BOTTOM_LEFT = 8, ALL_CORNERS = 15 };

    // Every corner of a map of width x height cells never discovered, re-fog mode as
    // asked, reveal-all off. False, with an empty grid, for a size the grid refuses.
    bool InitFogMap(uint32_t width, uint32_t height, bool refog);

    // Sets the four corners of every cell of the circle-shaped disc of the radius around
    // the cell to visible (hide false) or back to never discovered (hide true); corners
    // beyond the margin are skipped. True when any value changed.
    bool DiscoverMap(int32_t x, int32_t y, int32_t radius, bool hide);

    // In re-fog mode only: every visible corner becomes discovered, with one circle of
    // radius 1 at the corner per change appended, column by column (x outer, y inner).
    void ResetFog(std::list<FogCircle>& changes);
    // Outside re-fog mode only: every discovered corner becomes visible, the same way.
    void RevealFog(std::list<FogCircle>& changes);
    // The same, the appended circles on nodes taken from spare while it has any.
    void ResetFog(std::list<FogCircle>& changes, std::list<FogCircle>& spare);
    void RevealFog(std::list<FogCircle>& changes, std::list<FogCircle>& spare);
    // Switches the mode; switching it on fogs what is visible, switching it off brings
    // every discovered corner back in sight.
    void SetFogMap(bool refog);

    // The fogged corners of a cell as two bit sets: invisible (never discovered) and
    // hidden (never discovered, or discovered out of sight in re-fog mode). Corners
    // beyond the margin set nothing. True when no corner is hidden. Reveal-all is not
    // looked at.
    bool GetFogCfg(const iPoint& cell, unsigned char& invisible, unsigned char& hidden) const;
    // The cell is out of sight: all four corners hidden. False while reveal-all is on.
    bool IsHidden(const iPoint& cell) const;
    // The cell was never discovered: all four corners so. False while reveal-all is on.
    bool IsInvisible(const iPoint& cell) const;

    bool RefogMode() const { return m_bRefog; }
    // The map view turns it on while it draws views that ignore the fog.
    bool RevealAll() const { return m_bRevealAll; }
    void SetRevealAll(bool on) { m_bRevealAll = on; }

    // The value of a map corner; FOG_UNDISCOVERED beyond the margin.
    unsigned char CornerValue(int32_t x, int32_t y) const;
    // The cell borders what the player has never discovered: a corner of it inside the
    // padded grid is still undiscovered. Corners beyond the grid do not count, so a cell
    // wholly outside it answers false. Computer heroes explore towards such cells.
    bool IsVisBound(int32_t x, int32_t y) const;

private:
    // Corner (x, y) of the map as an element, when it lies inside the padded grid.
    bool Element(int32_t x, int32_t y, int32_t& ex, int32_t& ey) const;
    void Replace(unsigned char from, unsigned char to, std::list<FogCircle>& changes, std::list<FogCircle>& spare);

    bool m_bRefog = false;
    bool m_bRevealAll = false;

    // Scratch of Replace, kept so that a refresh allocates nothing: the changed corners
    // in memory order, and the end of each column's run in the listed order.
    struct ElementPos {
        int32_t ex;
        int32_t ey;
    };
    std::vector<ElementPos> m_changed;
    std::vector<ElementPos> m_listed;
    std::vector<uint32_t> m_columnEnds;
};

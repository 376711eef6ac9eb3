// The world's views of single cells: the standard rectangles, the beach and sprite
// helpers, what a cell holds or is called, and the world pass map.
#include <algorithm>

#include "catalogue/CnstProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/DebugMgr.h"
#include "core/Log.h"
#include "core/MapDesc.h"
#include "objects/Castle.h"
#include "objects/OwnCnst.h"
#include "objects/VisCnst.h"
#include "world/GameWorld.h"
#include "world/Player.h"

namespace {

// Debug switch 17: a cell's description ends with its coordinates.
constexpr int kDbgCellCoords = 17;

}  // namespace

// The rectangle keeps its full size of 2 * radius + 1 per side and is moved, not cut, at an edge,
// so pos need not be its centre. With pos.x 1 and radius 3, left is raised from -2 to 0 and the
// width stays 7.
iRect iGameWorld::getNearRect(const iPoint& pos, int radius) const {
    const int side = 2 * radius + 1;
    int left = std::max(pos.x - radius, 0);
    int top = std::max(pos.y - radius, 0);
    if (left + 2 * radius > GetWidth()) left -= left + 2 * radius - GetWidth();
    if (top + 2 * radius > GetHeight()) top -= top + 2 * radius - GetHeight();
    return iRect(left, top, side, side);
}

// Looks at the eight neighbours and stops at the first whose surf is not 0. The cell's own surface
// plays no part, so a caller that cares about it must test it separately. Neighbours off the map
// are skipped.
bool iGameWorld::IsCellNearBeach(const iPoint& pos) const {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const int x = pos.x + dx;
            const int y = pos.y + dy;
            if (IsValidPos(x, y) && GetAt(x, y).surf != 0) return true;
        }
    }
    return false;
}

// The whole-number average of the spriteCrop entries for the cell's corner surfaces; a sum of 7
// gives 1. The loop and the divisor rely on the corner values from TOP_LEFT to BOTTOM_LEFT being
// four in a row. Off the map the result is 0.
int iGameWorld::PosCropsSprites(const iPoint& pos) const {
    if (!IsValidPos(pos.x, pos.y)) return 0;
    const iCell& cell = GetAt(pos.x, pos.y);
    int sum = 0;
    for (int corner = iCell::TOP_LEFT; corner <= iCell::BOTTOM_LEFT; ++corner)
        sum += spriteCrop[cell.Surf(static_cast<iCell::Corner>(corner))];
    return sum / 4;
}

// ---- What stands on a cell -------------------------------------------------------------------

iBaseMapObject* iGameWorld::GetCellObj(const iPoint& pos, int radius) const {
    // The square grows by one cell per pass, so an object nearer to pos wins over a farther one,
    // diagonal steps counting as one. Within a pass the smallest x wins, then the smallest y.
    // Inner cells are looked at again, but they were found empty. A negative radius finds nothing.
    for (int r = 0; r <= radius; ++r) {
        for (int x = pos.x - r; x <= pos.x + r; ++x) {
            for (int y = pos.y - r; y <= pos.y + r; ++y) {
                if (!m_cellObjects.IsValidPos(x, y)) continue;
                if (iBaseMapObject* object = m_cellObjects.GetAt(x, y)) return object;
            }
        }
    }
    return nullptr;
}

// Gives back either an object or a text. When an object is returned, text is left as the caller
// had it, so it may be read only after a null result. Outside the map it is emptied.
iBaseMapObject* iGameWorld::GetCellObj(const iPoint& pos, iWideString& text) const {
    if (!IsValidPos(pos.x, pos.y) || !m_cellObjects.IsValidPos(pos.x, pos.y)) {
        LOG_WARN("vd", "cell (%d,%d) lies outside the map", pos.x, pos.y);
        text = iWideString();
        return nullptr;
    }
    if (iBaseMapObject* object = m_cellObjects.GetAt(pos.x, pos.y)) return object;

    const iCell& cell = GetAt(pos.x, pos.y);
    if (cell.HasDecoration()) {
        if (const iAvatar* avatar = ItemMgr().AvatarMgr().Find(cell.avatar)) {
            text = avatar->NameText();
            return nullptr;
        }
        LOG_WARN("vd", "cell (%d,%d) shows avatar %d, which does not exist; named by its surface", pos.x, pos.y,
                 static_cast<int>(cell.avatar));
    } else if (cell.HasPathElement()) {
        // The index is checked before the prototype is fetched; one that is too high falls through
        // to the surface name below.
        if (cell.PathElementIdx() < ItemMgr().PathElCount()) {
            text = gTextMgr[ItemMgr().getPathElProto(cell.PathElementIdx())->NameKey()];
            return nullptr;
        }
        LOG_WARN("vd", "cell (%d,%d) shows path element %d, which does not exist; named by its surface", pos.x, pos.y,
                 static_cast<int>(cell.PathElementIdx()));
    }
    const SURF_TYPE lowest = cell.LowestSurf();
    const SURF_TYPE highest = cell.HighestSurf();
    // Only a mix of water and something else is called coast. Four water corners have lowest equal
    // to highest and get the water name; a mix without water is named by its highest surface.
    text = lowest == highest || lowest != SURF_WATER ? gTextMgr.GetSurfName(highest) : gTextMgr[L"SURF_COAST"];
    // Avatar and path element names have returned by now, so only surface names get coordinates.
    if (gDebugMgr.IsOn(kDbgCellCoords)) text.Addf(L" (%d,%d)", pos.x, pos.y);
    return nullptr;
}

// One bit for each side neighbour with the same path element: 1 for y - 1, 2 for x + 1, 4 for y +
// 1, 8 for x - 1. Matches above and to the right give 1 | 2 = 3. The map's edge counts as no
// match. A result of 0 means either an element standing alone or no element at all.
uint8_t iGameWorld::PathElConfig(int x, int y) const {
    if (!IsValidPos(x, y)) return 0;
    const iCell& cell = GetAt(x, y);
    if (!cell.HasPathElement()) return 0;
    static constexpr int kNeighbours[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    uint8_t config = 0;
    for (int bit = 0; bit < 4; ++bit) {
        const int nx = x + kNeighbours[bit][0];
        const int ny = y + kNeighbours[bit][1];
        if (!IsValidPos(nx, ny)) continue;
        const iCell& other = GetAt(nx, ny);
        if (other.HasPathElement() && other.PathElementIdx() == cell.PathElementIdx())
            config = static_cast<uint8_t>(config | (1u << bit));
    }
    return config;
}

// ---- The world pass map ----------------------------------------------------------------------

void iGameWorld::ApplyCnstPassMods(const iMapCnst& cnst) {
    const iCnstT* proto = ProtoOf(cnst);
    if (!proto) return;
    const iAvatarMgr& avatars = ItemMgr().AvatarMgr();
    for (const auto& entry : proto->Avatars()) {
        const iAvatar* avatar = avatars.Find(entry.aid);
        if (!avatar) continue;
        for (const auto& mod : avatar->PassMods()) {
            // Both offsets add to the construction's position: x 10 with an avatar offset of -1
            // and a mod offset of 2 changes column 11.
            const int x = cnst.Pos().x + entry.ox + mod.ox;
            const int y = cnst.Pos().y + entry.oy + mod.oy;
            // The value replaces what was there, so where footprints overlap the one applied last
            // decides. Parts beyond the map are dropped.
            if (m_passMap.IsValidPos(x, y)) m_passMap.GetAt(x, y) = mod.mod;
        }
    }
}

// Rebuilds the map in layers, each overwriting the one before, so the order of the steps decides
// the result. The surface pass writes every cell, which is why old values need no clearing when
// the size is unchanged.
void iGameWorld::InitPassMap() {
    if (m_passMap.GetWidth() != GetWidth() || m_passMap.GetHeight() != GetHeight())
        m_passMap.Init(GetWidth(), GetHeight());

    // The surfaces: open water, shore, else the cost of the lowest corner.
    for (int y = 0; y < GetHeight(); ++y) {
        for (int x = 0; x < GetWidth(); ++x) {
            const iCell& cell = GetAt(x, y);
            signed char value;
            if (cell.IsOpenWater()) {
                value = PASS_OPEN_WATER;
            } else if (cell.LowestSurf() == SURF_WATER) {
                // Reached only by cells that touch water without being open water, because that
                // test comes first.
                value = PASS_SHORE;
            } else {
                value = static_cast<signed char>(SURF_MOVE_COST[cell.LowestSurf()]);
            }
            m_passMap.GetAt(x, y) = value;
        }
    }

    // Decorations and path elements, row by row.
    const iAvatarMgr& avatars = ItemMgr().AvatarMgr();
    int missing = 0;
    // Needs its own pass: a decoration's mods can reach cells to the right or below, and the
    // surface values of those cells would overwrite them in a single loop.
    for (int y = 0; y < GetHeight(); ++y) {
        for (int x = 0; x < GetWidth(); ++x) {
            const iCell& cell = GetAt(x, y);
            if (cell.HasDecoration()) {
                const iAvatar* avatar = avatars.Find(cell.avatar);
                if (!avatar) {
                    ++missing;
                    continue;
                }
                for (const auto& mod : avatar->PassMods()) {
                    const int mx = x + mod.ox;
                    const int my = y + mod.oy;
                    if (m_passMap.IsValidPos(mx, my)) m_passMap.GetAt(mx, my) = mod.mod;
                }
            } else if (cell.HasPathElement()) {
                if (cell.PathElementIdx() >= ItemMgr().PathElCount()) {
                    ++missing;
                    continue;
                }
                const int32_t pass = ItemMgr().getPathElProto(cell.PathElementIdx())->Pass();
                // A pass value of 0 keeps what the cell already has. Otherwise only the low byte
                // is stored, as a signed number, so 255 becomes -1.
                if (pass != 0) m_passMap.GetAt(x, y) = static_cast<signed char>(pass & 0xFF);
            }
        }
    }
    if (missing) LOG_WARN("vd", "pass map: %d cells show an avatar or path element that does not exist", missing);

    // The constructions: the neutral ones, then each player's ownerables and castles.
    for (const auto& cnst : m_visCnsts) ApplyCnstPassMods(*cnst);
    for (const auto& cnst : m_ownCnsts) ApplyCnstPassMods(*cnst);
    for (const auto& castle : m_castles) ApplyCnstPassMods(*castle);
    for (const auto& player : m_players) {
        for (const auto& cnst : player->Ownerables()) ApplyCnstPassMods(*cnst);
        for (const auto& castle : player->Castles()) ApplyCnstPassMods(*castle);
    }
}

// The world's hidden ultimate artifact and the holes heroes dig looking for it.
#include <algorithm>
#include <cstdint>

#include "catalogue/ItemMgr.h"
#include "core/Log.h"
#include "core/Random.h"
#include "game/Game.h"
#include "resources/Avatars.h"
#include "resources/ResolutionManager.h"
#include "resources/SpriteMgr.h"
#include "world/GameWorld.h"
#include "world/Hero.h"

namespace {

// The artifact is never hidden this close to the map's edge when the map lets the
// game choose its cell.
constexpr int32_t kEdgeMargin = 8;
constexpr int kPlacementTries = 1000;

// A coordinate in [origin, origin + extent): one draw, or none when the extent leaves
// no choice (an extent below 1 on a map too small for the margins).
int32_t DrawWithin(int32_t origin, int32_t extent) {
    if (extent <= 0) return origin;
    const uint32_t draw = GameRand().Rand(static_cast<uint32_t>(extent));
    return origin + static_cast<int32_t>(draw);
}

}  // namespace

void iGameWorld::setUltimateArtifact(const iPoint& pos, uint8_t radius) {
    m_ultimatePos = pos;
    m_ultimateRadius = radius;
}

bool iGameWorld::InitUltimateArt() {
    if (m_ultimatePos == cInvalidPoint) return false;
    if (m_ultimateRadius != 0) {
        iRect area(kEdgeMargin, kEdgeMargin, GetWidth() - 2 * kEdgeMargin + 1, GetHeight() - 2 * kEdgeMargin + 1);
        if (m_ultimatePos != iPoint(-1, -1)) {
            const int32_t r = m_ultimateRadius;
            const iRect square(m_ultimatePos.x - r, m_ultimatePos.y - r, 2 * r + 1, 2 * r + 1);
            // Without a common cell the whole area stays the choice.
            iRect common;
            if (iClipper::IntersectRect(common, area, square)) area = common;
        }
        for (int attempt = 0; attempt < kPlacementTries; ++attempt) {
            const int32_t x = DrawWithin(area.x, area.w);
            const int32_t y = DrawWithin(area.y, area.h);
            m_ultimatePos = iPoint(x, y);
            if (CanDig(m_ultimatePos)) break;
        }
    }
    if (!IsValidPos(m_ultimatePos.x, m_ultimatePos.y) || !CanDig(m_ultimatePos)) {
        LOG_ERROR("vd", "couldn't position Ultimate artifact properly, pos: (%d, %d), radius: %d", m_ultimatePos.x,
                  m_ultimatePos.y, m_ultimateRadius);
    }
    return true;
}

bool iGameWorld::CanDig(const iPoint& cell) const {
    if (!IsValidPos(cell.x, cell.y) || !m_passMap.IsValidPos(cell.x, cell.y) ||
        !m_cellObjects.IsValidPos(cell.x, cell.y))
        return false;
    const iCell& terrain = GetAt(cell.x, cell.y);
    if (terrain.LowestSurf() == SURF_WATER) return false;
    if (m_passMap.GetAt(cell.x, cell.y) <= 0) return false;
    if (terrain.avatar != iCell::kNoAvatar && terrain.avatar != iCell::kMissingAvatar) return false;
    const iBaseMapObject* object = m_cellObjects.GetAt(cell.x, cell.y);
    if (!object) return true;
    const auto* hero = dynamic_cast<const iHero*>(object);
    return hero && !hero->Location();
}

bool iGameWorld::Dig(const iPoint& cell) {
    if (!IsValidPos(cell.x, cell.y)) {
        LOG_WARN("vd", "dig at (%d,%d) outside the %d x %d map refused", cell.x, cell.y, GetWidth(), GetHeight());
        return false;
    }
    iCell& terrain = GetAt(cell.x, cell.y);
    const uint32_t holeSprite = gSpriteMgr.getHoleId(gResolutionMgr.CurrentScale(), terrain.HighestSurf());
    if (holeSprite != iSpriteMgr::kNoSprite) {
        // No avatar showing the hole: the cell keeps what it had rather than a word
        // that names nothing.
        const uint16_t hole = ItemMgr().AvatarMgr().FindAvatarBySprite(holeSprite);
        if (hole != iAvatarMgr::kNoAvatar) terrain.avatar = hole;
    }
    if (cell == m_ultimatePos) {
        m_ultimatePos = cInvalidPoint;
        return true;
    }
    Game().OnDig(cell);
    return false;
}

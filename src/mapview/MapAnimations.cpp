/*
 * Moves map animations on by elapsed time: each update adds dt, chooses a sprite, offset or
 * transparency for its render item and has the view redraw it. The animations keep raw pointers to
 * render items, so relocate has to follow whenever the items move in memory. A hero step and a
 * fade end through finalize, which m_finished lets run once; the flag and guard loops just repeat.
 * A step and a flag loop can share one flag item: the step sets its anchor, the loop its frame.
 */
#include "mapview/MapAnimations.h"

#include <cmath>
#include <cstdlib>
#include <functional>

#include "objects/MapGuard.h"
#include "objects/MapObject.h"
#include "objects/OwnCnst.h"
#include "resources/ResolutionManager.h"
#include "resources/UnitCache.h"
#include "world/GameWorld.h"
#include "world/Hero.h"

namespace {

// The walk frame changes every this many node points of travel.
constexpr float kPointsPerWalkFrame = 6.0f;
// A step's duration is the time of this many node points.
constexpr float kPointsPerDuration = 150.0f;

const engine::Point kNoOffset{0.0f, 0.0f};

}  // namespace

Ani::~Ani() = default;

namespace {

// std::less orders pointers of unrelated arrays too, which the plain operator does not promise. A
// pointer outside the old range is returned unchanged; item 3 of the old range with a shift of 1
// becomes item 4 of the new one.
Ani::RenderItem* Relocated(Ani::RenderItem* item, const Ani::RenderItem* oldBegin, size_t oldSize,
                           Ani::RenderItem* newBegin, size_t shift) {
    const std::less<const Ani::RenderItem*> before;
    if (!item || before(item, oldBegin) || !before(item, oldBegin + oldSize)) return item;
    return newBegin + (item - oldBegin) + shift;
}

}  // namespace

void Ani::relocate(const RenderItem* oldBegin, size_t oldSize, RenderItem* newBegin, size_t shift) {
    m_item = Relocated(m_item, oldBegin, oldSize, newBegin, shift);
}

// ---- AniHeroMove

AniHeroMove::AniHeroMove(iWorldNode& view, RenderItem* heroItem, float duration, RenderItem* flagItem, iHero* hero,
                         const engine::Point& from, const engine::Point& to, uint8_t walkFrame)
    : Ani(view, heroItem),
      m_duration(duration),
      m_pace(duration > 0.0f ? kPointsPerDuration / duration : kPointsPerDuration),
      m_delta{to.x - from.x, to.y - from.y},
      m_walkFrame(walkFrame),
      m_from(from),
      m_to(to),
      m_startCell(hero ? hero->Pos() : iPoint()),
      m_hero(hero),
      m_flagItem(flagItem) {
    m_length = std::sqrt(m_delta.x * m_delta.x + m_delta.y * m_delta.y);
}

// Distance is time multiplied by pace: a duration of 0.5 gives 150 / 0.5 = 300 points per unit of
// time, so a step of 75 points ends after 0.25.
void AniHeroMove::update(float dt) {
    if (m_finished) return;
    m_elapsed += dt;
    const float travelled = m_elapsed * m_pace;
    if (travelled >= m_length) {
        // The step may start the next step's animation, which finalizes this one.
        if (m_hero && m_hero->IsMoving()) m_hero->Step();
        // Runs after Step so that it can compare the hero's cell with the start cell; if Step
        // already led here, it returns at once.
        finalize();
        return;
    }
    m_offset = engine::Point{m_delta.x * travelled / m_length, m_delta.y * travelled / m_length};
    // m_frameElapsed is the time of the last frame change. A long dt still moves on one frame at
    // most.
    if (travelled - m_frameElapsed * m_pace > kPointsPerWalkFrame) {
        m_walkFrame = static_cast<uint8_t>((m_walkFrame + 1) % iSpriteMgr::kHeroFrames);
        m_frameElapsed = m_elapsed;
    }
    if (m_item && m_hero) {
        m_item->sprite = iWorldNode::HeroSpriteId(*m_hero, m_walkFrame);
        m_view.redrawItem(*m_item, m_item->cell, kWhite, m_offset);
    }
    // The offset is kept in the item instead of being passed along, so it also holds for the flag
    // loop's redraws until the step ends.
    if (m_flagItem) {
        // Drawn here too: its loop may have ticked before this step did, a frame behind.
        m_flagItem->anchor = m_offset;
        if (m_flagItem->sprite != -1) m_view.redrawItem(*m_flagItem, m_flagItem->cell, kWhite, kNoOffset);
    }
    if (m_hero) m_view.CenterView(m_hero->Pos(), false, m_offset);
}

void AniHeroMove::relocate(const RenderItem* oldBegin, size_t oldSize, RenderItem* newBegin, size_t shift) {
    Ani::relocate(oldBegin, oldSize, newBegin, shift);
    m_flagItem = Relocated(m_flagItem, oldBegin, oldSize, newBegin, shift);
}

void AniHeroMove::abandon() {
    if (m_finished) return;
    m_finished = true;
    if (m_flagItem) m_flagItem->anchor = kNoOffset;
}

void AniHeroMove::finalize() {
    if (m_finished) return;
    // Set before the calls into the view, so a nested call returns at the top.
    m_finished = true;
    if (m_flagItem) m_flagItem->anchor = kNoOffset;
    if (!m_hero) return;
    if (m_hero->Pos() != m_startCell) {
        m_view.swapHeroFrames(m_hero, m_startCell, m_hero->Pos());
    } else if (m_item) {
        // No step was taken: the hero stands in its cell again rather than where the
        // last tick left it, up to a cell away.
        m_item->sprite = iWorldNode::HeroSpriteId(*m_hero, 0);
        m_view.redrawItem(*m_item, m_item->cell, kWhite, kNoOffset);
    }
}

// ---- AniHeroFlagLoop

AniHeroFlagLoop::AniHeroFlagLoop(iWorldNode& view, RenderItem* flagItem, float period, std::vector<int32_t> framesHigh,
                                 std::vector<int32_t> framesLow, iHero* hero, const iPoint& cell)
    : Ani(view, flagItem),
      m_period(period),
      m_hero(hero),
      m_cell(cell),
      m_high(std::move(framesHigh)),
      m_low(std::move(framesLow)) {}

// Both frame lists move on together, also while hidden in fog, so the index is current when the
// hero turns or comes into sight. Time left over from a period is dropped.
void AniHeroFlagLoop::update(float dt) {
    if (m_finished) return;
    m_elapsed += dt;
    if (m_elapsed >= m_period) {
        m_elapsed = 0.0f;
        if (!m_high.empty()) m_highAt = (m_highAt + 1) % m_high.size();
        if (!m_low.empty()) m_lowAt = (m_lowAt + 1) % m_low.size();
    }
    if (!m_item || m_item->sprite == -1 || !m_hero) return;
    if (m_item->hiddenInFog && m_view.isHiddenInFogOfWar(m_item->cell)) return;
    const std::vector<int32_t>& frames = m_hero->Angle() > 4 ? m_high : m_low;
    if (frames.empty()) return;
    m_item->sprite = frames[m_hero->Angle() > 4 ? m_highAt : m_lowAt];
    m_view.redrawItem(*m_item, m_cell, kWhite, kNoOffset);
}

// ---- AniOwnerableFlagLoop

AniOwnerableFlagLoop::AniOwnerableFlagLoop(iWorldNode& view, RenderItem* flagItem, float period, const iOwnCnst* cnst)
    : Ani(view, flagItem), m_period(period), m_cnst(cnst) {}

void AniOwnerableFlagLoop::update(float dt) {
    if (m_finished) return;
    m_elapsed += dt;
    if (m_elapsed >= m_period) {
        m_elapsed = 0.0f;
        m_frame = m_frame >= 2 ? 0 : m_frame + 1;
    }
    if (!m_item || m_item->sprite == -1 || !m_cnst) return;
    if (m_cnst->Owner() == PID_NEUTRAL) {
        // From here the check above ends later updates until the item is given a sprite elsewhere.
        m_item->sprite = -1;
        return;
    }
    // Stored before the fog check, so a hidden flag already has its owner's sprite when the fog
    // goes.
    m_item->sprite = iWorldNode::FlagSpriteId(m_cnst->Owner(), m_frame);
    if (m_item->hiddenInFog && m_view.isHiddenInFogOfWar(m_item->cell)) return;
    m_view.redrawItem(*m_item, m_cnst->Pos(), kWhite, kNoOffset);
}

// ---- AniObjDisappear

AniObjDisappear::AniObjDisappear(iWorldNode& view, RenderItem* item, float duration, iBaseMapObject* object)
    : Ani(view, item), m_duration(duration), m_object(object) {}

void AniObjDisappear::update(float dt) {
    if (m_finished) return;
    m_elapsed += dt;
    if (m_elapsed >= m_duration) {
        finalize();
        return;
    }
    if (!m_item || m_item->sprite == -1 || !m_object) return;
    // m_elapsed is below m_duration here, so the fraction stays above 0: at 0.5 of 2 the alpha is
    // 0.75 * 255, cut to 191.
    const auto alpha = static_cast<uint8_t>(static_cast<unsigned>((1.0f - m_elapsed / m_duration) * 255.0f));
    m_view.redrawItem(*m_item, m_object->Pos(), iRgba{255, 255, 255, alpha}, kNoOffset);
}

void AniObjDisappear::finalize() {
    if (m_finished) return;
    m_finished = true;
    if (!m_object) return;
    m_view.destroyFrame(m_object, m_object->Pos(), false);
    // The other fade of the same object, still running, removes it when it ends.
    for (const auto& ani : m_view.Animations()) {
        // With two fades of one object, the first to end finds the other unfinished and returns;
        // the second finds none and removes the object. This works because m_finished is set
        // before the search.
        const auto* other = dynamic_cast<const AniObjDisappear*>(ani.get());
        if (other && other != this && other->m_object == m_object && !other->finished()) return;
    }
    iBaseMapObject* object = m_object;
    m_object = nullptr;
    m_view.World().RemoveMapObject(object);
}

// ---- AniMapGuard

AniMapGuard::AniMapGuard(iWorldNode& view, RenderItem* item, float period, const iMapGuard* guard)
    : Ani(view, item), m_period(period), m_guard(guard) {}

void AniMapGuard::update(float dt) {
    if (m_finished) return;
    m_elapsed += dt;
    if (m_elapsed < m_period) return;
    m_elapsed = 0.0f;
    ++m_changes;
    // A look of the guard, not game randomness.
    const long r = lrand48() % 10;
    // 0 gives a hit, 1 an attack and 2 to 9 the stay frame, so about eight picks in ten show the
    // guard at rest.
    const CREATURE_FRAME_TYPE frame = r == 0 ? CFT_HIT : r == 1 ? CFT_ATTACK : CFT_STAY;
    const UnitCache* cache = UnitCache::cache();
    if (!cache || !m_guard || !m_item) return;
    const int32_t id = cache->getSpriteId(m_guard->Creatures().Type(), frame, gResolutionMgr.CurrentScale(), 0);
    if (id == m_item->sprite || m_item->sprite == -1) return;
    m_item->sprite = id;
    m_view.redrawItem(*m_item, m_guard->Pos(), kWhite, kNoOffset);
}

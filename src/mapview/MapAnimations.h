// The things that move on the adventure map. They are not sprites but quads inside the
// map view's buffers: an animation points at one render item of the view (it owns
// nothing), changes its sprite, anchor or colour each tick and rewrites the item's quad
// and shadow in place. The view keeps the running ones in its list and ticks them from
// its per-frame update; a finished one is deleted at the end of the tick.
//
// The hero's step and the fade of a vanishing object hold the game: the computer
// player and the map input wait while one is listed (iWorldNode::isPlayingBlockingAni).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Geometry.h"
#include "mapview/WorldNode.h"
#include "platform/engine/Point.h"

class iBaseMapObject;
class iHero;
class iMapGuard;
class iOwnCnst;

class Ani {
public:
    using RenderItem = iWorldNode::RenderItem;

    Ani(iWorldNode& view, RenderItem* item) : m_view(view), m_item(item) {}
    virtual ~Ani();
    Ani(const Ani&) = delete;
    Ani& operator=(const Ani&) = delete;

    virtual void update(float dt) = 0;
    virtual bool finished() const { return m_finished; }
    // Ends the animation where it stands; the view deletes it at its next update.
    virtual void finalize() = 0;

    RenderItem* Item() const { return m_item; }
    void SetItem(RenderItem* item) { m_item = item; }
    // A cell's list got shift items in front (and may have moved): items of it that the
    // animation points at are found again.
    virtual void relocate(const RenderItem* oldBegin, size_t oldSize, RenderItem* newBegin, size_t shift);
    // The animation ends without touching the world or its item again (its object
    // left the map).
    void Retire() { m_finished = true; }

protected:
    iWorldNode& m_view;
    RenderItem* m_item;
    bool m_finished = false;
};

// A hero's step from one cell to the next: the hero's quad slides and cycles its walk
// frames, its flag follows (through its own loop) and the view follows the hero. When
// the way is walked the hero takes the step in the world, which may start the next
// step's animation at once.
class AniHeroMove : public Ani {
public:
    // duration: the time of 150 node points of travel; from and to: anchor points.
    AniHeroMove(iWorldNode& view, RenderItem* heroItem, float duration, RenderItem* flagItem, iHero* hero,
                const engine::Point& from, const engine::Point& to, uint8_t walkFrame);

    void update(float dt) override;
    // The flag comes back to the cell; a hero that took its step gets its frames moved
    // there, one that did not is drawn standing in its own cell again.
    void finalize() override;
    // Ends without moving any frames: the caller places the hero's frames itself.
    void abandon();
    void relocate(const RenderItem* oldBegin, size_t oldSize, RenderItem* newBegin, size_t shift) override;

    float Pace() const { return m_pace; }
    float Length() const { return m_length; }
    const engine::Point& Offset() const { return m_offset; }
    uint8_t WalkFrame() const { return m_walkFrame; }
    iHero* Hero() const { return m_hero; }
    const iPoint& StartCell() const { return m_startCell; }

private:
    float m_duration;
    float m_elapsed = 0.0f;
    float m_pace;
    float m_length;
    engine::Point m_delta;
    uint8_t m_walkFrame;
    float m_frameElapsed = 0.0f;  // elapsed at the last frame change
    engine::Point m_from, m_to;
    engine::Point m_offset;
    iPoint m_startCell;
    iHero* m_hero;
    RenderItem* m_flagItem;
};

// The waving flag of a hero: three frames of its owner's colour, one set for the
// directions 5 to 7 and one for the others. It never ends by itself.
class AniHeroFlagLoop : public Ani {
public:
    AniHeroFlagLoop(iWorldNode& view, RenderItem* flagItem, float period, std::vector<int32_t> framesHigh,
                    std::vector<int32_t> framesLow, iHero* hero, const iPoint& cell);

    void update(float dt) override;
    void finalize() override {}

    iHero* Hero() const { return m_hero; }
    const iPoint& Cell() const { return m_cell; }
    void SetCell(const iPoint& cell) { m_cell = cell; }

private:
    float m_period;
    float m_elapsed = 0.0f;
    iHero* m_hero;
    iPoint m_cell;
    std::vector<int32_t> m_high;
    std::vector<int32_t> m_low;
    size_t m_highAt = 0;
    size_t m_lowAt = 0;
};

// The flag of an owned construction: frames 0, 1, 2 of its owner's colour. It never
// ends by itself.
class AniOwnerableFlagLoop : public Ani {
public:
    AniOwnerableFlagLoop(iWorldNode& view, RenderItem* flagItem, float period, const iOwnCnst* cnst);

    void update(float dt) override;
    void finalize() override {}

    const iOwnCnst* Construction() const { return m_cnst; }
    int Frame() const { return m_frame; }

private:
    float m_period;
    float m_elapsed = 0.0f;
    const iOwnCnst* m_cnst;
    int m_frame = 0;
};

// The fade of a vanishing object. When it ends the object's quads are blanked and the
// object leaves the world; of several fades on one object (a construction's body and
// its flag) the last to end removes it, so it leaves once and no fade touches it after.
class AniObjDisappear : public Ani {
public:
    AniObjDisappear(iWorldNode& view, RenderItem* item, float duration, iBaseMapObject* object);

    void update(float dt) override;
    void finalize() override;

    iBaseMapObject* Object() const { return m_object; }

private:
    float m_duration;
    float m_elapsed = 0.0f;
    iBaseMapObject* m_object;
};

// An idle guard: now and then a random attack or hit frame instead of its stand.
class AniMapGuard : public Ani {
public:
    AniMapGuard(iWorldNode& view, RenderItem* item, float period, const iMapGuard* guard);

    void update(float dt) override;
    void finalize() override {}

    int Changes() const { return m_changes; }

private:
    float m_period;
    float m_elapsed = 0.0f;
    const iMapGuard* m_guard;
    int m_changes = 0;
};

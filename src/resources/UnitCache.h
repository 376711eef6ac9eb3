// The creature animation cache: the sprite id of every animation frame of every
// creature at every supported resolution scale, resolved once after the sprite set is
// read, so that battle avatars, army cells, cards, guards and dwellings get a
// creature's frames and animations by number.
//
// A creature's frames form one block of slots: 0 stay, 1 attack, 2 hit, 3 dead,
// 4 outline, then its movement frames from slot 5 by its move-animation kind
// (ANIM_6: 6 walk frames, 11 slots; the others 23 slots: take-off, flight and landing,
// or disappearing and appearing). Blocks follow each other in creature order.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/Enums.h"
#include "core/WideString.h"
#include "platform/engine/Action.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrame.h"
#include "resources/ResolutionManager.h"

// A slot of a creature's block is a frame type plus an index (only moves have more
// than one frame).
enum CREATURE_FRAME_TYPE : int32_t {
    CFT_STAY = 0,
    CFT_ATTACK,
    CFT_HIT,
    CFT_DEAD,
    CFT_OUTLINE,
    CFT_MOVE,
    CFT_COUNT,
};

// The animations getAnimation builds.
enum ANIMATION_TYPE : int32_t {
    ANIMT_MOVE = 0,
    ANIMT_LAND,
    ANIMT_TAKEOFF,
    ANIMT_APPEAR,
    ANIMT_DISAPPEAR,
    ANIMT_ATTACK,
    ANIMT_HIT,
    ANIMT_DEAD,
    ANIMT_STAY,
    ANIMT_COUNT,
};

class UnitCache {
public:
    static constexpr int kStillSlots = 5;
    static constexpr int kWalkBlock = 11;  // ANIM_6
    static constexpr int kFullBlock = 23;  // every other kind

    // Builds the cache from what the sprite catalogue holds, once; later calls do
    // nothing. Every frame the catalogue lacks (all of them when the sprite set did
    // not load) is -1.
    static void init();
    // The cache, or null before init.
    static UnitCache* cache();
    // No cache any more (tests).
    static void Reset();

    UnitCache(const UnitCache&) = delete;
    UnitCache& operator=(const UnitCache&) = delete;
    ~UnitCache() = default;

    // The id at the creature's offset + type + index. A scale the cache was not built
    // for, a creature outside the table or a slot outside its block answers -1 with a
    // warning.
    int32_t getSpriteId(CREATURE_TYPE creature, CREATURE_FRAME_TYPE type, RESOLUTION_SCALE scale, uint16_t index) const;
    // Null for a missing frame.
    engine::SpriteFrame* getSpriteFrame(CREATURE_TYPE creature, CREATURE_FRAME_TYPE type, RESOLUTION_SCALE scale,
                                        uint16_t index) const;
    // A new sprite of that frame; a missing frame gives a sprite without one.
    engine::RefPtr<engine::Sprite> getSprite(CREATURE_TYPE creature, CREATURE_FRAME_TYPE type, RESOLUTION_SCALE scale,
                                             uint16_t index) const;
    // One new sprite per slot of the creature's block, in slot order (11 or 23;
    // none for a creature outside the table).
    std::vector<engine::RefPtr<engine::Sprite>> getAllSprites(CREATURE_TYPE creature, RESOLUTION_SCALE scale) const;
    // A new animate action over the animation's frames, each shown for delay seconds:
    // the range once with count 0, else exactly count frames, wrapping from the last
    // back to the first. Missing frames are left out. Null for a creature outside the
    // table or a scale the cache was not built for.
    engine::RefPtr<engine::Animate> getAnimation(CREATURE_TYPE creature, ANIMATION_TYPE animation,
                                                 RESOLUTION_SCALE scale, float delay, int count) const;

    // The slots an animation shows for a move-animation kind, first and last.
    static std::pair<int, int> AnimationSlots(int moveAnimType, ANIMATION_TYPE animation);
    // The frame word of a slot ("stay", "walk_03"); empty where the kind has none.
    static iWideString SlotFrameWord(int moveAnimType, int slot);
    static int BlockSizeOfKind(int moveAnimType) { return moveAnimType == MOVE_ANIM_6 ? kWalkBlock : kFullBlock; }

    // -1 for a creature outside the table.
    int32_t BlockOffset(CREATURE_TYPE creature) const;
    int32_t BlockSize(CREATURE_TYPE creature) const;
    size_t SlotCount() const { return m_slotCount; }
    bool HasScale(RESOLUTION_SCALE scale) const;
    // Slots without a frame at a scale (0 for a scale not built).
    int MissingFrames(RESOLUTION_SCALE scale) const;

private:
    UnitCache() = default;
    void prepare();
    void addFrame(int creature, int slot);
    bool Resolve(CREATURE_TYPE creature, CREATURE_FRAME_TYPE type, RESOLUTION_SCALE scale, uint16_t index,
                 size_t& at) const;

    std::array<int32_t, CREAT_COUNT> m_offsets{};
    std::array<int32_t, CREAT_COUNT> m_kinds{};
    size_t m_slotCount = 0;
    std::array<bool, RESOLUTION_SCALE_COUNT> m_built{};
    std::array<std::vector<int32_t>, RESOLUTION_SCALE_COUNT> m_ids;

    static std::unique_ptr<UnitCache> me;
};

// The frame tag of a creature's frame index for its move-animation kind ("stay",
// "walk_03", "appear_08" ...); empty for an index the kind has no frame for. The sprite
// set registers the creature frames under these tags.
iWideString CreatureFrameTag(int moveAnimType, int index);
// The last frame index of a kind: 10 for ANIM_6, 22 for the others.
int CreatureLastFrameIndex(int moveAnimType);

// "creature animations: ..." for reports.
iWideString UnitCacheSummary();

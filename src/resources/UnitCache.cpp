/*
 * Resolves the sprite ids of all creature frames once, so that drawing needs no lookup by name.
 * Each creature owns a block of consecutive slots whose length depends on its move animation kind;
 * the blocks lie end to end in one table per supported scale, and the same offsets serve all
 * scales. init builds the tables from CREAT_DESC and the sprite catalogue, so both must be filled
 * before it. The getters then turn creature, frame type and index into a table position, and from
 * there into an id, a frame, a sprite or an animation. An entry of -1 means that no picture was
 * found.
 */
#include "resources/UnitCache.h"

#include "core/CreatureDesc.h"
#include "core/EnumNames.h"
#include "core/Log.h"
#include "platform/engine/Animation.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteMgr.h"

std::unique_ptr<UnitCache> UnitCache::me;

namespace {

constexpr const char* kGroup = "vd";

bool IsCreature(int creature) {
    return creature >= 0 && creature < CREAT_COUNT;
}

}  // namespace

// Indices 0 to 4 are the still pictures, the same for any kind; movement frames start at 5 and are
// numbered from 00 within their phase. For MOVE_ANIM_18, index 12 gives "fly_01"; for the teleport
// kind, index 14 gives "appear_00". An index the kind has no frame for gives an empty word, which
// addFrame takes as nothing to look up.
iWideString CreatureFrameTag(int moveAnimType, int index) {
    static const wchar_t* const kStill[] = {L"stay", L"attack", L"hit", L"dead", L"outline"};
    if (index >= 0 && index < 5) return iWideString(kStill[index]);
    switch (moveAnimType) {
        case MOVE_ANIM_6:
            if (index >= 5 && index <= 10) return iFormat(L"walk_%02d", index - 5);
            break;
        case MOVE_ANIM_18:
        case MOVE_ANIM_18_STILLSTART:
            if (index >= 5 && index <= 10) return iFormat(L"takeoff_%02d", index - 5);
            if (index >= 11 && index <= 16) return iFormat(L"fly_%02d", index - 11);
            if (index >= 17 && index <= 22) return iFormat(L"land_%02d", index - 17);
            break;
        case MOVE_ANIM_18_TELEPORT:
            if (index >= 5 && index <= 13) return iFormat(L"disappear_%02d", index - 5);
            if (index >= 14 && index <= 22) return iFormat(L"appear_%02d", index - 14);
            break;
        default:
            break;
    }
    return iWideString();
}

// The index is inclusive. Any kind other than MOVE_ANIM_6 answers 22, even one for which
// CreatureFrameTag has no movement words.
int CreatureLastFrameIndex(int moveAnimType) {
    return moveAnimType == MOVE_ANIM_6 ? 10 : 22;
}

// A second call does nothing, so sprites registered or scales supported later are not picked up
// until Reset and a new init.
void UnitCache::init() {
    if (me) return;
    me.reset(new UnitCache());
    me->prepare();
}

// Null before init and after Reset. The cache keeps ownership, so a pointer held across Reset is
// no longer valid.
UnitCache* UnitCache::cache() {
    return me.get();
}

void UnitCache::Reset() {
    me.reset();
}

iWideString UnitCache::SlotFrameWord(int moveAnimType, int slot) {
    // The sprite set registers the frames under the same words.
    if (slot < 0 || slot >= BlockSizeOfKind(moveAnimType)) return iWideString();
    return CreatureFrameTag(moveAnimType, slot);
}

// Returns the first and last slot, both inclusive, relative to the creature's block. The still
// animations are one slot long for any kind.
std::pair<int, int> UnitCache::AnimationSlots(int moveAnimType, ANIMATION_TYPE animation) {
    switch (animation) {
        case ANIMT_ATTACK:
            return {CFT_ATTACK, CFT_ATTACK};
        case ANIMT_HIT:
            return {CFT_HIT, CFT_HIT};
        case ANIMT_DEAD:
            return {CFT_DEAD, CFT_DEAD};
        case ANIMT_STAY:
            return {CFT_STAY, CFT_STAY};
        default:
            break;
    }
    // Movement frames, counted from the first movement slot.
    std::pair<int, int> range{0, 0};
    // MOVE_ANIM_6 plays its six walk frames for any animation that is not a still one. An
    // animation the other kinds do not have leaves the range at 0 to 0, which shows the first
    // movement slot alone.
    switch (moveAnimType) {
        case MOVE_ANIM_6:
            range = {0, 5};
            break;
        case MOVE_ANIM_18:
        case MOVE_ANIM_18_STILLSTART:
            if (animation == ANIMT_MOVE) range = {6, 11};
            if (animation == ANIMT_LAND) range = {12, 17};
            if (animation == ANIMT_TAKEOFF) range = {0, 5};
            break;
        case MOVE_ANIM_18_TELEPORT:
            if (animation == ANIMT_APPEAR) range = {9, 17};
            if (animation == ANIMT_DISAPPEAR) range = {0, 8};
            break;
        default:
            break;
    }
    return {CFT_MOVE + range.first, CFT_MOVE + range.second};
}

void UnitCache::prepare() {
    LOG_INFO(kGroup, "Caching units");
    int32_t total = 0;
    for (int c = 0; c < CREAT_COUNT; ++c) {
        m_kinds[c] = CREAT_DESC[c].moveanimtype;
        // The offset is the sum of the blocks before it: with blocks of 11 and 23 slots in front,
        // the next creature would start at 34.
        m_offsets[c] = total;
        total += BlockSizeOfKind(m_kinds[c]);
    }
    m_slotCount = static_cast<size_t>(total);
    for (const RESOLUTION_SCALE scale : gDeviceMgr.SupportedScales()) {
        m_built[scale] = true;
        // Filled with -1 first, so slots that are never looked up count as missing.
        m_ids[scale].assign(m_slotCount, -1);
    }
    int unnamed = 0;
    for (int c = 0; c < CREAT_COUNT; ++c) {
        if (CREAT_DESC[c].sprite.Empty()) {
            // Nothing to look up: the creatures file has not named it.
            ++unnamed;
            continue;
        }
        // Only a warning: the slots are still walked, so the still pictures of such a creature can
        // be found.
        if (m_kinds[c] < 0 || m_kinds[c] >= MOVE_ANIM_COUNT)
            LOG_WARN(kGroup, "creature %s: move animation %d has no movement frames", CREAT_ID[c], m_kinds[c]);
        for (int slot = 0; slot < BlockSizeOfKind(m_kinds[c]); ++slot) addFrame(c, slot);
    }
    if (unnamed > 0)
        LOG_WARN(kGroup, "%d creatures have no sprite name (creatures file not read?), their frames stay empty",
                 unnamed);
    LOG_INFO(kGroup, "Caching units done");
}

void UnitCache::addFrame(int creature, int slot) {
    const iWideString word = SlotFrameWord(m_kinds[creature], slot);
    if (word.Empty()) return;  // a slot the kind has no frame for stays -1
    for (int s = RESOLUTION_1X; s < RESOLUTION_SCALE_COUNT; ++s) {
        if (!m_built[s]) continue;
        const iWideString name = iFormat(L"creatures.%s_%s_%s", CREAT_DESC[creature].sprite, word,
                                         ResolutionManager::Suffix(static_cast<RESOLUTION_SCALE>(s)));
        // kNoSprite is 0xFFFFFFFF and becomes -1 in the cast, the same mark as an untouched slot.
        // A failed lookup thus needs no branch of its own, and getId has already logged it.
        m_ids[s][static_cast<size_t>(m_offsets[creature] + slot)] = static_cast<int32_t>(gSpriteMgr.getId(name));
    }
}

// The range test comes first because the scale indexes m_built.
bool UnitCache::HasScale(RESOLUTION_SCALE scale) const {
    return scale >= RESOLUTION_1X && scale < RESOLUTION_SCALE_COUNT && m_built[scale];
}

int32_t UnitCache::BlockOffset(CREATURE_TYPE creature) const {
    return IsCreature(creature) ? m_offsets[creature] : -1;
}

int32_t UnitCache::BlockSize(CREATURE_TYPE creature) const {
    return IsCreature(creature) ? BlockSizeOfKind(m_kinds[creature]) : -1;
}

// Counts slots without a word and creatures without a sprite name as well as failed lookups. A
// scale that was not cached also answers 0, so ask HasScale to tell that from a complete one.
int UnitCache::MissingFrames(RESOLUTION_SCALE scale) const {
    if (!HasScale(scale)) return 0;
    int missing = 0;
    for (int32_t id : m_ids[scale]) missing += id == -1 ? 1 : 0;
    return missing;
}

// Checks the creature before its kind is read and the scale before the caller indexes m_ids with
// it. The output is written only on success.
bool UnitCache::Resolve(CREATURE_TYPE creature, CREATURE_FRAME_TYPE type, RESOLUTION_SCALE scale, uint16_t index,
                        size_t& at) const {
    if (!IsCreature(creature)) {
        LOG_WARN(kGroup, "unit cache: no creature %d", static_cast<int>(creature));
        return false;
    }
    if (!HasScale(scale)) {
        LOG_WARN(kGroup, "unit cache: scale %d was not cached", static_cast<int>(scale));
        return false;
    }
    // Only the sum is held against the block's end, so the index counts on from the type's slot:
    // for MOVE_ANIM_18, CFT_MOVE with index 6 is the first flying frame.
    const int slot = static_cast<int>(type) + index;
    if (type < CFT_STAY || type >= CFT_COUNT || slot >= BlockSizeOfKind(m_kinds[creature])) {
        LOG_WARN(kGroup, "unit cache: creature %s has no frame %d + %d", CREAT_ID[creature], static_cast<int>(type),
                 static_cast<int>(index));
        return false;
    }
    at = static_cast<size_t>(m_offsets[creature] + slot);
    return true;
}

// Gives -1 both for a request Resolve refuses, which is logged, and for a slot without a picture,
// which is not.
int32_t UnitCache::getSpriteId(CREATURE_TYPE creature, CREATURE_FRAME_TYPE type, RESOLUTION_SCALE scale,
                               uint16_t index) const {
    size_t at = 0;
    return Resolve(creature, type, scale, index, at) ? m_ids[scale][at] : -1;
}

engine::SpriteFrame* UnitCache::getSpriteFrame(CREATURE_TYPE creature, CREATURE_FRAME_TYPE type, RESOLUTION_SCALE scale,
                                               uint16_t index) const {
    const int32_t id = getSpriteId(creature, type, scale, index);
    // Stopping at -1 spares the catalogue's warning, since the cast would turn it back into
    // kNoSprite.
    return id == -1 ? nullptr : gSpriteMgr.getFrame(static_cast<uint32_t>(id));
}

// A missing picture passes a null frame on to the engine, whose answer is returned unchanged.
engine::RefPtr<engine::Sprite> UnitCache::getSprite(CREATURE_TYPE creature, CREATURE_FRAME_TYPE type,
                                                    RESOLUTION_SCALE scale, uint16_t index) const {
    return engine::Sprite::CreateWithSpriteFrame(getSpriteFrame(creature, type, scale, index));
}

std::vector<engine::RefPtr<engine::Sprite>> UnitCache::getAllSprites(CREATURE_TYPE creature,
                                                                     RESOLUTION_SCALE scale) const {
    std::vector<engine::RefPtr<engine::Sprite>> sprites;
    if (!IsCreature(creature)) {
        LOG_WARN(kGroup, "unit cache: no creature %d", static_cast<int>(creature));
        return sprites;
    }
    const int size = BlockSizeOfKind(m_kinds[creature]);
    for (int slot = 0; slot < size; ++slot) {
        // Splits the slot back into the type and index that getSprite expects: slot CFT_MOVE + 2
        // is asked for as CFT_MOVE with index 2. One entry is added per slot, so positions in the
        // result equal slots.
        const auto type = static_cast<CREATURE_FRAME_TYPE>(slot < CFT_MOVE ? slot : CFT_MOVE);
        const auto index = static_cast<uint16_t>(slot < CFT_MOVE ? 0 : slot - CFT_MOVE);
        sprites.push_back(getSprite(creature, type, scale, index));
    }
    return sprites;
}

engine::RefPtr<engine::Animate> UnitCache::getAnimation(CREATURE_TYPE creature, ANIMATION_TYPE animation,
                                                        RESOLUTION_SCALE scale, float delay, int count) const {
    // An uncached scale has an empty id table, so it must be turned away before the loop reads
    // from it.
    if (!IsCreature(creature) || !HasScale(scale)) {
        LOG_WARN(kGroup, "unit cache: no animation of creature %d at scale %d", static_cast<int>(creature),
                 static_cast<int>(scale));
        return nullptr;
    }
    if (count < 0) {
        LOG_WARN(kGroup, "unit cache: a frame count of %d shows the animation once", count);
        count = 0;
    }
    const auto [first, last] = AnimationSlots(m_kinds[creature], animation);
    const int span = last - first + 1;
    // A count of 0 means one full pass. A larger count than the span wraps round: six frames with
    // a count of 8 play 0 to 5, then 0 and 1. A smaller one cuts the animation short.
    const int shown = count == 0 ? span : count;
    std::vector<engine::SpriteFrame*> frames;
    frames.reserve(static_cast<size_t>(shown));
    for (int i = 0; i < shown; ++i) {
        const int slot = first + i % span;
        const int32_t id = m_ids[scale][static_cast<size_t>(m_offsets[creature] + slot)];
        // Slots without a picture are left out, so the list can be shorter than shown, or even
        // empty.
        if (id != -1) frames.push_back(gSpriteMgr.getFrame(static_cast<uint32_t>(id)));
    }
    engine::RefPtr<engine::Animation> frameList = engine::Animation::Create(frames, delay);
    return engine::Animate::Create(frameList.Get());
}

// Can be called before init, when it reports that nothing is built; scales that were not cached
// are not listed.
iWideString UnitCacheSummary() {
    const UnitCache* cache = UnitCache::cache();
    if (!cache) return iWideString(L"creature animations: not built");
    iWideString text = iFormat(L"creature animations: %d creatures, %d slots", static_cast<int32_t>(CREAT_COUNT),
                               static_cast<int32_t>(cache->SlotCount()));
    for (int s = RESOLUTION_1X; s < RESOLUTION_SCALE_COUNT; ++s) {
        const auto scale = static_cast<RESOLUTION_SCALE>(s);
        if (cache->HasScale(scale))
            text += iFormat(L", at %s %d missing", ResolutionManager::Suffix(scale), cache->MissingFrames(scale));
    }
    return text;
}

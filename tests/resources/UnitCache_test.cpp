// The creature animation cache: block offsets per move-animation kind, the ids of every
// slot per scale, the frames of each animation, and its building after the sprite set.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/CreatureDesc.h"
#include "platform/engine/ActionManager.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/SpriteFrameCache.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteMgr.h"
#include "resources/UnitCache.h"
#include "support/LogCapture.h"

namespace {

using engine::SpriteFrame;

class CreatureAnimations : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        UnitCache::Reset();
        engine::ActionManager::Instance().Reset();
        engine::Scheduler::Instance().Reset();
        engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
        gSpriteMgr.Reset();
        gDeviceMgr.Reset();
        ResetCreatureDescriptors();
    }

    // Names a creature and registers its frames at a scale, except the slots skipped.
    void Creature(CREATURE_TYPE c, const wchar_t* sprite, int kind, RESOLUTION_SCALE scale,
                  std::vector<int> skip = {}) {
        CREAT_DESC[c].sprite = sprite;
        CREAT_DESC[c].moveanimtype = kind;
        for (int slot = 0; slot < UnitCache::BlockSizeOfKind(kind); ++slot) {
            if (std::find(skip.begin(), skip.end(), slot) != skip.end()) continue;
            const iWideString word = UnitCache::SlotFrameWord(kind, slot);
            if (word.Empty()) continue;
            auto frame = std::make_shared<SpriteFrame>(m_texture, engine::Rect{{static_cast<float>(slot), 0}, {4, 4}},
                                                       false, engine::Point{}, engine::Size{4, 4});
            m_frames.push_back(frame);
            gSpriteMgr.add(frame.get(),
                           iFormat(L"creatures.%s_%s_%s", iWideString(sprite), word, ResolutionManager::Suffix(scale)),
                           true, iPoint(), iPoint());
        }
    }
    static uint32_t Id(const wchar_t* sprite, const iWideString& word, RESOLUTION_SCALE scale) {
        testing_support::LogCapture quiet;
        return gSpriteMgr.getId(
            iFormat(L"creatures.%s_%s_%s", iWideString(sprite), word, ResolutionManager::Suffix(scale)));
    }
    // The frames an animation shows, as slots of the creature's block.
    static std::vector<int> Slots(const engine::Animate& animate) {
        std::vector<int> slots;
        for (SpriteFrame* f : animate.GetAnimation()->Frames())
            slots.push_back(static_cast<int>(f->RectInPixels().origin.x));
        return slots;
    }

    std::shared_ptr<engine::Texture2D> m_texture = std::make_shared<engine::Texture2D>("units.png", 256, 256);
    std::vector<std::shared_ptr<SpriteFrame>> m_frames;
};

TEST_F(CreatureAnimations, BlocksFollowEachOtherBySizeOfTheirKind) {
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_2X);
    CREAT_DESC[0].moveanimtype = MOVE_ANIM_6;
    CREAT_DESC[1].moveanimtype = MOVE_ANIM_18;
    CREAT_DESC[2].moveanimtype = MOVE_ANIM_18_TELEPORT;
    CREAT_DESC[3].moveanimtype = MOVE_ANIM_18_STILLSTART;
    CREAT_DESC[4].moveanimtype = 9;  // no kind: a full block all the same
    testing_support::LogCapture log;
    UnitCache::init();
    const UnitCache* cache = UnitCache::cache();
    ASSERT_NE(cache, nullptr);
    const std::vector<int32_t> offsets = {cache->BlockOffset(CREAT_PEASANT), cache->BlockOffset(CREAT_ARCHER),
                                          cache->BlockOffset(CREAT_PIKEMAN), cache->BlockOffset(CREAT_MONK),
                                          cache->BlockOffset(CREAT_CAVALRY), cache->BlockOffset(CREAT_PALADIN)};
    EXPECT_EQ(offsets, (std::vector<int32_t>{0, 11, 34, 57, 80, 103}));
    EXPECT_EQ(cache->BlockSize(CREAT_CAVALRY), 23);
    // The other 132 creatures are ANIM_6 (an empty row).
    EXPECT_EQ(cache->SlotCount(), 103u + 132u * 11u);
    EXPECT_EQ(cache->BlockOffset(static_cast<CREATURE_TYPE>(CREAT_COUNT)), -1);
    EXPECT_TRUE(cache->HasScale(RESOLUTION_2X));
    EXPECT_FALSE(cache->HasScale(RESOLUTION_1X));
    EXPECT_EQ(log.CountContaining("Caching units"), 2u);
    EXPECT_EQ(log.CountContaining("Caching units done"), 1u);
}

TEST_F(CreatureAnimations, EverySlotHoldsTheIdOfItsFrameAtEachSupportedScale) {
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_1X, RESOLUTION_2X);
    for (RESOLUTION_SCALE s : {RESOLUTION_1X, RESOLUTION_2X}) {
        Creature(CREAT_PEASANT, L"peasant", MOVE_ANIM_6, s);
        Creature(CREAT_GRIFFIN, L"griffin", MOVE_ANIM_18, s);
        Creature(CREAT_GENIE, L"genie", MOVE_ANIM_18_TELEPORT, s);
    }
    testing_support::LogCapture log;
    UnitCache::init();
    const UnitCache& cache = *UnitCache::cache();
    for (RESOLUTION_SCALE s : {RESOLUTION_1X, RESOLUTION_2X}) {
        EXPECT_EQ(cache.getSpriteId(CREAT_PEASANT, CFT_STAY, s, 0), static_cast<int32_t>(Id(L"peasant", L"stay", s)));
        EXPECT_EQ(cache.getSpriteId(CREAT_PEASANT, CFT_OUTLINE, s, 0),
                  static_cast<int32_t>(Id(L"peasant", L"outline", s)));
        EXPECT_EQ(cache.getSpriteId(CREAT_PEASANT, CFT_MOVE, s, 3),
                  static_cast<int32_t>(Id(L"peasant", L"walk_03", s)));
        EXPECT_EQ(cache.getSpriteId(CREAT_GRIFFIN, CFT_MOVE, s, 0),
                  static_cast<int32_t>(Id(L"griffin", L"takeoff_00", s)));
        EXPECT_EQ(cache.getSpriteId(CREAT_GRIFFIN, CFT_MOVE, s, 8), static_cast<int32_t>(Id(L"griffin", L"fly_02", s)));
        EXPECT_EQ(cache.getSpriteId(CREAT_GRIFFIN, CFT_MOVE, s, 17),
                  static_cast<int32_t>(Id(L"griffin", L"land_05", s)));
        EXPECT_EQ(cache.getSpriteId(CREAT_GENIE, CFT_MOVE, s, 8),
                  static_cast<int32_t>(Id(L"genie", L"disappear_08", s)));
        EXPECT_EQ(cache.getSpriteId(CREAT_GENIE, CFT_MOVE, s, 9), static_cast<int32_t>(Id(L"genie", L"appear_00", s)));
        // A frame type counts from its own slot: attack + 1 is the hit frame.
        EXPECT_EQ(cache.getSpriteId(CREAT_GENIE, CFT_ATTACK, s, 1), cache.getSpriteId(CREAT_GENIE, CFT_HIT, s, 0));
    }
    EXPECT_NE(cache.getSpriteId(CREAT_PEASANT, CFT_STAY, RESOLUTION_1X, 0),
              cache.getSpriteId(CREAT_PEASANT, CFT_STAY, RESOLUTION_2X, 0));
    EXPECT_EQ(cache.getSpriteFrame(CREAT_GRIFFIN, CFT_DEAD, RESOLUTION_2X, 0)->RectInPixels().origin.x, 3.0f);
    // Only the three named creatures have frames.
    EXPECT_EQ(cache.MissingFrames(RESOLUTION_2X), static_cast<int>(cache.SlotCount()) - (11 + 23 + 23));
    EXPECT_EQ(log.CountContaining("134 creatures have no sprite name"), 1u) << log.Dump();
}

TEST_F(CreatureAnimations, RequestsOutsideTheCacheAnswerNothingWithAWarning) {
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_2X);
    Creature(CREAT_PEASANT, L"peasant", MOVE_ANIM_6, RESOLUTION_2X);
    UnitCache::init();
    const UnitCache& cache = *UnitCache::cache();
    struct Case {
        CREATURE_TYPE creature;
        CREATURE_FRAME_TYPE type;
        RESOLUTION_SCALE scale;
        uint16_t index;
    };
    for (const Case& c : {Case{CREAT_PEASANT, CFT_MOVE, RESOLUTION_2X, 6},  // past an ANIM_6 block
                          Case{CREAT_PEASANT, CFT_STAY, RESOLUTION_4X, 0},  // a scale not cached
                          Case{CREAT_UNKNOWN, CFT_STAY, RESOLUTION_2X, 0},
                          Case{static_cast<CREATURE_TYPE>(CREAT_COUNT), CFT_STAY, RESOLUTION_2X, 0},
                          Case{CREAT_PEASANT, static_cast<CREATURE_FRAME_TYPE>(-1), RESOLUTION_2X, 1}}) {
        testing_support::LogCapture log;
        EXPECT_EQ(cache.getSpriteId(c.creature, c.type, c.scale, c.index), -1);
        EXPECT_EQ(cache.getSpriteFrame(c.creature, c.type, c.scale, c.index), nullptr);
        EXPECT_GE(log.Count(logkit::LEVEL_WARN, "vd"), 2u) << log.Dump();
    }
    testing_support::LogCapture log;
    EXPECT_FALSE(cache.getAnimation(CREAT_PEASANT, ANIMT_MOVE, RESOLUTION_1X, 0.1f, 0));
    EXPECT_TRUE(cache.getAllSprites(static_cast<CREATURE_TYPE>(-5), RESOLUTION_2X).empty());
    EXPECT_EQ(cache.getSpriteId(CREAT_PEASANT, CFT_MOVE, RESOLUTION_2X, 5),
              static_cast<int32_t>(Id(L"peasant", L"walk_05", RESOLUTION_2X)));
}

TEST_F(CreatureAnimations, AnimationsTakeTheirRangeByKindAndWrapToTheirCount) {
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_2X);
    Creature(CREAT_PEASANT, L"peasant", MOVE_ANIM_6, RESOLUTION_2X);
    Creature(CREAT_GRIFFIN, L"griffin", MOVE_ANIM_18, RESOLUTION_2X);
    Creature(CREAT_GENIE, L"genie", MOVE_ANIM_18_TELEPORT, RESOLUTION_2X);
    Creature(CREAT_PEGASUS, L"pegasus", MOVE_ANIM_18_STILLSTART, RESOLUTION_2X);
    CREAT_DESC[CREAT_MAGE].sprite = L"mage";
    CREAT_DESC[CREAT_MAGE].moveanimtype = 7;  // no such kind
    testing_support::LogCapture log;
    UnitCache::init();
    const UnitCache& cache = *UnitCache::cache();

    struct Case {
        CREATURE_TYPE creature;
        ANIMATION_TYPE animation;
        int count;
        std::vector<int> slots;
    };
    const std::vector<int> walk = {5, 6, 7, 8, 9, 10};
    const Case cases[] = {
        // ANIM_6 walks whatever is asked of a move.
        {CREAT_PEASANT, ANIMT_MOVE, 0, walk},
        {CREAT_PEASANT, ANIMT_APPEAR, 0, walk},
        {CREAT_PEASANT, ANIMT_LAND, 0, walk},
        {CREAT_PEASANT, static_cast<ANIMATION_TYPE>(9), 0, walk},
        {CREAT_PEASANT, ANIMT_MOVE, 8, {5, 6, 7, 8, 9, 10, 5, 6}},
        // Still frames.
        {CREAT_PEASANT, ANIMT_STAY, 0, {0}},
        {CREAT_PEASANT, ANIMT_ATTACK, 0, {1}},
        {CREAT_GRIFFIN, ANIMT_HIT, 0, {2}},
        {CREAT_GENIE, ANIMT_DEAD, 3, {3, 3, 3}},
        // Flyers: take off, fly, land; no appearing.
        {CREAT_GRIFFIN, ANIMT_TAKEOFF, 0, {5, 6, 7, 8, 9, 10}},
        {CREAT_GRIFFIN, ANIMT_MOVE, 0, {11, 12, 13, 14, 15, 16}},
        {CREAT_GRIFFIN, ANIMT_LAND, 0, {17, 18, 19, 20, 21, 22}},
        {CREAT_GRIFFIN, ANIMT_MOVE, 13, {11, 12, 13, 14, 15, 16, 11, 12, 13, 14, 15, 16, 11}},
        {CREAT_GRIFFIN, ANIMT_APPEAR, 0, {5}},
        {CREAT_PEGASUS, ANIMT_LAND, 0, {17, 18, 19, 20, 21, 22}},
        {CREAT_PEGASUS, ANIMT_DISAPPEAR, 2, {5, 5}},
        // Teleporters: disappear and appear; a move is its first frame.
        {CREAT_GENIE, ANIMT_DISAPPEAR, 0, {5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {CREAT_GENIE, ANIMT_APPEAR, 0, {14, 15, 16, 17, 18, 19, 20, 21, 22}},
        {CREAT_GENIE, ANIMT_MOVE, 0, {5}},
        {CREAT_GENIE, ANIMT_TAKEOFF, 0, {5}},
    };
    for (const Case& c : cases) {
        engine::RefPtr<engine::Animate> animate =
            cache.getAnimation(c.creature, c.animation, RESOLUTION_2X, 0.1f, c.count);
        ASSERT_TRUE(animate);
        EXPECT_EQ(Slots(*animate), c.slots) << c.creature << " animation " << c.animation << " count " << c.count;
        EXPECT_FLOAT_EQ(animate->GetAnimation()->DelayPerUnit(), 0.1f);
        EXPECT_FLOAT_EQ(animate->Duration(), 0.1f * static_cast<float>(c.slots.size()));
    }
    // A kind without movement frames has only its still frames; its moves show nothing.
    EXPECT_EQ(cache.BlockSize(CREAT_MAGE), 23);
    EXPECT_EQ(cache.getAnimation(CREAT_MAGE, ANIMT_MOVE, RESOLUTION_2X, 0.1f, 0)->GetAnimation()->FrameCount(), 0u);
    EXPECT_EQ(cache.getSpriteId(CREAT_MAGE, CFT_MOVE, RESOLUTION_2X, 17), -1);
    EXPECT_EQ(log.CountContaining("move animation 7 has no movement frames"), 1u) << log.Dump();
}

TEST_F(CreatureAnimations, MissingFramesStayEmptyInSpritesAndAreLeftOutOfAnimations) {
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_2X);
    Creature(CREAT_PEASANT, L"peasant", MOVE_ANIM_6, RESOLUTION_2X, {2, 7});
    testing_support::LogCapture log;
    UnitCache::init();
    const UnitCache& cache = *UnitCache::cache();
    EXPECT_EQ(cache.getSpriteId(CREAT_PEASANT, CFT_HIT, RESOLUTION_2X, 0), -1);
    EXPECT_EQ(log.CountContaining("Sprite creatures.peasant_hit_2x not found"), 1u) << log.Dump();

    const auto sprites = cache.getAllSprites(CREAT_PEASANT, RESOLUTION_2X);
    ASSERT_EQ(sprites.size(), 11u);
    for (int slot = 0; slot < 11; ++slot) {
        if (slot == 2 || slot == 7) {
            EXPECT_EQ(sprites[slot]->GetSpriteFrame(), nullptr) << slot;
            continue;
        }
        ASSERT_NE(sprites[slot]->GetSpriteFrame(), nullptr) << slot;
        EXPECT_EQ(sprites[slot]->GetSpriteFrame()->RectInPixels().origin.x, static_cast<float>(slot));
    }
    EXPECT_EQ(Slots(*cache.getAnimation(CREAT_PEASANT, ANIMT_MOVE, RESOLUTION_2X, 0.1f, 0)),
              (std::vector<int>{5, 6, 8, 9, 10}));
    EXPECT_EQ(cache.getSprite(CREAT_PEASANT, CFT_HIT, RESOLUTION_2X, 0)->GetSpriteFrame(), nullptr);
    EXPECT_EQ(cache.getSprite(CREAT_PEASANT, CFT_ATTACK, RESOLUTION_2X, 0)->GetSpriteFrame(),
              cache.getSpriteFrame(CREAT_PEASANT, CFT_ATTACK, RESOLUTION_2X, 0));
}

TEST_F(CreatureAnimations, AnAnimationRunsOnACreatureSprite) {
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_2X);
    Creature(CREAT_PEASANT, L"peasant", MOVE_ANIM_6, RESOLUTION_2X);
    UnitCache::init();
    const UnitCache& cache = *UnitCache::cache();
    engine::RefPtr<engine::Sprite> sprite = cache.getSprite(CREAT_PEASANT, CFT_STAY, RESOLUTION_2X, 0);
    sprite->RunAction(cache.getAnimation(CREAT_PEASANT, ANIMT_ATTACK, RESOLUTION_2X, 0.1f, 0).Get());
    engine::Scheduler::Instance().Update(0.0f);
    EXPECT_EQ(sprite->GetSpriteFrame(), cache.getSpriteFrame(CREAT_PEASANT, CFT_ATTACK, RESOLUTION_2X, 0));
    engine::Scheduler::Instance().Update(0.1f);
    EXPECT_EQ(sprite->NumberOfRunningActions(), 0u);
}

TEST_F(CreatureAnimations, ASecondInitLeavesTheCacheAsItWas) {
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_2X);
    CREAT_DESC[CREAT_PEASANT].sprite = L"peasant";
    {
        testing_support::LogCapture quiet;
        UnitCache::init();
    }
    const UnitCache* first = UnitCache::cache();
    EXPECT_EQ(first->getSpriteId(CREAT_PEASANT, CFT_STAY, RESOLUTION_2X, 0), -1);
    // The sprite arrives, and the range widens, later: the cache does not follow.
    Creature(CREAT_PEASANT, L"peasant", MOVE_ANIM_6, RESOLUTION_2X);
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_1X, RESOLUTION_2X);
    testing_support::LogCapture log;
    UnitCache::init();
    EXPECT_EQ(UnitCache::cache(), first);
    EXPECT_EQ(first->getSpriteId(CREAT_PEASANT, CFT_STAY, RESOLUTION_2X, 0), -1);
    EXPECT_FALSE(first->HasScale(RESOLUTION_1X));
    EXPECT_EQ(log.CountContaining("Caching units"), 0u);
}

TEST_F(CreatureAnimations, TheSummarySaysWhenThereIsNoCache) {
    EXPECT_EQ(UnitCacheSummary().ToStd(), L"creature animations: not built");
}

}  // namespace

/*
 * Checks a single path element prototype apart from any reader or manager. Constructing it looks
 * up one sprite per configuration at each supported scale, so the scale range and the sprites must
 * be in place first. The getters then answer from the stored numbers, and the log shows how many
 * look-ups were made.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalogue/PathElProtos.h"
#include "game/GameState.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteMgr.h"
#include "support/LogCapture.h"

namespace {

class PathElements : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        gDeviceMgr.Reset();
    }
    void TearDown() override {
        ResetGameState();
        gDeviceMgr.Reset();
    }
};

TEST_F(PathElements, ResolveOneSpritePerConfigurationAtEverySupportedScale) {
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_4X);
    // Two of the 36 pieces exist, one per scale, so found and missing pieces can be told apart.
    // The 1x sprite is a decoy: it exists, but its scale is not supported and it must not be used.
    const uint32_t roadE2x = gSpriteMgr.add(nullptr, L"common.road_E_2x", false, {}, {});
    const uint32_t roadWE24x = gSpriteMgr.add(nullptr, L"common.road_WE2_4x", false, {}, {});
    gSpriteMgr.add(nullptr, L"common.road_E_1x", false, {}, {});

    testing_support::LogCapture log;
    const iPathElT road(L"ROAD_NAME", PET_ROAD, L"common.road", SPL_GROUND, 3);
    EXPECT_TRUE(road.Sprites(RESOLUTION_1X).empty());
    ASSERT_EQ(road.Sprites(RESOLUTION_2X).size(), 18u);
    ASSERT_EQ(road.Sprites(RESOLUTION_4X).size(), 18u);
    EXPECT_EQ(road.SpriteConfig(1, RESOLUTION_2X), roadE2x);
    EXPECT_EQ(road.SpriteConfig(17, RESOLUTION_4X), roadWE24x);
    EXPECT_EQ(road.SpriteConfig(0, RESOLUTION_2X), iSpriteMgr::kNoSprite);
    EXPECT_EQ(road.SpriteConfig(1, RESOLUTION_1X), iSpriteMgr::kNoSprite);
    // Configurations run from 0 to 17. The first one past the end, like a scale that has no list,
    // gives kNoSprite instead of reading outside the list.
    EXPECT_EQ(road.SpriteConfig(18, RESOLUTION_2X), iSpriteMgr::kNoSprite);
    EXPECT_EQ(road.SpriteConfig(0, static_cast<RESOLUTION_SCALE>(3)), iSpriteMgr::kNoSprite);

    // One look-up and one debug line per configuration and scale, the name built from
    // base, configuration and suffix.
    EXPECT_EQ(log.Count(logkit::LEVEL_DEBUG, "resources_manager"), 36u);
    EXPECT_EQ(log.CountContaining("Path sprite: common.road_E_2x = " + std::to_string(roadE2x)), 1u);
    // A missing piece holds kNoSprite, which the debug line prints as the signed number -1.
    EXPECT_EQ(log.CountContaining("Path sprite: common.road_NESW_4x = -1"), 1u);
    EXPECT_EQ(log.CountContaining("Sprite common.road_NS2_2x not found"), 1u);

    EXPECT_EQ(road.NameKey(), L"ROAD_NAME");
    EXPECT_EQ(road.Type(), PET_ROAD);
    EXPECT_EQ(road.Level(), SPL_GROUND);
    EXPECT_EQ(road.Pass(), 3);
}

TEST_F(PathElements, AmbientSoundsStayInOrder) {
    iPathElT river(L"RIVER", PET_RIVER, L"common.river", SPL_PLANTS, 0);
    river.AddAmbientSound(L"water1");
    river.AddAmbientSound(L"water2");
    ASSERT_EQ(river.AmbientSounds().size(), 2u);
    EXPECT_EQ(river.AmbientSounds()[0], L"water1");
    EXPECT_EQ(river.AmbientSounds()[1], L"water2");
}

}  // namespace

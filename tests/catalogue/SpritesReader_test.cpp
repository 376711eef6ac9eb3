/*
 * Loads fixture sprite atlases and a sprite description XML through xmlSpritesLoadFromFile, then
 * checks the names, frames, anchors and shadows that appear in gSpriteMgr, the flag offsets in
 * SpriteFrameMgr and the animation cache in UnitCache. These are global objects, so the fixture
 * clears them before and after a test. A load depends on state prepared in order: creature
 * descriptors, the supported scale range, the atlases, then the XML. What the reader rejects is
 * checked through captured log messages, so their wording and counts are part of what the tests
 * fix.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalogue/SpritesReader.h"
#include "core/CreatureDesc.h"
#include "game/GameState.h"
#include "platform/engine/Director.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteFrameMgr.h"
#include "resources/SpriteMgr.h"
#include "resources/UnitCache.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using testing_support::FixturePath;
using testing_support::LogCapture;

// Indexed by RESOLUTION_SCALE value, so the order has to follow the enum: 0 is 1x, 1 is 2x and 2
// is 4x. The same strings end the atlas file names, the frame names and the registered sprite
// names.
const char* const kSuffix[] = {"1x", "2x", "4x"};

// The lookup helpers are static and hold nothing themselves; they read whatever the latest Load
// left in the global managers.
class SpriteSet : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first because the descriptors set below are global too. The reader
        // builds creature frame names from them, so they must be in place before Load. The
        // movement kinds differ in frame count: 11 for the peasant, 23 for the griffin and for the
        // genie.
        ResetAll();
        CREAT_DESC[CREAT_PEASANT].sprite = L"peasant";
        CREAT_DESC[CREAT_PEASANT].moveanimtype = MOVE_ANIM_6;
        CREAT_DESC[CREAT_GRIFFIN].sprite = L"griffin";
        CREAT_DESC[CREAT_GRIFFIN].moveanimtype = MOVE_ANIM_18;
        CREAT_DESC[CREAT_GENIE].sprite = L"genie";
        CREAT_DESC[CREAT_GENIE].moveanimtype = MOVE_ANIM_18_TELEPORT;
    }
    void TearDown() override { ResetAll(); }
    // Runs at both ends of a test, so a test neither inherits sprites, frames or a scale range nor
    // leaves them behind. The test of a broken file also relies on it to leave UnitCache::cache()
    // null.
    static void ResetAll() {
        ResetGameState();
        gDeviceMgr.Reset();
        engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
        engine::TextureCache::Instance().RemoveAllTextures();
        engine::Director::Instance().Reset();
    }

    // Loads the fixture atlases of the range and reads the fixture sprite set.
    bool Load(RESOLUTION_SCALE lo, RESOLUTION_SCALE hi, const char* file = "spriteset/spriteset.xml") {
        // The range is set before the XML is read, because the reader registers sprites just for
        // the supported scales.
        gDeviceMgr.setSupportedScaleRange(lo, hi);
        // Both ends are included: 2x to 4x loads atlas_2x and atlas_4x, and equal ends load a
        // single atlas.
        for (int s = lo; s <= hi; ++s) {
            const std::string atlas = FixturePath(std::string("spriteset/atlas_") + kSuffix[s] + ".plist");
            // EXPECT rather than ASSERT, as GoogleTest's fatal assertions need a function
            // returning void. A missing atlas fails the test, but the XML is still read.
            EXPECT_TRUE(engine::SpriteFrameCache::Instance().AddSpriteFramesWithFile(atlas));
        }
        return xmlSpritesLoadFromFile(iWideString(FixturePath(file)));
    }

    // Whether a name is registered, without the catalogue's warning for one that is not.
    static bool Registered(const std::string& name) {
        LogCapture quiet;
        return gSpriteMgr.getId(iWideString(name)) != iSpriteMgr::kNoSprite;
    }
    // Gives iSpriteMgr::kNoSprite for an unregistered name. The anchor helpers pass the result
    // straight on, so a doubtful name is better checked first, as the hero test does with its
    // mirror.
    static uint32_t Id(const std::string& name) { return gSpriteMgr.getId(iWideString(name)); }
    static engine::Point MapAnchor(const std::string& name) {
        return gSpriteMgr.getAnchor(Id(name), iSpriteMgr::FOR_MAP);
    }
    static engine::Point BattleAnchor(const std::string& name) {
        return gSpriteMgr.getAnchor(Id(name), iSpriteMgr::FOR_BATTLE);
    }
    // Takes the engine's frame name, which for a drawn sprite is the atlas name without the group,
    // such as rock_2x for common.rock_2x. Tests compare the returned pointer with the one from
    // gSpriteMgr, which demands the same frame object and not merely an equal one.
    static engine::SpriteFrame* EngineFrame(const std::string& name) {
        return engine::SpriteFrameCache::Instance().SpriteFrameByName(name);
    }
    static size_t RegisteredWithSuffix(const std::string& suffix) {
        size_t n = 0;
        // Relies on ids running without gaps from 0 to Count() - 1.
        for (uint32_t id = 0; id < gSpriteMgr.Count(); ++id) {
            const std::string name = gSpriteMgr.getName(id).toUTF().Std();
            // The size test has to come first: the sizes are unsigned, so subtracting a longer
            // suffix would wrap round. Being strict, it also leaves out a name that consists of
            // the suffix alone.
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                ++n;
        }
        return n;
    }
};

// The parameter is a scale index, used both as a RESOLUTION_SCALE and as an index into kSuffix.
class SpriteSetAtScale : public SpriteSet, public ::testing::WithParamInterface<int> {};

// Checks a sample of names, then the total, then the log. The sample includes the ends of numbered
// runs, such as ship1_0000 and ship1_0047, where an off-by-one would show.
TEST_P(SpriteSetAtScale, RegistersEveryKindOfItemUnderItsScaleOnly) {
    const RESOLUTION_SCALE scale = static_cast<RESOLUTION_SCALE>(GetParam());
    const std::string s = kSuffix[scale];
    LogCapture log;
    ASSERT_TRUE(Load(scale, scale));

    for (const char* name : {"common.rock_",
                             "common.tree_",
                             "common.flags_0000_",
                             "common.flags_0002_",
                             "common.surf_tiles_Water_",
                             "common.surf_tiles_Grass_",
                             "common.surf_tiles_Grass_mask_13_",
                             "common.ship1_0000_",
                             "common.ship1_0047_",
                             "common.ship2_0046_",
                             "path_elements.dirt_road_0_",
                             "path_elements.dirt_road_NESW_",
                             "path_elements.river_WE2_",
                             "heroes.Knight_N_00_",
                             "heroes.Knight_SE_08_",
                             "heroes.Knight_NW_05_",
                             "heroes.Wizard_SW_08_",
                             "Ultimate_Art_",
                             "creatures.peasant_stay_",
                             "creatures.peasant_walk_05_",
                             "creatures.griffin_takeoff_00_",
                             "creatures.griffin_land_05_",
                             "creatures.genie_appear_08_"})
        EXPECT_TRUE(Registered(name + s)) << name + s;
    // These are left out by gaps in the data or by the naming rules: a fourth flag, the ship frame
    // boat2_47, the second straight pieces that roads lack, and Wizard_W_04, which has no drawn E
    // frame to mirror. The peasant walks and so has no takeoff; the genie teleports and so has no
    // walk.
    for (const char* name : {"common.flags_0003_", "common.none_0000_", "common.ship2_0047_",
                             "path_elements.dirt_road_NS2_", "path_elements.dirt_road_WE2_", "heroes.Wizard_E_04_",
                             "heroes.Wizard_W_04_", "creatures.peasant_takeoff_00_", "creatures.genie_walk_00_"})
        EXPECT_FALSE(Registered(name + s)) << name + s;

    // rock 1, tree 1, flags 3, tiles and masks 16, ships 95, heroes 89 drawn and 53 mirrored,
    // road 16, river 18, the ultimate artifact 1, creatures 11 + 23 + 23.
    EXPECT_EQ(gSpriteMgr.Count(), 350u);
    // The ships are 2 x 48 less one missing frame. Two heroes with nine frames in five drawn
    // directions make 90, less Wizard_E_04; three mirrored directions make 54, less its mirror.
    // Equality with the total shows that every registered name carries this suffix.
    EXPECT_EQ(RegisteredWithSuffix("_" + s), 350u);
    for (int other = 0; other < RESOLUTION_SCALE_COUNT; ++other) {
        if (other == scale) continue;
        // The counts would not reveal a fruitless lookup. Since no other atlas is loaded, a lookup
        // at another scale would miss and leave its frame name in the log.
        for (const auto& r : log.Records())
            EXPECT_EQ(r.message.find(std::string("_") + kSuffix[other]), std::string::npos) << r.message;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, SpriteSetAtScale, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest accepts letters, digits and underscores here and needs
                             // the names to be unique; parameter 0 becomes s1x.
                             return std::string("s") + kSuffix[info.param];
                         });

// Two supported scales give 2 x 350 = 700 sprites. The log check goes further than the counts: 1x
// frames are not even tried.
TEST_F(SpriteSet, ADeviceWith2xAnd4xNeverLooksFor1x) {
    LogCapture log;
    ASSERT_TRUE(Load(RESOLUTION_2X, RESOLUTION_4X));
    EXPECT_EQ(gSpriteMgr.Count(), 700u);
    EXPECT_EQ(RegisteredWithSuffix("_2x"), 350u);
    EXPECT_EQ(RegisteredWithSuffix("_4x"), 350u);
    EXPECT_EQ(log.CountContaining("_1x"), 0u);
}

TEST_F(SpriteSet, PlainSpritesAnchorsAndShadows) {
    LogCapture log;
    ASSERT_TRUE(Load(RESOLUTION_1X, RESOLUTION_4X));
    // Only anchor2x: 4x doubles it, 1x takes the ratio of the cells (40/96, 19/47).
    EXPECT_EQ(MapAnchor("common.rock_2x"), (engine::Point{10, 20}));
    EXPECT_EQ(MapAnchor("common.rock_4x"), (engine::Point{20, 40}));
    // 10 x 40/96 is 4.17 and 20 x 19/47 is 8.09, which round to (4, 8).
    EXPECT_EQ(MapAnchor("common.rock_1x"), (engine::Point{4, 8}));
    EXPECT_EQ(BattleAnchor("common.rock_2x"), (engine::Point{0, 0}));
    // A base written as a backslash path keeps its last part.
    EXPECT_EQ(gSpriteMgr.getFrame(Id("common.rock_2x")), EngineFrame("rock_2x"));
    EXPECT_TRUE(gSpriteMgr.hasShadow(Id("common.rock_2x")));

    // An anchor of a scale's own takes precedence over a derived one: derived from (10, 20) at 2x,
    // these would be (4, 8) at 1x and (20, 40) at 4x.
    EXPECT_EQ(MapAnchor("common.tree_1x"), (engine::Point{1, 2}));
    EXPECT_EQ(MapAnchor("common.tree_2x"), (engine::Point{10, 20}));
    EXPECT_EQ(MapAnchor("common.tree_4x"), (engine::Point{7, 7}));
    EXPECT_FALSE(gSpriteMgr.hasShadow(Id("common.tree_4x")));
    // The message names the sprite with its scale, so the count stays at one although three scales
    // are loaded.
    EXPECT_EQ(log.CountContaining("no shadows for sprite: common.tree_2x"), 1u);
    EXPECT_EQ(log.CountContaining("no shadows for sprite: common.rock_2x"), 0u);
    // An item without "shadow" has none either.
    EXPECT_FALSE(gSpriteMgr.hasShadow(Id("common.flags_0001_2x")));
    EXPECT_EQ(MapAnchor("common.flags_0001_2x"), (engine::Point{-8, 0}));
    EXPECT_EQ(gSpriteMgr.getFrame(Id("common.flags_0001_2x")), EngineFrame("flag01_2x"));

    // The ultimate artifact's group has no id: its name is bare.
    EXPECT_EQ(gSpriteMgr.getFrame(Id("Ultimate_Art_4x")), EngineFrame("Ultimate_Art_4x"));
    EXPECT_EQ(MapAnchor("Ultimate_Art_4x"), (engine::Point{-40, -32}));
}

// The variants of a surface share one registered name without the variant letter. The first that
// has a frame claims the name, and later ones are turned away as already loaded.
TEST_F(SpriteSet, SurfaceTilesTakeTheFirstVariantFound) {
    LogCapture log;
    ASSERT_TRUE(Load(RESOLUTION_2X, RESOLUTION_2X));
    EXPECT_EQ(gSpriteMgr.getFrame(Id("common.surf_tiles_Water_2x")), EngineFrame("Water_A_2x"));
    EXPECT_EQ(gSpriteMgr.getFrame(Id("common.surf_tiles_Grass_mask_07_2x")), EngineFrame("Grass_mask_07_2x"));
    // Tiles are never anchored nor shadowed, whatever the item says.
    EXPECT_EQ(MapAnchor("common.surf_tiles_Grass_2x"), (engine::Point{0, 0}));
    EXPECT_FALSE(gSpriteMgr.hasShadow(Id("common.surf_tiles_Grass_2x")));
    EXPECT_EQ(log.CountContaining("Frame Water_B_2x not found"), 1u);
    EXPECT_EQ(log.CountContaining("Frame Water_D_2x not found"), 1u);
    EXPECT_EQ(log.CountContaining("Frame Sand_mask_13_2x not found"), 1u);
    // Water has no masks; Grass's later variants and Water_C meet the first registration.
    EXPECT_EQ(log.CountContaining("Water_mask"), 0u);
    // Grass has frames for four variants, so three repeats follow the first. For Water, A
    // registers, B and D have no frame and C finds the name taken, which leaves one repeat.
    EXPECT_EQ(log.CountContaining("Sprite 'common.surf_tiles_Grass_2x' already loaded"), 3u);
    EXPECT_EQ(log.CountContaining("Sprite 'common.surf_tiles_Water_2x' already loaded"), 1u);
}

TEST_F(SpriteSet, PathElementsAndShips) {
    LogCapture log;
    ASSERT_TRUE(Load(RESOLUTION_2X, RESOLUTION_2X));
    // "road" counts by its presence, whatever its value: 16 configurations.
    EXPECT_EQ(log.CountContaining("Frame road_NS2_2x"), 0u);
    EXPECT_FALSE(gSpriteMgr.hasShadow(Id("path_elements.dirt_road_NE_2x")));
    EXPECT_EQ(MapAnchor("path_elements.dirt_road_NE_2x"), (engine::Point{0, -2}));
    // A river has the second straight pieces NS2 and WE2 that a road lacks, hence 18
    // configurations against 16.
    EXPECT_EQ(gSpriteMgr.getFrame(Id("path_elements.river_NS2_2x")), EngineFrame("river_NS2_2x"));
    EXPECT_TRUE(gSpriteMgr.hasShadow(Id("path_elements.river_NS2_2x")));

    EXPECT_EQ(gSpriteMgr.getFrame(Id("common.ship1_0013_2x")), EngineFrame("boat13_2x"));
    EXPECT_TRUE(gSpriteMgr.hasShadow(Id("common.ship1_0013_2x")));
    EXPECT_EQ(MapAnchor("common.ship2_0000_2x"), (engine::Point{-40, -32}));
    const auto errors = log.Find(logkit::LEVEL_ERROR, "sprites_loading");
    size_t shipErrors = 0;
    // The comparison yields 0 or 1, so the sum counts the messages about ship frames, whose names
    // contain "boat" for both ships.
    for (const auto& e : errors) shipErrors += e.message.find("boat") != std::string::npos;
    EXPECT_EQ(shipErrors, 1u);
    EXPECT_EQ(log.CountContaining("Frame boat2_47_2x not found"), 1u);
}

// N, NE, E, SE and S come from the atlas; W, NW and SW are made from their eastern counterparts. A
// mirror is built from a registered sprite, so the drawn one has to be registered first.
TEST_F(SpriteSet, HeroesAreDrawnInFiveDirectionsAndMirroredInThree) {
    LogCapture log;
    ASSERT_TRUE(Load(RESOLUTION_2X, RESOLUTION_2X));
    const uint32_t source = Id("heroes.Knight_E_03_2x");
    const uint32_t mirror = Id("heroes.Knight_W_03_2x");
    // Fatal, because the mirror's frame is dereferenced below.
    ASSERT_NE(mirror, iSpriteMgr::kNoSprite);
    engine::SpriteFrame* drawn = gSpriteMgr.getFrame(source);
    engine::SpriteFrame* turned = gSpriteMgr.getFrame(mirror);
    EXPECT_EQ(drawn, EngineFrame("Knight_E_03_2x"));
    // A mirror has no atlas frame of its own, so it is stored in the engine cache under its full
    // catalogue name, group included.
    EXPECT_EQ(turned, EngineFrame("heroes.Knight_W_03_2x"));
    EXPECT_NE(turned, drawn);
    EXPECT_EQ(turned->RectInPixels().origin, drawn->RectInPixels().origin);
    // The flip is expressed as a negative width over the same origin and texture. Code that takes
    // a width from such a frame has to allow for the sign.
    EXPECT_EQ(turned->RectInPixels().size.width, -drawn->RectInPixels().size.width);
    EXPECT_EQ(turned->GetTexture(), drawn->GetTexture());
    // The anchor is the drawn one's, not mirrored.
    EXPECT_EQ(MapAnchor("heroes.Knight_W_03_2x"), (engine::Point{-24, -40}));
    EXPECT_EQ(MapAnchor("heroes.Knight_E_03_2x"), (engine::Point{-24, -40}));
    EXPECT_TRUE(gSpriteMgr.hasShadow(mirror));
    EXPECT_EQ(gSpriteMgr.getFrame(Id("heroes.Knight_NW_00_2x"))->RectInPixels().origin,
              EngineFrame("Knight_NE_00_2x")->RectInPixels().origin);

    // A missing drawn frame leaves its mirror out, with both errors.
    EXPECT_EQ(log.CountContaining("Frame Wizard_E_04_2x not found"), 1u);
    // One gap gives two different messages: the frame lookup fails for the drawn sprite, then the
    // mirror step fails to find that sprite.
    const auto errors = log.Find(logkit::LEVEL_ERROR, "sprites_loading");
    size_t missingSource = 0;
    for (const auto& e : errors) missingSource += e.message == "Sprite heroes.Wizard_E_04_2x not found";
    EXPECT_EQ(missingSource, 1u);
    EXPECT_EQ(log.CountContaining("Frame Barbarian_N_00_2x not found"), 1u);
}

// At factor 2 the anchor (-24, -40) becomes (-12, -20). The mirror copies the drawn sprite's
// anchor and must not divide it again, which would give (-6, -10).
TEST_F(SpriteSet, AMirroredHeroKeepsItsAnchorAtAnyContentScale) {
    engine::Director::Instance().SetContentScaleFactor(2.0f);
    ASSERT_TRUE(Load(RESOLUTION_2X, RESOLUTION_2X));
    EXPECT_EQ(MapAnchor("heroes.Knight_E_03_2x"), (engine::Point{-12, -20}));
    EXPECT_EQ(MapAnchor("heroes.Knight_W_03_2x"), (engine::Point{-12, -20}));
}

TEST_F(SpriteSet, FlagOffsetsFillTheSupportedScalesOnly) {
    LogCapture log;
    ASSERT_TRUE(Load(RESOLUTION_1X, RESOLUTION_4X));
    // The first index is the scale, the second the direction.
    EXPECT_EQ(SpriteFrameMgr::sm_heroFlagOffset[0][0], (engine::Point{1, 2}));
    EXPECT_EQ(SpriteFrameMgr::sm_heroFlagOffset[1][0], (engine::Point{3, 4}));
    EXPECT_EQ(SpriteFrameMgr::sm_heroFlagOffset[2][0], (engine::Point{5, 6}));
    EXPECT_EQ(SpriteFrameMgr::sm_heroFlagOffset[1][7], (engine::Point{-3, -4}));
    EXPECT_EQ(SpriteFrameMgr::sm_heroFlagOffset[0][7], (engine::Point{0, 0}));
    // Angle 9 names no direction: ignored.
    EXPECT_EQ(log.CountContaining("FlagOffset angle 9"), 1u);
    // Searches the whole table, because an offset stored for an unknown angle could land in
    // another row unnoticed.
    for (const auto& scale : SpriteFrameMgr::sm_heroFlagOffset)
        for (const engine::Point& p : scale) EXPECT_NE(p, (engine::Point{50, 50}));

    // Clears what the first load stored; otherwise the 2x entry could still hold (3, 4) from it.
    SetUp();
    ASSERT_TRUE(Load(RESOLUTION_4X, RESOLUTION_4X));
    // The file does give a 2x offset, as the first load showed, but with 4x alone supported it is
    // not stored.
    EXPECT_EQ(SpriteFrameMgr::sm_heroFlagOffset[1][0], (engine::Point{0, 0}));
    EXPECT_EQ(SpriteFrameMgr::sm_heroFlagOffset[2][0], (engine::Point{5, 6}));
}

TEST_F(SpriteSet, CreatureFramesFollowTheirDescriptors) {
    LogCapture log;
    ASSERT_TRUE(Load(RESOLUTION_1X, RESOLUTION_2X));
    EXPECT_EQ(gSpriteMgr.getFrame(Id("creatures.peasant_walk_03_2x")), EngineFrame("peasant_walk_03_2x"));
    EXPECT_EQ(BattleAnchor("creatures.peasant_hit_2x"), (engine::Point{-14, -28}));
    EXPECT_EQ(MapAnchor("creatures.peasant_hit_2x"), (engine::Point{-14, -8}));
    // No ofs_battle1x: (0, 0) at 1x; the map anchor is derived from 2x.
    EXPECT_EQ(BattleAnchor("creatures.peasant_hit_1x"), (engine::Point{0, 0}));
    // -14 x 40/96 is -5.83 and -8 x 19/47 is -3.23. Rounding to the nearest gives (-6, -3);
    // cutting off would give -5, rounding down would give -4.
    EXPECT_EQ(MapAnchor("creatures.peasant_hit_1x"), (engine::Point{-6, -3}));
    EXPECT_EQ(BattleAnchor("creatures.griffin_fly_02_1x"), (engine::Point{-6, -12}));
    EXPECT_TRUE(gSpriteMgr.hasShadow(Id("creatures.griffin_fly_02_1x")));
    // Teleporting uses two runs of nine frames, 00 to 08. These two names are the last of the
    // first run and the first of the second.
    EXPECT_TRUE(Registered("creatures.genie_disappear_08_2x"));
    EXPECT_TRUE(Registered("creatures.genie_appear_00_2x"));

    // An id outside the creature table and a creature without a sprite name are skipped.
    EXPECT_EQ(log.CountContaining("invalid array value: 500, assigning int value"), 1u);
    EXPECT_EQ(log.CountContaining("value out of range: 500"), 1u);
    EXPECT_EQ(log.CountContaining("creature ORC has no sprite name"), 1u);
    // An empty sprite name would lead to lookups of frames such as _stay; the creature is passed
    // over before that.
    EXPECT_EQ(log.CountContaining("Frame _stay"), 0u);
}

TEST_F(SpriteSet, TheLoadFunctionReportsAndBuildsTheAnimationCacheEvenOnFailure) {
    {
        LogCapture log;
        ASSERT_TRUE(Load(RESOLUTION_2X, RESOLUTION_2X));
        EXPECT_NE(UnitCache::cache(), nullptr);
        const auto info = log.Find(logkit::LEVEL_INFO, "sprites_loading");
        ASSERT_EQ(info.size(), 2u);
        EXPECT_EQ(info[0].message, "Loading from " + FixturePath("spriteset/spriteset.xml"));
        EXPECT_EQ(info[1].message, "...loading done");
    }
    for (const char* file : {"spriteset/absent.xml", "spriteset/corrupt.xml"}) {
        // The successful load above filled both. Without these resets the count could not be zero,
        // and a non-null cache would prove nothing about the failed load.
        gSpriteMgr.Reset();
        UnitCache::Reset();
        LogCapture log;
        // Called directly, since Load would add the atlases again; the scale range set by the
        // earlier Load still holds.
        EXPECT_FALSE(xmlSpritesLoadFromFile(iWideString(FixturePath(file))));
        EXPECT_EQ(gSpriteMgr.Count(), 0u);
        const auto critical = log.Find(logkit::LEVEL_CRITICAL, "sprites_loading");
        ASSERT_EQ(critical.size(), 1u);
        EXPECT_EQ(critical[0].message, "...failed");
        EXPECT_NE(UnitCache::cache(), nullptr) << file;
    }
}

// Needs no fixture, as kind and index are passed in. Indices below 5 are single poses and movement
// starts at 5. MOVE_ANIM_18 has three runs of six, at 5, 11 and 17, so index 22 is land_05. The
// teleporting kind has two runs of nine, at 5 and 14, so index 13 is disappear_08.
TEST(CreatureFrames, TagsByKindAndIndex) {
    const struct {
        // Plain ints, so the table can hold kind 7, which has the single poses but no movement
        // frames, and index -1. An index without a frame gives an empty tag.
        int kind, index;
        const wchar_t* tag;
    } cases[] = {
        {MOVE_ANIM_6, 0, L"stay"},
        {MOVE_ANIM_6, 4, L"outline"},
        {MOVE_ANIM_6, 5, L"walk_00"},
        {MOVE_ANIM_6, 10, L"walk_05"},
        {MOVE_ANIM_6, 11, L""},
        {MOVE_ANIM_18, 10, L"takeoff_05"},
        {MOVE_ANIM_18, 11, L"fly_00"},
        {MOVE_ANIM_18, 16, L"fly_05"},
        {MOVE_ANIM_18, 17, L"land_00"},
        {MOVE_ANIM_18, 22, L"land_05"},
        {MOVE_ANIM_18, 23, L""},
        {MOVE_ANIM_18_STILLSTART, 5, L"takeoff_00"},
        {MOVE_ANIM_18_TELEPORT, 13, L"disappear_08"},
        {MOVE_ANIM_18_TELEPORT, 14, L"appear_00"},
        {MOVE_ANIM_18_TELEPORT, 22, L"appear_08"},
        {7, 3, L"dead"},
        {7, 5, L""},
        {MOVE_ANIM_6, -1, L""},
    };
    for (const auto& c : cases) EXPECT_EQ(CreatureFrameTag(c.kind, c.index), c.tag) << c.kind << " " << c.index;
    // The last index is inclusive, one less than the frame counts of 11 and 23.
    EXPECT_EQ(CreatureLastFrameIndex(MOVE_ANIM_6), 10);
    EXPECT_EQ(CreatureLastFrameIndex(MOVE_ANIM_18_TELEPORT), 22);
}

TEST_F(SpriteSet, ABrokenFileStillBuildsAnAnimationCacheOfMissingFrames) {
    // Set here without Load, so no atlas is in the engine cache and no frame can be found.
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_2X, RESOLUTION_2X);
    CREAT_DESC[CREAT_PEASANT].sprite = L"peasant";
    // With no cache at the start, the one found below must come from the failed load.
    EXPECT_EQ(UnitCache::cache(), nullptr);
    testing_support::TempDir dir;
    LogCapture log;
    EXPECT_FALSE(xmlSpritesLoadFromFile(iWideString(dir.Write("spriteset.xml", "<Sprites><Group"))));
    const UnitCache* cache = UnitCache::cache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->MissingFrames(RESOLUTION_2X), static_cast<int>(cache->SlotCount()));
    EXPECT_EQ(cache->getSpriteId(CREAT_PEASANT, CFT_STAY, RESOLUTION_2X, 0), -1);
    // The slots come from the creature descriptors, not from the file: griffin and genie have 23
    // each and the other 135 creatures 11, so 2 x 23 + 135 x 11 = 1531.
    EXPECT_EQ(UnitCacheSummary().ToStd(), L"creature animations: 137 creatures, 1531 slots, at 2x 1531 missing");
}

}  // namespace

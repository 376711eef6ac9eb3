// The bundled sprite set against the atlases generated into the build tree, on each kind
// of device: every name the map renderer, the hero and flag animations, the creature
// cache and the texture registry look up is there, and nothing is missing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "catalogue/CreaturesReader.h"
#include "catalogue/SpritesReader.h"
#include "core/CreatureDesc.h"
#include "core/EnumNames.h"
#include "game/GameState.h"
#include "platform/FakeHost.h"
#include "platform/FileUtils.h"
#include "platform/GlLimits.h"
#include "platform/engine/Application.h"
#include "platform/engine/Director.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "resources/DeviceMgr.h"
#include "resources/MapAtlases.h"
#include "resources/SpriteFrameMgr.h"
#include "resources/SpriteMgr.h"
#include "resources/UnitCache.h"
#include "support/FakeDevice.h"
#include "support/LogCapture.h"

namespace {

struct Device {
    const char* name;
    int width;
    int textureSize;
    std::optional<RESOLUTION_SCALE> forced;  // the menu's forced scale, after the probe
    RESOLUTION_SCALE scale;
    int atlasSide;
};

class BundledSprites : public ::testing::TestWithParam<Device> {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        ResetGameState();
        gDeviceMgr.Reset();
        engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
        engine::TextureCache::Instance().RemoveAllTextures();
        engine::Director::Instance().Reset();
        engine::Application::Instance().Reset();
        platform::FileUtils::Instance().Reset();
    }

    static void ProbeDevice(const Device& d) {
        testing_support::ProbeFakeDevice(d.width, d.textureSize);
        if (d.forced) gDeviceMgr.setSupportedScale(*d.forced);
    }

    static bool Registered(const iWideString& name) {
        testing_support::LogCapture quiet;
        return gSpriteMgr.getId(name) != iSpriteMgr::kNoSprite;
    }
};

TEST_P(BundledSprites, LoadsCompletelyOnTheDevice) {
    const Device& d = GetParam();
    platform::FileUtils::Instance().SetResourceRoot(VD_BUNDLED_DATA_DIR);
    platform::FileUtils::Instance().AddResourceRoot(VD_GENERATED_DIR);
    ProbeDevice(d);
    ASSERT_EQ(gDeviceMgr.MaxScale(), d.scale);
    ASSERT_EQ(gDeviceMgr.MinScale(), d.scale);
    ASSERT_FALSE(engine::Application::Instance().QuitRequested());

    // The creature frames are named after the creatures file.
    ASSERT_TRUE(xmlCreaturesLoadFromFile(L"xml/creatures.xml"));
    testing_support::LogCapture log;
    ASSERT_EQ(LoadMapAtlases(), 0) << log.Dump();
    ASSERT_TRUE(xmlSpritesLoadFromFile(L"xml/spriteset.xml"));
    // Nothing missing, nothing refused; the tiles' variants meeting their first
    // registration are the only warnings.
    for (const auto& r : log.Records()) {
        if (r.level > logkit::LEVEL_WARN) continue;
        const bool tileVariant = r.group == "sprites_manager" && r.message.find("Sprite 'common.surf_tiles_") == 0;
        EXPECT_TRUE(tileVariant) << r.group << ": " << r.message;
    }

    const iWideString s = ResolutionManager::Suffix(d.scale);
    // The names the map renderer's caching, the animations and the artifacts look up.
    for (int i = 0; i < 18; ++i) EXPECT_TRUE(Registered(iFormat(L"common.path_%04d_%s", i, s))) << i;
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Registered(iFormat(L"common.holes_%04d_%s", i, s))) << i;
    for (int i = 0; i < 36; ++i) EXPECT_TRUE(Registered(iFormat(L"common.flags_%04d_%s", i, s))) << i;
    for (int ship = 1; ship <= 2; ++ship)
        for (int f = 0; f < 48; ++f) EXPECT_TRUE(Registered(iFormat(L"common.ship%d_%04d_%s", ship, f, s)));
    const wchar_t* const directions[] = {L"N", L"NE", L"E", L"SE", L"S", L"SW", L"W", L"NW"};
    for (int t = 0; t < HERO_TYPE_COUNT; ++t)
        for (const wchar_t* dir : directions)
            for (int f = 0; f < 9; ++f)
                EXPECT_TRUE(Registered(iFormat(L"heroes.%s_%s_%02d_%s", HERO_TYPE_NAME[t], iWideString(dir), f, s)));
    EXPECT_TRUE(Registered(iWideString(L"Ultimate_Art_") + s));

    // Every slot of every creature's block, as the creature animation cache names it.
    size_t creatureFrames = 0;
    for (int c = 0; c < CREAT_COUNT; ++c) {
        const CREAT_DESCRIPTOR& desc = CREAT_DESC[c];
        ASSERT_FALSE(desc.sprite.Empty()) << CREAT_ID[c].toUTF().Std();
        for (int i = 0; i <= CreatureLastFrameIndex(desc.moveanimtype); ++i) {
            EXPECT_TRUE(
                Registered(iFormat(L"creatures.%s_%s_%s", desc.sprite, CreatureFrameTag(desc.moveanimtype, i), s)))
                << CREAT_ID[c].toUTF().Std() << " " << i;
            ++creatureFrames;
        }
    }
    // Heroes 504, creatures, flags, paths, holes, ships, tiles and masks 181, the ultimate artifact,
    // the 207 map pictures of castles, constructions and decorations, the 61 artifact icons, the
    // 23 combat obstacles and the 18 pieces of each of the 4 path elements.
    EXPECT_EQ(gSpriteMgr.Count(), 504 + creatureFrames + 36 + 18 + 5 + 96 + 181 + 1 + 207 + 61 + 23 + 4 * 18);

    // The frames the renderer takes straight from the frame cache.
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::Instance();
    auto frame = [&](const iWideString& name) { return cache.SpriteFrameByName(name.toUTF().Std()); };
    for (int surf = 0; surf < SURF_COUNT; ++surf) {
        for (const wchar_t* v : {L"A", L"B", L"C", L"D"})
            EXPECT_NE(frame(iFormat(L"%s_%s_%s", SURF_TYPE_ID_SMALL[surf], iWideString(v), s)), nullptr);
        if (surf == SURF_WATER) continue;
        for (int m = 0; m < 14; ++m)
            EXPECT_NE(frame(iFormat(L"%s_mask_%02d_%s", SURF_TYPE_ID_SMALL[surf], m, s)), nullptr);
    }
    for (int n = 0; n < 14; ++n) EXPECT_NE(frame(iFormat(L"WaterSandTiles_%02d_%s", n, s)), nullptr);
    for (int n = 0; n < 15; ++n) EXPECT_NE(frame(iFormat(L"FogTiles_%02d_%s", n, s)), nullptr);
    for (int n = 0; n < 14; ++n) EXPECT_NE(frame(iFormat(L"MapBorder_%02d_%s", n, s)), nullptr);
    EXPECT_NE(frame(iFormat(L"grid%s", s)), nullptr);
    EXPECT_NE(frame(iFormat(L"grid%s_debug", s)), nullptr);
    EXPECT_NE(frame(iFormat(L"Water_A_%s", s)), nullptr);

    // The frames the texture registry picks one atlas each by, at 4x on 2048 textures.
    if (d.scale == RESOLUTION_4X && d.atlasSide == 2048) {
        std::set<const engine::Texture2D*> textures;
        for (const char* name : {"ArchersHut_4x", "Barbarian_E_00_4x", "AirCirclet_4x", "ship1_00_4x", "Desert_A_4x",
                                 "cit_lvl1_citizen_attack_4x", "kre_lvl1_hunter_attack_4x"}) {
            const engine::SpriteFrame* f = cache.SpriteFrameByName(name);
            ASSERT_NE(f, nullptr) << name;
            textures.insert(f->GetTexture());
        }
        EXPECT_EQ(textures.size(), 7u);
    }
    for (const std::string& atlas : MapAtlasNames(gDeviceMgr)) {
        const auto texture = engine::TextureCache::Instance().AddImage(atlas + ".png");
        ASSERT_NE(texture, nullptr) << atlas;
        EXPECT_LE(texture->PixelsWide(), d.atlasSide) << atlas;
        EXPECT_LE(texture->PixelsHigh(), d.atlasSide) << atlas;
    }

    // The hero flag's place in every direction.
    for (int dir = 0; dir < SpriteFrameMgr::kDirections; ++dir)
        EXPECT_NE(SpriteFrameMgr::sm_heroFlagOffset[d.scale][dir], (engine::Point{0, 0})) << dir;
}

INSTANTIATE_TEST_SUITE_P(Devices, BundledSprites,
                         ::testing::Values(Device{"phone1x", 480, 4096, std::nullopt, RESOLUTION_1X, 2048},
                                           Device{"phone2x", 800, 4096, std::nullopt, RESOLUTION_2X, 2048},
                                           Device{"tablet4x", 1920, 8192, std::nullopt, RESOLUTION_4X, 4096},
                                           // 4x on 2048-pixel textures: the seven smaller atlases.
                                           Device{"small4x", 1920, 2048, RESOLUTION_4X, RESOLUTION_4X, 2048}),
                         [](const ::testing::TestParamInfo<Device>& info) { return std::string(info.param.name); });

}  // namespace

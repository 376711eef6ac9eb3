// The texture registry (HD sheets and the overland texture lists) and the atlas file
// names it steers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/FakeHost.h"
#include "platform/FileUtils.h"
#include "platform/GlLimits.h"
#include "platform/engine/Application.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "resources/DeviceMgr.h"
#include "resources/TextureMgr.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::Texture2D;

// Size in pixels and density, the values Probe copies into the fake host.
struct Screen {
    int width;
    int height;
    float dpi;
};
// Between them the four screens cover both interface idioms, each with and without retina. Size
// alone does not decide: this one and kPhoneRetina are both 1280 x 720, and only the density of
// 160 or 320 makes one large and the other a phone.
constexpr Screen kLargeScreen{1280, 720, 160};
constexpr Screen kLargeRetina{2560, 1440, 320};
constexpr Screen kPhone{800, 480, 160};
constexpr Screen kPhoneRetina{1280, 720, 320};  // retina below 1080 lines: the phone idiom

class Textures : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    // Resetting the registry matters most, since a name once registered without an HD sheet cannot
    // be brought back by registering it again.
    static void ResetAll() {
        gTextureMgr.Reset();
        gDeviceMgr.Reset();
        engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
        engine::TextureCache::Instance().RemoveAllTextures();
        engine::Application::Instance().Reset();
        platform::FileUtils::Instance().Reset();
    }

    // Fills the given device from a fake host that is installed only for the length of this call.
    // The device keeps what it learned, so the tests can go on using it after the host has gone.
    static void Probe(DeviceMgr& device, const Screen& screen, int textureSize = 4096, double ram = 4e6) {
        platform::FakeHost host;
        host.screenWidth = screen.width;
        host.screenHeight = screen.height;
        host.dpi = screen.dpi;
        host.ramSize = ram;
        platform::ScopedHost installed(host);
        // The texture size given here decides further down whether the 4x overland art is listed
        // as one atlas or as seven.
        device.SetGlLimitsQuery(std::make_shared<platform::FixedGlLimitsQuery>(platform::GlLimits{textureSize, 16}));
        // Takes up what is logged while probing, which is not what these tests are about.
        testing_support::LogCapture quiet;
        device.Probe();
    }

    // A frame on a texture of its own with a GL name, in the frame cache.
    std::shared_ptr<Texture2D> AddFrame(const std::string& name, unsigned glName) {
        // Each frame has a texture to itself, so the GL name found in an overland list tells
        // exactly which frame it was taken from.
        auto texture = std::make_shared<Texture2D>(name + ".png", 64, 64);
        texture->SetName(glName);
        engine::SpriteFrameCache::Instance().AddSpriteFrame(
            std::make_shared<engine::SpriteFrame>(texture, engine::Rect{{0, 0}, {8, 8}}, false, engine::Point{},
                                                  engine::Size{8, 8}),
            name);
        return texture;
    }
};

TEST_F(Textures, ANameHasAnHDSheetUntilItIsRegisteredWithout) {
    // A name that was not registered counts as having an HD sheet. The registry only has to
    // remember the exceptions.
    EXPECT_TRUE(gTextureMgr.TextureHasHD(L"sprites/battle"));
    gTextureMgr.RegisterTexture(L"sprites/battle", true);
    EXPECT_TRUE(gTextureMgr.TextureHasHD(L"sprites/battle"));
    gTextureMgr.RegisterTexture(L"sprites/battle", false);
    // Registering the same name twice must not count it twice, as the total of 1 below shows.
    gTextureMgr.RegisterTexture(L"sprites/battle", false);
    EXPECT_FALSE(gTextureMgr.TextureHasHD(L"sprites/battle"));
    EXPECT_EQ(gTextureMgr.TexturesWithoutHD(), 1u);
    // A later registration with an HD sheet does not bring it back.
    gTextureMgr.RegisterTexture(L"sprites/battle", true);
    EXPECT_FALSE(gTextureMgr.TextureHasHD(L"sprites/battle"));
    // Names are compared with case: the capital B makes this a different, unregistered name.
    EXPECT_TRUE(gTextureMgr.TextureHasHD(L"sprites/Battle"));
}

TEST_F(Textures, AtlasFileNamesFollowTheIdiomTheRetinaFlagAndTheHDSheets) {
    // These two are the exceptions: in the table below they get no "-hd", whether it is forced or
    // the device is retina.
    gTextureMgr.RegisterTexture(L"spellbook", false);
    gTextureMgr.RegisterTexture(L"sprites/ipad_nohd", false);
    struct Case {
        Screen screen;
        const wchar_t* name;
        bool force;
        const wchar_t* expected;
    };
    // Two rules meet here. On a phone the name "sprites/ipad" turns into "sprites/iphone", but
    // only when it is the whole name: "sprites/ipad-extra" and "data/sprites/ipad/x" stay as they
    // are. Then "-hd" is added if the device is retina or the caller forces it, and only once when
    // both hold.
    const Case cases[] = {
        {kLargeScreen, L"sprites/ipad", false, L"sprites/ipad.plist"},
        {kLargeScreen, L"sprites/ipad", true, L"sprites/ipad-hd.plist"},
        {kLargeRetina, L"sprites/ipad", false, L"sprites/ipad-hd.plist"},
        {kPhone, L"sprites/ipad", false, L"sprites/iphone.plist"},
        {kPhoneRetina, L"sprites/ipad", false, L"sprites/iphone-hd.plist"},
        {kPhone, L"sprites/ipad_nohd", true, L"sprites/ipad_nohd.plist"},  // a sheet of its own, without HD
        {kPhoneRetina, L"sprites/iphone", false, L"sprites/iphone-hd.plist"},
        {kLargeRetina, L"spellbook", true, L"spellbook.plist"},
        {kPhone, L"sprites/battle", true, L"sprites/battle-hd.plist"},
        {kPhone, L"sprites/battle", false, L"sprites/battle.plist"},
        {kPhone, L"data/sprites/ipad/x", false, L"data/sprites/ipad/x.plist"},
        {kPhone, L"sprites/ipad-extra", false, L"sprites/ipad-extra.plist"},
        {kPhoneRetina, L"sprites/ipad", true, L"sprites/iphone-hd.plist"},
    };
    for (const Case& c : cases) {
        // A new device for each row, handed over as an argument, so nothing probed for one screen
        // is carried into the next and gDeviceMgr plays no part.
        DeviceMgr device;
        Probe(device, c.screen);
        EXPECT_EQ(constructPlistName(c.name, c.force, device).ToStd(), c.expected)
            << iWideString(c.name).toUTF().Std() << " force " << c.force << " idiom " << device.InterfaceIdiom()
            << " retina " << device.IsRetina();
    }
}

TEST_F(Textures, ImageFileNamesTakeHDOnARetinaDeviceOrWhenForcedWhateverTheRegistry) {
    // Registered without an HD sheet on purpose: the atlas name would lose its "-hd" for this, but
    // the image name keeps it, which is the difference between the two functions.
    gTextureMgr.RegisterTexture(L"sprites/castlescreen", false);
    struct Case {
        Screen screen;
        bool force;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {kLargeScreen, false, L"sprites/castlescreen.png"},    {kLargeScreen, true, L"sprites/castlescreen-hd.png"},
        {kLargeRetina, false, L"sprites/castlescreen-hd.png"}, {kPhone, false, L"sprites/castlescreen.png"},
        {kPhone, true, L"sprites/castlescreen-hd.png"},        {kPhoneRetina, false, L"sprites/castlescreen-hd.png"},
    };
    for (const Case& c : cases) {
        DeviceMgr device;
        Probe(device, c.screen);
        EXPECT_EQ(constructTextureName(L"sprites/castlescreen", c.force, device).ToStd(), c.expected)
            << "force " << c.force << " retina " << device.IsRetina();
    }
}

TEST_F(Textures, TheOverlandListsFollowTheSupportedScalesAndTheTextureSize) {
    // The GL names end in the scale, 11, 12 and 14, so a list that took the wrong scale is easy to
    // recognise.
    AddFrame("Water_A_1x", 11);
    AddFrame("Water_A_2x", 12);
    AddFrame("Water_A_4x", 14);
    const char* const atlases[] = {"ArchersHut_4x",
                                   "Barbarian_E_00_4x",
                                   "AirCirclet_4x",
                                   "ship1_00_4x",
                                   "Desert_A_4x",
                                   "cit_lvl1_citizen_attack_4x",
                                   "kre_lvl1_hunter_attack_4x"};
    // The names 40 to 46 follow the order of the array, which makes the expected list below a
    // check of the order too.
    for (unsigned i = 0; i < 7; ++i) AddFrame(atlases[i], 40 + i);

    DeviceMgr phone;
    Probe(phone, kPhone);
    ASSERT_EQ(phone.MaxScale(), RESOLUTION_2X);
    // The phone supports 2x alone, so just that list is filled although frames for the other
    // scales are in the cache.
    gTextureMgr.cacheOverlandTextures(phone);
    EXPECT_TRUE(gTextureMgr.OverlandTextures(RESOLUTION_1X).empty());
    EXPECT_EQ(gTextureMgr.OverlandTextures(RESOLUTION_2X), (std::vector<int32_t>{12}));
    EXPECT_TRUE(gTextureMgr.OverlandTextures(RESOLUTION_4X).empty());

    // 4096-pixel textures take the 4x art in one atlas.
    DeviceMgr tablet;
    Probe(tablet, Screen{1920, 1080, 160}, 4096);
    ASSERT_EQ(tablet.MaxScale(), RESOLUTION_4X);
    gTextureMgr.cacheOverlandTextures(tablet);
    // The 2x list made for the phone is gone: caching builds the lists anew and does not add to
    // the old ones.
    EXPECT_TRUE(gTextureMgr.OverlandTextures(RESOLUTION_2X).empty());
    EXPECT_EQ(gTextureMgr.OverlandTextures(RESOLUTION_4X), (std::vector<int32_t>{14}));

    // Below that, in seven, in the order the renderer binds them.
    DeviceMgr small;
    // One pixel short of 4096, to test the limit exactly.
    Probe(small, Screen{1920, 1080, 160}, 4095);
    // Sets 4x by hand, so that the 4x list is built whatever scale Probe chose for the smaller
    // textures.
    small.setSupportedScale(RESOLUTION_4X);
    gTextureMgr.cacheOverlandTextures(small);
    EXPECT_EQ(gTextureMgr.OverlandTextures(RESOLUTION_4X), (std::vector<int32_t>{40, 41, 42, 43, 44, 45, 46}));

    // Every scale at once (tools), and a list asked for a scale that is none.
    small.setSupportedScaleRange(RESOLUTION_1X, RESOLUTION_4X);
    gTextureMgr.cacheOverlandTextures(small);
    EXPECT_EQ(gTextureMgr.OverlandTextures(RESOLUTION_1X), (std::vector<int32_t>{11}));
    // Still seven, because widening the range of scales leaves the texture size of this device at
    // 4095.
    EXPECT_EQ(gTextureMgr.OverlandTextures(RESOLUTION_4X).size(), 7u);
    EXPECT_TRUE(gTextureMgr.OverlandTextures(static_cast<RESOLUTION_SCALE>(3)).empty());
}

// The renderer binds the listed textures by position. A missing one must therefore leave a 0 in
// its slot, or those after it would move up and be bound in the wrong place.
TEST_F(Textures, AMissingListedFrameKeepsItsPlaceWithoutATexture) {
    const char* const present[] = {"ArchersHut_4x", "Barbarian_E_00_4x",          "ship1_00_4x",
                                   "Desert_A_4x",   "cit_lvl1_citizen_attack_4x", "kre_lvl1_hunter_attack_4x"};
    // The six present frames get 50 to 55 in turn. AirCirclet_4x, third in the full order, is left
    // out, so the 0 is expected between 51 and 52.
    unsigned name = 50;
    for (const char* frame : present) AddFrame(frame, name++);
    DeviceMgr small;
    Probe(small, Screen{1920, 1080, 160}, 2048);
    small.setSupportedScale(RESOLUTION_4X);
    testing_support::LogCapture log;
    gTextureMgr.cacheOverlandTextures(small);
    EXPECT_EQ(gTextureMgr.OverlandTextures(RESOLUTION_4X), (std::vector<int32_t>{50, 51, 0, 52, 53, 54, 55}));
    // The gap is reported once and by name, and the remaining frames are still listed after it.
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR), 1u) << log.Dump();
    EXPECT_EQ(log.CountContaining("AirCirclet_4x"), 1u);
}

TEST_F(Textures, WaterTexturesAreSampledNearestAndClampedAndNothingElseIs) {
    auto water1 = AddFrame("Water_A_1x", 1);
    auto water4 = AddFrame("Water_A_4x", 4);
    auto other = AddFrame("Desert_A_4x", 5);
    DeviceMgr phone;
    Probe(phone, kPhone);  // 2x only: the water textures of the other scales are set all the same
    testing_support::LogCapture log;
    gTextureMgr.cacheOverlandTextures(phone);
    // The values expected for water: nearest sampling both ways and clamping on both axes.
    const Texture2D::TexParams water{Texture2D::kNearest, Texture2D::kNearest, Texture2D::kClampToEdge,
                                     Texture2D::kClampToEdge};
    EXPECT_EQ(water1->TexParameters(), water);
    EXPECT_EQ(water4->TexParameters(), water);
    // A texture that is not water has to keep the default parameters, even though its frame is one
    // of the seven for 4x.
    EXPECT_EQ(other->TexParameters(), Texture2D::TexParams{});
    // Water_A_2x is listed at 2x and missing: its place holds no texture.
    EXPECT_EQ(gTextureMgr.OverlandTextures(RESOLUTION_2X), (std::vector<int32_t>{0}));
    // The single error is for the missing Water_A_2x in the list. Setting the sampling of the
    // three water textures passes over the absent one without a second message.
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR), 1u);
}

}  // namespace

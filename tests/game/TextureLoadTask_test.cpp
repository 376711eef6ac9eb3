// The texture loading task: registers the texture, names its atlas for the device and
// adds its frames to the engine's cache.
#include <gtest/gtest.h>

#include "game/LoadTask.h"
#include "platform/FileUtils.h"
#include "platform/engine/Application.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "resources/DeviceMgr.h"
#include "resources/TextureMgr.h"
#include "support/FakeDevice.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

struct Screen {
    int width;
    int height;
    float dpi;
};
// Has the same 1280 by 720 pixels as kPhoneRetina. Only the dpi differs, yet this screen takes the
// ipad sheet and the other the iphone-hd one.
constexpr Screen kLargeScreen{1280, 720, 160};
constexpr Screen kLargeRetina{2560, 1440, 320};
constexpr Screen kPhone{800, 480, 160};
constexpr Screen kPhoneRetina{1280, 720, 320};  // retina below 1080 lines: the phone idiom

class TextureTask : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        // Set after the reset, because ResetAll resets FileUtils too.
        platform::FileUtils::Instance().SetResourceRoot(testing_support::FixturePath("texture"));
    }
    void TearDown() override { ResetAll(); }
    // The task works on these shared objects, so whatever one test or one round of a loop
    // registers or caches would otherwise be seen by the next.
    static void ResetAll() {
        gTextureMgr.Reset();
        gDeviceMgr.Reset();
        engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
        engine::TextureCache::Instance().RemoveAllTextures();
        engine::Application::Instance().Reset();
        platform::FileUtils::Instance().Reset();
    }
    static void Probe(const Screen& screen) {
        // Takes in whatever is logged while probing, so that it stays out of the records a test
        // counts.
        testing_support::LogCapture quiet;
        testing_support::ProbeFakeDevice(screen.width, screen.height, 4096, screen.dpi);
    }
    static float IconWidth() {
        const engine::SpriteFrame* f = engine::SpriteFrameCache::Instance().SpriteFrameByName("prskills/icon-exp.png");
        // No frame has a negative width, so a missing frame fails the comparison with the expected
        // width instead of dereferencing null.
        return f ? f->RectInPixels().size.width : -1.0f;
    }
};

TEST_F(TextureTask, RegistersTheTextureNamesItsAtlasAndAddsTheFrames) {
    struct Case {
        Screen screen;
        const wchar_t* plist;
        // The icon is 16, 32, 12 or 24 pixels wide depending on the sheet, so its width proves
        // which atlas was really loaded and not just which name was chosen.
        float iconWidth;
    };
    for (const Case& c :
         {Case{kLargeScreen, L"sprites/ipad.plist", 16}, Case{kLargeRetina, L"sprites/ipad-hd.plist", 32},
          Case{kPhone, L"sprites/iphone.plist", 12}, Case{kPhoneRetina, L"sprites/iphone-hd.plist", 24}}) {
        ResetAll();
        platform::FileUtils::Instance().SetResourceRoot(testing_support::FixturePath("texture"));
        Probe(c.screen);
        LoadTask_Texture task(L"sprites/ipad", true, false);
        // Started after the probe and just before execute, so that exactly the two expected
        // records are counted.
        testing_support::LogCapture log;
        task.execute();
        EXPECT_TRUE(task.Succeeded()) << log.Dump();
        EXPECT_EQ(task.PlistName().ToStd(), c.plist);
        ASSERT_EQ(log.Records().size(), 2u) << log.Dump();  // ours, then the cache's own debug line
        EXPECT_EQ(log.Records()[0].message, "Loading texture: " + iWideString(c.plist).toUTF().Std());
        EXPECT_EQ(log.Records()[0].group, "vd");
        EXPECT_EQ(log.Records()[0].level, logkit::LEVEL_INFO);
        EXPECT_EQ(IconWidth(), c.iconWidth);
        EXPECT_TRUE(gTextureMgr.TextureHasHD(L"sprites/ipad"));
    }
}

TEST_F(TextureTask, ATextureWithoutAnHDSheetTakesTheStandardOneEvenWhenForced) {
    Probe(kLargeRetina);
    // The screen alone would call for the "-hd" sheet. The second argument, false, says there is
    // none, and it wins over the third, which forces HD.
    LoadTask_Texture task(L"sprites/battle", false, true);
    task.execute();
    EXPECT_TRUE(task.Succeeded());
    EXPECT_EQ(task.PlistName().ToStd(), L"sprites/battle.plist");
    EXPECT_FALSE(gTextureMgr.TextureHasHD(L"sprites/battle"));
    EXPECT_NE(engine::SpriteFrameCache::Instance().SpriteFrameByName("hex-avail.png"), nullptr);
}

TEST_F(TextureTask, AnAtlasThatCannotBeLoadedFailsCleanly) {
    Probe(kLargeRetina);
    // The battle sheet exists only without "-hd": forcing HD asks for a file that is not there.
    LoadTask_Texture task(L"sprites/battle", true, true);
    testing_support::LogCapture log;
    task.execute();
    EXPECT_FALSE(task.Succeeded());
    EXPECT_EQ(task.PlistName().ToStd(), L"sprites/battle-hd.plist");
    EXPECT_EQ(log.CountContaining("texture sprites/battle-hd.plist cannot be loaded"), 1u) << log.Dump();
    // The cache was emptied in SetUp, so a count of 0 shows that the failed load left no frames
    // behind.
    EXPECT_EQ(engine::SpriteFrameCache::Instance().FrameCount(), 0u);
}

}  // namespace

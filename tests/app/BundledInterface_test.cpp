// The generated interface atlases against every interface picture the builders ask for,
// on each kind of screen: the sheet the atlas name builder picks is there and holds
// them all, the HD sheets at twice the size.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/CreaturesReader.h"
#include "game/GameState.h"
#include "game/LoadTask.h"
#include "platform/FakeHost.h"
#include "platform/FileUtils.h"
#include "platform/GlLimits.h"
#include "platform/engine/Application.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TextureCache.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteFrameMgr.h"
#include "resources/TextureMgr.h"
#include "support/FakeDevice.h"
#include "support/LogCapture.h"

namespace {

// One run of the test: the screen given to the fake device, and the sheet and picture size that
// must come out of it.
struct Screen {
    const char* name;
    int width, height;
    float dpi;
    // The expected file, with the "-hd" and the extension that the load task adds to the bare name
    // it is given.
    const char* interfacePlist;
    // In pixels, 32 on the plain sheets and 64 on the HD ones; the test also tells the two kinds
    // apart by it.
    float iconSide;  // of prskills/icon-exp.png, untrimmed
};

class BundledInterface : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    // Frames and textures live in process-wide caches. Left over from another screen, they could
    // hide a picture missing from this screen's sheets.
    static void ResetAll() {
        gDeviceMgr.Reset();
        gTextureMgr.Reset();
        engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
        engine::TextureCache::Instance().RemoveAllTextures();
        engine::Application::Instance().Reset();
        platform::FileUtils::Instance().Reset();
        ResetGameState();
    }
};

TEST_P(BundledInterface, TheChosenSheetsHoldEveryPicture) {
    const Screen& s = GetParam();
    platform::FileUtils::Instance().SetResourceRoot(VD_BUNDLED_DATA_DIR);
    platform::FileUtils::Instance().AddResourceRoot(VD_GENERATED_DIR);
    {
        // The inner scope ends this capture before the one the test judges is opened.
        testing_support::LogCapture quiet;
        testing_support::ProbeFakeDevice(s.width, s.height, 4096, s.dpi);
    }
    {
        // Its sounds are preloaded: a machine without a sound device says so.
        testing_support::LogCapture quiet;
        // The creatures are read before the frame check, which covers pictures for them as well.
        ASSERT_TRUE(xmlCreaturesLoadFromFile(L"xml/creatures.xml")) << quiet.Dump();
    }
    // From here on a single warning fails the test, whether it comes from the sheets or from the
    // frame check.
    testing_support::LogCapture log;

    // The idiom follows from the probed size and dpi and picks the family of the sheet; plain or
    // HD is left to the load task.
    const bool large = gDeviceMgr.InterfaceIdiom() == DeviceMgr::kIdiomLargeScreen;
    LoadTask_Texture interfaceAtlas(large ? L"sprites/ipad" : L"sprites/iphone", true, false);
    // Of the three sheets, the battle one takes its last argument from the device manager; the
    // others pass false.
    LoadTask_Texture battle(L"sprites/battle", true, gDeviceMgr.BattleForceHD());
    LoadTask_Texture spellbook(L"spellbook", true, false);
    // The tasks are executed directly, without a loading queue. All three sheets have to be in the
    // frame cache before the frames are checked.
    for (LoadTask_Texture* task : {&interfaceAtlas, &battle, &spellbook}) {
        task->execute();
        EXPECT_TRUE(task->Succeeded()) << task->PlistName().toUTF().Std() << "\n" << log.Dump();
    }
    // Read after execute: on the retina tablet "sprites/ipad" must have become
    // "sprites/ipad-hd.plist".
    EXPECT_EQ(interfaceAtlas.PlistName().toUTF().Std(), s.interfacePlist);

    const SpriteFrameMgr::FrameCheck check = gSpriteFrameMgr.CheckInterfaceFrames();
    // 207 fixed pictures and two for each creature. The count shows that the check really asked
    // for them, since an empty list of missing frames alone would not.
    EXPECT_EQ(check.checked, 207 + 2 * CREAT_COUNT);
    EXPECT_TRUE(check.missing.empty()) << log.Dump();
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();

    const engine::SpriteFrame* icon = gSpriteFrameMgr.getExpIcon();
    ASSERT_NE(icon, nullptr);
    // The original size is the one before trimming, so transparent borders cut off in the atlas do
    // not change it.
    EXPECT_EQ(icon->OriginalSizeInPixels().width, s.iconSide);
    const engine::SpriteFrame* hex = gSpriteFrameMgr.getBattleHex(SpriteFrameMgr::BHT_GRID);
    ASSERT_NE(hex, nullptr);
    // The grid hex comes from the battle sheet and must double along with the interface: 36 pixels
    // beside an icon of 32, 72 beside one of 64.
    EXPECT_EQ(hex->OriginalSizeInPixels().width, s.iconSide == 32 ? 36 : 72);
}

// A plain and a retina screen for each idiom, so that all four interface sheets are loaded once.
INSTANTIATE_TEST_SUITE_P(Screens, BundledInterface,
                         ::testing::Values(Screen{"tablet", 1280, 800, 160, "sprites/ipad.plist", 32},
                                           Screen{"retinaTablet", 2048, 1536, 264, "sprites/ipad-hd.plist", 64},
                                           Screen{"phone", 800, 480, 160, "sprites/iphone.plist", 32},
                                           Screen{"retinaPhone", 1334, 750, 326, "sprites/iphone-hd.plist", 64}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace

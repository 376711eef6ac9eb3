// The presentation's screens in the game flow: the start-up runs in the loading scene
// with the bundled start-up tasks and the generated logo, and ends on the main menu,
// which greets a first launch with the language choice; the world screen is still the
// stand-in's; the loading dialog is shown and the game sounds of its surroundings while
// they are installed; uninstalling lets the scenes go.
#include <gtest/gtest.h>

#include <memory>

#include "ScreensTestBed.h"
#include "core/DebugMgr.h"
#include "core/LogMgr.h"
#include "game/AppDelegate.h"
#include "game/Game.h"
#include "game/LoadingDialog.h"
#include "mapview/AmbientSoundMap.h"
#include "mapview/WorldNode.h"
#include "platform/FakeHost.h"
#include "platform/GlLimits.h"
#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "platform/logkit/Kit.h"
#include "support/LogCapture.h"
#include "ui/LanguageDialog.h"
#include "ui/LoadingDialogView.h"

namespace {

class ViewScreensLaunch : public screens_testbed::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        logkit::Shutdown();
        fake.screenWidth = 1024;
        fake.screenHeight = 768;
        fake.dpi = 160;
        fake.ramSize = 4e6;
        platform::SetHost(&fake);
        gDeviceMgr.SetGlLimitsQuery(std::make_shared<platform::FixedGlLimitsQuery>(platform::GlLimits{4096, 16}));
        engine::GLView::Shared().SetFrameSize(engine::Size{1024, 768});
        screens.Install();
        previousScreens = InstallScreens(&screens);
    }
    void TearDown() override {
        InstallScreens(previousScreens);
        screens.Uninstall();
        logMgr.Deinit();
        logkit::Shutdown();
        platform::SetHost(nullptr);
        engine::GLView::Shared().Reset();
        ScreensTest::TearDown();
    }

    platform::FakeHost fake;
    ViewScreens screens;
    GameScreens* previousScreens = nullptr;
    LogMgr logMgr{gDebugMgr};
};

TEST_F(ViewScreensLaunch, TheStartUpTypesTheLogoAndEndsOnTheMenuWithTheLanguageChoice) {
    testing_support::LogCapture log;
    AppDelegate app(logMgr, gDebugMgr);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Director& director = engine::Director::Instance();
    int frames = 0;
    LoadingScene* loading = LoadingScene::scene();
    ASSERT_NE(loading, nullptr);
    for (; frames < 600 && director.RunningScene() != MenuScene::scene(); ++frames) Frame();
    ASSERT_EQ(director.RunningScene(), MenuScene::scene()) << log.Dump();
    EXPECT_EQ(loading->Controller().LettersShown(), LoadinGameController::kLetterCount);
    EXPECT_EQ(Audio().Music(), "music/menu.mp3");
    EXPECT_EQ(director.SceneCount(), 1u) << "the menu in the loading scene's place";

    // The settings were counted at the end of the start-up: a first launch.
    EXPECT_EQ(gSettings.GetEntryValue(CET_LAUNCHCOUNT), 1);
    auto* language = dynamic_cast<DialogView_Language*>(
        screens.Views().ViewOf(*DynamicCast<DialogController_Language>(static_cast<TypeAware*>(gDialogMgr.Top()))));
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(MenuScene::scene()->SubviewCount(), 2u);
    EXPECT_EQ(log.Count(logkit::LEVEL_CRITICAL, "vd"), 0u) << log.Dump();

    // The adventure map is built on first use: its map view and its controller.
    ASSERT_NE(WorldScene::scene(), nullptr);
    EXPECT_EQ(screens.MapView(), static_cast<iMapView*>(WorldScene::scene()->MapView()));
    EXPECT_EQ(screens.WorldController(), WorldScene::scene()->Controller());
    EXPECT_NE(screens.MapView(), nullptr);
}

TEST_F(ViewScreensLaunch, ALoadingDialogHasItsViewAndTheGameItsAmbientSoundsWhileInstalled) {
    Run(MenuScene::scene());
    EXPECT_NE(dynamic_cast<iAmbientSoundMap*>(&Game().SoundMap()), nullptr);
    DialogController* opened = gDialogMgr.DoModal(std::make_unique<DialogController_Loading>());
    auto* loading = DynamicCast<DialogController_Loading>(static_cast<TypeAware*>(opened));
    ASSERT_NE(loading, nullptr);
    EXPECT_NE(dynamic_cast<DialogView_Loading*>(screens.Views().ViewOf(*loading)), nullptr)
        << "a new game or a load from the menu shows its progress";

    screens.Uninstall();
    EXPECT_EQ(dynamic_cast<iAmbientSoundMap*>(&Game().SoundMap()), nullptr) << "the plain sound map is back";
}

TEST_F(ViewScreensLaunch, UninstallingClosesTheDialogsAndLetsTheScenesGo) {
    Run(MenuScene::scene());
    ASSERT_FALSE(gDialogMgr.IsEmpty()) << "the greeting";
    // Held, so a new one cannot take its place in memory.
    const engine::RefPtr<MenuScene> before(MenuScene::scene());
    screens.Uninstall();
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_EQ(gDialogMgr.Presenter(), &views) << "the presenter installed before is back";
    engine::Director::Instance().Reset();
    EXPECT_NE(MenuScene::scene(), before.Get()) << "a new menu, which greets again";
    EXPECT_TRUE(MenuScene::scene()->FirstEntryPending());
}

}  // namespace

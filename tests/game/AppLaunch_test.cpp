// The application's launch on a manual clock: logging, the device and the engine set
// up, the loading scene with the five preload tasks one every 0.1 s, then the settings,
// the game object and the map list, and the main menu's place on the scene stack; the
// background, foreground and end hooks; the quick start of debug switch 13.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "core/DebugMgr.h"
#include "core/LogMgr.h"
#include "core/Settings.h"
#include "core/TextMgr.h"
#include "game/AppDelegate.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "game/HeadlessScreens.h"
#include "game/SoundMap.h"
#include "platform/AudioRecordingBackend.h"
#include "platform/Clock.h"
#include "platform/FakeHost.h"
#include "platform/FileUtils.h"
#include "platform/GlLimits.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/engine/Application.h"
#include "platform/engine/BitmapFontCache.h"
#include "platform/engine/Director.h"
#include "platform/engine/GLView.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TextureCache.h"
#include "platform/logkit/Kit.h"
#include "resources/DeviceMgr.h"
#include "resources/TextureMgr.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WorldFixtures.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/MapEnum.h"
#include "world/MapHeader.h"
#include "world/Player.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// A single spell is enough for the last preload task: the launch test asks only that BuiltCount is
// above zero afterwards.
constexpr char kSpells[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Spells>
  <Spell id="MAGICARROW" type="COMBAT" level="1" school="AIR" class="DAMAGE" cost="5" disposition="NEGATIVE">
    <Sound file="arrow1"/>
    <NONE targetType="ENEMY" targetMode="CREAT_GROUP" damage="10"/>
  </Spell>
</Spells>
)";

// These objects are shared by the whole process, so every test clears them before and after its
// run. The premultiplied flag is forced to false here, which lets the launch test prove that the
// launch itself turns it on.
void ResetEngine() {
    engine::Director::Instance().Reset();
    engine::Scheduler::Instance().Reset();
    engine::Application::Instance().Reset();
    engine::GLView::Shared().Reset();
    engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
    engine::TextureCache::Instance().RemoveAllTextures();
    engine::BitmapFontCache::Instance().RemoveAllFonts();
    engine::Texture2D::PVRImagesHavePremultipliedAlpha(false);
}

// A phone-sized fake device, a data folder holding the spells file and the start-up
// fonts (the atlases are the texture fixtures), writable folders of its own and an
// in-memory settings store.
class AppLaunch : public ::testing::Test {
protected:
    // Global state is cleared first and then pointed at this fixture's folders, host, clock and
    // screens. The order matters for the device manager: its limits query is installed after its
    // Reset, as the atlas test does again for each of its cases.
    void SetUp() override {
        logkit::Shutdown();
        ResetGameState();
        ResetEngine();
        gTextMgr.Reset();
        gDeviceMgr.Reset();
        gTextureMgr.Reset();
        gMapEnum.Cleanup();
        platform::FileUtils& files = platform::FileUtils::Instance();
        files.Reset();
        data.Write("xml/spells.xml", kSpells);
        // The start-up fonts, each a copy of the fixture font baked at 1x.
        const std::string metrics = testing_support::ReadFile(testing_support::FixturePath("fonts/tiny.fnt"));
        // The task asks for "fonts/scumm-8" and the file carries the scale suffix _1x. The metrics
        // are copied unchanged, so all three fonts name the same page image and one PNG serves
        // them.
        for (const char* font : {"scumm-8", "scumm-10", "font-14"})
            data.Write(std::string("fonts/") + font + "_1x.fnt", metrics);
        data.Write("fonts/tiny.png", testing_support::ReadFile(testing_support::FixturePath("fonts/tiny.png")));
        files.SetResourceRoot(data.Path().string());
        files.AddResourceRoot(testing_support::FixturePath("texture"));
        files.SetWritableRoot(home.Path().string());
        // A new in-memory store for each test, so settings saved by one launch are not seen by the
        // next.
        platform::KeyValueStore::SetInstance(std::make_unique<platform::MemoryKeyValueStore>());
        // At this dpi 800 by 480 counts as a phone and the launch loads sprites/iphone; the atlas
        // test shows 1280 by 720 giving sprites/ipad.
        host.screenWidth = 800;
        host.screenHeight = 480;
        host.dpi = 160;
        host.ramSize = 4e6;
        platform::SetHost(&host);
        gDeviceMgr.SetGlLimitsQuery(std::make_shared<platform::FixedGlLimitsQuery>(platform::GlLimits{4096, 16}));
        engine::GLView::Shared().SetFrameSize(engine::Size{800, 480});
        // Time moves only when a test advances the clock, so the 0.1 s between tasks is an exact
        // number of frames and does not depend on the machine.
        engine::Scheduler::Instance().SetClock(&clock);
        previousScreens = InstallScreens(&screens);
    }
    void TearDown() override {
        // The host, clock and screens are members and outlive this function, but not the fixture.
        // The globals that were given their addresses are reset or put back here, while those
        // objects still exist.
        InstallScreens(previousScreens);
        logMgr.Deinit();
        logkit::Shutdown();
        ResetGameState();
        ResetEngine();
        platform::SetHost(nullptr);
        platform::KeyValueStore::SetInstance(nullptr);
        platform::FileUtils::Instance().Reset();
        gTextMgr.Reset();
        gDeviceMgr.Reset();
        gTextureMgr.Reset();
        gMapEnum.Cleanup();
    }

    // Steps frames of 1/60 s until the test holds or the frames run out; the number of
    // frames stepped.
    template <class Done>
    int StepUntil(Done done, int frames = 120) {
        for (int frame = 0; frame < frames; ++frame) {
            engine::Director::Instance().StepFrame();
            clock.Advance(1.0 / 60.0);
            if (done()) return frame + 1;
        }
        return -1;
    }
    bool AtMenu() { return engine::Director::Instance().RunningScene() == &screens.MenuScene(); }
    // The info lines of the launch itself and of its tasks, in order.
    static Lines StartLines(const testing_support::LogCapture& log) {
        Lines out;
        for (const auto& r : log.Records()) {
            // Both the source file and the group are checked, so lines logged by other modules
            // during the launch do not disturb the exact comparison of the list.
            const bool ours = r.file.find("game/AppDelegate.cpp") != std::string::npos ||
                              r.file.find("game/LoadTask.cpp") != std::string::npos;
            if (ours && r.group == "vd") out.push_back(r.message);
        }
        return out;
    }

    testing_support::TempDir data;
    testing_support::TempDir home;
    platform::FakeHost host;
    platform::ManualClock clock;
    HeadlessScreens screens;
    GameScreens* previousScreens = nullptr;
    LogMgr logMgr{gDebugMgr};
};

TEST_F(AppLaunch, RunsThePreloadTasksOneEveryTenthOfASecondThenReachesTheMenu) {
    testing_support::LogCapture log;
    platform::ScopedAudioRecorder audio;
    AppDelegate app(logMgr, gDebugMgr);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    HeadlessLoadingScene& loading = screens.LoadingScene();
    EXPECT_EQ(loading.TasksLeft(), 5u) << "queued at the launch, run from the first frame on";
    EXPECT_EQ(loading.completionTarget, &app);

    // The frame at which each number of tasks left was first seen.
    std::vector<int> seenAt(6, -1);
    int frame = 0;
    for (; frame < 120 && !AtMenu(); ++frame) {
        engine::Director::Instance().StepFrame();
        clock.Advance(1.0 / 60.0);
        const size_t left = loading.TasksLeft();
        // Several frames pass with the same number left; the test for a negative entry keeps the
        // first of them. The size test guards the index should more than five tasks be queued.
        if (left < seenAt.size() && seenAt[left] < 0) seenAt[left] = frame;
    }
    ASSERT_TRUE(AtMenu()) << log.Dump();
    // At 60 frames a second 0.1 s is six frames: four tasks are left at frame 0, three at 6, two
    // at 12, one at 18 and none at 24.
    EXPECT_EQ(seenAt, (std::vector<int>{24, 18, 12, 6, 0, -1})) << "one task at the first frame, then one per 0.1 s";
    // The finish comes six frames after frame 24, at index 30, and the loop adds one more before
    // it sees the menu.
    EXPECT_EQ(frame, 31) << "the finish 0.1 s after the last task, and the menu at the end of that frame";

    // The whole list is compared, so a missing, extra or moved line fails. It also holds the
    // version number and the exact wording, which have to change here together with the launch
    // code. The settings, the game and the maps come after the last task, in that order.
    EXPECT_EQ(
        StartLines(log),
        (Lines{"Vendaria starting up, version: 0.1.0", "Loading font: fonts/scumm-8", "Loading font: fonts/scumm-10",
               "Loading font: fonts/font-14", "Loading texture: sprites/iphone.plist",
               "Loading xml file: xml/spells.xml", "Initializing user settings..", "  done", "Initializing game..",
               "Game initialization finished", "Enumerating maps..", "Maps enumeration finished"}));
    // The three fonts wait in the cache for the first labels.
    EXPECT_EQ(engine::BitmapFontCache::Instance().Count(), 3u);
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "engine_core"), 0u) << log.Dump();
    EXPECT_EQ((*audio).Music(), "music/menu.mp3");
    EXPECT_TRUE((*audio).MusicLoops());

    // Settings, game object and spells.
    EXPECT_EQ(gSettings.GetEntryValue(CET_LAUNCHCOUNT), 1);
    EXPECT_TRUE(Game().Inited());
    EXPECT_TRUE(engine::Scheduler::Instance().IsUpdateScheduled(&Game()));
    EXPECT_NE(ItemMgr().ArtifactMgr().Ultimate(), nullptr);
    EXPECT_GT(ItemMgr().SpellMgr().BuiltCount(), 0u);

    // The menu alone on the stack, the engine as the launch set it.
    const engine::Director& director = engine::Director::Instance();
    // The loading scene has been replaced and does not lie under the menu.
    EXPECT_EQ(director.SceneCount(), 1u);
    EXPECT_TRUE(director.DisplayStats());
    EXPECT_DOUBLE_EQ(director.AnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(director.OpenGLView(), &engine::GLView::Shared());
    EXPECT_EQ(director.GetProjection(), engine::Director::Projection::k2D);
    EXPECT_TRUE(engine::Texture2D::PVRImagesArePremultiplied());
    EXPECT_FALSE(platform::FileUtils::Instance().IsPopupNotify());
    // The marker file stands for a run in progress: it exists after a launch and goes when the
    // application enters the background or ends. Finding one at a start therefore means that the
    // run before did not end cleanly.
    EXPECT_TRUE(fs::exists(LogMgr::MarkerPath()));
}

TEST_F(AppLaunch, TheDesignResolutionIsTheViewsOwnSizeShownWhole) {
    AppDelegate app(logMgr, gDebugMgr);
    const engine::Size sizes[] = {{800, 480}, {2048, 1536}, {1080, 1920}};
    for (const engine::Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        engine::GLView::Shared().SetFrameSize(size);
        // Sets a size and a policy that are both wrong on purpose, so the checks below pass only
        // if setupScreen overwrites them.
        engine::GLView::Shared().SetDesignResolutionSize(engine::Size{1, 1}, engine::ResolutionPolicy::kExactFit);
        app.setupScreen();
        EXPECT_EQ(engine::GLView::Shared().DesignResolutionSize(), size);
        EXPECT_EQ(engine::GLView::Shared().Policy(), engine::ResolutionPolicy::kShowAll);
        EXPECT_EQ(engine::Director::Instance().DesignSize(), size);
    }
}

TEST_F(AppLaunch, TheInterfaceAtlasIsTheIdiomsAndTheTasksComeInTheirOrder) {
    struct Case {
        int width;
        int height;
        const char* atlas;
    };
    const Case cases[] = {{1280, 720, "sprites/ipad"}, {800, 480, "sprites/iphone"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atlas);
        host.screenWidth = c.width;
        host.screenHeight = c.height;
        // The host's size is changed first, then the manager is cleared and probed again, so the
        // probe reads the new screen.
        gDeviceMgr.Reset();
        gDeviceMgr.SetGlLimitsQuery(std::make_shared<platform::FixedGlLimitsQuery>(platform::GlLimits{4096, 16}));
        gDeviceMgr.Probe();
        std::vector<std::unique_ptr<LoadTask>> tasks = AppDelegate::PreloadTasks();
        ASSERT_EQ(tasks.size(), 5u);
        const char* fonts[] = {"fonts/scumm-8", "fonts/scumm-10", "fonts/font-14"};
        for (int i = 0; i < 3; ++i) {
            // The cast gives null for a task of another kind, so this checks the order of the
            // kinds as well as the names.
            const auto* font = dynamic_cast<const LoadTask_Font*>(tasks[i].get());
            ASSERT_NE(font, nullptr) << i;
            EXPECT_EQ(font->Name().toUTF().Std(), fonts[i]);
            EXPECT_EQ(font->Flag1(), 1);
            EXPECT_EQ(font->Flag2(), 0);
        }
        const auto* atlas = dynamic_cast<const LoadTask_Texture*>(tasks[3].get());
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(atlas->Name().toUTF().Std(), c.atlas);
        const auto* spells = dynamic_cast<const LoadTask_XML*>(tasks[4].get());
        ASSERT_NE(spells, nullptr);
        EXPECT_EQ(spells->Path().toUTF().Std(), "xml/spells.xml");
    }
}

TEST_F(AppLaunch, AStartAfterAnUncleanEndStopsBeforeTheProbeWhenTheMarkerIsLookedAt) {
    // With switch 21 off the start looks at the marker. The launch gets this DebugMgr and a LogMgr
    // built on it in place of the fixture's.
    const DebugMgr watching({{21, false}});
    LogMgr watchingLog(watching);
    // Plays the part of an earlier run that never removed its marker; it is equally good if the
    // file is there already.
    ASSERT_TRUE(platform::FileUtils::Instance().Touch(LogMgr::MarkerPath()) || fs::exists(LogMgr::MarkerPath()));
    testing_support::LogCapture log;
    AppDelegate app(watchingLog, watching);
    // The result is true although nothing was started, so the return value alone does not tell a
    // stopped start from a full one. The missing scene and log lines do.
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(engine::Director::Instance().SceneCount(), 0u) << "no scene starts";
    EXPECT_EQ(log.CountContaining("starting up"), 0u);
    EXPECT_EQ(log.CountContaining("starting device probing"), 0u);
    // The stopped start takes the marker away, so the same leftover does not stop the next one.
    EXPECT_FALSE(fs::exists(LogMgr::MarkerPath()));
    // TearDown closes only the fixture's log manager, so this one is closed here.
    watchingLog.Deinit();
}

TEST_F(AppLaunch, BackgroundAndForegroundTouchTheMarkerTheDirectorTheMusicAndTheEnvironmentSounds) {
    platform::ScopedAudioRecorder audio;
    int resets = 0;
    struct CountingSoundMap : iSoundMap {
        explicit CountingSoundMap(int& resets) : resets(resets) {}
        void ResetEnvSounds() override { ++resets; }
        int& resets;
    };
    AppDelegate app(logMgr, gDebugMgr);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_GT(StepUntil([&] { return AtMenu(); }), 0);
    ASSERT_TRUE(fs::exists(LogMgr::MarkerPath()));
    // Put in after the menu is reached, so the count holds only the calls made by the hooks below.
    Game().SetSoundMap(std::make_unique<CountingSoundMap>(resets));
    // The hooks must leave this as it is, whichever value it has; it is compared again after both
    // rounds.
    const bool started = Game().Started();
    // The second round shows that coming back restores everything the next trip to the background
    // needs: the marker, a running director and playing music.
    for (int round = 0; round < 2; ++round) {
        app.applicationDidEnterBackground();
        EXPECT_FALSE(fs::exists(LogMgr::MarkerPath()));
        EXPECT_TRUE(engine::Director::Instance().IsPaused());
        EXPECT_TRUE((*audio).MusicPaused());
        EXPECT_EQ(resets, round + 1) << "a game sent to the background stops its environment sounds";
        app.applicationWillEnterForeground();
        EXPECT_TRUE(fs::exists(LogMgr::MarkerPath()));
        EXPECT_FALSE(engine::Director::Instance().IsPaused());
        EXPECT_FALSE((*audio).MusicPaused());
        // Coming back adds no reset; only the way into the background stops the environment
        // sounds.
        EXPECT_EQ(resets, round + 1);
    }
    EXPECT_EQ(Game().Started(), started);
    EXPECT_TRUE(AtMenu());
    app.applicationWillTerminate();
    EXPECT_FALSE(fs::exists(LogMgr::MarkerPath()));
}

// Debug switch 13: the first map of the list loads at once and the world screen starts it.
TEST_F(AppLaunch, TheQuickStartLoadsTheFirstMapAndTheWorldScreenStartsIt) {
    iMapHeader header;
    // No such file is written: the reader installed below builds the world in memory and takes
    // nothing but the header.
    header.m_fileName = L"maps/quick.hmx";
    iMapHeader::iPlayerInfo slot;
    slot.m_id = PID_RED;
    slot.m_typeMask = PTM_HUMAN_OR_COMPUTER;
    header.m_players = {slot, slot};
    header.m_players[1].m_id = PID_BLUE;
    // Added before the launch, which enumerates maps itself; the entry has to be in the list still
    // when the quick start takes the first one.
    gMapEnum.AddMap(header);
    std::vector<PLAYER_TYPE> kinds;
    iGameWorld::SetMapReader([&](iGameWorld& world, const iMapHeader& read, bool isNewGame) {
        EXPECT_TRUE(isNewGame);
        // The header above sets no player types, so what is recorded here is the quick start's own
        // choice: the first slot human, the other one computer.
        for (const auto& info : read.m_players) kinds.push_back(info.m_type);
        if (!world.InitMap(4, 4)) return false;
        world.SetGameMode(GMODE_SPLAYER);
        iPlayer* red = world.AddPlayer(world.CreatePlayer(PTM_HUMAN_OR_COMPUTER, PID_RED, NATION_HIGHMEN, PT_HUMAN));
        world.AddPlayer(world.CreatePlayer(PTM_HUMAN_OR_COMPUTER, PID_BLUE, NATION_HIGHMEN, PT_COMPUTER));
        // The reader runs only during the launch, by which time MakeTestHero below has made the
        // knight it asks for. A missing hero fails the load, as any false result does.
        std::unique_ptr<iHero> hero = ItemMgr().HeroesMgr().Get(iWideString(L"knight"));
        if (!hero) return false;
        hero->Init(red, iPoint(2, 1), 0, true);
        // The hero becomes the current one of the human player, and its cell (2,1) is where both
        // SetupEnvSounds calls are expected.
        red->SetCurHero(world.AddHero(std::move(hero), red, iPoint(2, 1), 0, false, false));
        return true;
    });
    testing_support::MakeTestHero(L"knight");
    Lines sounds;
    struct RecordingSoundMap : iSoundMap {
        explicit RecordingSoundMap(Lines& log) : log(log) {}
        void SetupEnvSounds(const iPoint& cell) override {
            log.push_back("SetupEnvSounds " + std::to_string(cell.x) + "," + std::to_string(cell.y));
        }
        Lines& log;
    };
    Game().SetSoundMap(std::make_unique<RecordingSoundMap>(sounds));
    const DebugMgr quick({{13, true}});
    AppDelegate app(logMgr, quick);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // Waits for the world screen and not the menu, since a successful quick start goes on to it by
    // itself.
    ASSERT_GT(StepUntil([&] { return engine::Director::Instance().RunningScene() == &screens.WorldScene(); }), 0);
    // The reader refers to the local kinds, so it is taken out once the map has been loaded.
    iGameWorld::SetMapReader(nullptr);
    EXPECT_EQ(kinds, (std::vector<PLAYER_TYPE>{PT_HUMAN, PT_COMPUTER}));
    EXPECT_TRUE(Game().GameLoaded());
    EXPECT_TRUE(Game().IsNewGame());
    EXPECT_TRUE(Game().Started()) << "the world screen's first entry";
    EXPECT_TRUE(screens.WorldScene().GameStartedMark());
    EXPECT_EQ(sounds, (Lines{"SetupEnvSounds 2,1", "SetupEnvSounds 2,1"}))
        << "the start's, then the world screen's entry's, at the hero of the player at the screen";
}

TEST_F(AppLaunch, AQuickStartWhoseMapFailsStaysOnTheMenu) {
    iMapHeader header;
    header.m_fileName = L"maps/broken.hmx";
    gMapEnum.AddMap(header);
    iGameWorld::SetMapReader([](iGameWorld&, const iMapHeader&, bool) { return false; });
    testing_support::LogCapture log;
    const DebugMgr quick({{13, true}});
    AppDelegate app(logMgr, quick);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_GT(StepUntil([&] { return AtMenu(); }), 0);
    // Three more frames after the menu appears, so that a late change to the world screen would
    // still be caught by the checks below.
    StepUntil([] { return false; }, 3);
    iGameWorld::SetMapReader(nullptr);
    EXPECT_TRUE(AtMenu());
    EXPECT_FALSE(Game().GameLoaded());
    EXPECT_FALSE(Game().Started());
    // Exactly one failure line: the load is not tried again on the following frames.
    EXPECT_EQ(log.CountContaining("failed loading map"), 1u);
}

}  // namespace

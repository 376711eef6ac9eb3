// The main menu: the greeting of a run's first entry (the language choice at the first
// launch, then the notice; the notice alone later; nothing when coming back), the views
// left open dropped at each entry, a new game through the game object's loading dialog
// up to the world screen, the menu's other buttons, and a rotation's rebuild.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "ScreensTestBed.h"
#include "game/GameLoadTasks.h"
#include "platform/engine/Director.h"
#include "support/TempDir.h"
#include "ui/LanguageDialog.h"
#include "ui/SaveloadDialog.h"
#include "ui/TargetCallback.h"
#include "world/GameWorld.h"
#include "world/MapHeader.h"
#include "world/Player.h"

namespace {

using Lines = std::vector<std::string>;
using engine::MakeMenuHandler;

// The same string goes into the listed header and into the expected task line, so the two compare
// as text.
const std::string kMap = testing_support::FixturePath("map_format/empty_world.hmx");

// One line per task: its kind, and the file of a map's load.
std::string Describe(const LoadTask* task) {
    if (const auto* t = dynamic_cast<const LoadTask_LoadMap*>(task))
        return "LoadMap " + t->Header().m_fileName.toUTF().Std() + (t->NewGame() ? " new" : " saved");
    if (const auto* t = dynamic_cast<const LoadTask_Texture*>(task)) return "Texture " + t->Name().toUTF().Std();
    if (const auto* t = dynamic_cast<const LoadTask_XML*>(task)) return "XML " + t->Path().toUTF().Std();
    // The remaining kinds are told apart by class alone: two tasks of one class give the same
    // line, whatever they hold.
    return typeid(*task).name();
}

// Keeps the order of the queue, so comparing two lists also compares the order of their tasks.
Lines Queued(const LoadTaskExecutor& executor) {
    Lines out;
    for (const LoadTask* task : executor.QueuedTasks()) out.push_back(Describe(task));
    return out;
}

// Counts the callbacks of a dialog.
class Counter : public engine::Object {
public:
    void Fired(DialogController*) { ++fired; }
    int fired = 0;
};

// The fixture installs ViewScreens as the game's screens and runs the real menu scene. Tests set
// the launch count, enter the menu, press a button found by its handler, and read the result from
// the dialog manager, the game object or the director. Those that are not about the greeting use a
// launch count of 5, which brings up the notice alone, and most of them close it before they press
// anything.
class MenuSceneTest : public screens_testbed::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // Set after the base set-up and before a test enters the menu, which takes its layout from
        // this size.
        engine::Director::Instance().SetDesignSize(engine::Size{1024, 768});
        previousScreens = InstallScreens(&screens);
    }
    void TearDown() override {
        // The reader is static and would carry over into later tests, so it is cleared even when a
        // test has set none.
        iGameWorld::SetMapReader(nullptr);
        InstallScreens(previousScreens);
        ScreensTest::TearDown();
    }
    MenuScene& Enter() {
        MenuScene* menu = MenuScene::scene();
        EXPECT_NE(menu, nullptr);
        Run(menu);
        return *menu;
    }
    // Somewhere else, then the menu again.
    MenuScene& Reenter() {
        // Running the host scene takes the menu off, so that the next Run is a new entry.
        Run(&Host());
        return Enter();
    }
    // A button of the menu's view.
    engine::MenuItem* Button(MenuScene& menu, engine::MenuHandler handler) {
        // The first subview is the menu's own view and dialogs come after it, so the button is
        // found even while a dialog is open.
        return ui_testbed::ItemWithHandler(menu.Subviews().front().layer.Get(), handler);
    }
    void Press(MenuScene& menu, engine::MenuHandler handler) {
        engine::MenuItem* button = Button(menu, handler);
        // A failed ASSERT leaves only this function; the calling test goes on to its own checks.
        ASSERT_NE(button, nullptr);
        button->activate();
    }
    // The world reader stands in for the file's body: a 4 x 4 world with a human red
    // player.
    void ReadsAWorld() {
        iGameWorld::SetMapReader([](iGameWorld& world, const iMapHeader&, bool) {
            if (!world.InitMap(4, 4)) return false;
            world.SetGameMode(GMODE_SPLAYER);
            world.AddPlayer(world.CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
            return true;
        });
    }
    void ListTheMap() {
        iMapHeader listed;
        // The file name is the only part of the header that the tests compare. With no map listed,
        // a new game shows MSG_NO_MAPS instead of loading.
        listed.m_fileName = iWideString(kMap);
        gMapEnum.AddMap(listed);
    }
    // Has to come before Enter, as the entry picks the greeting: 1 asks for the language first,
    // while 2 and 5 show the notice alone.
    void Launches(int count) { gSettings.SetEntryValue(CET_LAUNCHCOUNT, count); }

    ViewScreens screens;
    GameScreens* previousScreens = nullptr;
};

TEST_F(MenuSceneTest, TheFirstLaunchAsksForTheLanguageAndThenShowsTheNoticeInIt) {
    Launches(1);
    MenuScene& menu = Enter();
    auto* language = ViewOf<DialogView_Language>(TopAs<DialogController_Language>());
    ASSERT_NE(language, nullptr) << "the language choice first";
    EXPECT_EQ(gDialogMgr.OpenCount(), 1u);
    ASSERT_NE(language->Button(L"RU"), nullptr);
    // This one call sets the language, closes the choice and opens the notice, with no frame run
    // in between.
    language->Button(L"RU")->activate();

    EXPECT_EQ(gSettings.GetCurrentLanguage(), iWideString(L"RU"));
    auto* notice = ViewOf<DialogView_Text>(TopAs<DialogController_Text>());
    ASSERT_NE(notice, nullptr) << "the notice follows the choice";
    EXPECT_EQ(gDialogMgr.OpenCount(), 1u);
    // Taken from the table by language code and not through gTextMgr[...], which would make the
    // expected text depend on the current language that is being tested.
    const iWideString russian = gTextMgr.Find(L"BETA_NOTICE")->texts.at(L"RU");
    EXPECT_EQ(notice->TextLabel()->GetString(), russian.toUTF().Std()) << "in the language chosen";
    EXPECT_EQ(menu.SubviewCount(), 2u) << "over the menu";
    notice->onOk(nullptr);
    EXPECT_TRUE(gDialogMgr.IsEmpty());

    // The launch count is still 1 here, so what keeps the greeting away is that it was already
    // shown in this run.
    Reenter();
    EXPECT_TRUE(gDialogMgr.IsEmpty()) << "once per run";
}

TEST_F(MenuSceneTest, LaterLaunchesShowTheNoticeAloneOncePerRun) {
    Launches(2);
    Enter();
    auto* notice = TopAs<DialogController_Text>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Text(), gTextMgr[L"BETA_NOTICE"]);
    EXPECT_EQ(gDialogMgr.OpenCount(), 1u) << "no language choice";
    ViewOf<DialogView_Text>(notice)->onOk(nullptr);
    Reenter();
    EXPECT_TRUE(gDialogMgr.IsEmpty());
}

TEST_F(MenuSceneTest, EachEntryDropsTheViewsLeftOpenWithoutTheirCallbacks) {
    Launches(5);
    MenuScene& menu = Enter();
    engine::RefPtr<Counter> counter = engine::MakeRef<Counter>();
    DoModal(std::make_unique<DialogController_YesNo>(L"", L"Still there?"), counter.Get(), &Counter::Fired);
    ASSERT_EQ(gDialogMgr.OpenCount(), 2u) << "the notice and the question";
    // The menu's own view and the two dialogs make three.
    ASSERT_EQ(menu.SubviewCount(), 3u);
    // The checks below go on using menu, so they rely on the second entry running the same scene
    // object.
    Reenter();
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_EQ(menu.SubviewCount(), 1u) << "the menu alone";
    EXPECT_EQ(counter->fired, 0);
    // The button's parent is the layer that receives its touches, so its registration shows
    // whether the menu answers taps once the dialogs are gone.
    const auto* buttons =
        dynamic_cast<engine::Layer*>(Button(menu, MakeMenuHandler(&MenuUIController::onQuit))->Parent());
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(ui_testbed::TouchRegistered(buttons)) << "the menu takes taps again";
}

TEST_F(MenuSceneTest, ANewGameQueuesTheRunsTasksTheFirstMapAndTheRenderTasks) {
    Launches(5);
    ListTheMap();
    MenuScene& menu = Enter();
    gDialogMgr.CloseAll();
    // What the run's shared tasks are, from a game object of its own.
    LoadTaskExecutor shared;
    iGame other;
    // A separate game object fills this list, so the run's own game still has its shared tasks to
    // queue when the button is pressed.
    other.finishLoading(&shared);
    Lines expected = Queued(shared);
    ASSERT_FALSE(expected.empty());
    expected.push_back("LoadMap " + kMap + " new");

    Press(menu, MakeMenuHandler(&MenuUIController::onNewGame));
    auto* loading = TopAs<DialogController_Loading>();
    ASSERT_NE(loading, nullptr);
    Lines queued = Queued(*loading);
    // The queue is the shared tasks, then the map, then four render tasks: 20 shared tasks would
    // make 21 expected lines and 25 queued.
    ASSERT_EQ(queued.size(), expected.size() + 4);
    const Lines render(queued.end() - 4, queued.end());
    // Cuts off the four render tasks, so that the rest can be compared line by line.
    queued.resize(expected.size());
    EXPECT_EQ(queued, expected);
    const std::vector<const LoadTask*> tasks = loading->QueuedTasks();
    // Describe has no wording for render tasks, so they are checked in order by class, starting
    // four from the end.
    const size_t first = tasks.size() - 4;
    EXPECT_NE(dynamic_cast<const LoadTask_PrepareRenderList*>(tasks[first]), nullptr);
    EXPECT_NE(dynamic_cast<const LoadTask_PuzzleRender*>(tasks[first + 1]), nullptr);
    EXPECT_NE(dynamic_cast<const LoadTask_BirdviewRender*>(tasks[first + 2]), nullptr);
    EXPECT_NE(dynamic_cast<const LoadTask_FullPrerender*>(tasks[first + 3]), nullptr);
    EXPECT_EQ(menu.SubviewCount(), 2u) << "the loading dialog over the menu";
}

TEST_F(MenuSceneTest, WhenTheNewGameHasLoadedTheWorldScreenTakesTheMenusPlace) {
    Launches(5);
    ListTheMap();
    // The reader has to be in place before the loading dialog reaches the map's task, which
    // happens in the frames run below.
    ReadsAWorld();
    LoadTaskExecutor scratch;
    // Puts the run's shared tasks into an executor that this test does not step, before the button
    // fills the loading dialog's own queue.
    Game().finishLoading(&scratch);
    MenuScene& menu = Enter();
    gDialogMgr.CloseAll();
    Press(menu, MakeMenuHandler(&MenuUIController::onNewGame));
    ASSERT_NE(TopAs<DialogController_Loading>(), nullptr);
    engine::Director& director = engine::Director::Instance();
    // Stops as soon as the menu is no longer the running scene; the limit of 120 frames keeps a
    // load that never finishes from hanging the test.
    for (int frame = 0; frame < 120 && director.RunningScene() == &menu; ++frame) Frame();
    EXPECT_EQ(director.RunningScene(), WorldScene::scene());
    EXPECT_TRUE(Game().Started()) << "the world screen's entry starts the game";
    EXPECT_TRUE(Game().IsNewGame());
    EXPECT_TRUE(gDialogMgr.IsEmpty());
}

TEST_F(MenuSceneTest, ANewGameWithNoMapSaysSoAndStartsNothing) {
    Launches(5);
    MenuScene& menu = Enter();
    // With the notice closed, the one dialog counted at the end can only be the message.
    gDialogMgr.CloseAll();
    Press(menu, MakeMenuHandler(&MenuUIController::onNewGame));
    auto* message = TopAs<DialogController_Text>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Text(), gTextMgr[L"MSG_NO_MAPS"]);
    EXPECT_NE(ViewOf<DialogView_Text>(message), nullptr) << "shown over the menu";
    EXPECT_EQ(DialogController_Loading::Alive(), 0);
    EXPECT_EQ(gDialogMgr.OpenCount(), 1u);
}

TEST_F(MenuSceneTest, TheLighterArtHoldsTheRunToTheTwoTimesScaleAndStartsTheGame) {
    Launches(5);
    ListTheMap();
    // Opens the range on both sides of 2X, so that the checks after the press show both ends being
    // cut off.
    gDeviceMgr.setSupportedScaleRange(RESOLUTION_1X, RESOLUTION_4X);
    MenuScene& menu = Enter();
    gDialogMgr.CloseAll();
    Press(menu, MakeMenuHandler(&MenuUIController::onForce2X));
    EXPECT_TRUE(gDeviceMgr.SupportsScale(RESOLUTION_2X));
    EXPECT_FALSE(gDeviceMgr.SupportsScale(RESOLUTION_4X));
    EXPECT_FALSE(gDeviceMgr.SupportsScale(RESOLUTION_1X));
    auto* loading = TopAs<DialogController_Loading>();
    ASSERT_NE(loading, nullptr);
    // The lines carry texture names and XML paths, so a task for a 4x file fails here and names
    // itself.
    for (const std::string& task : Queued(*loading))
        EXPECT_EQ(task.find("4x"), std::string::npos) << task << ": no 4x art is loaded";
}

TEST_F(MenuSceneTest, TheLoadButtonListsTheSavesToLoadAndQuitAsksTheApplicationToQuit) {
    Launches(5);
    MenuScene& menu = Enter();
    gDialogMgr.CloseAll();
    Press(menu, MakeMenuHandler(&MenuUIController::onLoadGame));
    auto* saves = TopAs<DialogController_Saveload>();
    ASSERT_NE(saves, nullptr);
    EXPECT_FALSE(saves->SaveMode());
    EXPECT_NE(ViewOf<DialogView_Saveload>(saves), nullptr);
    gDialogMgr.CloseAll();

    Press(menu, MakeMenuHandler(&MenuUIController::onCredits));
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    // Read before the quit button is pressed, so that the request seen afterwards is known to come
    // from it.
    EXPECT_FALSE(engine::Application::Instance().QuitRequested());
    Press(menu, MakeMenuHandler(&MenuUIController::onQuit));
    EXPECT_TRUE(engine::Application::Instance().QuitRequested());
}

TEST_F(MenuSceneTest, ARotationRebuildsTheMenuInTheNewOrientationsLayout) {
    Launches(5);
    MenuScene& menu = Enter();
    gDialogMgr.CloseAll();
    // The first button's distance from the top of the window: the two layouts differ there.
    const auto fromTop = [&] {
        // The button is looked up at each call, because the rotation replaces the view and the
        // items in it.
        const engine::Rect r = Button(menu, MakeMenuHandler(&MenuUIController::onNewGame))->ScreenRect();
        // y runs upwards from the bottom, so the distance is the height less the button's middle:
        // 768 - 618 = 150 before the rotation and 1024 - 824 = 200 after it.
        return engine::Director::Instance().DesignSize().height - (r.origin.y + r.size.height * 0.5f);
    };
    EXPECT_FLOAT_EQ(fromTop(), 150.0f);
    // Kept only to compare addresses; it is not dereferenced once the rotation has replaced the
    // layer.
    const engine::Layer* before = menu.Subviews().front().layer.Get();
    engine::Director::Instance().SetDesignSize(engine::Size{768, 1024});
    engine::Director::Instance().NotifyScreenChanged();
    EXPECT_NE(menu.Subviews().front().layer.Get(), before);
    EXPECT_EQ(menu.Subviews().front().layer->GetContentSize(), (engine::Size{768, 1024}));
    EXPECT_FLOAT_EQ(fromTop(), 200.0f) << "the upright layout";
    // Checked after the rotation, so the label has to come back with the rebuilt view.
    ASSERT_NE(menu.Controller().DebugLabel(), nullptr);
    EXPECT_EQ(menu.Controller().DebugLabel()->GetString(), engine::Application::Instance().Version());
}

}  // namespace

// A visit's question asked by the rules and answered on the screen: the dwelling's
// yes/no question and its notice are shown by the message dialogs' views and answered
// by tapping their buttons, and the visit goes on as when a test answers them.
#include <gtest/gtest.h>

#include "UiTestBed.h"
#include "objects/VisitTestBed.h"
#include "platform/FileUtils.h"
#include "platform/engine/SpriteFrameCache.h"
#include "support/EngineReset.h"
#include "support/FakeDevice.h"
#include "ui/DialogViews.h"
#include "ui/MessageDialogs.h"
#include "ui/SceneWithSubviews.h"

namespace {

using engine::MakeMenuHandler;
using engine::MakeRef;
using engine::RefPtr;

// Runs the rules' visit fixture with a real screen in front. The visit's own setup comes first and
// its teardown last, so the presenter installed here is stacked on the scripted one and removed
// before it.
class VisitOnScreen : public testing_support::VisitTest {
protected:
    void SetUp() override {
        VisitTest::SetUp();
        testing_support::ResetEngine();
        engine::Director::Instance().SetDesignSize(engine::Size{800, 600});
        // Time comes from the fixture's manual clock. The scheduler keeps a pointer to it, so
        // TearDown clears that pointer before the clock is destroyed.
        engine::Scheduler::Instance().SetClock(&clock);
        platform::FileUtils::Instance().AddResourceRoot(VD_GENERATED_DIR);
        testing_support::ProbeFakeDevice(1024, 768, 4096);
        ASSERT_TRUE(engine::SpriteFrameCache::Instance().AddSpriteFramesWithFile("sprites/ipad.plist"));
        // Over the scripted dialogs: the screen answers now.
        AddMessageDialogViews(views);
        views.Install();
        scene = MakeRef<SceneWithSubviews>();
        RefPtr<ui_testbed::TestView> screen = MakeRef<ui_testbed::TestView>("screen", engine::Size{800, 600});
        RefPtr<engine::Layer> layer = screen->ReloadNode();
        scene->PushSubview(layer.Get(), screen.Get());
        engine::Director::Instance().RunWithScene(scene.Get());
        // Makes the scene the running one before any dialog is opened, as dialogs are shown on the
        // running scene.
        engine::Director::Instance().StepFrame();

        testing_support::SetCreature(CREAT_PEASANT, {.level = 1, .growth = 12, .power = 10});
        hut = Proto<iVisCnstT_Dwelling>(L"hut", CREAT_PEASANT);
    }
    void TearDown() override {
        // Closes any dialog a failed test left open and puts the previous presenter back, while
        // the engine and the scene still exist.
        views.Uninstall();
        testing_support::ResetEngine();
        engine::Scheduler::Instance().SetClock(nullptr);
        engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
        gDeviceMgr.Reset();
        VisitTest::TearDown();
    }
    template <class View>
    View* Shown() const {
        // Gives null both when no dialog is open and when the top one is shown by another view
        // type, so the tests' null check also proves which dialog came up.
        return gDialogMgr.Top() ? dynamic_cast<View*>(views.ViewOf(*gDialogMgr.Top())) : nullptr;
    }

    platform::ManualClock clock;
    DialogViews views;
    RefPtr<SceneWithSubviews> scene;
    iVisCnstT* hut = nullptr;
};

TEST_F(VisitOnScreen, TheDwellingsQuestionAndNoticeAreAnsweredByTappingThem) {
    auto* dwelling = Place<iVisCnst_Dwelling>(hut);
    ASSERT_NE(dwelling, nullptr);
    dwelling->SetStock(12);
    // Starts the knight with an empty army, so that the 12 peasants counted at the end can come
    // from this visit alone.
    knight->ResetArmy();
    dwelling->Activate(knight, true);

    auto* question = Shown<DialogView_YesNo>();
    ASSERT_NE(question, nullptr) << "the rules' question is on the screen";
    EXPECT_EQ(question->TextLabel()->GetString(), "Will the peasants join?");
    EXPECT_EQ(question->SmallLabel()->GetString(), "12");
    // The button is found by its handler and not by a position, so moving it in the layout does
    // not break the test.
    ui_testbed::TapOn(ui_testbed::ItemWithHandler(question->Panel(), MakeMenuHandler(&DialogView_YesNo::onYes)));

    // No frame step is needed in between: the tap closes the question, its callback continues the
    // visit, and the visit opens the notice at once.
    auto* notice = Shown<DialogView_Glyph>();
    ASSERT_NE(notice, nullptr) << "the yes opens the notice";
    EXPECT_EQ(notice->TextLabel()->GetString(), "12 peasants join you");
    EXPECT_EQ(dwelling->Stock(), 12) << "they join when the notice closes";
    ui_testbed::TapOn(ui_testbed::ItemWithHandler(notice->Panel(), MakeMenuHandler(&DialogViewController::onOk)));

    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_EQ(scene->SubviewCount(), 1u);
    // Closing the notice moves the whole stock of 12 from the dwelling to the army.
    EXPECT_EQ(dwelling->Stock(), 0);
    EXPECT_EQ(knight->Army().CreatureCount(CREAT_PEASANT), 12);
}

TEST_F(VisitOnScreen, AQuestionAnsweredNoLeavesTheDwellingAsItWas) {
    auto* dwelling = Place<iVisCnst_Dwelling>(hut);
    ASSERT_NE(dwelling, nullptr);
    dwelling->SetStock(5);
    dwelling->Activate(knight, true);
    auto* question = Shown<DialogView_YesNo>();
    ASSERT_NE(question, nullptr);
    ui_testbed::TapOn(ui_testbed::ItemWithHandler(question->Panel(), MakeMenuHandler(&DialogView_YesNo::onNo)));
    // Answering no ends the visit without a notice, so the stack must be empty straight after the
    // tap.
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_EQ(dwelling->Stock(), 5);
    EXPECT_EQ(knight->Army().CreatureCount(CREAT_PEASANT), 0);
}

}  // namespace

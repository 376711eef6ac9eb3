// The loading scene: the logo's letters catching up with the start-up queue after each
// task, one seeded click per letter, the tasks paced 0.1 s apart from the end of the
// entry transition, the cursor on the next letter, a rotation that starts the logo
// again, and the logo twice as large and still centred on a retina tablet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ScreensTestBed.h"
#include "game/LoadTask.h"
#include "platform/FakeHost.h"
#include "platform/GlLimits.h"
#include "platform/engine/Director.h"
#include "platform/engine/Texture2D.h"

namespace {

using Counts = std::vector<int>;

// The controller is handed each task as a bare pointer and the test keeps none, so runs are
// counted through a reference into the fixture, which has to outlive the task.
class CountingTask : public LoadTask {
public:
    explicit CountingTask(int& runs) : m_runs(runs) {}
    void execute() override { ++m_runs; }

private:
    int& m_runs;
};

// The completion callback's target.
class Finish : public engine::Object {
public:
    void Done() { ++calls; }
    int calls = 0;
};

// The tests drive the scene by hand on a clock that they advance themselves. Start queues the
// tasks and sets the scene running, the first StepFrame completes the entry and runs the first
// task, and a Tenth after it runs one more. One step past the last task the queue is found empty
// and the completion callback fires. Results are read from runs, finish->calls, the controller's
// letters and the recorded audio calls.
class LoadingSceneTest : public screens_testbed::ScreensTest {
protected:
    // The scene running with the tasks queued, its entry not yet finished.
    LoadingScene& Start(int tasks) {
        LoadingScene* scene = LoadingScene::scene();
        // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and does not
        // compile in a function that returns a reference.
        EXPECT_NE(scene, nullptr);
        LoadinGameController& controller = scene->Controller();
        for (int i = 0; i < tasks; ++i) controller.addTask(new CountingTask(runs));
        // The tasks and the callback are in place before the scene runs, since the very next frame
        // already executes a task.
        controller.completionTarget = finish.Get();
        controller.completionFunction = engine::MakeCallFunc(&Finish::Done);
        engine::Director::Instance().RunWithScene(scene);
        return *scene;
    }
    // The time passes by a step and the next frame runs.
    void Tenth() {
        // The clock moves before the frame, because the frame is what acts on the time that has
        // passed.
        clock.Advance(0.1);
        engine::Director::Instance().StepFrame();
    }
    // The click sounds played, by their number.
    Counts Clicks() {
        Counts out;
        // A call that starts with this prefix followed by 3 gives 3, as stoi stops at the first
        // character that is not a digit. Matching at position 0 leaves out the PreloadEffect calls
        // for the same sounds.
        const std::string prefix = "PlayEffect sounds/keyboard";
        for (const std::string& call : Audio().Calls())
            if (call.rfind(prefix, 0) == 0) out.push_back(std::stoi(call.substr(prefix.size())));
        return out;
    }
    // Counts the sprites themselves, so that the controller's own LettersShown can be checked
    // against what is on view.
    static int Visible(const LoadinGameController& controller) {
        int shown = 0;
        for (int i = 0; i < LoadinGameController::kLetterCount; ++i) shown += controller.Letter(i)->IsVisible() ? 1 : 0;
        return shown;
    }

    int runs = 0;
    // The reference held here keeps the callback's target alive for the whole test.
    engine::RefPtr<Finish> finish = engine::MakeRef<Finish>();
};

struct Progress {
    int tasks;
    Counts letters;  // shown after each task
};

class LoadingLetters : public LoadingSceneTest, public ::testing::WithParamInterface<Progress> {};

TEST_P(LoadingLetters, CatchUpWithTheQueueEachWithASeededClick) {
    const Progress& p = GetParam();
    // Seeded before the scene starts, because the clicks draw from lrand48; the same seed further
    // down replays the sequence.
    srand48(20240617);
    LoadinGameController& controller = Start(p.tasks).Controller();
    Counts shown;
    engine::Director::Instance().StepFrame();  // the entry: the first task
    shown.push_back(controller.LettersShown());
    EXPECT_EQ(Visible(controller), controller.LettersShown());
    // Starts at 1, since the entry frame has already run the first task.
    for (int step = 1; step < p.tasks; ++step) {
        Tenth();
        shown.push_back(controller.LettersShown());
        EXPECT_EQ(Visible(controller), controller.LettersShown()) << "step " << step;
    }
    EXPECT_EQ(shown, p.letters);
    EXPECT_EQ(runs, p.tasks);
    EXPECT_EQ(finish->calls, 0) << "the queue is found empty one step later";
    Tenth();
    EXPECT_EQ(finish->calls, 1);

    // One click per letter, drawn from the same generator in order: 1 + r / 2^29.
    srand48(20240617);
    Counts expected;
    // lrand48 gives 0 to 2^31 - 1, so the shift leaves 0 to 3 and the click is 1 to 4; a draw of
    // 2^30, for example, gives 3. The lists match only if the scene draws exactly once per letter
    // and nothing else draws in between.
    for (int i = 0; i < LoadinGameController::kLetterCount; ++i) expected.push_back(1 + (lrand48() >> 29));
    EXPECT_EQ(Clicks(), expected);
    EXPECT_FALSE(controller.Cursor()->IsVisible()) << "no cursor once the logo is whole";
}

// The rows are 10 * done / tasks rounded up. With 4 tasks that is 2.5, 5, 7.5 and 10, hence 3, 5,
// 8 and 10; with 3 tasks, 3.3 gives 4 and 6.7 gives 7.
INSTANTIATE_TEST_SUITE_P(Queues, LoadingLetters,
                         ::testing::Values(Progress{5, {2, 4, 6, 8, 10}}, Progress{3, {4, 7, 10}}, Progress{1, {10}},
                                           Progress{10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, Progress{4, {3, 5, 8, 10}}),
                         [](const ::testing::TestParamInfo<Progress>& info) {
                             return std::to_string(info.param.tasks) + "Tasks";
                         });

TEST_F(LoadingSceneTest, TheEntryStartsTheMusicAndTheFirstTaskThenOneTaskATenthOfASecond) {
    LoadingScene& scene = Start(3);
    EXPECT_EQ(runs, 0) << "nothing before the entry";
    engine::Director::Instance().StepFrame();
    EXPECT_EQ(Audio().Music(), "music/menu.mp3");
    EXPECT_TRUE(Audio().MusicLoops());
    EXPECT_EQ(runs, 1);
    for (int k = 1; k <= 5; ++k) {
        const std::string preload = "PreloadEffect sounds/keyboard" + std::to_string(k) + ".wav";
        EXPECT_NE(std::find(Audio().Calls().begin(), Audio().Calls().end(), preload), Audio().Calls().end()) << k;
    }
    // Frames shorter than the step run nothing more.
    for (int frame = 0; frame < 5; ++frame) {
        // Five such frames add up to about 0.083 s, still short of the 0.1 s step.
        clock.Advance(1.0 / 60.0);
        engine::Director::Instance().StepFrame();
    }
    EXPECT_EQ(runs, 1);
    // Adds the remaining 0.017 s or so, and a millisecond more so that rounding cannot leave the
    // step just short.
    clock.Advance(0.1 - 5.0 / 60.0 + 0.001);
    engine::Director::Instance().StepFrame();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(scene.Controller().TasksLeft(), 1u);
}

TEST_F(LoadingSceneTest, TheCursorStandsOnTheNextLetterAndBlinks) {
    LoadinGameController& controller = Start(5).Controller();
    engine::Director::Instance().StepFrame();
    ASSERT_EQ(controller.LettersShown(), 2);
    const engine::Sprite* cursor = controller.Cursor();
    // With two letters shown the next one has index 2.
    EXPECT_EQ(cursor->GetPosition(), controller.Letter(2)->GetPosition());
    EXPECT_GT(cursor->NumberOfRunningActions(), 0u) << "it blinks";
    // The letters stand in a row from the left, each after the one before.
    for (int i = 1; i < LoadinGameController::kLetterCount; ++i) {
        const engine::Sprite* before = controller.Letter(i - 1);
        // A letter's position is its left edge, so adding its width gives the place of the next.
        EXPECT_FLOAT_EQ(controller.Letter(i)->GetPosition().x,
                        before->GetPosition().x + before->GetContentSize().width);
        EXPECT_FLOAT_EQ(controller.Letter(i)->GetPosition().y, controller.Root()->GetContentSize().height * 0.5f);
    }
    // Drawn from the logo's own sheet, pixel for pixel.
    const engine::SpriteFrame* frame = controller.Letter(0)->GetSpriteFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTexture()->TexParameters().magFilter, engine::Texture2D::kNearest);
    EXPECT_NE(frame->GetTexture()->Path().find("splashscreen-hd"), std::string::npos) << frame->GetTexture()->Path();
}

TEST_F(LoadingSceneTest, ARotationStartsTheLogoAgainAndTheNextStepShowsItWithItsClicks) {
    LoadinGameController& controller = Start(5).Controller();
    engine::Director::Instance().StepFrame();
    Tenth();
    ASSERT_EQ(controller.LettersShown(), 4);
    // Drops the four clicks already recorded, so that the count at the end covers only those after
    // the rotation.
    Audio().ClearCalls();
    // The new size is set before the notification, as the logo is laid out again from it.
    engine::Director::Instance().SetDesignSize(engine::Size{600, 800});
    engine::Director::Instance().NotifyScreenChanged();
    EXPECT_EQ(controller.LettersShown(), 0);
    EXPECT_EQ(Visible(controller), 0);
    EXPECT_EQ(controller.Root()->GetContentSize(), (engine::Size{600, 800}));
    EXPECT_EQ(controller.Cursor()->GetPosition(), controller.Letter(0)->GetPosition());
    Tenth();
    // The rotation does not restart the queue: this step runs the third of five tasks, so 10 * 3 /
    // 5 = 6 letters appear at once.
    EXPECT_EQ(controller.LettersShown(), 6);
    EXPECT_EQ(Visible(controller), 6);
    EXPECT_EQ(Clicks().size(), 6u) << "each letter shown again clicks again";
}

TEST_F(LoadingSceneTest, OnARetinaTabletTheLogoIsTwiceAsLargeAndStillCentred) {
    // The letters' widths on a plain screen first.
    float plain = 0;
    {
        // The inner scope ends this reference before the scene is purged below.
        LoadinGameController& controller = Start(1).Controller();
        engine::Director::Instance().StepFrame();
        EXPECT_FALSE(controller.DoubleSize());
        plain = controller.LettersWidth();
        ASSERT_GT(plain, 0.0f);
    }
    testing_support::ResetEngine();
    // Makes the second Start build its scene anew, for the tablet, instead of meeting the one laid
    // out for the plain screen.
    LoadingScene::purge();
    engine::Director::Instance().SetDesignSize(engine::Size{1024, 768});
    platform::FakeHost tablet;
    tablet.screenWidth = 2048;
    tablet.screenHeight = 1536;
    tablet.dpi = 264;
    tablet.tablet = true;
    tablet.ramSize = 4e6;
    {
        // The fake host is needed only while the device is probed; the manager keeps what it read
        // after the scope ends.
        platform::ScopedHost installed(tablet);
        gDeviceMgr.Probe();
    }
    ASSERT_TRUE(gDeviceMgr.IsRetina() && gDeviceMgr.IsTablet());
    LoadinGameController& controller = Start(1).Controller();
    engine::Director::Instance().StepFrame();
    EXPECT_TRUE(controller.DoubleSize());
    EXPECT_FLOAT_EQ(controller.LettersWidth(), 2 * plain);
    EXPECT_FLOAT_EQ(controller.Letter(0)->GetScale(), 2.0f);
    const float left = controller.Letter(0)->GetPosition().x;
    // The doubled logo is 2 * plain wide and centred on 512, half of 1024, so it begins at 512 -
    // plain. A plain width of 200 would put it from 312 to 712.
    EXPECT_FLOAT_EQ(left, 512.0f - plain);
    const engine::Rect last = controller.Letter(LoadinGameController::kLetterCount - 1)->ScreenRect();
    EXPECT_NEAR(last.origin.x + last.size.width, 512.0f + plain, 0.01f) << "as far right of the middle as left";
}

}  // namespace

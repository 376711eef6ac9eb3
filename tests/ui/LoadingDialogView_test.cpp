// The loading dialog's view over its model on a manual clock: the bar follows the
// model's progress (0 of 100, then 1 of 5 up to 5 of 5 for five tasks), the view leaves
// the modal stack when the model closes, before the completion callback, and nothing
// closes it by a tap. Its picture, drawn off-screen by the engine renderer from the bundled layout of each
// idiom, shows the panel and the bar's share over its track.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "UiTestBed.h"
#include "game/LoadTask.h"
#include "game/LoadingDialog.h"
#include "platform/render/OffscreenRenderer.h"
#include "ui/LoadingDialogView.h"

namespace {

using engine::MakeRef;
using engine::RefPtr;
using RgbaImage = render::Image;

// A task that writes down that it ran.
class NoteTask : public LoadTask {
public:
    // The log is held by reference and must outlive the task; here it is a member of the fixture,
    // which closes its dialogs in TearDown before its members go.
    NoteTask(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void execute() override { m_log.push_back(m_name); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// The completion callback's target: what the modal stack held when it ran.
class Completion : public engine::Object {
public:
    // The count is taken inside the callback, because by the time the test looks, a view that left
    // late would be gone as well. Without a scene it records 0, which the test's expected 1 would
    // catch.
    void Done() {
        ran = true;
        subviewsAtCallback = scene ? scene->SubviewCount() : 0;
    }
    // A plain pointer that owns nothing: the fixture's RefPtr keeps the scene alive, and being
    // declared before the completion it is destroyed after it.
    SceneWithSubviews* scene = nullptr;
    bool ran = false;
    size_t subviewsAtCallback = 0;
};

class LoadingDialogView : public ui_testbed::BundledUiTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        BundledUiTest::SetUp();
        // The idiom is set before any view is built, so that the layouts are chosen for it from
        // the start.
        UseIdiom(GetParam());
        AddLoadingDialogView(views);
        scene = MakeRef<SceneWithSubviews>();
        RefPtr<ui_testbed::TestView> screen = MakeRef<ui_testbed::TestView>("screen", engine::Size{800, 600});
        // The screen's own layer goes in first and gives the scene a base count of 1; with the
        // loading dialog open the count is 2.
        RefPtr<engine::Layer> layer = screen->ReloadNode();
        scene->PushSubview(layer.Get(), screen.Get());
        Run(scene.Get());
        completion.scene = scene.Get();
    }
    // Dialogs left open are closed while the fixture's members still exist, since their models
    // point at the completion and their tasks at the list of names.
    void TearDown() override {
        offscreen.reset();
        gDialogMgr.CloseAll();
        BundledUiTest::TearDown();
    }
    // The model of five tasks opened on the dialog manager, its timer armed.
    DialogView_Loading* OpenFive() {
        // The order matters: tasks and completion are set while the model is still ours, DoModal
        // then takes it over, and from there on only the returned pointer may be used.
        auto model = std::make_unique<DialogController_Loading>();
        for (int i = 1; i <= 5; ++i) model->addTask(new NoteTask(ran, "task " + std::to_string(i)));
        model->completionTarget = &completion;
        model->completionFunction = engine::MakeCallFunc(&Completion::Done);
        auto* opened = static_cast<DialogController_Loading*>(gDialogMgr.DoModal(std::move(model)));
        // The view is fetched before Open() starts the model, so a test can look at the bar while
        // no task has run. The result is null if the manager made no view of this type, which the
        // callers assert.
        auto* view = dynamic_cast<DialogView_Loading*>(views.ViewOf(*opened));
        opened->Open();
        return view;
    }
    // Draws the scene at 800 x 600 and also writes it as a PNG. When rendering fails, the failure
    // is recorded and a blank picture of the same size returned, so the caller's pixel reads stay
    // within the image.
    RgbaImage Picture(const std::string& name) {
        std::string why;
        // The renderer is created at the first picture and kept for later ones until TearDown
        // drops it.
        if (!offscreen) offscreen = render::OffscreenRenderer::Create(&why);
        EXPECT_NE(offscreen, nullptr) << why;
        if (!offscreen) return RgbaImage(800, 600);
        // The background differs from the fills of panel, bar and track by more than the test's
        // tolerance, so a part that was not drawn cannot pass as drawn.
        std::optional<RgbaImage> image = offscreen->Render(*scene, 800, 600, render::Rgba{0x40, 0x60, 0x40, 0xff});
        EXPECT_TRUE(image.has_value());
        if (!image) return RgbaImage(800, 600);
        // The idiom goes into the file name, so the two runs of a test do not overwrite each
        // other's picture.
        const std::string idiom = GetParam() == DeviceMgr::kIdiomLargeScreen ? "pc" : "iphone";
        EXPECT_TRUE(
            render::WritePng(std::string(VD_TEST_OUTPUT_DIR) + "/dialogs/" + name + "-" + idiom + ".png", *image));
        return *image;
    }
    std::unique_ptr<render::OffscreenRenderer> offscreen;

    RefPtr<SceneWithSubviews> scene;
    std::vector<std::string> ran;
    Completion completion;
};

TEST_P(LoadingDialogView, TheBarFollowsTheModelAndTheViewLeavesBeforeTheCompletionCallback) {
    DialogView_Loading* view = OpenFive();
    ASSERT_NE(view, nullptr);
    ProgressBarUILayer* bar = view->ProgressBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->Bar(), nullptr);
    EXPECT_EQ(scene->SubviewCount(), 2u);
    EXPECT_EQ(scene->TopController(), view);
    EXPECT_EQ(bar->Percent(), 0.0f) << "0 of 100 until a task has run";
    EXPECT_FALSE(bar->Bar()->IsVisible());
    const float full = bar->FullSize().width;

    // A tap outside closes nothing.
    ui_testbed::TapAt(5, 5);
    Frame();
    EXPECT_EQ(scene->SubviewCount(), 2u);

    // Starts with the value shown before the first frame; the loop adds only changes, so the list
    // does not depend on how many frames a task takes.
    std::vector<float> shown{bar->Percent()};
    // The modal stack lets go of the view when the model closes, yet the test reads it after that;
    // this reference keeps it alive.
    RefPtr<DialogView_Loading> held(view);
    // The limit of 120 frames turns a model that never finishes into a failed check instead of an
    // endless loop.
    for (int frame = 0; frame < 120 && !completion.ran; ++frame) {
        Frame();
        // The model is tested first because it is null once the dialog has closed. At 3 of 5 the
        // percentage is 60, so the bar must be 0.6 of its full width.
        if (held->Model() && bar->Percent() != shown.back()) {
            shown.push_back(bar->Percent());
            EXPECT_FLOAT_EQ(bar->Bar()->GetContentSize().width, full * bar->Percent() / 100.0f);
            EXPECT_TRUE(bar->Bar()->IsVisible());
        }
    }
    EXPECT_EQ(shown, (std::vector<float>{0, 20, 40, 60, 80, 100})) << "1 of 5 up to 5 of 5";
    EXPECT_EQ(ran, (std::vector<std::string>{"task 1", "task 2", "task 3", "task 4", "task 5"}));
    ASSERT_TRUE(completion.ran);
    EXPECT_EQ(completion.subviewsAtCallback, 1u) << "the view left the stack before the callback";
    EXPECT_EQ(scene->SubviewCount(), 1u);
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_EQ(held->Model(), nullptr);
}

TEST_P(LoadingDialogView, ItsPictureShowsThePanelAndTheBarsShareOverItsTrack) {
    DialogView_Loading* view = OpenFive();
    ASSERT_NE(view, nullptr);
    // Three of the five tasks.
    for (int frame = 0; frame < 120 && ran.size() < 3; ++frame) Frame();
    // One more frame before the bar is read; the assertion after it ends the test unless the bar
    // stands at exactly 60, since the sample points below rely on that share.
    Frame();
    ASSERT_EQ(view->ProgressBar()->Percent(), 60.0f);
    const RgbaImage image = Picture("loading");
    const engine::Rect panel = view->Panel()->ScreenRect();
    const engine::Rect track = view->ProgressBar()->ScreenRect();
    const engine::Rect window{engine::Point{}, engine::Director::Instance().DesignSize()};
    EXPECT_TRUE(panel.origin.x >= 0 && panel.origin.y >= 0 && panel.origin.x + panel.size.width <= window.size.width &&
                panel.origin.y + panel.size.height <= window.size.height);
    // Engine y runs up from the bottom and picture rows run down from the top, so y is turned
    // over: y 0 is row 599 of a picture 600 high. Alpha is left out.
    const auto at = [&](float x, float y) {
        const uint8_t* p = image.At(static_cast<int>(x), image.height - 1 - static_cast<int>(y));
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // Each colour channel may differ by up to 6, so that blending or rounding in the renderer does
    // not fail the test.
    const auto near = [](const std::vector<int>& got, std::vector<int> want) {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > 6) return false;
        return true;
    };
    const float middle = track.origin.y + track.size.height * 0.5f;
    // The atlas painter's fills: panel, bar, track.
    EXPECT_TRUE(near(at(panel.origin.x + 12, panel.origin.y + panel.size.height - 12), {0x2c, 0x2a, 0x48}));
    // The samples at 30 % and 85 % of the track lie well to either side of the bar's end at 60 %,
    // so a small inset of the bar within its track does not matter.
    EXPECT_TRUE(near(at(track.origin.x + track.size.width * 0.3f, middle), {0xc0, 0xa0, 0x40})) << "the bar's 60 %";
    EXPECT_TRUE(near(at(track.origin.x + track.size.width * 0.85f, middle), {0x1c, 0x1c, 0x2c}))
        << "the track beyond it";
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, LoadingDialogView,
                         ::testing::Values(DeviceMgr::kIdiomLargeScreen, DeviceMgr::kIdiomPhone),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // The suffix becomes part of the test's name, where the framework
                             // takes only letters, digits and underscores.
                             return info.param == DeviceMgr::kIdiomLargeScreen ? "Large" : "Phone";
                         });

}  // namespace

// Scroll views: the content offset stays between the limits (content that fits stays
// at its start), every change reaches the delegate, touches drag the content along the
// view's direction, an animated change glides there on the clock, and a paged view
// settles on pages and reports the page it shows.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Clock.h"
#include "platform/engine/ActionManager.h"
#include "platform/engine/AutoreleasePool.h"
#include "platform/engine/Director.h"
#include "platform/engine/MouseDispatcher.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/TouchDispatcher.h"

namespace {

using engine::MakeRef;
using engine::Node;
using engine::PagedScrollView;
using engine::Point;
using engine::RefPtr;
using engine::ScrollView;
using engine::Size;

// One object serves both delegate interfaces. The offset is read back from the view inside the
// callback, so what is stored is the position the view shows at that moment; a view that notified
// before moving its content would record the old value.
class Recorder : public engine::ScrollViewDelegate, public engine::PagedScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->GetContentOffset()); }
    void scrollViewDidChangePage(PagedScrollView*, int page) override { pages.push_back(page); }
    std::vector<Point> offsets;
    std::vector<int> pages;
};

class ScrollViews : public ::testing::Test {
protected:
    // The Director runs against a manual clock, so time moves only through Frame. The reset comes
    // first because these are singletons that an earlier test in the same process may have used.
    void SetUp() override {
        Reset();
        engine::Director::Instance().SetDesignSize(Size{400, 300});
        engine::Scheduler::Instance().SetClock(&clock);
        scene = engine::Scene::Create();
        engine::Director::Instance().RunWithScene(scene.Get());
        Frame();
    }
    // Runs before the fixture's members are destroyed, so the clock and recorder, both handed out
    // as raw pointers, still exist while the engine is reset.
    void TearDown() override { Reset(); }
    static void Reset() {
        engine::Director::Instance().Reset();
        engine::AutoreleasePool::Instance().Drain();
        engine::ActionManager::Instance().Reset();
        engine::Scheduler::Instance().Reset();
    }
    // The clock has to move before the step, or the step would see no time pass. At the default of
    // 1/60 s, thirty calls cover half a second.
    void Frame(double seconds = 1.0 / 60.0) {
        clock.Advance(seconds);
        engine::Director::Instance().StepFrame();
    }
    // A 100 x 50 view at (50, 50) of the screen over content of the given size.
    template <class View = ScrollView>
    RefPtr<View> Make(const Size& content) {
        // The recorder is attached from here on, so offsets that a test sets as its starting point
        // are recorded too. Tests that compare the list clear it first.
        RefPtr<Node> container = Node::Create();
        container->SetContentSize(content);
        RefPtr<View> view = View::Create(Size{100, 50}, container.Get());
        view->SetPosition(Point{50, 50});
        view->SetDelegate(&recorder);
        scene->AddChild(view.Get());
        return view;
    }
    // A drag in the screen's drawing coordinates.
    static void Drag(const Point& from, const Point& to) {
        // Touches arrive with y counted from the top, hence 300 (the design height) minus y: a
        // drawing point (80, 60) is sent as (80, 240). The same id ties the three calls into one
        // touch, and the end repeats the last position, so the whole distance is covered by the
        // single move.
        engine::TouchDispatcher& touches = engine::Director::Instance().GetTouchDispatcher();
        touches.handleTouchesBegin({{1, Point{from.x, 300 - from.y}}});
        touches.handleTouchesMove({{1, Point{to.x, 300 - to.y}}});
        touches.handleTouchesEnd({{1, Point{to.x, 300 - to.y}}});
    }

    platform::ManualClock clock;
    RefPtr<engine::Scene> scene;
    Recorder recorder;
};

// One row of the table: an offset asked for and the one the view should keep. The name becomes
// part of the test's name, so it must be unique and made of letters, digits or underscores.
struct Limits {
    const char* name;
    ScrollView::Direction direction;
    Size content;
    Point asked;
    Point kept;
};

class ScrollLimits : public ScrollViews, public ::testing::WithParamInterface<Limits> {};

TEST_P(ScrollLimits, TheOffsetStaysWithinTheLimits) {
    const Limits& c = GetParam();
    RefPtr<ScrollView> view = Make(c.content);
    view->SetDirection(c.direction);
    view->SetContentOffset(c.asked);
    EXPECT_EQ(view->GetContentOffset(), c.kept);
}

// The far limit is view size minus content size: 50 - 300 = -250, so -900 is kept as -250. A
// 20-high content gets 50 - 20 = 30. In the 400-wide rows x could go as far as 100 - 400 = -300,
// so -50 is dropped in the vertical row for its direction alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollLimits,
    ::testing::Values(
        // 100 x 50 view: the far end of a 300-high content is 50 - 300.
        Limits{"WithinTheRange", ScrollView::Direction::kVertical, Size{100, 300}, Point{0, -100}, Point{0, -100}},
        Limits{"PastTheTop", ScrollView::Direction::kVertical, Size{100, 300}, Point{0, -900}, Point{0, -250}},
        Limits{"PastTheBottom", ScrollView::Direction::kVertical, Size{100, 300}, Point{0, 40}, Point{0, 0}},
        Limits{"XDoesNotScrollVertically", ScrollView::Direction::kVertical, Size{400, 300}, Point{-50, -10},
               Point{0, -10}},
        Limits{"BothWays", ScrollView::Direction::kBoth, Size{400, 300}, Point{-50, -10}, Point{-50, -10}},
        // Content lower than the view shows its top at the view's top.
        Limits{"ShortContentStaysAtTheTop", ScrollView::Direction::kVertical, Size{100, 20}, Point{0, 0}, Point{0, 30}},
        Limits{"NarrowContentStaysLeft", ScrollView::Direction::kHorizontal, Size{60, 50}, Point{40, 0}, Point{0, 0}}),
    [](const ::testing::TestParamInfo<Limits>& info) { return std::string(info.param.name); });

TEST_F(ScrollViews, DraggingMovesTheContentAlongTheDirectionAndTellsTheDelegate) {
    RefPtr<ScrollView> view = Make(Size{100, 300});
    view->SetDirection(ScrollView::Direction::kVertical);
    view->SetContentOffset(Point{0, -250});
    recorder.offsets.clear();
    // -250 + 30 = -220. One move yields exactly one report.
    Drag(Point{80, 60}, Point{120, 90});  // up by 30, and sideways, which does not count
    EXPECT_EQ(view->GetContentOffset(), (Point{0, -220}));
    EXPECT_EQ(recorder.offsets, (std::vector<Point>{Point{0, -220}}));
    // 440 up would give -220 + 440 = 220, which is cut to 0.
    Drag(Point{80, 60}, Point{80, 500});
    EXPECT_EQ(view->GetContentOffset(), (Point{0, 0})) << "stops at the limit";

    Drag(Point{10, 10}, Point{10, 40});  // outside the view
    EXPECT_EQ(view->GetContentOffset(), (Point{0, 0}));
    view->SetVisible(false);
    // From 0 this drag would lead to -50, well inside the range, so only the hidden state holds
    // the content still.
    Drag(Point{80, 60}, Point{80, 10});
    EXPECT_EQ(view->GetContentOffset(), (Point{0, 0})) << "a hidden view takes no touches";
}

TEST_F(ScrollViews, ContentThatFitsTakesNoTouches) {
    RefPtr<ScrollView> view = Make(Size{100, 50});
    EXPECT_FALSE(view->CanScroll());
    // In drawing coordinates the touch is at (80, 80), inside the view, so it is refused because
    // nothing can scroll and not because it misses.
    EXPECT_FALSE(view->ccTouchBegan(MakeRef<engine::Touch>(0, Point{80, 220}).Get()));
}

TEST_F(ScrollViews, AnAnimatedOffsetGlidesThereAndTellsTheDelegateEachFrame) {
    RefPtr<ScrollView> view = Make(Size{100, 300});
    view->SetContentOffset(Point{0, -250});
    recorder.offsets.clear();
    view->SetContentOffset(Point{0, -50}, true);
    EXPECT_TRUE(view->IsAnimating());
    // Asking for an animated change moves nothing yet; the first movement needs a frame.
    EXPECT_EQ(view->GetContentOffset(), (Point{0, -250}));
    // The count bounds the wait, so a glide that never ends fails the next check instead of
    // hanging the run.
    for (int i = 0; i < 30 && view->IsAnimating(); ++i) Frame();
    EXPECT_FALSE(view->IsAnimating());
    EXPECT_EQ(view->GetContentOffset(), (Point{0, -50}));
    // This must be an ASSERT, since back() on an empty vector is undefined.
    ASSERT_GE(recorder.offsets.size(), 3u) << "the frames on the way";
    EXPECT_EQ(recorder.offsets.back(), (Point{0, -50}));
    for (size_t i = 1; i < recorder.offsets.size(); ++i) EXPECT_GE(recorder.offsets[i].y, recorder.offsets[i - 1].y);
}

TEST_F(ScrollViews, TheWheelScrollsTheViewUnderTheCursor) {
    RefPtr<ScrollView> view = Make(Size{100, 300});
    view->SetContentOffset(Point{0, -100});
    // The event is given to the view directly, without the dispatcher. Its y is flipped as in
    // Drag, so it lies at (80, 60), while the later one at (300, 20) is outside and is left
    // unclaimed.
    engine::MouseEvent over{Point{80, 300 - 60}, 0, 1};  // one step away from oneself
    EXPECT_TRUE(view->ccScrollWheel(over));
    EXPECT_EQ(view->GetContentOffset(), (Point{0, -100 - ScrollView::kWheelStep}));
    engine::MouseEvent elsewhere{Point{300, 20}, 0, 1};
    EXPECT_FALSE(view->ccScrollWheel(elsewhere));
}

TEST_F(ScrollViews, APagedViewSettlesOnPagesAndReportsTheOneItShows) {
    RefPtr<PagedScrollView> view = Make<PagedScrollView>(Size{400, 50});
    view->SetPageDelegate(&recorder);
    EXPECT_EQ(view->PageCount(), 4);
    EXPECT_EQ(view->CurrentPage(), 0);
    // Page n rests at x = -100 * n. Letting go at -30 goes on to -100, although less than half a
    // page was dragged, so the view does not simply round to the nearest page. From there, letting
    // go at -110 returns to -100 and reports no page.
    Drag(Point{120, 60}, Point{90, 60});  // a third of a page to the left: the next page
    for (int i = 0; i < 30 && view->IsAnimating(); ++i) Frame();
    EXPECT_EQ(view->GetContentOffset(), (Point{-100, 0}));
    EXPECT_EQ(view->CurrentPage(), 1);
    Drag(Point{120, 60}, Point{110, 60});  // a tenth: back where it was
    for (int i = 0; i < 30 && view->IsAnimating(); ++i) Frame();
    EXPECT_EQ(view->CurrentPage(), 1);
    // Setting the page without a drag applies at once, so no frames are stepped before the check.
    // The later request for 9 lands on page 3 again and adds no second report.
    view->SetCurrentPage(3);
    EXPECT_EQ(view->GetContentOffset(), (Point{-300, 0}));
    view->SetCurrentPage(9);
    EXPECT_EQ(view->CurrentPage(), 3) << "past the last page is the last";
    EXPECT_EQ(recorder.pages, (std::vector<int>{1, 3})) << "each page once, when it settles";
}

}  // namespace

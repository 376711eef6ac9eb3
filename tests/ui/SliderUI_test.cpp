// The slider: a touch on its track picks min + (x - step / 2 - left) / step + 1,
// truncated and kept in range; the bar's width shows the value and it hides at the
// minimum; the step buttons move by one and always tell the delegate; a slider whose
// maximum is not above its minimum holds the minimum and takes no touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestBed.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Scene.h"
#include "ui/SliderUI.h"

namespace {

using engine::MakeRef;
using engine::Point;
using engine::RefPtr;
using engine::Size;

class Listener : public SliderDelegate {
public:
    // The value each change showed the delegate, before the bar was redrawn.
    void sliderDidChanged(SliderUILayer* slider) override {
        values.push_back(slider->Value());
        // The width is read inside the call, so it records what the bar looked like when the
        // delegate was told. That makes the order of telling and redrawing visible to a test.
        barWidths.push_back(slider->Bar()->GetContentSize().width);
    }
    std::vector<int> values;
    std::vector<float> barWidths;
};

class Sliders : public ui_testbed::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene = engine::Scene::Create();
        Run(scene.Get());
        slider = SliderUILayer::create();
        slider->SetContentSize(Size{140, 20});
        slider->SetPosition(Point{0, 0});
        scene->AddChild(slider.Get());
        // A 100-point track from x = 0 and a bar as long.
        for (const char* name : {"background", "ctrl"}) {
            RefPtr<engine::Scale9Sprite> part = engine::Scale9Sprite::Create();
            part->SetContentSize(Size{100, 20});
            part->SetAnchorPoint(Point{0, 0});
            slider->AddChild(part.Get());
            // The slider learns of its parts by name through this call; adding them as children is
            // a separate step. The loop runs in SetUp, so a refused name stops the test before it
            // begins.
            ASSERT_TRUE(slider->onAssignLayoutMember(name, part.Get()));
        }
        slider->SetDelegate(&listener);
    }
    void Range(int min, int max, int value) {
        // The limits go in before the value, which is then judged against the new range. The
        // closing update() redraws the bar without telling the delegate, so tests can count
        // reports from touches and buttons alone.
        slider->SetMin(min);
        slider->SetMax(max);
        slider->SetValue(value);
        slider->update();
    }
    static void Touch(float x, float y = 10) {
        engine::TouchDispatcher& touches = engine::Director::Instance().GetTouchDispatcher();
        // Screen y runs downward from the top of a 600-point window, while the slider lies at the
        // origin with y upward. The default y of 10 is the middle of the 20-point track.
        touches.handleTouchesBegin({{1, Point{x, 600 - y}}});
        touches.handleTouchesEnd({{1, Point{x, 600 - y}}});
    }

    RefPtr<engine::Scene> scene;
    RefPtr<SliderUILayer> slider;
    Listener listener;
};

struct Pick {
    int min, max;
    float x;
    int value;
};

class SliderPicks : public Sliders, public ::testing::WithParamInterface<Pick> {};

TEST_P(SliderPicks, ATouchPicksTheValueUnderIt) {
    const Pick& c = GetParam();
    Range(c.min, c.max, c.min);
    EXPECT_EQ(slider->ValueAt(Point{c.x, 10}), c.value);
}

// At the ends the range takes over: x = 100 gives 9.5 + 1 = 10.5, truncated to 10, and x = -40
// gives -4.5 + 1 = -3.5, raised to 0. With only two values a step is the whole track, so 49 gives
// 0.99, which is 0, and 50 gives exactly 1.
INSTANTIATE_TEST_SUITE_P(Cases, SliderPicks,
                         ::testing::Values(
                             // Steps of 10 points: 0 + (3 - 5) / 10 + 1 = 0.8 gives 0.
                             Pick{0, 10, 3, 0}, Pick{0, 10, 5, 1}, Pick{0, 10, 14.9f, 1}, Pick{0, 10, 15, 2},
                             Pick{0, 10, 95, 10}, Pick{0, 10, 100, 10}, Pick{0, 10, -40, 0}, Pick{5, 15, 3, 5},
                             Pick{5, 15, 55, 11},
                             // -3 + 0.3 + 1 and -3 + 1.5 + 1: truncated toward zero.
                             Pick{-3, 1, 20, -1}, Pick{-3, 1, 50, 0}, Pick{0, 1, 49, 0}, Pick{0, 1, 50, 1}));

TEST_F(Sliders, TheBarShowsTheValueAndHidesAtTheMinimum) {
    Range(0, 10, 0);
    EXPECT_FALSE(slider->Bar()->IsVisible());
    EXPECT_EQ(slider->FullSize(), (Size{100, 20})) << "the layout's size, taken at the first update";
    Range(0, 10, 10);
    EXPECT_TRUE(slider->Bar()->IsVisible());
    EXPECT_FLOAT_EQ(slider->Bar()->GetContentSize().width, 100);
    Range(0, 10, 4);
    EXPECT_FLOAT_EQ(slider->Bar()->GetContentSize().width, 40);
    EXPECT_FLOAT_EQ(slider->Bar()->GetContentSize().height, 20);
    // The bar is 40 wide at this point. If its full size were measured again at each update, the
    // maximum would now give 40 instead of 100.
    Range(0, 10, 10);
    EXPECT_FLOAT_EQ(slider->Bar()->GetContentSize().width, 100) << "the full size stays what it was";
}

TEST_F(Sliders, ATouchOnTheTrackSetsTheValueTellsTheDelegateThenRedraws) {
    Range(0, 10, 0);
    // Steps of 10 points: (45 - 5) / 10 + 1 = 5, and the bar becomes 5 / 10 of 100 points wide.
    Touch(45);
    EXPECT_EQ(slider->Value(), 5);
    EXPECT_EQ(listener.values, (std::vector<int>{5}));
    EXPECT_EQ(listener.barWidths, (std::vector<float>{0})) << "told before the bar is redrawn";
    EXPECT_FLOAT_EQ(slider->Bar()->GetContentSize().width, 50);
    // The slider itself is 140 points wide, so 120 is still inside it. The touch is refused
    // because the 100-point track decides, not the slider's size.
    Touch(120);     // beside the track
    Touch(50, 40);  // above it
    EXPECT_EQ(slider->Value(), 5);
    EXPECT_EQ(listener.values.size(), 1u);
    slider->SetVisible(false);
    Touch(90);
    EXPECT_EQ(slider->Value(), 5) << "a hidden slider takes no touches";
}

TEST_F(Sliders, ADragFollowsTheTouchPastTheTrack) {
    Range(0, 10, 0);
    engine::TouchDispatcher& touches = engine::Director::Instance().GetTouchDispatcher();
    // The three points give 2.5, 7 and 30.5 before truncation and limits, hence 2, 7 and 10. The
    // second is 50 points up and the third far to the right: once the touch is claimed, just x
    // counts. The end at the last point adds no report.
    touches.handleTouchesBegin({{1, Point{20, 590}}});
    touches.handleTouchesMove({{1, Point{65, 550}}});
    EXPECT_EQ(slider->Value(), 7);
    touches.handleTouchesMove({{1, Point{300, 590}}});
    touches.handleTouchesEnd({{1, Point{300, 590}}});
    EXPECT_EQ(slider->Value(), 10);
    EXPECT_EQ(listener.values, (std::vector<int>{2, 7, 10}));
}

TEST_F(Sliders, TheButtonsStepByOneAndAlwaysTellTheDelegate) {
    Range(0, 3, 2);
    slider->onUp(nullptr);
    slider->onUp(nullptr);
    slider->onDown(nullptr);
    EXPECT_EQ(listener.values, (std::vector<int>{3, 3, 2})) << "at the maximum it stays there";
    Range(0, 3, 0);
    // The value is already at the minimum and stays there, yet the delegate gets a fourth report.
    slider->onDown(nullptr);
    EXPECT_EQ(slider->Value(), 0);
    EXPECT_EQ(listener.values.size(), 4u);
}

TEST_F(Sliders, AnEmptyRangeHoldsTheMinimumHidesTheBarAndTakesNoTouches) {
    // One maximum equals the minimum and the other lies below it. Both leave no step to divide the
    // track into, so the requested 9 gives way to 5.
    for (const int max : {5, 2}) {
        listener.values.clear();
        Range(5, max, 9);
        EXPECT_EQ(slider->Value(), 5);
        EXPECT_FALSE(slider->Bar()->IsVisible());
        EXPECT_EQ(slider->ValueAt(Point{90, 10}), 5);
        // On the screen this is x = 90 in the middle of the track, where a slider with a real
        // range would claim the touch. The refusal comes from the range alone.
        EXPECT_FALSE(slider->ccTouchBegan(MakeRef<engine::Touch>(0, Point{90, 590}).Get()));
        slider->onUp(nullptr);
        slider->onDown(nullptr);
        EXPECT_EQ(slider->Value(), 5);
        EXPECT_EQ(listener.values, (std::vector<int>{5, 5}));
    }
}

}  // namespace

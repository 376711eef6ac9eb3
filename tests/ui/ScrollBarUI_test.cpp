// The scroll bar of a scroll view: its thumb shows the visible share of the content
// (at least 50 points) at the place of the offset, a step moves the content a tenth of
// its range, a held button moves the thumb 100 points a second with the content, a
// drag of the thumb scrolls, and no division is ever by an empty run or view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "UiTestBed.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ScrollView.h"
#include "support/LogCapture.h"
#include "ui/ScrollBarUI.h"

namespace {

using engine::MakeRef;
using engine::Point;
using engine::RefPtr;
using engine::Size;

class ScrollBars : public ui_testbed::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene = engine::Scene::Create();
        Run(scene.Get());
    }
    // A view 100 high over content of the given height, and a bar whose track is
    // trackHeight high with its bottom at y = 17 of the bar: the thumb's lowest place
    // is y = 20.
    void Build(float content, float trackHeight = 206, float viewHeight = 100) {
        RefPtr<engine::Node> container = engine::Node::Create();
        container->SetContentSize(Size{100, content});
        view = engine::ScrollView::Create(Size{100, viewHeight}, container.Get());
        view->SetDirection(engine::ScrollView::Direction::kVertical);
        scene->AddChild(view.Get());
        bar = ScrollBarUILayer::create();
        bar->SetContentSize(Size{20, 260});
        bar->SetPosition(Point{300, 100});
        scene->AddChild(bar.Get());
        Part<engine::Scale9Sprite>("background", Size{16, trackHeight}, Point{2, 17});
        Part<engine::Scale9Sprite>("ctrl", Size{12, 30}, Point{4, 20});
        up = Part<engine::MenuItem>("upbtn", Size{16, 16}, Point{2, 240});
        down = Part<engine::MenuItem>("downbtn", Size{16, 16}, Point{2, 0});
        bar->SetScrollView(view.Get());
        bar->updateFromScrollview();
        view->SetDelegate(bar.Get());
    }
    template <class T>
    T* Part(const char* name, const Size& size, const Point& place) {
        RefPtr<T> part = MakeRef<T>();
        part->SetContentSize(size);
        part->SetAnchorPoint(Point{0, 0});
        part->SetPosition(place);
        bar->AddChild(part.Get());
        EXPECT_TRUE(bar->onAssignLayoutMember(name, part.Get()));
        return part.Get();
    }
    // Frames of 20 ms (the clock counts whole milliseconds) for that long.
    void Hold(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) {
            clock.Advance(0.02);
            engine::Director::Instance().StepFrame();
        }
    }
    float ThumbY() const { return bar->Thumb()->GetPosition().y; }
    float ThumbHeight() const { return bar->Thumb()->GetContentSize().height; }
    float Offset() const { return view->GetContentOffset().y; }

    RefPtr<engine::Scene> scene;
    RefPtr<engine::ScrollView> view;
    RefPtr<ScrollBarUILayer> bar;
    engine::MenuItem* up = nullptr;
    engine::MenuItem* down = nullptr;
};

struct Share {
    const char* name;
    float content;
    bool atTop;  // the offset at its lowest (the top of the content shown), else its highest
    bool visible;
    float thumbHeight;
    float thumbY;
};

class ScrollBarShares : public ScrollBars, public ::testing::WithParamInterface<Share> {};

TEST_P(ScrollBarShares, TheThumbShowsTheVisibleShareAtTheOffsetsPlace) {
    const Share& c = GetParam();
    Build(c.content);
    view->SetContentOffset(Point{0, c.atTop ? view->MinContainerOffset().y : view->MaxContainerOffset().y});
    EXPECT_EQ(bar->IsVisible(), c.visible);
    EXPECT_NEAR(ThumbHeight(), c.thumbHeight, 1e-3);
    EXPECT_NEAR(ThumbY(), c.thumbY, 1e-3);
    EXPECT_FLOAT_EQ(bar->Thumb()->GetContentSize().width, 12) << "the thumb keeps its width";
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollBarShares,
                         ::testing::Values(
                             // 206 - 6 = 200 points of run; the lowest place is 20.
                             Share{"ContentAsHighAsTheView", 100, true, false, 200, 20},
                             Share{"ContentLowerThanTheView", 40, true, false, 200, 20},
                             Share{"TenTimesTheViewGivesTheMinimum", 1000, true, true, 50, 20 + 150},
                             Share{"TwiceTheViewHalfTheRun", 200, true, true, 100, 20 + 100},
                             Share{"TheHighestOffsetPutsTheThumbAtTheBottom", 300, false, true, 200.0f / 3.0f, 20}),
                         [](const ::testing::TestParamInfo<Share>& info) { return std::string(info.param.name); });

TEST_F(ScrollBars, EachStepMovesTheContentATenthOfItsRangeAndStopsAtTheLimits) {
    Build(1100);  // a range of 1000, from -1000 to 0
    view->SetContentOffset(Point{0, -500});
    bar->onScrollUp(nullptr);
    EXPECT_FLOAT_EQ(Offset(), -600);
    bar->onScrollDown(nullptr);
    bar->onScrollDown(nullptr);
    EXPECT_FLOAT_EQ(Offset(), -400);
    view->SetContentOffset(Point{0, -950});
    bar->onScrollUp(nullptr);
    EXPECT_FLOAT_EQ(Offset(), -1000);
    view->SetContentOffset(Point{0, -30});
    bar->onScrollDown(nullptr);
    EXPECT_FLOAT_EQ(Offset(), 0);
    EXPECT_NEAR(ThumbY(), 20, 1e-3) << "the thumb followed";
}

TEST_F(ScrollBars, AHeldButtonMovesTheThumbAHundredPointsASecondAndTheContentAlong) {
    Build(1100);
    view->SetContentOffset(Point{0, -1000});
    const float top = ThumbY();
    EXPECT_NEAR(top, 20 + 150, 1e-3);
    down->selected();
    Hold(0.5);
    EXPECT_NEAR(ThumbY(), top - 50, 0.01);
    // 50 of the 150 points of free run: a third of the range.
    EXPECT_NEAR(Offset(), -1000 + 1000.0f / 3, 0.1);
    Hold(4.0);
    EXPECT_FLOAT_EQ(Offset(), 0) << "it stops at the limit";
    EXPECT_NEAR(ThumbY(), 20, 1e-3);
    down->unselected();
    up->selected();
    Hold(0.1);
    EXPECT_NEAR(ThumbY(), 30, 0.01);
    up->unselected();
    const float still = Offset();
    Hold(0.2);
    EXPECT_FLOAT_EQ(Offset(), still) << "with neither held nothing moves";
}

TEST_F(ScrollBars, DraggingTheThumbScrollsAndATapOnTheTrackBringsTheThumbThere) {
    Build(1100);
    view->SetContentOffset(Point{0, -1000});
    // Thumb at (304, 100 + 170) to (316, 320) on the screen.
    engine::TouchDispatcher& touches = engine::Director::Instance().GetTouchDispatcher();
    const float h = 600;
    touches.handleTouchesBegin({{1, Point{310, h - 290}}});
    touches.handleTouchesMove({{1, Point{310, h - 230}}});  // 60 points down
    EXPECT_NEAR(ThumbY(), 170 - 60, 1e-3);
    EXPECT_NEAR(Offset(), -1000 + 1000 * 60.0f / 150, 1e-2);
    touches.handleTouchesEnd({{1, Point{310, h - 230}}});

    // A tap on the track near its bottom: the thumb's centre comes under it.
    touches.handleTouchesBegin({{1, Point{310, h - 150}}});
    touches.handleTouchesMove({{1, Point{310, h - 400}}});  // not claimed: no drag
    touches.handleTouchesEnd({{1, Point{310, h - 400}}});
    EXPECT_NEAR(ThumbY() + 25 + 100, 150, 1e-3);
}

TEST_F(ScrollBars, NoDivisionByAnEmptyRunOrView) {
    Build(1000, 56);  // a run of 50: the thumb fills it
    EXPECT_FLOAT_EQ(ThumbHeight(), 50);
    const float offset = Offset();
    bar->Thumb()->SetPosition(Point{4, 0});
    bar->updateFromCtrlPos();
    EXPECT_FLOAT_EQ(Offset(), offset) << "a thumb with nowhere to go moves nothing";

    scene->RemoveAllChildren();
    Build(1000, 206, 0);
    EXPECT_TRUE(std::isfinite(ThumbHeight()));
    EXPECT_FLOAT_EQ(ThumbHeight(), 50);
    EXPECT_TRUE(std::isfinite(bar->Position()));
}

TEST_F(ScrollBars, ABarWithoutItsPartsOrViewDoesNothing) {
    RefPtr<ScrollBarUILayer> lone = ScrollBarUILayer::create();
    lone->updateFromScrollview();
    lone->updateFromCtrlPos();
    lone->onScrollUp(nullptr);
    lone->Update(1.0f);
    EXPECT_EQ(lone->Thumb(), nullptr);
    EXPECT_FALSE(lone->ccTouchBegan(MakeRef<engine::Touch>(0, Point{1, 1}).Get()));
    // A part of the wrong kind is reported and stays empty.
    RefPtr<engine::Node> plain = engine::Node::Create();
    testing_support::LogCapture log;
    EXPECT_TRUE(lone->onAssignLayoutMember("ctrl", plain.Get()));
    EXPECT_EQ(lone->Thumb(), nullptr);
    EXPECT_EQ(log.CountContaining("Assert error"), 1u);
    EXPECT_FALSE(lone->onAssignLayoutMember("title", plain.Get())) << "not one of its parts";
}

}  // namespace

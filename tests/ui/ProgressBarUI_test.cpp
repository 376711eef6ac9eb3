// The progress bar: the bar's size and visibility for a table of values and maxima,
// horizontal and vertical, from the size taken at the first update; drags told as a
// percentage of the bar's width; the loader's "vertical".
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "UiTestBed.h"
#include "platform/engine/Layer.h"
#include "platform/engine/TouchDispatcher.h"
#include "support/TempDir.h"
#include "ui/ProgressBarUI.h"
#include "ui/UICommon.h"

namespace {

using engine::MakeRef;
using engine::RefPtr;

// A 200 x 20 bar at the layer's left, the layer at (100, 50) of the window.
RefPtr<ProgressBarUILayer> MakeBar(RefPtr<engine::Node>& bar, bool vertical = false) {
    RefPtr<ProgressBarUILayer> layer = ProgressBarUILayer::create();
    layer->SetContentSize(engine::Size{220, 30});
    layer->SetPosition(engine::Point{100, 50});
    bar = engine::Node::Create();
    bar->SetAnchorPoint(engine::Point{0, 0});
    bar->SetPosition(engine::Point{10, 5});
    bar->SetContentSize(engine::Size{200, 20});
    layer->AddChild(bar.Get());
    layer->SetVertical(vertical);
    EXPECT_TRUE(layer->onAssignLayoutMember("ctrl", bar.Get()));
    return layer;
}

struct BarCase {
    float value, max;
    bool vertical;
    float width, height;
    bool visible;
};

const BarCase kCases[] = {
    {5, 10, false, 100, 20, true},
    {0, 10, false, 0, 20, false},
    {15, 10, false, 200, 20, true},
    {-3, 10, false, 0, 20, false},
    {10, 10, false, 200, 20, true},
    // A maximum of 1 or less counts as 1.
    {0.5f, 0, false, 100, 20, true},
    {0.5f, 0.5f, false, 100, 20, true},
    {0.25f, -4, false, 50, 20, true},
    {1, 100, false, 2, 20, true},
    // What is not a number shows full.
    {std::numeric_limits<float>::quiet_NaN(), 10, false, 200, 20, true},
    // A vertical bar keeps its width.
    {5, 10, true, 200, 10, true},
    {0, 10, true, 200, 0, false},
    {40, 10, true, 200, 20, true},
};

TEST(ProgressBar, ShowsTheValuesShareOfTheSizeTakenAtTheFirstUpdate) {
    for (const BarCase& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.value << " of " << c.max << (c.vertical ? " vertical" : ""));
        RefPtr<engine::Node> bar;
        RefPtr<ProgressBarUILayer> layer = MakeBar(bar, c.vertical);
        layer->updateProgressBar(c.value, c.max);
        EXPECT_FLOAT_EQ(bar->GetContentSize().width, c.width);
        EXPECT_FLOAT_EQ(bar->GetContentSize().height, c.height);
        EXPECT_EQ(bar->IsVisible(), c.visible);
    }
}

TEST(ProgressBar, LaterUpdatesScaleFromTheFirstSizeWhateverTheBarIsThen) {
    RefPtr<engine::Node> bar;
    RefPtr<ProgressBarUILayer> layer = MakeBar(bar);
    layer->updateProgressBar(1, 4);
    EXPECT_FLOAT_EQ(bar->GetContentSize().width, 50);
    bar->SetContentSize(engine::Size{500, 99});
    layer->updateProgressBar(3, 4);
    EXPECT_FLOAT_EQ(bar->GetContentSize().width, 150);
    EXPECT_FLOAT_EQ(bar->GetContentSize().height, 20);
    EXPECT_EQ(layer->FullSize().width, 200);
    // A bar without its part does nothing.
    RefPtr<ProgressBarUILayer> bare = ProgressBarUILayer::create();
    bare->updateProgressBar(1, 2);
    EXPECT_EQ(bare->Bar(), nullptr);
}

class DragRecorder : public ProgressBarDragReceiver {
public:
    void progressBarDragged(ProgressBarUILayer*, float percent) override { seen.push_back(percent); }
    std::vector<float> seen;
};

class ProgressBarDrag : public ui_testbed::UiTest {};

TEST_F(ProgressBarDrag, ATouchOnTheBarTellsTheReceiverItsShareOfTheWidthKeptWithinTheBar) {
    RefPtr<engine::Node> bar;
    RefPtr<ProgressBarUILayer> layer = MakeBar(bar);
    RefPtr<engine::Scene> scene = engine::Scene::Create();
    scene->AddChild(layer.Get());
    Run(scene.Get());
    layer->updateProgressBar(1, 1);

    engine::TouchDispatcher& touches = engine::Director::Instance().GetTouchDispatcher();
    // Window y runs down from the top (600 high); the bar's left edge is at x 110 and it
    // is 200 wide: x 160 is a quarter along, 360 past its end, 40 before its start.
    const float y = 600 - 60;
    DragRecorder receiver;
    layer->SetDragReceiver(&receiver);
    touches.handleTouchesBegin({{1, engine::Point{160, y}}});
    touches.handleTouchesMove({{1, engine::Point{360, y}}});
    touches.handleTouchesMove({{1, engine::Point{40, y}}});
    touches.handleTouchesEnd({{1, engine::Point{40, y}}});
    EXPECT_EQ(receiver.seen, (std::vector<float>{25, 100, 0}));

    // Without a receiver a touch is not taken: the next delegate gets it.
    layer->SetDragReceiver(nullptr);
    engine::Touch touch(3, engine::Point{160, y});
    EXPECT_FALSE(layer->ccTouchBegan(&touch));
    EXPECT_EQ(receiver.seen.size(), 3u);
}

TEST_F(ProgressBarDrag, TheLoaderSetsVerticalFromTheLayout) {
    testing_support::TempDir dir;
    const std::string path =
        dir.Write("bar.xml",
                  "<?xml version=\"1.0\"?><Layout><ProgressBarUILayer size=\"40,200\" vertical=\"true\">"
                  "<Node member=\"ctrl\" size=\"40,200\"/></ProgressBarUILayer></Layout>");
    RefPtr<engine::Node> root = LoadNodeFromLayout(iWideString(path.c_str()), nullptr);
    auto* loaded = dynamic_cast<ProgressBarUILayer*>(root.Get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsVertical());
    ASSERT_NE(loaded->Bar(), nullptr);
    loaded->updateProgressBar(1, 4);
    EXPECT_FLOAT_EQ(loaded->Bar()->GetContentSize().height, loaded->FullSize().height / 4);
}

}  // namespace

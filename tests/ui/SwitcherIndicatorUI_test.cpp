// The selector's page dots: the plain tabs made between the model tabs, where the row
// is laid out, which tab shows which picture, and the row's bounds for large counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestBed.h"
#include "platform/engine/SpriteFrameCache.h"
#include "ui/SwitcherIndicatorUI.h"

namespace {

using engine::MakeRef;
using engine::RefPtr;

// Builds the row of page tabs from three model sprites and checks which slot holds what, where it
// stands and which picture it shows. setCentralTabsCount(n) makes the row: the first model, n
// plain tabs, then the third model, n + 2 in total while they fit. The calls that mark or hide a
// tab work on that row, so the tests build it first. Slots 0 to 8 are the shown ones; slot 9 can
// still hold the last tab.
class SwitcherIndicatorTest : public ui_testbed::BundledUiTest {
protected:
    static constexpr float kCentreX = 100.0f;
    static constexpr float kY = 7.0f;

    void SetUp() override {
        BundledUiTest::SetUp();
        row = SwitcherIndicatorUILayer::create();
        // Twice kCentreX wide, so that the middle of the row falls on x = 100.
        row->SetContentSize(engine::Size{2 * kCentreX, 20});
        const char* names[] = {"tab1", "tab2", "tab3"};
        for (const char* name : names) {
            RefPtr<engine::Sprite> tab = engine::Sprite::CreateWithSpriteFrame(Frame("dialogs/switcher-tab.png"));
            // x starts at 0, so the x positions checked later come from the row's own layout,
            // while y must be kept as given here.
            tab->SetPosition(engine::Point{0, kY});
            row->AddChild(tab.Get());
            ASSERT_TRUE(row->onAssignLayoutMember(name, tab.Get()));
            // A second reference keeps the models alive for the tests, whatever a rebuild takes
            // out of the layer.
            tabs.push_back(tab);
        }
        width = tabs[1]->GetContentSize().width;
        ASSERT_GT(width, 0.0f);
    }
    // Gives the cached frame itself, so the picture checks compare addresses.
    static engine::SpriteFrame* Frame(const std::string& name) {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::Instance().SpriteFrameByName(name);
        EXPECT_NE(frame, nullptr) << name;
        return frame;
    }
    // The slots that hold a tab, among the shown ones.
    std::vector<int> ShownSlots() const {
        std::vector<int> out;
        for (int i = 0; i < SwitcherIndicatorUILayer::kShownSlots; ++i)
            if (row->Tab(i)) out.push_back(i);
        return out;
    }

    RefPtr<SwitcherIndicatorUILayer> row;
    std::vector<RefPtr<engine::Sprite>> tabs;
    float width = 0.0f;
};

TEST_F(SwitcherIndicatorTest, ThreeCentralTabsLayFiveTabsOutFromTwoWidthsLeftOfTheCentre) {
    row->setCentralTabsCount(3);
    EXPECT_EQ(ShownSlots(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(row->Tab(4), tabs[2].Get()) << "the heroes tab follows the plain ones";
    EXPECT_EQ(row->Tab(9), nullptr);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // Five tabs start 5 / 2 = 2 widths left of the centre, rounded down, which puts slot 2 at
        // x = 100.
        EXPECT_FLOAT_EQ(row->Tab(k)->GetPosition().x, kCentreX - 2 * width + k * width);
        EXPECT_FLOAT_EQ(row->Tab(k)->GetPosition().y, kY);
    }
    EXPECT_EQ(row->Children().size(), 5u);
}

TEST_F(SwitcherIndicatorTest, EvenCountsStartOneHalfWidthFurtherLeft) {
    row->setCentralTabsCount(4);
    EXPECT_EQ(ShownSlots(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Four central tabs make six in total, and 6 / 2 = 3 widths.
    EXPECT_FLOAT_EQ(row->Tab(0)->GetPosition().x, kCentreX - 3 * width);
}

TEST_F(SwitcherIndicatorTest, ARebuildReplacesTheMadeTabsAndKeepsTheModels) {
    row->setCentralTabsCount(6);
    row->setCentralTabsCount(2);
    EXPECT_EQ(ShownSlots(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(row->Tab(3), tabs[2].Get());
    // The first build made a row of 8; now the layer must hold 2 + 2 = 4 children, with nothing
    // left over.
    EXPECT_EQ(row->Children().size(), 4u) << "the tabs of the first build left the layer";
}

TEST_F(SwitcherIndicatorTest, TheCurrentTabShowsItsSelectedPicture) {
    row->setCentralTabsCount(3);
    row->setCurrentTab(0);
    const std::vector<std::string> expected = {"dialogs/switcher-tab-advisor-selected.png", "dialogs/switcher-tab.png",
                                               "dialogs/switcher-tab.png", "dialogs/switcher-tab.png",
                                               "dialogs/switcher-tab-heroes.png"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row->Tab(i)->GetSpriteFrame(), Frame(expected[i]));
    }
    row->setCurrentTab(4);
    // Moving the mark must also give the tab it leaves its unmarked picture back, and the first
    // tab has one of its own.
    EXPECT_EQ(row->Tab(0)->GetSpriteFrame(), Frame("dialogs/switcher-tab-advisor.png"));
    EXPECT_EQ(row->Tab(4)->GetSpriteFrame(), Frame("dialogs/switcher-tab-heroes-selected.png"));
    row->setCurrentTab(2);
    EXPECT_EQ(row->Tab(2)->GetSpriteFrame(), Frame("dialogs/switcher-tab-selected.png"));
}

TEST_F(SwitcherIndicatorTest, EightTabsPushTheHeroesTabOutOfTheShownRow) {
    row->setCentralTabsCount(8);
    // The first tab and eight plain ones take slots 0 to 8, so the last tab lands in slot 9, one
    // past the shown row.
    EXPECT_EQ(row->Tab(9), tabs[2].Get());
    EXPECT_EQ(ShownSlots(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    const engine::Point before = tabs[2]->GetPosition();
    row->setCurrentTab(9);
    EXPECT_EQ(tabs[2]->GetSpriteFrame(), Frame("dialogs/switcher-tab.png")) << "not marked";
    EXPECT_EQ(tabs[2]->GetPosition().x, before.x) << "not placed";
    row->setLastTabVisible(false);
    EXPECT_TRUE(tabs[2]->IsVisible()) << "only a shown heroes tab is hidden";
}

TEST_F(SwitcherIndicatorTest, CountsBeyondTheRowFillNothingPastItsSlots) {
    for (int n : {9, 12, 100}) {
        SCOPED_TRACE(n);
        row->setCentralTabsCount(n);
        EXPECT_EQ(row->Tab(9), tabs[2].Get());
        EXPECT_EQ(ShownSlots().size(), 9u);
        // Nine central tabs would need 11 places. The first tab, eight plain ones and the last
        // make 10, and the surplus must not be left in the layer as children without a slot.
        EXPECT_EQ(row->Children().size(), 10u);
    }
}

TEST_F(SwitcherIndicatorTest, TheFirstAndLastTabsHideOnRequest) {
    row->setCentralTabsCount(3);
    row->setFirstTabVisible(false);
    row->setLastTabVisible(false);
    EXPECT_FALSE(tabs[0]->IsVisible());
    EXPECT_FALSE(tabs[2]->IsVisible());
    EXPECT_TRUE(tabs[1]->IsVisible());
}

}  // namespace

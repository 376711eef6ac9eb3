// The recruit row: its count between 0 and what is available, the total cost of the
// count, the creature's picture and name, and the buy button that hands the row to
// its delegate and starts again from 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArmyTestBed.h"
#include "ui/RecruitUI.h"

namespace {

using army_testbed::ArmyUiTest;
using engine::MakeMenuHandler;
using engine::RefPtr;

// Reads the count inside the callback, so the list holds what the row said at the moment of the
// purchase. A row that went back to 0 before calling its delegate would leave zeros here.
class BuyRecorder : public RecruitDelegate {
public:
    void onRecruitCreaturesRecruited(RecruitUILayer* row) override { counts.push_back(row->Count()); }
    std::vector<int> counts;
};

class RecruitRow : public ArmyUiTest {
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so the tests use the row, its
    // labels and its sprite without checking them again.
    void SetUp() override {
        ArmyUiTest::SetUp();
        RefPtr<engine::Node> root = LoadNodeFromLayout(
            iWideString(testing_support::FixturePath("layouts/army/recruit-row.xml").c_str()), nullptr);
        // The cast gives null when the layout's root is of another class, and the ASSERT below
        // then stops the test. The row takes its own reference while root still holds the node.
        row = RefPtr<RecruitUILayer>(dynamic_cast<RecruitUILayer*>(root.Get()));
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->CountLabel(), nullptr);
        ASSERT_NE(row->TotalCost(), nullptr);
        ASSERT_NE(row->UnitSprite(), nullptr);
        Show(row.Get());
        // Two minerals have a price, so a count above 0 shows two entries in the total: for 3
        // creatures 3 x 50 = 150 gold and 3 x 1 = 3 gems.
        iMineralSet cost;
        cost[MINERAL_GOLD] = 50;
        cost[MINERAL_GEMS] = 1;
        row->SetUnitCost(cost);
    }
    // Looks the menu item up by its handler and taps it, so a button that the layout left unbound
    // fails here too, which a direct call of the handler would not show.
    void Press(void (RecruitUILayer::*handler)(engine::Object*), int times = 1) {
        for (int i = 0; i < times; ++i) Tap(ui_testbed::ItemWithHandler(row.Get(), MakeMenuHandler(handler)));
    }
    std::string Count() const { return row->CountLabel()->GetString(); }
    std::string Cost(int mineral) const { return row->TotalCost()->Label(mineral)->GetString(); }

    RefPtr<RecruitUILayer> row;
};

TEST_F(RecruitRow, UpStopsAtTheAvailableCountAndDownAtZero) {
    row->SetAvailable(3);
    row->updateLabel();
    EXPECT_EQ(Count(), "0");
    EXPECT_EQ(row->TotalCost()->Shown(), 0) << "nothing to pay for none";
    // Five taps against a stock of three: the last two must change nothing.
    Press(&RecruitUILayer::onUp, 5);
    EXPECT_EQ(row->Count(), 3);
    EXPECT_EQ(Count(), "3");
    EXPECT_EQ(row->TotalCost()->Shown(), 2);
    EXPECT_EQ(Cost(MINERAL_GOLD), "150");
    EXPECT_EQ(Cost(MINERAL_GEMS), "3");
    Press(&RecruitUILayer::onDown, 5);
    EXPECT_EQ(row->Count(), 0);
    EXPECT_EQ(Count(), "0");
    Press(&RecruitUILayer::onMax);
    EXPECT_EQ(Count(), "3");
    // The count was 3 from onMax. The new limit must lower it at once, with no tap and no
    // updateLabel() in between.
    row->SetAvailable(1);
    EXPECT_EQ(row->Count(), 1) << "a smaller stock lowers the count";
}

TEST_F(RecruitRow, BuyTellsTheDelegateThenStartsAgainFromZero) {
    BuyRecorder recorder;
    row->SetAvailable(8);
    row->SetDelegate(&recorder);
    Press(&RecruitUILayer::onUp, 2);
    Press(&RecruitUILayer::onBuy);
    Press(&RecruitUILayer::onMax);
    Press(&RecruitUILayer::onBuy);
    // The second purchase reports 8, the whole stock: neither the row nor this recorder lowers the
    // available count after the first purchase of 2.
    EXPECT_EQ(recorder.counts, (std::vector<int>{2, 8}));
    EXPECT_EQ(row->Count(), 0);
    EXPECT_EQ(Count(), "0");
    EXPECT_EQ(row->TotalCost()->Shown(), 0);
    // With no delegate the count stays at 1 after onBuy, so the return to 0 belongs to a completed
    // hand-over and not to the tap itself.
    row->SetDelegate(nullptr);
    Press(&RecruitUILayer::onUp);
    Press(&RecruitUILayer::onBuy);
    EXPECT_EQ(row->Count(), 1) << "without a delegate the buy button does nothing";
}

TEST_F(RecruitRow, ShowsTheCreaturesStandingPictureAndName) {
    // Taken before the first updateCreatureInfo(), which moves the sprite by the picture's anchor.
    // Both creatures are measured from this place.
    const engine::Point place = row->UnitSprite()->GetPosition();
    row->updateCreatureInfo(CREAT_ARCHER);
    EXPECT_EQ(row->UnitName()->GetString(), gTextMgr.GetCreatureName(CREAT_ARCHER, 2).toUTF().Std());
    const int32_t id = UnitCache::cache()->getSpriteId(CREAT_ARCHER, CFT_STAY, gDeviceMgr.MaxScale(), 0);
    ASSERT_GE(id, 0);
    const engine::Point anchor = gSpriteMgr.getAnchor(static_cast<uint32_t>(id), iSpriteMgr::FOR_INTERFACE);
    EXPECT_FLOAT_EQ(row->UnitSprite()->GetPosition().x, place.x + anchor.x);
    EXPECT_FLOAT_EQ(row->UnitSprite()->GetPosition().y, place.y + anchor.y);
    ASSERT_NE(row->UnitSprite()->NormalImage(), nullptr);
    // A second creature is placed from the layout's place, not from the last one's.
    row->updateCreatureInfo(CREAT_PEASANT);
    const int32_t peasant = UnitCache::cache()->getSpriteId(CREAT_PEASANT, CFT_STAY, gDeviceMgr.MaxScale(), 0);
    ASSERT_GE(peasant, 0);
    const engine::Point second = gSpriteMgr.getAnchor(static_cast<uint32_t>(peasant), iSpriteMgr::FOR_INTERFACE);
    // If the anchors added up, x would be place.x + anchor.x + second.x after the second creature.
    EXPECT_FLOAT_EQ(row->UnitSprite()->GetPosition().x, place.x + second.x);
    row->setActive(false);
    EXPECT_FALSE(row->IsVisible());
}

}  // namespace

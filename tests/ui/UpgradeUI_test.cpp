// The upgrade widget on its bundled layout: the stack and its two upgrades compared
// with it, the cost of upgrading the whole stack, the ways its buttons report, and the
// info dialog that shows the same larger and closes on a tap outside.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ArmyTestBed.h"
#include "ui/UpgradeUI.h"

namespace {

using army_testbed::ArmyUiTest;
using engine::MakeMenuHandler;
using engine::RefPtr;

// The creature type used throughout. SetUp rewrites the upgrade cost in this type's row of the
// shared CREAT_DESC table, so the expected prices below hold for this type.
constexpr CREATURE_TYPE P = CREAT_PEASANT;

// Both vectors grow by one entry per report, so the same index in ways and groups belongs to the
// same press.
class WayRecorder : public UpgradeDelegate {
public:
    void onUpgradeUpgraded(UpgradeUILayer* widget, iCreatGroup::UpgradeWay way) override {
        ways.push_back(way);
        // The group is read inside the callback and stored by value, so it shows what the widget
        // held when the button reported, whatever the widget is given later.
        groups.push_back(widget->Group());
    }
    std::vector<int> ways;
    std::vector<iCreatGroup> groups;
};

// The test parameter is a device idiom, so every case runs once per value listed at the end of the
// file.
class UpgradeWidget : public ArmyUiTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ArmyUiTest::SetUp();
        // A fatal failure inside a helper ends just that helper. The wrapper makes SetUp stop as
        // well, before a widget is loaded under the wrong idiom.
        ASSERT_NO_FATAL_FAILURE(UseArmyIdiom(GetParam()));
        iMineralSet cost;
        cost[MINERAL_GOLD] = 30;
        cost[MINERAL_MERCURY] = 1;
        // The price is per creature: 30 gold and 1 mercury make 300 and 10 for a stack of ten, and
        // 180 gold for a stack of six.
        CREAT_DESC[P].upgradecost = cost;
        widget = LoadWidget<UpgradeUILayer>(L"widgets/upgrade");
        ASSERT_NE(widget, nullptr);
        Show(widget.Get());
    }
    void Press(UpgradeUILayer* on, void (UpgradeUILayer::*handler)(engine::Object*)) {
        // The item is looked up by the handler it carries within the given widget, so the same
        // call can press a button on the original or on the dialog's copy without knowing either
        // layout.
        Tap(ui_testbed::ItemWithHandler(on, MakeMenuHandler(handler)));
    }
    RefPtr<UpgradeUILayer> widget;
};

TEST_P(UpgradeWidget, ShowsTheStackItsTwoUpgradesComparedAndTheCostOfAll) {
    const iCreatGroup group(P, 10);
    widget->setBaseCreature(group);
    EXPECT_EQ(widget->Group(), group);
    EXPECT_EQ(widget->BaseInfo()->Creature(), P);
    EXPECT_EQ(widget->BaseInfo()->Count(), 10);
    EXPECT_EQ(widget->BaseInfo()->Comparison(), CREAT_UNKNOWN);
    EXPECT_EQ(widget->BaseInfo()->Hero(), nullptr);
    const struct {
        CreatInfoUILayer* panel;
        iCreatGroup::UpgradeWay way;
    } ways[] = {{widget->FirstWayInfo(), iCreatGroup::UW_FIRST}, {widget->SecondWayInfo(), iCreatGroup::UW_SECOND}};
    for (const auto& w : ways) {
        EXPECT_EQ(w.panel->Creature(), group.GetUpgradedType(w.way)) << w.way;
        EXPECT_NE(w.panel->Creature(), CREAT_UNKNOWN);
        EXPECT_EQ(w.panel->Count(), 10);
        EXPECT_EQ(w.panel->Comparison(), P) << "compared with the base creature";
        // The expected title comes from the text manager, so the check doesn't depend on the
        // wording of the loaded texts.
        EXPECT_EQ(w.panel->TitleLabel()->GetString(), gTextMgr.GetCreatureName(w.panel->Creature(), 2).toUTF().Std());
    }
    EXPECT_NE(widget->FirstWayInfo()->Creature(), widget->SecondWayInfo()->Creature());
    // Two of the resources in the cost are set, so two entries are shown and the ore label stays
    // hidden.
    EXPECT_EQ(widget->Cost()->Shown(), 2);
    EXPECT_EQ(widget->Cost()->Label(MINERAL_GOLD)->GetString(), "300");
    EXPECT_EQ(widget->Cost()->Label(MINERAL_MERCURY)->GetString(), "10");
    EXPECT_FALSE(widget->Cost()->Label(MINERAL_ORE)->IsVisible());
}

TEST_P(UpgradeWidget, TheUpgradeButtonsReportTheirWayToTheDelegate) {
    widget->setBaseCreature(iCreatGroup(P, 4));
    // No delegate is set yet, so this press must pass without effect. The recorder holding exactly
    // two entries at the end shows that it isn't delivered late either.
    Press(widget.Get(), &UpgradeUILayer::onUpgradeSecondWay);
    WayRecorder recorder;
    widget->SetDelegate(&recorder);
    Press(widget.Get(), &UpgradeUILayer::onUpgradeSecondWay);
    Press(widget.Get(), &UpgradeUILayer::onUpgradeFirstWay);
    // The second way is pressed first, so handlers that were mixed up would show as a reversed
    // list.
    EXPECT_EQ(recorder.ways, (std::vector<int>{iCreatGroup::UW_SECOND, iCreatGroup::UW_FIRST}));
    EXPECT_EQ(recorder.groups.front(), iCreatGroup(P, 4));
    EXPECT_TRUE(gDialogMgr.IsEmpty());
}

TEST_P(UpgradeWidget, TheInfoDialogShowsACopyWithoutADelegateAndClosesOnATapOutside) {
    WayRecorder recorder;
    widget->SetDelegate(&recorder);
    widget->setBaseCreature(iCreatGroup(P, 6));
    Press(widget.Get(), &UpgradeUILayer::onUpgradeInfo);
    auto* info = Shown<DialogView_UpgradeInfo>();
    ASSERT_NE(info, nullptr);
    // Remembered so that the checks below can tell this dialog from the one opened out of its own
    // copy.
    DialogController* first = gDialogMgr.Top();
    UpgradeUILayer* copy = info->Controls();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Group(), iCreatGroup(P, 6));
    // The recorder stays attached to the original widget. With no delegate on the copy, the press
    // on it below has nobody to report to.
    EXPECT_EQ(copy->GetDelegate(), nullptr);
    EXPECT_EQ(copy->Cost()->Label(MINERAL_GOLD)->GetString(), "180");
    Press(copy, &UpgradeUILayer::onUpgradeFirstWay);
    EXPECT_TRUE(recorder.ways.empty()) << "the copy upgrades nothing";
    const engine::Rect panel = info->Panel()->ScreenRect();
    const engine::Rect window{engine::Point{}, engine::Director::Instance().DesignSize()};
    EXPECT_GT(panel.size.width, widget->ScreenRect().size.width) << "a larger copy";
    EXPECT_NEAR(panel.origin.x + panel.size.width / 2, window.size.width / 2, 1.0f) << "centred";

    Press(copy, &UpgradeUILayer::onUpgradeInfo);
    EXPECT_NE(gDialogMgr.Top(), first) << "another info dialog on top";
    EXPECT_NE(Shown<DialogView_UpgradeInfo>(), nullptr);
    // One tap outside takes away just the top dialog: the first leads back to the earlier dialog,
    // the second leaves the manager empty.
    DialogViews::OnTopDialogClicked();
    EXPECT_EQ(gDialogMgr.Top(), first);
    DialogViews::OnTopDialogClicked();
    EXPECT_TRUE(gDialogMgr.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Idioms, UpgradeWidget, ::testing::Values(DeviceMgr::kIdiomLargeScreen, DeviceMgr::kIdiomPhone),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // GoogleTest needs a distinct suffix for each parameter. Anything but
                             // the large screen is called Phone here, so a third idiom must get
                             // its own name.
                             return std::string(info.param == DeviceMgr::kIdiomLargeScreen ? "Large" : "Phone");
                         });

}  // namespace

// The resources bar: it shows all seven minerals at their layout places or only those
// not 0 packed into the leftmost places in mineral order, centres them on request, and
// its toggle buttons pick one mineral at a time or none (-1).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "UiTestBed.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Sprite.h"
#include "ui/ResourcesUI.h"

namespace {

using engine::MakeRef;
using engine::Point;
using engine::RefPtr;

// Both tables are indexed by mineral number, so their order has to follow MINERAL_TYPE: the node
// bound as kStems[i] + "lbl" must be the one that Label(i) returns.
constexpr const char* kStems[MINERAL_COUNT] = {"gold", "ore", "wood", "merc", "gems", "cryst", "sulf"};
constexpr const char* kSelectors[MINERAL_COUNT] = {"onGold", "onOre",     "onWood",  "onMercury",
                                                   "onGems", "onCrystal", "onSulfur"};

// Keeps every report in order, the -1 for a cleared choice included, so a test sees a missing
// report as well as one too many.
class Picked : public ResourcesDelegate {
public:
    void onResourceSelected(ResourcesUILayer*, int mineral) override { minerals.push_back(mineral); }
    std::vector<int> minerals;
};

// Minerals left out of the list stay at 0, which is what hides them when the bar shows only
// amounts that are not 0.
iMineralSet Minerals(std::initializer_list<std::pair<MINERAL_TYPE, int>> amounts) {
    iMineralSet set;
    for (const auto& [mineral, amount] : amounts) set[mineral] = amount;
    return set;
}

// Builds the bar node by node instead of from a layout file, so every place is a round number and
// a bar without icons or buttons can be made as well.
class ResourcesBars : public ui_testbed::UiTest {
protected:
    // Icons every 50 points from x = 10 with labels 20 to their right, or without
    // icons; buttons at the icons' places when asked for.
    void Build(bool icons, bool buttons) {
        // A fresh bar replaces the fixture's reference to the last one, so a test may call Build()
        // twice and start again from the layout places.
        bar = ResourcesUILayer::create();
        for (int i = 0; i < MINERAL_COUNT; ++i) {
            // Gold (0) stands at 10, gems (4) at 210 and sulfur (6) at 310. The expected positions
            // in the tests below follow from this line.
            const float x = 10.0f + 50.0f * static_cast<float>(i);
            Bind(engine::LabelBMFont::Create(), std::string(kStems[i]) + "lbl", Point{x + 20, 5});
            if (icons) Bind(engine::Sprite::Create(), std::string(kStems[i]) + "icn", Point{x, 5});
            if (!buttons) continue;
            RefPtr<engine::MenuItem> button = engine::MenuItem::Create();
            engine::MenuItem* raw = Bind(button, std::string(kStems[i]) + "btn", Point{x, 5});
            // The handler is looked up by its name, so a tap runs the whole way: button, the bar's
            // handler, then the delegate. A name the bar does not know would leave the button
            // without effect.
            raw->SetTarget(bar.Get(), bar->onResolveMenuSelector(kSelectors[i]));
        }
        bar->SetDelegate(&picked);
    }
    // AddChild puts the node into the tree, and onAssignLayoutMember tells the bar which of its
    // parts it is. A node needs both: the first to be drawn, the second to be found by Label(),
    // Icon() or Button().
    template <class T>
    T* Bind(RefPtr<T> node, const std::string& name, const Point& place) {
        node->SetPosition(place);
        bar->AddChild(node.Get());
        EXPECT_TRUE(bar->onAssignLayoutMember(name, node.Get())) << name;
        return node.Get();
    }
    // Goes by the labels because Build() makes them in every case, while the icons can be missing.
    std::vector<int> ShownMinerals() const {
        std::vector<int> shown;
        for (int i = 0; i < MINERAL_COUNT; ++i)
            if (bar->Label(i)->IsVisible()) shown.push_back(i);
        return shown;
    }

    RefPtr<ResourcesUILayer> bar;
    Picked picked;
};

// One case of packing. iconsX runs parallel to shown and needs the same length, as the test reads
// both with one index.
struct Packing {
    const char* name;
    std::vector<std::pair<MINERAL_TYPE, int>> amounts;
    bool showAll;
    std::vector<int> shown;     // in mineral order
    std::vector<float> iconsX;  // of the shown minerals' icons, in the same order
};

class ResourcesPacking : public ResourcesBars, public ::testing::WithParamInterface<Packing> {};

TEST_P(ResourcesPacking, TheShownMineralsTakeTheirPlaces) {
    const Packing& c = GetParam();
    Build(true, true);
    iMineralSet amounts;
    // The set starts with zeros, so minerals not named in the case count as empty.
    for (const auto& [mineral, amount] : c.amounts) amounts[mineral] = amount;
    bar->updateResources(amounts, c.showAll);
    EXPECT_EQ(ShownMinerals(), c.shown);
    EXPECT_EQ(bar->Shown(), static_cast<int>(c.shown.size()));
    // k is the place from the left and mineral is what stands there. In the case of three, crystal
    // (5) is at k = 2, so its icon is expected at 110 and its label at 130, not at its own 260 and
    // 280.
    for (size_t k = 0; k < c.shown.size(); ++k) {
        const int mineral = c.shown[k];
        EXPECT_FLOAT_EQ(bar->Icon(mineral)->GetPosition().x, c.iconsX[k]) << "mineral " << mineral;
        EXPECT_FLOAT_EQ(bar->Label(mineral)->GetPosition().x, c.iconsX[k] + 20) << "mineral " << mineral;
        EXPECT_EQ(bar->Label(mineral)->GetString(), std::to_string(amounts[mineral]));
        EXPECT_TRUE(bar->Button(mineral)->IsVisible());
    }
    // The hidden minerals must lose their icon and button as well, or a button with no amount
    // beside it could still be tapped. Their labels are covered by ShownMinerals() above.
    for (int i = 0; i < MINERAL_COUNT; ++i) {
        EXPECT_TRUE(bar->Button(i)->IsToggle()) << "every button is a toggle";
        if (std::find(c.shown.begin(), c.shown.end(), i) != c.shown.end()) continue;
        EXPECT_FALSE(bar->Icon(i)->IsVisible());
        EXPECT_FALSE(bar->Button(i)->IsVisible());
    }
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores. The crystal, gold and wood case lists its amounts out of order on purpose, and the
// one with -1 proves that the rule is "not 0" and not "above 0".
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourcesPacking,
    ::testing::Values(Packing{"GoldAloneAtTheLeft", {{MINERAL_GOLD, 500}}, false, {MINERAL_GOLD}, {10}},
                      Packing{"AllShownWithTheirZeros",
                              {{MINERAL_GOLD, 500}},
                              true,
                              {0, 1, 2, 3, 4, 5, 6},
                              {10, 60, 110, 160, 210, 260, 310}},
                      Packing{"ThreeTakeTheThreeLeftmostInMineralOrder",
                              {{MINERAL_CRYSTAL, 2}, {MINERAL_GOLD, 5}, {MINERAL_WOOD, 7}},
                              false,
                              {MINERAL_GOLD, MINERAL_WOOD, MINERAL_CRYSTAL},
                              {10, 60, 110}},
                      Packing{"ADebtIsNotZero", {{MINERAL_SULFUR, -1}}, false, {MINERAL_SULFUR}, {10}},
                      Packing{"NothingToShow", {}, false, {}, {}}),
    [](const ::testing::TestParamInfo<Packing>& info) { return std::string(info.param.name); });

// taps are made in order, reports is what the delegate hears for them, and selected is the state
// after the last one, -1 for none.
struct Picking {
    const char* name;
    std::vector<int> taps;
    std::vector<int> reports;
    int selected;
};

class ResourcesPicking : public ResourcesBars, public ::testing::WithParamInterface<Picking> {};

TEST_P(ResourcesPicking, TheButtonsPickOneMineralOrNone) {
    const Picking& c = GetParam();
    Build(true, true);
    // All amounts are 0 here, so showAll is what makes the seven buttons visible for the taps.
    bar->updateResources(iMineralSet(), true);
    for (const int mineral : c.taps) bar->Button(mineral)->activate();
    EXPECT_EQ(picked.minerals, c.reports);
    EXPECT_EQ(bar->Selected(), c.selected);
    // The state (IsOn) and the look (IsSelected) are checked apart for every button, so a button
    // that was replaced but still looks pressed fails. With selected at -1 no button may be on.
    for (int i = 0; i < MINERAL_COUNT; ++i) {
        EXPECT_EQ(bar->Button(i)->IsOn(), i == c.selected) << "mineral " << i;
        EXPECT_EQ(bar->Button(i)->IsSelected(), i == c.selected) << "looks selected only while on: " << i;
    }
}

// Each tap gives one report. Gems, ore, ore reports gems, then ore with no -1 in between, since
// the new choice replaces the old one, then -1 because the second tap on ore clears it.
INSTANTIATE_TEST_SUITE_P(
    Taps, ResourcesPicking,
    ::testing::Values(
        Picking{"None", {}, {}, -1}, Picking{"Ore", {MINERAL_ORE}, {MINERAL_ORE}, MINERAL_ORE},
        Picking{"OreTwiceClears", {MINERAL_ORE, MINERAL_ORE}, {MINERAL_ORE, -1}, -1},
        Picking{"AnotherReplacesIt", {MINERAL_ORE, MINERAL_GEMS}, {MINERAL_ORE, MINERAL_GEMS}, MINERAL_GEMS},
        Picking{"BackAndClear", {MINERAL_GEMS, MINERAL_ORE, MINERAL_ORE}, {MINERAL_GEMS, MINERAL_ORE, -1}, -1}),
    [](const ::testing::TestParamInfo<Picking>& info) { return std::string(info.param.name); });

TEST_F(ResourcesBars, ClearingFromTheProgramTellsNobody) {
    Build(true, true);
    bar->updateResources(iMineralSet(), true);
    bar->Button(MINERAL_GOLD)->activate();
    // Clears the choice and the button's look, but the record still holds only the gold from the
    // tap: a caller of UnselectAll() gets no -1 and has to update itself.
    bar->UnselectAll();
    EXPECT_EQ(bar->Selected(), -1);
    EXPECT_FALSE(bar->Button(MINERAL_GOLD)->IsSelected());
    EXPECT_EQ(picked.minerals, (std::vector<int>{MINERAL_GOLD}));
}

TEST_F(ResourcesBars, AButtonMovesWithItsIcon) {
    Build(true, true);
    // Wood takes the first place (10) and gems the second (60), so both buttons leave the places
    // where Build() put them.
    bar->updateResources(Minerals({{MINERAL_WOOD, 3}, {MINERAL_GEMS, 1}}), false);
    EXPECT_EQ(bar->Button(MINERAL_WOOD)->GetPosition(), bar->Icon(MINERAL_WOOD)->GetPosition());
    EXPECT_EQ(bar->Button(MINERAL_GEMS)->GetPosition(), (Point{60, 5}));
    // Centring two entries shifts them by ((310 - 10) - 50) / 2 = 125, so gems go to 185. A button
    // placed before that shift would stay behind at 60.
    bar->updateResourcesAndCenter(Minerals({{MINERAL_WOOD, 3}, {MINERAL_GEMS, 1}}), false);
    EXPECT_EQ(bar->Button(MINERAL_GEMS)->GetPosition(), bar->Icon(MINERAL_GEMS)->GetPosition());
}

TEST_F(ResourcesBars, CentringShiftsTheShownEntriesToTheMiddleOfThePlaces) {
    Build(true, false);
    bar->updateResourcesAndCenter(Minerals({{MINERAL_GOLD, 1},
                                            {MINERAL_ORE, 1},
                                            {MINERAL_WOOD, 1},
                                            {MINERAL_MERCURY, 1},
                                            {MINERAL_GEMS, 1},
                                            {MINERAL_CRYSTAL, 1},
                                            {MINERAL_SULFUR, 1}}),
                                  true);
    EXPECT_EQ(bar->Icon(MINERAL_GOLD)->GetPosition(), (Point{10, 5})) << "evenly spaced and full: no shift";
    // A new bar, so the second half does not start from places the first call may have moved.
    ResourcesBars::Build(true, false);
    // Three shown: ((310 - 10) - 2 x 50) / 2 = 100 to the right.
    bar->updateResourcesAndCenter(Minerals({{MINERAL_ORE, 3}, {MINERAL_WOOD, 1}, {MINERAL_SULFUR, 9}}), false);
    // Ore is the first of the three shown: packed to 10, then shifted by 100 to 110. Its label
    // keeps its distance of 20, and sulfur, the third, goes from 110 to 210.
    EXPECT_EQ(bar->Icon(MINERAL_ORE)->GetPosition(), (Point{110, 5}));
    EXPECT_EQ(bar->Label(MINERAL_ORE)->GetPosition(), (Point{130, 5}));
    EXPECT_EQ(bar->Icon(MINERAL_SULFUR)->GetPosition(), (Point{210, 5}));
}

TEST_F(ResourcesBars, WithoutIconsTheLabelsStayAtTheirPlaces) {
    Build(false, false);
    bar->updateResources(Minerals({{MINERAL_SULFUR, 4}}), false);
    EXPECT_EQ(ShownMinerals(), (std::vector<int>{MINERAL_SULFUR}));
    // Sulfur's own label place is 10 + 6 x 50 + 20 = 330. Packed like a bar with icons, it would
    // be at 30.
    EXPECT_EQ(bar->Label(MINERAL_SULFUR)->GetPosition(), (Point{330, 5}));
}

TEST_F(ResourcesBars, TextsReplaceTheAmountsAndEveryEntryShows) {
    Build(true, false);
    // Hides every entry first, so the visible ones below can only come from updateText().
    bar->updateResources(iMineralSet(), false);
    // The texts go by mineral number, so the third one, "c", belongs to wood (2).
    bar->updateText({L"a", L"b", L"c", L"d", L"e", L"f", L"g"});
    EXPECT_EQ(ShownMinerals().size(), 7u);
    EXPECT_EQ(bar->Label(MINERAL_WOOD)->GetString(), "c");
    EXPECT_TRUE(bar->Icon(MINERAL_WOOD)->IsVisible());
}

}  // namespace

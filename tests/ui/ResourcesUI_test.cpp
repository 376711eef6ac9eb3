// The resources bar: it shows all seven minerals at their layout places or only those
// not 0 packed into the leftmost places in mineral order, centres them on request, and
// its toggle buttons pick one mineral at a time or none (-1).
#include <gtest/gtest.h>

#include <string>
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

constexpr const char* kStems[MINERAL_COUNT] = {"gold", "ore", "wood", "merc", "gems", "cryst", "sulf"};
constexpr const char* kSelectors[MINERAL_COUNT] = {"onGold", "onOre",     "onWood",  "onMercury",
                                                   "onGems", "onCrystal", "onSulfur"};

class Picked : public ResourcesDelegate {
public:
    void onResourceSelected(ResourcesUILayer*, int mineral) override { minerals.push_back(mineral); }
    std::vector<int> minerals;
};

iMineralSet Minerals(std::initializer_list<std::pair<MINERAL_TYPE, int>> amounts) {
    iMineralSet set;
    for (const auto& [mineral, amount] : amounts) set[mineral] = amount;
    return set;
}

class ResourcesBars : public ui_testbed::UiTest {
protected:
    // Icons every 50 points from x = 10 with labels 20 to their right, or without
    // icons; buttons at the icons' places when asked for.
    void Build(bool icons, bool buttons) {
        bar = ResourcesUILayer::create();
        for (int i = 0; i < MINERAL_COUNT; ++i) {
            const float x = 10.0f + 50.0f * static_cast<float>(i);
            Bind(engine::LabelBMFont::Create(), std::string(kStems[i]) + "lbl", Point{x + 20, 5});
            if (icons) Bind(engine::Sprite::Create(), std::string(kStems[i]) + "icn", Point{x, 5});
            if (!buttons) continue;
            RefPtr<engine::MenuItem> button = engine::MenuItem::Create();
            engine::MenuItem* raw = Bind(button, std::string(kStems[i]) + "btn", Point{x, 5});
            raw->SetTarget(bar.Get(), bar->onResolveMenuSelector(kSelectors[i]));
        }
        bar->SetDelegate(&picked);
    }
    template <class T>
    T* Bind(RefPtr<T> node, const std::string& name, const Point& place) {
        node->SetPosition(place);
        bar->AddChild(node.Get());
        EXPECT_TRUE(bar->onAssignLayoutMember(name, node.Get())) << name;
        return node.Get();
    }
    std::vector<int> ShownMinerals() const {
        std::vector<int> shown;
        for (int i = 0; i < MINERAL_COUNT; ++i)
            if (bar->Label(i)->IsVisible()) shown.push_back(i);
        return shown;
    }

    RefPtr<ResourcesUILayer> bar;
    Picked picked;
};

TEST_F(ResourcesBars, OnlyTheMineralsThatAreNotZeroShowPackedFromTheLeft) {
    Build(true, true);
    bar->updateResources(Minerals({{MINERAL_GOLD, 500}}), false);
    EXPECT_EQ(ShownMinerals(), (std::vector<int>{MINERAL_GOLD}));
    EXPECT_EQ(bar->Shown(), 1);
    EXPECT_EQ(bar->Icon(MINERAL_GOLD)->GetPosition(), (Point{10, 5}));
    EXPECT_EQ(bar->Label(MINERAL_GOLD)->GetString(), "500");
    EXPECT_FALSE(bar->Icon(MINERAL_ORE)->IsVisible());
    EXPECT_FALSE(bar->Button(MINERAL_ORE)->IsVisible());

    bar->updateResources(Minerals({{MINERAL_GOLD, 5}, {MINERAL_GEMS, 2}, {MINERAL_CRYSTAL, -1}}), false);
    EXPECT_EQ(ShownMinerals(), (std::vector<int>{MINERAL_GOLD, MINERAL_GEMS, MINERAL_CRYSTAL}));
    EXPECT_EQ(bar->Icon(MINERAL_GEMS)->GetPosition(), (Point{60, 5}));
    EXPECT_EQ(bar->Label(MINERAL_GEMS)->GetPosition(), (Point{80, 5}));
    EXPECT_EQ(bar->Icon(MINERAL_CRYSTAL)->GetPosition(), (Point{110, 5}));
    EXPECT_EQ(bar->Label(MINERAL_CRYSTAL)->GetString(), "-1");
    for (int i = 0; i < MINERAL_COUNT; ++i) EXPECT_TRUE(bar->Button(i)->IsToggle()) << "every button is a toggle";
}

TEST_F(ResourcesBars, AButtonMovesWithItsIcon) {
    Build(true, true);
    bar->updateResources(Minerals({{MINERAL_WOOD, 3}, {MINERAL_GEMS, 1}}), false);
    EXPECT_EQ(bar->Button(MINERAL_WOOD)->GetPosition(), bar->Icon(MINERAL_WOOD)->GetPosition());
    EXPECT_EQ(bar->Button(MINERAL_GEMS)->GetPosition(), (Point{60, 5}));
    bar->updateResourcesAndCenter(Minerals({{MINERAL_WOOD, 3}, {MINERAL_GEMS, 1}}), false);
    EXPECT_EQ(bar->Button(MINERAL_GEMS)->GetPosition(), bar->Icon(MINERAL_GEMS)->GetPosition());
}

TEST_F(ResourcesBars, ShowingAllKeepsTheLayoutsPlacesAndWritesTheZeros) {
    Build(true, false);
    bar->updateResources(Minerals({{MINERAL_GOLD, 500}}), true);
    EXPECT_EQ(ShownMinerals().size(), 7u);
    EXPECT_EQ(bar->Label(MINERAL_SULFUR)->GetString(), "0");
    EXPECT_EQ(bar->Icon(MINERAL_SULFUR)->GetPosition(), (Point{310, 5}));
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
    ResourcesBars::Build(true, false);
    // Three shown: ((310 - 10) - 2 x 50) / 2 = 100 to the right.
    bar->updateResourcesAndCenter(Minerals({{MINERAL_ORE, 3}, {MINERAL_WOOD, 1}, {MINERAL_SULFUR, 9}}), false);
    EXPECT_EQ(bar->Icon(MINERAL_ORE)->GetPosition(), (Point{110, 5}));
    EXPECT_EQ(bar->Label(MINERAL_ORE)->GetPosition(), (Point{130, 5}));
    EXPECT_EQ(bar->Icon(MINERAL_SULFUR)->GetPosition(), (Point{210, 5}));
}

TEST_F(ResourcesBars, WithoutIconsTheLabelsStayAtTheirPlaces) {
    Build(false, false);
    bar->updateResources(Minerals({{MINERAL_SULFUR, 4}}), false);
    EXPECT_EQ(ShownMinerals(), (std::vector<int>{MINERAL_SULFUR}));
    EXPECT_EQ(bar->Label(MINERAL_SULFUR)->GetPosition(), (Point{330, 5}));
}

TEST_F(ResourcesBars, TheButtonsPickOneMineralOrNone) {
    Build(true, true);
    bar->updateResources(iMineralSet(), true);
    EXPECT_EQ(bar->Selected(), -1);
    bar->Button(MINERAL_ORE)->activate();
    EXPECT_EQ(bar->Selected(), MINERAL_ORE);
    EXPECT_TRUE(bar->Button(MINERAL_ORE)->IsSelected()) << "shown selected";
    bar->Button(MINERAL_GEMS)->activate();
    EXPECT_EQ(bar->Selected(), MINERAL_GEMS);
    EXPECT_FALSE(bar->Button(MINERAL_ORE)->IsOn()) << "the other choice is cleared";
    EXPECT_FALSE(bar->Button(MINERAL_ORE)->IsSelected());
    bar->Button(MINERAL_GEMS)->activate();
    EXPECT_EQ(bar->Selected(), -1);
    EXPECT_FALSE(bar->Button(MINERAL_GEMS)->IsSelected());
    EXPECT_EQ(picked.minerals, (std::vector<int>{MINERAL_ORE, MINERAL_GEMS, -1}));

    bar->Button(MINERAL_GOLD)->activate();
    bar->UnselectAll();
    EXPECT_EQ(bar->Selected(), -1);
    EXPECT_EQ(picked.minerals.size(), 4u) << "clearing from the program tells nobody";
}

TEST_F(ResourcesBars, TextsReplaceTheAmountsAndEveryEntryShows) {
    Build(true, false);
    bar->updateResources(iMineralSet(), false);
    bar->updateText({L"a", L"b", L"c", L"d", L"e", L"f", L"g"});
    EXPECT_EQ(ShownMinerals().size(), 7u);
    EXPECT_EQ(bar->Label(MINERAL_WOOD)->GetString(), "c");
    EXPECT_TRUE(bar->Icon(MINERAL_WOOD)->IsVisible());
}

}  // namespace

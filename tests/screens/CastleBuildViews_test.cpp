// The castle screen's construction views: the build list's elements and scrolling, the
// construction card with its prerequisite row, building with the flash on the home
// view, and the refusal of what cannot be built now.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CastleScreenBed.h"
#include "core/CastleDesc.h"
#include "platform/engine/MenuItemColor.h"
#include "platform/engine/Sprite.h"

namespace {

using castle_testbed::CastleScreenTest;
using castle_testbed::Collect;

// An element of the list: its node and the construction its tap item carries.
struct Element {
    // Direct child of the list's container. It stays null in the empty Element that ElementOf
    // returns for an unknown construction.
    engine::Node* node = nullptr;
    // First colour menu item found under the node, or null when it has none. The tests tap this.
    engine::MenuItemColor* button = nullptr;
    // Read back from the button's untyped user data, so it is valid only while the list stores a
    // construction pointer there.
    iCtlCnst* cnst = nullptr;
};

// Takes a snapshot of the list as it stands now, in the order of the container's children. The
// pointers are borrowed from the screen, so call it again after the list may have been rebuilt. A
// screen without content or container gives an empty vector.
std::vector<Element> Elements(CastleScreenUIController& screen) {
    std::vector<Element> out;
    if (!screen.Content() || !screen.Content()->GetContainer()) return out;
    for (engine::Node* child : screen.Content()->GetContainer()->Children()) {
        std::vector<engine::MenuItemColor*> buttons;
        Collect(child, buttons);
        Element e;
        e.node = child;
        // A child without a button still gets an entry, with null button and construction, so the
        // size of the result equals the number of children.
        e.button = buttons.empty() ? nullptr : buttons[0];
        e.cnst = e.button ? static_cast<iCtlCnst*>(e.button->GetUserData()) : nullptr;
        out.push_back(e);
    }
    return out;
}

// Matches by pointer, so pass the construction held by the castle on show. When nothing matches,
// all members are null; check the node or button before relying on them. A null argument would
// match the first element that carries no construction.
Element ElementOf(CastleScreenUIController& screen, const iCtlCnst* cnst) {
    for (const Element& e : Elements(screen))
        if (e.cnst == cnst) return e;
    return Element{};
}

// Compares frame pointers and not names, so the frame has to come from the same cache the screen
// draws from. This check does not ask whether the sprite is visible.
bool ShowsFrame(engine::Node* root, engine::SpriteFrame* frame) {
    std::vector<engine::Sprite*> sprites;
    Collect(root, sprites);
    for (engine::Sprite* sprite : sprites)
        if (sprite->GetSpriteFrame() == frame) return true;
    return false;
}

class CastleBuildTest : public CastleScreenTest {
protected:
    // The constructions of the card's fixture: a top one over five plain ones that
    // stand on nothing, every one in every castle, each costing some gold.
    static constexpr CTL_CONSTR kTop = CTLCNST_SHOOTINGRANGE;
    // Five entries, one more than the card's four rows, so that a count of five tests the cut-off.
    // The order matters: the card's row i is expected to name kBase[i].
    static constexpr CTL_CONSTR kBase[5] = {CTLCNST_COMMON_MOAT, CTLCNST_COMMON_MTURRET, CTLCNST_COMMON_LTURRET,
                                            CTLCNST_COMMON_RTURRET, CTLCNST_COMMON_TOWNHALL};

    // Only the cost is named, so the other members of each row keep their defaults. With 10000
    // gold in hand, a price of 100 never stands in the way of the choice.
    void CardFixture() {
        for (const CTL_CONSTR id : kBase)
            testing_support::SetCnstRow(id, {.cost = testing_support::Minerals({{MINERAL_GOLD, 100}})});
        testing_support::SetCnstRow(kTop, {.cost = testing_support::Minerals({{MINERAL_GOLD, 100}})});
    }
    // Writes every slot of the shared table, so a lower count leaves nothing behind from a higher
    // one. With a count of 2, slots 0 and 1 hold kBase[0] and kBase[1] and the rest get id -1. The
    // count must not exceed the five entries of kBase.
    static void DependOn(int count) {
        for (int i = 0; i < CTLCNST_MAX_DEPENDS; ++i)
            CTLCNSTS_DESC[kTop].depends[i] = i < count ? CTLCNST_DEPEND{kBase[i], 0xFF} : CTLCNST_DEPEND{-1, 0};
    }
};

// Positions are measured from the bottom of the container, so the first construction has the
// largest y. With ten elements 50 high, the container is 500 high, element 0 sits at 450 and
// element 9 at 0.
TEST_F(CastleBuildTest, TheListPutsElementIAtTheContainersHeightLessIPlusOneRowsAndStartsAtItsTop) {
    iCastle* castle = PlaceCastle({5, 5});
    // One built construction and an empty purse, both set before the screen opens, give the list
    // the built and the unaffordable states that the counts below ask for.
    Build(*castle, CTLCNST_COMMON_TAVERN);
    SetMinerals({});
    CastleScreenUIController* screen = Open(*castle, CSS_BUILD);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->Content(), nullptr);
    const std::vector<Element> elements = Elements(*screen);
    const size_t n = castle->Cnsts().Count();
    ASSERT_EQ(elements.size(), n);
    // The first element's height serves as the row height for the whole list; the container height
    // and every position below are expressed in it.
    const float h = elements[0].node->GetContentSize().height;
    ASSERT_GT(h, 0.0f);
    const float height = screen->Content()->GetContainerSize().height;
    EXPECT_FLOAT_EQ(height, static_cast<float>(n) * h);
    engine::SpriteFrame* noResource =
        engine::SpriteFrameCache::Instance().SpriteFrameByName("buildlist-noresource.png");
    // A null frame would also make ShowsFrame match any sprite that has no frame, so the test
    // stops here without one.
    ASSERT_NE(noResource, nullptr) << "the castle screen's sheet is loaded with the screen";
    // Indexed directly by GetState(), so states have to stay within 0 to 3; a further state needs
    // a larger array.
    int states[4] = {};
    for (size_t i = 0; i < n; ++i) {
        const iCtlCnst* cnst = castle->Cnsts().At(i);
        // Looked up by construction and not by index, so the test ties the position to the
        // castle's own order and does not depend on the order of the container's children.
        const Element e = ElementOf(*screen, cnst);
        ASSERT_NE(e.node, nullptr) << "construction " << cnst->Id();
        EXPECT_FLOAT_EQ(e.node->GetPosition().y, height - static_cast<float>(i + 1) * h) << "element " << i;
        EXPECT_FLOAT_EQ(e.node->GetPosition().x, 0.0f);
        // Checked in both directions: the mark has to be there when minerals are lacking and
        // absent in every other state.
        EXPECT_EQ(ShowsFrame(e.node, noResource), cnst->GetState() == iCtlCnst::NO_MINERALS) << "element " << i;
        ++states[cnst->GetState()];
    }
    // Without these counts the loop could pass on a list where no element lacked minerals, and the
    // mark would go untested.
    EXPECT_GT(states[iCtlCnst::BUILT], 0);
    EXPECT_GT(states[iCtlCnst::NO_MINERALS], 0);
    EXPECT_GT(states[iCtlCnst::NOT_AVAILABLE], 0);
    ASSERT_GT(height, screen->Content()->GetViewSize().height) << "a list that scrolls";
    // The offset is negative for a list taller than its view. A view of 300 over a list of 500
    // gives -200, which brings the top edges together; an offset of 0 would show the bottom of the
    // list.
    EXPECT_FLOAT_EQ(screen->Content()->GetContentOffset().y, screen->Content()->GetViewSize().height - height)
        << "the first construction shows at the top";
}

// Each pass rewrites the prerequisites, opens a new screen, taps the top construction and compares
// the row with the expected positions. The counts cover no row, odd and even rows, and one
// prerequisite too many.
TEST_F(CastleBuildTest, TheCardShowsAtMostFourMissingPrerequisitesCentredOnTheCaption) {
    CardFixture();
    iCastle* castle = PlaceCastle({5, 5});
    SetMinerals({{MINERAL_GOLD, 10000}});
    for (const int count : {0, 1, 2, 3, 5}) {
        // Changed while no screen is open, so the card of this pass is made from the new
        // prerequisites.
        DependOn(count);
        CastleScreenUIController* screen = Open(*castle, CSS_BUILD);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->CnfmLayer(), nullptr);
        EXPECT_FALSE(screen->CnfmLayer()->IsVisible()) << "no card before a choice";
        Tap(ElementOf(*screen, castle->Cnsts().GetCnst(kTop)).button);
        EXPECT_EQ(screen->SelectedCnst(), castle->Cnsts().GetCnst(kTop));
        EXPECT_EQ(screen->GetState(), CSS_BUILD) << "large screens show the card in place";
        EXPECT_TRUE(screen->CnfmLayer()->IsVisible());
        ASSERT_NE(screen->RequiresLabel(), nullptr);
        EXPECT_EQ(screen->RequiresLabel()->IsVisible(), count > 0) << count;
        const float spacing = CastleScreenUIController::sm_reqSpacing;
        ASSERT_GT(spacing, 0.0f);
        const float base = screen->RequiresLabel()->GetPosition().x;
        // Number of rows expected to show: a count of 5 gives 4, and the fifth prerequisite is
        // left out.
        const int k = std::min(count, 4);
        // Runs over all rows and not just the first k, so that rows which should be hidden are
        // checked too.
        for (int row = 0; row < CastleScreenUIController::kReqRows; ++row) {
            ASSERT_NE(screen->ReqIcon(row), nullptr);
            ASSERT_NE(screen->ReqLabel(row), nullptr);
            const bool shown = row < k;
            EXPECT_EQ(screen->ReqIcon(row)->IsVisible(), shown) << count << " row " << row;
            EXPECT_EQ(screen->ReqLabel(row)->IsVisible(), shown) << count << " row " << row;
            // The back is optional: a layout without one passes, but one that exists must follow
            // its row's visibility.
            if (screen->ReqBack(row)) {
                EXPECT_EQ(screen->ReqBack(row)->IsVisible(), shown);
            }
            if (!shown) continue;
            // Spreads k icons evenly around the caption. With base 500, spacing 100 and k = 4, the
            // icons stand at 350, 450, 550 and 650, whose middle is 500 again.
            const float x = base - static_cast<float>(k - 1) * spacing / 2 + static_cast<float>(row) * spacing;
            EXPECT_FLOAT_EQ(screen->ReqIcon(row)->GetPosition().x, x) << count << " row " << row;
            EXPECT_FLOAT_EQ(screen->ReqLabel(row)->GetPosition().x, x);
            EXPECT_EQ(screen->ReqLabel(row)->GetString(), castle->Cnsts().GetCnst(kBase[row])->Name().toUTF().Std());
            if (screen->ReqBack(row)) {
                // The back is placed by a point half its width to the left of the icon's x, unlike
                // the icon and label, which sit on x itself.
                EXPECT_FLOAT_EQ(screen->ReqBack(row)->GetPosition().x,
                                x - 0.5f * screen->ReqBack(row)->GetContentSize().width);
            }
        }
        // States the one and two icon cases without the general formula, so a mistake in the
        // expression above cannot hide itself.
        if (count == 1) {
            EXPECT_FLOAT_EQ(screen->ReqIcon(0)->GetPosition().x, base);
        }
        if (count == 2) {
            EXPECT_FLOAT_EQ(screen->ReqIcon(0)->GetPosition().x, base - spacing / 2);
            EXPECT_FLOAT_EQ(screen->ReqIcon(1)->GetPosition().x, base + spacing / 2);
        }
        ASSERT_NE(screen->CnstNameInfo(), nullptr);
        EXPECT_EQ(screen->CnstNameInfo()->GetString(), castle->Cnsts().GetCnst(kTop)->Name().toUTF().Std());
        // Ends the pass by closing the screen; its pointer must not be used after this.
        gDialogMgr.CloseAll();
    }
}

// Selection and card are separate: the tap still moves the selection to the built tavern, but
// there is nothing to confirm, so the card stays hidden.
TEST_F(CastleBuildTest, TappingABuiltConstructionSelectsItAndShowsNothing) {
    iCastle* castle = PlaceCastle({5, 5});
    Build(*castle, CTLCNST_COMMON_TAVERN);
    CastleScreenUIController* screen = Open(*castle, CSS_BUILD);
    ASSERT_NE(screen, nullptr);
    iCtlCnst* tavern = castle->Cnsts().GetCnst(CTLCNST_COMMON_TAVERN);
    Tap(ElementOf(*screen, tavern).button);
    EXPECT_EQ(screen->SelectedCnst(), tavern);
    EXPECT_FALSE(screen->CnfmLayer()->IsVisible());
    EXPECT_EQ(screen->GetState(), CSS_BUILD);
}

TEST_F(CastleBuildTest, BuildingPaysShowsTheHomeViewAndFlashesTheNewConstructionGreyAndBack) {
    iCastle* castle = PlaceCastle({5, 5});
    SetMinerals({{MINERAL_GOLD, 20000}, {MINERAL_ORE, 50}, {MINERAL_WOOD, 50}});
    CastleScreenUIController* screen = Open(*castle, CSS_BUILD, kRealGame);
    ASSERT_NE(screen, nullptr);
    iCtlCnst* tavern = castle->Cnsts().GetCnst(CTLCNST_COMMON_TAVERN);
    ASSERT_NE(tavern, nullptr);
    ASSERT_EQ(tavern->GetState(), iCtlCnst::CAN_BUILD);
    // Copied before the purchase and used afterwards to work out the gold that should be left.
    const iMineralSet cost = tavern->Row().cost;
    Tap(ElementOf(*screen, tavern).button);
    ASSERT_TRUE(screen->CnfmLayer()->IsVisible());
    // The build button is found by the handler it calls, so the test does not depend on its place
    // or picture in the card.
    Tap(ui_testbed::ItemWithHandler(screen->CnfmLayer(),
                                    engine::MakeMenuHandler(&CastleScreenUIController::onBuildingBuild)));
    EXPECT_TRUE(tavern->IsBuilt());
    EXPECT_EQ(red->Minerals()[MINERAL_GOLD], 20000 - cost[MINERAL_GOLD]);
    EXPECT_EQ(screen->GetState(), CSS_HOME);
    // Fetched after the build has switched the screen to the home view, because this is the button
    // that view shows for the tavern.
    engine::MenuItemImage* button = screen->CnstButton(CTLCNST_COMMON_TAVERN);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsVisible());
    EXPECT_GT(button->NumberOfRunningActions(), 0u);
    // Sixty frames stand for about a second, the middle of the flash. The tolerance of 6 allows
    // for the clock not landing exactly on the darkest moment, and the opacity check shows that
    // only the colour changes.
    for (int f = 0; f < 60; ++f) Frame();
    EXPECT_NEAR(button->GetColor().r, 128, 6) << "grey after a second";
    EXPECT_EQ(button->GetOpacity(), 255);
    // Brings the total to 130 frames, ten past the two seconds, so the flash has ended and no
    // action is left running.
    for (int f = 0; f < 70; ++f) Frame();
    EXPECT_EQ(button->GetColor().r, 255) << "and back after two";
    EXPECT_EQ(button->NumberOfRunningActions(), 0u);
}

TEST_F(CastleBuildTest, WhatCannotBeBuiltNowIsRefusedAndTheMineralsStay) {
    iCastle* castle = PlaceCastle({5, 5});
    SetMinerals({{MINERAL_GOLD, 1}});
    CastleScreenUIController* screen = Open(*castle, CSS_BUILD, kRealGame);
    ASSERT_NE(screen, nullptr);
    // A copy, not a reference, since the owner's minerals are read again after each refused build.
    const iMineralSet before = red->Minerals();
    for (const int32_t state : {iCtlCnst::NO_MINERALS, iCtlCnst::NOT_AVAILABLE}) {
        iCtlCnst* cnst = nullptr;
        // Takes the last construction in the wanted state; which one it is does not matter to the
        // test.
        for (const auto& c : castle->Cnsts().Items())
            if (c->GetState() == state) cnst = c.get();
        ASSERT_NE(cnst, nullptr) << "a construction in state " << state;
        Tap(ElementOf(*screen, cnst).button);
        // Makes sure the refusal below concerns this construction and is not merely the result of
        // having nothing selected.
        ASSERT_EQ(screen->SelectedCnst(), cnst);
        // Calls the handler directly, so the refusal has to come from the handler itself and not
        // from a hidden or disabled button.
        screen->onBuildingBuild(nullptr);
        EXPECT_FALSE(cnst->IsBuilt()) << "state " << state;
        EXPECT_EQ(screen->GetState(), CSS_BUILD);
        for (int m = 0; m < MINERAL_COUNT; ++m) EXPECT_EQ(red->Minerals()[m], before[m]);
    }
}

TEST_F(CastleBuildTest, OnPhonesTheCardIsTheConfirmationView) {
    // Set before the screen opens, so that it is laid out for a phone. The wrapper is needed
    // because a fatal failure inside a helper only leaves the helper, not the test.
    ASSERT_NO_FATAL_FAILURE(UseArmyIdiom(DeviceMgr::kIdiomPhone));
    iCastle* castle = PlaceCastle({5, 5});
    SetMinerals({{MINERAL_GOLD, 20000}, {MINERAL_ORE, 50}, {MINERAL_WOOD, 50}});
    CastleScreenUIController* screen = Open(*castle, CSS_BUILD);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->CnfmLayer(), nullptr) << "the phones' list has no card";
    iCtlCnst* tavern = castle->Cnsts().GetCnst(CTLCNST_COMMON_TAVERN);
    Tap(ElementOf(*screen, tavern).button);
    EXPECT_EQ(screen->GetState(), CSS_BUILD_CONFIRM);
    // The layer was null in the list and exists in the confirmation view, so it has to be asked
    // for again after each change of state.
    ASSERT_NE(screen->CnfmLayer(), nullptr);
    EXPECT_TRUE(screen->CnfmLayer()->IsVisible());
    EXPECT_EQ(screen->CnstNameInfo()->GetString(), tavern->Name().toUTF().Std());
    screen->onCancelBuild(nullptr);
    EXPECT_EQ(screen->GetState(), CSS_BUILD);
    EXPECT_EQ(screen->SelectedCnst(), tavern) << "the choice outlives the rebuild";
    // Goes back to the confirmation without another tap on the list; the build that follows works
    // on the selection kept through the cancel.
    screen->setState(CSS_BUILD_CONFIRM);
    Tap(ui_testbed::ItemWithHandler(screen->CnfmLayer(),
                                    engine::MakeMenuHandler(&CastleScreenUIController::onBuildingBuild)));
    EXPECT_TRUE(tavern->IsBuilt());
    EXPECT_EQ(screen->GetState(), CSS_HOME);
}

}  // namespace

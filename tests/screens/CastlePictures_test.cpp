// The castle screen's views drawn by the engine renderer off-screen in both idioms,
// each picture left under <build>/test-output/screens/ for a person to look at, and
// checked: what the view fills is shown, every shown node draws inside its rectangle
// and the current view's tab draws in its pressed colour.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CastleScreenBed.h"
#include "PictureChecks.h"
#include "platform/engine/Director.h"
#include "platform/render/Image.h"
#include "platform/render/OffscreenRenderer.h"

namespace {

using castle_testbed::CastleScreenTest;

// Draws the castle screen off-screen in each of four views and two idioms, then tests the finished
// picture. Each row of the table pairs a view with a function that brings the open screen into the
// wanted condition and returns the nodes that must show. The fixture sets the idiom and the design
// size, which is also the picture's size. The test body builds a castle, opens the screen, runs
// the row's function and renders last, so the saved picture and the node checks see the same
// prepared screen.
constexpr render::Rgba kBackground{0, 0, 0, 255};

struct Shot {
    const char* name;
    // The view asked for at opening. The fill function may move the screen on to another one, so
    // the tab check reads GetState() as well as this value.
    CastleScreenState state;
    // Sets the view up once open; the members that must show.
    std::function<std::vector<const engine::Node*>(CastleScreenUIController&, iCastle&)> fill;
};

// These buttons can show because the test body builds the three constructions before it opens the
// screen; the home view hides the button of one that is not built.
std::vector<const engine::Node*> Home(CastleScreenUIController& screen, iCastle&) {
    return {screen.CnstButton(CTLCNST_COMMON_TAVERN), screen.CnstButton(CTLCNST_COMMON_MGUILD1),
            screen.CnstButton(CTLCNST_DWEL_CITD_L1), screen.CastleName(), screen.CastleGarrison()};
}

std::vector<const engine::Node*> BuildList(CastleScreenUIController& screen, iCastle& castle) {
    // The card of a construction with missing prerequisites shows too (on phones in a
    // view of its own).
    std::vector<engine::MenuItemColor*> buttons;
    castle_testbed::Collect(screen.Content(), buttons);
    for (engine::MenuItemColor* button : buttons) {
        const auto* cnst = static_cast<iCtlCnst*>(button->GetUserData());
        std::vector<uint16_t> missing;
        // A button without user data leaves the list empty, so the size test below passes over it.
        if (cnst) castle.Cnsts().DependsList(cnst, missing);
        // Zero or one missing prerequisite is not enough; the first button with two or more is
        // used, so the card has several to draw.
        if (missing.size() < 2) continue;
        // Leaving the loop straight after this call matters: it may switch the screen to the
        // confirm view, and the collected buttons are plain pointers into the layout shown before.
        screen.onBuildingCnfrm(button);
        break;
    }
    if (screen.GetState() == CSS_BUILD_CONFIRM) return {screen.CnfmLayer(), screen.RequiresLabel(), screen.ReqIcon(0)};
    return {screen.Content(), screen.CnfmLayer(), screen.RequiresLabel(), screen.ReqIcon(0)};
}

// Chooses a mineral on each side before asking for the maximum, so the amount is worked out for a
// complete pair. The test body gives the player 100 ore to trade.
std::vector<const engine::Node*> Market(CastleScreenUIController& screen, iCastle&) {
    screen.MarketLeft()->Button(MINERAL_ORE)->activate();
    screen.MarketRight()->Button(MINERAL_CRYSTAL)->activate();
    screen.onMarketMax(nullptr);
    return {screen.MarketLeft(), screen.MarketRight(), screen.MarketControl(), screen.MarketLeftLabel(),
            screen.MarketRightLabel()};
}

// Samples nodes at first indices 1, 2 and 5. The test body builds just the first two guild
// constructions, so the scroll at (5, 1) has to show without a fifth one.
std::vector<const engine::Node*> Guild(CastleScreenUIController& screen, iCastle&) {
    return {screen.Scroll(1, 1), screen.SpellIcon(1, 1), screen.SpellLabel(2, 4), screen.Scroll(5, 1)};
}

// The name is used twice, as the stem of the picture's file and as the source of the test's name,
// so two rows must not share one.
const Shot kShots[] = {
    {"castle-home", CSS_HOME, Home},
    {"castle-build", CSS_BUILD, BuildList},
    {"castle-market", CSS_MARKET, Market},
    {"castle-mguild", CSS_MGUILD, Guild},
};

class CastlePictures : public CastleScreenTest, public ::testing::WithParamInterface<std::tuple<Shot, int>> {
protected:
    void SetUp() override {
        CastleScreenTest::SetUp();
        large = std::get<1>(GetParam()) == DeviceMgr::kIdiomLargeScreen;
        // A failed ASSERT inside a helper returns from that helper alone; this wrapper stops SetUp
        // here as well.
        ASSERT_NO_FATAL_FAILURE(UseArmyIdiom(std::get<1>(GetParam())));
        ASSERT_TRUE(engine::SpriteFrameCache::Instance().AddSpriteFramesWithFile("spellbook.plist"));
        // The test body reads this size back for the picture: 1024 x 768 pixels for the large
        // screen, 800 x 480 for the phone.
        engine::Director::Instance().SetDesignSize(large ? engine::Size{1024, 768} : engine::Size{800, 480});
    }
    bool large = true;
};

TEST_P(CastlePictures, ShowWhatTheViewFills) {
    std::string why;
    auto offscreen = render::OffscreenRenderer::Create(&why);
    if (!offscreen) GTEST_SKIP() << "no off-screen EGL display on this machine: " << why;
    const Shot& shot = std::get<0>(GetParam());
    // The home view gives castle-home-pc and castle-home-iphone, so the two idioms do not
    // overwrite each other's picture.
    const std::string where = std::string(shot.name) + (large ? "-pc" : "-iphone");
    SetMinerals({{MINERAL_GOLD, 7500}, {MINERAL_ORE, 100}, {MINERAL_WOOD, 12}, {MINERAL_GEMS, 3}});
    iCastle* castle = PlaceCastle({5, 5});
    for (const CTL_CONSTR id : {CTLCNST_COMMON_TAVERN, CTLCNST_COMMON_MGUILD1, CTLCNST_COMMON_MGUILD2,
                                CTLCNST_DWEL_CITD_L1, CTLCNST_COMMON_MARKET})
        Build(*castle, id);
    iArmy garrison;
    garrison[0] = iCreatGroup(CREAT_PEASANT, 25);
    castle->SetArmy(garrison);
    CastleScreenUIController* screen = Open(*castle, shot.state);
    ASSERT_NE(screen, nullptr);
    const std::vector<const engine::Node*> members = shot.fill(*screen, *castle);
    // The screen was opened last, so its layer is the last subview of the scene.
    engine::Node* root = scene->Subviews().back().layer.Get();
    ASSERT_NE(root, nullptr);

    const engine::Size window = engine::Director::Instance().DesignSize();
    const int width = static_cast<int>(window.width), height = static_cast<int>(window.height);
    const std::optional<render::Image> picture = offscreen->Render(*root, width, height, kBackground);
    ASSERT_TRUE(picture) << where;
    EXPECT_TRUE(render::WritePng(std::string(VD_TEST_OUTPUT_DIR) + "/screens/" + where + ".png", *picture));
    for (size_t i = 0; i < members.size(); ++i) {
        ASSERT_NE(members[i], nullptr) << where << ": member " << i;
        EXPECT_TRUE(members[i]->IsVisibleWithAncestors()) << where << ": member " << i << " is hidden";
    }
    // The current view's tab draws pressed: the pressed tab's colour at its centre.
    if (engine::MenuItemImage* tab =
            screen->TabButton(screen->GetState() == CSS_BUILD_CONFIRM ? CSS_BUILD : shot.state)) {
        const engine::Rect r = tab->ScreenRect();
        const int x = static_cast<int>(r.origin.x + r.size.width * 0.5f);
        // Node rectangles measure y upwards from the bottom while picture rows count down from the
        // top, hence the flip. A tab with origin 0 and height 50 in a picture 768 high is sampled
        // at row 768 - 1 - 40 = 727.
        const int y = height - 1 - static_cast<int>(r.origin.y + r.size.height * 0.8f);
        const uint8_t* px = picture->At(x, y);
        // The tolerance of 8 accepts 114 to 130 for this byte and 162 to 178 for the one below,
        // which leaves room for small differences in blending.
        EXPECT_NEAR(px[0], 0x7a, 8) << where << " at " << x << "," << y;
        EXPECT_NEAR(px[2], 0xaa, 8) << where;
    }
    const picture_checks::Outcome outcome = picture_checks::ExpectNodesDrawInTheirRectangles(
        *offscreen, *root, width, height, *picture, kBackground, where);
    // Without this the rectangle check would also pass when it had found no node to look at.
    EXPECT_GT(outcome.shownChecked, 0) << where;
}

INSTANTIATE_TEST_SUITE_P(EveryView, CastlePictures,
                         ::testing::Combine(::testing::ValuesIn(kShots),
                                            ::testing::Values(DeviceMgr::kIdiomLargeScreen, DeviceMgr::kIdiomPhone)),
                         [](const ::testing::TestParamInfo<std::tuple<Shot, int>>& info) {
                             // Test names may not contain a dash, so each dash is dropped and the
                             // letter after it raised: "castle-home" on the large screen becomes
                             // CastleHomeLarge.
                             std::string out;
                             bool upper = true;
                             for (const char c : std::string(std::get<0>(info.param).name)) {
                                 if (c == '-') {
                                     upper = true;
                                     continue;
                                 }
                                 out += upper ? static_cast<char>(std::toupper(c)) : c;
                                 upper = false;
                             }
                             return out + (std::get<1>(info.param) == DeviceMgr::kIdiomLargeScreen ? "Large" : "Phone");
                         });

}  // namespace

// The castle screen's views and navigation: the tabs and their toggles, switching
// castles, the army strips' tavern button and the town picture's buttons, which go by
// the sprite names of the castle's own type.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CastleScreenBed.h"
#include "core/CastleDesc.h"
#include "core/EnumNames.h"
#include "objects/CtlCnstKinds.h"
#include "ui/ResourceNaming.h"
#include "ui/UICommon.h"
#include "world/Hero.h"

namespace {

using castle_testbed::CastleScreenTest;
using engine::RefPtr;

// Drives an open castle screen through its handlers and through real taps, then reads back its
// state and widgets. Most tests place a castle, build what they need, open the screen and act on
// it. A change of view or castle rebuilds the layout inside the same controller, so widgets are
// fetched from the screen again after every change, while the screen pointer itself stays good
// until the dialog is closed. The last test registers a view of its own for one state, in a
// registry that outlives the screen, and takes it out again at the end.
TEST_F(CastleScreenTest, OpensAtHomeWithItsNamesStripsAndMinerals) {
    SetMinerals({{MINERAL_GOLD, 1234}, {MINERAL_ORE, 5}});
    iCastle* castle = PlaceCastle({5, 5});
    CastleScreenUIController* screen = Open(*castle);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetState(), CSS_HOME);
    ASSERT_NE(screen->CastleName(), nullptr);
    EXPECT_EQ(screen->CastleName()->GetString(), castle->Name().toUTF().Std());
    ASSERT_NE(screen->HeroName(), nullptr);
    EXPECT_EQ(screen->HeroName()->GetString(), "") << "no visitor";
    ASSERT_NE(screen->CastleGarrison(), nullptr);
    ASSERT_NE(screen->HeroGarrison(), nullptr);
    EXPECT_EQ(screen->CastleGarrison()->Owner(), castle);
    EXPECT_EQ(screen->HeroGarrison()->Owner(), nullptr);
    // The strips must name each other; a link set on one side alone would fail one of these two
    // checks.
    EXPECT_EQ(screen->CastleGarrison()->Partner(), screen->HeroGarrison());
    EXPECT_EQ(screen->HeroGarrison()->Partner(), screen->CastleGarrison());
    EXPECT_EQ(screen->CastleGarrison()->GetDelegate(), screen);
    ASSERT_NE(screen->PlayerResources(), nullptr);
    EXPECT_EQ(screen->PlayerResources()->Label(MINERAL_GOLD)->GetString(), "1234");
    // Wood was not among the amounts set, so its label has to print 0 instead of staying empty or
    // hidden.
    EXPECT_EQ(screen->PlayerResources()->Label(MINERAL_WOOD)->GetString(), "0") << "zero amounts show too";
    EXPECT_FALSE(gDialogMgr.IsEmpty()) << "the screen is a dialog of the manager";
}

TEST_F(CastleScreenTest, TabsGoToTheirViewsAndBackHome) {
    iCastle* castle = PlaceCastle({5, 5});
    CastleScreenUIController* screen = Open(*castle);
    ASSERT_NE(screen, nullptr);
    // Each row reads: in this view, calling this handler leads to that view. A tab's handler
    // toggles, so from its own view it leads home and from another view it leads to its own. The
    // confirm view counts as part of building, so onBuild goes home from there, while
    // onCancelBuild ends in the build view from all three views tried.
    const struct {
        CastleScreenState from;
        void (CastleScreenUIController::*selector)(engine::Object*);
        CastleScreenState to;
    } cases[] = {
        {CSS_HOME, &CastleScreenUIController::onBuild, CSS_BUILD},
        {CSS_BUILD, &CastleScreenUIController::onBuild, CSS_HOME},
        {CSS_BUILD_CONFIRM, &CastleScreenUIController::onBuild, CSS_HOME},
        {CSS_MARKET, &CastleScreenUIController::onBuild, CSS_BUILD},
        {CSS_HOME, &CastleScreenUIController::onMarket, CSS_MARKET},
        {CSS_MARKET, &CastleScreenUIController::onMarket, CSS_HOME},
        {CSS_BUILD, &CastleScreenUIController::onMarket, CSS_MARKET},
        {CSS_MGUILD, &CastleScreenUIController::onMguild, CSS_HOME},
        {CSS_HOME, &CastleScreenUIController::onMguild, CSS_MGUILD},
        {CSS_RECRUIT, &CastleScreenUIController::onRecruit, CSS_HOME},
        {CSS_HOME, &CastleScreenUIController::onRecruit, CSS_RECRUIT},
        {CSS_ACADEMY, &CastleScreenUIController::onUpgrade, CSS_HOME},
        {CSS_MARKET, &CastleScreenUIController::onUpgrade, CSS_ACADEMY},
        {CSS_TAVERN, &CastleScreenUIController::onTavern, CSS_HOME},
        {CSS_HOME, &CastleScreenUIController::onTavern, CSS_TAVERN},
        {CSS_HOME, &CastleScreenUIController::onCancelBuild, CSS_BUILD},
        {CSS_BUILD, &CastleScreenUIController::onCancelBuild, CSS_BUILD},
        {CSS_BUILD_CONFIRM, &CastleScreenUIController::onCancelBuild, CSS_BUILD},
        {CSS_MGUILD, &CastleScreenUIController::onHome, CSS_HOME},
    };
    for (const auto& c : cases) {
        // The starting view is set directly, so a row does not depend on where the row before it
        // ended.
        screen->setState(c.from);
        (screen->*c.selector)(nullptr);
        EXPECT_EQ(screen->GetState(), c.to) << "from " << c.from;
    }
}

TEST_F(CastleScreenTest, TheCurrentViewsTabShowsPressedAndTappingItGoesHome) {
    iCastle* castle = PlaceCastle({5, 5});
    CastleScreenUIController* screen = Open(*castle);
    ASSERT_NE(screen, nullptr);
    const CastleScreenState tabs[] = {CSS_BUILD, CSS_RECRUIT, CSS_ACADEMY, CSS_MARKET, CSS_MGUILD};
    for (const CastleScreenState state :
         {CSS_HOME, CSS_BUILD, CSS_RECRUIT, CSS_ACADEMY, CSS_MARKET, CSS_MGUILD, CSS_BUILD_CONFIRM, CSS_TAVERN}) {
        screen->setState(state);
        for (const CastleScreenState tab : tabs) {
            // Fetched inside the loop, since setState replaces the layout and a button kept from
            // the previous state would belong to the old one.
            engine::MenuItemImage* button = screen->TabButton(tab);
            ASSERT_NE(button, nullptr) << "state " << state << " tab " << tab;
            // At most one tab is pressed. In the confirm view it is the build tab; in the home and
            // tavern views no entry of the list matches, so all five must be up.
            const bool current = tab == state || (tab == CSS_BUILD && state == CSS_BUILD_CONFIRM);
            EXPECT_TRUE(button->IsSticky());
            EXPECT_EQ(button->IsOn(), current) << "state " << state << " tab " << tab;
            EXPECT_EQ(button->IsSelected(), current) << "state " << state << " tab " << tab;
        }
    }
    // Real taps: a tab opens its view, and the same tab (now of the new layout) goes home.
    screen->setState(CSS_HOME);
    Tap(screen->TabButton(CSS_MARKET));
    EXPECT_EQ(screen->GetState(), CSS_MARKET);
    // The tab is looked up again instead of reusing the one tapped above, which went away with the
    // home layout.
    Tap(screen->TabButton(CSS_MARKET));
    EXPECT_EQ(screen->GetState(), CSS_HOME);
}

TEST_F(CastleScreenTest, TheNextCastleReopensTheSameViewAndWrapsAround) {
    iCastle* first = PlaceCastle({5, 5});
    iCastle* second = PlaceCastle({9, 9});
    // Makes the first castle the player's current one before the screen opens on it, so the walk
    // below starts from a known place.
    red->SetCurCastle(first);
    CastleScreenUIController* screen = Open(*first, CSS_MARKET);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Castle(), first);
    // With two castles the walk is first, second, first, second: one step forward, one that wraps
    // past the end, and one back that wraps past the beginning.
    screen->onNextCastle(nullptr);
    EXPECT_EQ(screen->Castle(), second);
    EXPECT_EQ(screen->GetState(), CSS_MARKET);
    ASSERT_NE(screen->MarketLeft(), nullptr) << "the marketplace of the next castle";
    // A rebuilt market widget must be wired to the screen again, or its choices would not reach
    // it.
    EXPECT_EQ(screen->MarketLeft()->GetDelegate(), screen);
    screen->onNextCastle(nullptr);
    EXPECT_EQ(screen->Castle(), first) << "past the last castle comes the first";
    screen->onPrevCastle(nullptr);
    EXPECT_EQ(screen->Castle(), second) << "before the first comes the last";
    EXPECT_EQ(Shown<CastleScreenUIController>(), screen) << "one screen, rebuilt in place";
    // The two subviews are the scene's own and the castle screen; a second screen pushed on top
    // would make three.
    EXPECT_EQ(scene->Subviews().size(), 2u);
}

TEST_F(CastleScreenTest, TheHeroStripsRecruitButtonIsEnabledOnlyWithoutAVisitorAndWithATavern) {
    // All four combinations of visitor and tavern are listed, so the one enabled case is shown to
    // need both conditions.
    const struct {
        bool visitor;
        bool tavern;
        SingleGarrisonUILayer::RecruitButtonState expected;
    } cases[] = {
        {false, true, SingleGarrisonUILayer::RBS_TOGGLE},
        {false, false, SingleGarrisonUILayer::RBS_DISABLED},
        {true, true, SingleGarrisonUILayer::RBS_DISABLED},
        {true, false, SingleGarrisonUILayer::RBS_DISABLED},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Castles from earlier rows stay in the world, so each row takes its own place: x is 3, 5,
        // 7 and 9, which fits the 12 x 12 map.
        const iPoint pos(3 + 2 * n, 6);
        ++n;
        iCastle* castle = PlaceCastle(pos);
        if (c.tavern) Build(*castle, CTLCNST_COMMON_TAVERN);
        // Standing on the castle's position is what makes the hero its visitor. The move comes
        // before Open, so the strip is filled with him from the start.
        if (c.visitor) game.World().MoveHero(hero->Pos(), pos);
        CastleScreenUIController* screen = Open(*castle);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->HeroGarrison(), nullptr);
        EXPECT_EQ(screen->HeroGarrison()->GetRecruitButtonState(), c.expected)
            << "visitor " << c.visitor << ", tavern " << c.tavern;
        EXPECT_EQ(screen->HeroGarrison()->Owner(), c.visitor ? static_cast<iArmyOwner*>(hero) : nullptr);
        EXPECT_EQ(screen->HeroName()->GetString(), c.visitor ? hero->Name().toUTF().Std() : std::string());
        // Closes this row's screen, so that the next row finds its own screen on the scene.
        gDialogMgr.CloseAll();
        // Takes the hero off this castle again, so the next row starts with him as nobody's
        // visitor.
        if (c.visitor) game.World().MoveHero(pos, iPoint(1, 1));
    }
}

TEST_F(CastleScreenTest, TheAcademyAloneStopsTheStripsMovingGroups) {
    iCastle* castle = PlaceCastle({5, 5});
    CastleScreenUIController* screen = Open(*castle);
    ASSERT_NE(screen, nullptr);
    for (const CastleScreenState state : {CSS_HOME, CSS_BUILD, CSS_MARKET, CSS_ACADEMY, CSS_RECRUIT}) {
        screen->setState(state);
        ASSERT_NE(screen->CastleGarrison(), nullptr) << state;
        // The expected value is false for the academy and true for the other four states, so one
        // line covers both directions.
        EXPECT_EQ(screen->CastleGarrison()->MoveAllowed(), state != CSS_ACADEMY) << state;
        EXPECT_EQ(screen->HeroGarrison()->MoveAllowed(), state != CSS_ACADEMY) << state;
    }
}

TEST_F(CastleScreenTest, TheHomeViewShowsTheButtonsOfBuiltConstructionsOnly) {
    iCastle* castle = PlaceCastle({5, 5});
    Build(*castle, CTLCNST_COMMON_TAVERN);
    Build(*castle, CTLCNST_DWEL_CITD_L1);
    CastleScreenUIController* screen = Open(*castle);
    ASSERT_NE(screen, nullptr);
    // Counts the buttons the layout really supplied. Ids without a button are skipped below, so a
    // layout that bound nothing would otherwise pass the loop unnoticed.
    int bound = 0;
    for (int id = 0; id < CTLCNST_COUNT; ++id) {
        engine::MenuItemImage* button = screen->CnstButton(id);
        if (!button) continue;
        ++bound;
        const iCtlCnst* cnst = castle->Cnsts().GetCnst(static_cast<CTL_CONSTR>(id));
        // Compared both ways: a built construction must show its button and an unbuilt one must
        // hide it. If the castle has no such construction at all, the pointer is null and the
        // button must be hidden too.
        EXPECT_EQ(button->IsVisible(), cnst && cnst->IsBuilt()) << "construction " << id;
    }
    EXPECT_GT(bound, 20) << "the citadel's town picture names its constructions";
    ASSERT_NE(screen->CnstButton(CTLCNST_COMMON_TAVERN), nullptr);
    EXPECT_TRUE(screen->CnstButton(CTLCNST_COMMON_TAVERN)->IsVisible());
}

TEST_F(CastleScreenTest, ATownPictureOfAnotherCastleTypeBindsNoConstructionButton) {
    iCastle* castle = PlaceCastle({5, 5});
    CastleScreenUIController* screen = Open(*castle);
    ASSERT_NE(screen, nullptr);
    // Loads every type's town picture by hand into a citadel's screen. The buttons are matched by
    // the sprite names of the castle's own type, so just the citadel's picture may bind some.
    for (int type = 0; type < CTLT_COUNT; ++type) {
        const iWideString base = iWideString(L"castle/castle-") + castlenames[type];
        // The screen is passed as the layout's owner, so the named members of this picture are
        // offered to it. The reference keeps the nodes alive while they are counted.
        RefPtr<engine::Node> town = LoadNodeFromLayout(constructLayoutName(base, true, true, true), screen);
        ASSERT_NE(town, nullptr) << base.toUTF().Std();
        int bound = 0;
        for (int id = 0; id < CTLCNST_COUNT; ++id)
            if (screen->CnstButton(id)) ++bound;
        if (type == CTLT_CITADEL)
            EXPECT_GT(bound, 0);
        else
            EXPECT_EQ(bound, 0) << "the " << castlenames[type].toUTF().Std() << " picture";
        // Makes the screen let go of the buttons bound from this picture before its nodes go out
        // of scope, and lets the next type start its count from nothing.
        screen->Cleanup();
    }
}

TEST_F(CastleScreenTest, ExitClosesTheScreen) {
    iCastle* castle = PlaceCastle({5, 5});
    CastleScreenUIController* screen = Open(*castle, CSS_MGUILD);
    ASSERT_NE(screen, nullptr);
    // The item is found by the handler it calls, so the test does not depend on its place or name
    // in the layout.
    engine::MenuItem* exit = ui_testbed::ItemWithHandler(scene->Subviews().back().layer.Get(),
                                                         engine::MakeMenuHandler(&CastleScreenUIController::onExit));
    Tap(exit);
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    // Only the scene's own subview is left.
    EXPECT_EQ(scene->Subviews().size(), 1u);
}

// A view registered for a state gets the members the screen does not take, fills the
// view and hears its selectors.
class RecordingStateView : public CastleStateView {
public:
    // Keeps a pointer to the caller's log, so the log must outlive the view.
    explicit RecordingStateView(std::vector<std::string>& log) : m_log(&log) {}
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override {
        (void)node;
        m_log->push_back("member " + name);
        // False tells the screen that the member was not taken; the view merely notes its name.
        return false;
    }
    void Fill(CastleScreenUIController& screen) override {
        // Writes the state's number after the word, so filling in state 2 is logged as "fill 2".
        m_log->push_back("fill " + std::to_string(screen.GetState()));
    }
    void onCommand(const std::string& selector, engine::Object* sender) override {
        (void)sender;
        m_log->push_back(selector);
    }

private:
    std::vector<std::string>* m_log;
};

TEST_F(CastleScreenTest, AStateWithARegisteredViewIsFilledByItAndOthersStayEmpty) {
    std::vector<std::string> log;
    // The registration belongs to the class, not to one screen, so it is made before the screen
    // exists. The factory captures the local log by reference and must not be called once this
    // test has ended.
    CastleScreenUIController::RegisterStateView(
        CSS_TAVERN, [&log](CastleScreenUIController&) { return std::make_unique<RecordingStateView>(log); });
    iCastle* castle = PlaceCastle({5, 5});
    CastleScreenUIController* screen = Open(*castle, CSS_RECRUIT);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->StateView(), nullptr) << "the recruit view has none: its layout shows alone";
    EXPECT_NE(screen->CastleGarrison(), nullptr);
    screen->setState(CSS_TAVERN);
    ASSERT_NE(screen->StateView(), nullptr);
    screen->onRecruitHero(nullptr);
    // The screen passes the command on to the registered view, and it has to be the newest entry
    // in the log.
    EXPECT_EQ(log.back(), "onRecruitHero");
    // The 2 is the numeric value of CSS_TAVERN, the one state this view is registered for. If the
    // enumeration is renumbered, this text has to follow.
    EXPECT_NE(std::find(log.begin(), log.end(), "fill 2"), log.end());
    screen->setState(CSS_HOME);
    EXPECT_EQ(screen->StateView(), nullptr);
    // A null factory removes the entry, so later tests do not reach the log that dies with this
    // one.
    CastleScreenUIController::RegisterStateView(CSS_TAVERN, nullptr);
}

}  // namespace

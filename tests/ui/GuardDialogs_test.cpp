// The guard dialogs answered by tapping their bundled layouts: the fight question with
// the guard army, the pursuit of a fleeing stack, and the exchange between a hero's
// army and the guards of a construction.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ArmyTestBed.h"
#include "ui/GuardDialogs.h"

namespace {

using army_testbed::ArmyUiTest;
using army_testbed::PlainArmy;
using engine::MakeMenuHandler;

// Each test builds a dialog model, hands it to gDialogMgr through Open and gets back the view
// raised for it; taps on that view's items then drive the answer. The callback given to DoModal
// copies the result into closedWith, so a test can read the answer after the dialog has gone.
// Armies go to the models by pointer, so they are declared before the dialog opens and changes
// made by taps are read straight from them. The last test compares pixels of a drawn picture
// instead of view state.
constexpr CREATURE_TYPE P = CREAT_PEASANT;
constexpr CREATURE_TYPE A = CREAT_ARCHER;

class GuardDialogs : public ArmyUiTest {
protected:
    void SetUp() override {
        ArmyUiTest::SetUp();
        // Must follow the base SetUp: the guard views join the views it prepares, and Open relies
        // on them to find a view for each model.
        AddGuardDialogViews(views);
    }
    // Opens the model and returns its view as the type asked for. The tests check the pointer for
    // null before they tap or read through it.
    template <class View>
    View* Open(std::unique_ptr<DialogController> model) {
        // The callback captures the fixture and runs when the dialog is answered, so closedWith
        // changes only through a real answer.
        opened = gDialogMgr.DoModal(std::move(model), std::make_unique<Callback>([this](DialogController* dialog) {
                                        closedWith = dialog->Result();
                                    }));
        return Shown<View>();
    }
    void TapHandler(LayoutDialogView* view, engine::MenuHandler handler) {
        Tap(ui_testbed::ItemWithHandler(view->Panel(), handler));
    }

    // Not owned: the model went to the manager by unique_ptr, so this pointer is good only while
    // the dialog is open.
    DialogController* opened = nullptr;
    // Starts at -2 and is put back to it before each dialog of the answer loop, so a result left
    // by the previous dialog cannot pass for a new one.
    int closedWith = -2;
};

// One table serves both dialogs because their buttons share the handlers of GuardQuestionView.
// Each handler is tapped once per dialog, and the tap must both close the dialog and deliver the
// matching result.
TEST_F(GuardDialogs, FightAndPursueAnswerWithTheirResultWords) {
    struct Case {
        const char* button;
        engine::MenuHandler handler;
        int result;
    };
    const Case cases[] = {
        {"onYes", MakeMenuHandler(&GuardQuestionView::onYes), DialogController::RESULT_YES},
        {"onNo", MakeMenuHandler(&GuardQuestionView::onNo), DialogController::RESULT_NO},
        {"onAuto", MakeMenuHandler(&GuardQuestionView::onAuto), DialogController::RESULT_AUTO},
    };
    PlainArmy guard{iCreatGroup(P, 20)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        closedWith = -2;
        auto* fight =
            Open<DialogView_Fightguard>(std::make_unique<DialogController_Fightguard>(L"Old Mill", &guard, VL_BASIC));
        ASSERT_NE(fight, nullptr);
        TapHandler(fight, c.handler);
        EXPECT_TRUE(gDialogMgr.IsEmpty());
        EXPECT_EQ(closedWith, c.result);

        // Without this reset the fight dialog's equal result would satisfy the pursuit check even
        // if no callback ran.
        closedWith = -2;
        auto* pursue = Open<DialogView_Pursue>(std::make_unique<DialogController_Pursue>(iCreatGroup(A, 4)));
        ASSERT_NE(pursue, nullptr);
        TapHandler(pursue, c.handler);
        EXPECT_TRUE(gDialogMgr.IsEmpty());
        EXPECT_EQ(closedWith, c.result);
    }
}

TEST_F(GuardDialogs, ATapOutsideAnswersNothing) {
    PlainArmy guard{iCreatGroup(P, 20)};
    Open<DialogView_Fightguard>(std::make_unique<DialogController_Fightguard>(L"Old Mill", &guard, VL_BASIC));
    // Calls the outside-tap entry point directly, so no screen position is involved. The same
    // model must stay on top, still without a result.
    DialogViews::OnTopDialogClicked();
    EXPECT_EQ(gDialogMgr.Top(), opened);
    EXPECT_EQ(opened->Result(), DialogController::kNoResult);
}

TEST_F(GuardDialogs, TheFightQuestionShowsTheGuardsAsCreaturesWhateverTheVision) {
    // The gap in the middle shows that cells follow slot numbers: the archers must appear in cell
    // 2, not move up to cell 1.
    PlainArmy guard{iCreatGroup(P, 20), iCreatGroup(), iCreatGroup(A, 5)};
    for (const VISION_LEVEL vision : {VL_BASIC, VL_EXPERT}) {
        SCOPED_TRACE(static_cast<int>(vision));
        auto* view =
            Open<DialogView_Fightguard>(std::make_unique<DialogController_Fightguard>(L"Old Mill", &guard, vision));
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GuardStrip(), nullptr);
        EXPECT_EQ(view->TitleLabel()->GetString(), "Old Mill");
        EXPECT_EQ(view->TextLabel()->GetString(),
                  iFormat(gTextMgr[L"OBJ_GUARDED_BY"].CStr(), iWideString(L"Old Mill")).toUTF().Std());
        EXPECT_EQ(view->QuestionLabel()->GetString(), gTextMgr[L"FIGHT_GUARD_QUESTION"].toUTF().Std());
        SingleGarrisonUILayer* strip = view->GuardStrip();
        EXPECT_EQ(strip->Owner(), &guard);
        // Runs over the whole strip, so cells beyond the three given slots must use the unit style
        // too.
        for (int i = 0; i < SingleGarrisonUILayer::kCells; ++i)
            EXPECT_EQ(strip->Cell(i)->GetDisplayStyle(), GarrisonCellUILayer::DS_UNIT) << i;
        EXPECT_EQ(strip->Cell(0)->Creature(), P);
        // The exact count is expected at both vision levels, not a rough estimate at the basic
        // one.
        EXPECT_EQ(strip->Cell(0)->QtyLabel()->GetString(), "20");
        EXPECT_EQ(strip->Cell(1)->Creature(), CREAT_UNKNOWN) << "an empty slot shows an empty cell";
        EXPECT_EQ(strip->Cell(2)->Creature(), A);
        // Each pass starts with no dialog open; the view and strip pointers are not used after
        // this.
        gDialogMgr.CloseAll();
    }
}

TEST_F(GuardDialogs, PursueNamesTheCreaturesInTheirSecondForm) {
    auto* view = Open<DialogView_Pursue>(std::make_unique<DialogController_Pursue>(iCreatGroup(A, 4)));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->TextLabel(), nullptr);
    const iWideString expected = iFormat(gTextMgr[L"CREAT_ESCAPE_MESSAGE"].CStr(), gTextMgr[L"CREATURE_ARCHER_F2"]);
    EXPECT_EQ(view->TextLabel()->GetString(), expected.toUTF().Std());
    // The equality above would also hold if the format dropped the name on both sides, so the
    // name's presence and the absence of a raw placeholder are checked separately.
    EXPECT_NE(view->TextLabel()->GetString().find(gTextMgr[L"CREATURE_ARCHER_F2"].toUTF().Std()), std::string::npos);
    EXPECT_EQ(view->TextLabel()->GetString().find("%s"), std::string::npos);
}

TEST_F(GuardDialogs, LeaveguardsMovesStacksBetweenHeroAndGuardsAndKeepsThemOnOk) {
    SetArmy(hero, {iCreatGroup(P, 10), iCreatGroup(A, 3)});
    PlainArmy guards{iCreatGroup(A, 6)};
    auto* view = Open<DialogView_Leaveguards>(std::make_unique<DialogController_Leaveguards>(hero, &guards));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->HeroStrip(), nullptr);
    ASSERT_NE(view->GuardStrip(), nullptr);
    EXPECT_EQ(view->HeroStrip()->Owner(), hero);
    EXPECT_EQ(view->GuardStrip()->Owner(), &guards);
    EXPECT_EQ(view->TitleLabel()->GetString(), gTextMgr[L"LEAVEGUARDS_TITLE"].toUTF().Std()) << "the layout's text";
    for (int i = 0; i < SingleGarrisonUILayer::kCells; ++i) {
        EXPECT_TRUE(view->HeroStrip()->Cell(i)->IsBig()) << i;
        EXPECT_TRUE(view->GuardStrip()->Cell(i)->IsBig()) << i;
    }
    // The hero's peasants onto the guards' empty second slot.
    Tap(view->HeroStrip()->Cell(0)->Button());
    // The first tap picks the stack and the second gives its destination: all ten peasants leave
    // hero slot 0, which then equals an empty group.
    Tap(view->GuardStrip()->Cell(1)->Button());
    EXPECT_EQ(hero->Army().At(0), iCreatGroup());
    EXPECT_EQ(guards.Army().At(1), iCreatGroup(P, 10));
    // The guards' archers onto the hero's archers: one stack.
    Tap(view->GuardStrip()->Cell(0)->Button());
    Tap(view->HeroStrip()->Cell(1)->Button());
    // The stacks merge because the creature is the same: 3 + 6 = 9 archers in hero slot 1, and
    // guard slot 0 is left empty.
    EXPECT_EQ(hero->Army().At(1), iCreatGroup(A, 9));
    EXPECT_EQ(guards.Army().At(0), iCreatGroup());

    TapHandler(view, MakeMenuHandler(&DialogViewController::onOk));
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_EQ(closedWith, DialogController::RESULT_YES);
    // The armies already changed during the taps; reading them again after the close shows that OK
    // leaves the exchange in place.
    EXPECT_EQ(hero->Army().At(1), iCreatGroup(A, 9)) << "no undo";
    EXPECT_EQ(guards.Army().At(1), iCreatGroup(P, 10));
}

}  // namespace

namespace {

// The atlas painter's fills (tools/gen_spriteset.py): the panel and a button.
constexpr uint8_t kPanel[] = {0x2c, 0x2a, 0x48};
constexpr uint8_t kButton[] = {0x4a, 0x6a, 0x9a};

// A point offset from the node's screen origin, so a pixel check follows the node wherever the
// layout puts it. Nothing is clamped: the offsets must be smaller than the node.
engine::Point Inside(const engine::Node* node, float dx, float dy) {
    const engine::Rect r = node->ScreenRect();
    return engine::Point{r.origin.x + dx, r.origin.y + dy};
}

TEST_F(GuardDialogs, TheFightQuestionIsDrawnWithItsPanelButtonsAndGuards) {
    PlainArmy guard{iCreatGroup(P, 20), iCreatGroup(), iCreatGroup(A, 5)};
    auto* view =
        Open<DialogView_Fightguard>(std::make_unique<DialogController_Fightguard>(L"Old Mill", &guard, VL_BASIC));
    ASSERT_NE(view, nullptr);
    const std::optional<render::Image> image = PictureOf("fightguard");
    // Skipping ends the test here, so without a display the checks below do not run.
    if (!image) GTEST_SKIP() << "no off-screen display";
    EXPECT_TRUE(PixelNear(*image, Inside(view->Panel(), 12, 12), kPanel[0], kPanel[1], kPanel[2]));
    for (const engine::MenuHandler handler :
         {MakeMenuHandler(&GuardQuestionView::onYes), MakeMenuHandler(&GuardQuestionView::onNo),
          MakeMenuHandler(&GuardQuestionView::onAuto)}) {
        const engine::MenuItem* button = ui_testbed::ItemWithHandler(view->Panel(), handler);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(PixelNear(*image, Inside(button, 6, 6), kButton[0], kButton[1], kButton[2]));
    }
    // The peasants' sprite stands in the first cell; the empty second cell shows none.
    const GarrisonCellUILayer* cell = view->GuardStrip()->Cell(0);
    ASSERT_NE(cell->CreatureIcon(), nullptr);
    const engine::Rect icon = cell->CreatureIcon()->ScreenRect();
    // Samples the middle of the icon. It proves only that something other than the panel's fill is
    // drawn there, not which creature.
    EXPECT_FALSE(PixelNear(*image,
                           engine::Point{icon.origin.x + icon.size.width / 2, icon.origin.y + icon.size.height / 2},
                           kPanel[0], kPanel[1], kPanel[2]))
        << "the creature shows over the panel";
    // Either a hidden icon or one without a frame counts as showing nothing.
    EXPECT_FALSE(view->GuardStrip()->Cell(1)->CreatureIcon()->IsVisible() &&
                 view->GuardStrip()->Cell(1)->CreatureIcon()->GetSpriteFrame());
}

}  // namespace

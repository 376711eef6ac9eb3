// The battle result dialog's view on its bundled layouts: the outcome from the human
// side, each side's part in the hero or event layout, losses merged by creature type,
// and a view built after the battle is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ArmyTestBed.h"
#include "battle/BattleArmy.h"
#include "battle/BattleEngine.h"
#include "battle/BattleGroup.h"
#include "battle/BattleInfo.h"
#include "battle/BattleMember.h"
#include "battle/BattleResult.h"
#include "resources/SpriteFrameMgr.h"
#include "support/BattleDoubles.h"
#include "ui/BattleResultView.h"
#include "ui/GuardDialogs.h"

namespace {

using army_testbed::ArmyUiTest;
using engine::MakeMenuHandler;
using testing_support::RecordingBattleWrapper;
using testing_support::TestBattleMember;

// Fights small battles with doubles, opens the result dialog on them and reads back its title,
// result line, side parts and loss cells. A test builds two battle members, passes them to Fight,
// may hurt stacks through the engine, and then calls Open, which creates the dialog's model from
// the engine and destroys the battle. What the view shows after that can come from the model
// alone. Winner side 1 is the attacker and 2 the defender, and the wording depends on which of
// them is human.
constexpr CREATURE_TYPE P = CREAT_PEASANT;
constexpr CREATURE_TYPE A = CREAT_ARCHER;

class BattleResultView : public ArmyUiTest {
protected:
    void SetUp() override {
        ArmyUiTest::SetUp();
        // Adds to the registry that the base fixture has filled and that Shown searches for the
        // top dialog's view.
        AddGuardDialogViews(views);
    }
    void TearDown() override {
        // Dialogs close first, while the fixture that their close callback writes to is still
        // whole; the battle goes next, and the base resets the game state last.
        gDialogMgr.CloseAll();
        battle.reset();
        ArmyUiTest::TearDown();
    }
    // The members are handed over as pointers, so a test keeps them as locals that live at least
    // until Open has dropped the battle. Calling it again replaces the earlier battle.
    void Fight(iBattleMember* a, iBattleMember* b) {
        battle = std::make_unique<RecordingBattleWrapper>(true, SURF_GRASS, 0);
        battle->BeginBattle(iBattleInfo(a, b));
    }
    static iBattleResult Result(int32_t winnerSide, int32_t kind, int32_t experience) {
        iBattleResult result;
        result.winnerSide = winnerSide;
        result.resultKind = kind;
        result.experience = experience;
        return result;
    }
    // The dialog of the running battle opened, and the battle then let go.
    DialogView_BattleResult* Open(const iBattleResult& result) {
        // The model is made here, while the engine still exists. The callback keeps the dialog's
        // result for the test when the dialog closes.
        opened =
            gDialogMgr.DoModal(std::make_unique<DialogController_BattleResult>(result, battle->Engine()),
                               std::make_unique<Callback>([this](DialogController* d) { closedWith = d->Result(); }));
        battle.reset();
        return Shown<DialogView_BattleResult>();
    }
    // Damage is in hit points, so a multiple of the creature's hp takes that many creatures from
    // an unhurt stack.
    static void Hurt(iBattleArmy& army, size_t index, int32_t damage) { army.At(index)->ReceiveDamage(damage); }

    std::unique_ptr<RecordingBattleWrapper> battle;
    DialogController* opened = nullptr;
    // Stays -2 until the close callback stores a result.
    int closedWith = -2;
};

TEST_F(BattleResultView, AWinningHumanDefenderReadsVictoryAndItsExperience) {
    SetArmy(hero, {iCreatGroup(A, 8)});
    TestBattleMember enemy(iBattleMember::ASSAULTER);
    enemy.Owned().SetArmyGroup(0, iCreatGroup(P, 5));
    iBattleMember_Hero defender(hero, iBattleMember::DEFENDER);
    Fight(&enemy, &defender);
    // The human hero defends here, so winner side 2 is a human victory; the next test uses the
    // same side with a human attacker and gets a defeat.
    DialogView_BattleResult* view = Open(Result(2, 0, 140));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TitleLabel()->GetString(), gTextMgr[L"MSG_BAT_VICTORY"].toUTF().Std());
    EXPECT_EQ(view->ResultLabel()->GetString(),
              iFormat(gTextMgr[L"MSG_BAT_RECEXP"].CStr(), hero->Name(), 140).toUTF().Std());
    // The attacker has no picture: the event layout; the hero's portrait in the other.
    EXPECT_TRUE(view->Side(0).eventLayout);
    EXPECT_EQ(view->Side(0).icon, nullptr);
    EXPECT_FALSE(view->Side(1).eventLayout);
    ASSERT_NE(view->Side(1).icon, nullptr);
    auto* portrait = dynamic_cast<engine::Sprite*>(view->Side(1).icon->NormalImage());
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->GetSpriteFrame(), gSpriteFrameMgr.getHeroIcon(hero->Proto()->Portrait()));
    EXPECT_EQ(view->Side(1).name->GetString(), hero->Name().toUTF().Std());
    EXPECT_EQ(view->Side(0).title->GetString(), gTextMgr[L"BAT_ATTACKER"].toUTF().Std());
    EXPECT_EQ(view->Side(1).title->GetString(), gTextMgr[L"BAT_DEFENDER"].toUTF().Std());
    EXPECT_EQ(view->Side(0).root->Parent(), view->SideLayer(0));
    EXPECT_EQ(view->Side(1).root->Parent(), view->SideLayer(1));

    // The button is looked up by its handler and tapped as a menu would do it, so the binding, the
    // closing and the callback are tested together.
    Tap(ui_testbed::ItemWithHandler(view->Panel(), MakeMenuHandler(&DialogViewController::onOk)));
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_EQ(closedWith, DialogController::RESULT_YES);
}

TEST_F(BattleResultView, ALosingSideWithoutAHeroReadsForcesDefeatWithNoResultLine) {
    TestBattleMember humans(iBattleMember::ASSAULTER, iFurtSkills(), PID_RED);
    humans.Owned().SetArmyGroup(0, iCreatGroup(P, 5));
    TestBattleMember neutral(iBattleMember::DEFENDER);
    neutral.Owned().SetArmyGroup(0, iCreatGroup(A, 5));
    Fight(&humans, &neutral);
    DialogView_BattleResult* view = Open(Result(2, 0, 0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TitleLabel()->GetString(), gTextMgr[L"MSG_BAT_FORCES_DEFEAT"].toUTF().Std());
    EXPECT_EQ(view->ResultLabel()->GetString(), "");
    EXPECT_TRUE(view->Side(0).eventLayout);
    EXPECT_TRUE(view->Side(1).eventLayout);
}

TEST_F(BattleResultView, LossesOfOneTypeShowAsOneCellAndASideThatLostNothingShowsNone) {
    TestBattleMember humans(iBattleMember::ASSAULTER, iFurtSkills(), PID_RED);
    // The two peasant stacks have the archers between them, so merging by type cannot rely on
    // equal stacks being neighbours.
    humans.Owned().SetArmyGroup(0, iCreatGroup(P, 10));
    humans.Owned().SetArmyGroup(1, iCreatGroup(A, 10));
    humans.Owned().SetArmyGroup(2, iCreatGroup(P, 10));
    TestBattleMember neutral(iBattleMember::DEFENDER);
    neutral.Owned().SetArmyGroup(0, iCreatGroup(A, 5));
    Fight(&humans, &neutral);
    iBattleArmy& army = battle->Engine().AssaulterArmy();
    const int32_t hp = CREAT_DESC[P].hp;
    const int32_t archerHp = CREAT_DESC[A].hp;
    // Three peasants fall in slot 0 and two in slot 2, making one cell of 5; one archer falls in
    // slot 1. The peasants take the first cell because their type is met first.
    Hurt(army, 0, 3 * hp);
    Hurt(army, 1, 1 * archerHp);
    Hurt(army, 2, 2 * hp);
    DialogView_BattleResult* view = Open(Result(1, 0, 0));
    ASSERT_NE(view, nullptr);
    SingleGarrisonUILayer* lost = view->Side(0).garrison.Get();
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->Cell(0)->Creature(), P);
    EXPECT_EQ(lost->Cell(0)->QtyLabel()->GetString(), "5");
    EXPECT_EQ(lost->Cell(1)->Creature(), A);
    EXPECT_EQ(lost->Cell(1)->QtyLabel()->GetString(), "1");
    EXPECT_EQ(lost->Cell(2)->Creature(), CREAT_UNKNOWN);
    EXPECT_EQ(lost->Cell(0)->GetDisplayStyle(), GarrisonCellUILayer::DS_UNIT);
    SingleGarrisonUILayer* none = view->Side(1).garrison.Get();
    ASSERT_NE(none, nullptr);
    for (int i = 0; i < SingleGarrisonUILayer::kCells; ++i) EXPECT_EQ(none->Cell(i)->Creature(), CREAT_UNKNOWN) << i;

    // A rebuild (rotation, language) reads the model only: the battle is long gone.
    view->ReloadNode();
    // The strip is fetched again because a rebuild may replace the one that lost points to.
    ASSERT_NE(view->Side(0).garrison, nullptr);
    EXPECT_EQ(view->Side(0).garrison->Cell(0)->QtyLabel()->GetString(), "5");
    EXPECT_EQ(view->TitleLabel()->GetString(), gTextMgr[L"MSG_BAT_VICTORY"].toUTF().Std());
}

}  // namespace

namespace {

TEST_F(BattleResultView, TheResultIsDrawnWithBothSidesInsideItsPanel) {
    SetArmy(hero, {iCreatGroup(A, 8)});
    TestBattleMember enemy(iBattleMember::ASSAULTER);
    enemy.Owned().SetArmyGroup(0, iCreatGroup(P, 5));
    enemy.Owned().SetArmyGroup(1, iCreatGroup(P, 5));
    iBattleMember_Hero defender(hero, iBattleMember::DEFENDER);
    Fight(&enemy, &defender);
    // Two and three peasants fall in separate stacks, which the drawing must show as one cell of
    // five.
    Hurt(battle->Engine().AssaulterArmy(), 0, 2 * CREAT_DESC[P].hp);
    Hurt(battle->Engine().AssaulterArmy(), 1, 3 * CREAT_DESC[P].hp);
    DialogView_BattleResult* view = Open(Result(2, 0, 140));
    ASSERT_NE(view, nullptr);
    const std::optional<render::Image> image = PictureOf("combatresult");
    // Without an off-screen display the test is skipped here, and the layout checks below do not
    // run either.
    if (!image) GTEST_SKIP() << "no off-screen display";
    const engine::Rect panel = view->Panel()->ScreenRect();
    // The point is 12 units in from the panel's corner; PixelNear allows a total difference of 24
    // over the three channels from the panel's colour.
    EXPECT_TRUE(PixelNear(*image, engine::Point{panel.origin.x + 12, panel.origin.y + 12}, 0x2c, 0x2a, 0x48));
    for (int s = 0; s < 2; ++s) {
        const engine::Rect part = view->Side(s).root->ScreenRect();
        EXPECT_GE(part.origin.x, panel.origin.x) << s;
        EXPECT_LE(part.origin.x + part.size.width, panel.origin.x + panel.size.width) << s;
        EXPECT_GE(part.origin.y, panel.origin.y) << s;
        EXPECT_LE(part.origin.y + part.size.height, panel.origin.y + panel.size.height) << s;
    }
    // Window y grows upwards, as PixelNear's flipped row shows, so the larger y is the higher
    // part.
    EXPECT_GT(view->Side(0).root->ScreenRect().origin.y, view->Side(1).root->ScreenRect().origin.y)
        << "the attacker above the defender";
    // The attacker's losses: one cell of five peasants, with its picture drawn.
    EXPECT_EQ(view->Side(0).garrison->Cell(0)->QtyLabel()->GetString(), "5");
    const engine::Sprite* icon = view->Side(0).garrison->Cell(0)->CreatureIcon();
    ASSERT_NE(icon, nullptr);
    const engine::Rect r = icon->ScreenRect();
    // The middle of the icon must differ from the panel's colour by more than that tolerance,
    // which an icon bound but not drawn would fail.
    EXPECT_FALSE(PixelNear(*image, engine::Point{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}, 0x2c,
                           0x2a, 0x48))
        << "the creature shows over the panel";
}

}  // namespace

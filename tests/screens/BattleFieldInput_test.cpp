// Taps, clicks and pointer moves on the battle field become the acting stack's commands
// of the real engine, and hover feedback: which command a cell gives, and when input is
// ignored.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BattleFieldBed.h"
#include "game/Dialogs.h"
#include "support/LogCapture.h"

namespace {

using battle_text::Picture;
using testing_support::LogCapture;
using testing_support::SetCreature;

// The pikemen (A) face the peasants (P) from afar; the archers (B) stand next to them.
const Picture kField = {
    " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
    ". B P . . . . . . . .",  " . A . . . . . . . . .", ". . . . . . . . . . .",
    " . . . . . . . . . . .", ". . . . . . . . . . .",  " . . . . . . . . . . .",
};

// Each test here starts with ShowField, which begins the battle and builds the field. It then
// feeds taps or mouse events to the field and reads the outcome from the engine's acts, the
// battle's temporary hints or the owner's recorded calls. Archers, Peasants and Reachable look
// into the running battle, so they may be used only after ShowField has succeeded.
class BattleFieldInput : public testing_support::BattleFieldBed {
protected:
    void SetUp() override {
        BattleFieldBed::SetUp();
        SetCreature(CREAT_PIKEMAN, {.speed = 3, .hp = 10});
        // Speed 5 against 3 and 2 is what gives the archers the first turn. Change these speeds
        // and the tests that expect the archers to be acting fail.
        SetCreature(CREAT_ARCHER, {.speed = 5, .shots = 10, .hp = 10});
        SetCreature(CREAT_PEASANT, {.speed = 2, .hp = 10});
    }
    // The archers act first; the pikemen are their friends.
    ::testing::AssertionResult ShowField() {
        return Show({{CREAT_PIKEMAN, 5}, {CREAT_ARCHER, 7}}, {{CREAT_PEASANT, 9}}, kField);
    }
    // The index follows the order of the lists given to Show: the archers are the second stack of
    // the first side, so A(1), and the pikemen are A(0).
    iBattleGroup& Archers() { return A(1); }
    iBattleGroup& Peasants() { return B(0); }
    // A cell the acting stack can reach, away from everyone.
    iPoint Reachable() {
        // Scans row by row from the top left and returns the first hit, so the same battle gives
        // the same cell each time.
        for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 0; x < 11; ++x) {
                const iPoint cell(x, y);
                // The pass map alone is not enough: FindGroup also rules out cells where a stack
                // stands, the acting one included. With no such cell the result is (-1, -1), which
                // callers can reject with isCellValid.
                if ((Current()->PassMap().GetAt(x, y) & 0x80) && !Engine().FindGroup(cell, false)) return cell;
            }
        return iPoint(-1, -1);
    }
};

TEST_F(BattleFieldInput, ATapIssuesTheCommandItsCellCallsFor) {
    ASSERT_TRUE(ShowField());
    ASSERT_EQ(Current(), &Archers());
    // The archers stand next to the peasants: a melee entry, and no shot.
    ASSERT_FALSE(Archers().MeleeEntries().empty());
    ASSERT_TRUE(Archers().ShootEntries().empty());

    // The two taps that must do nothing come first, because the later tap on a free cell queues
    // acts and ActsText would no longer be empty.
    Tap(Archers().Pos());
    EXPECT_EQ(ActsText(), "") << "the stack's own cell";
    Tap(A(0).Pos());
    EXPECT_EQ(ActsText(), "") << "a friend's cell";

    const iPoint free = Reachable();
    ASSERT_TRUE(BattleField::isCellValid(free));
    Tap(free);
    const std::string moved = ActsText();
    // The text is searched, not compared whole, so other acts may stand around the move. For a
    // free cell 4,3 the text must contain "Move 4,3".
    EXPECT_NE(moved.find("Move " + std::to_string(free.x) + "," + std::to_string(free.y)), std::string::npos) << moved;
    EXPECT_EQ(field->TappedCell(), free);
}

TEST_F(BattleFieldInput, AStackNextToItsTargetStrikesIt) {
    ASSERT_TRUE(ShowField());
    Tap(Peasants().Pos());
    // rfind with position 0 can match only at the very start, so a result of 0 means the text
    // begins with the strike; whatever acts follow it do not matter.
    EXPECT_EQ(ActsText().rfind("Strike B>P", 0), 0u) << ActsText();
}

TEST_F(BattleFieldInput, AShooterShootsAStackItMayShootEvenWhenItCouldStrikeIt) {
    ASSERT_TRUE(ShowField());
    // As the reach of a shooter that no neighbour keeps from shooting.
    Archers().AddShootEntry(Peasants().Pos(), 2);
    // The melee entry must still be there beside the added shoot entry, or the test would not show
    // that the shot is preferred. The penalty 2 passed above comes back as "/2" in the act's text.
    ASSERT_FALSE(Archers().MeleeEntries().empty());
    Tap(Peasants().Pos());
    EXPECT_EQ(ActsText().rfind("Shoot B>P /2", 0), 0u) << ActsText();
}

TEST_F(BattleFieldInput, WhileActsPlayATapIssuesNothingAndAfterwardsTheSameTapDoes) {
    ASSERT_TRUE(ShowField());
    // The two calls are made by hand to bracket a playing act list. The taps inside and after it
    // are the same, so only the bracket can account for the different outcome.
    field->OnStartActList();
    Tap(Peasants().Pos());
    EXPECT_EQ(ActsText(), "");
    field->OnEndActList();
    Tap(Peasants().Pos());
    EXPECT_NE(ActsText(), "");
}

TEST_F(BattleFieldInput, InputIsIgnoredWhenItMustNotCommandTheStack) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int touches = 1;
    };
    const Case cases[] = {
        {"the AI plays the unit", [this] { battle->aiAnswer = true; }},
        {"the spell book is open", [this] { field->SetBlocked(true); }},
        {"a dialog is open", [] { gDialogMgr.DoModal(std::make_unique<DialogController_Text>(L"", L"")); }},
        {"two fingers are down", [] {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ShowField());
        // The arranging has to follow ShowField, since Show builds a new field and sets aiAnswer
        // back to false, which would undo the case.
        c.arrange();
        field->HandleTap(At(Peasants().Pos()), c.touches);
        EXPECT_EQ(ActsText(), "");
        // A click is one press: only the AI's turn and the open book keep it out here
        // (the mouse dispatcher asks about dialogs itself).
        if (c.touches == 1 && gDialogMgr.IsEmpty()) {
            // Only the release is sent, as it is the release that gives the command. The dialog
            // check must run before CloseAll below, or the dialog's case would get here too.
            field->ccMouseUp(MouseAt(At(Peasants().Pos())));
            EXPECT_EQ(ActsText(), "") << "a click neither";
        }
        // A dialog left open would also block the two-finger case that follows, which would then
        // pass for the wrong reason.
        gDialogMgr.CloseAll();
        field->EndBattle();
    }
}

TEST_F(BattleFieldInput, AClickActsAsATapAndTheFieldHoldsThePressForIt) {
    ASSERT_TRUE(ShowField());
    EXPECT_TRUE(field->ccMouseDown(MouseAt(At(Peasants().Pos()))));
    field->ccMouseUp(MouseAt(At(Peasants().Pos())));
    EXPECT_EQ(ActsText().rfind("Strike", 0), 0u) << ActsText();
    field->SetBlocked(true);
    EXPECT_FALSE(field->ccMouseDown(MouseAt(At(Peasants().Pos())))) << "blocked, it lets the press go by";
}

TEST_F(BattleFieldInput, AMeleeCellWithoutItsEntryIsLoggedAndGivesNoDirection) {
    ASSERT_TRUE(ShowField());
    LogCapture log;
    // The only enemy stands at (2, 3), far from (9, 8), so the archers have no melee entry for
    // that cell. The peasants' own cell serves as the counter-check at the end.
    EXPECT_EQ(field->getMeleeDir(iPoint(9, 8), At(iPoint(9, 8)), &Archers()), MDIR_INVALID);
    EXPECT_TRUE(log.Logged(logkit::LEVEL_ERROR, BattleField::kLogGroup, "invalid melee entry")) << log.Dump();
    EXPECT_NE(field->getMeleeDir(Peasants().Pos(), At(Peasants().Pos()), &Archers()), MDIR_INVALID);
}

TEST_F(BattleFieldInput, TheMeleeCursorShowsTheSideTheStackStrikesFrom) {
    // A bare field is enough: choosing the cursor needs no battle. The table is indexed by
    // direction, and several directions share a cursor, such as 2 and 3, which both give 12.
    engine::RefPtr<BattleField> made = BattleField::create();
    const int expected[MDIR_COUNT] = {11, 7, 12, 12, 5, 9, 9, 8, 10, 10, 6, 11};
    for (int dir = 0; dir < MDIR_COUNT; ++dir) {
        made->setMeleeCursor(dir);
        EXPECT_EQ(made->LastCursor(), expected[dir]) << "direction " << dir;
    }
    made->setMeleeCursor(MDIR_INVALID);
    // The loop left the last direction's cursor set, so finding it unchanged shows the call was
    // ignored. MDIR_COUNT, one past the last direction, is refused in the same way.
    EXPECT_EQ(made->LastCursor(), expected[MDIR_COUNT - 1]) << "no direction asks for nothing";
    made->setMeleeCursor(MDIR_COUNT);
    EXPECT_EQ(made->LastCursor(), expected[MDIR_COUNT - 1]);
}

TEST_F(BattleFieldInput, ThePointerShowsWhatAClickWouldDo) {
    ASSERT_TRUE(ShowField());
    struct Case {
        const char* name;
        std::function<iPoint()> cell;
        // A value of -1 stands for any melee cursor, as the exact one depends on the side struck
        // from. Such a case is checked against 5, the lowest number in the melee cursor table.
        int cursor;
        std::string hint;
        bool active;  // the cell is what a click acts on
    };
    const Case cases[] = {
        {"a free cell in reach", [this] { return Reachable(); }, BattleField::CURSOR_MOVE, "Move archers here", true},
        {"the stack next to it", [this] { return Peasants().Pos(); }, -1, "Attack peasants", true},
        {"a friend", [this] { return A(0).Pos(); }, BattleField::CURSOR_DEFAULT, "", false},
        {"its own cell", [this] { return Archers().Pos(); }, BattleField::CURSOR_DEFAULT, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case so that the last hint read below comes from this move and not from
        // the case before.
        battle->temporary.clear();
        const iPoint cell = c.cell();
        field->ccMouseMoved(MouseAt(At(cell)));
        if (c.cursor >= 0)
            EXPECT_EQ(field->LastCursor(), c.cursor);
        else
            EXPECT_GE(field->LastCursor(), 5) << "a melee cursor";
        // This has to stop the test on failure, because back() on an empty vector is undefined.
        ASSERT_FALSE(battle->temporary.empty());
        EXPECT_EQ(battle->temporary.back(), c.hint);
        EXPECT_EQ(field->InHighlight(BattleField::HEX_ACTIVE, cell), c.active);
        EXPECT_EQ(field->Cell(cell).active->IsVisible(), c.active);
    }
    // Off the field: the hint and the highlight go.
    field->ccMouseMoved(MouseAt(engine::Point{2, 2}));
    EXPECT_EQ(battle->temporary.back(), "");
    EXPECT_EQ(field->LastCursor(), BattleField::CURSOR_DEFAULT);
    EXPECT_TRUE(field->Highlight(BattleField::HEX_ACTIVE).empty());
}

TEST_F(BattleFieldInput, APointerOverAShootableStackAsksForTheShotsCursor) {
    ASSERT_TRUE(ShowField());
    for (const int penalty : {1, 2}) {
        SCOPED_TRACE(penalty);
        // Without the clearing, the second pass would hold two entries for the same cell, with
        // penalties 1 and 2. The peasants can also be struck, so the hint "Shoot peasants" shows
        // that the shot wins here as it does for a tap.
        Archers().ShootEntries().clear();
        Archers().AddShootEntry(Peasants().Pos(), penalty);
        field->ccMouseMoved(MouseAt(At(Peasants().Pos())));
        EXPECT_EQ(field->LastCursor(), penalty == 1 ? BattleField::CURSOR_SHOOT : BattleField::CURSOR_SHOOT_PENALTY);
        EXPECT_EQ(battle->temporary.back(), "Shoot peasants");
        EXPECT_TRUE(field->InHighlight(BattleField::HEX_ACTIVE, Peasants().Pos()));
        EXPECT_EQ(field->findAvatar(&Peasants())->Outlined(), BattleAvatar::OUTLINE_ACTIVE);
    }
}

TEST_F(BattleFieldInput, ThePointerGivesNoFeedbackWhileActsPlayOrTheAiPlays) {
    ASSERT_TRUE(ShowField());
    field->OnStartActList();
    field->ccMouseMoved(MouseAt(At(Reachable())));
    // The list must have no entry at all; even an empty hint would count as feedback.
    EXPECT_TRUE(battle->temporary.empty());
    // The act list is closed before the AI takes over, so that the second check rests on the AI's
    // turn alone.
    field->OnEndActList();
    battle->aiAnswer = true;
    field->ccMouseMoved(MouseAt(At(Reachable())));
    EXPECT_TRUE(battle->temporary.empty());
}

TEST_F(BattleFieldInput, TheRightButtonShowsTheStackUnderThePointerInThePanel) {
    ASSERT_TRUE(ShowField());
    field->ccRightMouseDown(MouseAt(At(Peasants().Pos())));
    field->ccRightMouseUp(MouseAt(At(Peasants().Pos())));
    field->ccRightMouseDown(MouseAt(At(Reachable())));
    const engine::Point at = At(Peasants().Pos());
    // The coordinates are cut to whole numbers just as the recording owner cuts them. Three
    // presses and one release yield just two calls, because the press on the empty cell adds none.
    const std::vector<std::string> expected = {
        "info 9 at " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)), "hide info"};
    EXPECT_EQ(owner.calls, expected) << "an empty cell shows nothing";
    field->SetBlocked(true);
    field->ccRightMouseDown(MouseAt(At(Peasants().Pos())));
    EXPECT_EQ(owner.calls.size(), 2u) << "nor while the book is open";
}

}  // namespace

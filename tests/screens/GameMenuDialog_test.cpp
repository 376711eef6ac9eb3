// The game menu: back to the game, save and load (the menu gives way to the save and
// load dialog), the settings above the menu, and leaving the game after the question,
// whose no keeps the menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScreensTestBed.h"
#include "platform/engine/Director.h"
#include "screens/GameMenuDialog.h"
#include "ui/SaveloadDialog.h"

namespace {

// Each test opens the menu through the dialog manager over the host scene and presses a button by
// calling the view's handler directly with a null sender. The outcome is then read from the
// manager's stack of dialogs and from result, which the completion callback fills when the menu
// closes.
class GameMenuTest : public screens_testbed::ScreensTest {
protected:
    DialogView_GameMenu* OpenMenu() {
        Host();
        gDialogMgr.DoModal(std::make_unique<DialogController_GameMenu>(),
                           std::make_unique<Callback>([this](DialogController* dialog) { result = dialog->Result(); }));
        return ViewOf<DialogView_GameMenu>(TopAs<DialogController_GameMenu>());
    }
    // Stays at -100 until the callback runs, which is how the settings test sees that the menu has
    // not closed.
    int result = -100;
};

TEST_F(GameMenuTest, BackToTheGameAnswersOneAndCloses) {
    DialogView_GameMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->onOk(nullptr);
    EXPECT_EQ(result, DialogController::RESULT_YES);
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    // One subview is the host with no dialog over it; an open dialog makes it two, as the save and
    // load test checks.
    EXPECT_EQ(Host().SubviewCount(), 1u);
}

TEST_F(GameMenuTest, SaveAndLoadGiveWayToTheSaveAndLoadDialogInTheirMode) {
    for (const bool save : {true, false}) {
        DialogView_GameMenu* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        if (save)
            menu->onSave(nullptr);
        else
            menu->onLoad(nullptr);
        // The callback runs even when the menu closes without an answer, so result moves from -100
        // to kNoResult.
        EXPECT_EQ(result, DialogController::kNoResult) << "the menu closed unanswered";
        auto* saves = TopAs<DialogController_Saveload>();
        ASSERT_NE(saves, nullptr) << save;
        EXPECT_EQ(saves->SaveMode(), save);
        EXPECT_EQ(gDialogMgr.OpenCount(), 1u) << "the menu is gone";
        auto* view = ViewOf<DialogView_Saveload>(saves);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->TitleLabel()->GetString(), gTextMgr[save ? L"SAVE" : L"LOAD"].toUTF().Std());
        EXPECT_EQ(Host().SubviewCount(), 2u);
        // Without this the second round would open its menu above the first round's dialog and the
        // count of one would fail.
        gDialogMgr.CloseAll();
    }
}

TEST_F(GameMenuTest, TheSettingsOpenAboveTheMenuWhichStays) {
    DialogView_GameMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->onSettings(nullptr);
    // SettingsUIController is the view of this dialog, despite its name; the controller is
    // DialogController_Settings.
    auto* settings = ViewOf<SettingsUIController>(TopAs<DialogController_Settings>());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(gDialogMgr.OpenCount(), 2u);
    settings->onClose(nullptr);
    EXPECT_NE(TopAs<DialogController_GameMenu>(), nullptr) << "back on the menu";
    EXPECT_EQ(result, -100);
}

TEST_F(GameMenuTest, LeavingAsksFirstAndNoKeepsTheMenu) {
    ViewScreens screens;
    // The screens are a local object, so the previous set goes back in at the end, before this one
    // is destroyed.
    GameScreens* previous = InstallScreens(&screens);
    // Started by hand, so that the flag can tell a game kept after no from one left after yes.
    Game().SetStarted(true);
    DialogView_GameMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    menu->onExitToMenu(nullptr);
    auto* question = TopAs<DialogController_YesNo>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Text(), gTextMgr[L"CONFIRM_EXITMM"]);
    EXPECT_TRUE(question->Title().Empty());
    EXPECT_TRUE(question->Icon().Empty());
    EXPECT_EQ(question->IconScale(), -1.0f);
    auto* asked = ViewOf<DialogView_YesNo>(question);
    ASSERT_NE(asked, nullptr);
    EXPECT_FALSE(asked->IconSprite()->IsVisible()) << "no icon";

    asked->onNo(nullptr);
    EXPECT_NE(TopAs<DialogController_GameMenu>(), nullptr) << "no keeps the menu";
    EXPECT_TRUE(Game().Started());

    // The same view pointer still serves, because answering no left the menu open.
    menu->onExitToMenu(nullptr);
    ViewOf<DialogView_YesNo>(TopAs<DialogController_YesNo>())->onYes(nullptr);
    EXPECT_TRUE(gDialogMgr.IsEmpty()) << "the menu closed itself";
    EXPECT_EQ(result, DialogController::kNoResult);
    EXPECT_FALSE(Game().Started()) << "the game is left";
    // The change of scene is looked for only after a frame has run.
    Frame();
    EXPECT_EQ(engine::Director::Instance().RunningScene(), MenuScene::scene()) << "for the main menu";
    InstallScreens(previous);
}

}  // namespace

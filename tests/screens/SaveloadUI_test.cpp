// The save and load screen: its title names the action by type, in the current
// language, through a rebuild (rotation, language), and its exit closes it unanswered.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScreensTestBed.h"
#include "platform/engine/Director.h"
#include "screens/SaveloadUI.h"

namespace {

// The fixture opens the screen as a modal dialog over the host scene and keeps what the closing
// callback reports. A test drives the view directly and reads the answer from result afterwards.
class SaveloadScreenTest : public screens_testbed::ScreensTest {
protected:
    // Host() has to come first, so that a running scene with a modal stack is there when the
    // dialog opens. The answer is null when the top dialog or its view is of another class, so
    // callers assert it before use.
    SaveloadUIController* OpenScreen(int type) {
        Host();
        gDialogMgr.DoModal(std::make_unique<DialogController_SaveloadScreen>(type),
                           std::make_unique<Callback>([this](DialogController* dialog) { result = dialog->Result(); }));
        return ViewOf<SaveloadUIController>(TopAs<DialogController_SaveloadScreen>());
    }
    static std::string Text(const wchar_t* key, const wchar_t* language) {
        return gTextMgr.Find(key)->texts.at(language).toUTF().Std();
    }
    int result = -100;
};

TEST_F(SaveloadScreenTest, TheTitleNamesTheActionByTypeAndStaysThroughARebuild) {
    const struct {
        int type;
        const wchar_t* key;
    } cases[] = {{SaveloadUIController::TYPE_SAVE, L"MENU_SAVEGAME"},
                 {SaveloadUIController::TYPE_LOAD, L"MENU_LOADGAME"}};
    for (const auto& c : cases) {
        // Each case starts in English again, because the case before it left the language at
        // Russian.
        gSettings.SetLanguageCode(L"EN");
        SaveloadUIController* screen = OpenScreen(c.type);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->Title(), nullptr);
        EXPECT_EQ(screen->Title()->GetString(), Text(c.key, L"EN"));
        // A rotation and a language change rebuild it with the same title.
        engine::Director::Instance().SetDesignSize(engine::Size{600, 800});
        // The same screen pointer is used after both reloads, so the controller has to outlive the
        // nodes it rebuilds. The title is asked for again each time instead of being kept across a
        // rebuild.
        engine::Director::Instance().NotifyScreenChanged();
        Host().reloadAllViews();
        gSettings.SetLanguageCode(L"RU");
        Host().reloadAllViews();
        EXPECT_EQ(screen->Title()->GetString(), Text(c.key, L"RU"));
        EXPECT_EQ(screen->GetType(), c.type);
        // The landscape size and an empty stack are put back, so the next case opens its dialog
        // under the same conditions.
        engine::Director::Instance().SetDesignSize(engine::Size{800, 600});
        gDialogMgr.CloseAll();
    }
}

TEST_F(SaveloadScreenTest, ANewTypeRenamesItAndItsExitClosesItUnanswered) {
    SaveloadUIController* screen = OpenScreen(SaveloadUIController::TYPE_SAVE);
    ASSERT_NE(screen, nullptr);
    screen->SetType(SaveloadUIController::TYPE_LOAD);
    EXPECT_EQ(screen->Title()->GetString(), gTextMgr[L"MENU_LOADGAME"].toUTF().Std());
    EXPECT_EQ(TopAs<DialogController_SaveloadScreen>()->Type(), SaveloadUIController::TYPE_LOAD);
    // The exit is found by its handler in the topmost subview, so the test does not depend on
    // where the layout puts it.
    engine::MenuItem* exit = ui_testbed::ItemWithHandler(Host().Subviews().back().layer.Get(),
                                                         engine::MakeMenuHandler(&SaveloadUIController::onExit));
    ASSERT_NE(exit, nullptr);
    exit->activate();
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    EXPECT_EQ(result, DialogController::kNoResult);
}

}  // namespace

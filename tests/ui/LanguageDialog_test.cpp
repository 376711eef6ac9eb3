// The language choice: a tap stores the language and rebuilds every open view in it
// before the dialog closes unanswered; OK closes it with 1 and changes nothing; a
// sender that is none of its buttons does nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "screens/GameMenuDialog.h"
#include "screens/ScreensTestBed.h"
#include "ui/LanguageDialog.h"

namespace {

class LanguageTest : public screens_testbed::ScreensTest {
protected:
    // The callback captures the fixture and runs as the dialog closes: fired counts the closings
    // and result keeps the last answer, so a test can tell a dialog still open from one closed
    // without an answer.
    DialogView_Language* OpenLanguages() {
        gDialogMgr.DoModal(std::make_unique<DialogController_Language>(),
                           std::make_unique<Callback>([this](DialogController* dialog) {
                               ++fired;
                               result = dialog->Result();
                           }));
        return ViewOf<DialogView_Language>(TopAs<DialogController_Language>());
    }
    // The text of a key in a language, as the language file gives it.
    static std::string TextIn(const wchar_t* key, const wchar_t* language) {
        // Find's result is used unchecked, so the key must exist in the text manager; at() throws
        // for a language the key has no text in.
        return gTextMgr.Find(key)->texts.at(language).toUTF().Std();
    }
    // The caption of the game menu's button that has the handler.
    static std::string Caption(engine::Node* root, engine::MenuHandler handler) {
        // Failures come back as text instead of a null pointer, so a comparison with the expected
        // caption fails and prints which step found nothing. Only the button's direct children are
        // searched, and the first bitmap-font label wins.
        engine::MenuItem* button = ui_testbed::ItemWithHandler(root, handler);
        if (!button) return "no button";
        for (engine::Node* child : button->Children())
            if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) return label->GetString();
        return "no caption";
    }
    int fired = 0;
    // No test expects -100, so finding it means the callback has not run.
    int result = -100;
};

TEST_F(LanguageTest, ATapStoresTheLanguageAndRebuildsEveryOpenViewInIt) {
    Host();
    gDialogMgr.DoModal(std::make_unique<DialogController_GameMenu>());
    auto* menu = ViewOf<DialogView_GameMenu>(TopAs<DialogController_GameMenu>());
    ASSERT_NE(menu, nullptr);
    const engine::MenuHandler save = engine::MakeMenuHandler(&DialogView_GameMenu::onSave);
    EXPECT_EQ(Caption(menu->Panel(), save), TextIn(L"MENU_SAVEGAME", L"EN"));
    // Taken before the language dialog opens, so that the later comparison with screenReloads + 1
    // counts just the rebuild the tap causes. The front subview is the screen itself, beneath the
    // menu.
    const int screenReloads = static_cast<ui_testbed::TestView*>(Host().Subviews().front().controller.Get())->reloads;

    DialogView_Language* languages = OpenLanguages();
    ASSERT_NE(languages, nullptr);
    ASSERT_NE(languages->Button(L"RU"), nullptr);
    // The item is activated directly, so the test does not depend on where the layout puts the
    // button.
    languages->Button(L"RU")->activate();

    EXPECT_EQ(gSettings.GetCurrentLanguage(), iWideString(L"RU"));
    EXPECT_EQ(Caption(menu->Panel(), save), TextIn(L"MENU_SAVEGAME", L"RU")) << "the menu below speaks it too";
    EXPECT_EQ(static_cast<ui_testbed::TestView*>(Host().Subviews().front().controller.Get())->reloads,
              screenReloads + 1)
        << "the screen itself is rebuilt";
    // One closing and not two: the rebuild of the open views must not report the dialog a second
    // time.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(result, DialogController::kNoResult) << "closed unanswered";
    EXPECT_NE(TopAs<DialogController_GameMenu>(), nullptr) << "back on the menu";
    EXPECT_EQ(Host().SubviewCount(), 2u);
}

TEST_F(LanguageTest, OkClosesWithOneAndLeavesTheLanguage) {
    Host();
    // A known code is stored first, so that the check after OK compares with a value this test
    // chose.
    gSettings.SetLanguageCode(L"EN");
    DialogView_Language* languages = OpenLanguages();
    ASSERT_NE(languages, nullptr);
    languages->onOk(nullptr);
    EXPECT_EQ(result, DialogController::RESULT_YES);
    EXPECT_EQ(gSettings.GetCurrentLanguage(), iWideString(L"EN"));
}

TEST_F(LanguageTest, ASenderThatIsNoneOfItsButtonsDoesNothing) {
    Host();
    DialogView_Language* languages = OpenLanguages();
    ASSERT_NE(languages, nullptr);
    // A fresh item that was never added to the dialog, so it matches none of the dialog's language
    // buttons.
    engine::RefPtr<engine::MenuItemImage> stranger = engine::MenuItemImage::Create();
    languages->onLng(stranger.Get());
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(gDialogMgr.OpenCount(), 1u);
    // No step here sets a language, so the lower-case code is the one the settings held at the
    // start. The comparison is with exactly this spelling, while the other tests use capitals.
    EXPECT_EQ(gSettings.GetCurrentLanguage(), iWideString(L"en")) << "nothing stored";
}

}  // namespace

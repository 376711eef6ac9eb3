// Every screen and dialog of the menus drawn by the engine renderer off-screen, in both
// idioms and in Russian, its picture left under <build>/test-output/screens/ for a
// person to look at, and checked for what it must show: the members it fills are
// shown, its texts are the current language's, every shown node draws inside its
// rectangle and every hidden one draws nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PictureChecks.h"
#include "ScreensTestBed.h"
#include "core/MapDesc.h"
#include "platform/engine/Director.h"
#include "platform/render/Image.h"
#include "platform/render/OffscreenRenderer.h"
#include "screens/GameMenuDialog.h"
#include "screens/SaveloadUI.h"
#include "support/WorldBuilder.h"
#include "ui/LanguageDialog.h"
#include "ui/ResourceNaming.h"
#include "ui/SaveloadDialog.h"
#include "world/GameWorld.h"
#include "world/Player.h"

namespace {

// Rendering and the node check both receive this colour. They have to agree, as the check compares
// against a picture cleared to it.
constexpr render::Rgba kBackground{48, 72, 56, 255};

// What a picture must show.
struct Shown {
    // A plain pointer that owns nothing: the running scene or the fixture's host has to keep the
    // node alive until the checks are done.
    engine::Node* root = nullptr;
    // Layouts (names as constructLayoutName gives them) whose text keys must show.
    std::vector<iWideString> layouts;
    // Members that must be shown, with a name for messages.
    std::vector<std::pair<const engine::Node*, std::string>> members;
    // Labels and the texts they must show.
    std::vector<std::pair<const engine::LabelBMFont*, iWideString>> texts;
};

class ScreenPictures;

// One picture to take. The name goes into the file name and, without its hyphens, into the test
// name, so two shots must still differ once the hyphens are gone. The function opens the screen
// and answers what must be visible on it.
struct Shot {
    const char* name;
    std::function<Shown(ScreenPictures&)> build;
};

// Each test is a pair of a shot and an idiom. The shots are free functions, so the protected
// helpers they need are made public here.
class ScreenPictures : public screens_testbed::ScreensTest,
                       public ::testing::WithParamInterface<std::tuple<Shot, int>> {
public:
    // For the shots.
    using ScreensTest::Host;
    using ScreensTest::TopAs;
    using ScreensTest::ViewOf;
    using UiTest::clock;
    using UiTest::Run;

    // The idiom, design size and language are fixed before a shot runs, because the host's own
    // screen takes its size from the director when it is built and the layout names and texts are
    // picked for the current idiom and language.
    void SetUp() override {
        ScreensTest::SetUp();
        UseIdiom(std::get<1>(GetParam()));
        large = std::get<1>(GetParam()) == DeviceMgr::kIdiomLargeScreen;
        engine::Director::Instance().SetDesignSize(large ? engine::Size{1024, 768} : engine::Size{800, 480});
        gSettings.SetLanguageCode(L"RU");
        // Any shot but the first-launch one runs with this count; that one sets it to 1 before it
        // creates the menu.
        gSettings.SetEntryValue(CET_LAUNCHCOUNT, 5);
        // The installed object is a member of this fixture, so the pointer to it must not outlast
        // the test. TearDown puts the earlier one back before the base class lets the scenes go.
        previousScreens = InstallScreens(&screens);
    }
    void TearDown() override {
        InstallScreens(previousScreens);
        ScreensTest::TearDown();
    }

    // The two helpers differ only in the third argument, false for a dialog and true for a full
    // screen. A shot that picks the wrong one would look for the texts of another layout.
    static iWideString Dialog(const wchar_t* base) { return constructLayoutName(iWideString(base), true, false, true); }
    static iWideString Screen(const wchar_t* base) { return constructLayoutName(iWideString(base), true, true, true); }
    // A game to save: the smallest map, one human player, a name.
    void AWorld() {
        // The steps build on each other: the ground first, then the size and mode, then the
        // player, and PrepareGame last, as it names that player. SavesShot calls this before it
        // saves anything.
        iGameWorld& world = Game().World();
        testing_support::WorldBuilder::Uniform(MAP_SIZ_SIZE[0], MAP_SIZ_SIZE[0], 'g').Build(world);
        // The index 0 must match the MAP_SIZ_SIZE[0] used for the ground above, or the declared
        // size and the tiles would disagree.
        world.SetMapSize(0);
        world.SetGameMode(GMODE_SPLAYER);
        world.AddPlayer(world.CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
        world.PrepareGame(PID_RED, true);
        LocalizedString name;
        name.texts[L"EN"] = L"Two Rivers";
        // This is the text the rows of the save list are compared with, since the tests run in
        // Russian.
        name.texts[L"RU"] = L"Две реки";
        world.TextMgr().Add(L"Map name", name, TET_DEFAULT);
    }

    bool large = true;
    ViewScreens screens;
    GameScreens* previousScreens = nullptr;
};

// The loading scene is pictured after two frames with 0.1 s between them. The tasks do nothing, so
// the scene has work queued without loading any data.
Shown LoadingShot(ScreenPictures& t) {
    LoadingScene* scene = LoadingScene::scene();
    struct Nothing : LoadTask {
        void execute() override {}
    };
    for (int i = 0; i < 5; ++i) scene->Controller().addTask(new Nothing);
    engine::Director::Instance().RunWithScene(scene);
    engine::Director::Instance().StepFrame();
    t.clock.Advance(0.1);
    engine::Director::Instance().StepFrame();
    const LoadinGameController& controller = scene->Controller();
    Shown shown{scene, {}, {}, {}};
    // Only the letters the controller reports as shown are required to be visible. A wrong number
    // would merely shorten or lengthen this list, so the count itself is checked separately below.
    for (int i = 0; i < controller.LettersShown(); ++i)
        shown.members.push_back({controller.Letter(i), "letter " + std::to_string(i + 1)});
    shown.members.push_back({controller.Cursor(), "cursor"});
    EXPECT_EQ(controller.LettersShown(), 4);
    return shown;
}

// The launch count has to be set before the scene is created and run. For an ordinary launch,
// dialogs left open over the menu are closed, so the picture holds the menu alone.
Shown MenuShot(ScreenPictures& t, bool firstLaunch) {
    if (firstLaunch) gSettings.SetEntryValue(CET_LAUNCHCOUNT, 1);
    MenuScene* menu = MenuScene::scene();
    t.Run(menu);
    if (!firstLaunch) gDialogMgr.CloseAll();
    Shown shown{menu, {}, {}, {}};
    shown.layouts.push_back(t.Screen(MenuUIController::kLayout));
    shown.members.push_back({menu->Controller().DebugLabel(), "debuglbl"});
    // On a first launch the language dialog lies over the menu, and the texts of both layouts are
    // required.
    if (firstLaunch) shown.layouts.push_back(t.Dialog(DialogView_Language::kLayout));
    return shown;
}

Shown GameMenuShot(ScreenPictures& t) {
    t.Host();
    gDialogMgr.DoModal(std::make_unique<DialogController_GameMenu>());
    Shown shown{&t.Host(), {}, {}, {}};
    shown.layouts.push_back(t.Dialog(DialogView_GameMenu::kLayout));
    return shown;
}

// One shot serves both modes of the dialog. The world comes first, then the saves, then the
// dialog, so that there are games to list when it opens.
Shown SavesShot(ScreenPictures& t, bool save) {
    t.AWorld();
    // Slots 1, 2 and 5 leave a gap, so a row's position cannot stand in for its slot number. With
    // the quick save and the autosave this makes five saved games.
    for (const int slot : {1, 2, 5}) Game().Save(slot);
    Game().Quicksave();
    Game().Autosave();
    t.Host();
    // The cast is sound because DoModal is handed exactly this type. Keeping the model lets the
    // view be looked up for it directly.
    auto* model =
        static_cast<DialogController_Saveload*>(gDialogMgr.DoModal(std::make_unique<DialogController_Saveload>(save)));
    auto* view = t.ViewOf<DialogView_Saveload>(model);
    Shown shown{&t.Host(), {}, {}, {}};
    if (!view) return shown;
    shown.members.push_back({view->Content(), "content"});
    shown.members.push_back({view->ScrollBar(), "scrollbar"});
    shown.texts.push_back({view->TitleLabel(), gTextMgr[save ? L"SAVE" : L"LOAD"]});
    for (const DialogView_Saveload::Row& row : view->Rows()) {
        // The row for a new save is skipped, because it has no saved game whose name, date and
        // time could be required.
        if (row.tag == DialogController_Saveload::kNewSaveRow) continue;
        shown.texts.push_back({row.mapName, iWideString(L"Две реки")});
        shown.members.push_back({row.saveDate, "savedate"});
        shown.members.push_back({row.saveTime, "savetime"});
    }
    EXPECT_EQ(view->Rows().size(), save ? 5u : 5u);
    return shown;
}

Shown LanguageShot(ScreenPictures& t) {
    t.Host();
    gDialogMgr.DoModal(std::make_unique<DialogController_Language>());
    auto* view = t.ViewOf<DialogView_Language>(t.TopAs<DialogController_Language>());
    Shown shown{&t.Host(), {}, {}, {}};
    shown.layouts.push_back(t.Dialog(DialogView_Language::kLayout));
    // The list of codes ends at an entry whose first character is zero. Each code serves both to
    // find its button and to name it in a failure message.
    if (view)
        for (const wchar_t* const* code = DialogView_Language::kLanguageCodes; **code; ++code)
            shown.members.push_back({view->Button(iWideString(*code)), iWideString(*code).toUTF().Std()});
    return shown;
}

// The large idiom shows the settings as a dialog and the phone as a full screen, so the expected
// layout follows the idiom.
Shown SettingsShot(ScreenPictures& t, int tab) {
    t.Host();
    gDialogMgr.DoModal(std::make_unique<DialogController_Settings>());
    auto* view = t.ViewOf<SettingsUIController>(t.TopAs<DialogController_Settings>());
    Shown shown{&t.Host(), {}, {}, {}};
    shown.layouts.push_back(t.large ? t.Dialog(SettingsUIController::kDialogLayout)
                                    : t.Screen(SettingsUIController::kScreenLayout));
    if (!view) return shown;
    // The fixture starts each test on the map's tab, so the sound and combat shots reach theirs
    // only through this tap. It comes before the tab's layer is required to be visible.
    view->TabButton(tab)->activate();
    shown.members.push_back({view->TabLayer(tab), "the tab"});
    shown.members.push_back({view->LanguageIcon(), "langicon"});
    shown.texts.push_back({view->Title(), gTextMgr[L"MENU_GAMESETTINGS"]});
    return shown;
}

// Unlike the settings, this screen uses the full-screen form of its layout in both idioms.
Shown SaveloadScreenShot(ScreenPictures& t) {
    t.Host();
    gDialogMgr.DoModal(std::make_unique<DialogController_SaveloadScreen>(SaveloadUIController::TYPE_LOAD));
    auto* view = t.ViewOf<SaveloadUIController>(t.TopAs<DialogController_SaveloadScreen>());
    Shown shown{&t.Host(), {}, {}, {}};
    shown.layouts.push_back(t.Screen(SaveloadUIController::kLayout));
    if (view) shown.texts.push_back({view->Title(), gTextMgr[L"MENU_LOADGAME"]});
    return shown;
}

// A new entry here is enough to get a picture and its checks in both idioms. Builders that take a
// further argument are wrapped in a lambda to fit the common signature.
const Shot kShots[] = {
    {"loading", LoadingShot},
    {"menu", [](ScreenPictures& t) { return MenuShot(t, false); }},
    {"menu-first-launch", [](ScreenPictures& t) { return MenuShot(t, true); }},
    {"game-menu", GameMenuShot},
    {"save", [](ScreenPictures& t) { return SavesShot(t, true); }},
    {"load", [](ScreenPictures& t) { return SavesShot(t, false); }},
    {"language", LanguageShot},
    {"settings-sound", [](ScreenPictures& t) { return SettingsShot(t, SettingsUIController::TAB_SOUND); }},
    {"settings-map", [](ScreenPictures& t) { return SettingsShot(t, SettingsUIController::TAB_OVERLAND); }},
    {"settings-combat", [](ScreenPictures& t) { return SettingsShot(t, SettingsUIController::TAB_COMBAT); }},
    {"saveload-screen", SaveloadScreenShot},
};

TEST_P(ScreenPictures, ShowWhatTheyMustAndNothingHidden) {
    std::string why;
    auto offscreen = render::OffscreenRenderer::Create(&why);
    // Without a display the test is skipped before any screen is built, so such a machine reports
    // no failure.
    if (!offscreen) GTEST_SKIP() << "no off-screen EGL display on this machine: " << why;
    const Shot& shot = std::get<0>(GetParam());
    // The save shot, for example, becomes save-pc or save-iphone, so the two idioms do not
    // overwrite each other's picture.
    const std::string where = std::string(shot.name) + (large ? "-pc" : "-iphone");
    const Shown shown = shot.build(*this);
    ASSERT_NE(shown.root, nullptr);
    const engine::Size window = engine::Director::Instance().DesignSize();
    const int width = static_cast<int>(window.width), height = static_cast<int>(window.height);
    // The picture is as large as the design size, so one unit of the layout is one pixel.
    const std::optional<render::Image> picture = offscreen->Render(*shown.root, width, height, kBackground);
    ASSERT_TRUE(picture) << where;
    // The picture is written before the checks, so it is there to look at when one of them fails.
    // A failed write is reported without stopping the rest.
    EXPECT_TRUE(render::WritePng(std::string(VD_TEST_OUTPUT_DIR) + "/screens/" + where + ".png", *picture));

    for (const auto& [member, name] : shown.members) {
        // A missing member ends the test here, since the next line reads through the pointer.
        ASSERT_NE(member, nullptr) << where << ": " << name;
        EXPECT_TRUE(member->IsVisibleWithAncestors()) << where << ": " << name << " is hidden";
    }
    for (const auto& [label, text] : shown.texts) {
        ASSERT_NE(label, nullptr) << where;
        EXPECT_EQ(label->GetString(), text.toUTF().Std()) << where;
        EXPECT_TRUE(label->IsVisibleWithAncestors()) << where << ": " << label->GetString();
    }
    std::vector<std::string> layouts;
    for (const iWideString& layout : shown.layouts) layouts.push_back(layout.toUTF().Std());
    picture_checks::ExpectLayoutTextsShown(*shown.root, layouts, where);
    // The finished picture is passed along with the renderer, so single nodes can be compared with
    // the whole.
    const picture_checks::Outcome outcome = picture_checks::ExpectNodesDrawInTheirRectangles(
        *offscreen, *shown.root, width, height, *picture, kBackground, where);
    // Without this a tree in which no shown node was checked would pass with nothing proved.
    EXPECT_GT(outcome.shownChecked, 0) << where;
}

// Eleven shots in two idioms give 22 tests.
INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenPictures,
                         ::testing::Combine(::testing::ValuesIn(kShots),
                                            ::testing::Values(DeviceMgr::kIdiomLargeScreen, DeviceMgr::kIdiomPhone)),
                         [](const ::testing::TestParamInfo<std::tuple<Shot, int>>& info) {
                             // Test names may not contain hyphens, so each one is dropped and the
                             // letter after it raised: menu-first-launch on the large idiom
                             // becomes MenuFirstLaunchLarge.
                             std::string name = std::get<0>(info.param).name;
                             std::string out;
                             bool upper = true;
                             for (const char c : name) {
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

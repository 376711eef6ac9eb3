// The save and load dialog: its rows by mode (the new save, the quick save, the
// autosave and the numbered saves in order, each with its slot, map name, date and
// time), the new save into the first free slot unasked, the questions before an
// overwrite and before a load during a game, and the saves whose header cannot be read
// left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/MapDesc.h"
#include "game/SaveManager.h"
#include "screens/ScreensTestBed.h"
#include "support/Files.h"
#include "support/WorldBuilder.h"
#include "ui/SaveloadDialog.h"
#include "world/GameWorld.h"
#include "world/Player.h"

namespace {

using Lines = std::vector<std::string>;

// Gives each test a small world that can really be saved, so the dialog reads true files in the
// documents folder and not made-up rows.
class SaveloadTest : public screens_testbed::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // A world of the smallest map size with a human player and its name in English.
        iGameWorld& world = Game().World();
        // The world is square with the side taken from the table, while SetMapSize() gets the
        // index 0 into that table. The two have to agree.
        testing_support::WorldBuilder::Uniform(MAP_SIZ_SIZE[0], MAP_SIZ_SIZE[0], 'g').Build(world);
        world.SetMapSize(0);
        world.SetGameMode(GMODE_SPLAYER);
        // The player has to be in the world before PrepareGame(), which is told to start with
        // PID_RED.
        world.AddPlayer(world.CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN));
        world.PrepareGame(PID_RED, true);
        // The map's name goes into the world's own texts, and from there into each save. This is
        // where "Two Rivers" in the rows comes from.
        LocalizedString name;
        name.texts[L"EN"] = L"Two Rivers";
        world.TextMgr().Add(L"Map name", name, TET_DEFAULT);
    }
    // True opens the list for saving, false for loading. The controller goes to the dialog
    // manager, so the view returned may be used only until its dialog closes.
    DialogView_Saveload* OpenSaves(bool save) {
        return Open<DialogView_Saveload>(std::make_unique<DialogController_Saveload>(save));
    }
    // "<slot>|<map>|<date>|<time>" per row, a hidden label as "-".
    static Lines RowTexts(const DialogView_Saveload& view) {
        // Dates and times depend on the clock, so a visible one is reduced to "d" or "t". Slot and
        // map name are compared by their text.
        Lines out;
        const auto text = [](const engine::LabelBMFont* label) {
            return label && label->IsVisible() ? label->GetString() : std::string("-");
        };
        for (const DialogView_Saveload::Row& row : view.Rows())
            out.push_back(text(row.slotNumber) + "|" + text(row.mapName) + "|" +
                          (text(row.saveDate) == "-" ? "-" : "d") + "|" + (text(row.saveTime) == "-" ? "-" : "t"));
        return out;
    }
    // A numbered save carries its slot as the tag, and the special rows carry constants of the
    // controller, so the tags tell what a tap on a row will act on.
    static std::vector<int> Tags(const DialogView_Saveload& view) {
        std::vector<int> out;
        for (const DialogView_Saveload::Row& row : view.Rows()) out.push_back(row.node->GetTag());
        return out;
    }
    // Taps a row's button.
    static void Tap(const DialogView_Saveload& view, size_t row) {
        // The search starts at the row's own node because every row has a button with this same
        // handler; from the view it could find another row's.
        engine::MenuItem* button = ui_testbed::ItemWithHandler(
            view.Rows().at(row).node, engine::MakeMenuHandler(&DialogView_Saveload::onElement));
        // A failed ASSERT in a helper leaves only the helper. The test goes on and fails at its
        // next check.
        ASSERT_NE(button, nullptr);
        button->activate();
    }
    // The name is joined to the folder as it is, so documents has to end with a separator.
    bool Exists(const std::string& name) const { return std::filesystem::exists(documents + name); }
    void SaveSlots(std::initializer_list<int> slots) {
        for (const int slot : slots) Game().Save(slot);
    }
};

TEST_F(SaveloadTest, WithSavesOneTwoAndFiveTheNewSaveGoesIntoSlotThreeUnasked) {
    // The slots leave a gap at 3, so the test tells the first free slot from the one after the
    // highest, which would be 6.
    SaveSlots({1, 2, 5});
    DialogView_Saveload* view = OpenSaves(true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TitleLabel()->GetString(), gTextMgr[L"SAVE"].toUTF().Std());
    EXPECT_EQ(RowTexts(*view), (Lines{"-|...|-|-", "1|Two Rivers|d|t", "2|Two Rivers|d|t", "5|Two Rivers|d|t"}));
    EXPECT_EQ(Tags(*view), (std::vector<int>{DialogController_Saveload::kNewSaveRow, 1, 2, 5}));
    Tap(*view, 0);
    EXPECT_TRUE(Exists("save3.hsx"));
    // An open question or a list that stayed would both keep the manager from being empty.
    EXPECT_TRUE(gDialogMgr.IsEmpty()) << "closed, and nothing asked";
}

TEST_F(SaveloadTest, WithNoSavesTheNewSaveIsTheOneRowAndGoesIntoSlotOne) {
    DialogView_Saveload* view = OpenSaves(true);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Rows().size(), 1u);
    const engine::Node* container = view->Content()->GetContainer();
    // The new save's row counts in the height like any other, so with no saves the content is one
    // row high.
    EXPECT_FLOAT_EQ(container->GetContentSize().height, view->Rows()[0].node->GetContentSize().height);
    Tap(*view, 0);
    EXPECT_TRUE(Exists("save1.hsx"));
    EXPECT_TRUE(gDialogMgr.IsEmpty());
}

TEST_F(SaveloadTest, RowsStandTopDownAndTheListStartsAtItsTop) {
    SaveSlots({1, 2, 3, 4, 5, 6, 7, 8});
    Game().Quicksave();
    DialogView_Saveload* view = OpenSaves(true);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Rows().size(), 10u) << "the new save, the quick save, eight saves";
    const float h = view->Rows()[0].node->GetContentSize().height;
    const engine::Node* container = view->Content()->GetContainer();
    EXPECT_FLOAT_EQ(container->GetContentSize().height, 10 * h);
    // y counts from the bottom: with ten rows the first stands at 9h and the last at 0. The index
    // order of Rows() is thus the order from top to bottom.
    for (size_t i = 0; i < view->Rows().size(); ++i)
        EXPECT_FLOAT_EQ(view->Rows()[i].node->GetPosition().y, 10 * h - (i + 1) * h) << i;
    EXPECT_EQ(Tags(*view)[1], DialogController_Saveload::kQuickSaveRow);
    // The first row's top at the view's top.
    const engine::Rect first = view->Rows()[0].node->ScreenRect();
    const engine::Rect window = view->Content()->ScreenRect();
    // Compares the top edges on the screen, so it depends on the scroll offset too. A list left at
    // its bottom would fail although every row stands right inside the container.
    EXPECT_NEAR(first.origin.y + first.size.height, window.origin.y + window.size.height, 0.01f);
    // The link goes both ways: the bar knows the view it moves, and the view reports its scrolling
    // to the bar. With one half missing, one of the two would not follow the other.
    EXPECT_EQ(view->ScrollBar()->GetScrollView(), view->Content());
    EXPECT_EQ(view->Content()->GetDelegate(), view->ScrollBar());
}

TEST_F(SaveloadTest, OverwritingASaveAsksFirst) {
    SaveSlots({1});
    Game().Quicksave();
    DialogView_Saveload* view = OpenSaves(true);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Tags(*view),
              (std::vector<int>{DialogController_Saveload::kNewSaveRow, DialogController_Saveload::kQuickSaveRow, 1}));
    // Once listed, the files are spoilt: a save shows in what it leaves.
    const std::string spoilt = "spoilt";
    home.Write("documents/save1.hsx", spoilt);
    home.Write("documents/quicksave.hsx", spoilt);
    // Tells only whether the file differs from the spoilt text, which is enough to see that
    // something was written.
    const auto Readable = [&](const char* name) { return testing_support::ReadFile(documents + name) != spoilt; };
    // Row 2 is the save in slot 1 and row 1 is the quick save; row 0 is the new save, which asks
    // nothing.
    for (const size_t row : {size_t{2}, size_t{1}}) {
        Tap(*view, row);
        auto* question = TopAs<DialogController_YesNo>();
        ASSERT_NE(question, nullptr) << row;
        EXPECT_EQ(question->Text(), gTextMgr[L"CONFIRM_OVERWRITE"]);
        EXPECT_EQ(question->IconScale(), -1.0f);
        ViewOf<DialogView_YesNo>(question)->onNo(nullptr);
        EXPECT_NE(TopAs<DialogController_Saveload>(), nullptr) << "no keeps the list";
    }
    EXPECT_FALSE(Readable("save1.hsx"));
    EXPECT_FALSE(Readable("quicksave.hsx"));
    Tap(*view, 2);
    ViewOf<DialogView_YesNo>(TopAs<DialogController_YesNo>())->onYes(nullptr);
    EXPECT_TRUE(Readable("save1.hsx"));
    // Only the save that was confirmed is written. The quick save, refused above, must still be
    // spoilt.
    EXPECT_FALSE(Readable("quicksave.hsx"));
    EXPECT_TRUE(gDialogMgr.IsEmpty()) << "the list closed before the save";

    // A spoilt quick save would get no row, so the file is made readable for the listing and
    // spoilt again once the row exists. The view is fetched anew because the first list has
    // closed.
    home.Write("documents/quicksave.hsx", testing_support::ReadFile(documents + "save1.hsx"));
    view = OpenSaves(true);
    home.Write("documents/quicksave.hsx", spoilt);
    Tap(*view, 1);
    ViewOf<DialogView_YesNo>(TopAs<DialogController_YesNo>())->onYes(nullptr);
    EXPECT_TRUE(Readable("quicksave.hsx"));
}

TEST_F(SaveloadTest, ALoadAsksOnlyWhileAGameRuns) {
    SaveSlots({2});
    // The autosave has no slot number. Its row shows "A" and stands before the numbered ones, so
    // row 1 below is the save in slot 2.
    Game().Autosave();
    // From the main menu: no game, no question.
    DialogView_Saveload* view = OpenSaves(false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TitleLabel()->GetString(), gTextMgr[L"LOAD"].toUTF().Std());
    ASSERT_EQ(RowTexts(*view), (Lines{"A|Two Rivers|d|t", "2|Two Rivers|d|t"})) << "no new save in load mode";
    Tap(*view, 1);
    auto* loading = TopAs<DialogController_Loading>();
    ASSERT_NE(loading, nullptr) << "loaded at once";
    EXPECT_EQ(gDialogMgr.OpenCount(), 1u) << "the list closed first";
    // Takes away the loading dialog of the first half, so the check for none alive after "no"
    // counts only what the second half opens.
    gDialogMgr.CloseAll();

    // During a game: "CONFIRM_RELOAD" first; no changes nothing.
    Game().SetStarted(true);
    view = OpenSaves(false);
    Tap(*view, 0);
    auto* question = TopAs<DialogController_YesNo>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Text(), gTextMgr[L"CONFIRM_RELOAD"]);
    ViewOf<DialogView_YesNo>(question)->onNo(nullptr);
    EXPECT_NE(TopAs<DialogController_Saveload>(), nullptr);
    EXPECT_EQ(DialogController_Loading::Alive(), 0);
    Tap(*view, 0);
    ViewOf<DialogView_YesNo>(TopAs<DialogController_YesNo>())->onYes(nullptr);
    ASSERT_NE(TopAs<DialogController_Loading>(), nullptr);
    // The question and the list are both gone, and loading is the one dialog left.
    EXPECT_EQ(gDialogMgr.OpenCount(), 1u);
    Game().SetStarted(false);
}

TEST_F(SaveloadTest, SavesWhoseHeaderCannotBeReadHaveNoRowButCountInTheListsHeight) {
    SaveSlots({1, 5});
    // Two ways to be unreadable: XML that breaks off in the middle and text that is no XML at all.
    // Neither may stop the rows of the good saves from being listed.
    home.Write("documents/save4.hsx", "<?xml version=\"1.0\"?><Map><Unfinished");
    home.Write("documents/quicksave.hsx", "not a saved game");
    DialogView_Saveload* view = OpenSaves(false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Tags(*view), (std::vector<int>{1, 5})) << "no quick save, no slot 4";
    const float h = view->Rows()[0].node->GetContentSize().height;
    // Four files are on disk and two rows are built, yet the content is three rows high. The
    // height therefore cannot be worked out from Rows().size().
    EXPECT_FLOAT_EQ(view->Content()->GetContainer()->GetContentSize().height, 3 * h);
}

TEST_F(SaveloadTest, ASaveWithoutATimeShowsNoDateOrTime) {
    SaveSlots({1});
    const std::string path = documents + "save1.hsx";
    const std::string timed = testing_support::ReadFile(path);
    // The time is set to 0 in the file itself, and the rest of the save stays as the game wrote
    // it.
    const std::string untimed = std::regex_replace(timed, std::regex("SaveTime=\"[0-9]+\""), "SaveTime=\"0\"");
    // Guards the test: if the pattern matched nothing, the save would still carry its time and the
    // check below would fail for the wrong reason.
    ASSERT_NE(untimed, timed);
    home.Write("documents/save1.hsx", untimed);
    DialogView_Saveload* view = OpenSaves(false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(RowTexts(*view), (Lines{"1|Two Rivers|-|-"}));
}

}  // namespace

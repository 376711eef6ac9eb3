// The settings screen: a check box stores its entry at each tap and flushes, the
// sliders store their values again when the screen opens (the volumes applied again
// unchanged) and at each step, the tab left is the tab the screen reopens on, the
// language button's choice rebuilds the screen with the new flag on the same tab, the
// scroll speed's controls are entry 2's, and a layout without a title or flag still
// works.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScreensTestBed.h"
#include "platform/FileUtils.h"
#include "resources/SpriteFrameMgr.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/LanguageDialog.h"

namespace {

// The fixture reads results in two places: the view for what is shown, and the key-value store
// beneath gSettings for what was really written.
class SettingsTest : public screens_testbed::ScreensTest {
protected:
    // The answer is null if the dialog's view is of another class, so each test asserts it before
    // going on.
    SettingsUIController* OpenSettings() {
        return Open<SettingsUIController>(std::make_unique<DialogController_Settings>());
    }
    // The store is read directly, past gSettings, so a value that was only held in memory would
    // not pass. A key that was never stored reads as -100.
    int Stored(const char* key) const { return store->GetIntegerForKey(key, -100); }
    // The tabs shown, in tab order: "100" is the sound tab alone.
    static std::string Tabs(const SettingsUIController& view) {
        // With the combat tab alone showing, the loop builds "001". Comparing the whole string
        // also catches two tabs visible at once or none.
        std::string shown;
        for (int tab = 0; tab < SettingsUIController::kTabCount; ++tab)
            shown += view.TabLayer(tab)->IsVisible() ? "1" : "0";
        return shown;
    }
};

TEST_F(SettingsTest, ACheckBoxTappedTwiceStoresOneThenZeroAndFlushesEachTime) {
    // The entries are set before the screen opens, one off and one on, so both starting looks of a
    // check box are covered.
    gSettings.SetEntryValue(CET_QUICKCOMBAT, 0);
    gSettings.SetEntryValue(CET_AUTOSAVE, 1);
    SettingsUIController* view = OpenSettings();
    ASSERT_NE(view, nullptr);
    engine::MenuItemImage* quick = view->Toggle(CET_QUICKCOMBAT);
    ASSERT_NE(quick, nullptr);
    EXPECT_FALSE(quick->IsOn()) << "as stored";
    EXPECT_FALSE(quick->IsSelected());
    EXPECT_TRUE(view->Toggle(CET_AUTOSAVE)->IsOn());
    EXPECT_TRUE(view->Toggle(CET_AUTOSAVE)->IsSelected()) << "an entry that is on shows its on look";

    // The count is taken after opening, because opening flushes too, once for each slider. From
    // here each tap must add exactly one.
    const int flushes = store->FlushCount();
    quick->activate();
    EXPECT_EQ(Stored("quickcombat"), 1);
    EXPECT_EQ(store->FlushCount(), flushes + 1);
    EXPECT_TRUE(quick->IsSelected());
    quick->activate();
    EXPECT_EQ(Stored("quickcombat"), 0);
    EXPECT_EQ(store->FlushCount(), flushes + 2);
    EXPECT_FALSE(quick->IsSelected());
}

TEST_F(SettingsTest, OpeningStoresEverySlidersValueAgainAndTheVolumesStayAsTheyWere) {
    // The three values differ from each other, so a slider that stored its value under another
    // slider's key would be noticed.
    gSettings.SetEntryValue(CET_SFXVOLUME, 3);
    gSettings.SetEntryValue(CET_MUSICVOLUME, 1);
    gSettings.SetEntryValue(CET_HEROSPEED, 4);
    Audio().ClearCalls();
    // Taken after the entries are set, so their own flushes are not counted as those of the
    // opening.
    const int flushes = store->FlushCount();
    SettingsUIController* view = OpenSettings();
    ASSERT_NE(view, nullptr);
    int sliders = 0;
    // Every entry is asked for a slider and those without one answer null, so the test needs no
    // list of its own. The total below keeps the loop from passing with no slider found.
    for (int entry = 0; entry < CET_COUNT; ++entry) {
        SliderUILayer* slider = view->Slider(static_cast<ConfigEntryType>(entry));
        if (!slider) continue;
        ++sliders;
        const auto which = static_cast<ConfigEntryType>(entry);
        EXPECT_EQ(slider->Min(), gSettings.GetMinVal(which)) << entry;
        EXPECT_EQ(slider->Max(), gSettings.GetMaxVal(which)) << entry;
        EXPECT_EQ(slider->Value(), gSettings.GetEntryValue(which)) << entry;
    }
    EXPECT_EQ(sliders, 5);
    // Five sliders stored one by one give five flushes, not a single one for the whole screen.
    EXPECT_EQ(store->FlushCount(), flushes + sliders);
    EXPECT_EQ(Stored("sfxvolume"), 3);
    EXPECT_EQ(Stored("musicvolume"), 1);
    EXPECT_EQ(Stored("herospeed"), 4);
    // The backend takes a fraction of the top step: a stored 3 of 5 is a volume of 0.6, and a
    // stored 1 is 0.2.
    EXPECT_FLOAT_EQ(Audio().GetEffectsVolume(), 3.0f / 5.0f);
    EXPECT_FLOAT_EQ(Audio().GetBackgroundMusicVolume(), 1.0f / 5.0f);

    // A step of a slider is stored at once.
    view->Slider(CET_SFXVOLUME)->onDown(nullptr);
    // One step down takes the stored 3 to 2, and the volume follows from 0.6 to 0.4 without the
    // screen being closed.
    EXPECT_EQ(Stored("sfxvolume"), 2);
    EXPECT_FLOAT_EQ(Audio().GetEffectsVolume(), 2.0f / 5.0f);
}

// The slider holds the number of a choice, 0 to 4, and the speed in pixels is a second entry that
// follows from it. That second entry has no slider of its own.
TEST_F(SettingsTest, TheScrollSpeedsControlsAreTheFiveChoicesOfEntryTwo) {
    SettingsUIController* view = OpenSettings();
    ASSERT_NE(view, nullptr);
    SliderUILayer* speed = view->Slider(CET_MAPSCROLLSPEED);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(view->Slider(CET_MAPSCROLLPIXELS), nullptr);
    EXPECT_EQ(speed->Min(), 0);
    EXPECT_EQ(speed->Max(), 4);
    // The slider is placed at 1 first, so that one step up has to give choice 2.
    speed->SetValue(1);
    speed->onUp(nullptr);
    EXPECT_EQ(gSettings.GetEntryValue(CET_MAPSCROLLSPEED), 2);
    EXPECT_EQ(gSettings.GetEntryValue(CET_MAPSCROLLPIXELS), 253) << "the map view's speed follows the choice";
}

TEST_F(SettingsTest, TheScreenReopensOnTheTabItWasLeftOn) {
    SettingsUIController* view = OpenSettings();
    ASSERT_NE(view, nullptr);
    // The last tab is a static member that outlives the view. The fixture's SetUp sets it to the
    // map's tab, so the order in which tests run does not matter here.
    EXPECT_EQ(Tabs(*view), "010") << "the map's tab at the start of a run";
    EXPECT_TRUE(view->TabButton(SettingsUIController::TAB_OVERLAND)->IsOn());
    view->TabButton(SettingsUIController::TAB_COMBAT)->activate();
    EXPECT_EQ(Tabs(*view), "001");
    // The button's state and its look are checked separately, for the tab chosen and for the one
    // left, since either could be stale alone.
    EXPECT_TRUE(view->TabButton(SettingsUIController::TAB_COMBAT)->IsSelected());
    EXPECT_FALSE(view->TabButton(SettingsUIController::TAB_OVERLAND)->IsOn());
    EXPECT_FALSE(view->TabButton(SettingsUIController::TAB_OVERLAND)->IsSelected());
    view->onClose(nullptr);
    EXPECT_TRUE(gDialogMgr.IsEmpty());

    // This is a new view, so the combat tab can only come from what was remembered outside the
    // closed one.
    SettingsUIController* again = OpenSettings();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Tabs(*again), "001");
}

TEST_F(SettingsTest, ItsOkClosesItWithTheResultUntouched) {
    int result = 0;
    Host();
    // The dialog is opened by hand here because Open() takes no callback, and the callback is the
    // only way to see the result.
    gDialogMgr.DoModal(std::make_unique<DialogController_Settings>(),
                       std::make_unique<Callback>([&](DialogController* dialog) { result = dialog->Result(); }));
    auto* view = ViewOf<SettingsUIController>(TopAs<DialogController_Settings>());
    ASSERT_NE(view, nullptr);
    view->onClose(nullptr);
    EXPECT_EQ(result, DialogController::kNoResult);
}

TEST_F(SettingsTest, AChosenLanguageRebuildsTheScreenWithItsFlagOnTheSameTab) {
    SettingsUIController* view = OpenSettings();
    ASSERT_NE(view, nullptr);
    // The sound tab is not the one a test starts on, so a rebuild that fell back to the starting
    // tab would show in the last check.
    view->TabButton(SettingsUIController::TAB_SOUND)->activate();
    ASSERT_NE(view->LanguageIcon(), nullptr);
    EXPECT_EQ(view->LanguageIcon()->GetSpriteFrame(), gSpriteFrameMgr.getFlag(L"en"));
    ASSERT_NE(view->Title(), nullptr);
    EXPECT_EQ(view->Title()->GetString(), gTextMgr.Find(L"MENU_GAMESETTINGS")->texts.at(L"EN").toUTF().Std());

    // The choice opens as a second dialog above the settings, which stay open beneath it. Picking
    // a language closes only the upper one, so the count goes from 2 to 1 and view is still valid.
    view->onLanguage(nullptr);
    auto* language = ViewOf<DialogView_Language>(TopAs<DialogController_Language>());
    ASSERT_NE(language, nullptr) << "the choice above the screen";
    EXPECT_EQ(gDialogMgr.OpenCount(), 2u);
    language->Button(L"RU")->activate();
    ASSERT_EQ(gDialogMgr.OpenCount(), 1u);
    EXPECT_EQ(view->LanguageIcon()->GetSpriteFrame(), gSpriteFrameMgr.getFlag(L"RU"));
    // The comparison above would also hold if both frames were null, so the flag is required to
    // exist.
    EXPECT_NE(view->LanguageIcon()->GetSpriteFrame(), nullptr);
    EXPECT_EQ(view->Title()->GetString(), gTextMgr.Find(L"MENU_GAMESETTINGS")->texts.at(L"RU").toUTF().Std());
    EXPECT_EQ(Tabs(*view), "100");
}

// A layout of the settings dialog of its own, without a title or a flag.
class SettingsLayoutFixture : public SettingsTest {
protected:
    // The resource root is switched only after the layout has been written, and before a test
    // opens the screen that reads it.
    void SetUp() override {
        SettingsTest::SetUp();
        platform::FileUtils& files = platform::FileUtils::Instance();
        previousResources = files.ResourceRoot();
        // The layout keeps the three tabs, their buttons and one check box. It has no sliders
        // either, so the screen also has to open without those.
        data.Write("layouts/pc/any/dialog/dialog-settings-pc.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<Layout>
  <SettingsUILayer size="600,400">
    <Layer member="soundtab" size="100%,300"/>
    <Layer member="overlandtab" size="100%,300">
      <Menu pos="0,0" size="100%,100%">
        <MenuItemImage member="autosave_toggle" selector="onToggle" normalSpriteFrame="dialogs/checkbox.png"
                       selectedSpriteFrame="dialogs/checkbox-on.png" pos="100,100"/>
      </Menu>
    </Layer>
    <Layer member="combattab" size="100%,300"/>
    <Menu pos="0,0" size="100%,100%">
      <MenuItemImage member="tabbtn_music" selector="onTab" normalSpriteFrame="dialogs/tab.png" pos="100,360"/>
      <MenuItemImage member="tabbtn_overland" selector="onTab" normalSpriteFrame="dialogs/tab.png" pos="300,360"/>
      <MenuItemImage member="tabbtn_combat" selector="onTab" normalSpriteFrame="dialogs/tab.png" pos="500,360"/>
      <MenuItemImage selector="onOk" normalSpriteFrame="dialogs/checkbox.png" pos="300,20"/>
    </Menu>
  </SettingsUILayer>
</Layout>
)");
        files.SetResourceRoot(data.Path().string());
    }
    void TearDown() override {
        // The old root comes back while the temporary folder still exists, as the folder is a
        // member and goes only with the fixture.
        platform::FileUtils::Instance().SetResourceRoot(previousResources);
        SettingsTest::TearDown();
    }
    testing_support::TempDir data;
    std::string previousResources;
};

TEST_F(SettingsLayoutFixture, ALayoutWithoutTitleOrFlagStillWorks) {
    gSettings.SetEntryValue(CET_AUTOSAVE, 1);
    // The capture starts before the screen opens, so a complaint about an absent member would be
    // counted.
    testing_support::LogCapture log;
    SettingsUIController* view = OpenSettings();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Title(), nullptr);
    EXPECT_EQ(view->LanguageIcon(), nullptr);
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    // The entry was set to 1, so one tap has to bring it to 0, which shows that the check box
    // still works in this reduced layout.
    view->Toggle(CET_AUTOSAVE)->activate();
    EXPECT_EQ(gSettings.GetEntryValue(CET_AUTOSAVE), 0);
    view->TabButton(SettingsUIController::TAB_COMBAT)->activate();
    EXPECT_EQ(Tabs(*view), "001");
    // A few frames are run so that a close put off to a later frame would be seen as well.
    for (int frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(gDialogMgr.OpenCount(), 1u) << "it stays open";
}

}  // namespace

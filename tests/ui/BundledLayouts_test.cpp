// Every bundled layout, in both idioms (and both orientations where the layout is one
// per orientation): it loads with no warning or error, binds every member and button
// its controller or widget expects, has no button without a handler, and lays each
// dialog out inside the window with everything inside its panel, and each screen with
// everything inside the window. Every file under data/layouts is one of the table's.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "UiTestBed.h"
#include "battle/BattleGroup.h"
#include "battle/BattleInfo.h"
#include "battle/BattleResult.h"
#include "catalogue/CastleCnstsReader.h"
#include "catalogue/CastleCnstsSpritesReader.h"
#include "catalogue/HeroProtos.h"
#include "core/CastleDesc.h"
#include "core/EnumNames.h"
#include "core/Settings.h"
#include "core/TextMgr.h"
#include "game/GameState.h"
#include "game/LoadingDialog.h"
#include "objects/Castle.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/engine/Application.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/ScrollView.h"
#include "screens/BattleAvatar.h"
#include "screens/BattleField.h"
#include "screens/BattleScene.h"
#include "screens/BattleUI.h"
#include "screens/CastleScreenUI.h"
#include "screens/CreatInfoScreenUI.h"
#include "screens/GameMenuDialog.h"
#include "screens/HeroScreenUI.h"
#include "screens/MeetingUI.h"
#include "screens/MenuScene.h"
#include "screens/PuzzleUI.h"
#include "screens/RecruitScreenUI.h"
#include "screens/SaveloadUI.h"
#include "screens/SettingsUI.h"
#include "screens/WaracademyUI.h"
#include "screens/WorldUI.h"
#include "support/BattleDoubles.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WorldFixtures.h"
#include "ui/ArmyroomDialog.h"
#include "ui/ArtCellUI.h"
#include "ui/ArtCtrUI.h"
#include "ui/BattleResultView.h"
#include "ui/CreatInfoDialog.h"
#include "ui/GarrisonCellUI.h"
#include "ui/GuardDialogs.h"
#include "ui/HeroInfoUI.h"
#include "ui/LanguageDialog.h"
#include "ui/LoadingDialogView.h"
#include "ui/MessageDialogs.h"
#include "ui/NewLevelDialog.h"
#include "ui/ProgressBarUI.h"
#include "ui/ResourceNaming.h"
#include "ui/ResourcesUI.h"
#include "ui/RewardDialogs.h"
#include "ui/SaveloadDialog.h"
#include "ui/ScrollBarUI.h"
#include "ui/SingleGarrisonUI.h"
#include "ui/SliderUI.h"
#include "ui/SpellbookUI.h"
#include "ui/SplitArmyDialog.h"
#include "ui/TurnSequenceUI.h"
#include "ui/UICommon.h"
#include "ui/UpgradeUI.h"
#include "world/ArmyOwner.h"
#include "world/Hero.h"

namespace {

using engine::MakeMenuHandler;
using engine::MakeRef;
using engine::MenuItem;
using engine::Node;
using engine::RefPtr;

// Builds real views and widgets from a table of layouts and checks their bindings, buttons, texts
// and geometry. Cases expands the table by idiom and orientation, and the parameterised test sets
// the idiom and window, works out the path and switches on the row's kind to a block that knows
// what that owner must have bound. Shared helpers do the checks common to cells, strips, dialogs
// and screens. A log capture spans the case and must end without problems. A last test compares
// the table's paths with the files on disk, so a layout and its row have to be added or removed
// together.
enum class Kind {
    kTextDialog,
    kQuestionDialog,
    kIconDialog,
    kLoadingDialog,
    kScrollBar,
    kSlider,
    kProgressBar,
    kResources,
    kResourcesPicker,
    kArmyroomDialog,
    kSplitDialog,
    kCreatureScreen,
    kRecruitScreen,
    kUpgradeWidget,
    kUpgradeInfoDialog,
    kWaracademyScreen,
    kGarrisonCell,
    kGarrisonStrip,
    kGarrisonStripWithIcons,
    kTurnSequence,
    kHeroInfo,
    kSpellbook,
    kBattleQuantity,
    kGameMenu,
    kSaveloadDialog,
    kSaveloadRow,
    kLanguageDialog,
    kSettings,
    kMainMenu,
    kSaveloadScreen,
    kFightguard,
    kPursue,
    kLeaveguards,
    kBattleResult,
    kBattleResultSide,
    kBattleBackground,
    kBattleMain,
    kRewardsDialog,
    kRewardItem,
    kChestDialog,
    kLevelUp0,
    kLevelUp1,
    kLevelUp2,
    kArtCell,
    kArtCtr,
    kHeroScreen,
    kCreaturePanel,
    kMeeting,
    kPuzzle,
    kWorldScreen,
    kCastleView,
    kCastleElement,
    kCastleTown,
};

// Which idioms a layout is made for.
enum Idioms { kBoth = 3, kLargeOnly = 1, kPhoneOnly = 2 };

// A table row: the base names the layout without suffixes, the kind picks the checks, and the
// remaining fields decide how many cases the row gives and which window and file name they use.
struct Row {
    // Becomes the start of the generated test name, so it has to be unique in the table and made
    // of letters and digits.
    const char* name;
    // Points at a literal or a controller's own constant; rows are copied freely and own nothing.
    const wchar_t* base;
    Kind kind;
    // When set, the row gives a landscape and an upright case for an idiom, and the orientation
    // takes part in the file name.
    bool byOrientation = false;
    // A bit mask of Idioms: 1 for the large screen, 2 for the phone, 3 for both.
    int idioms = kBoth;
    bool byIdiom = true;  // false: one file for every idiom, without suffixes
};

// One file may stand in several rows when several owners load it: dialog-standard-scrolling is
// checked as the text, the saves and the rewards dialog, with different expectations for its
// members. The order of rows sets the order of the cases and nothing else.
const Row kRows[] = {
    {"TextDialog", L"dialog/dialog-standard-scrolling", Kind::kTextDialog},
    {"QuestionDialog", L"dialog/dialog-yes-no", Kind::kQuestionDialog},
    {"IconDialog", L"dialog/dialog-icon", Kind::kIconDialog},
    {"LoadingDialog", L"dialog/dialog-loading", Kind::kLoadingDialog},
    {"ScrollBar", L"widgets/scrollbar", Kind::kScrollBar},
    {"Slider", L"widgets/slider", Kind::kSlider},
    {"ProgressBar", L"widgets/progressbar", Kind::kProgressBar},
    {"Resources", L"widgets/resources", Kind::kResources},
    {"ResourcesPicker", L"widgets/resources-picker", Kind::kResourcesPicker},
    {"ArmyroomDialog", L"dialog/dialog-armyroom", Kind::kArmyroomDialog},
    {"SplitDialog", L"dialog/dialog-splitarmy", Kind::kSplitDialog},
    {"CreatureScreen", L"dialog/dialog-creatureinfo", Kind::kCreatureScreen},
    {"RecruitScreen", L"dialog/dialog-recruit", Kind::kRecruitScreen},
    {"UpgradeWidget", L"widgets/upgrade", Kind::kUpgradeWidget},
    {"UpgradeInfoDialog", L"dialog/dialog-upgrade-info", Kind::kUpgradeInfoDialog},
    {"GarrisonCell", L"widgets/garrison-cell", Kind::kGarrisonCell},
    {"GarrisonCellBig", L"widgets/garrison-cell-big", Kind::kGarrisonCell},
    {"GarrisonCellUnit", L"widgets/garrison-cell-unit", Kind::kGarrisonCell},
    {"Garrison", L"widgets/garrison", Kind::kGarrisonStripWithIcons},
    {"GarrisonBig", L"widgets/garrison-big", Kind::kGarrisonStrip},
    {"TurnSequenceCell", L"widgets/turnseq-cell", Kind::kGarrisonCell},
    {"TurnSequence", L"widgets/turnseq", Kind::kTurnSequence},
    {"HeroInfo", L"widgets/hero-info", Kind::kHeroInfo},
    {"Spellbook", L"dialog/dialog-spellbook", Kind::kSpellbook},
    {"BattleQuantity", BattleAvatar::kBadgeLayout, Kind::kBattleQuantity, false, kBoth, false},
    {"GameMenu", L"dialog/dialog-menu", Kind::kGameMenu},
    {"SaveloadDialog", L"dialog/dialog-standard-scrolling", Kind::kSaveloadDialog},
    {"SaveloadRow", L"dialog/dialog-saveload-element", Kind::kSaveloadRow},
    {"LanguageDialog", L"dialog/dialog-language", Kind::kLanguageDialog},
    {"SettingsDialog", L"dialog/dialog-settings", Kind::kSettings, false, kLargeOnly},
    {"RewardsDialog", L"dialog/dialog-standard-scrolling", Kind::kRewardsDialog},
    {"RewardItem", DialogView_Rewards::kRowLayout, Kind::kRewardItem, false, kBoth, false},
    {"ChestDialog", L"dialog/dialog-chest", Kind::kChestDialog},
    {"LevelUpNoOffer", L"dialog/dialog-levelup-skill0", Kind::kLevelUp0},
    {"LevelUpOneOffer", L"dialog/dialog-levelup-skill1", Kind::kLevelUp1},
    {"LevelUpTwoOffers", L"dialog/dialog-levelup-skill2", Kind::kLevelUp2},
    {"ArtCell", L"widgets/art-cell", Kind::kArtCell},
    {"ArtCtr", L"widgets/art-ctr", Kind::kArtCtr},
    {"CreaturePanel", L"widgets/creature-panel", Kind::kCreaturePanel, false, kPhoneOnly},
    {"HeroScreen", L"heroscreen/heroscreen", Kind::kHeroScreen, false, kLargeOnly},
    {"HeroScreenDismiss", L"heroscreen/heroscreen-dismiss", Kind::kHeroScreen},
    {"HeroScreenArmy", L"heroscreen/heroscreen-army", Kind::kHeroScreen, false, kPhoneOnly},
    {"HeroScreenSkills", L"heroscreen/heroscreen-skills", Kind::kHeroScreen, false, kPhoneOnly},
    {"HeroScreenSpellbook", L"heroscreen/heroscreen-spellbook", Kind::kHeroScreen, false, kPhoneOnly},
    {"HeroScreenArts", L"heroscreen/heroscreen-arts", Kind::kHeroScreen, false, kPhoneOnly},
    {"Meeting", MeetingUIController::kLayout, Kind::kMeeting},
    {"SettingsScreen", L"settings/settings", Kind::kSettings, true, kPhoneOnly},
    {"MainMenu", L"menu/menu-rb", Kind::kMainMenu, true},
    {"SaveloadScreen", L"saveload/saveload", Kind::kSaveloadScreen, true},
    {"FightguardDialog", DialogView_Fightguard::kLayout, Kind::kFightguard},
    {"PursueDialog", DialogView_Pursue::kLayout, Kind::kPursue},
    {"LeaveguardsDialog", DialogView_Leaveguards::kLayout, Kind::kLeaveguards},
    {"BattleResultDialog", DialogView_BattleResult::kLayout, Kind::kBattleResult},
    {"BattleResultHeroSide", DialogView_BattleResult::kHeroSideLayout, Kind::kBattleResultSide},
    {"BattleResultEventSide", DialogView_BattleResult::kEventSideLayout, Kind::kBattleResultSide},
    {"BattleMain", BattleUIController::kLayout, Kind::kBattleMain, true},
    {"BattleBackgroundSwamp1", L"battle/battle-bg-swamp1", Kind::kBattleBackground, false, kBoth, false},
    {"BattleBackgroundSand1", L"battle/battle-bg-sand1", Kind::kBattleBackground, false, kBoth, false},
    {"BattleBackgroundDirt1", L"battle/battle-bg-dirt1", Kind::kBattleBackground, false, kBoth, false},
    {"BattleBackgroundDirt2", L"battle/battle-bg-dirt2", Kind::kBattleBackground, false, kBoth, false},
    {"BattleBackgroundGrass1", L"battle/battle-bg-grass1", Kind::kBattleBackground, false, kBoth, false},
    {"BattleBackgroundLava1", L"battle/battle-bg-lava1", Kind::kBattleBackground, false, kBoth, false},
    {"BattleBackgroundWasteland1", L"battle/battle-bg-wasteland1", Kind::kBattleBackground, false, kBoth, false},
    {"BattleBackgroundDesert1", L"battle/battle-bg-desert1", Kind::kBattleBackground, false, kBoth, false},
    {"BattleBackgroundSnow1", L"battle/battle-bg-snow1", Kind::kBattleBackground, false, kBoth, false},
    {"BattleBackgroundNdesert1", L"battle/battle-bg-ndesert1", Kind::kBattleBackground, false, kBoth, false},
    {"BattleBackgroundNwasteland1", L"battle/battle-bg-nwasteland1", Kind::kBattleBackground, false, kBoth, false},
    {"BattleBackgroundNwasteland2", L"battle/battle-bg-nwasteland2", Kind::kBattleBackground, false, kBoth, false},
    {"PuzzleScreen", PuzzleUIController::kLayout, Kind::kPuzzle},
    {"WorldMain", L"overland/overland-main", Kind::kWorldScreen, true},
    {"WorldSpellbook", L"overland/overland-spellbook", Kind::kWorldScreen, true},
    {"WorldTownPortal", L"overland/overland-townportal", Kind::kWorldScreen, true},
    {"WaracademyScreen", L"waracademy/waracademy", Kind::kWaracademyScreen, true},
    {"CastleHome", L"castle/castle-home", Kind::kCastleView, true},
    {"CastleBuild", L"castle/castle-build", Kind::kCastleView, true},
    {"CastleTavern", L"castle/castle-tavern", Kind::kCastleView, true},
    {"CastleRecruit", L"castle/castle-recruit", Kind::kCastleView, true},
    {"CastleAcademy", L"castle/castle-academy", Kind::kCastleView, true},
    {"CastleMarket", L"castle/castle-market", Kind::kCastleView, true},
    {"CastleMguild", L"castle/castle-mguild", Kind::kCastleView, true},
    {"CastleBuildConfirm", L"castle/castle-build-confirm", Kind::kCastleView, true},
    {"CastleElement", L"castle/castle-buildlistelem", Kind::kCastleElement},
    {"CastleElementBuilt", L"castle/castle-buildlistelem-built", Kind::kCastleElement},
    {"CastleElementDisabled", L"castle/castle-buildlistelem-disabled", Kind::kCastleElement},
    {"CastleCitadel", L"castle/castle-citadel", Kind::kCastleTown, true},
    {"CastleStronghold", L"castle/castle-stronghold", Kind::kCastleTown, true},
    {"CastleTower", L"castle/castle-tower", Kind::kCastleTown, true},
    {"CastleDungeon", L"castle/castle-dungeon", Kind::kCastleTown, true},
    {"CastleFortress", L"castle/castle-fortress", Kind::kCastleTown, true},
    {"CastleNecropolis", L"castle/castle-necropolis", Kind::kCastleTown, true},
    {"CastleKremlin", L"castle/castle-kremlin", Kind::kCastleTown, true},
    {"CastleRandom", L"castle/castle-randctl", Kind::kCastleTown, true},
};

// An army of no one.
class PlainOwner : public iArmyOwner {};

// The idioms a row is tried in; Cases keeps those that the row's mask allows.
const int kIdioms[] = {DeviceMgr::kIdiomLargeScreen, DeviceMgr::kIdiomPhone};

// One layout file: a row in an idiom and, for a layout per orientation, upright or not.
struct Case {
    // A copy of the row, so a case does not depend on the table after it is made.
    Row row;
    int idiom;
    // Stays false for a row without orientations, where it has no effect on the window or the test
    // name.
    bool upright;
};

// Expands the table in order. TextDialog gives two cases, one per idiom; MainMenu gives four,
// since it also comes in two orientations; SettingsScreen gives two, both for the phone. The
// layout tests and the check of the files on disk use the same expansion.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Row& row : kRows)
        for (const int idiom : kIdioms) {
            // The idiom is turned into its bit and tested against the mask: a kPhoneOnly row (2)
            // masked with kLargeOnly (1) gives 0 and is passed over for the large screen.
            if (!(row.idioms & (idiom == DeviceMgr::kIdiomLargeScreen ? kLargeOnly : kPhoneOnly))) continue;
            cases.push_back(Case{row, idiom, false});
            if (row.byOrientation) cases.push_back(Case{row, idiom, true});
        }
    return cases;
}

// The flags say which suffixes take part, while their values follow the idiom and window in force
// at the call. UseIdiom and SetDesignSize therefore have to run first, or the path belongs to
// another case.
iWideString PathOf(const Row& row) {
    return constructLayoutName(iWideString(row.base), row.byIdiom, row.byOrientation, row.byIdiom);
}

// The window of a case: the idiom's screen for the screens that fill it (turned for
// an upright one), else the test bed's.
engine::Size WindowOf(const Case& c) {
    // Large screens are 1024 x 768 and phones 800 x 480; an upright phone case swaps these to 480
    // x 800. Dialogs and widgets get 800 x 600 in both idioms.
    const bool large = c.idiom == DeviceMgr::kIdiomLargeScreen;
    const engine::Size wide = large ? engine::Size{1024, 768} : engine::Size{800, 480};
    // The hero screen's pages fill the idiom's landscape window in either orientation.
    if (c.row.kind == Kind::kHeroScreen || c.row.kind == Kind::kMeeting) return wide;
    // This comes after the hero and meeting screens are dealt with: their rows have no orientation
    // either and would otherwise be measured in 800 x 600.
    if (!c.row.byOrientation) return engine::Size{800, 600};
    return c.upright ? engine::Size{wide.height, wide.width} : wide;
}

// Whether one rectangle lies within another, edges included. Both must be in the same coordinates.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
    // Allows for float rounding when positions are centred or scaled: an edge 0.005 outside still
    // passes, one 0.02 outside does not.
    constexpr float kSlack = 0.01f;
    return inner.origin.x >= outer.origin.x - kSlack && inner.origin.y >= outer.origin.y - kSlack &&
           inner.origin.x + inner.size.width <= outer.origin.x + outer.size.width + kSlack &&
           inner.origin.y + inner.size.height <= outer.origin.y + outer.size.height + kSlack;
}

// What a node's descendants cover sticks out of the rectangle. What a scroll view
// scrolls need only lie inside its container: the view clips the rest.
void ExpectAllInside(const Node* node, const engine::Rect& outer, const std::string& where) {
    // Null for an ordinary node, so the special treatment of a container below is left out for it.
    const auto* scroll = dynamic_cast<const engine::ScrollView*>(node);
    for (const Node* child : node->Children()) {
        // A hidden child is passed over with its whole subtree. Panels that start hidden must be
        // made visible before this is called, or their contents go unmeasured.
        if (!child->IsVisible()) continue;
        if (scroll && child == scroll->GetContainer()) {
            // From here down the container's own rectangle is the limit, so long scrolled content
            // may pass the panel's edge but not the edge of what scrolls.
            ExpectAllInside(child, child->ScreenRect(), where);
            continue;
        }
        EXPECT_TRUE(Inside(child->ScreenRect(), outer))
            << where << ": a child of tag " << child->GetTag() << " at (" << child->ScreenRect().origin.x << ", "
            << child->ScreenRect().origin.y << ") of " << child->ScreenRect().size.width << " x "
            << child->ScreenRect().size.height << " sticks out";
        // The limit stays the outer rectangle, not the child's. A grandchild may stick out of its
        // parent as long as it keeps inside the panel or window.
        ExpectAllInside(child, outer, where);
    }
}

// Its one caption shows a text of the language files in its font, inside it.
void ExpectCaption(MenuItem* button, const std::string& where) {
    // Direct children alone are searched, so a caption nested deeper in the button is not counted.
    std::vector<engine::LabelBMFont*> captions;
    for (Node* child : button->Children())
        if (auto* label = dynamic_cast<engine::LabelBMFont*>(child)) captions.push_back(label);
    // Ends this helper and not the test; it also guards the captions[0] reads below against an
    // empty list.
    ASSERT_EQ(captions.size(), 1u) << where;
    EXPECT_NE(captions[0]->GetString(), gTextMgr[L"VOID"].toUTF().Std()) << where;
    // A label holds a quad for a glyph it draws, so a text that is set but has no drawable glyphs
    // in the font is caught here and not by the string check.
    EXPECT_GT(captions[0]->Quads().size(), 0u) << where << ": the caption shows in its font";
    EXPECT_TRUE(Inside(captions[0]->ScreenRect(), button->ScreenRect())) << where << ": caption fits";
}

// The fixture of the layout cases. It gives a case private storage for saves and settings, and
// holds the helpers that the blocks of the test share. The helpers' assertions return from the
// helper alone, so a caller that goes on to use a pointer has to test it itself.
class BundledLayouts : public ui_testbed::BundledUiTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        BundledUiTest::SetUp();
        // Saved games go to a folder of the test's own, empty unless a test writes one.
        previousRoot = platform::FileUtils::Instance().WritableRoot();
        // The earlier root is kept above and put back in TearDown, because FileUtils is shared by
        // the whole process.
        platform::FileUtils::Instance().SetWritableRoot(home.Path().string());
        // Settings live in memory for the length of the case, so toggling or reading them does not
        // touch a stored configuration.
        platform::KeyValueStore::SetInstance(std::make_unique<platform::MemoryKeyValueStore>());
    }
    void TearDown() override {
        // The in-memory store is dropped and the writable root restored before the base tears
        // down. The temporary folder is a member, so it outlives this call.
        platform::KeyValueStore::SetInstance(nullptr);
        platform::FileUtils::Instance().SetWritableRoot(previousRoot);
        BundledUiTest::TearDown();
    }

    // Every button has a handler and a target; a disabled one is only a picture.
    static void ExpectNoDeadButtons(Node* root, const std::string& where) {
        std::vector<MenuItem*> items;
        ui_testbed::CollectItems(root, items);
        for (MenuItem* item : items) {
            if (!item->IsEnabled()) continue;
            EXPECT_TRUE(item->Target() && item->Handler()) << where << ": a dead button";
        }
    }
    // A button of the tree bound to its target's handler.
    static void ExpectButton(Node* root, engine::Object* target, engine::MenuHandler handler,
                             const std::string& where) {
        // Finds the button by handler, so a layout that names another selector shows up as a
        // missing button. No caption is asked for, which suits picture buttons; ExpectButtons is
        // the stricter form.
        MenuItem* button = ui_testbed::ItemWithHandler(root, handler);
        ASSERT_NE(button, nullptr) << where;
        EXPECT_EQ(button->Target(), target) << where;
    }
    // A panel laid out inside the window with everything inside it.
    static void ExpectFits(Node* panel, const std::string& where) {
        // Two measurements: the panel against the window, then the panel's visible descendants
        // against the panel. The panel must already be placed where it will be shown.
        const engine::Rect window{engine::Point{}, engine::Director::Instance().DesignSize()};
        const engine::Rect rect = panel->ScreenRect();
        EXPECT_TRUE(Inside(rect, window)) << where << ": larger than the window";
        ExpectAllInside(panel, rect, where);
    }
    // An army cell with its picture and its tap button bound to it.
    static void ExpectCell(GarrisonCellUILayer* cell, const std::string& where) {
        // On a null cell this returns to the caller, which carries on, so callers that use the
        // cell afterwards check for null again.
        ASSERT_NE(cell, nullptr) << where;
        EXPECT_NE(cell->CreatureIcon(), nullptr) << where;
        EXPECT_NE(cell->QtyLabel(), nullptr) << where;
        EXPECT_NE(cell->SelectMark(), nullptr) << where;
        ASSERT_NE(cell->Button(), nullptr) << where;
        // The cell is its own target: it answers the tap itself, whatever owner the surrounding
        // layout was loaded with.
        EXPECT_EQ(cell->Button()->Target(), static_cast<engine::Object*>(cell)) << where;
        EXPECT_EQ(cell->Button()->Handler(), MakeMenuHandler(&GarrisonCellUILayer::onPress)) << where;
    }
    static void ExpectStrip(SingleGarrisonUILayer* strip, const std::string& where) {
        ASSERT_NE(strip, nullptr) << where;
        // The label counts from 1, so a failure at "cell 1" means Cell(0).
        for (int i = 0; i < SingleGarrisonUILayer::kCells; ++i)
            ExpectCell(strip->Cell(i), where + " cell " + std::to_string(i + 1));
    }
    // Each button is there, bound to the owner, with its caption.
    static void ExpectButtons(Node* root, const engine::Object* owner, const std::vector<engine::MenuHandler>& buttons,
                              const std::string& where) {
        // The first handler without a button ends the loop, so later ones in the list go unchecked
        // until that one is mended.
        for (const engine::MenuHandler handler : buttons) {
            MenuItem* button = ui_testbed::ItemWithHandler(root, handler);
            ASSERT_NE(button, nullptr) << where;
            EXPECT_EQ(button->Target(), owner) << where;
            ExpectCaption(button, where);
        }
    }
    // The dialog's view built from its layout; the checks that every dialog shares.
    template <class View, class Model>
    void CheckDialog(Model& model, const std::vector<engine::MenuHandler>& buttons, const std::string& where,
                     bool withLabels = true) {
        // The view is built on the caller's model, which has to live while the view is in use;
        // callers keep the model as a local of their block.
        RefPtr<View> view = MakeRef<View>(model);
        RefPtr<engine::Layer> root = view->ReloadNode();
        ASSERT_NE(root, nullptr);
        ASSERT_NE(view->Panel(), nullptr) << where;
        // Decided when the template is compiled: a view type with no TextLabel member skips the
        // check instead of failing to build. withLabels is for views that have the accessors but
        // whose layout leaves a label out, or whose caller tests the labels itself.
        if constexpr (requires { view->TextLabel(); }) {
            if (withLabels) {
                EXPECT_NE(view->TextLabel(), nullptr) << where;
                EXPECT_NE(view->TitleLabel(), nullptr) << where;
            }
        }
        ExpectButtons(view->Panel(), view.Get(), buttons, where);
        ExpectNoDeadButtons(view->Panel(), where);
        const engine::Rect window{engine::Point{}, engine::Director::Instance().DesignSize()};
        const engine::Rect panel = view->Panel()->ScreenRect();
        EXPECT_TRUE(Inside(panel, window)) << where << ": the dialog is larger than the window";
        ExpectAllInside(view->Panel(), panel, where);
        // Keeps the view alive after the helper returns, so the caller can cast it back to its own
        // type and check what is special to it.
        last = view;
    }
    // A screen's view that is its layout: inside the window, its buttons bound.
    template <class View>
    RefPtr<engine::Layer> CheckScreen(View& view, const std::vector<engine::MenuHandler>& buttons,
                                      const std::string& where) {
        RefPtr<engine::Layer> root = view.ReloadNode();
        // The function returns a value, so a fatal assertion cannot be used here; the failure is
        // recorded and the null returned for the caller to deal with.
        EXPECT_NE(root, nullptr) << where;
        if (!root) return root;
        ExpectButtons(root.Get(), &view, buttons, where);
        ExpectNoDeadButtons(root.Get(), where);
        const engine::Rect window{engine::Point{}, engine::Director::Instance().DesignSize()};
        // Placed as the modal stack places it: centred.
        const engine::Size& size = root->GetContentSize();
        // For example, a root of 800 x 600 in a window of 1024 x 768 goes to (112, 84), and one
        // that fills the window stays at (0, 0). Without this the root would be measured where
        // loading left it.
        root->SetPosition(engine::Point{window.size.width * 0.5f - size.width * 0.5f,
                                        window.size.height * 0.5f - size.height * 0.5f});
        EXPECT_TRUE(Inside(root->ScreenRect(), window)) << where << ": larger than the window";
        // The window is the limit here, not the root, which differs from the dialogs' check
        // against their panel.
        ExpectAllInside(root.Get(), window, where);
        return root;
    }

    void CheckSettings(const std::string& where);
    // The yes, no and auto handlers that the fight and pursue questions take from their common
    // base view; a layout of either kind must bind the three, with captions.
    static std::vector<engine::MenuHandler> QuestionButtons() {
        return {MakeMenuHandler(&GuardQuestionView::onYes), MakeMenuHandler(&GuardQuestionView::onNo),
                MakeMenuHandler(&GuardQuestionView::onAuto)};
    }
    void CheckCastle(const Row& row, const std::string& where);

    // The view most recently built, held for the block that asked for it.
    RefPtr<ViewController> last;
    // The folder behind the writable root; it is removed with the fixture.
    testing_support::TempDir home;
    std::string previousRoot;
};

// Serves the settings dialog of the large screen and the settings screen of the phone, which share
// one controller. It checks the controls entry by entry and then turns the tabs, because a tab's
// contents can be measured only while it is shown.
void BundledLayouts::CheckSettings(const std::string& where) {
    DialogController_Settings model;
    // The reference-counted handle owns the view while the plain reference is used for reading.
    // The model is declared first, so it is destroyed after the view.
    RefPtr<SettingsUIController> held = MakeRef<SettingsUIController>(model);
    SettingsUIController& view = *held;
    RefPtr<engine::Layer> root = CheckScreen(
        view, {MakeMenuHandler(&SettingsUIController::onClose), MakeMenuHandler(&SettingsUIController::onLanguage)},
        where);
    ASSERT_NE(root, nullptr);
    EXPECT_NE(view.Title(), nullptr) << where;
    ASSERT_NE(view.LanguageIcon(), nullptr) << where;
    EXPECT_NE(view.LanguageIcon()->GetSpriteFrame(), nullptr) << where << ": the flag shows";
    // The entries the layouts offer, by their kind of control.
    const ConfigEntryType sliders[] = {CET_SFXVOLUME, CET_MUSICVOLUME, CET_MAPSCROLLSPEED, CET_HEROSPEED,
                                       CET_COMBATSPEED};
    const ConfigEntryType toggles[] = {
        CET_ENDTURNCONFIRMATION, CET_OVERLANDGRID, CET_TRAVELPTSMODE, CET_AUTOSAVE,
        CET_SHOWENEMYTURN,       CET_QUICKCOMBAT,  CET_COMBATGRID,    CET_ADVANCEDCOMBAT};
    // A slider reports its changes to its delegate, so a slider without the view as its delegate
    // would move and change no setting.
    for (const ConfigEntryType entry : sliders) {
        ASSERT_NE(view.Slider(entry), nullptr) << where << " entry " << entry;
        EXPECT_EQ(view.Slider(entry)->GetDelegate(), &view) << where;
        EXPECT_NE(view.Slider(entry)->Bar(), nullptr) << where;
        EXPECT_NE(view.EntryLabel(entry), nullptr) << where << " entry " << entry;
    }
    for (const ConfigEntryType entry : toggles) {
        ASSERT_NE(view.Toggle(entry), nullptr) << where << " entry " << entry;
        // The toggles share one handler, so binding a new one to onToggle is not enough: it must
        // also be reachable through Toggle under its entry.
        EXPECT_EQ(view.Toggle(entry)->Handler(), MakeMenuHandler(&SettingsUIController::onToggle)) << where;
        EXPECT_TRUE(view.Toggle(entry)->IsToggle()) << where;
        EXPECT_NE(view.EntryLabel(entry), nullptr) << where << " entry " << entry;
    }
    EXPECT_EQ(view.Slider(CET_MAPSCROLLPIXELS), nullptr) << where << ": the shared key's controls are entry 2's";
    // Each tab in turn, with all it holds inside the window.
    const engine::Rect window{engine::Point{}, engine::Director::Instance().DesignSize()};
    for (int tab = 0; tab < SettingsUIController::kTabCount; ++tab) {
        ASSERT_NE(view.TabButton(tab), nullptr) << where << " tab " << tab;
        ASSERT_NE(view.TabLayer(tab), nullptr) << where << " tab " << tab;
        ExpectCaption(view.TabButton(tab), where);
        // Activating the button runs the same handler as a tap, without the pressed and released
        // steps. The measurement below must follow it, since hidden tabs are skipped.
        view.TabButton(tab)->activate();
        EXPECT_TRUE(view.TabLayer(tab)->IsVisible()) << where;
        ExpectAllInside(root.Get(), window, where + " tab " + std::to_string(tab));
    }
    // Closes the view down while the model it was built on still exists.
    view.Cleanup();
}

// A castle screen's layout with a neutral castle of the bundled town constructions (of
// the town picture's type) as the screen's.
void BundledLayouts::CheckCastle(const Row& row, const std::string& where) {
    // Clears what an earlier case left in the catalogues before the castle's own prototype is
    // added. The reset at the end does the same for the next test.
    ResetGameState();
    const std::wstring base = iWideString(row.base).ToStd();
    // The list of a castle without constructions: a longer one scrolls out of the window.
    if (base != CastleScreenUIController::LayoutBase(CSS_BUILD)) {
        // The constructions have to be known before the castle is created further down, because
        // its list is compared with what the view shows. The sprite table below is loaded for
        // every castle layout.
        ASSERT_TRUE(xmlCastleCnstsLoadFromFile(
            iWideString(testing_support::BundledPath("xml/castle_constructions.xml").c_str())));
    }
    ASSERT_TRUE(xmlCastleCnstsSpritesLoadFromFile(
        iWideString(testing_support::BundledPath("xml/castle_constructions_sprites.xml").c_str())));
    int type = CTLT_CITADEL;
    // A town picture's base is "castle/castle-" and the type's name, so castle-tower selects the
    // tower type. Other layouts, such as castle-home, match no name and keep the citadel.
    for (int t = 0; t < CTLT_COUNT; ++t)
        if (base == L"castle/castle-" + castlenames[t].ToStd()) type = t;
    int state = CSS_HOME;
    // The reverse search for the screen's state. Town pictures and list elements are no state's
    // layout, so for them the controller is opened in the home state.
    for (int s = 0; s < CSS_COUNT; ++s)
        if (base == CastleScreenUIController::LayoutBase(static_cast<CastleScreenState>(s))) state = s;
    const uint16_t avatar = testing_support::AddTestAvatar(L"castle");
    iCastleT* proto = testing_support::AddTestCastleProto(L"castle", {{avatar, 0, 0}}, static_cast<CTL_TYPE>(type));
    iCastle castle(proto, iPoint(1, 1), L"CASTLE_NAME_01", iWideString(), false);
    // The castle, the model and the view are created in this order and destroyed in the opposite
    // one; the model is built on the castle and the view on the model.
    DialogController_CastleScreen model(castle, static_cast<CastleScreenState>(state));
    RefPtr<CastleScreenUIController> view = MakeRef<CastleScreenUIController>(model);
    using C = CastleScreenUIController;
    // Whole screens are built by the controller itself. The element and town layouts are pieces of
    // a screen, so the other branch loads them directly with the controller as owner.
    if (row.kind == Kind::kCastleView) {
        RefPtr<engine::Layer> root =
            CheckScreen(*view,
                        {MakeMenuHandler(&C::onBuild), MakeMenuHandler(&C::onRecruit), MakeMenuHandler(&C::onUpgrade),
                         MakeMenuHandler(&C::onMarket), MakeMenuHandler(&C::onMguild)},
                        where);
        ASSERT_NE(root, nullptr);
        // These three are checked for handler and target alone, while the five above must carry a
        // caption as well.
        for (const engine::MenuHandler handler :
             {MakeMenuHandler(&C::onExit), MakeMenuHandler(&C::onPrevCastle), MakeMenuHandler(&C::onNextCastle)})
            ExpectButton(root.Get(), view.Get(), handler, where);
        EXPECT_NE(view->CastleName(), nullptr) << where;
        EXPECT_NE(view->PlayerResources(), nullptr) << where;
        switch (state) {
            case CSS_HOME:
                ASSERT_NE(view->Buildings(), nullptr) << where;
                // The tavern's button belongs to the town picture and not to the home layout, so
                // finding it shows that the nested picture was loaded and bound to the same
                // controller.
                EXPECT_NE(view->CnstButton(CTLCNST_COMMON_TAVERN), nullptr) << where << ": the town picture loads";
                break;
            case CSS_BUILD:
                ASSERT_NE(view->Content(), nullptr) << where;
                // The number comes from the castle and is not written out. It therefore holds for
                // the short list used here, where the constructions were left unloaded.
                EXPECT_EQ(view->Content()->GetContainer()->ChildrenCount(), castle.Cnsts().Count()) << where;
                break;
            case CSS_MARKET:
                EXPECT_NE(view->MarketLeft(), nullptr) << where;
                EXPECT_NE(view->MarketRight(), nullptr) << where;
                EXPECT_NE(view->MarketControl(), nullptr) << where;
                EXPECT_NE(view->MarketHint(), nullptr) << where;
                // Two sides with an up and a down arrow make four arrows.
                for (const bool left : {true, false})
                    for (const bool up : {true, false}) EXPECT_NE(view->MarketArrow(left, up), nullptr) << where;
                ExpectButton(root.Get(), view.Get(), MakeMenuHandler(&C::onMarketChange), where);
                ExpectButton(root.Get(), view.Get(), MakeMenuHandler(&C::onMarketMax), where);
                break;
            case CSS_MGUILD:
                // Level 1 has five slots and each higher level one fewer, down to a single slot on
                // level 5: 5 + 4 + 3 + 2 + 1 = 15 scrolls, with an icon and a label apiece.
                for (int level = 1; level <= 5; ++level)
                    for (int slot = 1; slot <= 6 - level; ++slot) {
                        EXPECT_NE(view->Scroll(level, slot), nullptr) << where << " " << level << slot;
                        EXPECT_NE(view->SpellIcon(level, slot), nullptr) << where;
                        EXPECT_NE(view->SpellLabel(level, slot), nullptr) << where;
                    }
                break;
            case CSS_BUILD_CONFIRM:
                ASSERT_NE(view->CnfmLayer(), nullptr) << where;
                ASSERT_NE(view->RequiresLabel(), nullptr) << where;
                // The rows of required resources must exist in the layout up to kReqRows, whether
                // or not a building needs that many.
                for (int r = 0; r < C::kReqRows; ++r) EXPECT_NE(view->ReqIcon(r), nullptr) << where;
                ExpectButton(root.Get(), view.Get(), MakeMenuHandler(&C::onBuildingBuild), where);
                ExpectButton(root.Get(), view.Get(), MakeMenuHandler(&C::onCancelBuild), where);
                break;
            // States without a case of their own are expected to show the castle's garrison and
            // the hero's strip.
            default:
                EXPECT_NE(view->CastleGarrison(), nullptr) << where;
                ExpectStrip(view->HeroGarrison(), where);
                break;
        }
        view->Cleanup();
    } else {
        // ReloadNode is not called in this branch, so the preparation is asked for directly before
        // the layout is loaded.
        view->Preload();
        RefPtr<Node> root = LoadNodeFromLayout(PathOf(row), view.Get());
        ASSERT_NE(root, nullptr) << where;
        ExpectNoDeadButtons(root.Get(), where);
        // A piece has no window to fill, so its contents are held to its own rectangle.
        ExpectAllInside(root.Get(), root->ScreenRect(), where);
        if (row.kind == Kind::kCastleElement) {
            ExpectButton(root.Get(), view.Get(), MakeMenuHandler(&C::onBuildingCnfrm), where);
        } else {
            // Counts the constructions that have a sprite for this town type. An empty table would
            // make the loop check nothing and pass, which the test for more than zero rules out.
            int named = 0;
            for (int id = 0; id < CTLCNST_COUNT; ++id) {
                // An empty name means the town draws no such construction, so no button is
                // expected for it.
                if (CTL_CONST_SPRITES[type][id].Empty()) continue;
                ++named;
                EXPECT_NE(view->CnstButton(id), nullptr) << where << ": construction " << id;
            }
            EXPECT_GT(named, 0) << where;
        }
        // The controller is closed while the model and the castle are still alive.
        view->Cleanup();
    }
    ResetGameState();
}

TEST_P(BundledLayouts, LoadsWithoutAWarningAndBindsWhatItsOwnerExpects) {
    const Case& c = GetParam();
    const Row& row = c.row;
    // The idiom, the window and the path must be set up in this order: the window is chosen for
    // the idiom, and constructing the path reads both.
    UseIdiom(c.idiom);
    engine::Director::Instance().SetDesignSize(WindowOf(c));
    const iWideString path = PathOf(row);
    const std::string where = path.toUTF().Std();
    // Starts after the idiom is in place, so the count at the end covers loading the layout and
    // the checks, not the set-up.
    testing_support::LogCapture log;
    const iWideString text(L"The scouts report a dragon in the hills to the north of the old mill.");

    // There is no default branch: a new kind without a block here would go through with nothing
    // but the log check, so a new enumerator needs its own case.
    switch (row.kind) {
        case Kind::kTextDialog: {
            DialogController_Text model(L"A Title", text);
            // CheckDialog does the common part and leaves the view in last, from which the line
            // below takes it back with its real type.
            CheckDialog<DialogView_Text>(model, {MakeMenuHandler(&DialogViewController::onOk)}, where);
            auto* view = static_cast<DialogView_Text*>(last.Get());
            ASSERT_NE(view->Content(), nullptr) << where;
            ASSERT_NE(view->ScrollBar(), nullptr) << where;
            // The label itself is what scrolls, so a longer text makes the content taller without
            // another node between them.
            EXPECT_EQ(view->Content()->GetContainer(), view->TextLabel()) << where << ": the text is the content";
            EXPECT_NE(view->ScrollBar()->Thumb(), nullptr) << where;
            // The bar must drive this very scroll view; a bar present but tied to nothing would
            // pass the test for its thumb.
            EXPECT_EQ(view->ScrollBar()->GetScrollView(), view->Content()) << where;
            break;
        }
        case Kind::kQuestionDialog: {
            // The icon and the small text are optional parts of the question; giving both lets the
            // layout's places for them be checked and measured.
            DialogController_YesNo model(L"A Title", text, L"prskills/icon-mana.png", L"12");
            CheckDialog<DialogView_YesNo>(
                model, {MakeMenuHandler(&DialogView_YesNo::onYes), MakeMenuHandler(&DialogView_YesNo::onNo)}, where);
            auto* view = static_cast<DialogView_YesNo*>(last.Get());
            EXPECT_NE(view->SmallLabel(), nullptr) << where;
            ASSERT_NE(view->IconSprite(), nullptr) << where;
            // The icon has to be shown and not merely bound, because the fit check skips hidden
            // nodes.
            EXPECT_TRUE(view->IconSprite()->IsVisible()) << where;
            break;
        }
        case Kind::kIconDialog: {
            DialogController_Glyph model(L"prskills/icon-mana.png", L"A Title", text, L"+10");
            CheckDialog<DialogView_Glyph>(model, {MakeMenuHandler(&DialogViewController::onOk)}, where);
            auto* view = static_cast<DialogView_Glyph*>(last.Get());
            EXPECT_NE(view->SmallLabel(), nullptr) << where;
            EXPECT_NE(view->IconSprite(), nullptr) << where;
            break;
        }
        case Kind::kLoadingDialog: {
            DialogController_Loading model;
            RefPtr<DialogView_Loading> view = MakeRef<DialogView_Loading>(model);
            RefPtr<engine::Layer> root = view->ReloadNode();
            // The steps of CheckDialog are written out here because this dialog has no buttons:
            // its list of menu items is expected to be empty.
            ASSERT_NE(root, nullptr);
            ASSERT_NE(view->Panel(), nullptr) << where;
            EXPECT_NE(view->TitleLabel(), nullptr) << where;
            ASSERT_NE(view->ProgressBar(), nullptr) << where;
            ASSERT_NE(view->ProgressBar()->Bar(), nullptr) << where;
            // A new bar starts at nothing done. It is filled only after this check, since the full
            // bar is the widest case for the layout.
            EXPECT_EQ(view->ProgressBar()->Percent(), 0.0f) << where;
            std::vector<MenuItem*> items;
            ui_testbed::CollectItems(view->Panel(), items);
            EXPECT_TRUE(items.empty()) << where << ": nothing closes the loading dialog";
            const engine::Rect window{engine::Point{}, engine::Director::Instance().DesignSize()};
            const engine::Rect panel = view->Panel()->ScreenRect();
            EXPECT_TRUE(Inside(panel, window)) << where << ": the dialog is larger than the window";
            // The bar at its full length fits on its track inside the panel.
            view->ProgressBar()->updateProgressBar(1, 1);
            // Measured twice with the bar full: the panel's contents against the panel, then the
            // bar's own parts against the bar.
            ExpectAllInside(view->Panel(), panel, where);
            ExpectAllInside(view->ProgressBar(), view->ProgressBar()->ScreenRect(), where);
            last = view;
            break;
        }
        case Kind::kWorldScreen: {
            // Walks the states until one uses the row's layout. A row of this kind must name a
            // layout that LayoutOf returns for some state from STATE_MAIN on, because nothing else
            // ends the loop.
            int state = WorldUIController::STATE_MAIN;
            while (WorldUIController::LayoutOf(state) != std::wstring(row.base)) ++state;
            RefPtr<WorldUIController> view = MakeRef<WorldUIController>(state);
            RefPtr<engine::Layer> root = view->ReloadNode();
            ASSERT_NE(root, nullptr);
            ASSERT_NE(view->HorseButton(), nullptr) << where << ": the move button is used without a test";
            ASSERT_NE(view->EndTurnButton(), nullptr) << where;
            EXPECT_NE(view->DayLabel(), nullptr) << where;
            EXPECT_NE(view->Resources(), nullptr) << where;
            if (state == WorldUIController::STATE_MAIN) {
                // These four open something and stay down, so a plain button in their place would
                // be wrong even with the right handler.
                for (engine::MenuItem* toggle :
                     {view->InfoButton(), view->KingdomButton(), view->MenuButton(), view->RpgButton()}) {
                    ASSERT_NE(toggle, nullptr) << where;
                    EXPECT_TRUE(toggle->IsToggle()) << where;
                }
                EXPECT_NE(view->InfoOverlay(), nullptr) << where;
                ASSERT_NE(view->MenuPanel(), nullptr) << where;
                ASSERT_NE(view->HeroPanel(), nullptr) << where;
                EXPECT_NE(view->KingdomPanel(), nullptr) << where;
                EXPECT_NE(view->HeroInfo(), nullptr) << where;
                // Checked before they are turned on below; the order matters because the test
                // itself changes their visibility.
                EXPECT_FALSE(view->MenuPanel()->IsVisible()) << where << ": the panels start hidden";
                EXPECT_FALSE(view->HeroPanel()->IsVisible()) << where;
                // The handlers are pointers to members of one type, which lets a braced list hold
                // them; MakeMenuHandler converts them one at a time.
                for (auto handler :
                     {&WorldUIController::onSave, &WorldUIController::onLoad, &WorldUIController::onGameMenu,
                      &WorldUIController::onPuzzle, &WorldUIController::onLeaveGame, &WorldUIController::onEndTurn})
                    ExpectButton(root.Get(), view.Get(), MakeMenuHandler(handler), where);
                // Every panel in the window while it is out.
                view->MenuPanel()->SetVisible(true);
                // Makes the second panel count in the measurement after the branches, which would
                // skip it while hidden.
                view->HeroPanel()->SetVisible(true);
            } else if (state == WorldUIController::STATE_SPELLBOOK) {
                // The spellbook page has the book and a way out in place of the main page's
                // panels.
                EXPECT_NE(view->Spellbook(), nullptr) << where;
                ExpectButton(root.Get(), view.Get(), MakeMenuHandler(&WorldUIController::onExit), where);
            } else {
                // What remains is the town portal page, which shows the hero's picture and name.
                EXPECT_NE(view->PortalHeroIcon(), nullptr) << where;
                EXPECT_NE(view->PortalHeroName(), nullptr) << where;
                ExpectButton(root.Get(), view.Get(), MakeMenuHandler(&WorldUIController::onExit), where);
            }
            ExpectNoDeadButtons(root.Get(), where);
            const engine::Rect window{engine::Point{}, engine::Director::Instance().DesignSize()};
            // This screen is held to the window and not to its root's rectangle, with the main
            // page's panels still turned on.
            ExpectAllInside(root.Get(), window, where);
            view->Cleanup();
            break;
        }
        case Kind::kPuzzle: {
            DialogController_Puzzle model(0, 5);
            RefPtr<PuzzleUIController> view = MakeRef<PuzzleUIController>(model);
            RefPtr<engine::Layer> root = view->ReloadNode();
            ASSERT_NE(root, nullptr);
            ASSERT_NE(view->Panel(), nullptr) << where;
            ASSERT_NE(view->MapLayer(), nullptr) << where;
            // A lower bound and not an exact count: the layout may gain pieces, but losing many of
            // them fails.
            EXPECT_GE(view->Pieces().size(), 30u) << where;
            // Pieces are tested against the map's area, which is tighter than the panel check
            // further down.
            for (const auto& piece : view->Pieces())
                EXPECT_TRUE(Inside(piece->ScreenRect(), view->MapLayer()->ScreenRect())) << where << ": a piece";
            ExpectButtons(view->Panel(), view.Get(), {MakeMenuHandler(&DialogViewController::onOk)}, where);
            ExpectNoDeadButtons(view->Panel(), where);
            ExpectFits(view->Panel(), where);
            last = view;
            break;
        }
        case Kind::kProgressBar: {
            RefPtr<Node> root = LoadNodeFromLayout(path, nullptr);
            // The root of a widget's layout has to be the widget's own class; a plain layer with
            // the same children gives null here.
            auto* bar = dynamic_cast<ProgressBarUILayer*>(root.Get());
            ASSERT_NE(bar, nullptr) << where;
            ASSERT_NE(bar->Bar(), nullptr) << where;
            EXPECT_FALSE(bar->IsVertical()) << where;
            // One of one step fills the bar, so its longest form is what gets measured.
            bar->updateProgressBar(1, 1);
            ExpectAllInside(bar, bar->ScreenRect(), where);
            break;
        }
        case Kind::kScrollBar: {
            RefPtr<Node> root = LoadNodeFromLayout(path, nullptr);
            auto* bar = dynamic_cast<ScrollBarUILayer*>(root.Get());
            ASSERT_NE(bar, nullptr) << where;
            EXPECT_NE(bar->Thumb(), nullptr) << where;
            EXPECT_NE(bar->Track(), nullptr) << where;
            ASSERT_NE(bar->UpButton(), nullptr) << where;
            ASSERT_NE(bar->DownButton(), nullptr) << where;
            // One button is tested for its target and the other for its handler; the check for
            // dead buttons then makes sure that neither lacks the other half.
            EXPECT_EQ(bar->UpButton()->Target(), static_cast<engine::Object*>(bar)) << where;
            EXPECT_EQ(bar->DownButton()->Handler(), MakeMenuHandler(&ScrollBarUILayer::onScrollDown)) << where;
            ExpectNoDeadButtons(bar, where);
            ExpectAllInside(bar, bar->ScreenRect(), where);
            break;
        }
        case Kind::kSlider: {
            RefPtr<Node> root = LoadNodeFromLayout(path, nullptr);
            // Loaded without an owner, so the buttons can be bound to nothing but the slider
            // itself.
            auto* slider = dynamic_cast<SliderUILayer*>(root.Get());
            ASSERT_NE(slider, nullptr) << where;
            EXPECT_NE(slider->Bar(), nullptr) << where;
            EXPECT_NE(slider->Track(), nullptr) << where;
            ASSERT_NE(slider->UpButton(), nullptr) << where;
            ASSERT_NE(slider->DownButton(), nullptr) << where;
            EXPECT_EQ(slider->UpButton()->Handler(), MakeMenuHandler(&SliderUILayer::onUp)) << where;
            ExpectNoDeadButtons(slider, where);
            ExpectAllInside(slider, slider->ScreenRect(), where);
            break;
        }
        case Kind::kResources:
        // The plain bar and the picker use the same widget class and differ in the buttons: the
        // picker needs one per mineral, and the plain bar must have none.
        case Kind::kResourcesPicker: {
            RefPtr<Node> root = LoadNodeFromLayout(path, nullptr);
            auto* bar = dynamic_cast<ResourcesUILayer*>(root.Get());
            ASSERT_NE(bar, nullptr) << where;
            for (int i = 0; i < MINERAL_COUNT; ++i) {
                EXPECT_NE(bar->Label(i), nullptr) << where << " mineral " << i;
                EXPECT_NE(bar->Icon(i), nullptr) << where << " mineral " << i;
                if (row.kind == Kind::kResourcesPicker) {
                    ASSERT_NE(bar->Button(i), nullptr) << where << " mineral " << i;
                    EXPECT_EQ(bar->Button(i)->Target(), static_cast<engine::Object*>(bar)) << where;
                } else {
                    EXPECT_EQ(bar->Button(i), nullptr) << where;
                }
            }
            ExpectNoDeadButtons(bar, where);
            iMineralSet amounts;
            // The amounts run 10000, 20000 and so on, so the labels are measured with at least
            // five digits and not with the short text they load with.
            for (int i = 0; i < MINERAL_COUNT; ++i) amounts[i] = 10000 * (i + 1);
            bar->updateResources(amounts, true);
            ExpectAllInside(bar, bar->ScreenRect(), where);
            break;
        }
        case Kind::kArmyroomDialog: {
            PlainOwner army;
            // The army is empty and the newcomer is a stack of seven, so the strip's cells are
            // checked for their parts and not for what they hold.
            DialogController_Armyroom model(&army, iCreatGroup(CREAT_PEASANT, 7));
            RefPtr<DialogView_Armyroom> view = MakeRef<DialogView_Armyroom>(model);
            ASSERT_NE(view->ReloadNode(), nullptr);
            ASSERT_NE(view->Panel(), nullptr) << where;
            EXPECT_NE(view->TextLabel(), nullptr) << where;
            EXPECT_NE(view->TitleLabel(), nullptr) << where;
            ExpectStrip(view->Army(), where);
            ExpectCell(view->NewcomerCell(), where);
            ASSERT_NE(view->OkButton(), nullptr) << where;
            // The dialog has an onOk of its own, and the button must name that one rather than the
            // handler other dialogs take from their base class.
            EXPECT_EQ(view->OkButton()->Handler(), MakeMenuHandler(&DialogView_Armyroom::onOk)) << where;
            ExpectNoDeadButtons(view->Panel(), where);
            ExpectFits(view->Panel(), where);
            break;
        }
        case Kind::kSplitDialog: {
            DialogController_Splitarmy model(CREAT_PEASANT, 12, 3);
            RefPtr<DialogView_Splitarmy> view = MakeRef<DialogView_Splitarmy>(model);
            ASSERT_NE(view->ReloadNode(), nullptr);
            ASSERT_NE(view->Panel(), nullptr) << where;
            EXPECT_NE(view->TitleLabel(), nullptr) << where;
            // The two halves of the split are ordinary army cells, held to the same rules as those
            // of a strip.
            ExpectCell(view->FirstCell(), where);
            ExpectCell(view->SecondCell(), where);
            ASSERT_NE(view->Slider(), nullptr) << where;
            EXPECT_NE(view->Slider()->Bar(), nullptr) << where;
            ExpectButton(view->Panel(), view.Get(), MakeMenuHandler(&DialogView_Splitarmy::onOk), where);
            ExpectNoDeadButtons(view->Panel(), where);
            ExpectFits(view->Panel(), where);
            break;
        }
        case Kind::kRecruitScreen: {
            DialogController_Recruit model(L"Dwelling", nullptr, iCreatGroup(CREAT_PEASANT, 7));
            RefPtr<RecruitScreenUIController> view = MakeRef<RecruitScreenUIController>(model);
            ASSERT_NE(view->ReloadNode(), nullptr);
            ASSERT_NE(view->Panel(), nullptr) << where;
            // The members have different types, so the list states its common type; a bare braced
            // list could not be deduced.
            for (engine::Node* member :
                 std::initializer_list<engine::Node*>{view->TitleLabel(), view->TextLabel(), view->HeroNameLabel(),
                                                      view->CreatureInfo(), view->PlayerResources(), view->TotalCost(),
                                                      view->SingleCost(), view->AvailableLabel(), view->ChosenLabel()})
                EXPECT_NE(member, nullptr) << where;
            // The strip must be there although the second argument of the model is null: the
            // layout binds it, whatever army is behind it.
            ExpectStrip(view->Army(), where);
            ExpectCell(view->AvailableCell(), where);
            ExpectCell(view->ChosenCell(), where);
            ASSERT_NE(view->Slider(), nullptr) << where;
            EXPECT_NE(view->Slider()->Bar(), nullptr) << where;
            ExpectButtons(
                view->Panel(), view.Get(),
                {MakeMenuHandler(&RecruitScreenUIController::onMax), MakeMenuHandler(&RecruitScreenUIController::onBuy),
                 MakeMenuHandler(&RecruitScreenUIController::onOk)},
                where);
            ExpectNoDeadButtons(view->Panel(), where);
            ExpectFits(view->Panel(), where);
            break;
        }
        case Kind::kUpgradeWidget: {
            RefPtr<Node> root = LoadNodeFromLayout(PathOf(c.row), nullptr);
            auto* widget = dynamic_cast<UpgradeUILayer*>(root.Get());
            ASSERT_NE(widget, nullptr) << where;
            // The stack as it is and its two possible upgrades use the same panel class, so the
            // three are checked alike.
            for (CreatInfoUILayer* panel : {widget->BaseInfo(), widget->FirstWayInfo(), widget->SecondWayInfo()}) {
                ASSERT_NE(panel, nullptr) << where;
                EXPECT_NE(panel->TitleLabel(), nullptr) << where;
                EXPECT_NE(panel->AttackLabel(), nullptr) << where;
                ExpectCell(panel->Cell(), where);
            }
            EXPECT_NE(widget->Cost(), nullptr) << where;
            // The widget was loaded without an owner and resolves its handlers itself, so it is
            // both the tree that is searched and the expected target.
            ExpectButtons(
                widget, widget,
                {MakeMenuHandler(&UpgradeUILayer::onUpgradeFirstWay),
                 MakeMenuHandler(&UpgradeUILayer::onUpgradeSecondWay), MakeMenuHandler(&UpgradeUILayer::onUpgradeInfo)},
                where);
            // Filling in the stack puts texts into the panels, so the fit is measured with
            // contents.
            widget->setBaseCreature(iCreatGroup(CREAT_PEASANT, 10));
            ExpectAllInside(widget, widget->ScreenRect(), where);
            break;
        }
        case Kind::kUpgradeInfoDialog: {
            DialogController_UpgradeInfo model(iCreatGroup(CREAT_PEASANT, 10));
            RefPtr<DialogView_UpgradeInfo> view = MakeRef<DialogView_UpgradeInfo>(model);
            ASSERT_NE(view->ReloadNode(), nullptr);
            ASSERT_NE(view->Panel(), nullptr) << where;
            ASSERT_NE(view->Controls(), nullptr) << where;
            // The group given to the model must come out of the embedded widget unchanged, which
            // shows that the dialog passes it on.
            EXPECT_EQ(view->Controls()->Group(), iCreatGroup(CREAT_PEASANT, 10)) << where;
            ExpectFits(view->Panel(), where);
            break;
        }
        case Kind::kCreatureScreen: {
            PlainOwner army;
            // Slot 0 has to hold a stack before the model is made, as the model refers to the army
            // and the slot.
            army.SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 7));
            DialogController_CreatInfo model(&army, 0, true);
            RefPtr<CreatInfoScreenUIController> screen = MakeRef<CreatInfoScreenUIController>(model);
            RefPtr<engine::Layer> root = screen->ReloadNode();
            CreatInfoUILayer* panel = screen->Panel();
            ASSERT_NE(panel, nullptr) << where;
            // The panel is the layout's root and not a child of it, so placing the panel below
            // moves the whole screen.
            EXPECT_EQ(root.Get(), static_cast<engine::Layer*>(panel)) << where << ": the panel is the screen's root";
            for (engine::LabelBMFont* label :
                 {panel->TitleLabel(), panel->AttackLabel(), panel->DefenceLabel(), panel->ShotsLabel(),
                  panel->DamageLabel(), panel->HealthLabel(), panel->SpeedLabel(), panel->PerkLabel(0),
                  panel->PerkLabel(1), panel->PerkLabel(2), panel->PerkLabel(3)})
                EXPECT_NE(label, nullptr) << where;
            ExpectCell(panel->Cell(), where);
            EXPECT_NE(panel->MoraleIcon(), nullptr) << where;
            EXPECT_NE(panel->LuckIcon(), nullptr) << where;
            // Dismiss and split are reached through the screen's members and not by a search,
            // because the screen keeps hold of these two buttons.
            ASSERT_NE(screen->DismissButton(), nullptr) << where;
            ASSERT_NE(screen->SplitButton(), nullptr) << where;
            ExpectButton(panel, screen.Get(), MakeMenuHandler(&CreatInfoScreenUIController::onExitPressed), where);
            EXPECT_EQ(screen->DismissButton()->Handler(), MakeMenuHandler(&CreatInfoScreenUIController::onDismiss));
            EXPECT_EQ(screen->SplitButton()->Handler(), MakeMenuHandler(&CreatInfoScreenUIController::onSplit));
            ExpectNoDeadButtons(panel, where);
            // Centred in the window as the modal stack puts it.
            const engine::Size window = engine::Director::Instance().DesignSize();
            // A panel of 400 units in a window of 800 would start at 200. The fit check compares
            // with the window, so the position must be set first.
            panel->SetPosition(engine::Point{(window.width - panel->GetContentSize().width) * 0.5f,
                                             (window.height - panel->GetContentSize().height) * 0.5f});
            ExpectFits(panel, where);
            break;
        }
        case Kind::kGarrisonCell: {
            RefPtr<Node> root = LoadNodeFromLayout(path, nullptr);
            auto* cell = dynamic_cast<GarrisonCellUILayer*>(root.Get());
            ExpectCell(cell, where);
            // ExpectCell has already recorded the failure and returned; without this the next line
            // would go through a null pointer.
            if (!cell) break;
            // Parts that a cell of a strip is not asked for in ExpectCell, but that the cell
            // layouts, the turn sequence's included, must provide.
            EXPECT_NE(cell->ColorBand(), nullptr) << where;
            EXPECT_NE(cell->Shadow(), nullptr) << where;
            EXPECT_NE(cell->RipSign(), nullptr) << where;
            ExpectAllInside(cell, cell->ScreenRect(), where);
            break;
        }
        case Kind::kTurnSequence: {
            RefPtr<Node> root = LoadNodeFromLayout(path, nullptr);
            auto* strip = dynamic_cast<TurnSequenceUILayer*>(root.Get());
            ASSERT_NE(strip, nullptr) << where;
            for (int i = 0; i < TurnSequenceUILayer::kCells; ++i) {
                // Cells are labelled from 0 here, unlike those of a garrison strip, so that cell 0
                // in a message is the acting unit.
                ExpectCell(strip->Cell(i), where + " cell " + std::to_string(i));
                // Only the later units are darkened: the acting one never is.
                if (i > 0 && strip->Cell(i)) {
                    EXPECT_NE(strip->Cell(i)->Darken(), nullptr) << where << " cell " << i;
                }
            }
            ExpectAllInside(strip, strip->ScreenRect(), where);
            break;
        }
        case Kind::kGarrisonStrip:
        case Kind::kGarrisonStripWithIcons: {
            RefPtr<Node> root = LoadNodeFromLayout(path, nullptr);
            auto* strip = dynamic_cast<SingleGarrisonUILayer*>(root.Get());
            ExpectStrip(strip, where);
            // The null was reported inside ExpectStrip, so the block just leaves.
            if (!strip) break;
            // The small strip also shows whose army it is, with buttons for hero, castle and
            // tavern. The big one has to have the cells alone.
            if (row.kind == Kind::kGarrisonStripWithIcons) {
                ASSERT_NE(strip->HeroIcon(), nullptr) << where;
                ASSERT_NE(strip->CastleIcon(), nullptr) << where;
                ASSERT_NE(strip->TavernButton(), nullptr) << where;
                EXPECT_EQ(strip->TavernButton()->Handler(), MakeMenuHandler(&SingleGarrisonUILayer::onTavern));
                EXPECT_EQ(strip->HeroIcon()->Handler(), MakeMenuHandler(&SingleGarrisonUILayer::onHero));
                EXPECT_EQ(strip->CastleIcon()->Handler(), MakeMenuHandler(&SingleGarrisonUILayer::onCastle));
            }
            ExpectNoDeadButtons(strip, where);
            ExpectAllInside(strip, strip->ScreenRect(), where);
            break;
        }
        case Kind::kHeroInfo: {
            RefPtr<Node> root = LoadNodeFromLayout(path, nullptr);
            auto* panel = dynamic_cast<HeroInfoUILayer*>(root.Get());
            ASSERT_NE(panel, nullptr) << where;
            for (const auto label :
                 {HeroInfoUILayer::LBL_ATTACK, HeroInfoUILayer::LBL_DEFENSE, HeroInfoUILayer::LBL_SPELLPOWER,
                  HeroInfoUILayer::LBL_KNOWLEDGE, HeroInfoUILayer::LBL_MORALE, HeroInfoUILayer::LBL_LUCK,
                  HeroInfoUILayer::LBL_MOVEPTS, HeroInfoUILayer::LBL_MANAPTS, HeroInfoUILayer::LBL_MAXMANAPTS,
                  HeroInfoUILayer::LBL_EXP, HeroInfoUILayer::LBL_EXPNUM, HeroInfoUILayer::LBL_DSU,
                  HeroInfoUILayer::LBL_HERONAME, HeroInfoUILayer::LBL_HEROCLASS})
                EXPECT_NE(panel->LabelOf(label), nullptr) << where << " label " << label;
            // Runs over the enumerators from BTN_ATTACK to BTN_EXP as whole numbers, so they must
            // stay consecutive, and a button added between them is expected to use onPrSkill too.
            for (int b = HeroInfoUILayer::BTN_ATTACK; b <= HeroInfoUILayer::BTN_EXP; ++b) {
                engine::MenuItem* button = panel->ButtonOf(static_cast<HeroInfoUILayer::Button>(b));
                ASSERT_NE(button, nullptr) << where << " button " << b;
                EXPECT_EQ(button->Handler(), MakeMenuHandler(&HeroInfoUILayer::onPrSkill)) << where;
                EXPECT_EQ(button->Target(), static_cast<engine::Object*>(panel)) << where;
            }
            ASSERT_NE(panel->Portrait(), nullptr) << where;
            // The portrait is a button as well as a picture, with a handler of its own outside the
            // range tested above.
            EXPECT_EQ(panel->Portrait()->Handler(), MakeMenuHandler(&HeroInfoUILayer::onHeroIcon)) << where;
            ExpectButton(panel, panel, MakeMenuHandler(&HeroInfoUILayer::onPrevHero), where);
            ExpectButton(panel, panel, MakeMenuHandler(&HeroInfoUILayer::onNextHero), where);
            ExpectStrip(panel->Garrison(), where);
            ExpectNoDeadButtons(panel, where);
            ExpectAllInside(panel, panel->ScreenRect(), where);
            break;
        }
        case Kind::kSpellbook: {
            RefPtr<Node> root = LoadNodeFromLayout(path, nullptr);
            auto* book = dynamic_cast<SpellbookUILayer*>(root.Get());
            ASSERT_NE(book, nullptr) << where;
            // The number of slots bound is checked first, because the loop below uses a slot's
            // icon without testing it for null.
            EXPECT_EQ(book->SlotCount(), SpellbookUILayer::kSlots) << where;
            for (int slot = 0; slot < SpellbookUILayer::kSlots; ++slot)
                EXPECT_EQ(book->SlotIcon(slot)->Handler(), MakeMenuHandler(&SpellbookUILayer::onSpellSelected))
                    << where;
            EXPECT_NE(book->PageNumber(1), nullptr) << where;
            EXPECT_NE(book->PageNumber(2), nullptr) << where;
            EXPECT_NE(book->ManaLabel(), nullptr) << where;
            // Four schools and the mark for all, in a selected and an unselected form, make ten
            // bookmarks.
            for (int mask : {SpellbookUILayer::kFireMask, SpellbookUILayer::kAirMask, SpellbookUILayer::kWaterMask,
                             SpellbookUILayer::kEarthMask, SpellbookUILayer::kAllMask})
                for (bool selected : {false, true}) EXPECT_NE(book->Bookmark(mask, selected), nullptr) << where;
            ExpectNoDeadButtons(book, where);
            // A full spread of spells with long names stays inside the book.
            iHeroT proto{0, L"reader", L"HERO_NAME_A", HERO_TYPE_WIZARD, L""};
            // The hero is built on a pointer to the prototype above, which therefore has to be
            // declared first and outlive it.
            iHero hero(&proto, 0, true);
            // Ids 0 to kSlots - 1 give the book as many spells as it has slots, so no slot is left
            // without a name to measure.
            for (uint16_t spell = 0; spell < SpellbookUILayer::kSlots; ++spell) hero.SpellBook().Add(spell);
            hero.SetManaPts(120);
            book->SetHero(&hero);
            // The spells are laid out after the hero is set, and the measurement follows both.
            book->updateSpells();
            const engine::Rect window{engine::Point{}, engine::Director::Instance().DesignSize()};
            EXPECT_TRUE(Inside(book->ScreenRect(), window)) << where << ": the book is larger than the window";
            ExpectAllInside(book, book->ScreenRect(), where);
            break;
        }
        case Kind::kBattleQuantity: {
            testing_support::TestBattleMember side(iBattleMember::ASSAULTER, iFurtSkills(), PID_RED);
            testing_support::RecordingBattleWrapper driver;
            // A count of 1234 makes a four-digit label, a demanding width for the small band.
            iBattleGroup group(iCreatGroup(CREAT_PEASANT, 1234), 0, &side, &driver, 0);
            // The stack gets its cell before the avatar is built from it.
            group.Place(iPoint(3, 4));
            RefPtr<BattleField> field = BattleField::create();
            // The badge is loaded by the avatar and not by the test, so the row's layout is
            // checked through its real user.
            RefPtr<BattleAvatar> avatar = MakeRef<BattleAvatar>(group, field.Get());
            ASSERT_NE(avatar->Badge(), nullptr) << where;
            ASSERT_NE(avatar->Quantity(), nullptr) << where;
            ASSERT_NE(avatar->ColorBand(), nullptr) << where;
            EXPECT_EQ(avatar->Quantity()->GetString(), "1234") << where;
            // The right string can still draw nothing if the font lacks its digits, hence the
            // second check on the quads.
            EXPECT_GT(avatar->Quantity()->Quads().size(), 0u) << where << ": the count shows in its font";
            EXPECT_TRUE(Inside(avatar->Quantity()->ScreenRect(), avatar->Badge()->ScreenRect()))
                << where << ": the count fits its band";
            break;
        }
        case Kind::kGameMenu: {
            DialogController_GameMenu model;
            // The last argument turns off the demand for a text and a title label; the dialog is
            // judged by its five captioned buttons.
            CheckDialog<DialogView_GameMenu>(
                model,
                {MakeMenuHandler(&DialogViewController::onOk), MakeMenuHandler(&DialogView_GameMenu::onSave),
                 MakeMenuHandler(&DialogView_GameMenu::onLoad), MakeMenuHandler(&DialogView_GameMenu::onSettings),
                 MakeMenuHandler(&DialogView_GameMenu::onExitToMenu)},
                where, false);
            break;
        }
        case Kind::kSaveloadDialog: {
            DialogController_Saveload model(true);
            CheckDialog<DialogView_Saveload>(model, {MakeMenuHandler(&DialogViewController::onOk)}, where, false);
            auto* view = static_cast<DialogView_Saveload*>(last.Get());
            ASSERT_NE(view->TitleLabel(), nullptr) << where;
            EXPECT_EQ(view->TitleLabel()->GetString(), gTextMgr[L"SAVE"].toUTF().Std()) << where;
            // The file is shared with the text dialog, which needs this label. Here the saved
            // games fill the scrolled area, so the label must be gone.
            EXPECT_EQ(view->TextLabel(), nullptr) << where << ": the rows take the text's place";
            ASSERT_NE(view->Content(), nullptr) << where;
            ASSERT_NE(view->ScrollBar(), nullptr) << where;
            EXPECT_EQ(view->ScrollBar()->GetScrollView(), view->Content()) << where;
            // Depends on the empty folder that SetUp made the writable root; with the usual root,
            // saves found there would add rows.
            EXPECT_EQ(view->Rows().size(), 1u) << where << ": no saves, the new save alone";
            break;
        }
        case Kind::kSaveloadRow: {
            // The rows of a save dialog: the new save's, whose slot, date and time hide.
            DialogController_Saveload model(true);
            // The row's layout is loaded by the dialog that uses it, which also binds the row's
            // labels and button.
            RefPtr<DialogView_Saveload> view = MakeRef<DialogView_Saveload>(model);
            RefPtr<engine::Layer> root = view->ReloadNode();
            ASSERT_EQ(view->Rows().size(), 1u) << where;
            const DialogView_Saveload::Row& shown = view->Rows()[0];
            EXPECT_NE(shown.slotNumber, nullptr) << where;
            ASSERT_NE(shown.mapName, nullptr) << where;
            // Date and time stay bound even though the new save has neither to show.
            EXPECT_NE(shown.saveDate, nullptr) << where;
            EXPECT_NE(shown.saveTime, nullptr) << where;
            // The new save's row shows three dots in place of a map's name.
            EXPECT_EQ(shown.mapName->GetString(), "...") << where;
            MenuItem* button =
                ui_testbed::ItemWithHandler(shown.node, MakeMenuHandler(&DialogView_Saveload::onElement));
            ASSERT_NE(button, nullptr) << where;
            EXPECT_EQ(button->Target(), static_cast<engine::Object*>(view.Get())) << where;
            EXPECT_EQ(button->Parent()->Parent(), shown.node) << where << ": the row is the button's parent's parent";
            // The row is held to the visible scroll area, which a single row has to fit without
            // scrolling.
            ExpectAllInside(shown.node, view->Content()->ScreenRect(), where);
            break;
        }
        case Kind::kLanguageDialog: {
            DialogController_Language model;
            CheckDialog<DialogView_Language>(model, {MakeMenuHandler(&DialogViewController::onOk)}, where, false);
            auto* view = static_cast<DialogView_Language*>(last.Get());
            // The count catches a button too many, and the loop over the codes catches one missing
            // or misnamed.
            EXPECT_EQ(view->ButtonCount(), 9u) << where;
            // The list has no length: it ends at an empty code, whose first character is the
            // terminator, and that stops the loop.
            for (const wchar_t* const* code = DialogView_Language::kLanguageCodes; **code; ++code) {
                engine::MenuItemImage* button = view->Button(iWideString(*code));
                ASSERT_NE(button, nullptr) << where << " " << iWideString(*code).toUTF().Std();
                EXPECT_EQ(button->Handler(), MakeMenuHandler(&DialogView_Language::onLng)) << where;
                EXPECT_NE(button->NormalImage(), nullptr) << where << ": the flag shows";
            }
            break;
        }
        case Kind::kSettings:
            CheckSettings(where);
            break;
        case Kind::kMainMenu: {
            RefPtr<MenuUIController> view = MakeRef<MenuUIController>();
            CheckScreen(*view,
                        {MakeMenuHandler(&MenuUIController::onNewGame), MakeMenuHandler(&MenuUIController::onForce2X),
                         MakeMenuHandler(&MenuUIController::onLoadGame), MakeMenuHandler(&MenuUIController::onCredits),
                         MakeMenuHandler(&MenuUIController::onQuit), MakeMenuHandler(&MenuUIController::onSteam),
                         MakeMenuHandler(&MenuUIController::onVk), MakeMenuHandler(&MenuUIController::onFacebook)},
                        where);
            ASSERT_NE(view->DebugLabel(), nullptr) << where;
            // The version is read from the application, so the label need not match a number
            // written in the test.
            EXPECT_EQ(view->DebugLabel()->GetString(), engine::Application::Instance().Version()) << where;
            break;
        }
        case Kind::kWaracademyScreen: {
            // Opened without a hero: the strip and the resources must be bound all the same, and
            // there is no stack to upgrade.
            DialogController_WarAcademy model(nullptr);
            RefPtr<WaracademyUIController> view = MakeRef<WaracademyUIController>(model);
            CheckScreen(*view, {MakeMenuHandler(&WaracademyUIController::onExit)}, where);
            ASSERT_NE(view->Upgrade(), nullptr) << where;
            // The widget is hidden until there is a stack for it, which is why CheckScreen has not
            // measured it and the lines below do.
            EXPECT_FALSE(view->Upgrade()->IsVisible()) << where;
            ExpectStrip(view->Army(), where);
            EXPECT_NE(view->PlayerResources(), nullptr) << where;
            // Shown with a stack, the widget stays inside the screen too.
            view->Upgrade()->SetVisible(true);
            view->Upgrade()->setBaseCreature(iCreatGroup(CREAT_PEASANT, 10));
            const engine::Rect window{engine::Point{}, engine::Director::Instance().DesignSize()};
            EXPECT_TRUE(Inside(view->Upgrade()->ScreenRect(), window)) << where;
            // The first check puts the widget in the window, this one puts its contents inside the
            // widget.
            ExpectAllInside(view->Upgrade(), view->Upgrade()->ScreenRect(), where);
            break;
        }
        case Kind::kCastleView:
        case Kind::kCastleElement:
        case Kind::kCastleTown:
            CheckCastle(row, where);
            break;
        case Kind::kSaveloadScreen: {
            // The same layout serves saving and loading; opened for loading, it must carry that
            // title.
            DialogController_SaveloadScreen model(SaveloadUIController::TYPE_LOAD);
            RefPtr<SaveloadUIController> view = MakeRef<SaveloadUIController>(model);
            CheckScreen(*view, {MakeMenuHandler(&SaveloadUIController::onExit)}, where);
            ASSERT_NE(view->Title(), nullptr) << where;
            EXPECT_EQ(view->Title()->GetString(), gTextMgr[L"MENU_LOADGAME"].toUTF().Std()) << where;
            break;
        }
        case Kind::kFightguard: {
            PlainOwner guard;
            // The guards need a stack before the model is made from their army.
            guard.SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 20));
            DialogController_Fightguard model(L"Old Mill", &guard, VL_BASIC);
            CheckDialog<DialogView_Fightguard>(model, QuestionButtons(), where);
            auto* view = static_cast<DialogView_Fightguard*>(last.Get());
            EXPECT_NE(view->QuestionLabel(), nullptr) << where;
            // On top of the question's three buttons, this dialog shows the guards in a strip.
            ExpectStrip(view->GuardStrip(), where);
            break;
        }
        case Kind::kPursue: {
            DialogController_Pursue model(iCreatGroup(CREAT_PEASANT, 20));
            RefPtr<DialogView_Pursue> view = MakeRef<DialogView_Pursue>(model);
            ASSERT_NE(view->ReloadNode(), nullptr);
            ASSERT_NE(view->Panel(), nullptr) << where;
            // Just the text label is asked for: unlike the fight question, this block makes no
            // demand for a title.
            EXPECT_NE(view->TextLabel(), nullptr) << where;
            ExpectButtons(view->Panel(), view.Get(), QuestionButtons(), where);
            ExpectNoDeadButtons(view->Panel(), where);
            ExpectFits(view->Panel(), where);
            break;
        }
        case Kind::kLeaveguards: {
            PlainOwner hero;
            PlainOwner guard;
            // Both armies are empty, so the strips are checked for their parts and bindings alone.
            DialogController_Leaveguards model(&hero, &guard);
            CheckDialog<DialogView_Leaveguards>(model, {MakeMenuHandler(&DialogViewController::onOk)}, where);
            auto* view = static_cast<DialogView_Leaveguards*>(last.Get());
            ExpectStrip(view->HeroStrip(), where);
            ExpectStrip(view->GuardStrip(), where);
            break;
        }
        case Kind::kBattleBackground: {
            // The scene is the layout's owner, so the horizon and the side buttons found below
            // were bound by loading this background into it.
            BattleScene* scene = BattleScene::scene();
            ASSERT_NE(scene, nullptr) << where;
            RefPtr<Node> background = LoadNodeFromLayout(path, scene);
            ASSERT_NE(background, nullptr) << where;
            EXPECT_NE(scene->Horizon(), nullptr) << where;
            for (const iBattleMember::Side side : {iBattleMember::ASSAULTER, iBattleMember::DEFENDER})
                EXPECT_NE(scene->SideButton(side), nullptr) << where << " side " << side;
            const engine::Size& window = engine::Director::Instance().DesignSize();
            // These rows have no orientation, so the window is 800 x 600 in both idioms and the
            // background must match it exactly, with no slack.
            EXPECT_EQ(background->GetContentSize().width, window.width) << where << ": it covers the window";
            EXPECT_EQ(background->GetContentSize().height, window.height) << where;
            // The scene is reached through static calls, so it is dropped here to keep the next
            // background from finding this one's members.
            BattleScene::purge();
            break;
        }
        case Kind::kBattleMain: {
            // Built without a battle behind it, which is enough to load the controls and compare
            // their bindings.
            RefPtr<BattleUIController> controls = MakeRef<BattleUIController>(nullptr);
            RefPtr<engine::Layer> root = controls->ReloadNode();
            ASSERT_NE(root, nullptr) << where;
            // Pairs the member the controller keeps with the handler it must have. Looking buttons
            // up by handler alone would miss two members bound to each other's buttons.
            const struct {
                engine::MenuItem* button;
                engine::MenuHandler handler;
            } buttons[] = {
                {controls->WaitButton(), MakeMenuHandler(&BattleUIController::onWait)},
                {controls->DefendButton(), MakeMenuHandler(&BattleUIController::onDefend)},
                {controls->SpellsButton(), MakeMenuHandler(&BattleUIController::onSpells)},
                {controls->SettingsButton(), MakeMenuHandler(&BattleUIController::onSettings)},
                {controls->AutobattleButton(), MakeMenuHandler(&BattleUIController::onAutobattle)},
            };
            for (const auto& b : buttons) {
                ASSERT_NE(b.button, nullptr) << where;
                EXPECT_EQ(b.button->Handler(), b.handler) << where;
                EXPECT_EQ(b.button->Target(), controls.Get()) << where;
            }
            // These two stay down while the book is open or the automatic battle runs, so they
            // have to be toggles.
            EXPECT_TRUE(controls->SpellsButton()->IsToggle()) << where;
            EXPECT_TRUE(controls->AutobattleButton()->IsToggle()) << where;
            ExpectButton(root.Get(), controls.Get(), MakeMenuHandler(&BattleUIController::onLogUp), where);
            ExpectButton(root.Get(), controls.Get(), MakeMenuHandler(&BattleUIController::onLogDown), where);
            ExpectNoDeadButtons(root.Get(), where);
            // The members differ in type; the casts to the node base class give the braced list a
            // single one.
            for (const engine::Node* member :
                 {static_cast<const Node*>(controls->FieldArea()), static_cast<const Node*>(controls->LogLine(0)),
                  static_cast<const Node*>(controls->LogLine(1)), static_cast<const Node*>(controls->TempLine()),
                  static_cast<const Node*>(controls->ManaIndicator()),
                  static_cast<const Node*>(controls->CreatureInfo()), static_cast<const Node*>(controls->TurnStrip())})
                EXPECT_NE(member, nullptr) << where;
            ASSERT_NE(controls->SpellbookLayer(), nullptr) << where;
            ASSERT_NE(controls->Spellbook(), nullptr) << where;
            EXPECT_FALSE(controls->SpellbookLayer()->IsVisible()) << where << ": the book starts closed";
            const engine::Rect window{engine::Point{}, engine::Director::Instance().DesignSize()};
            // The book and any panel still hidden are left out of this pass, which measures the
            // screen as it opens.
            ExpectAllInside(root.Get(), window, where);
            // The book, opened, fits too.
            controls->SpellbookLayer()->SetVisible(true);
            ExpectAllInside(controls->SpellbookLayer(), window, where + " with the book open");
            // The creature panel is shown for its own measurement and held to its own rectangle.
            controls->CreatureInfo()->SetVisible(true);
            ExpectAllInside(controls->CreatureInfo(), controls->CreatureInfo()->ScreenRect(), where + " panel");
            break;
        }
        case Kind::kBattleResult:
        case Kind::kBattleResultSide: {
            testing_support::TestBattleMember a(iBattleMember::ASSAULTER, iFurtSkills(), PID_RED);
            a.Owned().SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 5));
            testing_support::TestBattleMember b(iBattleMember::DEFENDER);
            b.Owned().SetArmyGroup(0, iCreatGroup(CREAT_PEASANT, 5));
            testing_support::RecordingBattleWrapper battle(true, SURF_GRASS, 0);
            // The model below reads the engine, so the battle has to have begun before it is made.
            battle.BeginBattle(iBattleInfo(&a, &b));
            iBattleResult result;
            result.winnerSide = 1;
            DialogController_BattleResult model(result, battle.Engine());
            RefPtr<DialogView_BattleResult> view = MakeRef<DialogView_BattleResult>(model);
            // Both kinds build the whole dialog: one checks it as it stands, the other borrows its
            // side layer.
            ASSERT_NE(view->ReloadNode(), nullptr);
            if (row.kind == Kind::kBattleResult) {
                ASSERT_NE(view->Panel(), nullptr) << where;
                EXPECT_NE(view->TitleLabel(), nullptr) << where;
                EXPECT_NE(view->ResultLabel(), nullptr) << where;
                ExpectButtons(view->Panel(), view.Get(), {MakeMenuHandler(&DialogViewController::onOk)}, where);
                ExpectNoDeadButtons(view->Panel(), where);
                ExpectFits(view->Panel(), where);
                break;
            }
            // A side's part on its own, as the dialog loads it into a side's layer.
            const bool hero = std::wstring(row.base) == DialogView_BattleResult::kHeroSideLayout;
            engine::Layer* layer = view->SideLayer(0);
            ASSERT_NE(layer, nullptr) << where;
            // The dialog has already put a part into this layer. It is cleared so that the layout
            // under test is measured by itself, whichever of the two the dialog had chosen.
            layer->RemoveAllChildren();
            RefPtr<Node> part = LoadNodeFromLayout(path, view.Get());
            ASSERT_NE(part, nullptr) << where;
            // The part is hung into the layer before it is measured, since its screen rectangle
            // depends on its parents.
            layer->AddChild(part.Get());
            const DialogView_BattleResult::SideMembers& side = view->Side(0);
            EXPECT_NE(side.name, nullptr) << where;
            EXPECT_NE(side.title, nullptr) << where;
            ExpectStrip(side.garrison.Get(), where);
            // The two sides of the comparison are booleans, so the hero's layout must have the
            // icon and the event's must not.
            EXPECT_EQ(side.icon != nullptr, hero) << where << ": only the hero's part has a picture";
            EXPECT_TRUE(Inside(part->ScreenRect(), layer->ScreenRect())) << where;
            ExpectAllInside(part.Get(), layer->ScreenRect(), where);
            break;
        }
        case Kind::kRewardsDialog: {
            iRewardsCtr rewards;
            // Seven rewards of 100000 to 700000 give long numbers and more rows than a short list,
            // which tests how the rows are stacked under the text.
            for (int i = 0; i < 7; ++i) rewards.Add(iRewardItem(RIT_EXPERIENCE, 0, 100000 * (i + 1)));
            DialogController_Rewards model(L"A Title", text, rewards);
            CheckDialog<DialogView_Rewards>(model, {MakeMenuHandler(&DialogViewController::onOk)}, where);
            auto* view = static_cast<DialogView_Rewards*>(last.Get());
            ASSERT_EQ(view->Rows().size(), 7u) << where;
            // Every row lies inside the scrolled container, under the text.
            engine::Node* container = view->Content()->GetContainer();
            const engine::Rect inside{engine::Point{}, container->GetContentSize()};
            for (const auto& r : view->Rows()) {
                // Bounding boxes are in the container's coordinates, so the limit starts at the
                // container's origin and not at its place on the screen.
                EXPECT_TRUE(Inside(r.node->BoundingBox(), inside)) << where;
                // With y growing upwards, a row's top must not pass the bottom of the text; half a
                // unit is allowed for rounding.
                EXPECT_LT(r.node->BoundingBox().origin.y + r.node->BoundingBox().size.height,
                          view->TextLabel()->BoundingBox().origin.y + 0.5f)
                    << where << ": a row over the text";
            }
            break;
        }
        case Kind::kRewardItem: {
            DialogController_Rewards model(L"A Title", text, iRewardsCtr());
            RefPtr<DialogView_Rewards> owner = MakeRef<DialogView_Rewards>(model);
            // The row is loaded alone, with a view as its owner that has not built its own layout.
            RefPtr<Node> root = LoadNodeFromLayout(path, owner.Get());
            ASSERT_NE(root, nullptr) << where;
            // The size is tested first: an empty root with nothing in it would pass the fit check
            // below without showing anything.
            EXPECT_GT(root->GetContentSize().width, 0.0f) << where;
            EXPECT_GT(root->GetContentSize().height, 0.0f) << where;
            ExpectAllInside(root.Get(), root->ScreenRect(), where);
            break;
        }
        case Kind::kChestDialog: {
            DialogController_Chest model(1500, 2000);
            // The two choices are the way out of this dialog, so no OK button is listed, and the
            // text and title labels are not demanded.
            CheckDialog<DialogView_Chest>(
                model, {MakeMenuHandler(&DialogView_Chest::onGold), MakeMenuHandler(&DialogView_Chest::onExp)}, where,
                false);
            auto* view = static_cast<DialogView_Chest*>(last.Get());
            EXPECT_NE(view->GoldLabel(), nullptr) << where;
            EXPECT_NE(view->ExpLabel(), nullptr) << where;
            break;
        }
        case Kind::kArtCell: {
            RefPtr<Node> root = LoadNodeFromLayout(path, nullptr);
            auto* cell = dynamic_cast<ArtCellUILayer*>(root.Get());
            ASSERT_NE(cell, nullptr) << where;
            ASSERT_NE(cell->Button(), nullptr) << where;
            // The handler is compared directly, and the check for dead buttons below adds that a
            // target is set.
            EXPECT_EQ(cell->Button()->Handler(), MakeMenuHandler(&ArtCellUILayer::onPress)) << where;
            EXPECT_NE(cell->Icon(), nullptr) << where;
            EXPECT_NE(cell->Highlight(), nullptr) << where;
            ExpectNoDeadButtons(cell, where);
            ExpectAllInside(cell, cell->ScreenRect(), where);
            break;
        }
        case Kind::kArtCtr: {
            RefPtr<Node> root = LoadNodeFromLayout(path, nullptr);
            auto* ctr = dynamic_cast<ArtCtrUILayer*>(root.Get());
            ASSERT_NE(ctr, nullptr) << where;
            // The later loop takes its limit from realCells, so a layout with missing cells has to
            // be caught here.
            EXPECT_EQ(ctr->realCells(), ArtCtrUILayer::kMaxCells) << where;
            // The widget turns the layout's selector names into handlers itself, so the test asks
            // it for them and need not know how the names are mapped.
            for (const char* selector : {"onPrevPage", "onNextPage", "onEmptySpacePress"})
                ExpectButton(ctr, ctr, ctr->onResolveMenuSelector(selector), where);
            for (int i = 0; i < ctr->realCells(); ++i) {
                ASSERT_NE(ctr->Cell(i)->Button(), nullptr) << where;
                // A cell handles its own tap; the container is the target of the paging and
                // empty-space buttons alone.
                EXPECT_EQ(ctr->Cell(i)->Button()->Target(), static_cast<engine::Object*>(ctr->Cell(i))) << where;
            }
            ExpectNoDeadButtons(ctr, where);
            ExpectAllInside(ctr, ctr->ScreenRect(), where);
            break;
        }
        case Kind::kCreaturePanel: {
            RefPtr<Node> root = LoadNodeFromLayout(path, nullptr);
            auto* panel = dynamic_cast<CreatInfoUILayer*>(root.Get());
            ASSERT_NE(panel, nullptr) << where;
            EXPECT_NE(panel->TitleLabel(), nullptr) << where;
            ExpectCell(panel->Cell(), where);
            // The creature screen uses the same panel class with its exit button inside. Loaded
            // without that screen, the panel must not contain the button.
            EXPECT_EQ(ui_testbed::ItemWithHandler(panel, MakeMenuHandler(&CreatInfoScreenUIController::onExitPressed)),
                      nullptr)
                << where << ": a panel on its own has none of the screen's buttons";
            break;
        }
        case Kind::kHeroScreen: {
            using S = HeroScreenUIController;
            // The overview is the starting value because it is left out of the search: the base
            // "heroscreen/heroscreen" matches none of the five pages and keeps it.
            S::HeroScreenState state = S::kLargeOverview;
            for (S::HeroScreenState s : {S::kArmy, S::kSkills, S::kSpellbook, S::kArtifacts, S::kDismiss})
                if (iWideString(S::LayoutOf(s)) == iWideString(row.base)) state = s;
            iHeroT proto{0, L"viewer", L"HERO_NAME_ALDRIC", HERO_TYPE_WIZARD, L""};
            iHero hero(&proto, 0, true);
            // Eight expert skills fill the skill list, which the row count below relies on.
            for (int k = 0; k < 8; ++k) hero.SecSkills().Set(static_cast<SECONDARY_SKILLS>(k), SSLVL_EXPERT);
            DialogController_HeroScreen model(&hero);
            RefPtr<S> view = MakeRef<S>(model);
            // The state has to be set before the reload, because it picks the layout to load.
            view->setState(state);
            ASSERT_NE(view->ReloadNode(), nullptr);
            ASSERT_NE(view->Root(), nullptr) << where;
            ExpectButton(view->Root(), view.Get(), MakeMenuHandler(&S::onExit), where);
            // Comparing two booleans checks both directions: the part is there on its pages and
            // absent from the others. The lines below work in the same way.
            EXPECT_EQ(view->HeroInfo() != nullptr, state != S::kSpellbook) << where;
            const bool overview = state == S::kLargeOverview;
            // The overview and the skills page show a row for each of the eight skills; other
            // pages show none.
            EXPECT_EQ(view->SkillRows().size(), overview || state == S::kSkills ? 8u : 0u) << where;
            // The enumeration has no increment, so the next cell is made by a cast; its values
            // must run without gaps up to HAC_COUNT.
            for (HERO_ART_CELL c = HAC_HEAD; c < HAC_COUNT; c = static_cast<HERO_ART_CELL>(c + 1))
                EXPECT_EQ(view->Cell(c) != nullptr, overview || state == S::kArtifacts) << where << " cell " << c;
            EXPECT_EQ(view->Backpack() != nullptr, overview || state == S::kArtifacts) << where;
            EXPECT_EQ(view->Garrison() != nullptr, overview || state == S::kArmy) << where;
            EXPECT_EQ(view->CreatureInfo() != nullptr, state == S::kArmy) << where;
            EXPECT_EQ(view->Spellbook() != nullptr, state == S::kSpellbook) << where;
            // The sense is turned round: on the dismiss page the right side is true, so "is null"
            // must be false and the text is there. On the army page the right side is false and
            // the text must be null.
            EXPECT_NE(view->DismissText() == nullptr, overview || state == S::kDismiss) << where;
            ExpectNoDeadButtons(view->Root(), where);
            ExpectFits(view->Root(), where);
            view->Cleanup();
            break;
        }
        case Kind::kMeeting: {
            iHeroT proto{0, L"viewer", L"HERO_NAME_ALDRIC", HERO_TYPE_WIZARD, L""};
            // Two heroes on one prototype are enough, as the screen needs two objects and not two
            // different names.
            iHero left(&proto, 0, true), right(&proto, 0, true);
            DialogController_Meeting model(&left, &right);
            RefPtr<MeetingUIController> view = MakeRef<MeetingUIController>(model);
            ASSERT_NE(view->ReloadNode(), nullptr);
            ASSERT_NE(view->Root(), nullptr) << where;
            // Both sides go through the same checks by pointer, so a part bound on the left alone
            // fails on the right.
            for (const auto* side : {&view->LeftSide(), &view->RightSide()}) {
                EXPECT_NE(side->info, nullptr) << where;
                ExpectStrip(side->garrison.Get(), where);
                ASSERT_NE(side->backpack, nullptr) << where;
                // Either side must have a full backpack page, the same number of cells as the
                // container on its own.
                EXPECT_EQ(side->backpack->realCells(), ArtCtrUILayer::kMaxCells) << where;
            }
            ExpectButton(view->Root(), view.Get(), MakeMenuHandler(&MeetingUIController::onExit), where);
            ExpectNoDeadButtons(view->Root(), where);
            ExpectFits(view->Root(), where);
            view->Cleanup();
            break;
        }
        case Kind::kLevelUp0:
        case Kind::kLevelUp1:
        case Kind::kLevelUp2: {
            // The number of offers is the distance from kLevelUp0, so the three enumerators must
            // stay next to each other and in this order: kLevelUp2 gives 2.
            const int offers = static_cast<int>(row.kind) - static_cast<int>(Kind::kLevelUp0);
            iHeroT proto{0, L"learner", L"HERO_NAME_ALDRIC", HERO_TYPE_WIZARD, L""};
            iHero hero(&proto, 0, true);
            // -1 stands for no skill offered in that place; one offer fills the first place and
            // leaves the second at -1.
            DialogController_NewLevel model(&hero, PRSKILL_KNOWLEDGE, offers >= 1 ? SECSK_WISDOM : -1,
                                            offers == 2 ? SECSK_LEADERSHIP : -1);
            std::vector<engine::MenuHandler> buttons;
            // With no offer a button on onSecSk1 is still expected, as the dialog needs a way to
            // be closed. Two offers ask for one button on each handler.
            if (offers < 2) buttons.push_back(MakeMenuHandler(&DialogView_NewLevel::onSecSk1));
            if (offers >= 1) buttons.push_back(MakeMenuHandler(&DialogView_NewLevel::onSecSk1));
            if (offers == 2) buttons.push_back(MakeMenuHandler(&DialogView_NewLevel::onSecSk2));
            CheckDialog<DialogView_NewLevel>(model, buttons, where, false);
            auto* view = static_cast<DialogView_NewLevel*>(last.Get());
            for (engine::LabelBMFont* label :
                 {view->TitleLabel(), view->HeroNameLabel(), view->HeroLevelLabel(), view->HeroClassLabel()})
                EXPECT_NE(label, nullptr) << where;
            EXPECT_NE(view->HeroIcon(), nullptr) << where;
            EXPECT_NE(view->PrimaryIcon(), nullptr) << where;
            for (int k = 0; k < 2; ++k) {
                // With one offer, place 0 must have its title, icon and description, and place 1
                // must have none of them; with no offer both are empty.
                EXPECT_EQ(view->Offer(k).title != nullptr, k < offers) << where << " offer " << k;
                EXPECT_EQ(view->Offer(k).icon != nullptr, k < offers) << where << " offer " << k;
                EXPECT_EQ(view->Offer(k).desc != nullptr, k < offers) << where << " offer " << k;
            }
            break;
        }
    }
    // Runs after any of the blocks, so a warning from loading, binding or cleaning up fails the
    // case even when the checks passed. The captured log is added to the message.
    EXPECT_EQ(log.Problems(), 0u) << where << "\n" << log.Dump();
}

// Turns the cases into named tests, such as TextDialogLarge or MainMenuPhoneUpright. The idiom and
// the orientation are part of the name because one row gives several cases, and test names must
// not repeat.
INSTANTIATE_TEST_SUITE_P(EveryLayout, BundledLayouts, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             const Case& c = info.param;
                             return std::string(c.row.name) +
                                    (c.idiom == DeviceMgr::kIdiomLargeScreen ? "Large" : "Phone") +
                                    (c.row.byOrientation ? (c.upright ? "Upright" : "Landscape") : "");
                         });

// A fixture without parameters, for the test that looks at the table as a whole and runs once.
class LayoutFiles : public ui_testbed::BundledUiTest {};

TEST_F(LayoutFiles, EveryBundledLayoutFileIsInTheTable) {
    // A set, because rows that share a file yield the same path more than once.
    std::set<std::string> expected;
    for (const Case& c : Cases()) {
        // The same order as in the layout test: the idiom and window must be those of the case
        // when its path is constructed.
        UseIdiom(c.idiom);
        engine::Director::Instance().SetDesignSize(WindowOf(c));
        expected.insert(PathOf(c.row).toUTF().Std());
    }
    std::set<std::string> found;
    const std::filesystem::path root = testing_support::BundledPath("layouts");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Folders and files of other types are passed over, so just the layouts themselves are
        // compared.
        if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
        // The path is made relative and written with forward slashes on any platform, to match the
        // form that constructLayoutName gives.
        found.insert("layouts/" + std::filesystem::relative(entry.path(), root).generic_string());
    }
    // Equality works both ways: a file without a row fails, and so does a row whose file is not
    // there.
    EXPECT_EQ(found, expected);
}

}  // namespace

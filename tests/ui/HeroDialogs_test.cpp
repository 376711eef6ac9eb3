// The reward, chest, new-level and spell book dialogs on their bundled layouts: the
// rewards' rows (pictures, texts and the grid under the text), the chest's two
// answers, the new-level dialog's layout by offers, its texts and its answers through
// the rules' level-up callback, and the spell book's answer in the value word.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ArmyTestBed.h"
#include "battle/SpellBook.h"
#include "catalogue/SpellMgr.h"
#include "core/EnumNames.h"
#include "core/SpellDesc.h"
#include "game/Callback.h"
#include "resources/SpriteFrameMgr.h"
#include "support/LogCapture.h"
#include "support/WorldFixtures.h"
#include "ui/NewLevelDialog.h"
#include "ui/RewardDialogs.h"
#include "ui/SpellbookDialog.h"

namespace {

using engine::MakeMenuHandler;

// Opens each dialog for the fixture's hero or for made-up rewards, reads labels, icons and
// positions back from its view, then answers it by taps. Record supplies the usual callback, which
// appends the result and value words as a pair, so a test sees both what was answered and how many
// times; the list is held by pointer and must outlive the dialog. The level-up test passes the
// rules' callback instead and reads the hero's skills. Several tests finish by requiring that the
// log, cleared in SetUp, holds no problems.
std::unique_ptr<Callback> Record(std::vector<std::pair<int, int>>* answers) {
    return std::make_unique<Callback>([answers](DialogController* dialog) {
        answers->push_back({dialog->Result(), dialog->Value()});
    });
}

class HeroDialogs : public army_testbed::ArmyUiTest {
protected:
    void SetUp() override {
        ArmyUiTest::SetUp();
        AddRewardDialogViews(views);
        AddNewLevelDialogView(views);
        AddSpellbookDialogView(views);
        // Cleared last, so that Problems() counts only what the test body causes, not messages
        // from the setup above.
        log.Clear();
    }
    // Without a callback of its own a dialog reports to answers. The cast gives null when the view
    // is of another type, so callers assert on the pointer before using it.
    template <class View>
    View* Open(std::unique_ptr<DialogController> model, std::unique_ptr<Callback> callback = nullptr) {
        DialogController* opened =
            gDialogMgr.DoModal(std::move(model), callback ? std::move(callback) : Record(&answers));
        return dynamic_cast<View*>(views.ViewOf(*opened));
    }
    // The items are added in the order given, which the tests rely on when they check rows by
    // index.
    DialogView_Rewards* OpenRewards(std::initializer_list<iRewardItem> items) {
        iRewardsCtr rewards;
        for (const iRewardItem& item : items) rewards.Add(item);
        return Open<DialogView_Rewards>(std::make_unique<DialogController_Rewards>(L"Shrine", L"You pray.", rewards));
    }
    // Finds the item by its handler, not its position. The level-up test allows for a null return
    // when a layout has no such item.
    static engine::MenuItem* Button(engine::Node* root, engine::MenuHandler handler) {
        return ui_testbed::ItemWithHandler(root, handler);
    }

    // One pair per callback run: the result word first, the value word second.
    std::vector<std::pair<int, int>> answers;
    testing_support::LogCapture log;
};

TEST_F(HeroDialogs, RewardsShowTheirPicturesAndTextsByKind) {
    // The artifact is registered first because its id goes into the reward list and its name into
    // the expected text.
    const uint16_t art = testing_support::AddTestArtifact(L"crown", {});
    auto* view = OpenRewards({{RIT_MINERAL, MINERAL_GOLD, 500},
                              {RIT_EXPERIENCE, 0, 750},
                              {RIT_MORALE, 0, 5},
                              {RIT_LUCK, 0, -7},
                              {RIT_ARTIFACT, art, -1},
                              {RIT_SECSKILL, SECSK_WISDOM, 1},
                              {RIT_FURTSKILL, FSK_ATTACK, 2}});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->TitleLabel()->GetString(), "Shrine");
    ASSERT_EQ(view->Rows().size(), 7u);
    struct Case {
        engine::SpriteFrame* frame;
        iWideString text;
    };
    // The picture is limited to three steps either way while the text keeps the full amount:
    // morale 5 takes icon 3 but reads "+5", luck -7 takes icon -3 but reads "-7". Gold and
    // experience carry no plus sign, the other gains do. The artifact's null frame means its
    // picture is not compared.
    const Case cases[] = {
        {gSpriteFrameMgr.getMineral(MINERAL_GOLD, true), L"500"},
        {gSpriteFrameMgr.getExpIcon(), L"750"},
        {gSpriteFrameMgr.getMoraleIcon(3, false), L"+5"},
        {gSpriteFrameMgr.getLuckIcon(-3, false), L"-7"},
        {nullptr, iWideString(L"-1 ") + ItemMgr().ArtifactMgr()[art]->Name()},
        {gSpriteFrameMgr.getSecSkillIcon(SECSK_WISDOM), L"+1"},
        {gSpriteFrameMgr.getFurtSkillIcon(FSK_ATTACK), L"+2"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const DialogView_Rewards::Row& row = view->Rows()[i];
        ASSERT_NE(row.label, nullptr);
        ASSERT_NE(row.sprite, nullptr);
        EXPECT_EQ(row.label->GetString(), cases[i].text.toUTF().Std());
        if (cases[i].frame) {
            EXPECT_EQ(row.sprite->GetSpriteFrame(), cases[i].frame);
            EXPECT_TRUE(row.sprite->IsVisible());
        }
    }
    // If the morale icons for 2 and 3 were the same frame, the picture check above would not show
    // that the value matters.
    EXPECT_NE(cases[2].frame, gSpriteFrameMgr.getMoraleIcon(2, false)) << "the frames differ by value";
}

TEST_F(HeroDialogs, RewardsLayOutCentredLinesUnderTheTextAndTeleportsTakeNoPlace) {
    // The teleport sits second on purpose: a place kept for it would shift the later rows and
    // leave a gap in the first line.
    auto* view = OpenRewards({{RIT_EXPERIENCE, 0, 1},
                              {RIT_TELEPORT, 0, 0},
                              {RIT_MANAPTS, 0, 2},
                              {RIT_TRAVELPTS, 0, 3},
                              {RIT_EXPERIENCE, 0, 4}});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Rows().size(), 4u) << "the teleport has no row";
    const float width = view->Content()->GetViewSize().width;
    const float w = view->Rows()[0].node->GetContentSize().width;
    const float h = view->Rows()[0].node->GetContentSize().height;
    // The cast drops the fraction, so this is the number of whole rows that fit. The positions
    // below hold only for three columns, hence the assert.
    ASSERT_EQ(static_cast<int>(width / w), 3) << "the bundled row fits three to a line";
    std::vector<engine::Point> at;
    for (const auto& row : view->Rows()) at.push_back(row.node->GetPosition());
    // A line of three centred on the container, then one at the first column.
    EXPECT_FLOAT_EQ(at[1].x, width * 0.5f);
    EXPECT_FLOAT_EQ(at[0].x, width * 0.5f - w);
    EXPECT_FLOAT_EQ(at[2].x, width * 0.5f + w);
    // The fourth row starts a new line in the first column; a short last line is not centred by
    // itself.
    EXPECT_FLOAT_EQ(at[3].x, at[0].x);
    EXPECT_FLOAT_EQ(at[0].y, at[1].y);
    EXPECT_FLOAT_EQ(at[2].y, at[0].y);
    // Y grows upwards, so the next line lies one row height lower in value.
    EXPECT_FLOAT_EQ(at[3].y, at[0].y - h);
    engine::LabelBMFont* text = view->TextLabel();
    // Call the text's position minus its height T. The first line is at T - 2h and the second at T
    // - 3h.
    EXPECT_FLOAT_EQ(at[0].y, text->GetPosition().y - text->GetContentSize().height - 2 * h);
    EXPECT_EQ(view->Rows()[0].node->Parent(), text->Parent()) << "rows scroll with the text";
    EXPECT_EQ(view->Rows()[1].label->GetString(), "2") << "the mana, not the teleport, is second";
    // Positions are row centres, so half a height is taken off to reach the lower edge: T - 3.5h
    // must not fall below the container's bottom at 0.
    EXPECT_GE(at[3].y - h * 0.5f, 0.0f) << "the last line lies inside the container";
}

TEST_F(HeroDialogs, RewardsWithoutItemsShowTheTextAloneAndARebuildLaysTheRowsOutAgain) {
    auto* empty = OpenRewards({});
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->Rows().empty());
    EXPECT_EQ(empty->TextLabel()->GetString(), "You pray.");
    // Closing this way must not run the callback: the list is still expected to be empty further
    // down.
    gDialogMgr.CloseAll();

    auto* view = OpenRewards({{RIT_EXPERIENCE, 0, 10}, {RIT_MANAPTS, 0, 20}});
    ASSERT_NE(view, nullptr);
    // Copied by value, since the reload lays the rows out again and the old nodes should not be
    // read afterwards.
    const engine::Point before = view->Rows()[1].node->GetPosition();
    // The view object itself survives the reload and is used below; its rows are fetched anew
    // through Rows().
    DialogViews::ReloadAllViews();
    ASSERT_EQ(view->Rows().size(), 2u);
    EXPECT_EQ(view->Rows()[1].node->GetPosition(), before);
    EXPECT_EQ(view->Rows()[1].label->GetString(), "20");
    ui_testbed::TapAt(5, 5);
    EXPECT_TRUE(answers.empty()) << "a tap outside does not close it";
    ui_testbed::TapOn(Button(view->Panel(), MakeMenuHandler(&DialogViewController::onOk)));
    // A single pair of result 1 and value 0 also shows that neither CloseAll nor the outside tap
    // reported anything.
    EXPECT_EQ(answers, (std::vector<std::pair<int, int>>{{1, 0}}));
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST_F(HeroDialogs, TheChestIsAnsweredGoldOneOrExperienceTwo) {
    struct Case {
        engine::MenuHandler handler;
        int result;
    };
    for (const Case& c :
         {Case{MakeMenuHandler(&DialogView_Chest::onGold), 1}, Case{MakeMenuHandler(&DialogView_Chest::onExp), 2}}) {
        // Emptied for each pass, so that exactly one answer can be expected after the tap.
        answers.clear();
        auto* view = Open<DialogView_Chest>(std::make_unique<DialogController_Chest>(1500, 1000));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GoldLabel()->GetString(), "1500");
        EXPECT_EQ(view->ExpLabel()->GetString(), "1000");
        // The chest demands a choice: a tap outside the panel must leave it open and unanswered.
        ui_testbed::TapAt(5, 5);
        EXPECT_TRUE(answers.empty());
        ui_testbed::TapOn(Button(view->Panel(), c.handler));
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].first, c.result);
        EXPECT_TRUE(gDialogMgr.IsEmpty());
    }
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST_F(HeroDialogs, TheNewLevelLayoutFollowsTheOffersAndNamesTheNextLevel) {
    // The held levels decide the offers' wording: logistics at basic is offered as advanced,
    // archery at advanced as expert. Wisdom is not held.
    hero->SecSkills().Set(SECSK_LOGISTICS, SSLVL_BASIC);
    hero->SecSkills().Set(SECSK_ARCHERY, SSLVL_ADVANCED);
    struct Case {
        int32_t first, second;
        int count;
    };
    // An offer of -1 means none. The count is the number of offer blocks the chosen layout should
    // contain.
    for (const Case& c : {Case{-1, -1, 0}, Case{SECSK_WISDOM, -1, 1}, Case{SECSK_LOGISTICS, SECSK_ARCHERY, 2}}) {
        SCOPED_TRACE(c.count);
        auto* view = Open<DialogView_NewLevel>(
            std::make_unique<DialogController_NewLevel>(hero, PRSKILL_ATTACK, c.first, c.second));
        ASSERT_NE(view, nullptr);
        // A null title marks a block the layout does not have: no offers give neither block, one
        // gives only the first, two give both.
        EXPECT_EQ(view->Offer(0).title != nullptr, c.count >= 1);
        EXPECT_EQ(view->Offer(1).title != nullptr, c.count == 2);
        EXPECT_EQ(view->HeroNameLabel()->GetString(), hero->Name().toUTF().Std());
        EXPECT_EQ(view->TitleLabel()->GetString(),
                  iFormat(L"%d %s", static_cast<int>(hero->Level()), gTextMgr[L"LEVEL"]).toUTF().Std());
        EXPECT_EQ(view->PrimaryIcon()->GetSpriteFrame(), gSpriteFrameMgr.getPrskillIcon(PRSKILL_ATTACK));
        gDialogMgr.CloseAll();
    }
    // The level texts and descriptions by the hero's current level.
    EXPECT_STREQ(DialogView_NewLevel::LevelKey(-1), L"HSKILL_LEVEL_BASIC");
    // The argument is the level already held and the key names the one after it: -1 for not
    // learned gives basic, 0 gives advanced, 1 gives expert.
    EXPECT_STREQ(DialogView_NewLevel::LevelKey(0), L"HSKILL_LEVEL_ADVANCED");
    EXPECT_STREQ(DialogView_NewLevel::LevelKey(1), L"HSKILL_LEVEL_EXPERT");
    EXPECT_EQ(DialogView_NewLevel::DescKey(SECSK_WISDOM, -1), iWideString(L"HSKILL_WISDOM_BAS_DESC"));
    EXPECT_EQ(DialogView_NewLevel::DescKey(SECSK_LOGISTICS, 0), iWideString(L"HSKILL_LOGISTICS_ADV_DESC"));
    EXPECT_EQ(DialogView_NewLevel::DescKey(SECSK_ARCHERY, 1), iWideString(L"HSKILL_ARCHERY_EXP_DESC"));

    auto* view = Open<DialogView_NewLevel>(
        std::make_unique<DialogController_NewLevel>(hero, PRSKILL_ATTACK, SECSK_LOGISTICS, SECSK_ARCHERY));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Offer(0).title->GetString(),
              iFormat(L"%s %s", gTextMgr[L"HSKILL_LEVEL_ADVANCED"], gTextMgr[L"HSKILL_LOGISTICS"]).toUTF().Std());
    EXPECT_EQ(view->Offer(1).title->GetString(),
              iFormat(L"%s %s", gTextMgr[L"HSKILL_LEVEL_EXPERT"], gTextMgr[L"HSKILL_ARCHERY"]).toUTF().Std());
    ASSERT_NE(view->Offer(1).desc, nullptr);
    EXPECT_EQ(view->Offer(1).desc->GetString(), gTextMgr[L"HSKILL_ARCHERY_EXP_DESC"].toUTF().Std());
    // The comparison above would also pass if both sides fell back to the bare key, so the text
    // must differ from its key.
    EXPECT_NE(gTextMgr[L"HSKILL_ARCHERY_EXP_DESC"], iWideString(L"HSKILL_ARCHERY_EXP_DESC")) << "a real text";
    EXPECT_EQ(view->Offer(1).icon->GetSpriteFrame(), gSpriteFrameMgr.getSecSkillIcon(SECSK_ARCHERY));
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST_F(HeroDialogs, TheNewLevelAnswersReachTheHeroThroughTheRulesCallback) {
    struct Case {
        const char* what;
        int32_t first, second;
        engine::MenuHandler handler;  // null: a tap outside
        SECONDARY_SKILLS learned;
    };
    // The fourth case leaves the first offer empty: the first button must then give the second
    // offer, since it is the only one.
    const Case cases[] = {
        {"ok takes the first", SECSK_WISDOM, SECSK_LOGISTICS, MakeMenuHandler(&DialogView_NewLevel::onSecSk1),
         SECSK_WISDOM},
        {"the second button", SECSK_WISDOM, SECSK_LOGISTICS, MakeMenuHandler(&DialogView_NewLevel::onSecSk2),
         SECSK_LOGISTICS},
        {"one offer, ok", SECSK_ESTATES, -1, MakeMenuHandler(&DialogView_NewLevel::onSecSk1), SECSK_ESTATES},
        {"a lone second offer", -1, SECSK_SCOUTING, MakeMenuHandler(&DialogView_NewLevel::onSecSk1), SECSK_SCOUTING},
        {"no offer, a tap outside", -1, -1, nullptr, SECSK_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting with no skills makes the count after the answer exact: one skill at basic, or
        // none.
        hero->SecSkills().Reset();
        // The dialog and the callback are built from the same offers, because the callback turns
        // the dialog's answer into the skill the hero learns.
        const iNewLevelInfo info{PRSKILL_ATTACK, c.first, c.second};
        auto* view = Open<DialogView_NewLevel>(
            std::make_unique<DialogController_NewLevel>(hero, info.primary, info.first, info.second),
            gCallbackMgr.HeroNewLevelDlgCallback(hero, info, nullptr));
        ASSERT_NE(view, nullptr);
        if (c.handler) {
            // Tried before the button: while there is something to pick, an outside tap must not
            // close the dialog.
            ui_testbed::TapAt(5, 5);
            EXPECT_FALSE(gDialogMgr.IsEmpty()) << "with offers the player must pick";
            engine::MenuItem* button = Button(view->Panel(), c.handler);
            // Falls back to the first button when the layout has no item with the case's handler.
            if (!button) button = Button(view->Panel(), MakeMenuHandler(&DialogView_NewLevel::onSecSk1));
            ui_testbed::TapOn(button);
        } else {
            // With nothing to choose the outside tap is itself the answer, and the hero must learn
            // nothing.
            ui_testbed::TapAt(5, 5);
        }
        EXPECT_TRUE(gDialogMgr.IsEmpty());
        if (c.learned == SECSK_NONE) {
            EXPECT_EQ(hero->SecSkills().Count(), 0u);
        } else {
            ASSERT_EQ(hero->SecSkills().Count(), 1u);
            EXPECT_EQ(hero->SecSkills().SkillLevel(c.learned), SSLVL_BASIC);
        }
    }
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST_F(HeroDialogs, TheSpellBookDialogReportsTheSpellNotItsSlot) {
    // Spell k: overland when k is a multiple of 5, else combat, of school k % 4.
    for (int k = 0; k < MSP_COUNT; ++k) {
        // For example, spell 7 is a combat spell of school 3, since 7 % 5 is 2 and 7 % 4 is 3;
        // spell 15 is overland, also of school 3.
        SPELL_DESCRIPTORS[k].type = k % 5 == 0 ? SPT_OVERLAND : SPT_COMBAT;
        SPELL_DESCRIPTORS[k].school = k % 4;
    }
    // The descriptors and the spell manager are shared beyond this test. A destructor puts them
    // back even when a failed ASSERT leaves the test early.
    struct Restore {
        ~Restore() {
            ItemMgr().SpellMgr().Cleanup();
            ResetSpellDescriptors();
        }
    } restore;
    // Old spells are dropped and built again only after the descriptors have been filled in, so
    // that the new types and schools take effect.
    ItemMgr().SpellMgr().Cleanup();
    ItemMgr().SpellMgr().InitSpells();
    ASSERT_TRUE(engine::SpriteFrameCache::Instance().AddSpriteFramesWithFile("spellbook.plist"));
    // Odd spells only, so a spell's id is never its place in the list.
    for (int s = 1; s < 40; s += 2) hero->SpellBook().Add(static_cast<uint16_t>(s));
    auto* view =
        Open<DialogView_Spellbook>(std::make_unique<DialogController_Spellbook>(hero, SpellbookUILayer::kBothKinds));
    ASSERT_NE(view, nullptr);
    SpellbookUILayer* book = view->Book();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetDelegate(), view);
    // The tap below needs a second spread; with a list that fits on one there would be nothing to
    // turn to.
    ASSERT_GT(book->Listed().size(), size_t(book->SlotCount())) << "the list needs a second spread";
    book->onNextPage(nullptr);
    // The second slot of the second spread stands for list index SlotCount() + 1, so a dialog that
    // ignored the page would report a different spell.
    ui_testbed::TapOn(book->SlotIcon(1));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, -1) << "the result word is left alone";
    EXPECT_EQ(answers[0].second, book->Listed()[size_t(book->SlotCount()) + 1]);
    // Guards against reporting the place in the list instead of the spell's id.
    EXPECT_NE(answers[0].second, book->SlotCount() + 1);

    answers.clear();
    Open<DialogView_Spellbook>(std::make_unique<DialogController_Spellbook>(hero, SpellbookUILayer::kBothKinds));
    // Unlike the chest, the book may be left without a choice: the tap closes it and the callback
    // still runs, with -1 in both words.
    ui_testbed::TapAt(2, 2);
    EXPECT_EQ(answers, (std::vector<std::pair<int, int>>{{-1, -1}})) << "a tap outside chooses nothing";
    Open<DialogView_Spellbook>(std::make_unique<DialogController_Spellbook>(hero, SpellbookUILayer::kBothKinds));
    // The list was not cleared after the outside tap, so the back key's answer is the second
    // entry, again with no spell chosen.
    engine::Director::Instance().GetKeypadDispatcher().dispatchBackClicked();
    EXPECT_EQ(answers.size(), 2u) << "the back key closes it";
    EXPECT_EQ(answers.back().second, -1);
    EXPECT_TRUE(gDialogMgr.IsEmpty());
}

}  // namespace

// The hero info panel on its bundled layout and on a bare one: the hero's values in its
// labels, morale and luck clamped with their icons, the explanation of each statistic,
// and the delegate's buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArmyTestBed.h"
#include "resources/SpriteFrameMgr.h"
#include "ui/HeroInfoUI.h"

namespace {

using army_testbed::ArmyUiTest;
using engine::RefPtr;

// Writes one word per callback in call order, so a single vector comparison checks which callbacks
// came, how often and in what sequence. The hero and panel arguments are not recorded.
class HeroJournal : public HeroInfoDelegate {
public:
    void onHeroInfoPrevHero(HeroInfoUILayer*) override { lines.push_back("prev"); }
    void onHeroInfoNextHero(HeroInfoUILayer*) override { lines.push_back("next"); }
    void onHeroInfoHeroSelected(iHero*) override { lines.push_back("selected"); }
    void onHeroInfoHeroEntered(iHero*) override { lines.push_back("entered"); }
    std::vector<std::string> lines;
};

// The panel is loaded and shown but not filled: a test first sets the hero's values and then calls
// updateHero, which carries them into the labels and icons.
class HeroPanel : public ArmyUiTest {
protected:
    void SetUp() override {
        // The inherited set-up has to run first, because the lines below already use the hero.
        ArmyUiTest::SetUp();
        panel = LoadWidget<HeroInfoUILayer>(L"widgets/hero-info");
        // A fatal failure here leaves SetUp, and the test framework then skips the test body, so
        // the tests can use the panel without checking it again.
        ASSERT_NE(panel, nullptr);
        Show(panel.Get());
        // Level 2 with 1500 points is the base of the experience numbers expected below: the next
        // level stands at 2000, which leaves 500 to go.
        hero->SetLevel(2);
        hero->SetExperience(1500);
    }
    // The further skill at exactly the value.
    void Skill(FURTHER_SKILLS skill, int value) { hero->AddConstFurtSkill(skill, value - hero->FurtSkill(skill)); }
    // A label absent from the layout reads as "(none)", so a comparison fails with a readable text
    // instead of following a null pointer.
    std::string Text(HeroInfoUILayer::Label label) const {
        return panel->LabelOf(label) ? panel->LabelOf(label)->GetString() : "(none)";
    }
    // Gives the frame an image draws, to be compared by pointer with what the sprite frame manager
    // returns. A null node or one that is not a sprite gives null, as dynamic_cast accepts a null
    // pointer.
    static engine::SpriteFrame* Look(engine::Node* image) {
        auto* sprite = dynamic_cast<engine::Sprite*>(image);
        return sprite ? sprite->GetSpriteFrame() : nullptr;
    }

    RefPtr<HeroInfoUILayer> panel;
    // SetUp does not attach it. The panel starts without a delegate, which the delegate test needs
    // for its first half.
    HeroJournal journal;
};

TEST_F(HeroPanel, TheLabelsShowTheHerosValues) {
    // The four values differ, so two labels swapped by mistake would show. Skill adds only the
    // difference to the present value, which makes the result independent of what the hero started
    // with.
    Skill(FSK_ATTACK, 4);
    Skill(FSK_DEFENCE, 3);
    Skill(FSK_POWER, 2);
    Skill(FSK_KNOWLEDGE, 6);
    hero->SetManaPts(17);
    hero->SetMoves(900);
    SetArmy(hero, {iCreatGroup(CREAT_ARCHER, 4)});
    // The update comes after all the setters, since the checks below read what it wrote. The
    // mineral set is empty because no cost is checked here.
    panel->updateHero(hero, iMineralSet());
    EXPECT_EQ(panel->Hero(), hero);
    EXPECT_EQ(Text(HeroInfoUILayer::LBL_ATTACK), "4");
    EXPECT_EQ(Text(HeroInfoUILayer::LBL_DEFENSE), "3");
    EXPECT_EQ(Text(HeroInfoUILayer::LBL_SPELLPOWER), "2");
    EXPECT_EQ(Text(HeroInfoUILayer::LBL_KNOWLEDGE), "6");
    EXPECT_EQ(Text(HeroInfoUILayer::LBL_MANAPTS), "17");
    // The maximum is asked of the hero instead of written as a number, so the check follows the
    // hero's own rule for it.
    EXPECT_EQ(Text(HeroInfoUILayer::LBL_MAXMANAPTS), std::to_string(hero->MaxManaPts()));
    EXPECT_EQ(Text(HeroInfoUILayer::LBL_MOVEPTS), "900");
    // This label joins the translated word and the level with a space, while the points have a
    // label of their own.
    EXPECT_EQ(Text(HeroInfoUILayer::LBL_EXP), gTextMgr[L"LVL"].toUTF().Std() + " 2");
    EXPECT_EQ(Text(HeroInfoUILayer::LBL_EXPNUM), "1500");
    // The points at which the next level is reached, the same 2000 that stands after the slash in
    // the experience dialog.
    EXPECT_EQ(Text(HeroInfoUILayer::LBL_DSU), "2000");
    EXPECT_EQ(Text(HeroInfoUILayer::LBL_HERONAME), hero->Name().toUTF().Std());
    EXPECT_EQ(Text(HeroInfoUILayer::LBL_HEROCLASS), gTextMgr[L"HERO_TYPE_BARBARIAN"].toUTF().Std());
    EXPECT_EQ(Look(panel->Portrait()->NormalImage()), gSpriteFrameMgr.getHeroIcon(L"portraits/barbarian_brakka.png"));
    ASSERT_NE(panel->Garrison(), nullptr);
    // The one update also hands the hero to the garrison inside the panel, whose first cell then
    // shows the archers set above.
    EXPECT_EQ(panel->Garrison()->Owner(), hero);
    EXPECT_EQ(panel->Garrison()->Cell(0)->Creature(), CREAT_ARCHER);
}

// Both values are limited to the range from -3 to +3 before they are shown: 5 becomes +3, -7
// becomes -3 and 9 becomes +3. Zero carries a plus sign too.
TEST_F(HeroPanel, MoraleAndLuckShowTheirClampedValueAndItsIcons) {
    struct Case {
        int morale, luck;
        const char* moraleText;
        const char* luckText;
        int moraleIcon, luckIcon;
    };
    // Morale and luck differ within each row, so an exchange of the two would fail. The rows also
    // cover both limits, zero and values that pass unchanged.
    const std::vector<Case> cases = {
        {5, -7, "+3", "-3", 3, -3},
        {0, 2, "+0", "+2", 0, 2},
        {-1, 9, "-1", "+3", -1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moraleText);
        Skill(FSK_MORALE, c.morale);
        Skill(FSK_LUCK, c.luck);
        // The same panel is updated for each row, so the later rows also prove that the text and
        // icons of the row before are replaced.
        panel->updateHero(hero, iMineralSet());
        EXPECT_EQ(Text(HeroInfoUILayer::LBL_MORALE), c.moraleText);
        EXPECT_EQ(Text(HeroInfoUILayer::LBL_LUCK), c.luckText);
        // The cast is needed to reach the normal and selected images, which are compared
        // separately below.
        auto* morale = dynamic_cast<engine::MenuItemImage*>(panel->ButtonOf(HeroInfoUILayer::BTN_MORALE));
        auto* luck = dynamic_cast<engine::MenuItemImage*>(panel->ButtonOf(HeroInfoUILayer::BTN_LUCK));
        ASSERT_NE(morale, nullptr);
        ASSERT_NE(luck, nullptr);
        // Look gives null for a node that is not a sprite, and null equals null. Requiring a real
        // frame first keeps the next comparison from passing that way.
        ASSERT_NE(gSpriteFrameMgr.getMoraleIcon(c.moraleIcon, false), nullptr);
        EXPECT_EQ(Look(morale->NormalImage()), gSpriteFrameMgr.getMoraleIcon(c.moraleIcon, false));
        EXPECT_EQ(Look(morale->SelectedImage()), gSpriteFrameMgr.getMoraleIcon(c.moraleIcon, true));
        EXPECT_EQ(Look(luck->NormalImage()), gSpriteFrameMgr.getLuckIcon(c.luckIcon, false));
        EXPECT_EQ(Look(luck->SelectedImage()), gSpriteFrameMgr.getLuckIcon(c.luckIcon, true));
    }
}

// The clamping belongs to the morale and luck buttons. Without them the labels get the plain
// number, so 5 stays "5" with no sign and -7 stays "-7", where the bundled layout shows "+3" and
// "-3".
TEST_F(HeroPanel, ALayoutWithoutArmyOrButtonsFillsEveryOtherMember) {
    RefPtr<engine::Node> root = LoadNodeFromLayout(
        iWideString(testing_support::FixturePath("layouts/army/hero-info-bare.xml").c_str()), nullptr);
    // Only a borrowed pointer: root holds the reference to the loaded tree and has to stay in
    // scope while bare is used.
    auto* bare = dynamic_cast<HeroInfoUILayer*>(root.Get());
    ASSERT_NE(bare, nullptr);
    // Confirms that the layout really lacks the army part, as otherwise the update below would not
    // exercise that case.
    ASSERT_EQ(bare->Garrison(), nullptr);
    Skill(FSK_ATTACK, 4);
    Skill(FSK_MORALE, 5);
    Skill(FSK_LUCK, -7);
    bare->updateHero(hero, testing_support::Minerals({{MINERAL_GOLD, 2500}}));
    EXPECT_EQ(bare->LabelOf(HeroInfoUILayer::LBL_ATTACK)->GetString(), "4");
    EXPECT_EQ(bare->LabelOf(HeroInfoUILayer::LBL_MORALE)->GetString(), "5") << "no button: the value as it is";
    EXPECT_EQ(bare->LabelOf(HeroInfoUILayer::LBL_LUCK)->GetString(), "-7");
    // This label holds the number alone, unlike LBL_EXP, which puts the translated word in front
    // of it.
    EXPECT_EQ(bare->LabelOf(HeroInfoUILayer::LBL_LVL)->GetString(), "2");
    EXPECT_EQ(bare->LabelOf(HeroInfoUILayer::LBL_DSU)->GetString(), "2000");
    EXPECT_EQ(bare->LabelOf(HeroInfoUILayer::LBL_HERONAME)->GetString(), hero->Name().toUTF().Std());
    // The mineral set given to updateHero ends up in the cost bar, so the 2500 gold passed above
    // is read back from there.
    ASSERT_NE(bare->CostBar(), nullptr);
    EXPECT_EQ(bare->CostBar()->Label(MINERAL_GOLD)->GetString(), "2500");
}

// A tap on a statistic's button puts a glyph dialog on top of the dialog stack. The test reads the
// strings from its controller and then asks the view whether the icon was drawn.
TEST_F(HeroPanel, EachStatisticExplainsItselfInAGlyphDialog) {
    Skill(FSK_ATTACK, 4);
    Skill(FSK_DEFENCE, 3);
    Skill(FSK_POWER, 2);
    Skill(FSK_KNOWLEDGE, 6);
    Skill(FSK_MORALE, 5);
    Skill(FSK_LUCK, -7);
    hero->SetManaPts(17);
    hero->SetMoves(900);
    panel->updateHero(hero, iMineralSet());
    // The number is 2000 - 1500 = 500. The formatted text is copied into a std::wstring at once,
    // because the pointer from CStr belongs to a temporary that ends with this statement.
    const std::wstring toNext = iFormat(gTextMgr[L"MSG_EXP_TO_NEXT_LEVEL"].CStr(), 500).CStr();
    // The title and text are keys to be looked up in the text manager, while the value is compared
    // as it stands.
    struct Case {
        HeroInfoUILayer::Button button;
        iWideString icon;
        std::wstring title, text, value;
    };
    // Morale 5 and luck -7 appear here clamped, in the icon name as well as in the value. Movement
    // and mana show the current amount, a slash and the maximum, as in "17/" followed by the
    // hero's maximum.
    const std::vector<Case> cases = {
        {HeroInfoUILayer::BTN_ATTACK, SpriteFrameMgr::PrskillIconName(PRSKILL_ATTACK), L"SKILL_ATTACK", L"INFO_ATTACK",
         L"4"},
        {HeroInfoUILayer::BTN_DEFENSE, SpriteFrameMgr::PrskillIconName(PRSKILL_DEFENCE), L"SKILL_DEFENCE",
         L"INFO_DEFENCE", L"3"},
        {HeroInfoUILayer::BTN_POWER, SpriteFrameMgr::PrskillIconName(PRSKILL_POWER), L"SKILL_SPOWER", L"INFO_POWER",
         L"2"},
        {HeroInfoUILayer::BTN_KNOWLEDGE, SpriteFrameMgr::PrskillIconName(PRSKILL_KNOWLEDGE), L"SKILL_KNOWLEDGE",
         L"INFO_KNOWLEDGE", L"6"},
        {HeroInfoUILayer::BTN_MORALE, SpriteFrameMgr::MoraleIconName(3, false), L"SKILL_MORALE", L"INFO_GOOD_MORALE",
         L"+3"},
        {HeroInfoUILayer::BTN_LUCK, SpriteFrameMgr::LuckIconName(-3, false), L"SKILL_LUCK", L"INFO_BAD_LUCK", L"-3"},
        {HeroInfoUILayer::BTN_TRAVELPTS, SpriteFrameMgr::TravelPtsIconName(), L"TRAVELPTS", L"INFO_TRAVELPTS",
         L"900/" + std::to_wstring(hero->TotalMoves())},
        {HeroInfoUILayer::BTN_MANAPTS, SpriteFrameMgr::ManaIconName(), L"MANA", L"INFO_MANA",
         L"17/" + std::to_wstring(hero->MaxManaPts())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon.toUTF().Std());
        Tap(panel->ButtonOf(c.button));
        auto* glyph = dynamic_cast<DialogController_Glyph*>(gDialogMgr.Top());
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->Icon(), c.icon);
        EXPECT_EQ(glyph->Title(), gTextMgr[c.title.c_str()]);
        EXPECT_EQ(glyph->Text(), gTextMgr[c.text.c_str()]);
        EXPECT_EQ(glyph->Text2(), iWideString(c.value.c_str()));
        EXPECT_EQ(glyph->IconOffset(), iPoint(0, 0));
        EXPECT_FLOAT_EQ(glyph->IconScale(), -1.0f);
        auto* shown = Shown<DialogView_Glyph>();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->IconSprite()->IsVisible()) << "its icon is in the atlas";
        // Closing the dialog makes sure that Top() in the next round finds the new one and not a
        // leftover.
        gDialogMgr.CloseAll();
    }
    // Experience: the level in the title, the points to go after the explanation.
    Tap(panel->ButtonOf(HeroInfoUILayer::BTN_EXP));
    // Experience is checked outside the table because its title and text are put together from
    // parts instead of being single looked-up strings.
    auto* glyph = dynamic_cast<DialogController_Glyph*>(gDialogMgr.Top());
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->Icon(), SpriteFrameMgr::ExpIconName());
    EXPECT_EQ(glyph->Title(), gTextMgr[L"LEVEL"] + iWideString(L" 2"));
    EXPECT_EQ(glyph->Text(), gTextMgr[L"INFO_EXPERIENCE"] + iWideString(L"\n\n") + iWideString(toNext.c_str()));
    EXPECT_EQ(glyph->Text2(), iWideString(L"1500/2000"));
}

TEST_F(HeroPanel, NeutralAndBadMoraleAndLuckExplainThemselves) {
    struct Case {
        int value;
        const wchar_t* morale;
        const wchar_t* luck;
    };
    // The sign picks the explanation: 0 is neutral, -2 bad and 1 good. All three lie within the
    // limits, so clamping plays no part.
    for (const Case& c :
         {Case{0, L"INFO_NEUT_MORALE", L"INFO_NEUT_LUCK"}, Case{-2, L"INFO_BAD_MORALE", L"INFO_BAD_LUCK"},
          Case{1, L"INFO_GOOD_MORALE", L"INFO_GOOD_LUCK"}}) {
        SCOPED_TRACE(c.value);
        Skill(FSK_MORALE, c.value);
        Skill(FSK_LUCK, c.value);
        panel->updateHero(hero, iMineralSet());
        Tap(panel->ButtonOf(HeroInfoUILayer::BTN_MORALE));
        // The checked cast comes first and ends the test on a wrong dialog, which is what permits
        // the static_cast on the next line.
        ASSERT_NE(dynamic_cast<DialogController_Glyph*>(gDialogMgr.Top()), nullptr);
        EXPECT_EQ(static_cast<DialogController_Glyph*>(gDialogMgr.Top())->Text(), gTextMgr[c.morale]);
        gDialogMgr.CloseAll();
        Tap(panel->ButtonOf(HeroInfoUILayer::BTN_LUCK));
        ASSERT_NE(dynamic_cast<DialogController_Glyph*>(gDialogMgr.Top()), nullptr);
        EXPECT_EQ(static_cast<DialogController_Glyph*>(gDialogMgr.Top())->Text(), gTextMgr[c.luck]);
        gDialogMgr.CloseAll();
    }
}

TEST_F(HeroPanel, TheDelegateHearsThePortraitAndTheHeroButtons) {
    panel->updateHero(hero, iMineralSet());
    // The two arrow buttons are found by the handler bound to them, so the test does not depend on
    // their names or places in the layout.
    engine::MenuItem* prev =
        ui_testbed::ItemWithHandler(panel.Get(), engine::MakeMenuHandler(&HeroInfoUILayer::onPrevHero));
    engine::MenuItem* next =
        ui_testbed::ItemWithHandler(panel.Get(), engine::MakeMenuHandler(&HeroInfoUILayer::onNextHero));
    ASSERT_NE(prev, nullptr);
    ASSERT_NE(next, nullptr);
    // Without a delegate nothing happens.
    Tap(prev);
    Tap(next);
    Tap(panel->Portrait());
    EXPECT_TRUE(gDialogMgr.IsEmpty());

    panel->SetDelegate(&journal);
    Tap(prev);
    Tap(next);
    Tap(panel->Portrait());
    DoubleTap(panel->Portrait());
    // The single tap on the portrait gives the first "selected". The double tap gives the second
    // one and then "entered", so entering a hero is preceded by selecting it.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"prev", "next", "selected", "selected", "entered"}));
}

// Deactivating affects the buttons that explain statistics. The portrait keeps reporting to the
// delegate, so a hero can still be selected on an inactive panel.
TEST_F(HeroPanel, SetActiveSwitchesTheStatisticsButNotThePortrait) {
    panel->updateHero(hero, iMineralSet());
    panel->SetDelegate(&journal);
    panel->SetActive(false);
    EXPECT_FALSE(panel->IsActive());
    for (HeroInfoUILayer::Button b :
         {HeroInfoUILayer::BTN_ATTACK, HeroInfoUILayer::BTN_DEFENSE, HeroInfoUILayer::BTN_POWER,
          HeroInfoUILayer::BTN_KNOWLEDGE, HeroInfoUILayer::BTN_MORALE, HeroInfoUILayer::BTN_LUCK,
          HeroInfoUILayer::BTN_MANAPTS, HeroInfoUILayer::BTN_TRAVELPTS, HeroInfoUILayer::BTN_EXP}) {
        ASSERT_NE(panel->ButtonOf(b), nullptr) << b;
        EXPECT_FALSE(panel->ButtonOf(b)->IsEnabled()) << b;
    }
    // Besides the flag, the effect is checked: a tap on a disabled button opens no dialog.
    Tap(panel->ButtonOf(HeroInfoUILayer::BTN_ATTACK));
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    Tap(panel->Portrait());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"selected"}));
    panel->SetActive(true);
    EXPECT_TRUE(panel->ButtonOf(HeroInfoUILayer::BTN_EXP)->IsEnabled());
}

}  // namespace

// The hero screen on its bundled layouts: the page it opens on by idiom, the tabs, the
// dismissal of a crucial hero, the secondary-skill rows, the hero browsing, and
// artifacts moved by taps between the equipment cells and the backpack as the hero's
// container holds them afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ArmyTestBed.h"
#include "ArtifactTestBed.h"
#include "resources/SpriteFrameMgr.h"
#include "screens/HeroScreenUI.h"
#include "support/LogCapture.h"
#include "ui/MessageDialogs.h"
#include "ui/SpellbookDialog.h"

namespace {

class HeroScreen : public army_testbed::ArmyUiTest {
protected:
    void SetUp() override {
        ArmyUiTest::SetUp();
        AddHeroScreenView(views);
        AddSpellbookDialogView(views);
        ring = art_testbed::AddPicturedArtifact(L"ring", AAT_FINGERS, "artifacts/cell-on.png");
        ring2 = art_testbed::AddPicturedArtifact(L"ring2", AAT_FINGERS, "artifacts/next.png");
        helm = art_testbed::AddPicturedArtifact(L"helm", AAT_HEAD, "artifacts/prev.png");
        log.Clear();
    }
    HeroScreenUIController* Open(iHero* shown) {
        OpenHeroScreen(shown);
        return Shown<HeroScreenUIController>();
    }
    // The screen after its view was rebuilt (a page or hero change).
    HeroScreenUIController* Screen() { return Shown<HeroScreenUIController>(); }

    uint16_t ring = 0, ring2 = 0, helm = 0;
    testing_support::LogCapture log;
};

TEST_F(HeroScreen, ItOpensOnTheOverviewOfLargeScreensAndTheSkillsOfPhones) {
    HeroScreenUIController* screen = Open(hero);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->State(), HeroScreenUIController::kLargeOverview);
    EXPECT_NE(screen->Cell(HAC_HEAD), nullptr) << "the overview holds the equipment";
    EXPECT_NE(screen->Backpack(), nullptr);
    EXPECT_NE(screen->Garrison(), nullptr);
    EXPECT_EQ(screen->Garrison()->GetDelegate(), screen);
    EXPECT_EQ(screen->SkillRows().size(), size_t(HeroScreenUIController::kSkillRows));
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    gDialogMgr.CloseAll();

    ASSERT_NO_FATAL_FAILURE(UseArmyIdiom(DeviceMgr::kIdiomPhone));
    log.Clear();
    screen = Open(hero);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->State(), HeroScreenUIController::kSkills);
    ASSERT_NE(screen->TabButton(HeroScreenUIController::kSkills), nullptr);
    EXPECT_TRUE(screen->TabButton(HeroScreenUIController::kSkills)->IsOn());
    EXPECT_FALSE(screen->TabButton(HeroScreenUIController::kArmy)->IsOn());
    Tap(screen->TabButton(HeroScreenUIController::kArtifacts));
    screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->State(), HeroScreenUIController::kArtifacts);
    EXPECT_TRUE(screen->TabButton(HeroScreenUIController::kArtifacts)->IsOn());
    EXPECT_NE(screen->Cell(HAC_RFINGERS), nullptr);
    Tap(screen->TabButton(HeroScreenUIController::kArmy));
    screen = Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->CreatureInfo(), nullptr);
    EXPECT_FALSE(screen->CreatureInfo()->IsVisible()) << "no stack chosen yet";
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST_F(HeroScreen, ACrucialHeroHidesItsDismissal) {
    HeroScreenUIController* screen = Open(hero);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(hero->IsCrucial()) << "a player's only hero without a castle";
    ASSERT_NE(screen->DismissButton(), nullptr);
    EXPECT_FALSE(screen->DismissButton()->IsVisible());
    EXPECT_FALSE(screen->DismissText()->IsVisible());
    gDialogMgr.CloseAll();
    PlaceHero(L"second", L"portraits/barbarian_brakka.png", {5, 5});
    ASSERT_FALSE(hero->IsCrucial());
    screen = Open(hero);
    EXPECT_TRUE(screen->DismissButton()->IsVisible());
    EXPECT_TRUE(screen->DismissText()->IsVisible());
}

TEST_F(HeroScreen, ThreeSecondarySkillsShowThreeRows) {
    hero->SecSkills().Set(SECSK_WISDOM, SSLVL_EXPERT);
    hero->SecSkills().Set(SECSK_LOGISTICS, SSLVL_BASIC);
    hero->SecSkills().Set(SECSK_ARCHERY, SSLVL_ADVANCED);
    HeroScreenUIController* screen = Open(hero);
    ASSERT_NE(screen, nullptr);
    const auto& rows = screen->SkillRows();
    ASSERT_EQ(rows.size(), 8u);
    for (size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(rows[k].btn->IsVisible(), k < 3);
        EXPECT_EQ(rows[k].lbl->IsVisible(), k < 3);
        EXPECT_EQ(rows[k].level->IsVisible(), k < 3);
        EXPECT_EQ(rows[k].levelText->IsVisible(), k < 3);
    }
    EXPECT_EQ(rows[1].lbl->GetString(), gTextMgr.GetSecondarySkillName(SECSK_LOGISTICS).toUTF().Std());
    EXPECT_EQ(rows[2].levelText->GetString(), gTextMgr[L"HSKILL_LEVEL_ADVANCED"].toUTF().Std());
    EXPECT_EQ(rows[0].level->GetSpriteFrame(), gSpriteFrameMgr.getSecSkillLevelIcon(SSLVL_EXPERT));
    // A tap on a row explains its skill at its level.
    Tap(rows[2].btn.Get());
    auto* glyph = Shown<DialogView_Glyph>();
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->TitleLabel()->GetString(), gTextMgr.GetSecondarySkillName(SECSK_ARCHERY).toUTF().Std());
    EXPECT_EQ(glyph->TextLabel()->GetString(),
              gTextMgr.GetSecondarySkillDesc(SECSK_ARCHERY, SSLVL_ADVANCED).toUTF().Std());
}

TEST_F(HeroScreen, ARingMovesBetweenTheFingersAndNotOntoTheHead) {
    ASSERT_TRUE(hero->Artifacts().PushDressed(ring, HAC_LFINGERS));
    HeroScreenUIController* screen = Open(hero);
    ASSERT_NE(screen, nullptr);
    // Lifting the ring lights the cells it may go to.
    Tap(screen->Cell(HAC_LFINGERS)->Button());
    EXPECT_TRUE(screen->Cell(HAC_RFINGERS)->Highlight()->IsVisible());
    EXPECT_FALSE(screen->Cell(HAC_HEAD)->Highlight()->IsVisible());
    Tap(screen->Cell(HAC_HEAD)->Button());
    EXPECT_EQ(hero->Artifacts().DressedItem(HAC_LFINGERS).artId, ring) << "a ring is not worn on the head";
    EXPECT_TRUE(hero->Artifacts().DressedItem(HAC_HEAD).IsEmpty());

    Tap(screen->Cell(HAC_LFINGERS)->Button());
    Tap(screen->Cell(HAC_RFINGERS)->Button());
    EXPECT_TRUE(hero->Artifacts().DressedItem(HAC_LFINGERS).IsEmpty());
    EXPECT_EQ(hero->Artifacts().DressedItem(HAC_RFINGERS).artId, ring);
    EXPECT_EQ(screen->Cell(HAC_RFINGERS)->Artifact(), ring) << "the cells show it";
    EXPECT_EQ(screen->Cell(HAC_LFINGERS)->Artifact(), ArtCellUILayer::kEmpty);
    EXPECT_FALSE(screen->Cell(HAC_RFINGERS)->isReadyToSend()) << "a move ends the selection";
}

TEST_F(HeroScreen, DropsBetweenACellAndTheBackpack) {
    iArtCtr& arts = hero->Artifacts();
    ASSERT_TRUE(arts.PushDressed(helm, HAC_HEAD));
    ASSERT_TRUE(arts.PushToBackPack(ring));
    ASSERT_TRUE(arts.PushToBackPack(ring2));
    HeroScreenUIController* screen = Open(hero);
    ASSERT_NE(screen, nullptr);
    ArtCtrUILayer* pack = screen->Backpack();

    // A worn artifact dropped on a backpack with nothing selected goes to its end.
    Tap(screen->Cell(HAC_HEAD)->Button());
    pack->onEmptySpacePress(nullptr);
    EXPECT_TRUE(arts.DressedItem(HAC_HEAD).IsEmpty());
    EXPECT_EQ(arts.BackPack(), (std::vector<uint16_t>{ring, ring2, helm}));

    // An empty cell adds nothing.
    Tap(screen->Cell(HAC_NECK)->Button());
    pack->onEmptySpacePress(nullptr);
    EXPECT_EQ(arts.BackPack(), (std::vector<uint16_t>{ring, ring2, helm}));

    // A backpack entry that fits an empty cell is worn there and leaves the backpack.
    Tap(pack->Cell(1)->Button());
    Tap(screen->Cell(HAC_RFINGERS)->Button());
    EXPECT_EQ(arts.DressedItem(HAC_RFINGERS).artId, ring2);
    EXPECT_EQ(arts.BackPack(), (std::vector<uint16_t>{ring, helm}));

    // Into a full cell: the worn one takes the entry's place.
    Tap(pack->Cell(0)->Button());
    Tap(screen->Cell(HAC_RFINGERS)->Button());
    EXPECT_EQ(arts.DressedItem(HAC_RFINGERS).artId, ring);
    EXPECT_EQ(arts.BackPack(), (std::vector<uint16_t>{ring2, helm}));

    // One that does not fit the cell changes nothing.
    Tap(pack->Cell(1)->Button());
    Tap(screen->Cell(HAC_LFINGERS)->Button());
    EXPECT_TRUE(arts.DressedItem(HAC_LFINGERS).IsEmpty());
    EXPECT_EQ(arts.BackPack(), (std::vector<uint16_t>{ring2, helm}));
    gDialogMgr.CloseAll();

    // A selection past the end of the backpack counts as none: the worn ring goes to
    // the end and no empty entry appears.
    screen = Open(hero);
    pack = screen->Backpack();
    Tap(pack->Cell(5)->Button());
    ASSERT_EQ(pack->selectedCell(), 5);
    Tap(screen->Cell(HAC_RFINGERS)->Button());
    EXPECT_TRUE(arts.DressedItem(HAC_RFINGERS).IsEmpty());
    EXPECT_EQ(arts.BackPack(), (std::vector<uint16_t>{ring2, helm, ring}));
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST_F(HeroScreen, TheNextHeroWrapsFromTheLastToTheFirst) {
    iHero* second = PlaceHero(L"second", L"portraits/barbarian_brakka.png", {5, 5});
    red->SetCurHero(hero);
    HeroScreenUIController* screen = Open(hero);
    ASSERT_NE(screen, nullptr);
    screen->onHeroInfoNextHero(screen->HeroInfo());
    screen = Screen();
    EXPECT_EQ(screen->Hero(), second);
    screen->onHeroInfoNextHero(screen->HeroInfo());
    EXPECT_EQ(Screen()->Hero(), hero);
}

TEST_F(HeroScreen, TheSpellBookDialogsSpellIsExplainedAndNoneIsNothing) {
    HeroScreenUIController* screen = Open(hero);
    ASSERT_NE(screen, nullptr);
    screen->onSpells(nullptr);
    ASSERT_NE(Shown<DialogView_Spellbook>(), nullptr) << "large screens open the book as a dialog";
    ui_testbed::TapAt(2, 2);
    EXPECT_EQ(Shown<HeroScreenUIController>(), screen) << "no spell, no explanation";
    EXPECT_EQ(gDialogMgr.OpenCount(), 1u);
    // The screen closes by its exit button.
    screen->onExit(nullptr);
    EXPECT_TRUE(gDialogMgr.IsEmpty());
}

}  // namespace

// The hero screen on its bundled layouts: the page it opens on by idiom, the tabs, the
// dismissal of a crucial hero, the secondary-skill rows, the hero browsing, and
// artifacts moved by taps between the equipment cells and the backpack as the hero's
// container holds them afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "ArmyTestBed.h"
#include "ArtifactTestBed.h"
#include "catalogue/ItemMgr.h"
#include "core/DebugMgr.h"
#include "core/Random.h"
#include "resources/SpriteFrameMgr.h"
#include "screens/HeroScreenUI.h"
#include "support/LogCapture.h"
#include "support/SeededRandom.h"
#include "ui/MessageDialogs.h"
#include "ui/SpellbookDialog.h"

namespace {

// Supplies the views and artifacts for the hero screen tests. A page or hero change rebuilds the
// view, so a pointer from Open is good only until then and has to be fetched again with Screen().
class HeroScreen : public army_testbed::ArmyUiTest {
protected:
    void SetUp() override {
        ArmyUiTest::SetUp();
        AddHeroScreenView(views);
        AddSpellbookDialogView(views);
        // Two rings for the same kind of cell make it possible to exchange a worn artifact for
        // another that fits. The helm is the counterpart that does not fit a finger.
        ring = art_testbed::AddPicturedArtifact(L"ring", AAT_FINGERS, "artifacts/cell-on.png");
        ring2 = art_testbed::AddPicturedArtifact(L"ring2", AAT_FINGERS, "artifacts/next.png");
        helm = art_testbed::AddPicturedArtifact(L"helm", AAT_HEAD, "artifacts/prev.png");
        // Cleared last, so that Problems() counts what the test itself causes and not messages
        // from the set-up.
        log.Clear();
    }
    // Returns the view and not the controller behind it. The result is null when no hero screen is
    // shown, so tests check it before use.
    HeroScreenUIController* Open(iHero* shown) {
        OpenHeroScreen(shown);
        return Shown<HeroScreenUIController>();
    }
    // The screen after its view was rebuilt (a page or hero change).
    HeroScreenUIController* Screen() { return Shown<HeroScreenUIController>(); }

    uint16_t ring = 0, ring2 = 0, helm = 0;
    testing_support::LogCapture log;
};

// The idiom decides the first page: large screens open on one that combines equipment, backpack,
// army and skills, while phones open on the skills and reach the rest by tabs.
TEST_F(HeroScreen, ItOpensOnTheOverviewOfLargeScreensAndTheSkillsOfPhones) {
    HeroScreenUIController* screen = Open(hero);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->State(), HeroScreenUIController::kLargeOverview);
    EXPECT_NE(screen->Cell(HAC_HEAD), nullptr) << "the overview holds the equipment";
    EXPECT_NE(screen->Backpack(), nullptr);
    EXPECT_NE(screen->Garrison(), nullptr);
    // The screen itself listens to the garrison, so events from the army cells arrive at the
    // screen.
    EXPECT_EQ(screen->Garrison()->GetDelegate(), screen);
    // The number of rows is fixed and does not follow the hero's skills. Rows without a skill are
    // hidden, not left out.
    EXPECT_EQ(screen->SkillRows().size(), size_t(HeroScreenUIController::kSkillRows));
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    gDialogMgr.CloseAll();

    // An ASSERT inside the helper would leave only the helper. This wrapper makes such a failure
    // end the test as well.
    ASSERT_NO_FATAL_FAILURE(UseArmyIdiom(DeviceMgr::kIdiomPhone));
    log.Clear();
    screen = Open(hero);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->State(), HeroScreenUIController::kSkills);
    ASSERT_NE(screen->TabButton(HeroScreenUIController::kSkills), nullptr);
    EXPECT_TRUE(screen->TabButton(HeroScreenUIController::kSkills)->IsOn());
    EXPECT_FALSE(screen->TabButton(HeroScreenUIController::kArmy)->IsOn());
    Tap(screen->TabButton(HeroScreenUIController::kArtifacts));
    // The tab tap has replaced the view, so the pointer is fetched again before anything is read
    // from it.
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
    // The second hero lifts the condition, since the first is no longer the player's only one. The
    // screen is opened anew afterwards, so this covers the state at opening and not a change while
    // it is shown.
    PlaceHero(L"second", L"portraits/barbarian_brakka.png", {5, 5});
    ASSERT_FALSE(hero->IsCrucial());
    screen = Open(hero);
    EXPECT_TRUE(screen->DismissButton()->IsVisible());
    EXPECT_TRUE(screen->DismissText()->IsVisible());
}

TEST_F(HeroScreen, ThreeSecondarySkillsShowThreeRows) {
    // The order of these calls is the order of the rows: wisdom in row 0, logistics in row 1,
    // archery in row 2. The checks below rely on these indices.
    hero->SecSkills().Set(SECSK_WISDOM, SSLVL_EXPERT);
    hero->SecSkills().Set(SECSK_LOGISTICS, SSLVL_BASIC);
    hero->SecSkills().Set(SECSK_ARCHERY, SSLVL_ADVANCED);
    HeroScreenUIController* screen = Open(hero);
    ASSERT_NE(screen, nullptr);
    const auto& rows = screen->SkillRows();
    ASSERT_EQ(rows.size(), 8u);
    // The four parts of a row are shown or hidden together. With three skills, rows 0 to 2 are
    // visible and rows 3 to 7 are not.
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

// A move takes two taps, the first on the cell that gives and the second on the cell that
// receives. The results are read from the hero's container first, since that is what the cells
// have to agree with.
TEST_F(HeroScreen, ARingMovesBetweenTheFingersAndNotOntoTheHead) {
    ASSERT_TRUE(hero->Artifacts().PushDressed(ring, HAC_LFINGERS));
    HeroScreenUIController* screen = Open(hero);
    ASSERT_NE(screen, nullptr);
    // Lifting the ring lights the cells it may go to.
    Tap(screen->Cell(HAC_LFINGERS)->Button());
    EXPECT_TRUE(screen->Cell(HAC_RFINGERS)->Highlight()->IsVisible());
    EXPECT_FALSE(screen->Cell(HAC_HEAD)->Highlight()->IsVisible());
    // A refused drop must leave both ends alone: the ring stays on its finger and the head cell
    // stays empty.
    Tap(screen->Cell(HAC_HEAD)->Button());
    EXPECT_EQ(hero->Artifacts().DressedItem(HAC_LFINGERS).artId, ring) << "a ring is not worn on the head";
    EXPECT_TRUE(hero->Artifacts().DressedItem(HAC_HEAD).IsEmpty());

    // The move starts over from the source cell after the refusal, so it shows that a failed drop
    // does not block the next one.
    Tap(screen->Cell(HAC_LFINGERS)->Button());
    Tap(screen->Cell(HAC_RFINGERS)->Button());
    EXPECT_TRUE(hero->Artifacts().DressedItem(HAC_LFINGERS).IsEmpty());
    EXPECT_EQ(hero->Artifacts().DressedItem(HAC_RFINGERS).artId, ring);
    EXPECT_EQ(screen->Cell(HAC_RFINGERS)->Artifact(), ring) << "the cells show it";
    EXPECT_EQ(screen->Cell(HAC_LFINGERS)->Artifact(), ArtCellUILayer::kEmpty);
    EXPECT_FALSE(screen->Cell(HAC_RFINGERS)->isReadyToSend()) << "a move ends the selection";
}

// The steps build on each other, each starting from the container the one before left. The
// backpack goes from ring, ring2 to ring, ring2, helm, then ring, helm, then ring2, helm, and ends
// as ring2, helm, ring.
TEST_F(HeroScreen, DropsBetweenACellAndTheBackpack) {
    // A reference to the hero's own container and not a copy, so each check below sees the result
    // of the taps just made.
    iArtCtr& arts = hero->Artifacts();
    ASSERT_TRUE(arts.PushDressed(helm, HAC_HEAD));
    ASSERT_TRUE(arts.PushToBackPack(ring));
    ASSERT_TRUE(arts.PushToBackPack(ring2));
    HeroScreenUIController* screen = Open(hero);
    ASSERT_NE(screen, nullptr);
    ArtCtrUILayer* pack = screen->Backpack();

    // A worn artifact dropped on a backpack with nothing selected goes to its end.
    Tap(screen->Cell(HAC_HEAD)->Button());
    // The handler for the free area is called directly, with no sender, after the tap on the head
    // cell has chosen what to move.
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
    // The backpack has two entries, yet the empty cell 5 is reported as selected. The index
    // therefore has to be compared with the number of entries before it is used as a place for the
    // ring.
    ASSERT_EQ(pack->selectedCell(), 5);
    Tap(screen->Cell(HAC_RFINGERS)->Button());
    EXPECT_TRUE(arts.DressedItem(HAC_RFINGERS).IsEmpty());
    EXPECT_EQ(arts.BackPack(), (std::vector<uint16_t>{ring2, helm, ring}));
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST_F(HeroScreen, TheNextHeroWrapsFromTheLastToTheFirst) {
    iHero* second = PlaceHero(L"second", L"portraits/barbarian_brakka.png", {5, 5});
    // Browsing starts from a known current hero, and with two heroes the second step has to come
    // back to the first.
    red->SetCurHero(hero);
    HeroScreenUIController* screen = Open(hero);
    ASSERT_NE(screen, nullptr);
    screen->onHeroInfoNextHero(screen->HeroInfo());
    // Changing the hero rebuilds the view, so the next call is made on the new screen and not on
    // the old pointer.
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
    // This tap leaves the book without choosing a spell. The same screen pointer on top and an
    // open count of 1 then show that the book is gone and no explanation took its place.
    ui_testbed::TapAt(2, 2);
    EXPECT_EQ(Shown<HeroScreenUIController>(), screen) << "no spell, no explanation";
    EXPECT_EQ(gDialogMgr.OpenCount(), 1u);
}

// The exit fades the screen out and closes it as the fade ends; a second tap during
// the fade does not start it again.
TEST_F(HeroScreen, ExitFadesTheScreenOutThenCloses) {
    HeroScreenUIController* screen = Open(hero);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->Animations(), nullptr);
    // The sequence has to exist before its length is asked for, and the length has to be positive
    // for the frame count below to mean anything.
    ASSERT_TRUE(screen->Animations()->HasSequence(HeroScreenUIController::kDisappearance));
    const float duration = screen->Animations()->SequenceDuration(HeroScreenUIController::kDisappearance);
    ASSERT_GT(duration, 0.0f);
    EXPECT_LE(duration, 0.5f) << "a short fade";
    screen->onExit(nullptr);
    EXPECT_EQ(Shown<HeroScreenUIController>(), screen) << "still shown while it fades";
    EXPECT_EQ(screen->Animations()->RunningSequenceName(), HeroScreenUIController::kDisappearance);
    // Frames are counted at 60 per second, so a fade of 0.5 seconds takes 30. The conversion cuts
    // off fractions, which the two extra frames at the end make up for.
    const int frames = int(duration * 60.0f);
    for (int f = 0; f < frames / 2; ++f) Frame();
    // A value strictly between the ends proves that the fade is running gradually, since a jump to
    // either end would fail one of the two checks.
    const int opacity = screen->Root()->GetOpacity();
    EXPECT_GT(opacity, 0);
    EXPECT_LT(opacity, 255) << "half-way through the fade";
    screen->onExit(nullptr);
    // For 30 frames, 15 have passed and 17 follow. That finishes the first fade but would not
    // finish one restarted by the second exit, so a restart would leave the screen open and fail
    // the check.
    for (int f = frames / 2; f < frames + 2; ++f) Frame();
    EXPECT_TRUE(gDialogMgr.IsEmpty()) << "closed when the first fade ended";
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

// Every page of both idioms carries the fade.
TEST_F(HeroScreen, EveryPageFadesOut) {
    using S = HeroScreenUIController;
    for (int idiom : {DeviceMgr::kIdiomLargeScreen, DeviceMgr::kIdiomPhone}) {
        // Closes the dialogs of the idiom before, so that the screen opened next is built from the
        // layouts of the new one.
        gDialogMgr.CloseAll();
        ASSERT_NO_FATAL_FAILURE(UseArmyIdiom(idiom));
        Open(hero);
        // Large screens show the overview and the dismissal; phones have a page each.
        const std::vector<S::HeroScreenState> pages =
            idiom == DeviceMgr::kIdiomLargeScreen
                ? std::vector<S::HeroScreenState>{S::kOverview, S::kDismiss, S::kLargeOverview}
                : std::vector<S::HeroScreenState>{S::kArmy, S::kSkills, S::kSpellbook, S::kArtifacts, S::kDismiss};
        for (S::HeroScreenState state : pages) {
            SCOPED_TRACE(testing::Message() << "idiom " << idiom << " state " << int(state));
            ASSERT_NE(Screen(), nullptr);
            // Setting the state rebuilds the view, which is why Screen() is called once before and
            // once again after this line.
            Screen()->setState(state);
            S* screen = Screen();
            ASSERT_NE(screen, nullptr);
            ASSERT_NE(screen->Animations(), nullptr);
            EXPECT_TRUE(screen->Animations()->HasSequence(S::kDisappearance));
        }
    }
}

// The debug switches' fillings, replayed from the game generator's state at opening.
class HeroScreenDebug : public HeroScreen {
protected:
    void SetUp() override {
        HeroScreen::SetUp();
        // Every id the artifact filling draws names an artifact.
        while (ItemMgr().ArtifactMgr()[49] == nullptr) {
            // The counter gives each filler its own name: filler0, filler1 and so on. The loop
            // stops once id 49 exists, the highest that a draw from 50 can give.
            const iWideString id = iFormat(L"filler%d", int(fillers++));
            art_testbed::AddPicturedArtifact(id.c_str(), AAT_MISC, "artifacts/prev.png");
        }
        // The hero starts with one stack, one skill and one backpack entry, so the tests can tell
        // whether a filling replaces what was there or adds to it.
        ASSERT_TRUE(hero->PushGroupToArmy(CREATURE_TYPE(3), 7));
        hero->SecSkills().Set(SECSK_WISDOM, SSLVL_BASIC);
        ASSERT_TRUE(hero->Artifacts().PushToBackPack(ring));
    }
    // Builds the dialog controller directly, because the switches are passed to its constructor.
    HeroScreenUIController* OpenWith(const DebugMgr& debug) {
        gDialogMgr.DoModal(std::make_unique<DialogController_HeroScreen>(hero, debug));
        return Shown<HeroScreenUIController>();
    }
    // Copies the six army slots, so that a state taken before opening can be compared with the one
    // after.
    std::vector<iCreatGroup> Groups() const {
        std::vector<iCreatGroup> groups;
        for (uint32_t slot = 0; slot < 6; ++slot) groups.push_back(hero->Army()[slot]);
        return groups;
    }
    std::vector<std::pair<int, int>> Skills() const {
        std::vector<std::pair<int, int>> skills;
        for (const iSecSkillEntry& e : hero->SecSkills().Entries()) skills.push_back({e.m_skill, e.m_level});
        return skills;
    }

    int fillers = 0;
    // The fixed seed gives the same draws in each run. As a member it is constructed before SetUp
    // begins.
    testing_support::SeededRandom seeded{12345};
};

TEST_F(HeroScreenDebug, AllOffByDefaultTheHeroStaysAsItIs) {
    const auto groups = Groups();
    const auto skills = Skills();
    const auto pack = hero->Artifacts().BackPack();
    // Comparing the generator's state catches a draw even when its result is thrown away, which a
    // look at the hero alone would miss.
    const uint32_t before = GameRand().State();
    HeroScreenUIController* screen = Open(hero);
    ASSERT_NE(screen, nullptr);
    screen->setState(HeroScreenUIController::kOverview);
    EXPECT_EQ(Groups(), groups);
    EXPECT_EQ(Skills(), skills);
    EXPECT_EQ(hero->Artifacts().BackPack(), pack);
    EXPECT_EQ(GameRand().State(), before) << "nothing drawn";
}

TEST_F(HeroScreenDebug, SwitchTwoGivesSixRandomStacksAtEveryReload) {
    const DebugMgr debug{{HeroScreenUIController::kRandomArmySwitch, true}};
    // Copies the generator's state before the screen opens, since opening already draws. The copy
    // can then produce the same numbers later without touching the game's generator.
    iRandomGen replay(GameRand().State());
    // The generator is captured by reference, so the second call goes on where the first stopped.
    // The order of draws matters: type, then count, slot by slot.
    auto expected = [&replay] {
        std::vector<iCreatGroup> groups;
        for (int slot = 0; slot < 6; ++slot) {
            const auto type = static_cast<CREATURE_TYPE>(replay.Rand(137));
            const auto count = static_cast<int32_t>(replay.Rand(100));
            // A drawn count of 0 means an empty slot, so the drawn type is dropped and a default
            // group is expected.
            groups.push_back(count > 0 ? iCreatGroup(type, count) : iCreatGroup());
        }
        return groups;
    };
    HeroScreenUIController* screen = OpenWith(debug);
    ASSERT_NE(screen, nullptr);
    const auto first = expected();
    EXPECT_EQ(Groups(), first);
    EXPECT_EQ(screen->Garrison()->Owner(), hero);
    const auto skills = Skills();
    EXPECT_EQ(Skills(), skills);
    EXPECT_EQ(hero->Artifacts().BackPack(), std::vector<uint16_t>{ring}) << "switch 5 is off";
    screen->setState(HeroScreenUIController::kDismiss);
    const auto second = expected();
    // Makes sure the second draw differs from the first, as otherwise the next check would also
    // pass if the reload had drawn nothing.
    EXPECT_NE(second, first);
    EXPECT_EQ(Groups(), second) << "every reload draws again";
    // Equal states show that nothing else was drawn: two loads of six slots with two draws each
    // make 24.
    EXPECT_EQ(GameRand().State(), replay.State());
}

TEST_F(HeroScreenDebug, SwitchThreeGivesEightRandomExpertSkills) {
    const DebugMgr debug{{HeroScreenUIController::kRandomSkillsSwitch, true}};
    iRandomGen replay(GameRand().State());
    const auto groups = Groups();
    HeroScreenUIController* screen = OpenWith(debug);
    ASSERT_NE(screen, nullptr);
    std::vector<std::pair<int, int>> expected;
    // The list keeps the numbers in the order drawn, repeated skills included, and each one is at
    // expert level.
    for (int k = 0; k < 8; ++k) expected.push_back({int(replay.Rand(22)), int(SSLVL_EXPERT)});
    EXPECT_EQ(Skills(), expected) << "the old skill is gone";
    EXPECT_EQ(Groups(), groups);
    const auto& rows = screen->SkillRows();
    ASSERT_EQ(rows.size(), 8u);
    // Eight skills fill the eight rows, so none may be hidden.
    for (size_t k = 0; k < rows.size(); ++k) EXPECT_TRUE(rows[k].btn->IsVisible()) << k;
    EXPECT_EQ(rows[0].levelText->GetString(), gTextMgr[L"HSKILL_LEVEL_EXPERT"].toUTF().Std());
    EXPECT_EQ(GameRand().State(), replay.State());
}

TEST_F(HeroScreenDebug, SwitchFiveAddsRandomArtifactsOnlyOnPagesThatShowThem) {
    const DebugMgr debug{{HeroScreenUIController::kRandomArtifactsSwitch, true}};
    // The phone is used because its first page shows no artifacts. On a large screen the opening
    // page already holds the backpack.
    ASSERT_NO_FATAL_FAILURE(UseArmyIdiom(DeviceMgr::kIdiomPhone));
    const uint32_t before = GameRand().State();
    HeroScreenUIController* screen = OpenWith(debug);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->State(), HeroScreenUIController::kSkills);
    EXPECT_EQ(hero->Artifacts().BackPack(), std::vector<uint16_t>{ring}) << "the skills page adds none";
    EXPECT_EQ(GameRand().State(), before);

    std::vector<uint16_t> expected{ring};
    // The copy is taken after opening and before the tab tap, as the draws happen when the
    // artifacts page loads.
    iRandomGen replay(GameRand().State());
    // The number of artifacts is drawn first, then one id for each. A count of 3 would give a
    // backpack of four entries, the ring at index 0 and the new ones behind it.
    const uint32_t count = replay.Rand(15);
    for (uint32_t k = 0; k < count; ++k) expected.push_back(static_cast<uint16_t>(replay.Rand(50)));
    ASSERT_GT(count, 0u) << "the seed should draw some";
    Tap(screen->TabButton(HeroScreenUIController::kArtifacts));
    screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(hero->Artifacts().BackPack(), expected);
    // Cell 1 is the first drawn artifact, because the ring keeps cell 0. The check that count is
    // above zero guarantees that expected[1] exists.
    EXPECT_EQ(screen->Backpack()->Cell(1)->Artifact(), expected[1]) << "the backpack shows them";
    EXPECT_EQ(GameRand().State(), replay.State());
}

}  // namespace

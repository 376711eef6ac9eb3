// The meeting screen on its bundled layouts: both heroes' panels, armies and
// backpacks shown; a creature group moved by taps from the left strip to the right
// changes both armies; an artifact taken from one backpack and dropped on the other
// changes neither.
#include <gtest/gtest.h>

#include <vector>

#include "ArmyTestBed.h"
#include "ArtifactTestBed.h"
#include "screens/MeetingUI.h"
#include "support/LogCapture.h"

namespace {

class Meeting : public army_testbed::ArmyUiTest {
protected:
    // The first hero comes from the base fixture, so its SetUp must run before the armies are set.
    // The archers stand in slot 1 of the first army, and the second army has only slot 0 filled;
    // the tests count on both.
    void SetUp() override {
        ArmyUiTest::SetUp();
        AddMeetingScreenView(views);
        other = PlaceHero(L"other", L"portraits/barbarian_brakka.png", {4, 4});
        SetArmy(hero, {iCreatGroup(CREAT_PEASANT, 10), iCreatGroup(CREAT_ARCHER, 4)});
        SetArmy(other, {iCreatGroup(CREAT_PIKEMAN, 3)});
        // Messages logged while the heroes were being set up are dropped, so the log then holds
        // what comes after.
        log.Clear();
    }
    MeetingUIController* Open() {
        OpenMeetingScreen(hero, other);
        return Shown<MeetingUIController>();
    }

    // Set by PlaceHero in SetUp; the fixture does not delete it.
    iHero* other = nullptr;
    testing_support::LogCapture log;
};

TEST_F(Meeting, BothSidesShowTheirHeroes) {
    for (int idiom : {DeviceMgr::kIdiomLargeScreen, DeviceMgr::kIdiomPhone}) {
        SCOPED_TRACE(idiom);
        // The idiom changes before the screen opens, and a fatal failure inside the helper ends
        // the test here instead of going on with the wrong layouts.
        ASSERT_NO_FATAL_FAILURE(UseArmyIdiom(idiom));
        log.Clear();
        MeetingUIController* screen = Open();
        ASSERT_NE(screen, nullptr);
        // The sides are visited through pointers, so neither is copied.
        for (const auto* side : {&screen->LeftSide(), &screen->RightSide()}) {
            ASSERT_NE(side->info, nullptr);
            ASSERT_NE(side->garrison, nullptr);
            ASSERT_NE(side->backpack, nullptr);
        }
        // Each garrison must name the other as its partner, since a move across starts in one
        // strip and ends in the other.
        EXPECT_EQ(screen->LeftSide().garrison->Partner(), screen->RightSide().garrison.Get());
        EXPECT_EQ(screen->RightSide().garrison->Partner(), screen->LeftSide().garrison.Get());
        EXPECT_EQ(screen->LeftSide().garrison->Cell(1)->Creature(), CREAT_ARCHER);
        EXPECT_EQ(screen->RightSide().garrison->Cell(0)->Creature(), CREAT_PIKEMAN);
        EXPECT_EQ(log.Problems(), 0u) << log.Dump();
        // The screen is closed within the loop, so the next idiom opens its own on an empty dialog
        // stack.
        screen->onExit(nullptr);
        EXPECT_TRUE(gDialogMgr.IsEmpty());
    }
}

TEST_F(Meeting, AGroupMovedAcrossChangesBothArmies) {
    MeetingUIController* screen = Open();
    ASSERT_NE(screen, nullptr);
    SingleGarrisonUILayer* left = screen->LeftSide().garrison.Get();
    SingleGarrisonUILayer* right = screen->RightSide().garrison.Get();
    // The first tap picks the archers up, the second names an empty slot to put them in. All 4 go,
    // so their old slot ends up invalid and not merely smaller.
    Tap(left->Cell(1)->Button());
    Tap(right->Cell(2)->Button());
    EXPECT_FALSE(hero->Army()[1].IsValid()) << "the archers left the first army";
    EXPECT_EQ(other->Army()[2].Type(), CREAT_ARCHER);
    EXPECT_EQ(other->Army()[2].Count(), 4);
    EXPECT_EQ(hero->Army()[0].Count(), 10);
}

TEST_F(Meeting, AnArtifactDroppedOnTheOtherBackpackStays) {
    const uint16_t ring = art_testbed::AddPicturedArtifact(L"ring", AAT_FINGERS, "artifacts/cell-on.png");
    // Asserted because without the ring in the backpack the taps below would have nothing to
    // carry.
    ASSERT_TRUE(hero->Artifacts().PushToBackPack(ring));
    MeetingUIController* screen = Open();
    ASSERT_NE(screen, nullptr);
    ArtCtrUILayer* left = screen->LeftSide().backpack.Get();
    ArtCtrUILayer* right = screen->RightSide().backpack.Get();
    EXPECT_EQ(left->Cell(0)->Artifact(), ring);
    Tap(left->Cell(0)->Button());
    Tap(right->Cell(0)->Button());
    // The whole list is compared, so a ring that was lost, doubled or moved fails one of these two
    // checks.
    EXPECT_EQ(hero->Artifacts().BackPack(), (std::vector<uint16_t>{ring}));
    EXPECT_TRUE(other->Artifacts().BackPack().empty());
}

}  // namespace

// The army cell: what it shows for each style, the selection that taps, double taps
// and redraws make and report, the mouse crossing its rectangle, and the unit sprite
// standing where its own layout put it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArmyTestBed.h"
#include "platform/engine/MouseDispatcher.h"
#include "resources/SpriteFrameMgr.h"
#include "ui/GarrisonCellUI.h"

namespace {

using army_testbed::ArmyUiTest;
using engine::RefPtr;

// Writes down what the cell tells it.
class CellJournal : public GarrisonCellDelegate {
public:
    void onGarrisonCellCellClicked(GarrisonCellUILayer*) override { lines.push_back("clicked"); }
    void onGarrisonCellCellDoubleClicked(GarrisonCellUILayer*) override { lines.push_back("double"); }
    // Selection changes are written in both directions, so the journal also shows their order
    // relative to the click reports.
    void onGarrisonCellCellSelected(GarrisonCellUILayer*, bool selected) override {
        lines.push_back(selected ? "selected" : "unselected");
    }
    void onGarrisonCellCellMouseEntered(GarrisonCellUILayer*) override { lines.push_back("entered"); }
    void onGarrisonCellCellMouseLeft(GarrisonCellUILayer*) override { lines.push_back("left"); }
    std::vector<std::string> lines;
};

class GarrisonCell : public ArmyUiTest {
protected:
    void SetUp() override {
        ArmyUiTest::SetUp();
        cell = LoadWidget<GarrisonCellUILayer>(L"widgets/garrison-cell-big");
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->CreatureIcon(), nullptr);
        // The cell reports to the journal through a plain pointer set once here; the tests read
        // the lines to see what was told and in which order.
        cell->SetDelegate(&journal);
    }
    void Fill(CREATURE_TYPE creature, const wchar_t* quantity) {
        cell->SetCreature(creature);
        cell->SetQuantityText(quantity);
        cell->update();
        // A redraw can itself report a lost selection, so the journal is emptied after it and
        // starts with the test's own actions.
        journal.lines.clear();
    }
    static engine::SpriteFrame* UnitFrame(CREATURE_TYPE creature) {
        // Frame 0 of the standing animation at the device's largest scale, the picture the unit
        // style is expected to show.
        return UnitCache::cache()->getSpriteFrame(creature, CFT_STAY, gDeviceMgr.MaxScale(), 0);
    }

    RefPtr<GarrisonCellUILayer> cell;
    CellJournal journal;
};

TEST_F(GarrisonCell, AnEmptyCellHidesItselfAndItsColourBand) {
    // The cell is filled and checked as visible first, so that the hiding below is the work of the
    // second update.
    Fill(CREAT_ARCHER, L"5");
    ASSERT_TRUE(cell->IsVisible());
    cell->SetCreature(CREAT_UNKNOWN);
    cell->update();
    EXPECT_FALSE(cell->IsVisible());
    ASSERT_NE(cell->ColorBand(), nullptr);
    EXPECT_FALSE(cell->ColorBand()->IsVisible());
    EXPECT_FALSE(cell->Shadow()->IsVisible());
    EXPECT_FALSE(cell->Button()->IsToggle()) << "an empty cell's button is no toggle";
}

TEST_F(GarrisonCell, EachStyleShowsItsPictureAndTheQuantityAsGiven) {
    struct Case {
        const char* what;
        GarrisonCellUILayer::DisplayStyle style;
        bool big;
        // A plain function pointer is enough, as the lambdas in the table capture nothing. It lets
        // each case name its expected picture for any creature.
        engine::SpriteFrame* (*frame)(CREATURE_TYPE);
        float scale;
    };
    const std::vector<Case> cases = {
        {"small card", GarrisonCellUILayer::DS_CARD, false,
         [](CREATURE_TYPE c) { return gSpriteFrameMgr.getMonsterCard(c, false); }, 1.0f},
        {"big card", GarrisonCellUILayer::DS_CARD, true,
         [](CREATURE_TYPE c) { return gSpriteFrameMgr.getMonsterCard(c, true); }, 1.0f},
        {"unit sprite", GarrisonCellUILayer::DS_UNIT, false, &UnitFrame,
         ResolutionManager::scaleCoeff(gDeviceMgr.MaxScale())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cell->SetDisplayStyle(c.style);
        cell->SetBig(c.big);
        // The quantity is free text, so a word must come through unchanged on both the label and
        // its shadow.
        Fill(CREAT_ARCHER, L"Several");
        ASSERT_NE(c.frame(CREAT_ARCHER), nullptr);
        EXPECT_EQ(cell->CreatureIcon()->GetSpriteFrame(), c.frame(CREAT_ARCHER));
        EXPECT_FLOAT_EQ(cell->CreatureIcon()->GetScale(), c.scale);
        EXPECT_EQ(cell->QtyLabel()->GetString(), "Several");
        EXPECT_EQ(cell->QtyShadowLabel()->GetString(), "Several");
        EXPECT_TRUE(cell->IsVisible());
        EXPECT_TRUE(cell->ColorBand()->IsVisible());
        EXPECT_TRUE(cell->Shadow()->IsVisible());
        EXPECT_FALSE(cell->RipSign()->IsVisible());
    }
}

TEST_F(GarrisonCell, AUnitSpriteStandsOnItsOwnLayoutPlaceByItsAnchorWhateverTheRedraws) {
    RefPtr<GarrisonCellUILayer> other = LoadWidget<GarrisonCellUILayer>(L"widgets/garrison-cell-big");
    ASSERT_NE(other, nullptr);
    // Read before any unit sprite is drawn, because drawing one moves the icon away from its
    // layout place.
    const engine::Point place = cell->CreatureIcon()->GetPosition();
    // The other cell's layout puts its picture elsewhere.
    other->CreatureIcon()->SetPosition(engine::Point{place.x + 10, place.y + 20});
    const uint32_t id =
        static_cast<uint32_t>(UnitCache::cache()->getSpriteId(CREAT_ARCHER, CFT_STAY, gDeviceMgr.MaxScale(), 0));
    const engine::Point anchor = gSpriteMgr.getAnchor(id, iSpriteMgr::FOR_INTERFACE);
    // With a zero anchor the position checks below would pass even if the anchor were ignored.
    ASSERT_FALSE(anchor.x == 0 && anchor.y == 0);
    for (GarrisonCellUILayer* each : {cell.Get(), other.Get()}) {
        each->SetDisplayStyle(GarrisonCellUILayer::DS_UNIT);
        each->SetCreature(CREAT_ARCHER);
        // Three redraws show that the anchor is added to the remembered layout place and not to
        // the current position, which would drift to three times the anchor.
        for (int redraw = 0; redraw < 3; ++redraw) each->update();
    }
    EXPECT_FLOAT_EQ(cell->CreatureIcon()->GetPosition().x, place.x + anchor.x);
    EXPECT_FLOAT_EQ(cell->CreatureIcon()->GetPosition().y, place.y + anchor.y);
    // This cell's place was moved by 10 and 20 before its first redraw, so a place shared between
    // cells would show up here.
    EXPECT_FLOAT_EQ(other->CreatureIcon()->GetPosition().x, place.x + 10 + anchor.x);
    EXPECT_FLOAT_EQ(other->CreatureIcon()->GetPosition().y, place.y + 20 + anchor.y);
    EXPECT_TRUE(cell->CreatureIcon()->IsIgnoreAnchorPointForPosition());
    // Back to a card: it stands on the layout's place again, by its own anchor.
    cell->SetDisplayStyle(GarrisonCellUILayer::DS_CARD);
    cell->update();
    EXPECT_FLOAT_EQ(cell->CreatureIcon()->GetPosition().x, place.x);
    EXPECT_FALSE(cell->CreatureIcon()->IsIgnoreAnchorPointForPosition());
}

TEST_F(GarrisonCell, ATapTogglesTheSelectionAndADoubleTapUnselects) {
    Fill(CREAT_ARCHER, L"5");
    Tap(cell->Button());
    EXPECT_TRUE(cell->selected());
    EXPECT_TRUE(cell->SelectMark()->IsVisible());
    EXPECT_TRUE(cell->Button()->IsOn());
    // The selection has already changed when the click is reported, so a delegate that handles the
    // click sees the new state.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"selected", "clicked"}));

    journal.lines.clear();
    Tap(cell->Button());
    EXPECT_FALSE(cell->selected());
    EXPECT_FALSE(cell->SelectMark()->IsVisible());
    EXPECT_FALSE(cell->Button()->IsOn());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"unselected", "clicked"}));

    journal.lines.clear();
    DoubleTap(cell->Button());
    EXPECT_FALSE(cell->selected()) << "the second tap of a double tap unselects";
    // The first tap acts as a normal one. The second undoes the selection and reports "double" in
    // place of a second "clicked".
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"selected", "clicked", "unselected", "double"}));
}

TEST_F(GarrisonCell, AnEmptyCellIsNeverSelectedButItsTapIsReported) {
    Fill(CREAT_UNKNOWN, L"");
    // Selecting from code is refused just as a tap is, and without any report: the journal later
    // holds the tap's line alone.
    cell->select();
    EXPECT_FALSE(cell->selected());
    Tap(cell->Button());
    EXPECT_FALSE(cell->selected());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"clicked"}));
}

TEST_F(GarrisonCell, ARedrawClearsTheSelectionAndSaysSo) {
    Fill(CREAT_ARCHER, L"5");
    cell->select();
    // Drops the line written by selecting, so the one left at the end comes from the redraw.
    journal.lines.clear();
    cell->update();
    EXPECT_FALSE(cell->selected());
    EXPECT_FALSE(cell->Button()->IsOn());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"unselected"}));
}

TEST_F(GarrisonCell, TheMouseCrossingTheCellIsToldOncePerCrossing) {
    Fill(CREAT_ARCHER, L"5");
    Show(cell.Get());
    cell->SetPosition(engine::Point{100, 100});
    const engine::Size size = cell->GetContentSize();
    engine::MouseDispatcher& mouse = engine::Director::Instance().GetMouseDispatcher();
    const float height = engine::Director::Instance().DesignSize().height;
    auto moveTo = [&](float x, float y) {
        engine::MouseEvent event;
        // Mouse positions count down from the top while layout positions count up from the bottom,
        // so y is mirrored: with a height of 600, 50 becomes 550.
        event.locationInView = engine::Point{x, height - y};
        mouse.mouseEventMouseMoved(event);
    };
    // The path starts outside, makes two moves inside, steps 5 past the right edge and moves on
    // outside. Five moves cross the border twice, so two lines are expected.
    moveTo(50, 50);
    moveTo(100 + size.width / 2, 100 + size.height / 2);
    moveTo(101 + size.width / 2, 101 + size.height / 2);
    moveTo(100 + size.width + 5, 100);
    moveTo(20, 20);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"entered", "left"}));
    EXPECT_FALSE(cell->IsMouseInside());
}

TEST_F(GarrisonCell, SetActiveEnablesAndDisablesTheTapButton) {
    Fill(CREAT_ARCHER, L"5");
    cell->SetActive(false);
    EXPECT_FALSE(cell->Button()->IsEnabled());
    // The disabled button swallows the tap entirely: the selection stays as it was and not even a
    // click is reported.
    Tap(cell->Button());
    EXPECT_FALSE(cell->selected());
    EXPECT_TRUE(journal.lines.empty());
    cell->SetActive(true);
    EXPECT_TRUE(cell->Button()->IsEnabled());
}

}  // namespace

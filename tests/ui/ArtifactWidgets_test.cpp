// The artifact cell and the backpack container on their bundled layouts: a cell shows
// its artifact's picture and toggles its selection, tells its delegate and swaps with
// a ready receiver; a double press explains an artifact and does nothing on an empty
// cell; the container pages its list (an exact multiple gets one more, empty page),
// keeps its page on a shorter list, answers the selection's index in the whole list
// and reports its cells' presses as its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArmyTestBed.h"
#include "ArtifactTestBed.h"
#include "support/LogCapture.h"
#include "ui/ArtCellUI.h"
#include "ui/ArtCtrUI.h"
#include "ui/MessageDialogs.h"

namespace {

using art_testbed::RecordingArtDelegate;
using engine::RefPtr;

// Drives a lone artifact cell and the paged container through simulated taps, comparing pictures,
// selection, page numbers and the delegate's calls with worked-out values. SetUp fills arts with
// ids from the catalogue, Cell and Backpack load a widget and hang it on the running screen, and
// First cuts a list from arts. The recording delegate keeps calls in order and the tests compare
// the whole list, so they clear it between steps. The log must be cleared after set-up, or
// messages from the base fixture would count against a test.
class ArtifactWidgets : public army_testbed::ArmyUiTest {
protected:
    void SetUp() override {
        ArmyUiTest::SetUp();
        // Twenty is more than one page of sixteen, which leaves four artifacts for the second
        // page. Odd and even ids get different frames, so arts[0] and arts[1] can be told apart by
        // picture.
        for (int i = 0; i < 20; ++i) {
            const std::wstring id = L"trinket" + std::to_wstring(i);
            arts.push_back(art_testbed::AddPicturedArtifact(id.c_str(), AAT_MISC,
                                                            i % 2 ? "artifacts/cell-on.png" : "artifacts/next.png"));
        }
        log.Clear();
    }
    RefPtr<ArtCellUILayer> Cell() {
        RefPtr<ArtCellUILayer> cell = LoadWidget<ArtCellUILayer>(L"widgets/art-cell");
        // A failed load has already been recorded by LoadWidget; the guard lets the null reach the
        // test's own assertion instead of being put on the screen.
        if (cell) Show(cell.Get());
        return cell;
    }
    RefPtr<ArtCtrUILayer> Backpack() {
        RefPtr<ArtCtrUILayer> ctr = LoadWidget<ArtCtrUILayer>(L"widgets/art-ctr");
        if (ctr) Show(ctr.Get());
        return ctr;
    }
    // Copies the first n ids in order. n must stay within arts, twenty after SetUp, because the
    // end iterator is formed without a check.
    std::vector<uint16_t> First(size_t n) const { return {arts.begin(), arts.begin() + std::ptrdiff_t(n)}; }

    std::vector<uint16_t> arts;
    RecordingArtDelegate delegate;
    testing_support::LogCapture log;
};

TEST_F(ArtifactWidgets, ACellShowsItsArtifactAndTogglesItsSelection) {
    RefPtr<ArtCellUILayer> cell = Cell();
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->Button(), nullptr);
    cell->updateArtifact(arts[1]);
    EXPECT_TRUE(cell->Icon()->IsVisible());
    EXPECT_EQ(cell->Icon()->GetSpriteFrame(), ArtCellUILayer::ArtifactPicture(arts[1]));
    EXPECT_NE(cell->Icon()->GetSpriteFrame(), ArtCellUILayer::ArtifactPicture(arts[0]));
    EXPECT_TRUE(cell->Button()->IsToggle());
    // -1 means nothing is selected. A lone cell answers 0 once it is ready, as if it were a list
    // of one.
    EXPECT_EQ(cell->selectedCell(), -1);
    Tap(cell->Button());
    EXPECT_TRUE(cell->isReadyToSend());
    EXPECT_EQ(cell->selectedCell(), 0);
    // The cell is still selected here, so this update shows that changing the artifact also drops
    // the selection.
    cell->updateArtifact(ArtCellUILayer::kEmpty);
    EXPECT_FALSE(cell->isReadyToSend()) << "a new artifact starts unselected";
    EXPECT_FALSE(cell->Icon()->IsVisible());
    EXPECT_FALSE(cell->Highlight()->IsVisible());
    Tap(cell->Button());
    EXPECT_TRUE(cell->isReadyToSend()) << "an empty cell toggles like any other";
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST_F(ArtifactWidgets, ACellTellsItsDelegateAndSwapsWithTheFirstReadyReceiver) {
    RefPtr<ArtCellUILayer> a = Cell(), b = Cell(), c = Cell();
    ASSERT_TRUE(a && b && c);
    for (ArtCellUILayer* cell : {a.Get(), b.Get(), c.Get()}) {
        cell->delegate = &delegate;
        cell->updateArtifact(arts[0]);
    }
    delegate.Name(a.Get(), "a");
    delegate.Name(b.Get(), "b");
    delegate.Name(c.Get(), "c");
    // b stands first in the list but is never tapped, so it is not ready; the swap must pass over
    // it and reach c.
    a->receivers = {b.Get(), c.Get()};
    Tap(c->Button());
    Tap(a->Button());
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"pressed c", "ready c", "pressed a", "ready a", "swapped a c"}));
    delegate.calls.clear();
    Tap(a->Button());
    // Deselecting checks the receivers as well. The delegate moves nothing and c is still
    // selected, so the same swap is reported again.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"pressed a", "not ready a", "swapped a c"}));
    EXPECT_FALSE(a->Highlight()->IsVisible());
}

TEST_F(ArtifactWidgets, ADoublePressExplainsAnArtifactAndNothingOnAnEmptyCell) {
    RefPtr<ArtCellUILayer> cell = Cell();
    ASSERT_NE(cell, nullptr);
    cell->updateArtifact(ArtCellUILayer::kEmpty);
    DoubleTap(cell->Button());
    EXPECT_TRUE(gDialogMgr.IsEmpty());
    cell->updateArtifact(arts[1]);
    DoubleTap(cell->Button());
    auto* glyph = Shown<DialogView_Glyph>();
    ASSERT_NE(glyph, nullptr);
    const iArtT* art = ItemMgr().ArtifactMgr()[arts[1]];
    EXPECT_EQ(glyph->TitleLabel()->GetString(), art->Name().toUTF().Std());
    EXPECT_EQ(glyph->TextLabel()->GetString(), art->Desc().toUTF().Std());
    EXPECT_EQ(glyph->IconSprite()->GetSpriteFrame(), ArtCellUILayer::ArtifactPicture(arts[1]));
}

TEST_F(ArtifactWidgets, TheBackpackPagesItsListWithOneMorePageForAFullOne) {
    RefPtr<ArtCtrUILayer> ctr = Backpack();
    ASSERT_NE(ctr, nullptr);
    ASSERT_EQ(ctr->realCells(), 16);
    struct Case {
        size_t count;
        int lastPage;
    };
    // The last page is count / 16 in whole numbers: 15 gives 0, while 16 and 17 both give 1. For
    // 16 that page is empty, for 17 it holds one artifact.
    for (const Case& c : {Case{0, 0}, Case{15, 0}, Case{16, 1}, Case{17, 1}}) {
        SCOPED_TRACE(c.count);
        ctr->updateCtr(First(c.count));
        EXPECT_EQ(ctr->LastPage(), c.lastPage);
        // Three steps are more than any case needs, so the surplus ones test that paging stops at
        // the end; the loop back does the same for page 0.
        for (int i = 0; i < 3; ++i) ctr->onNextPage(nullptr);
        EXPECT_EQ(ctr->Page(), c.lastPage) << "paging stops at the last page";
        const size_t onLast = c.count - size_t(c.lastPage) * 16;
        for (int i = 0; i < 16; ++i) {
            // With 17 artifacts onLast is 1: cell 0 expects arts[16] and cells 1 to 15 expect the
            // empty id 0xFFFF.
            const uint16_t expected = size_t(i) < onLast ? arts[size_t(c.lastPage) * 16 + size_t(i)] : 0xFFFF;
            EXPECT_EQ(ctr->Cell(i)->Artifact(), expected) << "cell " << i;
        }
        for (int i = 0; i < 3; ++i) ctr->onPrevPage(nullptr);
        EXPECT_EQ(ctr->Page(), 0);
    }
}

TEST_F(ArtifactWidgets, AShorterListKeepsThePageAndTheSelectionCountsInTheWholeList) {
    RefPtr<ArtCtrUILayer> ctr = Backpack();
    ASSERT_NE(ctr, nullptr);
    ctr->updateCtr(First(20));
    ctr->onNextPage(nullptr);
    ASSERT_EQ(ctr->Page(), 1);
    Tap(ctr->Cell(2)->Button());
    // Cell 2 of page 1 is entry 1 * 16 + 2 = 18 of the whole list.
    EXPECT_EQ(ctr->selectedCell(), 18);
    EXPECT_TRUE(ctr->isReadyToSend());
    ctr->updateCtr(First(5));
    EXPECT_EQ(ctr->Page(), 1) << "the page stays";
    EXPECT_EQ(ctr->selectedCell(), -1) << "a new list starts unselected";
    // Page 1 starts at entry 16, past the five that remain, so its sixteen cells are empty until
    // the page is turned back.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(ctr->Cell(i)->Artifact(), 0xFFFF);
    ctr->onPrevPage(nullptr);
    EXPECT_EQ(ctr->Cell(4)->Artifact(), arts[4]);
}

TEST_F(ArtifactWidgets, TheBackpackReportsItsCellsPressesAsItsOwn) {
    RefPtr<ArtCtrUILayer> ctr = Backpack();
    RefPtr<ArtCellUILayer> worn = Cell();
    ASSERT_TRUE(ctr && worn);
    ctr->delegate = &delegate;
    worn->delegate = &delegate;
    delegate.Name(ctr.Get(), "backpack");
    delegate.Name(worn.Get(), "worn");
    ctr->receivers = {worn.Get()};
    worn->receivers = {ctr.Get()};
    worn->updateArtifact(arts[0]);
    ctr->updateCtr(First(3));
    Tap(ctr->Cell(1)->Button());
    // A container's cell yields no "pressed" entry, just the change of state under the container's
    // name. worn is not ready yet, so no swap follows.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"ready backpack"}));
    delegate.calls.clear();
    Tap(worn->Button());
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"pressed worn", "ready worn", "swapped worn backpack"}));
    delegate.calls.clear();
    // The empty space repeats the container's state and checks its receivers.
    ctr->onEmptySpacePress(nullptr);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"ready backpack", "swapped backpack worn"}));
    delegate.calls.clear();
    // The second tap on this cell deselects it, yet worn is still ready, so the swap is reported
    // after "not ready".
    Tap(ctr->Cell(1)->Button());
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"not ready backpack", "swapped backpack worn"}));
    EXPECT_FALSE(ctr->Cell(1)->isReadyToSend());
}

}  // namespace

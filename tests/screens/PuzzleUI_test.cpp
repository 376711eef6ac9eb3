// The puzzle map: its generator, the share of pieces the opened obelisks remove, the
// order they go in (the piece over the treasure last, the same order every opening)
// and the bundled screen fading exactly that many pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/GameState.h"
#include "platform/engine/RefPtr.h"
#include "platform/render/Image.h"
#include "platform/render/OffscreenRenderer.h"
#include "screens/PuzzleUI.h"
#include "support/RecordingGame.h"
#include "ui/UiTestBed.h"

namespace {

// Pins the arithmetic behind the puzzle screen first, calling its free functions and generator
// directly with hand-worked values, then checks that the real screen agrees. The fixture prepares
// a small world with a treasure, opens a fresh screen for a given share of obelisks and turns the
// fading sprites into piece indices, so that two openings can be compared. The last test lets the
// fades run out and reads colours from a rendered picture.
constexpr size_t kNone = static_cast<size_t>(-1);

TEST(PuzzleRandom, FollowsItsRecurrenceAndItsTwoSpecialArguments) {
    PuzzleRandom random;
    EXPECT_EQ(random.myrandom(0), 0u);
    EXPECT_EQ(random.State(), 1u) << "n = 0 leaves the state alone";
    // The expected values are computed here independently, in unsigned 32-bit arithmetic that
    // wraps. From state 1 the first step gives 2745024, whose upper half is 41, so myrandom(7)
    // must return 41 % 7 = 6. The loop would drift at once if the earlier call with 0 had advanced
    // the state.
    uint32_t state = 1;
    for (int i = 0; i < 50; ++i) {
        state = state * 214013u + 2531011u;
        const uint32_t v = (state >> 16) & 0x7fffu;
        EXPECT_EQ(random.myrandom(7), v % 7) << i;
    }
    // A state whose next value is the largest 15-bit one.
    random.Seed(0);
    // Searches for a seed whose next output is 0x7fff. Only that output tells the two behaviours
    // apart: taken modulo 0x7fff it would come back as 0.
    uint32_t seed = 0;
    while ((((seed * 214013u + 2531011u) >> 16) & 0x7fffu) != 0x7fffu) ++seed;
    random.Seed(seed);
    EXPECT_EQ(random.myrandom(0x7fff), 0x7fffu) << "the raw value, not taken modulo";
}

TEST(PuzzleRemoval, TheOpenedShareOfThePieces) {
    struct Case {
        size_t pieces;
        uint32_t opened, total;
        size_t removed;
    };
    // The share is pieces * opened / total, rounded down: 30 * 2 / 5 = 12. One opened obelisk of
    // 40 would round to 0 but still removes one piece; a total of 0 removes none, and 9 opened of
    // 5 is capped at all 30.
    const Case cases[] = {{30, 2, 5, 12}, {30, 1, 40, 1}, {30, 0, 40, 0}, {30, 3, 0, 0},
                          {30, 5, 5, 30}, {30, 9, 5, 30}, {0, 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pieces << " " << c.opened << "/" << c.total);
        EXPECT_EQ(PuzzleRemovalCount(c.pieces, c.opened, c.total), c.removed);
    }
}

TEST(PuzzleOrder, TheNearestPieceGoesLastAndTheRestAreShuffledTheSameEachTime) {
    const std::vector<size_t> order = PuzzlePieceOrder(30, 17, 12 * 9);
    ASSERT_EQ(order.size(), 30u);
    EXPECT_EQ(order[0], 17u) << "first in the list, so the last to fade";
    EXPECT_EQ(std::set<size_t>(order.begin(), order.end()).size(), 30u) << "a permutation";
    EXPECT_EQ(PuzzlePieceOrder(30, 17, 12 * 9), order);
    EXPECT_NE(PuzzlePieceOrder(30, 17, 5 * 9), order) << "another treasure, another order";
    // The first entry is left out because it is the fixed nearest piece; the other 29 must not be
    // in ascending order.
    std::vector<size_t> sorted(order.begin() + 1, order.end());
    EXPECT_FALSE(std::is_sorted(sorted.begin(), sorted.end()));
    // No nearest piece: the list keeps its own first piece.
    EXPECT_EQ(PuzzlePieceOrder(30, kNone, 12 * 9)[0], 0u);
    EXPECT_TRUE(PuzzlePieceOrder(0, kNone, 1).empty());
}

TEST(PuzzleNearest, TheFirstPieceNearerThanEveryEarlierOneWithinTheBound) {
    const engine::Point treasure{100, 100};
    // Pieces 1 and 2 both lie 10 from the treasure; a later piece must be strictly nearer to win,
    // so index 1 stays.
    EXPECT_EQ(NearestPuzzlePiece({{0, 0}, {90, 100}, {110, 100}, {500, 500}}, treasure), 1u) << "the first of a tie";
    // Both points are about 19900 away, beyond the bound, so the result is the same as for an
    // empty list.
    EXPECT_EQ(NearestPuzzlePiece({{20000, 0}, {0, 20000}}, treasure), kNone);
    EXPECT_EQ(NearestPuzzlePiece({}, treasure), kNone);
}

class PuzzleScreen : public ui_testbed::BundledUiTest {
protected:
    void SetUp() override {
        ResetGameState();
        BundledUiTest::SetUp();
        ASSERT_TRUE(game.World().InitMap(20, 20));
        game.World().setUltimateArtifact(iPoint(6, 9), 0);
    }
    void TearDown() override {
        BundledUiTest::TearDown();
        ResetGameState();
    }
    // The pieces faded by a fresh screen, as indices into its pieces.
    std::vector<size_t> Faded(uint32_t opened, uint32_t total) {
        DialogController_Puzzle model(opened, total);
        engine::RefPtr<PuzzleUIController> view = engine::MakeRef<PuzzleUIController>(model);
        EXPECT_NE(view->ReloadNode(), nullptr);
        // Indices are gathered in the order of Removed(), not of Pieces(), so comparing two
        // results also compares the fading order. Pieces are matched by sprite pointer.
        std::vector<size_t> out;
        for (engine::Sprite* piece : view->Removed()) {
            const auto& pieces = view->Pieces();
            for (size_t i = 0; i < pieces.size(); ++i)
                if (pieces[i].Get() == piece) out.push_back(i);
            // No frame has run since the screen was built, so a running action shows that the fade
            // has been started, not that it has finished.
            EXPECT_NE(piece->NumberOfRunningActions(), 0u);
        }
        // Left for the caller to read, so it is meaningful only after a call to Faded.
        pieceCount = view->Pieces().size();
        return out;
    }

    testing_support::RecordingGame game;
    engine::RefPtr<engine::Scene> host = engine::MakeRef<engine::Scene>();
    size_t pieceCount = 0;
};

TEST_F(PuzzleScreen, FadesTheOpenedShareTheSamePiecesEachOpening) {
    const std::vector<size_t> two = Faded(2, 5);
    ASSERT_EQ(pieceCount, 32u);
    // Integer division: 64 / 5 gives 12.
    EXPECT_EQ(two.size(), 32u * 2 / 5);
    EXPECT_EQ(Faded(2, 5), two) << "the same pieces in the same order";
    const std::vector<size_t> three = Faded(3, 5);
    // The larger share is 32 * 3 / 5 = 19 pieces, and its first 12 must be those of the smaller
    // one.
    EXPECT_TRUE(std::equal(two.begin(), two.end(), three.begin())) << "a larger share fades the same ones first";
    EXPECT_EQ(Faded(1, 40).size(), 1u);
    EXPECT_TRUE(Faded(4, 0).empty()) << "a map without obelisks";
    EXPECT_EQ(Faded(5, 5).size(), 32u);
}

TEST_F(PuzzleScreen, TheFadedPiecesLeaveTheirPlacesUncovered) {
    std::string why;
    auto offscreen = render::OffscreenRenderer::Create(&why);
    if (!offscreen) GTEST_SKIP() << "no off-screen EGL display on this machine: " << why;
    engine::Director::Instance().SetDesignSize(engine::Size{800, 600});
    DialogController_Puzzle model(2, 5);
    engine::RefPtr<PuzzleUIController> view = engine::MakeRef<PuzzleUIController>(model);
    engine::RefPtr<engine::Layer> root = view->ReloadNode();
    ASSERT_NE(root, nullptr);
    ASSERT_FALSE(view->Removed().empty());
    Run(host.Get());
    host->AddChild(root.Get());
    for (int i = 0; i < 90; ++i) Frame();  // past the one-second fades
    const render::Rgba background{0, 0, 0, 255};
    const auto picture = offscreen->Render(*host, 800, 600, background);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(render::WritePng(std::string(VD_TEST_OUTPUT_DIR) + "/screens/puzzle-pc.png", *picture));
    // Samples the pixel at the middle of a node's rectangle. Node coordinates run bottom up and
    // image rows top down, so a centre at height 100 is read from row 600 - 1 - 100 = 499.
    auto centreColour = [&](const engine::Node& node) {
        const engine::Rect r = node.ScreenRect();
        const uint8_t* p = picture->At(static_cast<int>(r.origin.x + r.size.width / 2),
                                       picture->height - 1 - static_cast<int>(r.origin.y + r.size.height / 2));
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> piece = {0x6a, 0x5a, 0x3a};
    size_t covered = 0;
    for (const auto& p : view->Pieces()) covered += centreColour(*p) == piece ? 1 : 0;
    // With 2 of 5 obelisks opened, 12 of the 32 pieces are gone and 20 must still show the exact
    // piece colour. A piece only partly faded would blend with what lies behind it and not match.
    EXPECT_EQ(covered, view->Pieces().size() - view->Removed().size());
    for (engine::Sprite* gone : view->Removed()) EXPECT_NE(centreColour(*gone), piece);
}

}  // namespace

/*
 * Exercises the iMapT grid: sizing, bounds checks, cell layout, copying and the handing over of
 * its storage. Init sets the size and gives every cell its default value, whether the storage is
 * new, reused or adopted. ReleaseCells and AdoptCells move that storage from one grid to another,
 * which saves an allocation when the sizes agree. A refused size or adoption must leave an empty
 * grid that can be initialised again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

#include "core/MapT.h"

namespace {

// A cell type whose default value is not zero, as the battle distance cells are.
struct Marked {
    uint8_t a = 0xFF;
    uint8_t b = 0xFF;
};

TEST(MapT, NewGridIsEmptyAndRefusesEveryPosition) {
    iMapT<uint8_t> map;
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetWidth(), 0);
    EXPECT_EQ(map.GetHeight(), 0);
    EXPECT_FALSE(map.IsValidPos(0, 0));
}

TEST(MapT, InitValueInitialisesEveryCell) {
    iMapT<Marked> marks;
    ASSERT_TRUE(marks.Init(11, 9));
    // Dirties one cell, so the second Init with the same size has something to reset.
    marks.GetAt(3, 4).a = 7;
    ASSERT_TRUE(marks.Init(11, 9)) << "refilled in place";
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 11; ++x) {
            EXPECT_EQ(marks.GetAt(x, y).a, 0xFF) << x << "," << y;
            EXPECT_EQ(marks.GetAt(x, y).b, 0xFF) << x << "," << y;
        }
    }
    iMapT<int> ints(3, 2);
    EXPECT_EQ(ints.GetAt(2, 1), 0);
}

TEST(MapT, PositionsOutsideIncludingNegativeAreRefused) {
    const iMapT<uint8_t> map(11, 9);
    struct Case {
        int x, y;
        bool inside;
    };
    // With 11 columns and 9 rows the last valid cell is (10, 8). INT32_MIN is there for bounds
    // checks that do arithmetic on the coordinate.
    for (const Case& c : {Case{0, 0, true}, Case{10, 8, true}, Case{11, 0, false}, Case{0, 9, false},
                          Case{-1, 0, false}, Case{0, -1, false}, Case{INT32_MIN, 4, false}}) {
        EXPECT_EQ(map.IsValidPos(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

TEST(MapT, CellsAreStoredRowByRow) {
    iMapT<uint8_t> map(4, 3);
    map.SetAt(1, 2, 42);
    // The index is x + y * width, here 1 + 2 * 4 = 9.
    EXPECT_EQ(map.GetPtr()[1 + 2 * 4], 42);
}

TEST(MapT, CopyTakesSizeAndCells) {
    iMapT<uint8_t> src(5, 2);
    src.FillMem(2);
    src.SetAt(4, 1, 0);
    iMapT<uint8_t> copy(1, 1);
    ASSERT_TRUE(copy.Init(src));
    EXPECT_EQ(copy.GetWidth(), 5);
    EXPECT_EQ(copy.GetHeight(), 2);
    EXPECT_EQ(copy.GetAt(0, 0), 2);
    EXPECT_EQ(copy.GetAt(4, 1), 0);
    src.SetAt(0, 0, 9);
    EXPECT_EQ(copy.GetAt(0, 0), 2) << "the copy owns its own cells";
    // Init from itself must not clear or free the cells before it has read them.
    ASSERT_TRUE(copy.Init(copy)) << "copying onto itself keeps the cells";
    EXPECT_EQ(copy.GetAt(4, 1), 0);
}

TEST(MapT, RefusedSizesLeaveAnEmptyGrid) {
    iMapT<uint8_t> map(3, 3);
    // The product of two INT32_MAX does not fit 32 bits, so that size has to be refused rather
    // than wrapped to a small one.
    for (const auto& size : {std::pair{-1, 5}, std::pair{5, -1}, std::pair{INT32_MAX, INT32_MAX}}) {
        // Each refusal starts from a filled grid, to show that the old cells are dropped too.
        map.Init(3, 3);
        EXPECT_FALSE(map.Init(size.first, size.second)) << size.first << " x " << size.second;
        EXPECT_TRUE(map.IsEmpty());
        EXPECT_FALSE(map.IsValidPos(0, 0));
    }
    map.Init(3, 3);
    map.Cleanup();
    EXPECT_TRUE(map.IsEmpty());
}

TEST(MapT, ReleasedCellsAreAdoptedByTheNextGridOfThatSize) {
    iMapT<Marked> first(11, 9);
    Marked* storage = first.GetPtr();
    ASSERT_NE(storage, nullptr);
    // Marks cell (5, 5); the check at the end proves that Init cleared the adopted storage.
    storage[5 * 11 + 5].a = 3;
    std::unique_ptr<Marked[]> cells = first.ReleaseCells();
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_FALSE(first.IsValidPos(0, 0));
    EXPECT_EQ(first.GetPtr(), nullptr);

    iMapT<Marked> second;
    second.AdoptCells(std::move(cells), 11, 9);
    ASSERT_TRUE(second.Init(11, 9));
    EXPECT_EQ(second.GetPtr(), storage) << "no new storage for the same size";
    EXPECT_EQ(second.GetAt(5, 5).a, 0xFF) << "Init still value-initialises";
}

TEST(MapT, AdoptingNothingOrABadSizeLeavesAnEmptyGrid) {
    struct Case {
        const char* name;
        bool cells;
        int32_t width;
        int32_t height;
    };
    // Each row has one thing wrong. The last asks for 2^28 cells, which still fits an int32_t but
    // is over the grid's own limit.
    const Case cases[] = {
        {"no storage", false, 11, 9},
        {"zero width", true, 0, 9},
        {"negative height", true, 11, -1},
        {"too many cells", true, 1 << 14, 1 << 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iMapT<uint8_t> map(3, 3);
        map.AdoptCells(c.cells ? std::make_unique<uint8_t[]>(99) : nullptr, c.width, c.height);
        EXPECT_TRUE(map.IsEmpty());
        EXPECT_EQ(map.GetPtr(), nullptr);
        ASSERT_TRUE(map.Init(11, 9));
        EXPECT_EQ(map.GetAt(10, 8), 0);
    }
}

}  // namespace

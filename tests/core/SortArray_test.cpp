// The sorted array: insertion order among equal keys, and keys wider than 32 bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/SortArray.h"

namespace {

TEST(SortArray, EqualKeysKeepTheirOrderOfInsertion) {
    iSortArray<std::string> array;
    EXPECT_TRUE(array.Insert("five", 5));
    EXPECT_TRUE(array.Insert("three", 3));
    EXPECT_TRUE(array.Insert("nine", 9));
    EXPECT_TRUE(array.Insert("five again", 5));
    EXPECT_TRUE(array.Insert("four", 4));
    ASSERT_EQ(array.Size(), 5u);
    const char* expected[] = {"three", "four", "five", "five again", "nine"};
    for (size_t i = 0; i < array.Size(); ++i) EXPECT_EQ(array.Value(i), expected[i]) << i;
    EXPECT_EQ(array.Key(0), 3);
    EXPECT_EQ(array.Last().key, 9);
}

TEST(SortArray, WideKeysThatAgreeInTheirLow32BitsStayApart) {
    // Two addresses 4 GiB apart must not compare equal, as they would cut to 32 bits.
    iSortArray<int, uint64_t> array;
    const uint64_t low = 0x0000000100001000ull;
    const uint64_t high = 0x0000000200001000ull;
    array.Insert(2, high);
    array.Insert(1, low);
    array.Insert(0, 0x1000ull);
    ASSERT_EQ(array.Size(), 3u);
    EXPECT_EQ(array.Value(0), 0);
    EXPECT_EQ(array.Value(1), 1);
    EXPECT_EQ(array.Value(2), 2);
    EXPECT_EQ(array.Key(2), high);
    EXPECT_TRUE(array.RemoveValue(1));
    EXPECT_EQ(array.Key(1), high);
}

TEST(SortArray, ContainsFindsEveryKeyAndNoOther) {
    iSortArray<int> array;
    EXPECT_FALSE(array.Contains(0));
    for (int key : {8, 2, 5, 5, 11}) array.Insert(key * 10, key);
    for (int key = 0; key <= 12; ++key) {
        const bool present = key == 2 || key == 5 || key == 8 || key == 11;
        EXPECT_EQ(array.Contains(key), present) << key;
    }
    // A wide key is looked up whole, not by its low 32 bits.
    iSortArray<int, uint64_t> wide;
    wide.Insert(1, 0x0000000100001000ull);
    EXPECT_TRUE(wide.Contains(0x0000000100001000ull));
    EXPECT_FALSE(wide.Contains(0x0000000200001000ull));
    EXPECT_FALSE(wide.Contains(0x1000ull));
}

}  // namespace

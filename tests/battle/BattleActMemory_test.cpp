// The memory of battle acts: blocks handed out again by size class, each thread's own
// lists, blocks given back on another thread, and a thread's blocks passed on when it
// ends.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "battle/BattleActMemory.h"

namespace {

// A size no act of the battle tests takes, so that other tests' blocks stay out of the
// way: the largest class the lists keep.
constexpr size_t kOddSize = iBattleActMemory::MAX_BLOCK - 3;

TEST(BattleActMemory, BlocksOfEverySizeAreWritableAndComeBackByClass) {
    // Every size up to the largest kept, and one past it, is whole and aligned.
    std::vector<std::pair<void*, size_t>> taken;
    for (size_t size : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{100},
                        iBattleActMemory::MAX_BLOCK, iBattleActMemory::MAX_BLOCK + 1, size_t{4000}}) {
        void* block = iBattleActMemory::Take(size);
        ASSERT_NE(block, nullptr) << size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
        std::memset(block, 0xA5, size);
        taken.emplace_back(block, size);
    }
    for (const auto& [block, size] : taken) iBattleActMemory::Give(block, size);
    iBattleActMemory::Give(nullptr, 16);  // nothing to give

    if (!iBattleActMemory::Pooled()) GTEST_SKIP() << "every block comes from the heap in this build";
    // Sizes of one class share blocks, last given first taken.
    void* first = iBattleActMemory::Take(40);
    void* second = iBattleActMemory::Take(40);
    iBattleActMemory::Give(first, 40);
    iBattleActMemory::Give(second, 40);
    EXPECT_EQ(iBattleActMemory::Take(33), second);
    EXPECT_EQ(iBattleActMemory::Take(48), first);
    iBattleActMemory::Give(first, 48);
    iBattleActMemory::Give(second, 33);
}

TEST(BattleActMemory, ABlockGivenOnAnotherThreadServesThatThread) {
    if (!iBattleActMemory::Pooled()) GTEST_SKIP() << "every block comes from the heap in this build";
    void* block = nullptr;
    std::thread([&block] { block = iBattleActMemory::Take(kOddSize); }).join();
    ASSERT_NE(block, nullptr);
    iBattleActMemory::Give(block, kOddSize);
    EXPECT_EQ(iBattleActMemory::Take(kOddSize), block);
    iBattleActMemory::Give(block, kOddSize);
}

TEST(BattleActMemory, AThreadWhoseFirstCallGivesKeepsTheBlock) {
    if (!iBattleActMemory::Pooled()) GTEST_SKIP() << "every block comes from the heap in this build";
    void* block = iBattleActMemory::Take(kOddSize);
    ASSERT_NE(block, nullptr);
    // The thread's first call opens its own lists; the block must land there and be
    // handed out again, not lost.
    void* again = nullptr;
    std::thread([block, &again] {
        iBattleActMemory::Give(block, kOddSize);
        again = iBattleActMemory::Take(kOddSize);
        iBattleActMemory::Give(again, kOddSize);
    }).join();
    EXPECT_EQ(again, block);
}

TEST(BattleActMemory, AnEndedThreadsBlocksServeTheNextThread) {
    if (!iBattleActMemory::Pooled()) GTEST_SKIP() << "every block comes from the heap in this build";
    void* given = nullptr;
    std::thread([&given] {
        given = iBattleActMemory::Take(kOddSize);
        iBattleActMemory::Give(given, kOddSize);
    }).join();
    // A new thread's own lists are empty: its first block of the class is the one the
    // ended thread left.
    void* taken = nullptr;
    std::thread([&taken] {
        taken = iBattleActMemory::Take(kOddSize);
        iBattleActMemory::Give(taken, kOddSize);
    }).join();
    EXPECT_EQ(taken, given);
}

}  // namespace

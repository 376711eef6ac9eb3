#include "battle/BattleActMemory.h"

#include <mutex>

namespace {

// Under the address sanitizer every block comes from the heap, so that a touch of a
// dropped act is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr size_t kGrain = 16;
constexpr size_t kClasses = iBattleActMemory::MAX_BLOCK / kGrain;

struct FreeBlock {
    FreeBlock* next;
};

struct FreeLists {
    std::mutex mutex;
    FreeBlock* heads[kClasses] = {};
};

// Never destroyed: an act may be dropped while static objects are destroyed.
FreeLists& Lists() {
    static FreeLists* lists = new FreeLists;
    return *lists;
}

// The size class of a block size; sizes 1 to MAX_BLOCK.
size_t ClassOf(size_t size) {
    return (size - 1) / kGrain;
}

}  // namespace

void* iBattleActMemory::Take(size_t size) {
    if (size == 0) size = 1;
    if (!kPooled || size > MAX_BLOCK) return ::operator new(size);
    const size_t cls = ClassOf(size);
    FreeLists& lists = Lists();
    {
        std::lock_guard lock(lists.mutex);
        if (FreeBlock* block = lists.heads[cls]) {
            lists.heads[cls] = block->next;
            return block;
        }
    }
    return ::operator new((cls + 1) * kGrain);
}

void iBattleActMemory::Give(void* block, size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (!kPooled || size > MAX_BLOCK) {
        ::operator delete(block);
        return;
    }
    const size_t cls = ClassOf(size);
    FreeLists& lists = Lists();
    std::lock_guard lock(lists.mutex);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = lists.heads[cls];
    lists.heads[cls] = free;
}

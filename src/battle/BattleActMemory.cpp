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

// Each thread's own lists, taken from and given to without a lock; the shared lists
// only stock them. Plain data, so that it stays usable after the thread's destructors
// ran (acts dropped by static destructors): from then on the shared lists serve.
struct LocalLists {
    FreeBlock* heads[kClasses];
    bool open;     // watched and not closed: the lists serve without further checks
    bool watched;  // the thread's end hands the lists back
    bool closed;   // the lists were handed back
};

thread_local LocalLists t_local;

// Hands a thread's blocks to the shared lists when the thread ends.
struct LocalWatch {
    bool armed = false;
    ~LocalWatch() {
        FreeLists& lists = Lists();
        std::lock_guard lock(lists.mutex);
        for (size_t cls = 0; cls < kClasses; ++cls) {
            while (FreeBlock* block = t_local.heads[cls]) {
                t_local.heads[cls] = block->next;
                block->next = lists.heads[cls];
                lists.heads[cls] = block;
            }
        }
        t_local.closed = true;
        t_local.open = false;
    }
};

thread_local LocalWatch t_watch;

// The thread's lists, or null once they were handed back.
LocalLists* Local() {
    LocalLists& local = t_local;
    if (local.closed) return nullptr;
    if (!local.watched) {
        local.watched = true;
        // The first use of the watch registers its destructor for this thread.
        t_watch.armed = true;
        local.open = true;
    }
    return &local;
}

// The size class of a block size; sizes 1 to MAX_BLOCK.
size_t ClassOf(size_t size) {
    return (size - 1) / kGrain;
}

// A pooled size whose block the thread's own lists hold: the case of nearly every act.
// Sizes 1 to MAX_BLOCK: 0 wraps round and takes the long way.
bool Quick(size_t size) {
    return kPooled && size - 1 < iBattleActMemory::MAX_BLOCK && t_local.open;
}

// The thread's own list of the size; Quick(size) must hold.
FreeBlock*& QuickHead(size_t size) {
    return t_local.heads[ClassOf(size)];
}

}  // namespace

bool iBattleActMemory::Pooled() {
    return kPooled;
}

void* iBattleActMemory::Take(size_t size) {
    if (Quick(size)) {
        FreeBlock*& head = QuickHead(size);
        if (FreeBlock* block = head) {
            head = block->next;
            return block;
        }
    }
    return TakeSlow(size);
}

void iBattleActMemory::Give(void* block, size_t size) noexcept {
    if (block && Quick(size)) {
        FreeBlock*& head = QuickHead(size);
        auto* free = static_cast<FreeBlock*>(block);
        free->next = head;
        head = free;
        return;
    }
    GiveSlow(block, size);
}

void* iBattleActMemory::TakeSlow(size_t size) {
    if (size == 0) size = 1;
    if (!kPooled || size > MAX_BLOCK) return ::operator new(size);
    const size_t cls = ClassOf(size);
    if (LocalLists* local = Local()) {
        if (FreeBlock* block = local->heads[cls]) {
            local->heads[cls] = block->next;
            return block;
        }
    }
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

void iBattleActMemory::GiveSlow(void* block, size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (!kPooled || size > MAX_BLOCK) {
        ::operator delete(block);
        return;
    }
    const size_t cls = ClassOf(size);
    auto* free = static_cast<FreeBlock*>(block);
    if (LocalLists* local = Local()) {
        free->next = local->heads[cls];
        local->heads[cls] = free;
        return;
    }
    FreeLists& lists = Lists();
    std::lock_guard lock(lists.mutex);
    free->next = lists.heads[cls];
    lists.heads[cls] = free;
}

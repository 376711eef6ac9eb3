// The memory of battle acts and of their short lists of targets. A battle makes and
// drops acts at every step; their blocks go back to free lists by size and are handed
// out again, so that a running battle does not ask the heap for memory at each act.
// Blocks larger than MAX_BLOCK bytes come from the heap as usual. Each thread keeps
// free lists of its own, used without a lock; a block may be given back on another
// thread than the one it was taken on. A thread's lists go to lists shared by every
// thread (under a lock) when it ends, and the shared ones serve a thread whose own are
// empty. No list is ever given back to the heap: together they only ever hold as many
// blocks as the most acts alive at once.
#pragma once

#include <cstddef>
#include <new>

class iBattleActMemory {
public:
    static constexpr size_t MAX_BLOCK = 256;

    // A block of at least size bytes, aligned for any object.
    static void* Take(size_t size);
    // A block Take gave for the same size.
    static void Give(void* block, size_t size) noexcept;
    // Whether blocks are kept for reuse: not under the address sanitizer, which must
    // see every block come from the heap and go back to it.
    static bool Pooled();

private:
    // Take and Give when the thread's own lists cannot serve at once; kept out of the
    // quick path, which then needs no registers saved.
    [[gnu::noinline]] static void* TakeSlow(size_t size);
    [[gnu::noinline]] static void GiveSlow(void* block, size_t size) noexcept;
};

// A standard allocator over the act memory, for the containers inside acts.
template <class T>
class iActAllocator {
public:
    using value_type = T;

    iActAllocator() = default;
    template <class U>
    iActAllocator(const iActAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        if (n > MaxCount()) throw std::bad_array_new_length();
        return static_cast<T*>(iBattleActMemory::Take(n * sizeof(T)));
    }
    void deallocate(T* block, size_t n) noexcept { iBattleActMemory::Give(block, n * sizeof(T)); }

    template <class U>
    bool operator==(const iActAllocator<U>&) const noexcept {
        return true;
    }

private:
    static constexpr size_t MaxCount() { return size_t(-1) / sizeof(T); }
};

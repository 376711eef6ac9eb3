// What the computer player's searches cost: the distance-map floods and the heroes'
// path plans it asks for, counted and timed. The benchmark of whole computer days reads
// the shares; the game itself never looks at them. One clock read on each side of a
// search is small beside the search.
#pragma once

#include <chrono>
#include <cstdint>

struct iAiSearchStats {
    uint64_t floods = 0;
    uint64_t floodNs = 0;
    // Of them, the danger maps' (one per enemy hero at a rebuild) and the area scores'.
    uint64_t dangerFloods = 0;
    uint64_t areaFloods = 0;
    // Retreats looked for by the battle AI.
    uint64_t escapes = 0;
    uint64_t paths = 0;
    uint64_t pathNs = 0;

    static iAiSearchStats& Instance();
    void Reset() { *this = iAiSearchStats(); }
};

// Adds the time of its scope to one of the counters.
class iScopedSearchTimer {
public:
    iScopedSearchTimer(uint64_t& count, uint64_t& nanoseconds)
        : m_nanoseconds(nanoseconds), m_start(std::chrono::steady_clock::now()) {
        ++count;
    }
    ~iScopedSearchTimer() {
        const auto spent = std::chrono::steady_clock::now() - m_start;
        m_nanoseconds += static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count());
    }
    iScopedSearchTimer(const iScopedSearchTimer&) = delete;
    iScopedSearchTimer& operator=(const iScopedSearchTimer&) = delete;

private:
    uint64_t& m_nanoseconds;
    std::chrono::steady_clock::time_point m_start;
};

// The debug switches: 34 one-byte switches compiled in with fixed values. Nothing
// changes them while the program runs; readers test a switch by its number.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

class DebugMgr {
public:
    static constexpr int kSwitchCount = 34;

    // The compiled-in values: on are 12, 15, 16, 21, 22, 25, 29 and 30.
    constexpr DebugMgr() : m_switches{} {
        for (int on : {12, 15, 16, 21, 22, 25, 29, 30}) m_switches[on] = 1;
    }
    // The compiled-in values with some switches set otherwise, for a local instance in
    // a test (numbers outside 0..33 are ignored).
    constexpr DebugMgr(std::initializer_list<std::pair<int, bool>> overrides) : DebugMgr() {
        for (const auto& [n, on] : overrides)
            if (n >= 0 && n < kSwitchCount) m_switches[n] = on ? 1 : 0;
    }

    // False for a number outside 0..33.
    constexpr bool IsOn(int n) const { return n >= 0 && n < kSwitchCount && m_switches[n] != 0; }
    constexpr bool operator[](int n) const { return IsOn(n); }

    constexpr bool IsAnyDebug() const {
        for (uint8_t s : m_switches)
            if (s) return true;
        return false;
    }

private:
    uint8_t m_switches[kSwitchCount];
};

extern const DebugMgr gDebugMgr;

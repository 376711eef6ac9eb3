// Further skills: one signed amount per FURTHER_SKILLS value, and the four primary
// skills (the first four further skills) on their own. Heroes, artifacts,
// ownerable constructions and hero prototypes carry them; a worn artifact or an owned
// construction adds its set to its hero's or player's.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/Enums.h"

class iFurtSkills {
public:
    iFurtSkills() = default;

    // The caller keeps the skill within 0 .. FSK_COUNT - 1.
    int32_t& operator[](int skill) { return m_values[skill]; }
    const int32_t& operator[](int skill) const { return m_values[skill]; }
    // 0 for a skill outside the table.
    int32_t Value(int skill) const { return skill >= 0 && skill < FSK_COUNT ? m_values[skill] : 0; }

    void Reset() { m_values.fill(0); }
    bool IsZero() const {
        for (int32_t v : m_values)
            if (v != 0) return false;
        return true;
    }

    // Sums stop at the ends of the 32-bit range rather than wrap: every amount comes
    // from a file of the player's or of the game data.
    static int32_t Sum(int64_t a, int64_t b) {
        return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
    }
    iFurtSkills& operator+=(const iFurtSkills& other) {
        for (int i = 0; i < FSK_COUNT; ++i) m_values[i] = Sum(m_values[i], other.m_values[i]);
        return *this;
    }
    iFurtSkills& operator-=(const iFurtSkills& other) {
        for (int i = 0; i < FSK_COUNT; ++i) m_values[i] = Sum(m_values[i], -int64_t{other.m_values[i]});
        return *this;
    }
    iFurtSkills operator+(const iFurtSkills& other) const { return iFurtSkills(*this) += other; }
    iFurtSkills operator-() const {
        iFurtSkills negated;
        for (int i = 0; i < FSK_COUNT; ++i) negated.m_values[i] = Sum(0, -int64_t{m_values[i]});
        return negated;
    }
    bool operator==(const iFurtSkills&) const = default;

private:
    std::array<int32_t, FSK_COUNT> m_values{};
};

// Attack, defence, power and knowledge (PRSKILL_TYPE order).
struct iPrSkills {
    std::array<int32_t, PRSKILL_COUNT> values{};
    bool operator==(const iPrSkills&) const = default;
};

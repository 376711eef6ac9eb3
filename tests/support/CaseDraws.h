// The draws of randomised test cases: a generator of their own, apart from the game's,
// so that the cases neither move the game's state nor change when it does.
#pragma once

#include <cstdint>

namespace testing_support {

struct CaseDraws {
    uint32_t state;

    // A draw below n from 15 bits of the next state.
    uint32_t Next(uint32_t n) { return (Step() & 0x7FFFu) % n; }
    // A draw below n from the next state's top 16 bits.
    uint32_t Next16(uint32_t n) { return Step() % n; }

private:
    uint32_t Step() {
        state = state * 1103515245u + 12345u;
        return state >> 16;
    }
};

}  // namespace testing_support

// The linear congruential generator of the game and of the sound effects. The
// order of draws is part of the rules: never put two draws in one expression.
#pragma once

#include <cstdint>

class iRandomGen {
public:
    explicit constexpr iRandomGen(uint32_t seed = 1) : m_state(seed) {}

    // One draw: a value from 0 to 32767.
    uint32_t Rand() {
        m_state = m_state * 214013u + 2531011u;
        return (m_state >> 16) & 0x7FFFu;
    }
    // A draw below n: the value modulo n, the value itself for n of 32767; 0 for n of 0
    // without a draw.
    uint32_t Rand(uint32_t n) {
        if (n == 0) return 0;
        const uint32_t v = Rand();
        return n == 0x7FFFu ? v : v % n;
    }

    uint32_t State() const { return m_state; }
    void SetState(uint32_t state) { m_state = state; }

private:
    uint32_t m_state;
};

// The sound generator: drawn only by random sound choices, so they never change the
// course of a game. 1 at start.
extern iRandomGen gRand;

// The game generator. Its state belongs to the world, which seeds it when a game is
// loaded and stores it in saved games.
iRandomGen& GameRand();

// Puts the game and sound generators in a known state for the test and restores
// them afterwards.
#pragma once

#include <cstdint>

#include "core/Random.h"

namespace testing_support {

class SeededRandom {
public:
    explicit SeededRandom(uint32_t gameSeed = 1, uint32_t soundSeed = 1)
        : m_savedGame(GameRand().State()), m_savedSound(gRand.State()) {
        GameRand().SetState(gameSeed);
        gRand.SetState(soundSeed);
    }
    ~SeededRandom() {
        GameRand().SetState(m_savedGame);
        gRand.SetState(m_savedSound);
    }
    SeededRandom(const SeededRandom&) = delete;
    SeededRandom& operator=(const SeededRandom&) = delete;

private:
    uint32_t m_savedGame;
    uint32_t m_savedSound;
};

}  // namespace testing_support

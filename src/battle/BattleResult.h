// The outcome of a finished battle: who won, how, and what the winner earned. The
// sides read it when they apply the outcome to the world, the result dialog shows it.
#pragma once

#include <cstdint>

class iCastle;
class iBattleMember;

struct iBattleResult {
    // How the loser left the field; STANDSTILL: neither side could beat the other, and
    // the battle ends with no winner and no loser.
    enum Kind : int32_t {
        DESTROYED = 0,
        RETREATED = 1,
        SURRENDERED = 2,
        STANDSTILL = 3,
    };

    int32_t winnerSide = 0;  // 1 the assaulter won, 2 the defender won, 0 nobody
    int32_t resultKind = DESTROYED;
    iCastle* castle = nullptr;  // where a retreating or surrendering hero goes
    int32_t cost = 0;           // gold a surrendering side pays the winner
    iBattleMember* loser = nullptr;
    iBattleMember* winner = nullptr;
    int32_t winnerLosses = 0;    // creatures
    int32_t loserLosses = 0;     // creatures
    int32_t loserHitPoints = 0;  // the winner raises skeletons from it
    int32_t experience = 0;
};

/*
 * Fills the neighbour, tail and pair-step tables once, at the first Get, with the pair steps read
 * out of the other two.
 */
#include "battle/BattleCells.h"

const iBattleCells& iBattleCells::Get() {
    static const iBattleCells table;
    return table;
}

iBattleCells::iBattleCells() : neb{}, tail{}, pairStep{} {
    for (int32_t y = 0; y < BATTLE_FIELD_H; ++y) {
        for (int32_t x = 0; x < BATTLE_FIELD_W; ++x) {
            const int32_t c = y * BATTLE_FIELD_W + x;
            for (uint32_t k = 0; k < HEX_NEB_COUNT; ++k) neb[c][k] = Index(HexNeb({x, y}, k));
            for (uint8_t f = 0; f < 2; ++f) tail[c][f] = Index({x + TAIL_OFFSET[f], y});
        }
    }
    // Steps taken from OFF lead back to OFF, so a chain of look-ups that leaves the field stays
    // off it.
    for (uint8_t& n : neb[OFF]) n = OFF;
    for (uint8_t& t : tail[OFF]) t = OFF;
    for (int32_t c = 0; c < COUNT; ++c) {
        for (uint8_t f = 0; f < 2; ++f) {
            for (uint32_t i = 0; i < 3; ++i) {
                // Facing 0 takes neighbours 0 to 2, facing 1 takes 3 to 5.
                const uint8_t head = neb[c][3u * f + i];
                const uint8_t back = head == OFF ? OFF : tail[head][f];
                pairStep[c][f][i] =
                    back == OFF ? PairStep{OFF, OFF, OFF} : PairStep{head, back, head < back ? head : back};
            }
        }
    }
}

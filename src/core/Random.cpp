/*
 * Holds the two separate generators, both started from seed 1.
 */
#include "core/Random.h"

iRandomGen gRand(1);

iRandomGen& GameRand() {
    static iRandomGen generator(1);
    return generator;
}

// The millisecond tick count the game seeds its random generator with.
#pragma once

#include <cstdint>

// (seconds - 100000000) x 1000 + microseconds / 1000 of the clock's time of day,
// modulo 2^32.
uint32_t GetTickCount();

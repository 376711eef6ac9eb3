/*
 * Converts the platform clock's time of day to a wrapping 32-bit millisecond count.
 */
#include "core/TickCount.h"

#include "platform/Clock.h"

uint32_t GetTickCount() {
    const platform::TimeOfDay now = platform::CurrentClock().Now();
    const int64_t ms = (now.seconds - 100000000) * 1000 + now.microseconds / 1000;
    return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

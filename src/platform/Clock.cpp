/*
 * Supplies the time from one of two sources. SystemClock asks the operating system on each call,
 * while ManualClock keeps a stored time that changes only when it is set or advanced.
 * CurrentClock() looks at one shared pointer and falls back to a static SystemClock when it is
 * null. SetClock() just swaps that pointer, without a lock, so an installed clock has to outlive
 * its use.
 */
#include "platform/Clock.h"

#include <chrono>

#include <sys/time.h>

namespace platform {

namespace {

Clock*& Installed() {
    static Clock* clock = nullptr;
    return clock;
}

}  // namespace

TimeOfDay SystemClock::Now() const {
    timeval tv{};
    ::gettimeofday(&tv, nullptr);
    return {static_cast<int64_t>(tv.tv_sec), static_cast<int64_t>(tv.tv_usec)};
}

std::tm SystemClock::LocalTime() const {
    const std::time_t t = static_cast<std::time_t>(Now().seconds);
    std::tm out{};
    ::localtime_r(&t, &out);
    return out;
}

double SystemClock::Monotonic() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::tm ManualClock::LocalTime() const {
    const std::time_t t = static_cast<std::time_t>(m_now.seconds);
    std::tm out{};
    ::gmtime_r(&t, &out);
    return out;
}

void ManualClock::SetLocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    m_now = {static_cast<int64_t>(::timegm(&tm)), 0};
}

void ManualClock::Advance(double seconds) {
    // The cast cuts towards zero, so half a millisecond is added away from zero first: 0.0006 s
    // becomes 1.1 and gives 1 ms, -0.0006 s gives -1 ms.
    AdvanceMilliseconds(static_cast<int64_t>(seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5)));
}

void ManualClock::AdvanceMilliseconds(int64_t ms) {
    int64_t micro = m_now.microseconds + ms * 1000;
    int64_t sec = m_now.seconds + micro / 1000000;
    micro %= 1000000;
    // The remainder of a negative number is negative, so a second is borrowed to keep microseconds
    // in 0 to 999999. One millisecond back from {10, 500} gives -500 here and ends as {9, 999500}.
    if (micro < 0) {
        micro += 1000000;
        --sec;
    }
    m_now = {sec, micro};
    // The wall clock may be set back; the monotonic clock never is.
    if (ms > 0) m_monotonic += static_cast<double>(ms) / 1000.0;
}

Clock& CurrentClock() {
    static SystemClock system;
    Clock* installed = Installed();
    return installed ? *installed : system;
}

void SetClock(Clock* clock) {
    Installed() = clock;
}

}  // namespace platform

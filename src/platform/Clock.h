// Time as the game sees it: the wall clock (time of day and local calendar time) and
// a monotonic clock for frame timing. Code asks CurrentClock(); tests install a
// ManualClock and move it by hand.
#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

// Seconds and microseconds since the epoch, as the C library's time of day gives them.
struct TimeOfDay {
    int64_t seconds = 0;
    int64_t microseconds = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeOfDay Now() const = 0;
    // The calendar time of Now() in the local time zone.
    virtual std::tm LocalTime() const = 0;
    // Seconds from an arbitrary origin; never goes back.
    virtual double Monotonic() const = 0;
};

class SystemClock final : public Clock {
public:
    TimeOfDay Now() const override;
    std::tm LocalTime() const override;
    double Monotonic() const override;
};

// Stands still until moved. Its local time is the UTC calendar time of its time of
// day, so a test gives the same file names in every time zone.
class ManualClock final : public Clock {
public:
    ManualClock() = default;
    explicit ManualClock(TimeOfDay now) : m_now(now) {}

    TimeOfDay Now() const override { return m_now; }
    std::tm LocalTime() const override;
    double Monotonic() const override { return m_monotonic; }

    void SetNow(TimeOfDay now) { m_now = now; }
    // Sets the time of day to a calendar time (taken as UTC), microseconds 0.
    void SetLocalTime(int year, int month, int day, int hour, int minute, int second);
    // Moves the time of day and, for a positive step, the monotonic clock.
    void Advance(double seconds);
    void AdvanceMilliseconds(int64_t ms);

private:
    TimeOfDay m_now;
    double m_monotonic = 0.0;
};

// The system clock unless a test installed another. The clock is not owned; pass
// nullptr to go back to the system clock.
Clock& CurrentClock();
void SetClock(Clock* clock);

}  // namespace platform

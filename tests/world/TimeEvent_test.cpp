/*
 * Checks on which days a timed event fires and for which players. IsConform is asked day by day
 * and the hits are compared as a list, so a day too many fails as well as a missing one. The
 * period table behind the repeats and the event's text key are checked directly.
 */
#include "world/TimeEvent.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The default mask 0x3F sets the six lowest player bits, so tests about days need not name a
// player.
iTimeEvent Event(uint32_t firstDay, EVENT_FREQ repeat, uint32_t mask = 0x3F) {
    iTimeEvent event;
    event.m_fTime = firstDay;
    event.m_repTime = repeat;
    event.m_playerMask = mask;
    return event;
}

// The days from 1 to last on which the event fires for the player.
std::vector<uint32_t> Days(const iTimeEvent& event, PLAYER_ID player, uint32_t last) {
    std::vector<uint32_t> out;
    for (uint32_t day = 1; day <= last; ++day)
        if (event.IsConform(player, day)) out.push_back(day);
    return out;
}

TEST(TimeEventTest, AnEventFiresOnItsFirstDayAndEveryPeriodAfter) {
    // The period is added to the first day: two weeks from day 3 gives 17 and 31. A month counts
    // as 28 days, so it gives 31, and the next one, 59, lies beyond the 40 days asked for.
    const struct {
        EVENT_FREQ repeat;
        std::vector<uint32_t> days;
    } rows[] = {
        {EFREQ_NEVER, {3}},
        {EFREQ_1DAY, {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                      22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40}},
        {EFREQ_3DAYS, {3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39}},
        {EFREQ_1WEEK, {3, 10, 17, 24, 31, 38}},
        {EFREQ_2WEEKS, {3, 17, 31}},
        {EFREQ_3WEEKS, {3, 24}},
        {EFREQ_1MONTH, {3, 31}},
    };
    for (const auto& row : rows) EXPECT_EQ(Days(Event(3, row.repeat), PID_RED, 40), row.days) << row.repeat;
}

TEST(TimeEventTest, OnlyThePlayersOfTheMaskAreMeant) {
    const iTimeEvent event = Event(1, EFREQ_NEVER, (1u << PID_GREEN) | (1u << PID_YELLOW));
    EXPECT_FALSE(event.IsConform(PID_RED, 1));
    EXPECT_TRUE(event.IsConform(PID_GREEN, 1));
    EXPECT_FALSE(event.IsConform(PID_BLUE, 1));
    EXPECT_TRUE(event.IsConform(PID_YELLOW, 1));
    EXPECT_FALSE(event.IsConform(PID_NEUTRAL, 1));
    // Player 40 lies outside the 32 bits of the mask and must be refused. Shifting a 32-bit value
    // that far is undefined in C++.
    EXPECT_FALSE(event.IsConform(static_cast<PLAYER_ID>(40), 1));
}

TEST(TimeEventTest, ARepeatOutsideTheTableNeverRepeats) {
    EXPECT_EQ(Days(Event(2, static_cast<EVENT_FREQ>(11)), PID_RED, 30), std::vector<uint32_t>{2});
    EXPECT_EQ(Days(Event(2, static_cast<EVENT_FREQ>(-3)), PID_RED, 30), std::vector<uint32_t>{2});
    // Needs an entry for each repeat below EFREQ_COUNT, or the loop would read past its end.
    const uint32_t periods[] = {0, 1, 2, 3, 4, 5, 6, 7, 14, 21, 28};
    for (int32_t f = 0; f < EFREQ_COUNT; ++f) EXPECT_EQ(iTimeEvent::PeriodDays(f), periods[f]);
    EXPECT_EQ(iTimeEvent::PeriodDays(EFREQ_COUNT), 0u);
}

TEST(TimeEventTest, TheTextIsKeyedByName) {
    iTimeEvent event;
    event.m_name = L"Harvest";
    EXPECT_EQ(event.TextKey(), iWideString(L"Time Event (Harvest)"));
}

}  // namespace

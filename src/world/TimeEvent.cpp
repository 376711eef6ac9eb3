/*
 * Decides whether an event is due for a player on a given day.
 */
#include "world/TimeEvent.h"

uint32_t iTimeEvent::PeriodDays(int32_t frequency) {
    static constexpr uint32_t kPeriod[EFREQ_COUNT] = {0, 1, 2, 3, 4, 5, 6, 7, 14, 21, 28};
    return frequency >= 0 && frequency < EFREQ_COUNT ? kPeriod[frequency] : 0;
}

bool iTimeEvent::IsConform(PLAYER_ID player, uint32_t day) const {
    if (player < 0 || player >= 32 || (m_playerMask & (1u << player)) == 0) return false;
    if (day < m_fTime) return false;
    if (day == m_fTime) return true;
    const uint32_t period = PeriodDays(m_repTime);
    // With first day 3 and period 14, days 3, 17 and 31 match; earlier days have returned, so the
    // subtraction cannot wrap.
    return period != 0 && (day - m_fTime) % period == 0;
}

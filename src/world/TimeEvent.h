// Timed events of a map: gifts of minerals for chosen players on chosen days, repeated
// at a fixed period, that may also force the kind of the next week. The world fires a
// player's due events when its turn begins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "core/MineralSet.h"
#include "core/WideString.h"

class iTimeEvent {
public:
    // Bits of the flags: the kinds of player the event is for.
    static constexpr uint32_t FOR_HUMANS = 1;
    static constexpr uint32_t FOR_COMPUTERS = 2;

    // The repeat period in days of each EVENT_FREQ; 0 for NEVER and for a value outside
    // the table.
    static uint32_t PeriodDays(int32_t frequency);

    // The player's bit is in the mask and the day is the first day, or a later day a
    // whole number of periods after it.
    bool IsConform(PLAYER_ID player, uint32_t day) const;
    // The key of its text among the map texts.
    iWideString TextKey() const { return iFormat(L"Time Event (%s)", m_name); }

    iWideString m_name;
    // Kept for writing back.
    iWideString m_text;
    iWideString m_caption;
    uint32_t m_playerMask = 0;  // bit p: PLAYER_ID p
    uint32_t m_fTime = 0;       // the first day
    int32_t m_repTime = EFREQ_NEVER;
    iMineralSet m_minerals;
    uint32_t m_flags = 0;
    // WEEK_AFFECT: 0 forces nothing, v forces week kind v - 1.
    int32_t m_weekAffect = WEEK_NOAFFECT;
    CREATURE_TYPE m_crType = CREAT_UNKNOWN;
};

// The map's timed events in reading order.
class iTimeEventMgr {
public:
    void Add(const iTimeEvent& event) { m_events.push_back(event); }
    size_t Count() const { return m_events.size(); }
    // idx below Count().
    const iTimeEvent& operator[](size_t idx) const { return m_events[idx]; }
    iTimeEvent& operator[](size_t idx) { return m_events[idx]; }
    void Cleanup() { m_events.clear(); }

private:
    std::vector<iTimeEvent> m_events;
};

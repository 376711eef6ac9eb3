/*
 * Answers questions about a header's player slots, prepares those slots for a new game and
 * supplies the orderings the map list sorts by. What a slot allows (its type mask) and what was
 * chosen for it (its type) are separate: HumanSlots counts the first, ReorderPlayers works from
 * the second. The name orderings share one three-way comparison.
 */
#include "world/MapHeader.h"

#include <algorithm>

int32_t iMapHeader::HumanSlots() const {
    return static_cast<int32_t>(
        std::count_if(m_players.begin(), m_players.end(), [](const iPlayerInfo& p) { return p.CanBeHuman(); }));
}

const iMapHeader::iPlayerInfo* iMapHeader::FindPlayer(PLAYER_ID id) const {
    // The result points into m_players, so it must not be kept across ReorderPlayers or a change
    // of the vector's size.
    for (const iPlayerInfo& info : m_players)
        if (info.m_id == id) return &info;
    return nullptr;
}

void iMapHeader::ReorderPlayers() {
    // Slots A, B, C, D with B and D human become B, D, A, C; the two humans then give a hot-seat
    // game.
    std::stable_partition(m_players.begin(), m_players.end(),
                          [](const iPlayerInfo& p) { return p.m_type == PT_HUMAN; });
    const auto humans =
        std::count_if(m_players.begin(), m_players.end(), [](const iPlayerInfo& p) { return p.m_type == PT_HUMAN; });
    m_gameMode = humans == 1 ? GMODE_SPLAYER : GMODE_HOTSEAT;
}

namespace {

// Character codes compared as unsigned numbers over the shorter length, then the
// shorter text first: -1, 0 or 1.
int CompareNames(const iWideString& a, const iWideString& b) {
    const int n = std::min(a.Length(), b.Length());
    for (int i = 0; i < n; ++i) {
        // wchar_t is signed on some platforms; the cast keeps the order the same on each.
        const auto ca = static_cast<uint32_t>(a[i]);
        const auto cb = static_cast<uint32_t>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.Length() == b.Length()) return 0;
    return a.Length() < b.Length() ? -1 : 1;
}

}  // namespace

bool compare_maps_name(const iMapHeader& a, const iMapHeader& b) {
    return CompareNames(a.MapName(), b.MapName()) < 0;
}

bool compare_maps_name_reverse(const iMapHeader& a, const iMapHeader& b) {
    // Tests > 0 rather than negating compare_maps_name: equal names must give false both ways, as
    // the sort requires.
    return CompareNames(a.MapName(), b.MapName()) > 0;
}

bool compare_maps_size(const iMapHeader& a, const iMapHeader& b) {
    return a.m_mapSize < b.m_mapSize;
}

bool compare_maps_size_reverse(const iMapHeader& a, const iMapHeader& b) {
    return a.m_mapSize > b.m_mapSize;
}

bool compare_maps_humans(const iMapHeader& a, const iMapHeader& b) {
    return a.HumanSlots() < b.HumanSlots();
}

bool compare_maps_humans_reverse(const iMapHeader& a, const iMapHeader& b) {
    return a.HumanSlots() > b.HumanSlots();
}

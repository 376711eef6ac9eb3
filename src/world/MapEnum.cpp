/*
 * Keeps two independent stores: the map headers, refilled through the reader, and start counts
 * held by map name. Sorting reorders the headers in place, so Filter copies them out in the
 * current order, and a position given to GetScenListItem may mean another map after SortMaps or
 * Update. Refilling does not sort again; a caller who wants the order back calls SortMaps after
 * Update.
 */
#include "world/MapEnum.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "game/MapHeaderReader.h"

iMapEnum gMapEnum;

iMapEnum::iMapEnum() : m_reader(xmlMapReadHeader) {}

bool iMapEnum::Init() {
    EnumScenarios();
    return true;
}

void iMapEnum::EnumScenarios() {
    // Calling an empty std::function would throw, so a reader that was taken away is caught here.
    if (!m_reader) {
        LOG_WARN("vd", "map list: no header reader, %s not listed", iWideString(kScenarioPath));
        return;
    }
    iMapHeader header;
    header.m_fileName = kScenarioPath;
    // Nothing checks whether the map is already listed: a second call without Cleanup would list
    // it twice, so Update empties the list first.
    if (m_reader(header)) m_maps.push_back(std::move(header));
}

void iMapEnum::Update() {
    Cleanup();
    EnumScenarios();
}

void iMapEnum::Cleanup() {
    m_maps.clear();
}

void iMapEnum::SortMaps(MapListSortType type) {
    m_sortType = type;
    using Compare = bool (*)(const iMapHeader&, const iMapHeader&);
    // Indexed by MapListSortType, so the entries must stay in the enum's order.
    static constexpr Compare kCompare[MLST_COUNT] = {compare_maps_name,   compare_maps_name_reverse,
                                                     compare_maps_size,   compare_maps_size_reverse,
                                                     compare_maps_humans, compare_maps_humans_reverse};
    if (type < 0 || type >= MLST_COUNT) return;
    m_maps.sort(kCompare[type]);
}

iMapHeader iMapEnum::GetScenListItem(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_maps.size()) {
        LOG_WARN("vd", "map list: no map at %d of %d", index, static_cast<int>(m_maps.size()));
        return iMapHeader();
    }
    return *std::next(m_maps.begin(), index);
}

bool iMapEnum::PassesHumanTest(const iMapHeader& header, bool multiHumanOnly) {
    return !multiHumanOnly || (!header.m_players.empty() && header.HumanSlots() >= 2);
}

std::list<iMapHeader> iMapEnum::Filter(int typeMask) const {
    std::list<iMapHeader> out;
    Filter(out, typeMask, false);
    return out;
}

void iMapEnum::Filter(std::list<iMapHeader>& out, int typeMask, bool multiHumanOnly) const {
    for (const iMapHeader& header : m_maps) {
        const bool typeOk = (header.m_typeFlags & static_cast<uint32_t>(typeMask)) != 0 || header.NotOfAnyType();
        if (typeOk && PassesHumanTest(header, multiHumanOnly)) out.push_back(header);
    }
}

int iMapEnum::GetCount(int typeMask, bool multiHumanOnly) const {
    return static_cast<int>(std::count_if(m_maps.begin(), m_maps.end(), [&](const iMapHeader& header) {
        // Stricter than Filter, which looks only at the kind bits for its second test. With flags
        // 0x20 and mask 0x04, Filter keeps the header (0x20 & 0x1C is 0) but it is not counted
        // here, so the count can be below the filtered list's size.
        const bool typeOk = (header.m_typeFlags & static_cast<uint32_t>(typeMask)) != 0 || header.m_typeFlags == 0;
        return typeOk && PassesHumanTest(header, multiHumanOnly);
    }));
}

int iMapEnum::GetTutorialsNum() const {
    return static_cast<int>(std::count_if(m_maps.begin(), m_maps.end(), [](const iMapHeader& header) {
        return (header.m_typeFlags & iMapHeader::kTutorialFlag) != 0;
    }));
}

void iMapEnum::MarkMapStarted(const iWideString& name) {
    bool found = false;
    for (iMapStatInfo& stat : m_stats) {
        if (stat.name != name) continue;
        ++stat.timesStarted;
        found = true;
    }
    if (!found) m_stats.push_back({name, 1});
    SaveStat();
}

void iMapEnum::ResetMapStats(const iWideString& name) {
    // The entry stays with 0 starts, and that is what GetUnplayedNum counts; a map never started
    // has no entry and is not in that number.
    for (iMapStatInfo& stat : m_stats)
        if (stat.name == name) stat.timesStarted = 0;
}

int32_t iMapEnum::GetPlayed(const iWideString& name) const {
    for (const iMapStatInfo& stat : m_stats)
        if (stat.name == name) return stat.timesStarted;
    return 0;
}

int32_t iMapEnum::GetUnplayedNum() const {
    return static_cast<int32_t>(
        std::count_if(m_stats.begin(), m_stats.end(), [](const iMapStatInfo& stat) { return stat.timesStarted == 0; }));
}

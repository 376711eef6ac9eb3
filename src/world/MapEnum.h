// The list of playable maps: their headers, filtered, counted and sorted for the menu,
// and how often each map was started in this run. The headers come from the map
// header reader, which the map and save reader supplies; the list asks it through a
// narrow function so that it can be filled from headers made in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <vector>

#include "core/WideString.h"
#include "world/MapHeader.h"

class iMapEnum {
public:
    enum MapListSortType : int32_t {
        MLST_NAME = 0,
        MLST_NAME_REVERSE,
        MLST_SIZE,
        MLST_SIZE_REVERSE,
        MLST_HUMANS,
        MLST_HUMANS_REVERSE,
        MLST_COUNT,
    };

    struct iMapStatInfo {
        iWideString name;
        int32_t timesStarted = 0;
    };

    // Fills the header whose file path it holds; false when the file cannot be read.
    using HeaderReader = std::function<bool(iMapHeader&)>;

    // The one playable map.
    static constexpr const wchar_t* kScenarioPath = L"maps/rb.hmx";

    // The list reads its headers with the game's header reader.
    iMapEnum();

    // Enumerates the maps; true.
    bool Init();
    // The one playable map's header, read through the header reader, is appended when
    // the read succeeds. Without a reader nothing is, with a warning.
    void EnumScenarios();
    // Cleanup, then EnumScenarios.
    void Update();
    // Empties the maps; the statistics stay.
    void Cleanup();

    // Puts another header reader in place of the game's (tests); an empty one takes it
    // away.
    void SetHeaderReader(HeaderReader reader) { m_reader = std::move(reader); }
    // Appends a header read elsewhere (the enumeration, tests).
    void AddMap(const iMapHeader& header) { m_maps.push_back(header); }
    const std::list<iMapHeader>& Maps() const { return m_maps; }
    size_t Count() const { return m_maps.size(); }

    // Remembers the type, then sorts stably by it; a type outside the list is
    // remembered and sorts nothing.
    void SortMaps(MapListSortType type);
    MapListSortType SortType() const { return m_sortType; }
    // A copy of the header at the position; an empty header, with a warning, for a
    // position outside the list.
    iMapHeader GetScenListItem(int index) const;

    // Copies of the headers whose type flags share a bit with the mask, or that are of
    // no kind.
    std::list<iMapHeader> Filter(int typeMask) const;
    // Appends the headers of the same type test that, when multiHumanOnly is set, have
    // at least two slots that can be human.
    void Filter(std::list<iMapHeader>& out, int typeMask, bool multiHumanOnly) const;
    // The headers that pass the human test of Filter and whose type flags share a bit
    // with the mask or are all 0 (a tutorial counts only for a mask with its bit).
    int GetCount(int typeMask, bool multiHumanOnly) const;
    int GetTutorialsNum() const;

    // ---- Statistics of this run.
    // Every entry of the name counts one more start; a new name gets an entry of 1.
    void MarkMapStarted(const iWideString& name);
    void ResetMapStats(const iWideString& name);
    // The starts of the first entry of the name; 0 when none.
    int32_t GetPlayed(const iWideString& name) const;
    int32_t GetUnplayedNum() const;
    // The statistics live only while the program runs.
    void SaveStat() {}
    const std::vector<iMapStatInfo>& Stats() const { return m_stats; }

private:
    static bool PassesHumanTest(const iMapHeader& header, bool multiHumanOnly);

    std::list<iMapHeader> m_maps;
    std::vector<iMapStatInfo> m_stats;
    MapListSortType m_sortType = MLST_NAME;
    HeaderReader m_reader;
};

extern iMapEnum gMapEnum;

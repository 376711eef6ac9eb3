/*
 * Checks the map header with its player slots and the map list built from such headers: reading,
 * filtering, counting, sorting and the count of starts per map. Headers are made by small helpers
 * or by a reader callback that the list calls, so no map file is needed. Several tests run their
 * steps on one list, and later expectations build on the order or counts that earlier steps left
 * behind.
 */
#include "world/MapEnum.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace {

using testing_support::LogCapture;

// The mask says who may play the slot and the type who does. Filters and human counts go by the
// mask, ReorderPlayers by the type, so tests that deal with masks can leave the type undefined.
iMapHeader::iPlayerInfo Slot(PLAYER_ID id, PLAYER_TYPE_MASK mask, PLAYER_TYPE type = PT_UNDEFINED) {
    iMapHeader::iPlayerInfo info;
    info.m_id = id;
    info.m_typeMask = mask;
    info.m_type = type;
    return info;
}

// A header of an English name, a size, type flags and slots of the masks given.
iMapHeader Header(const wchar_t* name, int32_t size = 0, uint32_t flags = 0,
                  std::vector<PLAYER_TYPE_MASK> masks = {PTM_HUMAN_ONLY}) {
    iMapHeader header;
    header.m_name.texts[L"EN"] = name;
    header.m_fileName = iWideString(L"maps/") + name;
    header.m_mapSize = size;
    header.m_typeFlags = flags;
    // Ids run from 0 in the order of the masks, so a slot's id equals its position in the new
    // header.
    int id = 0;
    for (PLAYER_TYPE_MASK mask : masks) header.m_players.push_back(Slot(static_cast<PLAYER_ID>(id++), mask));
    return header;
}

// Reduces a list to its names in order, so that one comparison checks both which maps are there
// and how they are sorted.
std::vector<std::string> Names(const std::list<iMapHeader>& maps) {
    std::vector<std::string> out;
    for (const iMapHeader& h : maps) out.push_back(h.MapName().toUTF().Std());
    return out;
}

TEST(MapHeaderTest, ANewHeaderIsEmpty) {
    const iMapHeader header;
    EXPECT_TRUE(header.m_players.empty());
    EXPECT_EQ(header.m_curPlayerId, PID_NEUTRAL);
    EXPECT_EQ(header.m_randomSeed, 0u);
    EXPECT_EQ(header.m_gameMode, 0);
    EXPECT_EQ(header.m_mapSize, 0);
    EXPECT_TRUE(header.m_fileName.Empty());
    EXPECT_TRUE(header.Supported());
    EXPECT_TRUE(header.NotOfAnyType());
}

// Humans move to the front, and within humans and computers the former order stays: computer,
// human, computer, human becomes 1, 3, 0, 2. Exactly one human gives GMODE_SPLAYER; none, or two
// and more, give GMODE_HOTSEAT.
TEST(MapHeaderTest, ReorderingPutsTheHumansFirstAndSetsTheGameMode) {
    const struct {
        std::vector<PLAYER_TYPE> types;
        std::vector<int> order;  // the slots' former positions afterwards
        int mode;
    } rows[] = {
        {{PT_COMPUTER, PT_HUMAN, PT_COMPUTER, PT_HUMAN}, {1, 3, 0, 2}, GMODE_HOTSEAT},
        {{PT_COMPUTER, PT_COMPUTER, PT_HUMAN}, {2, 0, 1}, GMODE_SPLAYER},
        {{PT_COMPUTER, PT_COMPUTER}, {0, 1}, GMODE_HOTSEAT},
        {{PT_HUMAN, PT_HUMAN, PT_HUMAN}, {0, 1, 2}, GMODE_HOTSEAT},
        {{}, {}, GMODE_HOTSEAT},
    };
    for (const auto& row : rows) {
        iMapHeader header;
        for (size_t i = 0; i < row.types.size(); ++i)
            header.m_players.push_back(Slot(static_cast<PLAYER_ID>(i), PTM_HUMAN_OR_COMPUTER, row.types[i]));
        header.ReorderPlayers();
        std::vector<int> order;
        // Reordering moves whole slots without renumbering them, so the id still tells where a
        // slot stood before.
        for (const auto& slot : header.m_players) order.push_back(static_cast<int>(slot.m_id));
        EXPECT_EQ(order, row.order);
        EXPECT_EQ(header.m_gameMode, row.mode);
    }
}

TEST(MapHeaderTest, HeadersCopyEveryField) {
    iMapHeader header = Header(L"Isles", 2, 0x24, {PTM_HUMAN_ONLY, PTM_COMPUTER_ONLY});
    header.m_players[1].m_tavernVisitorId = 17;
    header.m_players[1].m_freeStartCastle = true;
    header.m_players[1].m_secondHeroId = 9;
    header.m_players[0].m_minerals[MINERAL_GEMS] = 4;
    header.m_randomSeed = 12345;
    header.m_curPlayerId = PID_BLUE;
    header.m_description.texts[L"EN"] = L"Water everywhere";
    const iMapHeader copy = header;
    EXPECT_EQ(copy.MapName(), iWideString(L"Isles"));
    EXPECT_EQ(copy.MapDescription(), iWideString(L"Water everywhere"));
    ASSERT_EQ(copy.m_players.size(), 2u);
    EXPECT_EQ(copy.m_players[1].m_tavernVisitorId, 17);
    EXPECT_TRUE(copy.m_players[1].m_freeStartCastle);
    EXPECT_EQ(copy.m_players[1].m_secondHeroId, 9);
    EXPECT_EQ(copy.m_players[0].m_minerals[MINERAL_GEMS], 4);
    EXPECT_EQ(copy.m_randomSeed, 12345u);
    EXPECT_EQ(copy.m_curPlayerId, PID_BLUE);
    EXPECT_FALSE(copy.NotOfAnyType());
    // The computer-only slot does not count as a human one, which leaves one of the two.
    EXPECT_EQ(copy.HumanSlots(), 1);
}

class MapEnumTest : public ::testing::Test {
protected:
    iMapEnum maps;
};

TEST_F(MapEnumTest, TheOnePlayableMapIsListedWhenItsHeaderReads) {
    std::vector<std::string> asked;
    // The list sets the file name before it calls the reader; the reader fills in the rest and
    // returns true to have the map listed.
    maps.SetHeaderReader([&](iMapHeader& header) {
        asked.push_back(header.m_fileName.toUTF().Std());
        header.m_name.texts[L"EN"] = L"River Bend";
        header.m_mapSize = 1;
        return true;
    });
    EXPECT_TRUE(maps.Init());
    EXPECT_EQ(asked, (std::vector<std::string>{"maps/rb.hmx"}));
    ASSERT_EQ(maps.Count(), 1u);
    EXPECT_EQ(maps.GetScenListItem(0).MapName(), iWideString(L"River Bend"));
    EXPECT_EQ(maps.GetScenListItem(0).m_fileName, iWideString(L"maps/rb.hmx"));
    maps.Update();  // starts over rather than adding a second copy
    EXPECT_EQ(maps.Count(), 1u);

    // A reader that fails leaves the map out, and as Update clears the list first, the entry read
    // earlier does not linger.
    maps.SetHeaderReader([](iMapHeader&) { return false; });
    maps.Update();
    EXPECT_EQ(maps.Count(), 0u);

    LogCapture log;
    maps.SetHeaderReader(nullptr);
    // Without a reader Init still succeeds; the empty list and one warning are the signs of it.
    EXPECT_TRUE(maps.Init());
    EXPECT_EQ(maps.Count(), 0u);
    ASSERT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), 1u) << log.Dump();
    EXPECT_EQ(log.Find(logkit::LEVEL_WARN, "vd")[0].message, "map list: no header reader, maps/rb.hmx not listed");
}

// A map passes if its flags share a bit with the mask or if it has no kind. The tutorial flag 0x20
// does not count as a kind here, which is why that map passes under 0x04, 0x08 and even 0.
TEST_F(MapEnumTest, FilteringTakesMapsOfTheKindOrOfNoKindAndCanAskForTwoHumans) {
    maps.AddMap(Header(L"plain", 0, 0x00, {PTM_HUMAN_ONLY, PTM_HUMAN_OR_COMPUTER}));
    maps.AddMap(Header(L"kind4", 0, 0x04, {PTM_HUMAN_ONLY, PTM_COMPUTER_ONLY}));
    maps.AddMap(Header(L"kind8", 0, 0x08, {PTM_HUMAN_ONLY, PTM_HUMAN_ONLY, PTM_HUMAN_ONLY}));
    maps.AddMap(Header(L"tutorial", 0, 0x20, {PTM_HUMAN_ONLY}));
    maps.AddMap(Header(L"noslots", 0, 0x04, {}));

    EXPECT_EQ(Names(maps.Filter(0x04)), (std::vector<std::string>{"plain", "kind4", "tutorial", "noslots"}));
    EXPECT_EQ(Names(maps.Filter(0x08)), (std::vector<std::string>{"plain", "kind8", "tutorial"}));
    EXPECT_EQ(Names(maps.Filter(0)), (std::vector<std::string>{"plain", "tutorial"}));

    // No map carries 0x10, so this leaves the two without a kind. The next call adds to them: of
    // the maps matching 0x0C, kind4 drops out with its single human slot, while plain stays
    // because a human-or-computer slot counts as human.
    std::list<iMapHeader> out = maps.Filter(0x10);
    maps.Filter(out, 0x0C, true);  // appends
    EXPECT_EQ(Names(out), (std::vector<std::string>{"plain", "tutorial", "plain", "kind8"}));

    // Counting takes a tutorial only when the mask asks for it.
    EXPECT_EQ(maps.GetCount(0x04, false), 3);  // plain, kind4, noslots
    EXPECT_EQ(maps.GetCount(0x24, false), 4);
    EXPECT_EQ(maps.GetCount(0x0C, true), 2);  // plain, kind8
    // The mask admits the tutorial, but it has one human slot and two are asked for, so plain
    // alone remains.
    EXPECT_EQ(maps.GetCount(0x20, true), 1);  // plain
    EXPECT_EQ(maps.GetTutorialsNum(), 1);
}

TEST_F(MapEnumTest, SortingIsStableAndRemembersTheTypeAskedFor) {
    maps.AddMap(Header(L"Beta", 2, 0, {PTM_HUMAN_ONLY, PTM_HUMAN_ONLY}));
    maps.AddMap(Header(L"Alpha", 1, 0, {PTM_COMPUTER_ONLY}));
    maps.AddMap(Header(L"Alp", 3, 0, {PTM_HUMAN_OR_COMPUTER, PTM_HUMAN_ONLY, PTM_HUMAN_ONLY}));
    maps.AddMap(Header(L"alpha", 1, 0, {PTM_HUMAN_ONLY}));
    maps.AddMap(Header(L"Gamma", 2, 0, {PTM_HUMAN_ONLY, PTM_COMPUTER_ONLY}));
    const struct {
        iMapEnum::MapListSortType type;
        // Names compare with case, capitals first, so "alpha" comes last, and "Alp" precedes the
        // longer "Alpha". The human slots number 2 for Beta, 0 for Alpha, 3 for Alp and 1 each for
        // alpha and Gamma.
        std::vector<std::string> order;
    } rows[] = {
        {iMapEnum::MLST_NAME, {"Alp", "Alpha", "Beta", "Gamma", "alpha"}},
        {iMapEnum::MLST_NAME_REVERSE, {"alpha", "Gamma", "Beta", "Alpha", "Alp"}},
        // Equal keys keep the order of the sort before.
        {iMapEnum::MLST_SIZE, {"alpha", "Alpha", "Gamma", "Beta", "Alp"}},
        {iMapEnum::MLST_SIZE_REVERSE, {"Alp", "Gamma", "Beta", "alpha", "Alpha"}},
        {iMapEnum::MLST_HUMANS, {"Alpha", "Gamma", "alpha", "Beta", "Alp"}},
        {iMapEnum::MLST_HUMANS_REVERSE, {"Alp", "Beta", "Gamma", "alpha", "Alpha"}},
    };
    // The rows depend on their sequence, since each sort starts from the order left by the one
    // before. Sorting by size after the reversed names puts alpha before Alpha, both of size 1. A
    // reverse sort is stable too: Gamma stays ahead of Beta in both size orders, where simply
    // turning the list round would swap them.
    for (const auto& row : rows) {
        maps.SortMaps(row.type);
        EXPECT_EQ(maps.SortType(), row.type);
        EXPECT_EQ(Names(maps.Maps()), row.order) << row.type;
    }
    const auto before = Names(maps.Maps());
    // A type outside the enumerators is remembered but moves nothing.
    maps.SortMaps(static_cast<iMapEnum::MapListSortType>(9));
    EXPECT_EQ(maps.SortType(), 9);
    EXPECT_EQ(Names(maps.Maps()), before);
}

TEST_F(MapEnumTest, APositionOutsideTheListGivesAnEmptyHeaderAndAWarning) {
    maps.AddMap(Header(L"only"));
    // With one map, position 0 is the valid one; these try just below, just past the end and far
    // beyond. A new capture for each position keeps the expected count at one.
    for (int index : {-1, 1, 1000}) {
        LogCapture log;
        const iMapHeader header = maps.GetScenListItem(index);
        EXPECT_TRUE(header.m_fileName.Empty());
        EXPECT_TRUE(header.m_players.empty());
        ASSERT_EQ(log.Count(logkit::LEVEL_WARN, "vd"), 1u);
        EXPECT_EQ(log.Find(logkit::LEVEL_WARN, "vd")[0].message,
                  "map list: no map at " + std::to_string(index) + " of 1");
    }
}

TEST_F(MapEnumTest, StartsAreCountedPerNameWhileTheProgramRuns) {
    maps.MarkMapStarted(L"maps/rb.hmx");
    maps.MarkMapStarted(L"maps/rb.hmx");
    maps.MarkMapStarted(L"other");
    ASSERT_EQ(maps.Stats().size(), 2u);
    EXPECT_EQ(maps.GetPlayed(L"maps/rb.hmx"), 2);
    EXPECT_EQ(maps.GetPlayed(L"other"), 1);
    // Asking about an unknown name gives 0 without creating an entry, so the number of unplayed
    // maps below stays 0 and the statistics keep their size of two.
    EXPECT_EQ(maps.GetPlayed(L"never"), 0);
    EXPECT_EQ(maps.GetUnplayedNum(), 0);
    maps.ResetMapStats(L"maps/rb.hmx");
    EXPECT_EQ(maps.GetPlayed(L"maps/rb.hmx"), 0);
    // A reset sets the count to zero but keeps the entry, and such an entry is what counts as
    // unplayed.
    EXPECT_EQ(maps.GetUnplayedNum(), 1);
    EXPECT_EQ(maps.Stats().size(), 2u);
    maps.MarkMapStarted(L"maps/rb.hmx");
    EXPECT_EQ(maps.GetPlayed(L"maps/rb.hmx"), 1);
    maps.Cleanup();  // the list goes, the statistics stay
    EXPECT_EQ(maps.GetPlayed(L"other"), 1);
}

}  // namespace

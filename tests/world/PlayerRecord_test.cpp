// A player's record in maps and saved games: made from its element and the map
// header's slot, read element by element with its fog map, and written back as read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "game/GameState.h"
#include "support/LogCapture.h"
#include "support/RecordingGame.h"
#include "support/RecordingXmlBuilder.h"
#include "support/SeededRandom.h"
#include "support/WorldFixtures.h"
#include "world/MapHeader.h"
#include "world/Player.h"

namespace {

using testing_support::LogCapture;
using testing_support::Minerals;
using testing_support::RecordingXmlBuilder;

// Fixture for tests that run a player through its XML form. Write turns a player into recorded
// elements, and ReadBack feeds those to a second player, which is never added to the world.
// Creating a player needs the world's map, as its fog grid is sized from that map, so SetUp makes
// one first.
class PlayerRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameState();
        // The later numbers rest on this size: it gives a fog grid of 36 x 35 = 1260 cells. A
        // fatal failure here makes gtest skip the test body, so no test runs without a map.
        ASSERT_TRUE(game.World().InitMap(4, 3));
    }
    // gtest calls this even after a fatal assertion in the test body, while the fixture's members
    // are still alive.
    void TearDown() override { ResetGameState(); }

    // The mask is the same for every slot and differs from the HUMAN_ONLY given in several
    // elements, so a player that took its mask from the slot instead of the element would be
    // noticed.
    static iMapHeader::iPlayerInfo Slot(PLAYER_ID id, PLAYER_TYPE type, int32_t startCastle) {
        iMapHeader::iPlayerInfo info;
        info.m_id = id;
        info.m_typeMask = PTM_HUMAN_OR_COMPUTER;
        info.m_type = type;
        info.m_startCastleType = startCastle;
        return info;
    }
    // WriteToXML puts the player's own attributes on the element that is already open, so "Player"
    // has to be started before the call and ended after it.
    static RecordingXmlBuilder Write(const iPlayer& player) {
        RecordingXmlBuilder xml;
        xml.StartElement(L"Player");
        player.WriteToXML(xml);
        xml.EndElement();
        return xml;
    }
    // What the map reader does with a "Player" element and what it holds.
    std::unique_ptr<iPlayer> ReadBack(const RecordingXmlBuilder& xml) {
        const auto written = xml.Elements();
        // The root has to come first: its attributes make the player that the child elements are
        // then loaded into.
        if (written.empty() || written[0].path != "Player") return nullptr;
        std::unique_ptr<iPlayer> player = iPlayer::createFromXML(written[0].attributes, false, header);
        if (!player) return nullptr;
        for (size_t i = 1; i < written.size(); ++i) {
            // "Player.Keys.Key" becomes "Keys.Key", the relative form LoadFromXML matches. A
            // second bare "Player" has six characters, so substr(7) would throw; Write produces
            // one root.
            const std::string rest = written[i].path.substr(7);  // after "Player."
            player->LoadFromXML(iWideString(rest.c_str()), written[i].attributes, false);
            // The fog cells travel as character data rather than attributes, so they need a call
            // of their own.
            if (rest == "FogMap") player->LoadFogMap(written[i].cdata);
        }
        return player;
    }

    // Declared ahead of game, so it is constructed before it and destroyed after it.
    testing_support::SeededRandom seeded{11};
    testing_support::RecordingGame game;
    // Has no slots unless a test fills m_players. ReadBack in such a test gets no help from a
    // slot, so type and nation must come from the written attributes.
    iMapHeader header;
};

TEST_F(PlayerRecordTest, ThePlayerTakesWhatTheElementLeavesOutFromItsHeaderSlot) {
    header.m_players = {Slot(PID_BLUE, PT_COMPUTER, CTLT_TOWER), Slot(PID_GREEN, PT_HUMAN, 255),
                        Slot(PID_CYAN, PT_HUMAN, CTLT_RANDOM), Slot(PID_YELLOW, PT_OBSERVER, CTLT_CITADEL)};
    // Marks a case whose nation is random; the loop swaps in the value it predicted for that case.
    constexpr auto kDrawn = static_cast<NATION_TYPE>(-1);
    struct Case {
        const char* name;
        Attributes attributes;
        // When false, the id, type, nation and mask below are fillers that the loop never
        // compares.
        bool made;
        PLAYER_ID id;
        PLAYER_TYPE type;
        NATION_TYPE nation;
        PLAYER_TYPE_MASK mask;
        // Compared as a whole, so an extra, missing or reordered warning fails the case.
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"all given",
         {{L"Id", L"Red"}, {L"TypeMask", L"COMPUTER_ONLY"}, {L"Type", L"COMPUTER"}, {L"Nation", L"ELVES"}},
         true,
         PID_RED,
         PT_COMPUTER,
         NATION_ELVES,
         PTM_COMPUTER_ONLY,
         {}},
        {"the slot's type and castle",
         {{L"Id", L"Blue"}, {L"TypeMask", L"HUMAN_OR_COMPUTER"}},
         true,
         PID_BLUE,
         PT_COMPUTER,
         NATION_WIZARDS,
         PTM_HUMAN_OR_COMPUTER,
         {}},
        {"a slot without a castle",
         {{L"Id", L"Green"}, {L"TypeMask", L"HUMAN_ONLY"}},
         true,
         PID_GREEN,
         PT_HUMAN,
         NATION_HIGHMEN,
         PTM_HUMAN_ONLY,
         {}},
        {"a random castle draws the nation",
         {{L"Id", L"Cyan"}, {L"TypeMask", L"HUMAN_ONLY"}},
         true,
         PID_CYAN,
         PT_HUMAN,
         kDrawn,
         PTM_HUMAN_ONLY,
         {}},
        {"no slot: neutral",
         {{L"Id", L"Magenta"}, {L"TypeMask", L"HUMAN_ONLY"}, {L"Type", L"HUMAN"}},
         true,
         PID_MAGENTA,
         PT_HUMAN,
         NATION_NEUTRAL,
         PTM_HUMAN_ONLY,
         {}},
        {"a number for the colour",
         {{L"Id", L"4"}, {L"TypeMask", L"HUMAN_ONLY"}, {L"Type", L"HUMAN"}, {L"Nation", L"UNDEADS"}},
         true,
         PID_MAGENTA,
         PT_HUMAN,
         NATION_UNDEADS,
         PTM_HUMAN_ONLY,
         {"invalid array value: 4, assigning int value"}},
        {"no slot and no type",
         {{L"Id", L"Magenta"}, {L"TypeMask", L"HUMAN_ONLY"}},
         false,
         PID_NEUTRAL,
         PT_UNDEFINED,
         NATION_NEUTRAL,
         PTM_HUMAN_ONLY,
         {"player Magenta: a player of type 0 takes no part in a game, refused"}},
        {"an observer's slot",
         {{L"Id", L"Yellow"}, {L"TypeMask", L"HUMAN_ONLY"}},
         false,
         PID_NEUTRAL,
         PT_UNDEFINED,
         NATION_NEUTRAL,
         PTM_HUMAN_ONLY,
         {"player Yellow: a player of type 3 takes no part in a game, refused"}},
        {"a colour past the players",
         {{L"Id", L"9"}, {L"TypeMask", L"HUMAN_ONLY"}, {L"Type", L"HUMAN"}},
         false,
         PID_NEUTRAL,
         PT_UNDEFINED,
         NATION_NEUTRAL,
         PTM_HUMAN_ONLY,
         {"invalid array value: 9, assigning int value", "player 9: no such player colour, refused"}},
        {"a mask that names nothing",
         {{L"Id", L"Red"}, {L"TypeMask", L"5"}, {L"Type", L"HUMAN"}},
         false,
         PID_NEUTRAL,
         PT_UNDEFINED,
         NATION_NEUTRAL,
         PTM_HUMAN_ONLY,
         {"invalid array value: 5, assigning int value", "player Red: type mask 5 names nothing, refused"}},
        {"a nation that names nothing",
         {{L"Id", L"Red"}, {L"TypeMask", L"HUMAN_ONLY"}, {L"Type", L"HUMAN"}, {L"Nation", L"12"}},
         true,
         PID_RED,
         PT_HUMAN,
         NATION_NEUTRAL,
         PTM_HUMAN_ONLY,
         {"invalid array value: 12, assigning int value", "player Red: nation 12 names nothing, neutral taken"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a copy of the game generator's state, so the prediction does not advance the
        // real one. It has to be taken before createFromXML, and it holds as long as the nation is
        // the first number drawn there.
        iRandomGen next(GameRand().State());
        const auto drawn = static_cast<NATION_TYPE>(next.Rand(7) + 1);
        LogCapture log;
        std::unique_ptr<iPlayer> player = iPlayer::createFromXML(c.attributes, true, header);
        std::vector<std::string> warnings;
        // No group is passed to Find, so a warning from a group other than "vd" is caught too.
        for (const auto& r : log.Find(40)) {
            EXPECT_EQ(r.group, "vd");
            warnings.push_back(r.message);
        }
        EXPECT_EQ(warnings, c.warnings);
        // A mismatch ends the whole test, not just this case, which keeps the checks below from
        // reading through a null pointer.
        ASSERT_EQ(player != nullptr, c.made);
        if (!player) continue;
        EXPECT_EQ(player->PlayerId(), c.id);
        EXPECT_EQ(player->PlayerType(), c.type);
        EXPECT_EQ(player->Nation(), c.nation == kDrawn ? drawn : c.nation);
        EXPECT_EQ(player->TypeMask(), c.mask);
        EXPECT_EQ(player->FogMap().CellCount(), size_t{36 * 35}) << "the fog of the world's map";
    }
}

TEST_F(PlayerRecordTest, ThePlayerWritesItsAttributesKeysObelisksFogAndMinerals) {
    // Caps the opened obelisks: the 5 set below is written as 3.
    game.World().SetObeliskCount(3);
    iPlayer* player = game.World().AddPlayer(
        game.World().CreatePlayer(PTM_HUMAN_OR_COMPUTER, PID_GREEN, NATION_BARBARIANS, PT_COMPUTER));
    ASSERT_NE(player, nullptr);
    player->AddKey(0);
    player->AddKey(3);
    player->SetOpenedObelisks(5);
    player->AddMineralSet(Minerals({{MINERAL_GOLD, 1500}, {MINERAL_GEMS, 2}}));
    ASSERT_TRUE(player->FogMap().DiscoverMap(1, 1, 1, false));
    const std::string text = Write(*player).Text();
    const size_t fogAt = text.find("<FogMap>");
    const size_t fogEnd = text.find("</FogMap>");
    ASSERT_NE(fogAt, std::string::npos);
    ASSERT_NE(fogEnd, std::string::npos);
    EXPECT_EQ(text.substr(0, fogAt),
              "<Player Id=\"Green\" TypeMask=\"HUMAN_OR_COMPUTER\" Type=\"COMPUTER\" Nation=\"BARBARIANS\">"
              "<Obelisks OpenedObelisks=\"3\"/><Keys><Key Color=\"Red\"/><Key Color=\"Cyan\"/></Keys>");
    EXPECT_EQ(text.substr(fogEnd),
              "</FogMap><Minerals><Mineral Type=\"GOLD\" Count=\"1500\"/><Mineral Type=\"GEMS\" Count=\"2\"/>"
              "</Minerals></Player>");
    // 8 is the length of "<FogMap>", so this leaves the CDATA section alone.
    const std::string fog = text.substr(fogAt + 8, fogEnd - fogAt - 8);
    std::string expected;
    const unsigned char* cells = player->FogMap().GetPtr();
    // One cell takes two characters, a zero and its value, so a value of 2 gives "02". This works
    // while the values stay below 10.
    for (size_t i = 0; i < player->FogMap().CellCount(); ++i) expected += "0" + std::to_string(cells[i]);
    EXPECT_EQ(fog, "<![CDATA[" + expected + "]]>");
    // Guards against a fog map that was never uncovered, which would pass the comparison above. A
    // match cannot straddle two cells, because a pair starting at a cell's second digit ends in
    // the next cell's leading zero.
    EXPECT_NE(expected.find("02"), std::string::npos) << "the discovered corners are in it";
}

TEST_F(PlayerRecordTest, AWrittenPlayerReadsBackAsItWas) {
    game.World().SetObeliskCount(3);
    iPlayer* player =
        game.World().AddPlayer(game.World().CreatePlayer(PTM_HUMAN_ONLY, PID_CYAN, NATION_VARIAGS, PT_HUMAN));
    ASSERT_NE(player, nullptr);
    // Keys are kept as a bit mask, so the order of adding them leaves no trace.
    player->AddKey(5);
    player->AddKey(1);
    player->SetOpenedObelisks(5);
    player->AddMineralSet(Minerals({{MINERAL_WOOD, 20}, {MINERAL_SULFUR, 7}}));
    player->FogMap().DiscoverMap(2, 0, 2, false);
    const RecordingXmlBuilder saved = Write(*player);

    std::unique_ptr<iPlayer> back = ReadBack(saved);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->PlayerId(), PID_CYAN);
    EXPECT_EQ(back->PlayerType(), PT_HUMAN);
    EXPECT_EQ(back->Nation(), NATION_VARIAGS);
    EXPECT_EQ(back->TypeMask(), PTM_HUMAN_ONLY);
    EXPECT_EQ(back->Keys(), player->Keys());
    // The 5 set above was held to the world's 3 obelisks.
    EXPECT_EQ(back->OpenedObelisks(), 3);
    EXPECT_EQ(back->Minerals(), player->Minerals());
    // Must be fatal: std::equal below takes the second range's length on trust.
    ASSERT_EQ(back->FogMap().CellCount(), player->FogMap().CellCount());
    EXPECT_TRUE(std::equal(back->FogMap().GetPtr(), back->FogMap().GetPtr() + back->FogMap().CellCount(),
                           player->FogMap().GetPtr()));
    // Writing the copy again also catches a difference in anything written that the checks above
    // do not name.
    EXPECT_EQ(Write(*back).Text(), saved.Text());
}

TEST_F(PlayerRecordTest, TheFogMapTakesTheSecondDigitOfEachPair) {
    std::unique_ptr<iPlayer> player = game.World().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN);
    const size_t cells = player->FogMap().CellCount();
    struct Case {
        const char* name;
        std::string digits;
        std::vector<unsigned char> start;  // the first cells afterwards
        std::vector<std::string> warnings;
    };
    std::string whole;
    // Gives 1, 2, 2, 1, 2, 2 and so on. The "A" shows that the first digit of a pair is ignored,
    // without a warning.
    for (size_t i = 0; i < cells; ++i) whole += i % 3 == 0 ? "01" : "A2";
    // In the short dump five pairs set five cells and the sixth keeps its 1. In the last case
    // "000F0G020" splits into 00, 0F, 0G and 02 with an odd digit dropped: F and G become 0 and
    // are counted in the second warning, and cells five and six keep their 1.
    const Case cases[] = {
        {"a short dump", "0002010200", {0, 2, 1, 2, 0, 1}, {"player 0: fog map of 5 cells read into a grid of 1260"}},
        {"a whole dump", whole, {1, 2, 2, 1, 2, 2}, {}},
        {"digits past the grid",
         whole + "0000",
         {1, 2, 2, 1, 2, 2},
         {"player 0: fog map of 1262 cells read into a grid of 1260"}},
        {"values that are no fog",
         "000F0G020",
         {0, 0, 0, 2, 1, 1},
         {"player 0: fog map of 4 cells read into a grid of 1260",
          "player 0: 2 fog map cells hold no fog value, left undiscovered"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one player, so the grid is refilled each time; otherwise cells left from
        // the previous dump would pass for untouched ones.
        std::fill(player->FogMap().GetPtr(), player->FogMap().GetPtr() + cells, iFogMap::FOG_DISCOVERED);
        LogCapture log;
        player->LoadFogMap(c.digits);
        std::vector<std::string> warnings;
        for (const auto& r : log.Find(40, "vd")) warnings.push_back(r.message);
        EXPECT_EQ(warnings, c.warnings);
        const std::vector<unsigned char> start(player->FogMap().GetPtr(), player->FogMap().GetPtr() + c.start.size());
        EXPECT_EQ(start, c.start);
        // A full dump has at least 2 x 1260 = 2520 digits. Its last cell has index 1259, which
        // leaves 2 when divided by 3, so it was built from "A2". Shorter dumps never reach that
        // cell.
        const int last = c.digits.size() >= 2 * cells ? 2 : iFogMap::FOG_DISCOVERED;  // cell 1259 of "A2"
        EXPECT_EQ(player->FogMap().GetPtr()[cells - 1], last) << "cells past the dump keep their value";
    }
}

TEST_F(PlayerRecordTest, ChildElementsAddKeysObelisksAndMinerals) {
    // High enough that the 120 opened obelisks below are not cut down.
    game.World().SetObeliskCount(200);
    std::unique_ptr<iPlayer> player = game.World().CreatePlayer(PTM_HUMAN_ONLY, PID_RED, NATION_HIGHMEN, PT_HUMAN);
    struct Case {
        const wchar_t* path;
        Attributes attributes;
        std::vector<std::string> warnings;
    };
    // The cases run in order on one player and their effects add up: the -3 gives 0 obelisks,
    // which the next case replaces with 120. The last two carry a valid colour under paths that
    // are not "Keys.Key", and must be passed over silently.
    const Case cases[] = {
        {L"Keys.Key", {{L"Color", L"Yellow"}}, {}},
        {L"Keys.Key",
         {{L"Color", L"9"}},
         {"invalid array value: 9, assigning int value", "value out of range: 9 (9 not in 0..5), skipped",
          "player 0: key of colour 9 refused"}},
        {L"Obelisks", {{L"OpenedObelisks", L"-3"}}, {"player 0: -3 opened obelisks out of 0 to 65535, 0 taken"}},
        {L"Obelisks", {{L"OpenedObelisks", L"120"}}, {}},
        {L"Minerals", {}, {}},
        {L"Minerals.Mineral", {{L"Type", L"ORE"}, {L"Count", L"7"}}, {}},
        {L"Keys", {{L"Color", L"Blue"}}, {}},
        {L"Other.Key", {{L"Color", L"Blue"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(iWideString(c.path).toUTF().Std());
        LogCapture log;
        player->LoadFromXML(c.path, c.attributes, false);
        std::vector<std::string> warnings;
        for (const auto& r : log.Find(40, "vd")) warnings.push_back(r.message);
        EXPECT_EQ(warnings, c.warnings);
    }
    // Comparing the whole mask also shows that colour 9 and the two blue keys set no bit.
    EXPECT_EQ(player->Keys(), 1u << PID_YELLOW);
    EXPECT_EQ(player->OpenedObelisks(), 120);
    EXPECT_EQ(player->Minerals(), Minerals({{MINERAL_ORE, 7}}));
}

}  // namespace

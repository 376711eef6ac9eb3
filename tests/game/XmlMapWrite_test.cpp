/*
 * Checks the writer that turns a game world into the XML map file, by building small worlds and
 * comparing what comes out. The fixture can run the writer into a real document builder, giving
 * the bytes of a file, or into a recording builder, giving compact text from which single elements
 * are cut and compared. One helper fills the world with a broad mix of objects, and the result is
 * held against a stored golden file. Later tests call the saving function itself, so they also
 * cover the clock, the log, the header reader and saves that fail. The world belongs to the
 * fixture, so a test that builds twice has to clean it up in between.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/EnumNames.h"
#include "core/ShipDesc.h"
#include "game/MapFormat.h"
#include "game/MapHeaderReader.h"
#include "game/XmlDocBuilder.h"
#include "game/XmlMapWrite.h"
#include "objects/MapEvent.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/MapItemKinds.h"
#include "objects/MapMarker.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/TownTestBed.h"
#include "objects/VisCnst.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/RecordingXmlBuilder.h"
#include "support/TempDir.h"
#include "world/MapHeader.h"

namespace {

using testing_support::FixturePath;
using testing_support::HaveXmllint;
using testing_support::InChild;
using testing_support::LogCapture;
using testing_support::Minerals;
using testing_support::ReadFile;
using testing_support::RecordingXmlBuilder;
using testing_support::SetCnstRow;
using testing_support::TempDir;
using testing_support::WorldBuilder;
using testing_support::XmllintProblems;

// A fixed time is handed to the writer so that its output is the same on each run. With the real
// clock the golden files could not match byte for byte.
constexpr uint32_t kSaveTime = 1798400000;
constexpr int kWarning = 40;

// The sections of "Map", in the order every file holds them.
const std::vector<std::string> kSections = {"MapHeader",        "TextResources", "MapProperties", "TimeEvents",
                                            "UltimateArtifact", "Players",       "Heroes",        "Ships",
                                            "MapItems",         "Guards",        "MapEvents",     "MapMarkers",
                                            "Visitables",       "Ownerables",    "Castles",       "MapDumpPrepared"};

std::vector<std::string> ChildNames(const pugi::xml_node& node) {
    std::vector<std::string> names;
    for (const pugi::xml_node& child : node.children()) names.push_back(child.name());
    return names;
}

std::vector<std::string> AttributeNames(const pugi::xml_node& node) {
    std::vector<std::string> names;
    for (const pugi::xml_attribute& a : node.attributes()) names.push_back(a.name());
    return names;
}

// One element of the recorded document, "<Name .../>" or "<Name ...>...</Name>"; "" when
// it is not there.
std::string Element(const std::string& text, const std::string& name) {
    // Finding "<" + name is not enough, because one section name can begin another: a search for
    // "Map" also hits "<MapHeader". The character after the name decides, and only a space, '>' or
    // '/' ends a tag name. On a false hit the search resumes one character further on.
    size_t at = 0;
    while ((at = text.find("<" + name, at)) != std::string::npos) {
        const char next = at + 1 + name.size() < text.size() ? text[at + 1 + name.size()] : '\0';
        if (next == ' ' || next == '>' || next == '/') break;
        ++at;
    }
    if (at == std::string::npos) return "";
    // The first '>' is taken as the end of the opening tag, so attribute values must hold that
    // character escaped.
    const size_t open = text.find('>', at);
    if (open == std::string::npos) return "";
    if (text[open - 1] == '/') return text.substr(at, open + 1 - at);
    const std::string close = "</" + name + ">";
    // The first closing tag of that name ends the element. An element holding another of the same
    // name would therefore be cut at the inner one; the elements asked for here do not nest that
    // way.
    const size_t end = text.find(close, open);
    return end == std::string::npos ? "" : text.substr(at, end + close.size() - at);
}

// Compares with the golden file; VD_UPDATE_GOLDEN=1 rewrites it instead (review the
// diff before committing it).
void ExpectGolden(const std::string& written, const std::string& name) {
    const std::string path = FixturePath("map_format/" + name);
    // In update mode the function returns without comparing, so such a run says nothing about
    // whether the output was right. Any value other than exactly "1" leaves the comparison on.
    if (const char* update = std::getenv("VD_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        // Binary mode keeps line ends as the writer produced them, since the comparison is byte
        // for byte.
        std::ofstream(path, std::ios::binary) << written;
        return;
    }
    EXPECT_EQ(written, ReadFile(path)) << "the written document differs from tests/data/map_format/" << name
                                       << "; when the change is meant, run the test with VD_UPDATE_GOLDEN=1 and "
                                          "review the diff";
}

class XmlMapWriteTest : public testing_support::TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        // The ships' "Proto" attribute is written from these ids. They are set after the base
        // SetUp, and the golden save as well as the checks on ship order depend on these two
        // strings.
        SHIP_TYPE_DESC[SHIP_SINGLE].id = L"ship1";
        SHIP_TYPE_DESC[SHIP_DOUBLE].id = L"ship2";
    }

    // The document as the file holds it.
    std::string Written() {
        // Goes through the real builder, so indentation, escaping and the XML declaration are part
        // of the result. Use this for golden files and for parsing.
        XmlDocBuilder builder;
        WriteMapDocument(builder, World(), kSaveTime);
        std::string out;
        EXPECT_TRUE(builder.Serialize(out));
        return out;
    }
    // The document as its records wrote it, compact.
    std::string Recorded() {
        // The recording builder keeps the text free of layout, so one element can be compared as a
        // literal. It also checks the call sequence: an open depth of 0 means each element that
        // was started was also ended, and nothing may have been written where it does not belong.
        RecordingXmlBuilder builder;
        WriteMapDocument(builder, World(), kSaveTime);
        EXPECT_EQ(builder.OpenDepth(), 0u);
        EXPECT_EQ(builder.Misplaced(), 0u);
        return builder.Text();
    }

    // Saves through the writer into a temporary file; the file's parsed document.
    pugi::xml_document SavedAndParsed(const std::string& bytes, TempDir& dir, std::string& path) {
        // The bytes are put into the file unchanged and then read back by pugixml, which shows
        // that the text parses from disk. The caller supplies the directory so that the file
        // outlives this call, and gets the file's path back in `path`.
        path = dir.Write("save1.hsx", bytes);
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
        EXPECT_TRUE(parsed) << parsed.description();
        return doc;
    }

    // A 6 x 4 map with every kind of object that lies on a map, two players with
    // heroes, constructions and castles of their own, texts, time events and
    // conditions.
    void BuildEveryKind() {
        // The letters stand for corners, not cells, which is why 7 letters by 5 rows give 6 x 4
        // cells. A failed ASSERT here leaves only this helper, not the test that called it, so the
        // test would go on with a half-built world.
        ASSERT_TRUE(WorldBuilder({"wwggggg", "wwgddgg", "ggddenn", "gggeenn", "gggeenn"})
                        .Avatar(2, 1, 0x0005)
                        .Avatar(3, 3, 0xFF02)
                        .Build(World()));
        // The size class is stored on its own and is not worked out from the 6 x 4 cells. The
        // header test reads this 0 back.
        World().SetMapSize(0);
        red = AddPlayer(PID_RED);
        blue = AddPlayer(PID_BLUE, PT_COMPUTER, NATION_BARBARIANS);
        World().SetCurPlayer(blue);

        // The '&', the angle brackets, the quotes in the author's name and the Cyrillic letters
        // are there to exercise escaping and UTF-8. The header reader's test expects the same
        // strings back, so change both together.
        World().TextMgr().Add(L"Map name", {{{L"EN", L"Fjord & Isles"}, {L"RU", L"\u0424\u044C\u043E\u0440\u0434"}}},
                              TET_MAP_NAME);
        World().TextMgr().Add(L"Map Description", {{{L"EN", L"Two <coasts>"}}}, TET_MAP_DESC);
        World().Version() = L"1.2";
        World().Author() = L"Ann \"Bo\"";
        World().SetGlobalProperties(5);
        World().SetLevelCap(30);
        World().SetDay(17);
        World().SetDifficulty(DIFF_HARD);
        World().SetGameMode(GMODE_HOTSEAT);
        // The radius of 3 does not reach the file: the writer puts 0 there, as the test of the
        // ultimate artifact shows.
        World().setUltimateArtifact(iPoint(2, 1), 3);

        iTimeEvent gift;
        gift.m_name = L"Gift";
        gift.m_text = L"Ore for the brave";
        gift.m_caption = L"A gift";
        gift.m_playerMask = 0x5;
        gift.m_fTime = 3;
        gift.m_repTime = EFREQ_1WEEK;
        gift.m_minerals = Minerals({{MINERAL_GOLD, 500}, {MINERAL_ORE, 2}});
        gift.m_flags = iTimeEvent::FOR_HUMANS | iTimeEvent::FOR_COMPUTERS;
        World().TimeEvents().Add(gift);
        // This event leaves text, caption, repeat time and minerals at their defaults, while the
        // first one sets them. Between them they cover both forms in the golden file.
        iTimeEvent plague;
        plague.m_name = L"Plague";
        plague.m_playerMask = 0x3F;
        plague.m_fTime = 10;
        plague.m_flags = iTimeEvent::FOR_HUMANS;
        plague.m_weekAffect = WEEK_CREATDOUBLES;
        plague.m_crType = CREAT_PIKEMAN;
        World().TimeEvents().Add(plague);

        knight = PlaceHero(L"knight", red, {0, 3});
        squire = PlaceHero(L"squire", red, {1, 3});
        robot = PlaceHero(L"robot", blue, {5, 3});
        ASSERT_TRUE(knight && squire && robot);
        // The condition stores the hero's numeric template id, so the hero has to be placed first.
        // The last number is the time limit in this layout: 90 is written as TimeLimit="90".
        World().Victory() = {VC_DEFEAT_HERO, robot->Proto()->Id(), 0, 90};

        // The double ship goes in first and comes out last, because the world lists the newest
        // ship first.
        World().AddShip(std::make_unique<iShip>(iPoint(0, 0), SHIP_DOUBLE));
        World().AddShip(std::make_unique<iShip>(iPoint(1, 0), SHIP_SINGLE));
        World().AddMapItem(std::make_unique<iMapItem_Chest>(iPoint(2, 2), 800));
        World().AddMapGuard(std::make_unique<iMapGuard>(iPoint(3, 2), CREAT_ARCHER, 12, 40, GDISP_SAVAGE, true, false));
        World().AddMapEvent(std::make_unique<iMapEvent>(iPoint(4, 2)));
        World().AddMapMarker(std::make_unique<iMapMarker>(iPoint(5, 2)));
        // Constructions as the map reader makes them: the element, then its children.
        testing_support::AddTestVisProto(L"gazebo", {});
        // The element's own attributes come first and create the object; each child element is
        // then fed in under its dotted path. The finished object is moved into the world, so
        // `gazebo` must not be used after that.
        std::unique_ptr<iVisCnst> gazebo = iVisCnst::createFromXML({{L"ProtoId", L"gazebo"},
                                                                    {L"x", L"2"},
                                                                    {L"y", L"0"},
                                                                    {L"CustomMessage", L"Rest here"},
                                                                    {L"PermFailMessage", L"Never again"}},
                                                                   false);
        ASSERT_NE(gazebo, nullptr);
        gazebo->LoadFromXML(L"Guard.Creature", {{L"Slot", L"0"}, {L"Type", L"PEASANT"}, {L"Count", L"20"}}, false);
        gazebo->LoadFromXML(L"OKRewards.Reward", {{L"Type", L"EXPERIENCE"}, {L"Quantity", L"500"}}, false);
        World().AddVisCnst(std::move(gazebo));

        iOwnCnstT* tower = testing_support::AddTestOwnProto(L"tower", {});
        // This one has no owner and stays with the world, while the one below belongs to Red. The
        // pair lets a test tell the world's own objects from those that players hold.
        World().AddOwnCnst(tower->CreateObject(iPoint(3, 1)), false);
        std::unique_ptr<iOwnCnst> owned = iOwnCnst::createFromXML({{L"ProtoId", L"tower"},
                                                                   {L"x", L"5"},
                                                                   {L"y", L"0"},
                                                                   {L"OwnerId", L"Red"},
                                                                   {L"IntroMessage", L"Halt"},
                                                                   {L"OkRewBehaviour", L"DISAPPEAR"}},
                                                                  false);
        ASSERT_NE(owned, nullptr);
        owned->LoadFromXML(L"Guard.Creature", {{L"Slot", L"1"}, {L"Type", L"PIKEMAN"}, {L"Count", L"4"}}, false);
        owned->LoadFromXML(L"Reqs.Req", {{L"Type", L"LEVEL"}, {L"Level", L"3"}}, false);
        owned->LoadFromXML(L"OKRewards.Reward", {{L"Type", L"MINERAL"}, {L"MineralType", L"WOOD"}, {L"Quantity", L"5"}},
                           false);
        World().AddOwnCnst(std::move(owned), false);

        // The row is filled in before any castle uses the tavern, because the keep below builds
        // it.
        SetCnstRow(CTLCNST_COMMON_TAVERN, {.kind = CCNST_TAVERN});
        iCastle* neutral = PlaceCastle({4, 1});
        neutral->SetArmyGroup(3, iCreatGroup(CREAT_ARCHER, 9));
        iCastle* keep = PlaceCastle({4, 0}, PID_BLUE);
        keep->Build(Cnst(keep, CTLCNST_COMMON_TAVERN));
        // For a lost castle the numbers are x, y and the first owner, so this names the keep
        // placed at (4, 0) for Blue. Move the keep and this has to move with it.
        World().Lose() = {LC_LOSE_CASTLE, 4, 0, PID_BLUE};
    }

    // These stay null until BuildEveryKind has run, so tests that build a smaller world must not
    // use them.
    iPlayer* red = nullptr;
    iPlayer* blue = nullptr;
    iHero* knight = nullptr;
    iHero* squire = nullptr;
    iHero* robot = nullptr;
};

// ---- Whole documents -------------------------------------------------------------------------

TEST_F(XmlMapWriteTest, AWorldWithEveryKindOfObjectWritesTheGoldenSave) {
    BuildEveryKind();
    // The bytes are compared first and the structure afterwards. The parsed checks still matter
    // when the golden file is being rewritten, since the byte comparison is skipped then.
    const std::string written = Written();
    ExpectGolden(written, "every_kind.hsx");

    TempDir dir;
    std::string path;
    const pugi::xml_document doc = SavedAndParsed(written, dir, path);
    const pugi::xml_node map = doc.child("Map");
    EXPECT_EQ(ChildNames(doc), std::vector<std::string>{"Map"});
    EXPECT_EQ(ChildNames(map), kSections);
    EXPECT_TRUE(map.attributes().empty());

    // Objects that players hold follow the world's own, player by player.
    std::vector<std::string> castles;
    // pugixml gives an empty string for a missing attribute, so an object without an owner reads
    // as "4," and one held by Blue as "4,Blue". Both castles stand at x = 4, so the owner is what
    // tells them apart.
    for (const pugi::xml_node& c : map.child("Castles").children())
        castles.push_back(std::string(c.attribute("x").value()) + "," + c.attribute("OwnerId").value());
    EXPECT_EQ(castles, (std::vector<std::string>{"4,", "4,Blue"}));
    std::vector<std::string> ownerables;
    for (const pugi::xml_node& o : map.child("Ownerables").children())
        ownerables.push_back(std::string(o.attribute("x").value()) + "," + o.attribute("OwnerId").value());
    EXPECT_EQ(ownerables, (std::vector<std::string>{"3,", "5,Red"}));
    EXPECT_EQ(ChildNames(map.child("Heroes")), (std::vector<std::string>(3, "Hero")));
    EXPECT_EQ(ChildNames(map.child("Players")), (std::vector<std::string>(2, "Player")));
    // The visitable's permanent-failure message goes under the one name its reader reads.
    const pugi::xml_node gazebo = map.child("Visitables").child("Visitable");
    EXPECT_STREQ(gazebo.attribute("PermFailMessage").value(), "Never again");
    // A missing attribute converts to false, so this proves that the other name is absent and not
    // just empty.
    EXPECT_FALSE(gazebo.attribute("PermFailRewardMessage"));
    // Ships newest first, as the world lists them.
    EXPECT_STREQ(map.child("Ships").first_child().attribute("Proto").value(), "ship1");
    EXPECT_STREQ(map.child("Ships").last_child().attribute("Proto").value(), "ship2");
    // Each cell takes 8 hexadecimal digits, so 6 x 4 cells give 192.
    EXPECT_EQ(std::string(map.child("MapDumpPrepared").child_value()).size(), 8u * 6 * 4);
    EXPECT_EQ(map.child("MapDumpPrepared").first_child().type(), pugi::node_cdata);
}

// Sections must appear even with nothing to hold. The five not listed in the loop, such as the
// header and the terrain, carry content in an empty world too.
TEST_F(XmlMapWriteTest, AnEmptyWorldStillWritesEveryContainer) {
    ASSERT_TRUE(WorldBuilder::Uniform(2, 1, 'g').Build(World()));
    World().SetCurPlayer(AddPlayer(PID_GREEN));
    const std::string written = Written();
    ExpectGolden(written, "empty_world.hmx");

    TempDir dir;
    std::string path;
    const pugi::xml_document doc = SavedAndParsed(written, dir, path);
    const pugi::xml_node map = doc.child("Map");
    EXPECT_EQ(ChildNames(map), kSections);
    for (const char* container : {"TextResources", "TimeEvents", "Heroes", "Ships", "MapItems", "Guards", "MapEvents",
                                  "MapMarkers", "Visitables", "Ownerables", "Castles"}) {
        SCOPED_TRACE(container);
        // Attributes are checked as well as children, because an empty container must be a bare
        // element.
        EXPECT_TRUE(map.child(container).children().empty());
        EXPECT_TRUE(map.child(container).attributes().empty());
    }
    EXPECT_STREQ(map.child("Players").attribute("Current").value(), "Green");
}

TEST_F(XmlMapWriteTest, TheFileBeginsWithTheStandaloneUtf8Declaration) {
    ASSERT_TRUE(WorldBuilder::Uniform(1, 1, 'w').Build(World()));
    World().SetCurPlayer(AddPlayer(PID_RED));
    const std::string written = Written();
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // a prefix. On failure the first 120 characters are shown.
    EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Map>\n", 0), 0u)
        << written.substr(0, 120);
    // Indented: each section on a line of its own.
    EXPECT_NE(written.find("\n  <MapHeader FileVersion=\"38\""), std::string::npos);
}

// ---- Sections of the world -------------------------------------------------------------------

TEST_F(XmlMapWriteTest, TheHeaderNamesVersion38TheSizeClassAndTheSaveTime) {
    ASSERT_TRUE(WorldBuilder::Uniform(1, 1, 'g').Build(World()));
    World().SetCurPlayer(AddPlayer(PID_RED));
    // The world stays at one cell while the size class changes, which shows that the attribute
    // comes from the stored class and not from the real dimensions.
    for (int32_t size : {0, 3}) {
        World().SetMapSize(size);
        EXPECT_EQ(Element(Recorded(), "MapHeader"), "<MapHeader FileVersion=\"38\" MapSize=\"" + std::to_string(size) +
                                                        "\" SaveTime=\"" + std::to_string(kSaveTime) + "\"/>");
    }
}

// The texts are added out of order on purpose and come out sorted by key: "Map Description"
// precedes "Map name" because 'D' sorts before 'n'. Translations are sorted by language in the
// same way, and a text with none becomes an empty element.
TEST_F(XmlMapWriteTest, TextsAreWrittenByKeyWithTheirTranslationsByLanguage) {
    ASSERT_TRUE(WorldBuilder::Uniform(1, 1, 'g').Build(World()));
    World().SetCurPlayer(AddPlayer(PID_RED));
    World().TextMgr().Add(L"Time Event (Gift)", {{{L"RU", L"b"}, {L"EN", L"a"}}}, TET_TEVENT_TEXT);
    World().TextMgr().Add(L"Map name", {{{L"EN", L"Isles"}}}, TET_MAP_NAME);
    World().TextMgr().Add(L"Map Description", {}, TET_MAP_DESC);
    EXPECT_EQ(Element(Recorded(), "TextResources"),
              "<TextResources><Text Key=\"Map Description\" Tet=\"MAP_DESC\"/>"
              "<Text Key=\"Map name\" Tet=\"MAP_NAME\"><Translation Lang=\"EN\">Isles</Translation></Text>"
              "<Text Key=\"Time Event (Gift)\" Tet=\"TEVENT_TEXT\"><Translation Lang=\"EN\">a</Translation>"
              "<Translation Lang=\"RU\">b</Translation></Text></TextResources>");
}

TEST_F(XmlMapWriteTest, VictoryConditionsWriteTheAttributesOfTheirType) {
    ASSERT_TRUE(WorldBuilder::Uniform(1, 1, 'g').Build(World()));
    World().SetCurPlayer(AddPlayer(PID_RED));
    // The condition holds numeric ids, and the writer has to turn them back into the strings
    // "rival" and "crown". Both must therefore be registered before the cases are set up.
    const uint16_t hero = testing_support::MakeTestHero(L"rival")->Proto()->Id();
    const uint16_t crown = testing_support::AddTestArtifact(L"crown", {});
    struct Case {
        iGameWorld::VictoryCondition vc;
        std::string element;
    };
    // The fields are the type, two numbers whose meaning depends on the type, and the time limit.
    // Numbers that a type does not use are dropped, such as the 7 and 8 in the first case. A time
    // limit is left out only when it is 0: -5 is still written.
    const Case cases[] = {
        {{VC_DEFEAT_ALL_ENEMIES, 7, 8, 0}, "<VictoryCondition type=\"DEFEAT_ALL_ENEMIES\"/>"},
        {{VC_DEFEAT_ALL_ENEMIES, 0, 0, 30}, "<VictoryCondition type=\"DEFEAT_ALL_ENEMIES\" TimeLimit=\"30\"/>"},
        {{VC_DEFEAT_HERO, hero, 0, 0}, "<VictoryCondition type=\"DEFEAT_HERO\" HeroProtoId=\"rival\"/>"},
        {{VC_CAPTURE_CASTLE, 3, -1, 0}, "<VictoryCondition type=\"CAPTURE_CASTLE\" x=\"3\" y=\"-1\"/>"},
        {{VC_SURVIVE, 120, 0, 0}, "<VictoryCondition type=\"SURVIVE\" Days=\"120\"/>"},
        {{VC_RESOURCE, MINERAL_GEMS, 50, 0},
         "<VictoryCondition type=\"RESOURCE\" MineralType=\"GEMS\" Quantity=\"50\"/>"},
        {{VC_ARTIFACT, crown, 0, -5}, "<VictoryCondition type=\"ARTIFACT\" ArtifactId=\"crown\" TimeLimit=\"-5\"/>"},
        {{VC_MONSTER, CREAT_ARCHER, 200, 0},
         "<VictoryCondition type=\"MONSTER\" CreatureType=\"ARCHER\" Quantity=\"200\"/>"},
        {{VC_SPELL, MSP_HASTE, 0, 0}, "<VictoryCondition type=\"SPELL\" Spell=\"HASTE\"/>"},
        {{VC_ULTIMATE_ART, 4, 4, 0}, "<VictoryCondition type=\"ULTIMATE_ART\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        World().Victory() = c.vc;
        // The capture is made anew for each case, so a logged problem is reported with the
        // condition that caused it.
        LogCapture log;
        EXPECT_EQ(Element(Recorded(), "VictoryCondition"), c.element);
        EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    }
}

TEST_F(XmlMapWriteTest, LoseConditionsWriteTheAttributesOfTheirType) {
    ASSERT_TRUE(WorldBuilder::Uniform(1, 1, 'g').Build(World()));
    World().SetCurPlayer(AddPlayer(PID_RED));
    const uint16_t hero = testing_support::MakeTestHero(L"champion")->Proto()->Id();
    struct Case {
        iGameWorld::LoseCondition lc;
        std::string element;
    };
    // The owner sits in a different field depending on the type: third for a lost hero, fourth for
    // a lost castle. The 9 in the hero case is unused and must not show up, nor may the numbers of
    // the default case.
    const Case cases[] = {
        {{LC_DEFAULT, 1, 2, 3}, "<LoseCondition type=\"DEFAULT\"/>"},
        {{LC_LOSE_HERO, hero, PID_CYAN, 9},
         "<LoseCondition type=\"LOSE_HERO\" HeroProtoId=\"champion\" InitialOwner=\"Cyan\"/>"},
        {{LC_LOSE_CASTLE, 5, 6, PID_YELLOW},
         "<LoseCondition type=\"LOSE_CASTLE\" x=\"5\" y=\"6\" InitialOwner=\"Yellow\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        World().Lose() = c.lc;
        EXPECT_EQ(Element(Recorded(), "LoseCondition"), c.element);
    }
}

TEST_F(XmlMapWriteTest, PropertiesHoldTheTextsAndNumbersOfTheMap) {
    ASSERT_TRUE(WorldBuilder::Uniform(1, 1, 'g').Build(World()));
    World().SetCurPlayer(AddPlayer(PID_RED));
    World().Version() = L"0.9b";
    // The top bit is set to show that this value is written unsigned, as 2147483649. The player
    // mask of a time event is written signed instead.
    World().SetGlobalProperties(0x80000001u);
    World().SetLevelCap(255);
    World().SetDay(1);
    World().SetDifficulty(DIFF_IMPOSSIBLE);
    World().SetGameMode(GMODE_SPLAYER);
    const std::string props = Element(Recorded(), "MapProperties");
    // Only the opening tag is compared here; the conditions are children and are checked
    // separately below. The author was never set, yet its attribute is still written, empty.
    EXPECT_EQ(props.substr(0, props.find('>') + 1),
              "<MapProperties Version=\"0.9b\" Author=\"\" GlobalProperties=\"2147483649\" LevelCap=\"255\" Day=\"1\" "
              "Difficulty=\"DIFF_IMPOSSIBLE\" GameMode=\"SPLAYER\">");
    EXPECT_NE(props.find("<VictoryCondition type=\"DEFEAT_ALL_ENEMIES\"/><LoseCondition type=\"DEFAULT\"/>"),
              std::string::npos)
        << props;
}

// "Zeta" is added before "Alpha" and stays first, so events keep the order of the list and are not
// sorted by name as texts are.
TEST_F(XmlMapWriteTest, TimeEventsKeepTheirOrderAndLeaveOutWhatIsUnset) {
    ASSERT_TRUE(WorldBuilder::Uniform(1, 1, 'g').Build(World()));
    World().SetCurPlayer(AddPlayer(PID_RED));
    iTimeEvent first;
    first.m_name = L"Zeta";
    // With all bits set the mask comes out as -1, because it is written as a signed number.
    first.m_playerMask = 0xFFFFFFFFu;
    first.m_fTime = 2;
    first.m_repTime = EFREQ_1MONTH;
    first.m_minerals = Minerals({{MINERAL_SULFUR, -3}});
    first.m_weekAffect = WEEK_PLAGUE;
    // Random creatures are named by their distance from the first one, so adding 2 gives
    // "Random2". The second event sets no creature and so has no CrType, but it still gets an
    // empty Minerals element.
    first.m_crType = static_cast<CREATURE_TYPE>(CREAT_RANDOM + 2);
    World().TimeEvents().Add(first);
    iTimeEvent second;
    second.m_name = L"Alpha";
    second.m_text = L"t";
    second.m_caption = L"c";
    second.m_flags = 2;
    World().TimeEvents().Add(second);
    EXPECT_EQ(Element(Recorded(), "TimeEvents"),
              "<TimeEvents><Event Name=\"Zeta\" Text=\"\" Caption=\"\" PlayerMask=\"-1\" Time=\"2\" "
              "RepTime=\"1MONTH\" Flags=\"0\" WeekAffect=\"Plague\" CrType=\"Random2\">"
              "<Minerals><Mineral Type=\"SULFUR\" Count=\"-3\"/></Minerals></Event>"
              "<Event Name=\"Alpha\" Text=\"t\" Caption=\"c\" PlayerMask=\"0\" Time=\"0\" RepTime=\"NEVER\" "
              "Flags=\"2\" WeekAffect=\"NoAffect\"><Minerals/></Event></TimeEvents>");
}

TEST_F(XmlMapWriteTest, TheUltimateArtifactIsWrittenAtItsCellWithRadius0) {
    ASSERT_TRUE(WorldBuilder::Uniform(1, 1, 'g').Build(World()));
    World().SetCurPlayer(AddPlayer(PID_RED));
    // Before an artifact is placed, both coordinates are written as 32767.
    EXPECT_EQ(Element(Recorded(), "UltimateArtifact"), "<UltimateArtifact x=\"32767\" y=\"32767\" Radius=\"0\"/>");
    // A radius of 6 is stored and 0 is still expected, so the stored value is not what the file
    // carries.
    World().setUltimateArtifact(iPoint(12, 40), 6);
    EXPECT_EQ(Element(Recorded(), "UltimateArtifact"), "<UltimateArtifact x=\"12\" y=\"40\" Radius=\"0\"/>");
}

TEST_F(XmlMapWriteTest, TheTerrainIsFourBytesACellLowByteFirstRowByRow) {
    ASSERT_TRUE(WorldBuilder::Uniform(2, 2, 'w').Build(World()));
    World().SetCurPlayer(AddPlayer(PID_RED));
    // Each cell is two 16-bit values, each with its low byte first: 0x1234 and 0x0005 become 3412
    // and 0500. The cell at (1, 0) follows the one at (0, 0), so x runs fastest. The last cell is
    // left as plain water and gives eight zeros.
    World().GetAt(0, 0) = iCell{0x1234, 0x0005};
    World().GetAt(1, 0) = iCell{0xABCD, 0xFF01};
    World().GetAt(0, 1) = iCell{0x0001, 0xFFFF};
    EXPECT_EQ(Element(Recorded(), "MapDumpPrepared"),
              "<MapDumpPrepared><![CDATA[34120500CDAB01FF0100FFFF00000000]]></MapDumpPrepared>");
}

TEST_F(XmlMapWriteTest, TheTerrainOfASizeClassHasEightDigitsACell) {
    struct Case {
        int32_t side;
        size_t digits;
    };
    // The digits are side x side x 8: 32 x 32 x 8 = 8192 and 256 x 256 x 8 = 524288.
    for (const Case& c : {Case{32, 8192}, Case{256, 524288}}) {
        ASSERT_TRUE(WorldBuilder::Uniform(c.side, c.side, 'g').Build(World()));
        World().SetCurPlayer(AddPlayer(PID_RED));
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(Written().c_str()));
        const pugi::xml_node dump = doc.child("Map").child("MapDumpPrepared");
        ASSERT_EQ(dump.first_child().type(), pugi::node_cdata);
        const std::string digits = dump.child_value();
        EXPECT_EQ(digits.size(), c.digits);
        // Grass on every corner, nothing on the ground.
        EXPECT_EQ(digits.substr(0, 8), "33330000");
        // The first cell was checked in full; for the rest it is enough that no digit other than 0
        // or 3 turns up.
        EXPECT_EQ(digits.find_first_not_of("03"), std::string::npos);
        // The next round builds a new map and adds Red again, so the world has to be emptied
        // first.
        World().CleanupGameWorld();
    }
}

TEST_F(XmlMapWriteTest, PlayersNameTheCurrentOneAndFollowTheListOrder) {
    ASSERT_TRUE(WorldBuilder::Uniform(1, 1, 'g').Build(World()));
    AddPlayer(PID_MAGENTA);
    // The second player is made the current one, so a writer that simply named the first in the
    // list would fail.
    World().SetCurPlayer(AddPlayer(PID_CYAN));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(Written().c_str()));
    const pugi::xml_node players = doc.child("Map").child("Players");
    EXPECT_EQ(AttributeNames(players), std::vector<std::string>{"Current"});
    EXPECT_STREQ(players.attribute("Current").value(), "Cyan");
    EXPECT_EQ(ChildNames(players), (std::vector<std::string>{"Player", "Player"}));
}

// ---- Values no table names -------------------------------------------------------------------

TEST_F(XmlMapWriteTest, AValueOutsideItsTableIsWrittenAsItsNumberWithAWarning) {
    ASSERT_TRUE(WorldBuilder::Uniform(1, 1, 'g').Build(World()));
    World().SetCurPlayer(AddPlayer(PID_RED));
    // Each value from here on has no name in its table. The writer must keep the number, not drop
    // it or stop. MSP_COUNT lies just past the last spell and is written as 46, and 0xF07 is 3847
    // in decimal.
    World().SetDifficulty(9);
    World().SetGameMode(-1);
    World().Victory() = {VC_SPELL, MSP_COUNT, 0, 0};
    World().Lose() = {LC_LOSE_HERO, 4000, 6, 0};
    iTimeEvent event;
    event.m_name = L"Odd";
    event.m_repTime = 11;
    event.m_weekAffect = -2;
    event.m_crType = static_cast<CREATURE_TYPE>(0xF07);
    World().TimeEvents().Add(event);
    World().TextMgr().Add(L"Stray", {}, static_cast<TextEntryType>(26));

    // The capture starts after the world is set up, so only messages from the writing are seen.
    LogCapture log;
    const std::string text = Recorded();
    EXPECT_NE(text.find("Difficulty=\"9\" GameMode=\"-1\""), std::string::npos) << text;
    EXPECT_EQ(Element(text, "VictoryCondition"), "<VictoryCondition type=\"SPELL\" Spell=\"46\"/>");
    EXPECT_EQ(Element(text, "LoseCondition"),
              "<LoseCondition type=\"LOSE_HERO\" HeroProtoId=\"4000\" InitialOwner=\"6\"/>");
    EXPECT_NE(text.find("RepTime=\"11\" Flags=\"0\" WeekAffect=\"-2\" CrType=\"3847\""), std::string::npos) << text;
    EXPECT_NE(text.find("<Text Key=\"Stray\" Tet=\"26\"/>"), std::string::npos) << text;
    std::vector<std::string> warnings;
    for (const auto& r : log.Find(kWarning, "vd")) warnings.push_back(r.message);
    // The warnings follow the order of the sections in the file, not the order of the assignments
    // above. The text was added last but is reported first, because texts are written before the
    // map's properties and the time events.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "map text kind 26 has no name; written as its number",
                            "difficulty 9 has no name; written as its number",
                            "game mode -1 has no name; written as its number",
                            "victory condition spell 46 has no name; written as its number",
                            "lose condition: hero template 4000 has no string id; written as its number",
                            "lose condition owner 6 has no name; written as its number",
                            "time event frequency 11 has no name; written as its number",
                            "time event week -2 has no name; written as its number",
                            "time event: creature type 3847 has no name; written as its number",
                        }));
}

TEST_F(XmlMapWriteTest, AWorldWithoutACurrentPlayerLeavesCurrentOutWithAWarning) {
    ASSERT_TRUE(WorldBuilder::Uniform(1, 1, 'g').Build(World()));
    AddPlayer(PID_RED);
    LogCapture log;
    // The nine characters are exactly "<Players>". With any attribute there would be a space in
    // place of the '>'.
    EXPECT_EQ(Element(Recorded(), "Players").substr(0, 9), "<Players>");
    EXPECT_EQ(log.CountContaining("the world has no current player; \"Current\" not written"), 1u) << log.Dump();
}

// ---- Saving ----------------------------------------------------------------------------------

TEST_F(XmlMapWriteTest, SavingWritesTheFileWithTheTimeOfTheSave) {
    BuildEveryKind();
    TempDir dir;
    const std::string path = dir.File("quicksave.hsx");
    LogCapture log;
    // The saving function reads the clock itself, so the exact time is unknown here. Taking the
    // time before and after gives a range that must contain it, even if a second passes during the
    // save.
    const auto before = static_cast<uint32_t>(std::time(nullptr));
    ASSERT_TRUE(xmlMapWrite(World(), iWideString(path)));
    const auto after = static_cast<uint32_t>(std::time(nullptr));
    std::vector<std::string> info;
    for (const auto& r : log.Find(-1, "map_saving")) info.push_back(r.message);
    EXPECT_EQ(info, (std::vector<std::string>{"Writing map file: " + path, "Writing map done"}));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str()));
    const uint32_t saved = doc.child("Map").child("MapHeader").attribute("SaveTime").as_uint();
    EXPECT_GE(saved, before);
    EXPECT_LE(saved, after);
    // Apart from the time, the file is the golden one.
    doc.child("Map").child("MapHeader").attribute("SaveTime").set_value(kSaveTime);
    // The golden file is only read here, whatever VD_UPDATE_GOLDEN says. A change to
    // BuildEveryKind or to the writer therefore needs the golden save rewritten before this test
    // can pass.
    pugi::xml_document golden;
    ASSERT_TRUE(golden.load_file(FixturePath("map_format/every_kind.hsx").c_str()));
    // Both documents are printed by pugixml before they are compared, so differences in layout do
    // not count here. The byte comparison in the golden test covers those.
    std::ostringstream a, b;
    doc.save(a);
    golden.save(b);
    EXPECT_EQ(a.str(), b.str());
}

TEST_F(XmlMapWriteTest, TheHeaderReaderFindsWhatTheSaveWrote) {
    BuildEveryKind();
    TempDir dir;
    const std::string path = dir.File("save2.hsx");
    ASSERT_TRUE(xmlMapWrite(World(), iWideString(path)));
    iMapHeader header;
    // The reader takes the path from the header object, so it must be set before the call.
    header.m_fileName = iWideString(path);
    ASSERT_TRUE(xmlMapReadHeader(header));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(path.c_str()));
    // The time is compared with the one in the file, since it came from the clock and no constant
    // can be expected.
    EXPECT_EQ(header.m_saveTime, doc.child("Map").child("MapHeader").attribute("SaveTime").as_uint());
    EXPECT_EQ(header.m_mapSize, 0);
    EXPECT_EQ(header.m_gameMode, GMODE_HOTSEAT);
    EXPECT_EQ(header.m_author, L"Ann \"Bo\"");
    EXPECT_EQ(header.m_curPlayerId, PID_BLUE);
    EXPECT_EQ(header.m_name.texts, (std::map<iWideString, iWideString>{{L"EN", L"Fjord & Isles"},
                                                                       {L"RU", L"\u0424\u044C\u043E\u0440\u0434"}}));
    EXPECT_EQ(header.m_description.texts, (std::map<iWideString, iWideString>{{L"EN", L"Two <coasts>"}}));
    // One slot per player, in list order, with no start castle (a save carries none).
    ASSERT_EQ(header.m_players.size(), 2u);
    EXPECT_EQ(header.m_players[0].m_id, PID_RED);
    EXPECT_EQ(header.m_players[1].m_id, PID_BLUE);
    for (const iMapHeader::iPlayerInfo& info : header.m_players) {
        // Blue was added as a computer player, yet both slots read as human or computer.
        EXPECT_EQ(info.m_typeMask, PTM_HUMAN_OR_COMPUTER);
        EXPECT_EQ(info.m_startCastleType, iMapHeader::iPlayerInfo::kNoCastle);
        EXPECT_FALSE(info.m_freeStartCastle);
    }
}

TEST_F(XmlMapWriteTest, XmllintFindsTheSavedFilesWellFormedUtf8) {
    // Without the tool the test is skipped, not failed, so a passing run does not prove that this
    // check took place.
    if (!HaveXmllint()) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    TempDir dir;
    ASSERT_TRUE(WorldBuilder::Uniform(2, 1, 'g').Build(World()));
    World().SetCurPlayer(AddPlayer(PID_GREEN));
    const std::string empty = dir.File("empty.hmx");
    ASSERT_TRUE(xmlMapWrite(World(), iWideString(empty)));
    EXPECT_EQ(XmllintProblems(empty), "");
    // The same world is used for both saves, so the small map and its player must go before the
    // full one is built.
    World().CleanupGameWorld();

    BuildEveryKind();
    const std::string full = dir.File("save1.hsx");
    ASSERT_TRUE(xmlMapWrite(World(), iWideString(full)));
    EXPECT_EQ(XmllintProblems(full), "");
    // The golden files themselves.
    EXPECT_EQ(XmllintProblems(FixturePath("map_format/every_kind.hsx")), "");
    EXPECT_EQ(XmllintProblems(FixturePath("map_format/empty_world.hmx")), "");
}

TEST_F(XmlMapWriteTest, AFailedSaveLeavesThePreviousFileByteForByte) {
    BuildEveryKind();
    TempDir dir;
    const std::filesystem::path folder = dir.Path() / "documents";
    std::filesystem::create_directory(folder);
    // The old content comes from a different world than the one being saved, so any replacement,
    // whole or partial, would show.
    const std::string old = ReadFile(FixturePath("map_format/empty_world.hmx"));
    const std::string target = dir.Write("documents/save3.hsx", old);

    // A folder that cannot be written.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    // The work runs in a child so that the changed user and group ids do not carry over to the
    // rest of the test. The group is given up first, because after the user id is gone the process
    // may no longer change it. Removing write permission from a folder stops files from being
    // created or renamed in it, but does not by itself stop writing into a file that exists.
    const int unwritable = InChild([&] {
        // Permissions do not hold back the superuser: the child gives that up.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 3;
        // The child's result tells three outcomes apart: 0 is the expected failed save, 1 a save
        // that wrongly succeeded, and 3 a preparation step that did not work.
        return xmlMapWrite(World(), iWideString(target)) ? 1 : 0;
    });
    ::chmod(folder.c_str(), 0755);
    // The folder is writable again by now, which the second half of the test needs.
    EXPECT_EQ(unwritable, 0);
    EXPECT_EQ(ReadFile(target), old);

    // A disk that fills part way through the file.
    const int full = InChild([&] {
        // By default the signal sent on passing the file size limit ends the process. Ignored, the
        // write fails with an error instead, and the writer gets the chance to handle it.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        // Only the soft limit is lowered, to 512 bytes. The full world's document must be longer
        // than that, or the save would succeed and prove nothing.
        limit.rlim_cur = 512;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        return xmlMapWrite(World(), iWideString(target)) ? 1 : 0;
    });
    EXPECT_EQ(full, 0);
    EXPECT_EQ(ReadFile(target), old);
    std::vector<std::string> entries;
    // Listing the folder shows that no partly written file was left beside the old one.
    for (const auto& e : std::filesystem::directory_iterator(folder)) entries.push_back(e.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"save3.hsx"});

    // And a save that can be made replaces it.
    ASSERT_TRUE(xmlMapWrite(World(), iWideString(target)));
    // Without this last save the test would also pass for a writer that never writes at all.
    EXPECT_NE(ReadFile(target), old);
}

}  // namespace

/*
 * Checks reward and requirement lists on their way from XML attributes to items, from items to XML
 * text and back, and the step that turns a reward's random placeholder into a concrete artifact or
 * spell. Tables of attribute sets go through LoadFromXML, and each resulting item is compared as
 * type, first parameter and second parameter. The logged warnings are compared as a whole list, so
 * an extra one fails a test just as a missing one does. The catalogue, the spell descriptors and
 * the game's random generator are reached through globals, so tests fill or seed them before the
 * call under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "core/SpellDesc.h"
#include "game/GameState.h"
#include "support/LogCapture.h"
#include "support/RecordingXmlBuilder.h"
#include "support/SeededRandom.h"
#include "world/Rewards.h"

namespace {

using testing_support::LogCapture;
using testing_support::RecordingXmlBuilder;
using testing_support::SeededRandom;

// Lets a table row spell out an element's attributes inline. Values are text even for numbers,
// because turning them into integers or ids is part of what the reader is tested for.
Attributes Element(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> attrs) {
    Attributes a;
    for (const auto& [k, v] : attrs) a.emplace(k, v);
    return a;
}

// The warnings logged in the readers' group: none, or the one given.
std::vector<std::string> Warnings(const LogCapture& log) {
    std::vector<std::string> out;
    // Messages of another level or group are left out, so an exact match of this list says nothing
    // about them. Tests that must rule out more also look at log.Problems().
    for (const auto& r : log.Find(logkit::LEVEL_WARN, "vd")) out.push_back(r.message);
    return out;
}
// Null stands for a silent read and gives an empty list. An empty string would instead demand one
// warning with no text.
std::vector<std::string> Expected(const char* warning) {
    return warning ? std::vector<std::string>{warning} : std::vector<std::string>{};
}

// One row of a reading table: the attributes, the item they must become and the warning expected,
// null for none. The braces of an item hold type, first parameter and second parameter, in that
// order.
struct ReadCase {
    const char* what;
    Attributes element;
    iRewardItem item;
    const char* warning;
};

// Artifact and hero names resolve through the catalogue, which starts empty here.
class RewardsTest : public ::testing::Test {
protected:
    // Reset before as well as after the test, so that neither leftovers from elsewhere nor the
    // artifacts and heroes added here can change how a name resolves.
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }

    // Registers an artifact under the string id and returns the numeric id the manager assigned.
    // Tests compare with this return value and not with a literal, as the numbering belongs to the
    // manager. The level matters just to the tests that draw by level.
    static uint16_t AddArtifact(const wchar_t* id, uint32_t level = 2) {
        return ItemMgr()
            .ArtifactMgr()
            .add(std::make_unique<iArtT_NegSphere>(id, L"ART_NAME", L"ART_DESC", level, ART_ASSIGN_TYPE(0), 0,
                                                   SECSK_NONE),
                 id)
            .id;
    }
    // Here the caller picks the numeric id, unlike with artifacts. That lets a test use ids which
    // differ from the order of adding.
    static uint16_t AddHero(uint16_t id, const wchar_t* sid) {
        return ItemMgr()
            .HeroesMgr()
            .AddProto(std::make_unique<iHeroT>(id, sid, L"HERO_NAME", HERO_TYPE_KNIGHT, L"portrait"))
            ->Id();
    }
};

// Besides the values taken, the rows show which attributes a type ignores. Experience has Mod 4
// beside Quantity 1500 and gives 1500, morale has Quantity 9 beside Mod 2 and gives 2, and
// teleport drops its Quantity of 8.
TEST_F(RewardsTest, EachTypeReadsItsOwnParameters) {
    // Random becomes 0xFF00 and a digit adds the level, so Random2 is 0xFF02. A text that matches
    // no name falls back to its integer value with a warning: "99" stays 99, while "gold" and
    // "Random6" have no leading number and become 0. Names are case-sensitive, so "mineral" also
    // becomes 0, which is RIT_MINERAL, and the row goes on to read its MineralType. Type 99 has no
    // parameters of its own, so its Quantity is not taken.
    const ReadCase cases[] = {
        {"mineral",
         Element({{L"Type", L"MINERAL"}, {L"MineralType", L"GEMS"}, {L"Quantity", L"-3"}}),
         {RIT_MINERAL, MINERAL_GEMS, -3},
         nullptr},
        {"experience",
         Element({{L"Type", L"EXPERIENCE"}, {L"Quantity", L"1500"}, {L"Mod", L"4"}}),
         {RIT_EXPERIENCE, 0, 1500},
         nullptr},
        {"mana", Element({{L"Type", L"MANAPTS"}, {L"Quantity", L"20"}}), {RIT_MANAPTS, 0, 20}, nullptr},
        {"moves", Element({{L"Type", L"TRAVELPTS"}, {L"Quantity", L"-5"}}), {RIT_TRAVELPTS, 0, -5}, nullptr},
        {"morale", Element({{L"Type", L"MORALE"}, {L"Mod", L"2"}, {L"Quantity", L"9"}}), {RIT_MORALE, 0, 2}, nullptr},
        {"luck", Element({{L"Type", L"LUCK"}, {L"Mod", L"-1"}}), {RIT_LUCK, 0, -1}, nullptr},
        {"further skill",
         Element({{L"Type", L"FURTSKILL"}, {L"FurtSkill", L"KNOWLEDGE"}, {L"Mod", L"3"}}),
         {RIT_FURTSKILL, FSK_KNOWLEDGE, 3},
         nullptr},
        {"random artifact",
         Element({{L"Type", L"ARTIFACT"}, {L"ArtifactId", L"Random"}}),
         {RIT_ARTIFACT, 0xFF00, 0},
         nullptr},
        {"artifact of level 2",
         Element({{L"Type", L"ARTIFACT"}, {L"ArtifactId", L"Random2"}, {L"Mod", L"1"}}),
         {RIT_ARTIFACT, 0xFF02, 1},
         nullptr},
        {"artifact of level 4",
         Element({{L"Type", L"ARTIFACT"}, {L"ArtifactId", L"Random4"}}),
         {RIT_ARTIFACT, 0xFF04, 0},
         nullptr},
        {"spell",
         Element({{L"Type", L"MAGICSPELL"}, {L"Spell", L"BLESS"}, {L"Mod", L"7"}}),
         {RIT_MAGICSPELL, MSP_BLESS, 7},
         nullptr},
        {"random spell",
         Element({{L"Type", L"MAGICSPELL"}, {L"Spell", L"Random"}}),
         {RIT_MAGICSPELL, 0xFF00, 0},
         nullptr},
        {"spell of level 5",
         Element({{L"Type", L"MAGICSPELL"}, {L"Spell", L"Random5"}}),
         {RIT_MAGICSPELL, 0xFF05, 0},
         nullptr},
        {"creatures",
         Element({{L"Type", L"CREATGROUP"}, {L"CreatureType", L"MONK"}, {L"Quantity", L"12"}}),
         {RIT_CREATGROUP, CREAT_MONK, 12},
         nullptr},
        {"secondary skill",
         Element({{L"Type", L"SECSKILL"}, {L"SecSkill", L"LEADERSHIP"}, {L"Mod", L"1"}}),
         {RIT_SECSKILL, SECSK_LEADERSHIP, 1},
         nullptr},
        {"teleport",
         Element({{L"Type", L"TELEPORT"}, {L"OutIndex", L"3"}, {L"Quantity", L"8"}}),
         {RIT_TELEPORT, 3, 0},
         nullptr},
        {"type by number",
         Element({{L"Type", L"99"}, {L"Quantity", L"5"}}),
         {99, 0, 0},
         "invalid array value: 99, assigning int value"},
        {"unknown type name",
         Element({{L"Type", L"mineral"}, {L"MineralType", L"ORE"}, {L"Quantity", L"2"}}),
         {RIT_MINERAL, MINERAL_ORE, 2},
         "invalid array value: mineral, assigning int value"},
        {"unknown mineral",
         Element({{L"Type", L"MINERAL"}, {L"MineralType", L"gold"}, {L"Quantity", L"2"}}),
         {RIT_MINERAL, 0, 2},
         "invalid array value: gold, assigning int value"},
        {"random creature is no creature name",
         Element({{L"Type", L"CREATGROUP"}, {L"CreatureType", L"Random"}, {L"Quantity", L"2"}}),
         {RIT_CREATGROUP, 0, 2},
         "invalid array value: Random, assigning int value"},
        {"spell level beyond the placeholders",
         Element({{L"Type", L"MAGICSPELL"}, {L"Spell", L"Random6"}}),
         {RIT_MAGICSPELL, 0, 0},
         "invalid array value: Random6, assigning int value"},
    };
    // Each row gets its own log and container, so a warning or an item from one row cannot be
    // counted in the next.
    for (const ReadCase& c : cases) {
        LogCapture log;
        iRewardsCtr rewards;
        rewards.LoadFromXML(L"Reward", c.element, false);
        // This must stop the test on failure, because the lines below index the first item.
        ASSERT_EQ(rewards.Count(), 1u) << c.what;
        EXPECT_EQ(rewards[0], c.item) << c.what << ": " << rewards[0].m_type << " " << rewards[0].m_fParam << " "
                                      << rewards[0].m_sParam;
        EXPECT_EQ(Warnings(log), Expected(c.warning)) << c.what << "\n" << log.Dump();
    }
}

// Pins the order of lookup for a reward's ArtifactId: the catalogue is asked first, and a text is
// taken as a placeholder when no artifact bears that string id.
TEST_F(RewardsTest, ArtifactsAreReadByStringIdOrAsRandomPlaceholders) {
    // Its id is not kept. It is there so the catalogue holds an artifact other than the ones
    // looked up.
    AddArtifact(L"sword");
    const uint16_t shield = AddArtifact(L"shield");
    // An artifact whose string id looks like a placeholder. Reading "Random5" must give its
    // numeric id and not 0xFF05.
    const uint16_t random5 = AddArtifact(L"Random5");
    struct Row {
        const wchar_t* id;
        int32_t expected;
        const char* warning;
    };
    // Random3 has no artifact of that name and becomes 0xFF03. A text that is neither an artifact
    // nor a placeholder gives 0xFFFF with a warning that quotes it, yet the item is still added
    // and keeps its Mod of 1.
    const Row rows[] = {
        {L"shield", shield, nullptr},
        {L"Random3", 0xFF03, nullptr},
        {L"Random5", random5, nullptr},
        {L"Random", 0xFF00, nullptr},
        {L"axe", 0xFFFF, "reward or requirement names no artifact: axe"},
        {L"", 0xFFFF, "reward or requirement names no artifact: "},
    };
    for (const Row& r : rows) {
        LogCapture log;
        iRewardsCtr rewards;
        rewards.LoadFromXML(L"Reward", Element({{L"Type", L"ARTIFACT"}, {L"ArtifactId", r.id}, {L"Mod", L"1"}}), false);
        ASSERT_EQ(rewards.Count(), 1u);
        EXPECT_EQ(rewards[0], iRewardItem(RIT_ARTIFACT, r.expected, 1)) << rewards[0].m_fParam;
        EXPECT_EQ(Warnings(log), Expected(r.warning)) << log.Dump();
    }
    // Requirements know no placeholders: "Random2" is an artifact string id.
    iReqsCtr reqs;
    // Both elements append to the same list. State fills the second parameter, and the element
    // without a State gets 0 there.
    reqs.LoadFromXML(L"Req", Element({{L"Type", L"ARTIFACT"}, {L"ArtifactId", L"shield"}, {L"State", L"1"}}), false);
    reqs.LoadFromXML(L"Req", Element({{L"Type", L"ARTIFACT"}, {L"ArtifactId", L"Random2"}}), false);
    ASSERT_EQ(reqs.Count(), 2u);
    EXPECT_EQ(reqs[0], iReqItem(RQIT_ARTIFACT, shield, 1));
    EXPECT_EQ(reqs[1], iReqItem(RQIT_ARTIFACT, 0xFFFF, 0));
}

// The hero's string id is looked up in the catalogue and the item stores the template's numeric
// id. An unknown name stores 0xFFFF and is kept as an item, as with artifacts.
TEST_F(RewardsTest, AHeroRequirementKeepsTheTemplatesNumericId) {
    AddHero(5, L"knight_a");
    // Added second but with id 11, so an index into the catalogue could not pass for the id in the
    // check below.
    AddHero(11, L"knight_b");
    LogCapture log;
    iReqsCtr reqs;
    reqs.LoadFromXML(L"Req", Element({{L"Type", L"HERO"}, {L"Hero", L"knight_b"}}), false);
    // Checked before the next load, since the same capture keeps collecting and the second element
    // is meant to warn.
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    reqs.LoadFromXML(L"Req", Element({{L"Type", L"HERO"}, {L"Hero", L"nobody"}}), false);
    EXPECT_EQ(Warnings(log), Expected("requirement names no hero template: nobody")) << log.Dump();
    ASSERT_EQ(reqs.Count(), 2u);
    EXPECT_EQ(reqs[0], iReqItem(RQIT_HERO, 11, 0));
    EXPECT_EQ(reqs[1], iReqItem(RQIT_HERO, 0xFFFF, 0));
}

TEST_F(RewardsTest, OnlyRewardElementsAddItemsAndTheyKeepTheirOrder) {
    iRewardsCtr rewards;
    // These attributes would make a valid reward. It is the element name alone that keeps them
    // out, for a requirement's name as well as for an empty one.
    rewards.LoadFromXML(L"Req", Element({{L"Type", L"MANAPTS"}, {L"Quantity", L"1"}}), false);
    rewards.LoadFromXML(L"", Element({{L"Type", L"MANAPTS"}, {L"Quantity", L"1"}}), false);
    EXPECT_TRUE(rewards.IsEmpty());
    rewards.LoadFromXML(L"Reward", Element({{L"Type", L"LUCK"}, {L"Mod", L"1"}}), false);
    // The same element with the last argument true. The item must equal the one read with false.
    rewards.LoadFromXML(L"Reward", Element({{L"Type", L"LUCK"}, {L"Mod", L"1"}}), true);
    rewards.LoadFromXML(L"Reward", Element({{L"Type", L"MANAPTS"}, {L"Quantity", L"4"}}), false);
    ASSERT_EQ(rewards.Count(), 3u);
    EXPECT_EQ(rewards[0], rewards[1]);  // repeats are kept
    EXPECT_EQ(rewards[2], iRewardItem(RIT_MANAPTS, 0, 4));

    iRewardsCtr copy = rewards;  // a value: later changes stay apart
    rewards.RemoveAt(0);
    EXPECT_EQ(copy.Count(), 3u);
    EXPECT_EQ(rewards.Count(), 2u);
    rewards.RemoveAll();
    EXPECT_TRUE(rewards.IsEmpty());
}

// The counterpart of ReadCase for requirements. Depending on the type, the second parameter is an
// amount, a state, a skill level or a condition.
struct ReqCase {
    const char* what;
    Attributes element;
    iReqItem item;
    const char* warning;
};

// Requirements do not share the attribute names of rewards throughout. Morale and luck take
// Quantity here but Mod as a reward, and both kinds of skill take Level where a reward takes Mod.
TEST_F(RewardsTest, RequirementsReadTheirOwnParameters) {
    // Level lands in different places: a LEVEL requirement keeps 10 as its first parameter, while
    // a skill keeps it as the second, beside the skill's id. A secondary skill's level is looked
    // up by name, so ADVANCED is silent, whereas "2" keeps the value 2 but warns. "Random" is no
    // placeholder for a required spell and falls back to 0. Type 13 has no parameters, so its
    // Level is ignored.
    const ReqCase cases[] = {
        {"mineral",
         Element({{L"Type", L"MINERAL"}, {L"MineralType", L"WOOD"}, {L"Quantity", L"10"}}),
         {RQIT_MINERAL, MINERAL_WOOD, 10},
         nullptr},
        {"mana", Element({{L"Type", L"MANAPTS"}, {L"Quantity", L"5"}}), {RQIT_MANAPTS, 0, 5}, nullptr},
        {"moves", Element({{L"Type", L"TRAVELPTS"}, {L"Quantity", L"100"}}), {RQIT_TRAVELPTS, 0, 100}, nullptr},
        {"morale", Element({{L"Type", L"MORALE"}, {L"Quantity", L"-2"}}), {RQIT_MORALE, 0, -2}, nullptr},
        {"date", Element({{L"Type", L"DATE"}, {L"Date", L"14"}, {L"Cond", L"1"}}), {RQIT_DATE, 14, 1}, nullptr},
        {"luck", Element({{L"Type", L"LUCK"}, {L"Quantity", L"1"}}), {RQIT_LUCK, 0, 1}, nullptr},
        {"further skill",
         Element({{L"Type", L"FURTSKILL"}, {L"FurtSkill", L"ATTACK"}, {L"Level", L"6"}}),
         {RQIT_FURTSKILL, FSK_ATTACK, 6},
         nullptr},
        {"secondary skill",
         Element({{L"Type", L"SECSKILL"}, {L"SecSkill", L"LEADERSHIP"}, {L"Level", L"ADVANCED"}}),
         {RQIT_SECSKILL, SECSK_LEADERSHIP, SSLVL_ADVANCED},
         nullptr},
        {"secondary skill level by number",
         Element({{L"Type", L"SECSKILL"}, {L"SecSkill", L"ESTATES"}, {L"Level", L"2"}}),
         {RQIT_SECSKILL, SECSK_ESTATES, 2},
         "invalid array value: 2, assigning int value"},
        {"spell",
         Element({{L"Type", L"MAGICSPELL"}, {L"Spell", L"HASTE"}, {L"State", L"1"}}),
         {RQIT_MAGICSPELL, MSP_HASTE, 1},
         nullptr},
        {"no random spells",
         Element({{L"Type", L"MAGICSPELL"}, {L"Spell", L"Random"}}),
         {RQIT_MAGICSPELL, 0, 0},
         "invalid array value: Random, assigning int value"},
        {"creatures",
         Element({{L"Type", L"CREATGROUP"}, {L"CreatureType", L"ARCHER"}, {L"Quantity", L"30"}}),
         {RQIT_CREATGROUP, CREAT_ARCHER, 30},
         nullptr},
        {"level", Element({{L"Type", L"LEVEL"}, {L"Level", L"10"}}), {RQIT_LEVEL, 10, 0}, nullptr},
        {"type by number",
         Element({{L"Type", L"13"}, {L"Level", L"10"}}),
         {13, 0, 0},
         "invalid array value: 13, assigning int value"},
    };
    for (const ReqCase& c : cases) {
        LogCapture log;
        iReqsCtr reqs;
        reqs.LoadFromXML(L"Req", c.element, false);
        // The same attributes under the other element name must add nothing. The count of 1 shows
        // that, and the warning list shows that the skipped element was not parsed for names
        // either.
        reqs.LoadFromXML(L"Reward", c.element, false);
        ASSERT_EQ(reqs.Count(), 1u) << c.what;
        EXPECT_EQ(reqs[0], c.item) << c.what << ": " << reqs[0].m_type << " " << reqs[0].m_fParam << " "
                                   << reqs[0].m_sParam;
        EXPECT_EQ(Warnings(log), Expected(c.warning)) << c.what << "\n" << log.Dump();
    }
}

// ---- Writing ------------------------------------------------------------------------------------

// What a container wrote, read back by a fresh one of its kind.
template <class Ctr>
Ctr ReadBack(const RecordingXmlBuilder& xml) {
    Ctr back;
    // The recorded path is passed as the element name, which suits elements written at the top
    // level, where the path is just that name. An element the reader skips shows up as a lower
    // count, so callers compare counts before they compare items.
    for (const auto& element : xml.Elements()) back.LoadFromXML(iWideString(element.path), element.attributes, false);
    return back;
}

// Goes from items to text and back to items. The text is compared as one string, which fixes the
// order of the elements and of the attributes inside each one, not just their values.
TEST_F(RewardsTest, RewardsWriteTheirAttributesInTableOrderAndReadBackTheSame) {
    // The artifact has to be in the catalogue, because the writer needs it to turn the numeric id
    // into a string id and the reader to turn it back.
    const uint16_t shield = AddArtifact(L"shield");
    iRewardsCtr rewards;
    // A parameter that its type does not write is 0 in these rows, because it comes back as 0.
    // Teleport writes just OutIndex, for example, so a second parameter of 8 would be lost. The
    // placeholders 0xFF00, 0xFF03 and 0xFF05 are written as Random, Random3 and Random5 and are
    // not resolved on the way.
    const iRewardItem items[] = {
        {RIT_MINERAL, MINERAL_GEMS, -3},
        {RIT_EXPERIENCE, 0, 1500},
        {RIT_MANAPTS, 0, -20},
        {RIT_TRAVELPTS, 0, 300},
        {RIT_MORALE, 0, 2},
        {RIT_LUCK, 0, -1},
        {RIT_FURTSKILL, FSK_KNOWLEDGE, 3},
        {RIT_ARTIFACT, shield, 1},
        {RIT_ARTIFACT, 0xFF00, 0},
        {RIT_ARTIFACT, 0xFF03, 0},
        {RIT_MAGICSPELL, MSP_BLESS, 7},
        {RIT_MAGICSPELL, 0xFF05, 0},
        {RIT_CREATGROUP, CREAT_MONK, -12},
        {RIT_SECSKILL, SECSK_LEADERSHIP, 1},
        {RIT_TELEPORT, 3, 0},
    };
    for (const iRewardItem& item : items) rewards.Add(item);
    LogCapture log;
    RecordingXmlBuilder xml;
    rewards.WriteToXML(xml);
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    EXPECT_EQ(xml.Text(),
              "<Reward Type=\"MINERAL\" MineralType=\"GEMS\" Quantity=\"-3\"/>"
              "<Reward Type=\"EXPERIENCE\" Quantity=\"1500\"/>"
              "<Reward Type=\"MANAPTS\" Quantity=\"-20\"/>"
              "<Reward Type=\"TRAVELPTS\" Quantity=\"300\"/>"
              "<Reward Type=\"MORALE\" Mod=\"2\"/>"
              "<Reward Type=\"LUCK\" Mod=\"-1\"/>"
              "<Reward Type=\"FURTSKILL\" FurtSkill=\"KNOWLEDGE\" Mod=\"3\"/>"
              "<Reward Type=\"ARTIFACT\" ArtifactId=\"shield\" Mod=\"1\"/>"
              "<Reward Type=\"ARTIFACT\" ArtifactId=\"Random\" Mod=\"0\"/>"
              "<Reward Type=\"ARTIFACT\" ArtifactId=\"Random3\" Mod=\"0\"/>"
              "<Reward Type=\"MAGICSPELL\" Spell=\"BLESS\" Mod=\"7\"/>"
              "<Reward Type=\"MAGICSPELL\" Spell=\"Random5\" Mod=\"0\"/>"
              "<Reward Type=\"CREATGROUP\" CreatureType=\"MONK\" Quantity=\"-12\"/>"
              "<Reward Type=\"SECSKILL\" SecSkill=\"LEADERSHIP\" Mod=\"1\"/>"
              "<Reward Type=\"TELEPORT\" OutIndex=\"3\"/>");
    const iRewardsCtr back = ReadBack<iRewardsCtr>(xml);
    // With unequal counts the loop below could index past the end of the original list, so the
    // test stops here.
    ASSERT_EQ(back.Count(), rewards.Count());
    for (size_t i = 0; i < back.Count(); ++i) EXPECT_EQ(back[i], rewards[i]) << i;
    // The capture has been running since before the writing, so this covers the reading as well.
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

TEST_F(RewardsTest, RequirementsWriteTheirAttributesAndReadBackTheSame) {
    const uint16_t shield = AddArtifact(L"shield");
    // Without this template the writer would have no string id for hero 11 and would write an
    // empty Hero attribute.
    const uint16_t hero = AddHero(11, L"knight_b");
    iReqsCtr reqs;
    // Hero and level requirements write their first parameter only, so the second is 0 here.
    // Otherwise the comparison after reading back would fail.
    const iReqItem items[] = {
        {RQIT_MINERAL, MINERAL_WOOD, 10},
        {RQIT_MANAPTS, 0, 5},
        {RQIT_TRAVELPTS, 0, 100},
        {RQIT_ARTIFACT, shield, 1},
        {RQIT_MORALE, 0, -2},
        {RQIT_DATE, 14, 1},
        {RQIT_LUCK, 0, 1},
        {RQIT_FURTSKILL, FSK_ATTACK, 6},
        {RQIT_SECSKILL, SECSK_LEADERSHIP, SSLVL_ADVANCED},
        {RQIT_MAGICSPELL, MSP_HASTE, 1},
        {RQIT_CREATGROUP, CREAT_ARCHER, 30},
        {RQIT_HERO, hero, 0},
        {RQIT_LEVEL, 10, 0},
    };
    for (const iReqItem& item : items) reqs.Add(item);
    LogCapture log;
    RecordingXmlBuilder xml;
    reqs.WriteToXML(xml);
    // The skill level goes out as the name ADVANCED and not as a number. A number would be read
    // back with a warning and break the check for problems at the end.
    EXPECT_EQ(xml.Text(),
              "<Req Type=\"MINERAL\" MineralType=\"WOOD\" Quantity=\"10\"/>"
              "<Req Type=\"MANAPTS\" Quantity=\"5\"/>"
              "<Req Type=\"TRAVELPTS\" Quantity=\"100\"/>"
              "<Req Type=\"ARTIFACT\" ArtifactId=\"shield\" State=\"1\"/>"
              "<Req Type=\"MORALE\" Quantity=\"-2\"/>"
              "<Req Type=\"DATE\" Date=\"14\" Cond=\"1\"/>"
              "<Req Type=\"LUCK\" Quantity=\"1\"/>"
              "<Req Type=\"FURTSKILL\" FurtSkill=\"ATTACK\" Level=\"6\"/>"
              "<Req Type=\"SECSKILL\" SecSkill=\"LEADERSHIP\" Level=\"ADVANCED\"/>"
              "<Req Type=\"MAGICSPELL\" Spell=\"HASTE\" State=\"1\"/>"
              "<Req Type=\"CREATGROUP\" CreatureType=\"ARCHER\" Quantity=\"30\"/>"
              "<Req Type=\"HERO\" Hero=\"knight_b\"/>"
              "<Req Type=\"LEVEL\" Level=\"10\"/>");
    const iReqsCtr back = ReadBack<iReqsCtr>(xml);
    ASSERT_EQ(back.Count(), reqs.Count());
    for (size_t i = 0; i < back.Count(); ++i) EXPECT_EQ(back[i], reqs[i]) << i;
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
}

// Both containers write to one recorder, so a stray element from either of them would show in the
// text.
TEST_F(RewardsTest, EmptyContainersWriteNothing) {
    RecordingXmlBuilder xml;
    iRewardsCtr().WriteToXML(xml);
    iReqsCtr().WriteToXML(xml);
    EXPECT_EQ(xml.Text(), "");
    EXPECT_EQ(xml.Misplaced(), 0u);
}

// The fallback depends on what lacks a name. An unnamed type drops the whole item, an unnamed
// mineral or spell is written as its number, and an artifact or hero without a string id is
// written empty.
TEST_F(RewardsTest, ValuesWithoutANameAreWrittenSoThatReadingKeepsWhatItCan) {
    iRewardsCtr rewards;
    rewards.Add({99, 0, 0});                      // no type name: cannot be read back as itself
    rewards.Add({RIT_MINERAL, 42, 5});            // a number from a file: written as that number
    rewards.Add({RIT_ARTIFACT, 0xFFFF, 0});       // no artifact: empty, which reads back as none
    rewards.Add({RIT_MAGICSPELL, MSP_COUNT, 0});  // beyond the spell names
    LogCapture log;
    RecordingXmlBuilder xml;
    rewards.WriteToXML(xml);
    // One warning for each item, in list order. 65535 is 0xFFFF in decimal. 46 is the value of
    // MSP_COUNT, so this text and the written Spell attribute depend on the number of spells.
    EXPECT_EQ(Warnings(log), (std::vector<std::string>{"Reward of type 99 has no name; not written",
                                                       "reward or requirement MineralType 42 has no name; written "
                                                       "as its number",
                                                       "reward or requirement artifact 65535 has no string id; "
                                                       "written empty",
                                                       "reward or requirement Spell 46 has no name; written as its "
                                                       "number"}));
    EXPECT_EQ(xml.Text(),
              "<Reward Type=\"MINERAL\" MineralType=\"42\" Quantity=\"5\"/>"
              "<Reward Type=\"ARTIFACT\" ArtifactId=\"\" Mod=\"0\"/>"
              "<Reward Type=\"MAGICSPELL\" Spell=\"46\" Mod=\"0\"/>");
    // Drops the warnings from writing, so that the list compared below holds those from reading
    // alone.
    log.Clear();
    const iRewardsCtr back = ReadBack<iRewardsCtr>(xml);
    ASSERT_EQ(back.Count(), 3u);
    // The indexes are shifted by one, because the item of type 99 was not written and the mineral
    // now comes first.
    EXPECT_EQ(back[0], rewards[1]);
    EXPECT_EQ(back[1], rewards[2]);
    EXPECT_EQ(back[2], rewards[3]);
    // The numbers 42 and 46 survive the round trip, but reading them warns again, since they are
    // still not names. The empty artifact id becomes 0xFFFF once more, which equals the original
    // item.
    EXPECT_EQ(Warnings(log), (std::vector<std::string>{"invalid array value: 42, assigning int value",
                                                       "reward or requirement names no artifact: ",
                                                       "invalid array value: 46, assigning int value"}));

    iReqsCtr reqs;
    // No hero was added, so this id finds no template. The warning shows it in decimal, 4660. The
    // second item has a negative type and is dropped like the unnamed reward above.
    reqs.Add({RQIT_HERO, 0x1234, 0});
    reqs.Add({-1, 0, 0});
    log.Clear();
    RecordingXmlBuilder reqXml;
    reqs.WriteToXML(reqXml);
    EXPECT_EQ(reqXml.Text(), "<Req Type=\"HERO\" Hero=\"\"/>");
    EXPECT_EQ(Warnings(log), (std::vector<std::string>{"requirement hero template 4660 has no string id; written empty",
                                                       "Req of type -1 has no name; not written"}));
}

// ---- Random placeholders ----------------------------------------------------------------------

TEST_F(RewardsTest, RandomArtifactsResolveToAnArtifactOfTheirLevelThroughTheGameGenerator) {
    // Level 2 has two artifacts, so there the seed decides between b2 and c2, while levels 1 and 3
    // leave a single choice.
    AddArtifact(L"a1", 1);
    AddArtifact(L"b2", 2);
    AddArtifact(L"c2", 2);
    AddArtifact(L"d3", 3);
    for (int32_t level = 0; level <= 3; ++level) {
        for (uint32_t seed : {1u, 7u, 12345u}) {
            uint16_t expected = 0;
            {
                // The expected artifact comes from asking the catalogue directly under the same
                // seed. The block ends this generator scope before the next one begins, so both
                // selections start from the same state.
                SeededRandom reference(seed);
                expected = ItemMgr().ArtifactMgr().SelectRandomArtifact(static_cast<uint32_t>(level));
            }
            SeededRandom random(seed);
            // Level 2 gives 0xFF02, and level 0 gives 0xFF00, the plain Random. The second
            // parameter of 1 has to come through unchanged.
            iRewardItem item(RIT_ARTIFACT, 0xFF00 + level, 1);
            item.FinalizeRandoms();
            EXPECT_EQ(item, iRewardItem(RIT_ARTIFACT, expected, 1)) << level << " " << seed;
            // A separate generator with the same seed, advanced once, shows the state the game's
            // generator must be in: one placeholder costs exactly one draw. Another number of
            // draws would shift every random result that follows in the game.
            iRandomGen oneDraw(seed);
            oneDraw.Rand();
            EXPECT_EQ(GameRand().State(), oneDraw.State());
            // Level 0 puts no demand on the level, so there is nothing to compare in that case.
            if (level > 0) {
                EXPECT_EQ(ItemMgr().ArtifactMgr()[expected]->Level(), static_cast<uint32_t>(level));
            }
        }
    }
}

TEST_F(RewardsTest, RandomSpellsResolveToOneSpellOfTheirLevelOfAnyTypeAndSchool) {
    // Three spells of level 3 (2 counted from 0) of different types and schools.
    SPELL_DESCRIPTORS[MSP_HASTE] = {};
    SPELL_DESCRIPTORS[MSP_HASTE].level = 2;
    SPELL_DESCRIPTORS[MSP_HASTE].type = 0;
    SPELL_DESCRIPTORS[MSP_HASTE].school = 3;
    SPELL_DESCRIPTORS[MSP_BLESS].level = 2;
    SPELL_DESCRIPTORS[MSP_BLESS].type = 1;
    SPELL_DESCRIPTORS[MSP_BLESS].school = 0;
    SPELL_DESCRIPTORS[MSP_SHIELD].level = 2;
    SPELL_DESCRIPTORS[MSP_SHIELD].type = 1;
    SPELL_DESCRIPTORS[MSP_SHIELD].school = 2;
    // The other spells are moved to stored level 4. They cannot match the level asked for in the
    // loop below, and they are what the placeholder 0xFF05 finds at the end.
    for (int spell = 0; spell < MSP_COUNT; ++spell) {
        if (spell != MSP_HASTE && spell != MSP_BLESS && spell != MSP_SHIELD) SPELL_DESCRIPTORS[spell].level = 4;
    }
    std::vector<int32_t> seen;
    // Forty seeds give each of the three spells a chance to turn up. A selection that kept to one
    // type or school would leave fewer than three in the list.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SeededRandom random(seed);
        iRewardItem item(RIT_MAGICSPELL, 0xFF03, 0);
        item.FinalizeRandoms();
        EXPECT_TRUE(item.m_fParam == MSP_HASTE || item.m_fParam == MSP_BLESS || item.m_fParam == MSP_SHIELD)
            << item.m_fParam;
        // The candidates are spread over types and schools, but the choice among them must still
        // take a single draw.
        iRandomGen oneDraw(seed);
        oneDraw.Rand();
        EXPECT_EQ(GameRand().State(), oneDraw.State()) << seed;
        if (std::find(seen.begin(), seen.end(), item.m_fParam) == seen.end()) seen.push_back(item.m_fParam);
    }
    EXPECT_EQ(seen.size(), 3u);

    // "Random" takes any level; level 5 finds the rest.
    SeededRandom random(3);
    // The second parameter is 2 so that the check below can tell whether resolving leaves it
    // alone.
    iRewardItem any(RIT_MAGICSPELL, 0xFF00, 2);
    any.FinalizeRandoms();
    EXPECT_GE(any.m_fParam, 0);
    EXPECT_LT(any.m_fParam, MSP_COUNT);
    EXPECT_EQ(any.m_sParam, 2);
    iRewardItem fifth(RIT_MAGICSPELL, 0xFF05, 0);
    fifth.FinalizeRandoms();
    // The placeholder counts levels from 1 and the descriptor from 0, so 0xFF05 must find a spell
    // with stored level 4.
    EXPECT_EQ(SPELL_DESCRIPTORS[fifth.m_fParam].level, 4);
}

TEST_F(RewardsTest, ConcreteItemsAndPlaceholdersWithNothingToDrawStay) {
    // BLESS and artifact 3 are concrete already. 0xFF05 for an artifact and 0xFF06 for a spell lie
    // one past the highest placeholder of their kind, so they are left alone without a warning.
    // Minerals, creatures and experience have no placeholders, whatever number they hold, and
    // 0xFF00 as a second parameter means nothing special either.
    const iRewardItem unchanged[] = {
        {RIT_MAGICSPELL, MSP_BLESS, 0},   {RIT_ARTIFACT, 3, 0},     {RIT_ARTIFACT, 0xFF05, 0},
        {RIT_MAGICSPELL, 0xFF06, 0},      {RIT_MINERAL, 0xFF00, 5}, {RIT_CREATGROUP, 0xF00, 3},
        {RIT_EXPERIENCE, 0xFF00, 0xFF00},
    };
    // One generator scope spans the whole test, so a draw made by any of the items would show in
    // the state checked later.
    SeededRandom random(9);
    for (const iRewardItem& original : unchanged) {
        LogCapture log;
        iRewardItem item = original;
        item.FinalizeRandoms();
        EXPECT_EQ(item, original);
        EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    }
    // The state still equals the seed, so none of the items above has drawn.
    EXPECT_EQ(GameRand().State(), 9u);

    // An empty catalogue and a level no spell has: kept, with a warning and no draw.
    for (int spell = 0; spell < MSP_COUNT; ++spell) SPELL_DESCRIPTORS[spell].level = 0;
    // With each stored level at 0, a spell placeholder of level 4 looks for stored level 3 and
    // finds none. No artifact was added in this test, so the artifact search comes up empty too.
    LogCapture log;
    iRewardItem art(RIT_ARTIFACT, 0xFF02, 0);
    art.FinalizeRandoms();
    iRewardItem spell(RIT_MAGICSPELL, 0xFF04, 0);
    spell.FinalizeRandoms();
    EXPECT_EQ(art, iRewardItem(RIT_ARTIFACT, 0xFF02, 0));
    EXPECT_EQ(spell, iRewardItem(RIT_MAGICSPELL, 0xFF04, 0));
    // The warnings give the placeholder's own level, counted from 1, and not the stored one.
    EXPECT_EQ(Warnings(log), (std::vector<std::string>{"no artifact of level 2 for a random reward; placeholder kept",
                                                       "no spell of level 4 for a random reward; placeholder kept"}));
    // A search that finds nothing must not draw either, or a failed placeholder would change the
    // random results after it.
    EXPECT_EQ(GameRand().State(), 9u);
}

}  // namespace

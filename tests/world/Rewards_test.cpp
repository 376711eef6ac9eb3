#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/ItemMgr.h"
#include "game/GameState.h"
#include "support/LogCapture.h"
#include "world/Rewards.h"

namespace {

using testing_support::LogCapture;

Attributes Element(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> attrs) {
    Attributes a;
    for (const auto& [k, v] : attrs) a.emplace(k, v);
    return a;
}

// The warnings logged in the readers' group: none, or the one given.
std::vector<std::string> Warnings(const LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& r : log.Find(logkit::LEVEL_WARN, "vd")) out.push_back(r.message);
    return out;
}
std::vector<std::string> Expected(const char* warning) {
    return warning ? std::vector<std::string>{warning} : std::vector<std::string>{};
}

struct ReadCase {
    const char* what;
    Attributes element;
    iRewardItem item;
    const char* warning;
};

// Artifact and hero names resolve through the catalogue, which starts empty here.
class RewardsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }

    static uint16_t AddArtifact(const wchar_t* id) {
        return ItemMgr()
            .ArtifactMgr()
            .add(std::make_unique<iArtT_NegSphere>(id, L"ART_NAME", L"ART_DESC", 2, ART_ASSIGN_TYPE(0), 0, SECSK_NONE),
                 id)
            .id;
    }
    static uint16_t AddHero(uint16_t id, const wchar_t* sid) {
        return ItemMgr()
            .HeroesMgr()
            .AddProto(std::make_unique<iHeroT>(id, sid, L"HERO_NAME", HERO_TYPE_KNIGHT, L"portrait"))
            ->Id();
    }
};

TEST_F(RewardsTest, EachTypeReadsItsOwnParameters) {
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
    for (const ReadCase& c : cases) {
        LogCapture log;
        iRewardsCtr rewards;
        rewards.LoadFromXML(L"Reward", c.element, false);
        ASSERT_EQ(rewards.Count(), 1u) << c.what;
        EXPECT_EQ(rewards[0], c.item) << c.what << ": " << rewards[0].m_type << " " << rewards[0].m_fParam << " "
                                      << rewards[0].m_sParam;
        EXPECT_EQ(Warnings(log), Expected(c.warning)) << c.what << "\n" << log.Dump();
    }
}

TEST_F(RewardsTest, ArtifactsAreReadByStringIdOrAsRandomPlaceholders) {
    AddArtifact(L"sword");
    const uint16_t shield = AddArtifact(L"shield");
    const uint16_t random5 = AddArtifact(L"Random5");
    struct Row {
        const wchar_t* id;
        int32_t expected;
        const char* warning;
    };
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
    reqs.LoadFromXML(L"Req", Element({{L"Type", L"ARTIFACT"}, {L"ArtifactId", L"shield"}, {L"State", L"1"}}), false);
    reqs.LoadFromXML(L"Req", Element({{L"Type", L"ARTIFACT"}, {L"ArtifactId", L"Random2"}}), false);
    ASSERT_EQ(reqs.Count(), 2u);
    EXPECT_EQ(reqs[0], iReqItem(RQIT_ARTIFACT, shield, 1));
    EXPECT_EQ(reqs[1], iReqItem(RQIT_ARTIFACT, 0xFFFF, 0));
}

TEST_F(RewardsTest, AHeroRequirementKeepsTheTemplatesNumericId) {
    AddHero(5, L"knight_a");
    AddHero(11, L"knight_b");
    LogCapture log;
    iReqsCtr reqs;
    reqs.LoadFromXML(L"Req", Element({{L"Type", L"HERO"}, {L"Hero", L"knight_b"}}), false);
    EXPECT_EQ(log.Problems(), 0u) << log.Dump();
    reqs.LoadFromXML(L"Req", Element({{L"Type", L"HERO"}, {L"Hero", L"nobody"}}), false);
    EXPECT_EQ(Warnings(log), Expected("requirement names no hero template: nobody")) << log.Dump();
    ASSERT_EQ(reqs.Count(), 2u);
    EXPECT_EQ(reqs[0], iReqItem(RQIT_HERO, 11, 0));
    EXPECT_EQ(reqs[1], iReqItem(RQIT_HERO, 0xFFFF, 0));
}

TEST_F(RewardsTest, OnlyRewardElementsAddItemsAndTheyKeepTheirOrder) {
    iRewardsCtr rewards;
    rewards.LoadFromXML(L"Req", Element({{L"Type", L"MANAPTS"}, {L"Quantity", L"1"}}), false);
    rewards.LoadFromXML(L"", Element({{L"Type", L"MANAPTS"}, {L"Quantity", L"1"}}), false);
    EXPECT_TRUE(rewards.IsEmpty());
    rewards.LoadFromXML(L"Reward", Element({{L"Type", L"LUCK"}, {L"Mod", L"1"}}), false);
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

struct ReqCase {
    const char* what;
    Attributes element;
    iReqItem item;
    const char* warning;
};

TEST_F(RewardsTest, RequirementsReadTheirOwnParameters) {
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
        reqs.LoadFromXML(L"Reward", c.element, false);
        ASSERT_EQ(reqs.Count(), 1u) << c.what;
        EXPECT_EQ(reqs[0], c.item) << c.what << ": " << reqs[0].m_type << " " << reqs[0].m_fParam << " "
                                   << reqs[0].m_sParam;
        EXPECT_EQ(Warnings(log), Expected(c.warning)) << c.what << "\n" << log.Dump();
    }
}

}  // namespace

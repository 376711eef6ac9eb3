/*
 * Loads hero templates from XML into the heroes manager and follows them into the pool of hero
 * objects. A hero element creates a prototype numbered by its position, and the child elements
 * after it fill in cost, skills and spells. The fixture contains a repeated string id, an unknown
 * type, values out of range and a spell outside any hero, so one document covers both good and bad
 * input. The manager is global and is reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReaderTestSupport.h"
#include "catalogue/CastleProtos.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/HeroesReader.h"
#include "catalogue/ItemMgr.h"
#include "core/Random.h"
#include "game/GameState.h"
#include "support/SeededRandom.h"
#include "world/Hero.h"

namespace {

using reader_tests::NotANameWarning;
using reader_tests::RunOn;
using reader_tests::Warnings;
using testing_support::FixturePath;
using testing_support::LogCapture;

constexpr const char* kGroup = "heroes_loading";

class HeroesReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }
    static iHeroesMgr& Heroes() { return ItemMgr().HeroesMgr(); }
    // For a repeated string id this returns the first prototype. A missing one records a failure
    // and gives a static blank prototype, whose reference stays valid after the return.
    static const iHeroT& Proto(const wchar_t* sid) {
        const iHeroT* p = Heroes().GetProto(iWideString(sid));
        EXPECT_NE(p, nullptr) << iWideString(sid).toUTF().Std();
        static const iHeroT none(0, L"", L"", HERO_TYPE_KNIGHT, L"");
        return p ? *p : none;
    }
};

TEST_F(HeroesReaderTest, HeroesAreNumberedFromZeroInFileOrder) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlHeroesReader>("heroes/heroes.xml"));
    // The four are knight_ann, mage_bo, the second knight_ann and necro_cy, with ids 0 to 3.
    ASSERT_EQ(Heroes().ProtoCount(), 4u);
    EXPECT_EQ(Proto(L"knight_ann").Id(), 0);
    EXPECT_EQ(Proto(L"mage_bo").Id(), 1);
    EXPECT_EQ(Proto(L"necro_cy").Id(), 3);
    // Comparing addresses shows that the id and the string id lead to the same object, not to
    // equal copies.
    EXPECT_EQ(Heroes().GetProto(uint16_t{3}), &Proto(L"necro_cy"));
    // The repeated string id is a second template of its own number.
    const iHeroT* twin = Heroes().GetProto(uint16_t{2});
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->Sid(), L"knight_ann");
    EXPECT_EQ(twin->NameKey(), L"HERO_ANN_2");
    EXPECT_EQ(twin->Type(), HERO_TYPE_BARBARIAN);
    EXPECT_EQ(Proto(L"knight_ann").NameKey(), L"HERO_ANN") << "the string id finds the first";
    EXPECT_EQ(Proto(L"knight_ann").Type(), HERO_TYPE_KNIGHT);
    EXPECT_EQ(Proto(L"knight_ann").Portrait(), L"portraits/ann.png");
    EXPECT_EQ(Proto(L"necro_cy").Type(), HERO_TYPE_NECROMANCER);
    // The hero is kept although its type is unknown; HERO_TYPE_COUNT, one past the last real type,
    // marks it.
    EXPECT_EQ(Proto(L"mage_bo").Type(), HERO_TYPE_COUNT) << "lower case names no type";
}

TEST_F(HeroesReaderTest, ChildrenFillTheirHero) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlHeroesReader>("heroes/heroes.xml"));
    const iHeroT& ann = Proto(L"knight_ann");
    // The expected set names two minerals and leaves the others at zero, so the comparison also
    // catches amounts added to a wrong mineral.
    iMineralSet cost;
    cost[MINERAL_GOLD] = 2500;
    cost[MINERAL_GEMS] = 2;
    EXPECT_EQ(ann.m_cost, cost);
    iFurtSkills skills;
    skills[FSK_ATTACK] = 3;
    skills[FSK_LUCK] = 1;
    EXPECT_EQ(ann.m_furtSkills, skills) << "a skill named twice keeps the later value";
    // Secondary skills and spells are lists, so their order in the file counts too.
    EXPECT_EQ(ann.m_secSkills,
              (std::vector<iSecSkillEntry>{{SECSK_WISDOM, SSLVL_EXPERT}, {SECSK_LEADERSHIP, SSLVL_BASIC}}));
    EXPECT_EQ(ann.m_spells, (std::vector<uint16_t>{MSP_BLESS, MSP_CURE}));

    const iHeroT& bo = Proto(L"mage_bo");
    EXPECT_TRUE(bo.m_cost.IsZero());
    // Bad children are dropped one by one: the hero itself stays and its later valid children are
    // still read.
    EXPECT_TRUE(bo.m_furtSkills.IsZero()) << "skill 60 does not exist";
    EXPECT_TRUE(bo.m_secSkills.empty()) << "level 3 and skill 30 do not exist";
    EXPECT_EQ(bo.m_spells, (std::vector<uint16_t>{MSP_HASTE})) << "spell 47 does not exist, spell 2 does";
    EXPECT_TRUE(Proto(L"necro_cy").m_spells.empty());
    const iHeroT* twin = Heroes().GetProto(uint16_t{2});
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->m_spells, (std::vector<uint16_t>{MSP_HASTE})) << "the repeat's children fill the repeat";
    // Children go to the hero being read, not to whatever its string id finds. A lookup by name
    // would have put the 7 into the first knight_ann.
    EXPECT_EQ(twin->m_furtSkills[FSK_DEFENCE], 7);
    EXPECT_EQ(Proto(L"knight_ann").m_furtSkills[FSK_DEFENCE], 0);
}

TEST_F(HeroesReaderTest, BadValuesAndOrphansAreSkippedWithWarnings) {
    LogCapture log;
    ASSERT_TRUE(RunOn<xmlHeroesReader>("heroes/heroes.xml"));
    // Warnings come in file order. A number in place of a name is reported first and then checked
    // against an inclusive range, so 47 against 0..45 gives two lines. Spell 2 gives only the
    // first because it is accepted, and level 3 gives only the range warning.
    EXPECT_EQ(Warnings(log, kGroup), (std::vector<std::string>{
                                         "Heroes.Item.Spell without a hero, skipped",
                                         NotANameWarning("60"),
                                         "value out of range: 60 (60 not in 0..47), skipped",
                                         "value out of range: 3 (3 not in 0..2), skipped",
                                         NotANameWarning("30"),
                                         "value out of range: 30 (30 not in 0..21), skipped",
                                         NotANameWarning("47"),
                                         "value out of range: 47 (47 not in 0..45), skipped",
                                         NotANameWarning("2"),
                                     }))
        << log.Dump();
    EXPECT_EQ(log.CountContaining("wizard"), 0u) << "an unknown hero type is not reported";
    EXPECT_EQ(log.CountContaining("already loaded"), 0u) << "a repeated string id is no fault";
}

// A game start builds the pool of hero objects and refills the castle names; a game end
// empties the pool; the prototypes stay for the whole run.
TEST_F(HeroesReaderTest, GamesRebuildAndEmptyTheHeroPool) {
    testing_support::SeededRandom guard(12345, 1);
    LogCapture log;
    ASSERT_TRUE(xmlHeroesLoadFromFile(iWideString(FixturePath("heroes/heroes.xml"))));
    iItemMgr& mgr = ItemMgr();
    // Loading creates prototypes only; hero objects do not exist before a game starts.
    EXPECT_EQ(Heroes().PoolCount(), 0u);
    mgr.OnGameEnd();
    EXPECT_FALSE(mgr.HeroObjectsCreated()) << "an end without a start does nothing";

    mgr.CastleRepos().GetCastleName(CTLT_TOWER);
    mgr.CastleRepos().GetCastleName(CTLT_TOWER);
    // Two of the tower's 16 names are in use, so the start has to bring both back.
    ASSERT_EQ(mgr.CastleRepos().Names(CTLT_TOWER).size(), 14u);
    mgr.OnGameStart();
    EXPECT_TRUE(mgr.HeroObjectsCreated());
    ASSERT_EQ(Heroes().PoolCount(), 4u);
    EXPECT_EQ(Heroes().PooledProto(0), &Proto(L"knight_ann"));
    EXPECT_EQ(Heroes().PooledProto(3), &Proto(L"necro_cy"));
    EXPECT_EQ(mgr.CastleRepos().Names(CTLT_TOWER).size(), 16u) << "every name is free again";

    // A hero taken into play is not pooled; a second start rebuilds one pool.
    std::unique_ptr<iHero> ann = Heroes().Get(L"knight_ann");
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->Proto(), &Proto(L"knight_ann"));
    EXPECT_EQ(ann->ConstFurtSkills()[FSK_ATTACK], 3) << "the hero starts from its prototype";
    // The first knight_ann is already out of the pool, so the same string id now reaches the hero
    // of the second template, and a third call finds none.
    std::unique_ptr<iHero> twin = Heroes().Get(L"knight_ann");
    ASSERT_NE(twin, nullptr) << "the repeated string id made a second template, with its own hero";
    EXPECT_EQ(twin->Proto()->Id(), 2);
    EXPECT_EQ(Heroes().Get(L"knight_ann"), nullptr);
    // These heroes are destroyed, not put back. The next start still ends with four, so the pool
    // is built from the prototypes and not from what was left.
    ann.reset();
    twin.reset();
    mgr.OnGameStart();
    EXPECT_EQ(Heroes().PoolCount(), 4u);

    mgr.OnGameEnd();
    EXPECT_FALSE(mgr.HeroObjectsCreated());
    EXPECT_EQ(Heroes().PoolCount(), 0u);
    EXPECT_EQ(Heroes().ProtoCount(), 4u) << "prototypes stay for the run";
    // Knight, barbarian and necromancer make three types; mage_bo is counted among the four heroes
    // but has no known type.
    EXPECT_EQ(HeroesSummary().toUTF().Std(), "heroes: 4 of 3 hero types, 1 of no known type");
}

TEST_F(HeroesReaderTest, ABrokenFileAddsNoHero) {
    LogCapture log;
    EXPECT_FALSE(xmlHeroesLoadFromFile(iWideString(FixturePath("heroes/broken.xml"))));
    // Nothing read ahead of the error may remain, or a later load would number its heroes from the
    // wrong start.
    EXPECT_EQ(Heroes().ProtoCount(), 0u);
    EXPECT_EQ(log.Records().back().message, "...failed");
    EXPECT_EQ(log.Records().back().group, kGroup);
}

}  // namespace

/*
 * Checks the pool of hero objects that the heroes manager builds from its prototypes. InitObjects
 * makes one hero per prototype, Get moves a hero out to the caller, Put moves it back to the end,
 * and Select picks an id by type mask while the hero stays pooled. Prototypes have to be added
 * before the pool is built. Apart from the last test, which creates its own managers, the tests
 * share the global item manager and reset it on both sides. Later tests drive the same pool
 * through the item manager's game start and end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/Random.h"
#include "game/GameState.h"
#include "support/LogCapture.h"
#include "support/SeededRandom.h"
#include "world/Hero.h"

namespace {

// The type is a plain int so that a test can also give values that are no hero type, such as 40 or
// -1.
struct ProtoSpec {
    uint16_t id;
    const wchar_t* sid;
    int type;
};

class HeroPool : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }

    static iHeroesMgr& Heroes() { return ItemMgr().HeroesMgr(); }

    // A failed ASSERT leaves only this helper, not the calling test, so the test would carry on
    // with fewer prototypes.
    static void AddProtos(const std::vector<ProtoSpec>& specs) {
        for (const ProtoSpec& s : specs) {
            ASSERT_NE(Heroes().AddProto(
                          std::make_unique<iHeroT>(s.id, s.sid, L"NAME", static_cast<HERO_TYPE>(s.type), L"portrait")),
                      nullptr);
        }
    }

    // Reads the pool by index without taking heroes out, so the ids come in pool order and the
    // pool is unchanged.
    static std::vector<uint16_t> PoolIds() {
        std::vector<uint16_t> ids;
        for (size_t i = 0; i < Heroes().PoolCount(); ++i) ids.push_back(Heroes().PooledProto(i)->Id());
        return ids;
    }
};

TEST_F(HeroPool, StartsWithOneHeroPerPrototypeInPrototypeOrder) {
    AddProtos({{3, L"cara", HERO_TYPE_WIZARD}, {0, L"alan", HERO_TYPE_KNIGHT}, {1, L"bree", HERO_TYPE_KNIGHT}});
    Heroes().InitObjects();
    // The order is that of adding, not of the ids: 3 was added first and stays first.
    EXPECT_EQ(PoolIds(), (std::vector<uint16_t>{3, 0, 1}));

    // A second build replaces the first pool (the old heroes are freed).
    Heroes().InitObjects();
    EXPECT_EQ(PoolIds(), (std::vector<uint16_t>{3, 0, 1}));

    // Get passes ownership to the caller, and the hero still belongs to no player.
    std::unique_ptr<iHero> cara = Heroes().Get(3);
    ASSERT_NE(cara, nullptr);
    EXPECT_EQ(cara->Proto(), Heroes().GetProto(3));
    EXPECT_EQ(cara->Owner(), nullptr);
}

TEST_F(HeroPool, GetTakesTheHeroOutAndPutReturnsItToTheEnd) {
    AddProtos({{0, L"alan", HERO_TYPE_KNIGHT}, {1, L"bree", HERO_TYPE_KNIGHT}, {2, L"cara", HERO_TYPE_WIZARD}});
    Heroes().InitObjects();

    std::unique_ptr<iHero> alan = Heroes().Get(0);
    std::unique_ptr<iHero> cara = Heroes().Get(L"cara");
    ASSERT_NE(alan, nullptr);
    ASSERT_NE(cara, nullptr);
    EXPECT_EQ(alan->Proto()->Sid(), L"alan");
    EXPECT_EQ(cara->Proto()->Id(), 2);
    // Only id 1 was not taken, so it alone is left and will stay ahead of heroes put back later.
    EXPECT_EQ(PoolIds(), (std::vector<uint16_t>{1}));
    // In play: not in the pool any more.
    EXPECT_EQ(Heroes().Get(0), nullptr);
    EXPECT_EQ(Heroes().Get(L"cara"), nullptr);
    // Ids and names without a prototype give the same null as heroes that are out of the pool.
    EXPECT_EQ(Heroes().Get(9), nullptr);
    EXPECT_EQ(Heroes().Get(L"nobody"), nullptr);

    // The raw pointer is kept only to compare addresses after the move; the pool must hand back
    // the same object, not a new hero of the same prototype.
    const iHero* alanSeen = alan.get();
    // Null from Put means the pool took the hero; a refused hero would come back as the result.
    EXPECT_EQ(Heroes().Put(std::move(alan)), nullptr);
    EXPECT_EQ(PoolIds(), (std::vector<uint16_t>{1, 0}));
    EXPECT_EQ(Heroes().Put(std::move(cara)), nullptr);
    EXPECT_EQ(PoolIds(), (std::vector<uint16_t>{1, 0, 2}));
    alan = Heroes().Get(L"alan");
    EXPECT_EQ(alan.get(), alanSeen);
    EXPECT_EQ(Heroes().Put(std::move(alan)), nullptr);
}

TEST_F(HeroPool, PutHandsBackASecondHeroOfAPooledPrototypeAndAHeroWithoutOne) {
    AddProtos({{0, L"alan", HERO_TYPE_KNIGHT}});
    Heroes().InitObjects();
    iHeroT* proto = Heroes().GetProto(0);

    // The pool still holds the hero built by InitObjects for this prototype, so a second one has
    // no place.
    auto twin = std::make_unique<iHero>(proto, 0, false);
    const iHero* twinSeen = twin.get();
    std::unique_ptr<iHero> refused = Heroes().Put(std::move(twin));
    // Refusal returns the very object passed in, so ownership goes back to the caller and nothing
    // is lost or freed unseen.
    EXPECT_EQ(refused.get(), twinSeen);
    EXPECT_EQ(Heroes().PoolCount(), 1u);

    // Putting null comes before the log capture starts, so the single error counted below belongs
    // to the hero without a prototype.
    EXPECT_EQ(Heroes().Put(nullptr), nullptr);
    testing_support::LogCapture log;
    auto orphan = std::make_unique<iHero>(nullptr, 0, false);
    const iHero* orphanSeen = orphan.get();
    EXPECT_EQ(Heroes().Put(std::move(orphan)).get(), orphanSeen);
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR), 1u);
    EXPECT_EQ(Heroes().PoolCount(), 1u);
}

TEST_F(HeroPool, PrototypesWithARepeatedStringIdEachGetAHero) {
    AddProtos({{0, L"alan", HERO_TYPE_KNIGHT}, {1, L"alan", HERO_TYPE_WIZARD}});
    Heroes().InitObjects();
    EXPECT_EQ(PoolIds(), (std::vector<uint16_t>{0, 1}));
    // The string lookup goes through the heroes still pooled. The first call takes id 0, so the
    // same name then finds id 1.
    std::unique_ptr<iHero> first = Heroes().Get(L"alan");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Proto()->Id(), 0);
    std::unique_ptr<iHero> second = Heroes().Get(L"alan");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Proto()->Id(), 1);
    // Put compares prototypes rather than string ids, so both heroes named alan are accepted. They
    // go to the end in the order of return, giving 1, 0.
    EXPECT_EQ(Heroes().Put(std::move(second)), nullptr);
    EXPECT_EQ(Heroes().Put(std::move(first)), nullptr);
    EXPECT_EQ(PoolIds(), (std::vector<uint16_t>{1, 0}));
}

TEST_F(HeroPool, SelectDrawsAmongThePooledHeroesOfTheMaskInPoolOrder) {
    AddProtos({{0, L"k1", HERO_TYPE_KNIGHT},
               {1, L"w1", HERO_TYPE_WIZARD},
               {2, L"k2", HERO_TYPE_KNIGHT},
               {3, L"n1", HERO_TYPE_NECROMANCER},
               {4, L"k3", HERO_TYPE_KNIGHT}});
    Heroes().InitObjects();
    // Hero 2 is a knight but out of the pool, so it is absent from the expected lists below.
    std::unique_ptr<iHero> inPlay = Heroes().Get(2);
    const uint32_t knights = 1u << HERO_TYPE_KNIGHT;
    const uint32_t knightsAndWizards = knights | (1u << HERO_TYPE_WIZARD);

    struct Case {
        uint32_t mask;
        std::vector<uint16_t> collected;  // in pool order
    };
    const Case cases[] = {
        {knights, {0, 4}},
        {knightsAndWizards, {0, 1, 4}},
        {0xFFFFFFFFu, {0, 1, 3, 4}},
    };
    // A second generator with the same seed predicts the pick: one draw, modulo the number of
    // candidates. With the candidates {0, 1, 4}, a draw of 7 would give 7 % 3 = 1, the second
    // candidate, id 1.
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 12u, 999u, 0xABCDEFu}) {
            testing_support::SeededRandom guard(seed);
            iRandomGen expected(seed);
            const uint16_t want = c.collected[expected.Rand() % c.collected.size()];
            EXPECT_EQ(Heroes().Select(c.mask), want) << c.mask << " " << seed;
            // Equal states show that Select used up exactly one draw; an extra one would shift
            // later random results of the game.
            EXPECT_EQ(GameRand().State(), expected.State());
        }
    }
    // Select leaves the hero pooled.
    EXPECT_EQ(Heroes().PoolCount(), 4u);
}

TEST_F(HeroPool, SelectWithOneCandidateStillDrawsAndWithNoneDrawsNothing) {
    AddProtos({{0, L"k1", HERO_TYPE_KNIGHT}, {1, L"v1", HERO_TYPE_VARIAG}});
    Heroes().InitObjects();
    testing_support::SeededRandom guard(77);
    iRandomGen expected(77);
    // The comparison generator advances once, because a choice from one candidate still costs a
    // draw.
    expected.Rand();
    EXPECT_EQ(Heroes().Select(1u << HERO_TYPE_VARIAG), 1);
    EXPECT_EQ(GameRand().State(), expected.State());

    const uint32_t before = GameRand().State();
    // An empty mask and a type nobody has both end without candidates, so the generator's state
    // must stay as it was.
    EXPECT_EQ(Heroes().Select(0), iHeroesMgr::kNoHero);
    EXPECT_EQ(Heroes().Select(1u << HERO_TYPE_WARLOCK), iHeroesMgr::kNoHero);
    EXPECT_EQ(GameRand().State(), before);
}

TEST_F(HeroPool, TypesOutsideTheMaskBitsNeverMatch) {
    // The mask has bits 0 to 31. Types 40 and -1 have no bit, and shifting by them would be
    // undefined in C++, so they must be ruled out before the shift. Type 31 is the highest that
    // can match.
    AddProtos({{0, L"odd", 40}, {1, L"neg", -1}, {2, L"top", 31}});
    Heroes().InitObjects();
    testing_support::SeededRandom guard(5);
    EXPECT_EQ(Heroes().Select(0xFFFFFFFFu), 2);
    // This mask lacks only bit 31, which removes the one hero that matched before.
    EXPECT_EQ(Heroes().Select(0x7FFFFFFFu), iHeroesMgr::kNoHero);
}

// ---- Through the item manager's game start and end

TEST_F(HeroPool, GameStartBuildsThePoolAndRefillsCastleNamesGameEndFreesThePool) {
    iItemMgr& mgr = ItemMgr();
    AddProtos({{0, L"alan", HERO_TYPE_KNIGHT}, {1, L"bree", HERO_TYPE_BARBARIAN}});
    // Taking one name leaves 15 of the tower's 16, so the refill at game start becomes visible.
    mgr.CastleRepos().GetCastleName(CTLT_TOWER);
    ASSERT_EQ(mgr.CastleRepos().Names(CTLT_TOWER).size(), 15u);

    mgr.OnGameStart();
    EXPECT_TRUE(mgr.HeroObjectsCreated());
    EXPECT_EQ(PoolIds(), (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(mgr.CastleRepos().Names(CTLT_TOWER).size(), 16u);

    // Two starts in a row leave one pool.
    mgr.OnGameStart();
    EXPECT_EQ(PoolIds(), (std::vector<uint16_t>{0, 1}));

    // A hero in play belongs to the world, which frees it; the game end frees the rest.
    std::unique_ptr<iHero> inPlay = Heroes().Get(1);
    mgr.OnGameEnd();
    EXPECT_FALSE(mgr.HeroObjectsCreated());
    EXPECT_EQ(Heroes().PoolCount(), 0u);
    // The game end frees hero objects only; the prototypes are needed to build the next pool.
    EXPECT_EQ(Heroes().ProtoCount(), 2u);
    inPlay.reset();

    // A second end changes nothing; prototypes stay for the next game.
    mgr.OnGameEnd();
    mgr.OnGameStart();
    EXPECT_EQ(PoolIds(), (std::vector<uint16_t>{0, 1}));
}

TEST_F(HeroPool, TheItemManagerFreesAPoolLeftAtTheEndOfTheRun) {
    {
        // A local manager is used because its destructor then runs inside the test.
        iItemMgr mgr;
        mgr.HeroesMgr().AddProto(std::make_unique<iHeroT>(0, L"a", L"A", HERO_TYPE_KNIGHT, L"p"));
        mgr.HeroesMgr().AddProto(std::make_unique<iHeroT>(1, L"b", L"B", HERO_TYPE_KNIGHT, L"p"));
        mgr.OnGameStart();
        ASSERT_EQ(mgr.HeroesMgr().PoolCount(), 2u);
    }  // LeakSanitizer would report the pooled heroes if the destructor kept them
    iItemMgr mgr;
    mgr.HeroesMgr().AddProto(std::make_unique<iHeroT>(0, L"a", L"A", HERO_TYPE_KNIGHT, L"p"));
    mgr.OnGameStart();
    // Unlike OnGameEnd, Cleanup drops the prototypes together with the pool.
    mgr.Cleanup();
    EXPECT_EQ(mgr.HeroesMgr().PoolCount(), 0u);
    EXPECT_EQ(mgr.HeroesMgr().ProtoCount(), 0u);
    EXPECT_FALSE(mgr.HeroObjectsCreated());
}

}  // namespace

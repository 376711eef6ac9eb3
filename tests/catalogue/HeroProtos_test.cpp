/*
 * Checks hero prototypes and their lookup in the heroes manager, without building a pool. AddProto
 * hands ownership to the manager and returns a raw pointer, which the tests compare with what
 * GetProto finds by id or string id. Each manager is local to its test, so no reset is needed;
 * only the random generator is global.
 */
#include <gtest/gtest.h>

#include <memory>

#include "catalogue/HeroProtos.h"
#include "core/Random.h"
#include "support/LogCapture.h"
#include "support/SeededRandom.h"
#include "world/Hero.h"

namespace {

// Id, string id and type are what the lookups depend on, so the name key and portrait are fixed.
std::unique_ptr<iHeroT> Proto(uint16_t id, const wchar_t* sid, HERO_TYPE type = HERO_TYPE_KNIGHT) {
    return std::make_unique<iHeroT>(id, sid, L"HERO_NAME", type, L"portrait");
}

TEST(HeroPrototypes, StartEmptyApartFromWhatTheConstructorTakes) {
    const iHeroT proto(4, L"hero_sid", L"HERO_KEY", HERO_TYPE_WARLOCK, L"hero_face");
    EXPECT_EQ(proto.Id(), 4);
    EXPECT_EQ(proto.Sid(), L"hero_sid");
    EXPECT_EQ(proto.NameKey(), L"HERO_KEY");
    EXPECT_EQ(proto.Type(), HERO_TYPE_WARLOCK);
    EXPECT_EQ(proto.Portrait(), L"hero_face");
    EXPECT_TRUE(proto.m_furtSkills.IsZero());
    EXPECT_TRUE(proto.m_secSkills.empty());
    EXPECT_TRUE(proto.m_spells.empty());
    EXPECT_TRUE(proto.m_cost.IsZero());
}

TEST(HeroPrototypes, AreFoundByIdAndByStringIdFirstMatchFirst) {
    iHeroesMgr mgr;
    iHeroT* a = mgr.AddProto(Proto(0, L"alan"));
    iHeroT* b = mgr.AddProto(Proto(1, L"bree"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(mgr.ProtoCount(), 2u);
    EXPECT_EQ(mgr.GetProto(0), a);
    EXPECT_EQ(mgr.GetProto(1), b);
    EXPECT_EQ(mgr.GetProto(2), nullptr);
    EXPECT_EQ(mgr.GetProto(L"bree"), b);
    // Whole-string match only: case and length count.
    EXPECT_EQ(mgr.GetProto(L"Bree"), nullptr);
    EXPECT_EQ(mgr.GetProto(L"bre"), nullptr);
    EXPECT_EQ(mgr.GetProto(L"breee"), nullptr);
    EXPECT_EQ(mgr.ProtoAt(1), b);
}

TEST(HeroPrototypes, RepeatedIdsAreKeptAndLookupsFindTheFirst) {
    iHeroesMgr mgr;
    iHeroT* alan = mgr.AddProto(Proto(0, L"alan"));
    ASSERT_NE(alan, nullptr);
    // Capturing starts before the repeats are added, so the empty log shows that repeated ids are
    // accepted silently.
    testing_support::LogCapture log;
    iHeroT* other = mgr.AddProto(Proto(0, L"other"));
    iHeroT* alan5 = mgr.AddProto(Proto(5, L"alan"));
    ASSERT_NE(other, nullptr);
    ASSERT_NE(alan5, nullptr);
    // Null is refused and adds no slot, which keeps the count at 3.
    EXPECT_EQ(mgr.AddProto(nullptr), nullptr);
    EXPECT_EQ(mgr.ProtoCount(), 3u);
    EXPECT_EQ(log.Records().size(), 0u);
    // Both prototypes with id 0 are kept, but the lookup stops at the earlier one. The later one
    // can still be reached by its own string id or by index.
    EXPECT_EQ(mgr.GetProto(uint16_t{0}), alan);
    EXPECT_EQ(mgr.GetProto(L"alan"), alan);
    EXPECT_EQ(mgr.GetProto(L"other"), other);
    EXPECT_EQ(mgr.GetProto(5), alan5);
    EXPECT_EQ(mgr.ProtoAt(2), alan5);
}

TEST(HeroPrototypes, AnEmptyPoolSelectsNothingWithoutADraw) {
    // The state equals the seed until a number is drawn, so finding 21 at the end proves that
    // nothing was drawn.
    testing_support::SeededRandom seed(21);
    iHeroesMgr mgr;
    mgr.AddProto(Proto(0, L"alan"));
    // Adding a prototype does not pool a hero; InitObjects has not run here.
    EXPECT_EQ(mgr.PoolCount(), 0u);
    EXPECT_EQ(mgr.Select(0xFFFFFFFFu), iHeroesMgr::kNoHero);
    EXPECT_EQ(mgr.Get(0), nullptr);
    EXPECT_EQ(mgr.Get(L"alan"), nullptr);
    EXPECT_EQ(GameRand().State(), 21u);
    // Both cleanups have to cope with a pool that was never built.
    mgr.CleanupObjects();
    mgr.Cleanup();
    EXPECT_EQ(mgr.ProtoCount(), 0u);
}

TEST(HeroPrototypes, OnlyTypesWithARowAreHeroTypes) {
    // Valid types run from 0 to HERO_TYPE_COUNT - 1; the count itself is the first value outside.
    for (int type = 0; type < HERO_TYPE_COUNT; ++type) EXPECT_TRUE(IsHeroType(type));
    EXPECT_FALSE(IsHeroType(-1));
    EXPECT_FALSE(IsHeroType(HERO_TYPE_COUNT));
    EXPECT_FALSE(IsHeroType(40));
}

}  // namespace

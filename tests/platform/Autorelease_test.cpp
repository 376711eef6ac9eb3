// The autorelease pool: an object handed over autoreleased lives until the drain, and
// the drain pays each object exactly the releases it is owed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/AutoreleasePool.h"
#include "platform/engine/Object.h"
#include "platform/engine/RefPtr.h"
#include "support/LogCapture.h"

namespace {

using engine::AutoreleasePool;

// Counts its end and may hand something over autoreleased as it goes.
class Counted : public engine::Object {
public:
    explicit Counted(int* deaths, engine::Object* releaseOnDeath = nullptr)
        : m_deaths(deaths), m_releaseOnDeath(releaseOnDeath) {}
    ~Counted() override {
        ++*m_deaths;
        if (m_releaseOnDeath) m_releaseOnDeath->Autorelease();
    }

private:
    int* m_deaths;
    engine::Object* m_releaseOnDeath;
};

class AutoreleaseTest : public ::testing::Test {
protected:
    void SetUp() override { pool.Drain(); }
    void TearDown() override { pool.Drain(); }
    AutoreleasePool& pool = AutoreleasePool::Instance();
    int deaths = 0;
};

TEST_F(AutoreleaseTest, AnObjectLivesUntilTheDrainUnlessSomeoneRetainsIt) {
    auto* loose = engine::MakeAutoreleased<Counted>(&deaths);
    auto* kept = engine::MakeAutoreleased<Counted>(&deaths);
    engine::RefPtr<Counted> holder(kept);
    EXPECT_EQ(loose->AutoreleaseCount(), 1u);
    EXPECT_EQ(pool.PendingCount(), 2u);
    EXPECT_TRUE(pool.Contains(kept));
    EXPECT_EQ(deaths, 0);
    pool.Drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->RetainCount(), 1u);
    EXPECT_EQ(kept->AutoreleaseCount(), 0u);
    EXPECT_EQ(pool.PendingCount(), 0u);
    holder.Reset();
    EXPECT_EQ(deaths, 2);
}

TEST_F(AutoreleaseTest, EachAutoreleaseOwesOneRelease) {
    auto* twice = new Counted(&deaths);
    twice->Retain();
    twice->Retain();
    twice->Autorelease();
    twice->Autorelease();
    EXPECT_EQ(twice->AutoreleaseCount(), 2u);
    pool.Drain();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(twice->RetainCount(), 1u);
    twice->Release();
    EXPECT_EQ(deaths, 1);
}

TEST_F(AutoreleaseTest, WhatADrainSetsOffWaitsForTheNextDrain) {
    // The first object's end hands the second over autoreleased.
    auto* second = new Counted(&deaths);
    auto* first = engine::MakeAutoreleased<Counted>(&deaths, second);
    (void)first;
    pool.Drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(pool.PendingCount(), 1u);
    pool.Drain();
    EXPECT_EQ(deaths, 2);
}

TEST_F(AutoreleaseTest, AnObjectReleasedTooOftenLeavesThePoolAsItDies) {
    testing_support::LogCapture log;
    auto* early = engine::MakeAutoreleased<Counted>(&deaths);
    auto* other = engine::MakeAutoreleased<Counted>(&deaths);
    early->Release();  // one release too many: it dies with one owed
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(log.CountContaining("object destroyed with 1 autoreleases pending"), 1u) << log.Dump();
    EXPECT_FALSE(pool.Contains(early));
    EXPECT_TRUE(pool.Contains(other));
    pool.Drain();  // never reaches the dead object
    EXPECT_EQ(deaths, 2);
}

}  // namespace

// What a computer hero buys when a visit offers creatures or upgrades: only what the
// budget's reservations leave over.
#include <gtest/gtest.h>

#include <vector>

#include "ai/AiTestBed.h"
#include "core/CreatureDesc.h"

namespace {

using testing_support::AiTestBed;
using testing_support::Minerals;
using testing_support::WorldBuilder;

iMineralSet Gold(int32_t amount) {
    return Minerals({{MINERAL_GOLD, amount}});
}

class AiPurchaseTest : public AiTestBed {
protected:
    void SetUp() override {
        AiTestBed::SetUp();
        UseWorld(WorldBuilder::Uniform(4, 4, 'g'));
        computer->AddMineralSet(Gold(1000));
        hero = HeroWith(computer, {1, 1}, kPower1, 1);
    }
    // Minerals held back for a long-term spender the test does not need.
    void Reserve(int32_t gold) { Ai()->Budget().ReserveMinerals(Gold(gold), 1, nullptr, iAI_Paymaster::REQ_BUILD); }
    iHero* hero = nullptr;
};

TEST_F(AiPurchaseTest, CreaturesAreBoughtWithTheUnreservedMineralsOnly) {
    struct Case {
        int32_t reserved;
        int32_t offered;
        int32_t bought;
    };
    // 100 gold a creature out of 1000.
    const std::vector<Case> cases = {{0, 5, 5}, {0, 20, 10}, {800, 5, 2}, {950, 5, 0}, {1500, 5, 0}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        CREAT_DESC[kPower10].buycost = Gold(100);
        Reserve(c.reserved);
        iCreatGroup offer(kPower10, c.offered);
        EXPECT_EQ(Ai()->ProcessRecruitCreatures(hero, offer), c.bought > 0) << c.reserved;
        EXPECT_EQ(hero->Army().CreatureCount(kPower10), c.bought) << c.reserved;
        if (c.bought > 0) {
            EXPECT_EQ(offer.Count(), c.bought) << c.reserved;
        }
        EXPECT_EQ(computer->GetMineral(MINERAL_GOLD), 1000 - 100 * c.bought) << c.reserved;
    }
}

TEST_F(AiPurchaseTest, AnUpgradeIsBoughtOnlyWhenTheUnreservedMineralsPayItInFull) {
    // The hero's three creatures of power 1 upgrade along the first way for 3 x 100.
    const CREATURE_TYPE upgraded = iCreatGroup(kPower1, 1).GetUpgradedType(iCreatGroup::UW_FIRST);
    ASSERT_NE(upgraded, CREAT_UNKNOWN);
    struct Case {
        int32_t reserved;
        bool upgraded;
    };
    for (const Case& c : std::vector<Case>{{700, true}, {701, false}}) {
        TearDown();
        SetUp();
        CREAT_DESC[kPower1].upgradecost = Gold(100);
        hero->AddGroupToArmy(kPower1, 2);
        Reserve(c.reserved);
        EXPECT_EQ(Ai()->ProcessUpgradeCreatures(hero), c.upgraded) << c.reserved;
        EXPECT_EQ(hero->Army().CreatureCount(upgraded), c.upgraded ? 3 : 0) << c.reserved;
        EXPECT_EQ(computer->GetMineral(MINERAL_GOLD), c.upgraded ? 700 : 1000) << c.reserved;
    }
}

}  // namespace

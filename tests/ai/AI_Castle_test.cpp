// The computer's castle plans: the choice of a construction, its replacement by a
// prerequisite, the budget requests, building and recruiting when paid, and the
// hiring check; the dwelling and mage-guild helpers.
#include "ai/AI_Castle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/AiTestBed.h"
#include "ai/DwellMgr.h"
#include "ai/MGuildMgr.h"
#include "core/CastleDesc.h"
#include "core/SpellDesc.h"
#include "objects/CtlCnstKinds.h"
#include "support/LogCapture.h"

namespace {

using testing_support::AiTestBed;
using testing_support::CnstRow;
using testing_support::LogCapture;
using testing_support::Minerals;
using testing_support::SetCnstRow;
using testing_support::SetCreature;
using testing_support::WorldBuilder;

iMineralSet Gold(int32_t amount) {
    return Minerals({{MINERAL_GOLD, amount}});
}

// AddCnst gets the ids in the listed order, so a case fixes both how often an id is named and
// which came first. In {9, 5, 7, 5, 7} the ids 5 and 7 are each named twice, and 5 wins because it
// came before 7. With nothing named the answer is 0xFFFF.
TEST(BuildAssistTest, TheMostNamedConstructionIsEssentialAndTheEarliestWinsATie) {
    struct Case {
        std::vector<uint16_t> named;
        uint16_t essential;
    };
    const std::vector<Case> cases = {
        {{}, 0xFFFF}, {{5}, 5}, {{5, 7}, 5}, {{5, 7, 7}, 7}, {{5, 7, 7, 5, 5}, 5}, {{9, 5, 7, 5, 7}, 5},
    };
    for (const Case& c : cases) {
        iBuildAssist assist;
        for (uint16_t id : c.named) assist.AddCnst(id);
        EXPECT_EQ(assist.GetEssentialCnst(), c.essential) << ::testing::PrintToString(c.named);
    }
    iBuildAssist assist;
    for (uint16_t id : {4, 4, 4, 8}) assist.AddCnst(id);
    ASSERT_EQ(assist.Items().size(), 2u);
    // count holds the namings after the first one: 4 named three times gives 2, and 8 named once
    // gives 0.
    EXPECT_EQ(assist.Items()[0].count, 2) << "named three times";
    EXPECT_EQ(assist.Items()[1].count, 0) << "named once";
}

// The plan tests keep one order: rows, castle, finished buildings, danger map, plan. The plan
// comes last because it reads the danger, picks a construction and enters its requests in the
// budget while it is constructed.
class CastlePlanTest : public AiTestBed {
protected:
    void SetUp() override {
        AiTestBed::SetUp();
        UseWorld(WorldBuilder::Uniform(8, 8, 'g'));
        computer->AddMineralSet(Gold(10000));
    }
    // A clean game for the next case of a table.
    void Fresh() {
        TearDown();
        SetUp();
    }
    // Constructions of a citadel, each costing 100 gold unless given.
    static void Row(CTL_CONSTR id, std::vector<CTLCNST_DEPEND> depends = {}, int32_t cost = 100,
                    int kind = CCNST_GENERIC, int32_t param = 0) {
        // For a CCNST_DWELLING param is the creature for sale, for a CCNST_MAGEGUILD the number of
        // the guild. Each test sets its rows before it makes the castle whose constructions it
        // looks up.
        SetCnstRow(id, CnstRow{.kind = kind, .param1 = param, .cost = Gold(cost), .depends = std::move(depends)});
    }
    // Puts a castle of the computer player at (3,3). The running number from protos keeps the
    // prototype names apart when a test makes several. The world takes ownership, so the returned
    // pointer is only borrowed and must not be used after Fresh.
    iCastle* OwnCastle(CTL_TYPE type = CTLT_CITADEL) {
        iCastleT* proto =
            testing_support::AddTestCastleProto((L"plan" + std::to_wstring(protos++)).c_str(), {{anchor, 0, 0}}, type);
        auto castle = std::make_unique<iCastle>(proto, iPoint(3, 3), L"CASTLE_NAME_01", iWideString(), false);
        castle->SetOwner(PID_BLUE);
        return World().AddCastle(std::move(castle), false);
    }
    // An enemy hero of power 1000 west of the castle, and the danger map rebuilt.
    void Threaten() {
        HeroWith(human, {0, 4}, kPower100, 10);
        Danger();
    }
    // Calm cases call this too, so that the plan reads a map prepared for the current world. The
    // pass map is rebuilt first, so that the danger map is prepared over the terrain and objects
    // as they now stand.
    void Danger() {
        World().InitPassMap();
        Ai()->PrepareDangerMap();
    }
    // The budget's requests as "priority type gold".
    std::vector<std::string> Requests() const {
        // "1 0 100" is a request of priority 1 to build for 100 gold; "1 1 0" is the request to
        // recruit, which names no gold. The strings keep the budget's own order, so a comparison
        // also checks which request comes first.
        std::vector<std::string> out;
        const auto& requests = Ai()->Budget().Requests();
        for (size_t i = 0; i < requests.Size(); ++i) {
            const iAI_Paymaster::iRequest& r = requests.Value(i);
            out.push_back(std::to_string(requests.Key(i)) + " " + std::to_string(r.type) + " " +
                          std::to_string(r.minerals[MINERAL_GOLD]));
        }
        return out;
    }
};

// Across the cases the priority is 1 for the base table, 2 and 3 for the two stages of might, 3
// for resources and 4 for the defences in calm. Danger lifts the defences to 1 and adds a
// recruiting request behind the construction.
TEST_F(CastlePlanTest, TheChoiceFollowsTheDangerTheTablesAndTheirPriorities) {
    struct Case {
        const char* name;
        bool danger;
        std::vector<CTL_CONSTR> present;  // constructions the castle has
        std::vector<CTL_CONSTR> built;
        CTL_CONSTR chosen;
        std::vector<std::string> requests;
    };
    // The order within present plays no part: the tavern is listed last in the first case and
    // still wins. Where the altar and the fifth dwelling are both open, each would ask at priority
    // 3, so the dwelling's choice shows that might is looked through before resources.
    const std::vector<Case> cases = {
        {"calm: the base table, first id first",
         false,
         {CTLCNST_COMMON_MOAT, CTLCNST_DWEL_CITD_L1, CTLCNST_COMMON_TAVERN},
         {},
         CTLCNST_COMMON_TAVERN,
         {"1 0 100"}},
        {"in danger: the defences first, then recruiting",
         true,
         {CTLCNST_COMMON_MOAT, CTLCNST_COMMON_TAVERN},
         {},
         CTLCNST_COMMON_MOAT,
         {"1 0 100", "1 1 0"}},
        {"in danger with every defence built: the base table at priority 1",
         true,
         {CTLCNST_COMMON_MOAT, CTLCNST_COMMON_TAVERN},
         {CTLCNST_COMMON_MOAT},
         CTLCNST_COMMON_TAVERN,
         {"1 0 100", "1 1 0"}},
        {"base built: might, first stage",
         false,
         {CTLCNST_COMMON_TAVERN, CTLCNST_DWEL_CITD_L3, CTLCNST_DWEL_CITD_L5},
         {CTLCNST_COMMON_TAVERN},
         CTLCNST_DWEL_CITD_L3,
         {"2 0 100"}},
        {"base and first stage built: might, second stage",
         false,
         {CTLCNST_COMMON_TAVERN, CTLCNST_DWEL_CITD_L3, CTLCNST_DWEL_CITD_L5, CTLCNST_ALTAR},
         {CTLCNST_COMMON_TAVERN, CTLCNST_DWEL_CITD_L3},
         CTLCNST_DWEL_CITD_L5,
         {"3 0 100"}},
        {"resources", false, {CTLCNST_ALTAR, CTLCNST_COMMON_MOAT}, {}, CTLCNST_ALTAR, {"3 0 100"}},
        {"calm: the defences come last", false, {CTLCNST_COMMON_MOAT}, {}, CTLCNST_COMMON_MOAT, {"4 0 100"}},
        {"nothing left to build", false, {CTLCNST_COMMON_TAVERN}, {CTLCNST_COMMON_TAVERN}, CTLCNST_INVALID, {}},
        {"nothing left to build in danger", true, {}, {}, CTLCNST_INVALID, {"1 1 0"}},
    };
    for (const Case& c : cases) {
        Fresh();
        for (CTL_CONSTR id : c.present) Row(id);
        iCastle* castle = OwnCastle();
        for (CTL_CONSTR id : c.built) castle->Cnsts().GetCnst(id)->Build();
        if (c.danger)
            Threaten();
        else
            Danger();
        iAI_Castle plan(Ai(), castle);
        EXPECT_EQ(plan.Danger() != 0, c.danger) << c.name;
        EXPECT_EQ(plan.Danger(), Ai()->DangerMap().Threat(3, 3)) << c.name;
        // A plan without a choice holds a null pointer, which is turned into CTLCNST_INVALID so
        // that the table can name it.
        EXPECT_EQ(plan.ChosenCnst() ? plan.ChosenCnst()->Id() : CTLCNST_INVALID, c.chosen) << c.name;
        EXPECT_EQ(Requests(), c.requests) << c.name;
    }
}

// The replacement follows the chain to its end: the tavern waits on the market and the market on
// the town hall, so the town hall is chosen. Once the town hall stands, the chain stops at the
// market. Of two open prerequisites of one construction the first listed is taken.
TEST_F(CastlePlanTest, AChoiceWaitingOnPrerequisitesGivesWayToTheOneItNeeds) {
    const CTLCNST_DEPEND onMarket{CTLCNST_COMMON_MARKET, 0xFF};
    const CTLCNST_DEPEND onTownHall{CTLCNST_COMMON_TOWNHALL, 0xFF};
    // No row is set for the fifth guild, so the castle has nothing to put in the tavern's place
    // and the tavern stays the choice.
    const CTLCNST_DEPEND onGuild5{CTLCNST_COMMON_MGUILD5, 0xFF};
    struct Case {
        const char* name;
        std::vector<CTLCNST_DEPEND> tavern, market;
        bool townHallBuilt;
        CTL_CONSTR chosen;
        // The three constructions cost 100, 200 and 300, so the gold in the request tells which
        // one was asked for.
        int32_t cost;
    };
    const std::vector<Case> cases = {
        {"a single prerequisite", {onMarket}, {}, false, CTLCNST_COMMON_MARKET, 200},
        {"the first of two", {onTownHall, onMarket}, {}, false, CTLCNST_COMMON_TOWNHALL, 300},
        {"a prerequisite that waits on another gives way to it",
         {onMarket},
         {onTownHall},
         false,
         CTLCNST_COMMON_TOWNHALL,
         300},
        {"a prerequisite whose own one stands", {onMarket}, {onTownHall}, true, CTLCNST_COMMON_MARKET, 200},
        {"a prerequisite the castle cannot have leaves the choice", {onGuild5}, {}, false, CTLCNST_COMMON_TAVERN, 100},
    };
    for (const Case& c : cases) {
        Fresh();
        Row(CTLCNST_COMMON_TAVERN, c.tavern, 100);
        Row(CTLCNST_COMMON_MARKET, c.market, 200);
        Row(CTLCNST_COMMON_TOWNHALL, {}, 300);
        iCastle* castle = OwnCastle();
        if (c.townHallBuilt) castle->Cnsts().GetCnst(CTLCNST_COMMON_TOWNHALL)->Build();
        Danger();
        iAI_Castle plan(Ai(), castle);
        ASSERT_NE(plan.ChosenCnst(), nullptr) << c.name;
        EXPECT_EQ(plan.ChosenCnst()->Id(), c.chosen) << c.name;
        EXPECT_EQ(Requests(), std::vector<std::string>{"1 0 " + std::to_string(c.cost)}) << c.name;
    }
}

TEST_F(CastlePlanTest, ThePaymentBuildsOnlyAConstructionThatCanBeBuiltNow) {
    Row(CTLCNST_COMMON_TAVERN, {}, 100);
    // This price is above the player's 10000 gold, which gives the market the state NO_MINERALS,
    // while the tavern at 100 can be built at once.
    Row(CTLCNST_COMMON_MARKET, {}, 50000);
    iCastle* castle = OwnCastle();
    Danger();
    iAI_Castle plan(Ai(), castle);
    iCtlCnst* tavern = castle->Cnsts().GetCnst(CTLCNST_COMMON_TAVERN);
    ASSERT_EQ(plan.ChosenCnst(), tavern);
    ASSERT_EQ(tavern->GetState(), iCtlCnst::CAN_BUILD);

    // The budget holds the request the plan made on construction, and processing it leads back to
    // the plan, which builds the tavern. The choice is then cleared and the request is gone, so
    // the same payment cannot be asked for twice.
    Ai()->Budget().ProcessSubscribers();
    EXPECT_TRUE(tavern->IsBuilt());
    EXPECT_EQ(plan.ChosenCnst(), nullptr);
    EXPECT_TRUE(Ai()->Budget().Requests().IsEmpty());

    // The market is too dear for the player: its state is 2, and the castle, which
    // builds whatever it is handed, is not handed it.
    iAI_Castle next(Ai(), castle);
    iCtlCnst* market = castle->Cnsts().GetCnst(CTLCNST_COMMON_MARKET);
    ASSERT_EQ(next.ChosenCnst(), market);
    ASSERT_EQ(market->GetState(), iCtlCnst::NO_MINERALS);
    iMineralSet paid = market->Row().cost;
    // Handing over the full price does not help, since the state of the construction decides. The
    // refusal returns false and leaves the choice in place.
    EXPECT_FALSE(next.PaySubs_Process(paid, iAI_Paymaster::REQ_BUILD));
    EXPECT_FALSE(market->IsBuilt());
    EXPECT_EQ(next.ChosenCnst(), market);
    // Any other kind of request succeeds doing nothing; recruiting without danger fails.
    EXPECT_TRUE(next.PaySubs_Process(paid, iAI_Paymaster::REQ_SHIP));
    EXPECT_FALSE(next.PaySubs_Process(paid, iAI_Paymaster::REQ_RECRUIT));
    EXPECT_FALSE(market->IsBuilt());
}

TEST_F(CastlePlanTest, InDangerThePaymentRecruitsUpToTwiceTheDangerAndReportsWhatItSpent) {
    // The capture is opened before the plan is made, because the plan's constructor already writes
    // a line that is checked.
    LogCapture log;
    CREAT_DESC[kPower10].buycost = Gold(7);
    Row(CTLCNST_DWEL_CITD_L2, {}, 100, CCNST_DWELLING, kPower10);
    iCastle* castle = OwnCastle();
    iDwellCtlCnst* dwelling = static_cast<iDwellCtlCnst*>(castle->Cnsts().GetCnst(CTLCNST_DWEL_CITD_L2));
    dwelling->Build();
    dwelling->SetCreatCount(100);
    // Two creatures of power 10 give the garrison the power 20 from which the shortfall is counted
    // and which the log line reports.
    castle->AddGroupToArmy(kPower10, 2);
    Threaten();
    iAI_Castle plan(Ai(), castle);
    const uint32_t danger = plan.Danger();
    ASSERT_GT(danger, 0u);
    EXPECT_TRUE(log.Logged(logkit::LEVEL_DEBUG, "ai_overland", "<<<"));

    const int32_t goldBefore = computer->GetMineral(MINERAL_GOLD);
    // Starting from an amount other than zero shows that the plan replaces it with what was spent.
    // iDwellMgr::Recruit, by contrast, adds to the set it is given.
    iMineralSet spent = Gold(12345);
    ASSERT_TRUE(plan.PaySubs_Process(spent, iAI_Paymaster::REQ_RECRUIT));
    // From power 20 to twice the danger: one creature past the shortfall / 10.
    const int32_t bought = static_cast<int32_t>((2 * danger - 20) / 10 + 1);
    // With a danger of 60 the target would be 120, the shortfall 100 and the purchase 100 / 10 + 1
    // = 11. The formula holds up to a danger of 509, where it reaches the 100 creatures for sale;
    // the gold would last for more.
    EXPECT_EQ(castle->Army().CreatureCount(kPower10), 2 + bought);
    EXPECT_EQ(dwelling->CreatCount(), 100 - bought);
    EXPECT_EQ(spent, Gold(7 * bought));
    EXPECT_EQ(computer->GetMineral(MINERAL_GOLD), goldBefore - 7 * bought);
    EXPECT_TRUE(log.Logged(logkit::LEVEL_DEBUG, "ai_overland",
                           "Danger value: " + std::to_string(danger) + ", Garrison power: 20"));
}

// Each refused case fails on one condition alone. With a hero in the castle, for example, the
// player has two heroes in all, below the four that stop the hiring, so the occupied castle is
// what refuses.
TEST_F(CastlePlanTest, AHeroIsHiredOnlyWithRoomInTheCastleAndATavernThatOffersOne) {
    Row(CTLCNST_COMMON_TAVERN, {}, 100, CCNST_TAVERN);
    struct Case {
        const char* name;
        int heroes;
        bool visitorInCastle;
        bool tavernBuilt;
        bool offered;
        bool hired;
    };
    const std::vector<Case> cases = {
        {"a built tavern with a visitor", 3, false, true, true, true},
        {"four heroes already", 4, false, true, true, false},
        {"a hero stands in the castle", 1, true, true, true, false},
        {"no tavern built", 0, false, false, true, false},
        {"nobody to hire", 0, false, true, false, false},
    };
    for (const Case& c : cases) {
        Fresh();
        Row(CTLCNST_COMMON_TAVERN, {}, 100, CCNST_TAVERN);
        iCastle* castle = OwnCastle();
        auto* tavern = static_cast<iTavernCtlCnst*>(castle->Cnsts().GetCnst(CTLCNST_COMMON_TAVERN));
        if (c.tavernBuilt) tavern->Build();
        // These heroes stand in the last column, away from the castle at (3,3), so they count
        // towards the limit without taking up the room in the castle.
        for (int i = 0; i < c.heroes; ++i) HeroWith(computer, {7, i}, kPower1, 1);
        if (c.visitorInCastle) HeroWith(computer, castle->Pos(), kPower1, 1);
        iHero* visitor = nullptr;
        if (c.offered) {
            std::unique_ptr<iHero> hero = testing_support::MakeTestHero(L"visitor");
            hero->Proto()->m_cost = Gold(2500);
            // The address is kept before the player takes ownership of the hero, as the hire has
            // to return this very object.
            visitor = hero.get();
            computer->UpdateTavernVisitor(std::move(hero));
        }
        Danger();
        iAI_Castle plan(Ai(), castle);
        iMineralSet cost;
        // The call writes both arguments. Because offering starts at the tavern, a refusal has to
        // clear it to null to pass; on a hire it names the tavern.
        iTavernCtlCnst* offering = tavern;
        iHero* hired = plan.CanRecruitHero(cost, offering);
        EXPECT_EQ(hired, c.hired ? visitor : nullptr) << c.name;
        EXPECT_EQ(offering, c.hired ? tavern : nullptr) << c.name;
        if (c.hired) {
            EXPECT_EQ(cost, Gold(2500)) << c.name;
        }
    }
}

class DwellMgrTest : public CastlePlanTest {
protected:
    // A dwelling of the castle for the creature, built with count creatures for sale.
    iDwellCtlCnst* Dwelling(iCastle* castle, CTL_CONSTR id, int32_t count) {
        // The cast is unchecked, so the id needs a row of kind CCNST_DWELLING set before the
        // castle was made. The count is set after Build, so that it is the stock whatever building
        // put there.
        auto* dwelling = static_cast<iDwellCtlCnst*>(castle->Cnsts().GetCnst(id));
        dwelling->Build();
        dwelling->SetCreatCount(count);
        return dwelling;
    }
};

TEST_F(DwellMgrTest, BuiltDwellingsWithCreaturesAreListedStrongestFirst) {
    Row(CTLCNST_DWEL_CITD_L1, {}, 100, CCNST_DWELLING, kPower1);
    Row(CTLCNST_DWEL_CITD_L2, {}, 100, CCNST_DWELLING, kPower1);
    Row(CTLCNST_DWEL_CITD_L3, {}, 100, CCNST_DWELLING, kPower100);
    Row(CTLCNST_DWEL_CITD_L4, {}, 100, CCNST_DWELLING, kPower10);
    Row(CTLCNST_DWEL_CITD_L5, {}, 100, CCNST_DWELLING, kPower1);
    Row(CTLCNST_DWEL_CITD_L6, {}, 100, CCNST_DWELLING, kPower100);
    iCastle* castle = OwnCastle();
    iDwellCtlCnst* weak = Dwelling(castle, CTLCNST_DWEL_CITD_L1, 5);
    Dwelling(castle, CTLCNST_DWEL_CITD_L2, 0);  // sold out
    iDwellCtlCnst* strong = Dwelling(castle, CTLCNST_DWEL_CITD_L3, 5);
    iDwellCtlCnst* middle = Dwelling(castle, CTLCNST_DWEL_CITD_L4, 5);
    iDwellCtlCnst* weakToo = Dwelling(castle, CTLCNST_DWEL_CITD_L5, 5);
    // The sixth stays unbuilt.
    iDwellMgr dwellings(castle);
    std::vector<iDwellCtlCnst*> listed;
    for (size_t i = 0; i < dwellings.Dwellings().Size(); ++i) listed.push_back(dwellings.Dwellings().Value(i));
    // The powers run 100, 10, 1, 1, and the two equal ones keep the castle's order, the first
    // dwelling before the fifth. Comparing addresses tells these two apart, as they sell the same
    // creature.
    EXPECT_EQ(listed, (std::vector<iDwellCtlCnst*>{strong, middle, weak, weakToo}));
    EXPECT_EQ(dwellings.Owner(), computer);
}

// The limit is the set passed in, not the 10000 gold the player owns. With 650 gold two creatures
// at 300 come first and the remaining 50 pays for two at 20, which makes 200 + 20 = 220. With 299
// not one strong creature can be paid, so the four weak ones give 40.
TEST_F(DwellMgrTest, MaxRecruitCountsThePowerTheMineralsBuyStrongestFirst) {
    CREAT_DESC[kPower100].buycost = Gold(300);
    CREAT_DESC[kPower10].buycost = Gold(20);
    Row(CTLCNST_DWEL_CITD_L1, {}, 100, CCNST_DWELLING, kPower10);
    Row(CTLCNST_DWEL_CITD_L3, {}, 100, CCNST_DWELLING, kPower100);
    iCastle* castle = OwnCastle();
    Dwelling(castle, CTLCNST_DWEL_CITD_L1, 4);
    Dwelling(castle, CTLCNST_DWEL_CITD_L3, 2);
    const iDwellMgr dwellings(castle);
    struct Case {
        int32_t gold;
        uint32_t power;
    };
    // 2 x 100 for 600, then up to 4 x 10 for 20 each.
    const std::vector<Case> cases = {{0, 0}, {299, 40}, {300, 100}, {650, 220}, {1000, 240}};
    for (const Case& c : cases) EXPECT_EQ(dwellings.MaxRecruit(Gold(c.gold)), c.power) << c.gold;
    EXPECT_EQ(castle->Army().CreatureCount(kPower100), 0) << "nothing is bought";
}

// The purchase is the least of shortfall / 10 + 1, the stock and what the gold pays for. Three
// creatures already there leave 95 - 30 = 65, and 65 / 10 + 1 = 7; 23 gold at 5 each pays for 4.
// With the target reached nothing is bought, not even the one extra.
TEST_F(DwellMgrTest, RecruitBuysUpToTheTargetWithinWhatIsForSaleAndPaid) {
    struct Case {
        const char* name;
        int32_t available;
        uint64_t target;
        int32_t gold;
        int32_t garrison;  // creatures of the dwelling's kind already there
        int32_t bought;
    };
    // Power index 10, price 5 gold.
    const std::vector<Case> cases = {
        {"95 / 10 + 1", 50, 95, 10000, 0, 10},
        {"a target on the power exactly", 50, 100, 10000, 0, 11},
        {"the target reached already", 50, 40, 10000, 4, 0},
        {"the rest of the shortfall", 50, 95, 10000, 3, 7},
        {"what is for sale", 6, 95, 10000, 0, 6},
        {"what the gold pays for", 50, 95, 23, 0, 4},
        {"no gold", 50, 95, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Fresh();
        CREAT_DESC[kPower10].buycost = Gold(5);
        // Brings the gold to the case's amount by adding the difference to the fixture's 10000:
        // for 23 that is -9977.
        computer->AddMineralSet(Gold(c.gold - computer->GetMineral(MINERAL_GOLD)));
        Row(CTLCNST_DWEL_CITD_L2, {}, 100, CCNST_DWELLING, kPower10);
        iCastle* castle = OwnCastle();
        iDwellCtlCnst* dwelling = Dwelling(castle, CTLCNST_DWEL_CITD_L2, c.available);
        if (c.garrison > 0) castle->AddGroupToArmy(kPower10, c.garrison);
        iDwellMgr dwellings(castle);
        // Starting from 1 shows that the cost is added to what the set held: ten creatures at 5
        // gold leave 51.
        iMineralSet spent = Gold(1);
        dwellings.Recruit(*castle, c.target, spent);
        EXPECT_EQ(castle->Army().CreatureCount(kPower10), c.garrison + c.bought) << c.name;
        EXPECT_EQ(dwelling->CreatCount(), c.available - c.bought) << c.name;
        EXPECT_EQ(spent, Gold(1 + 5 * c.bought)) << c.name;
        EXPECT_EQ(computer->GetMineral(MINERAL_GOLD), c.gold - 5 * c.bought) << c.name;
    }
}

TEST_F(DwellMgrTest, RecruitPassesOverCreaturesTheArmyHasNoRoomForAndLogsEachPurchase) {
    LogCapture log;
    CREAT_DESC[kPower100].buycost = Gold(10);
    CREAT_DESC[kPower10].buycost = Gold(1);
    Row(CTLCNST_DWEL_CITD_L1, {}, 100, CCNST_DWELLING, kPower10);
    Row(CTLCNST_DWEL_CITD_L3, {}, 100, CCNST_DWELLING, kPower100);
    iCastle* castle = OwnCastle();
    Dwelling(castle, CTLCNST_DWEL_CITD_L1, 50);
    iDwellCtlCnst* strong = Dwelling(castle, CTLCNST_DWEL_CITD_L3, 50);
    // A hero whose six slots hold other creatures but the dwelling's weaker kind.
    iHero* hero = HeroWith(computer, {6, 6}, kPower10, 1);
    for (int t = 10; t < 15; ++t) {
        SetCreature(static_cast<CREATURE_TYPE>(t), {.level = 1, .power = 1});
        hero->AddGroupToArmy(static_cast<CREATURE_TYPE>(t), 1);
    }
    iDwellMgr dwellings(castle);
    iMineralSet spent;
    // The stronger dwelling comes first, but no slot is free for its kind, so it is passed over at
    // no cost. The weaker kind then goes into the slot it already has, with the whole shortfall of
    // 185 still to fill.
    dwellings.Recruit(*hero, 200, spent);
    EXPECT_EQ(hero->Army().CreatureCount(kPower100), 0);
    EXPECT_EQ(strong->CreatCount(), 50);
    // Power 15 to 200: 185 / 10 + 1 = 19 more of the weaker kind.
    EXPECT_EQ(hero->Army().CreatureCount(kPower10), 20);
    EXPECT_EQ(spent, Gold(19));
    // One purchase, named by the creature's text (the placeholder: no texts are loaded).
    EXPECT_EQ(log.CountContaining("Recruiting creatures"), 1u);
    EXPECT_TRUE(log.Logged(logkit::LEVEL_DEBUG, "ai_overland", "\t\tRecruiting creatures (19 nullstr)"));
}

// The gift is a tenth of the purchase, rounded down: 25 brings 2, 10 brings 1 and 9 brings none.
// Difficulty and game mode must both match, and the last two cases each change one of them.
TEST_F(DwellMgrTest, OnImpossibleInASinglePlayerGameEveryTenBoughtBringOneMore) {
    struct Case {
        int32_t difficulty;
        int32_t mode;
        int32_t bought, added;
    };
    const std::vector<Case> cases = {
        {DIFF_IMPOSSIBLE, GMODE_SPLAYER, 25, 27}, {DIFF_IMPOSSIBLE, GMODE_SPLAYER, 9, 9},
        {DIFF_IMPOSSIBLE, GMODE_SPLAYER, 10, 11}, {DIFF_IMPOSSIBLE, GMODE_HOTSEAT, 25, 25},
        {DIFF_EXPERT, GMODE_SPLAYER, 25, 25},
    };
    for (const Case& c : cases) {
        Fresh();
        World().SetDifficulty(c.difficulty);
        World().SetGameMode(c.mode);
        Row(CTLCNST_DWEL_CITD_L2, {}, 100, CCNST_DWELLING, kPower10);
        iCastle* castle = OwnCastle();
        // The stock is the number to be bought, because the target of 100000 lies far beyond it.
        iDwellCtlCnst* dwelling = Dwelling(castle, CTLCNST_DWEL_CITD_L2, c.bought);
        iDwellMgr dwellings(castle);
        iMineralSet spent;
        dwellings.Recruit(*castle, 100000, spent);
        EXPECT_EQ(castle->Army().CreatureCount(kPower10), c.added) << c.bought << " bought";
        // The extra creatures do not come out of the dwelling: 25 leave it and 27 arrive.
        EXPECT_EQ(dwelling->CreatCount(), 0);
    }
}

// The number to buy comes from dividing the shortfall by the power index, so a zero has to be
// passed over before the division.
TEST_F(DwellMgrTest, ACreatureOfPowerIndexZeroIsPassedOverWithAWarning) {
    LogCapture log;
    SetCreature(kPower100, {.level = 5, .power = 0});
    Row(CTLCNST_DWEL_CITD_L5, {}, 100, CCNST_DWELLING, kPower100);
    Row(CTLCNST_DWEL_CITD_L2, {}, 100, CCNST_DWELLING, kPower10);
    iCastle* castle = OwnCastle();
    iDwellCtlCnst* broken = Dwelling(castle, CTLCNST_DWEL_CITD_L5, 30);
    Dwelling(castle, CTLCNST_DWEL_CITD_L2, 30);
    iDwellMgr dwellings(castle);
    // The creature of power index 0 is still listed first, so the manager has to get past it
    // before it reaches the dwelling that can sell.
    ASSERT_EQ(dwellings.Dwellings().Value(0), broken);
    EXPECT_EQ(dwellings.MaxRecruit(Gold(1000)), 300u);
    iMineralSet spent;
    // From an empty garrison to 50 takes 50 / 10 + 1 = 6 creatures of the usable kind.
    dwellings.Recruit(*castle, 50, spent);
    EXPECT_EQ(castle->Army().CreatureCount(kPower100), 0);
    EXPECT_EQ(broken->CreatCount(), 30);
    EXPECT_EQ(castle->Army().CreatureCount(kPower10), 6);
    EXPECT_TRUE(log.Logged(
        logkit::LEVEL_WARN, "vd",
        "castle at (3,3): creature " + std::to_string(kPower100) + " has power index 0 and is not recruited"));
}

TEST_F(CastlePlanTest, TheMageGuildsSpellsComeGuildByGuildTwiceWhenTwoOfferOne) {
    // A fortress's second guild always offers summon sprites; made a first-level spell,
    // the first guild offers it as well.
    for (int s = 0; s < MSP_COUNT; ++s) {
        // The level counts from 0, so 4 puts every spell beyond the three guilds used here. Below,
        // summon sprites at level 0 goes to the first guild and slow at level 1 to the second.
        SPELL_DESCRIPTORS[s].type = SPT_COMBAT;
        SPELL_DESCRIPTORS[s].level = 4;
        SPELL_DESCRIPTORS[s].school = MSCH_FIRE;
    }
    SPELL_DESCRIPTORS[MSP_SUMMONSPRITES].level = 0;
    SPELL_DESCRIPTORS[MSP_SUMMONSPRITES].school = MSCH_EARTH;
    SPELL_DESCRIPTORS[MSP_SLOW].level = 1;
    SPELL_DESCRIPTORS[MSP_SLOW].school = MSCH_EARTH;
    Row(CTLCNST_COMMON_MGUILD1, {}, 100, CCNST_MAGEGUILD, 1);
    Row(CTLCNST_COMMON_MGUILD2, {}, 100, CCNST_MAGEGUILD, 2);
    Row(CTLCNST_COMMON_MGUILD3, {}, 100, CCNST_MAGEGUILD, 3);
    iCastle* castle = OwnCastle(CTLT_FORTRESS);
    castle->Cnsts().GetCnst(CTLCNST_COMMON_MGUILD1)->Build();
    castle->Cnsts().GetCnst(CTLCNST_COMMON_MGUILD2)->Build();
    const auto* second = static_cast<const iMGuildCtlCnst*>(castle->Cnsts().GetCnst(CTLCNST_COMMON_MGUILD2));
    // The two are slow, by its level, and summon sprites, by the fortress's fixed offer. Without
    // the second one the doubling checked below would not arise.
    ASSERT_EQ(second->Spells().size(), 2u);
    iMGuildMgr guilds(castle);
    EXPECT_EQ(guilds.Guilds().size(), 2u) << "the third is not built";
    EXPECT_EQ(guilds.Owner(), computer);
    // The 999 has to be gone afterwards: GetSpells replaces what the vector held.
    std::vector<uint16_t> spells = {999};
    guilds.GetSpells(spells);
    std::vector<uint16_t> expected = {MSP_SUMMONSPRITES};
    // The second guild's list is taken as it stands, so the test fixes the order of the guilds but
    // not that of the spells within one.
    expected.insert(expected.end(), second->Spells().begin(), second->Spells().end());
    EXPECT_EQ(spells, expected);
    EXPECT_EQ(std::count(spells.begin(), spells.end(), MSP_SUMMONSPRITES), 2);
}

}  // namespace

/*
 * Checks how a budget of minerals is split between reservations and immediate requests, and in
 * what order the reservations are paid. The tests reserve minerals for a stub subscriber, then
 * either ask for some at once or let ProcessSubscribers call the stubs back. Stubs of one test
 * share one log, so its lines show who was paid, in what order and with how much gold. The budget
 * calls subscribers through the pointers it was given, so a stub has to live until the payment or
 * be unsubscribed first.
 */
#include "ai/AI_Paymaster.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MineralSet.h"

namespace {

iMineralSet Gold(int32_t amount, int32_t ore = 0) {
    iMineralSet set;
    set[MINERAL_GOLD] = amount;
    set[MINERAL_ORE] = ore;
    return set;
}

// Logs each payment as "<name> <type> <gold>" and answers as told; spent, when set,
// is written back as what the payment really cost.
class Subscriber : public iAI_Paymaster::ISubscriber {
public:
    Subscriber(std::string name, std::vector<std::string>& log, bool answer = true,
               std::optional<int32_t> spent = std::nullopt)
        : m_name(std::move(name)), m_log(log), m_answer(answer), m_spent(spent) {}
    // The set is both input and output: the amount offered is logged before a set cost overwrites
    // it. The type is logged as its number, which the expected lines spell out: 0 for build, 1 for
    // recruit, 2 for ship.
    bool PaySubs_Process(iMineralSet& minerals, iAI_Paymaster::RequestType type) override {
        m_log.push_back(m_name + " " + std::to_string(type) + " " + std::to_string(minerals[MINERAL_GOLD]));
        if (m_spent) minerals = Gold(*m_spent);
        return m_answer;
    }

private:
    std::string m_name;
    // A reference, so the log has to outlive the stub.
    std::vector<std::string>& m_log;
    bool m_answer;
    std::optional<int32_t> m_spent;
};

TEST(AI_PaymasterTest, RequestsGrantOnlyWhatNoReservationHolds) {
    struct Case {
        const char* name;
        iMineralSet held, reserved, wanted, granted;
        // Whether the whole wish was granted; asking for nothing counts as granted.
        bool all;
    };
    // Each grant is the smaller of the wish and what is held minus what is reserved, mineral by
    // mineral. In the first case 1000 - 800 leaves 200, so a wish for 500 gets 200 and the answer
    // is false.
    const std::vector<Case> cases = {
        {"part of the gold", Gold(1000), Gold(800), Gold(500), Gold(200), false},
        {"exactly what is left", Gold(1000), Gold(800), Gold(200), Gold(200), true},
        {"reserved beyond what is held counts 0, never less", Gold(500), Gold(800), Gold(100), Gold(0), false},
        {"each mineral on its own", Gold(1000, 5), Gold(0, 4), Gold(300, 3), Gold(300, 1), false},
        {"nothing reserved", Gold(1000, 5), Gold(0), Gold(1000, 5), Gold(1000, 5), true},
        {"asking for nothing", Gold(0), Gold(100), Gold(0), Gold(0), true},
    };
    for (const Case& c : cases) {
        iAI_Paymaster budget(c.held);
        std::vector<std::string> log;
        Subscriber castle("castle", log);
        if (!c.reserved.IsZero()) budget.ReserveMinerals(c.reserved, 2, &castle, iAI_Paymaster::REQ_BUILD);
        // One priority on either side of the reservation's 2: both get the same grant. The second
        // round also shows that the first took nothing out of the budget.
        for (int32_t priority : {0, 5}) {
            // Starts at -1 so that a grant of 0 has to be written, not merely left over.
            iMineralSet granted = Gold(-1, -1);
            EXPECT_EQ(budget.RequestMinerals(c.wanted, priority, granted), c.all) << c.name;
            EXPECT_EQ(granted, c.granted) << c.name << " at priority " << priority;
        }
        EXPECT_EQ(budget.Reserved(), c.reserved) << c.name;
        EXPECT_TRUE(log.empty()) << c.name;
    }
}

TEST(AI_PaymasterTest, PaymentGoesByPriorityAndUnpaidRequestsKeepTheirMineralsEarmarked) {
    struct Request {
        const char* subscriber;
        int32_t priority;
        int32_t gold;
        iAI_Paymaster::RequestType type;
    };
    struct Case {
        const char* name;
        int32_t held;
        std::vector<Request> requests;
        std::vector<std::string> paid;
    };
    const auto ship = iAI_Paymaster::REQ_SHIP;
    const auto build = iAI_Paymaster::REQ_BUILD;
    const auto recruit = iAI_Paymaster::REQ_RECRUIT;
    // An unpaid request still lowers what later ones can use: with 800 held, the ship's 1000
    // leaves less than nothing, so the castle's 100 is not paid. A request for 0 is called even
    // then.
    const std::vector<Case> cases = {
        {"nothing requested", 1000, {}, {}},
        {"an unpaid ship blocks a later construction", 800, {{"ship", 0, 1000, ship}, {"castle", 1, 100, build}}, {}},
        {"a ship that can be paid comes first",
         1100,
         {{"castle", 1, 100, build}, {"ship", 0, 1000, ship}},
         {"ship 2 1000", "castle 0 100"}},
        {"recruiting for nothing is called with nothing left",
         0,
         {{"ship", 0, 1000, ship}, {"garrison", 1, 0, recruit}},
         {"garrison 1 0"}},
        {"equal priorities in the order placed",
         1000,
         {{"a", 2, 100, build}, {"b", 1, 100, build}, {"c", 2, 100, build}, {"d", 2, 100, build}},
         {"b 0 100", "a 0 100", "c 0 100", "d 0 100"}},
        {"the account runs out part way",
         250,
         {{"a", 1, 100, build}, {"b", 1, 100, build}, {"c", 1, 100, build}},
         {"a 0 100", "b 0 100"}},
    };
    for (const Case& c : cases) {
        const iMineralSet held = Gold(c.held);
        iAI_Paymaster budget(held);
        std::vector<std::string> log;
        // Held by pointer because the budget keeps the address of each stub, which must not move
        // when the vector grows.
        std::vector<std::unique_ptr<Subscriber>> subscribers;
        iMineralSet reserved;
        for (const Request& r : c.requests) {
            subscribers.push_back(std::make_unique<Subscriber>(r.subscriber, log));
            budget.ReserveMinerals(Gold(r.gold), r.priority, subscribers.back().get(), r.type);
            reserved += Gold(r.gold);
        }
        EXPECT_EQ(budget.Reserved(), reserved) << c.name;
        budget.ProcessSubscribers();
        EXPECT_EQ(log, c.paid) << c.name;
        // Reservations are dropped whether they were paid or not.
        EXPECT_TRUE(budget.Reserved().IsZero()) << c.name;
        EXPECT_TRUE(budget.Requests().IsEmpty()) << c.name;
        // Everything was forgotten: a second payment calls nobody.
        log.clear();
        budget.ProcessSubscribers();
        EXPECT_TRUE(log.empty()) << c.name;
    }
}

// The second request needs 800. After a full payment 1000 - 900 = 100 is left, too little; after
// spending 100, 900 is left; after a refusal the whole 1000 is, as a declined request is not
// earmarked either.
TEST(AI_PaymasterTest, WhatASubscriberSpendsOrDeclinesDecidesWhatIsLeftForTheNext) {
    struct Case {
        const char* name;
        bool firstAnswers;
        std::optional<int32_t> firstSpends;
        std::vector<std::string> paid;
    };
    // 1000 gold; the first request reserves 900, the second 800.
    const std::vector<Case> cases = {
        {"paid in full leaves too little", true, std::nullopt, {"first 0 900"}},
        {"spending less than reserved leaves the rest", true, 100, {"first 0 900", "second 0 800"}},
        {"a declined request costs nothing", false, std::nullopt, {"first 0 900", "second 0 800"}},
    };
    for (const Case& c : cases) {
        const iMineralSet held = Gold(1000);
        iAI_Paymaster budget(held);
        std::vector<std::string> log;
        Subscriber first("first", log, c.firstAnswers, c.firstSpends);
        Subscriber second("second", log);
        budget.ReserveMinerals(Gold(900), 1, &first, iAI_Paymaster::REQ_BUILD);
        budget.ReserveMinerals(Gold(800), 2, &second, iAI_Paymaster::REQ_BUILD);
        budget.ProcessSubscribers();
        EXPECT_EQ(log, c.paid) << c.name;
    }
}

TEST(AI_PaymasterTest, ASubscriberThatGoesAwayTakesItsRequestsAndReservations) {
    const iMineralSet held = Gold(1000);
    iAI_Paymaster budget(held);
    std::vector<std::string> log;
    Subscriber kept("kept", log);
    {
        Subscriber gone("gone", log);
        // Were this one still in place, it would be paid first and leave 400, too little for the
        // 700 of the other subscriber.
        budget.ReserveMinerals(Gold(600), 0, &gone, iAI_Paymaster::REQ_SHIP);
        budget.ReserveMinerals(Gold(700), 1, &kept, iAI_Paymaster::REQ_BUILD);
        budget.ReserveMinerals(Gold(0), 1, &gone, iAI_Paymaster::REQ_RECRUIT);
        // Has to come before the block ends, since the payment below would otherwise call a
        // destroyed stub. It drops both requests, the one for 0 included.
        budget.Unsubscribe(&gone);
    }
    EXPECT_EQ(budget.Reserved(), Gold(700));
    ASSERT_EQ(budget.Requests().Size(), 1u);
    budget.ProcessSubscribers();
    EXPECT_EQ(log, std::vector<std::string>{"kept 0 700"});
}

TEST(AI_PaymasterTest, UnitsAffordableCountsWholeUnitsOfWhatTheCostNeeds) {
    struct Case {
        iMineralSet have, cost;
        int32_t units;
    };
    // The scarcest mineral decides: 1000 / 300 gives 3, but with 1 ore only 1 unit. A negative
    // stock counts as 0 units, and a cost of nothing gives INT32_MAX, so callers must cap the
    // result before multiplying by it.
    const std::vector<Case> cases = {
        {Gold(1000, 3), Gold(300, 1), 3}, {Gold(1000, 1), Gold(300, 1), 1}, {Gold(1000, 0), Gold(300, 1), 0},
        {Gold(299), Gold(300), 0},        {Gold(-50), Gold(10), 0},         {Gold(7, 7), Gold(0), INT32_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(UnitsAffordable(c.have, c.cost), c.units);
}

}  // namespace

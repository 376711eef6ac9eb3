// The engine's notification centre: observers by owner and name, called in the order
// they came, with the sender; removals during a post take effect at once, additions at
// the next post; an engine object that goes takes its registrations along.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/NotificationCenter.h"
#include "platform/engine/Object.h"
#include "support/LogCapture.h"

namespace {

using engine::NotificationCenter;
using engine::Object;

// The centre is one instance shared by the whole process, and handlers capture locals and members
// by reference. It is emptied before a test so that nothing registered earlier is counted, and
// after it so that no handler outlives what it captured.
class Notifications : public ::testing::Test {
protected:
    void SetUp() override { center.Reset(); }
    void TearDown() override { center.Reset(); }

    NotificationCenter& center = NotificationCenter::Instance();
    std::vector<std::string> calls;
    // Only the addresses serve, as distinct owner keys; the values are never read.
    int a = 0, b = 0, c = 0;  // owners
};

TEST_F(Notifications, ReachEveryObserverOfTheNameInOrderWithTheSender) {
    Object sender;
    Object* seen = nullptr;
    ASSERT_TRUE(center.AddObserver(&a, "tick", [&](Object* s) {
        calls.push_back("a");
        seen = s;
    }));
    ASSERT_TRUE(center.AddObserver(&b, "tick", [&](Object*) { calls.push_back("b"); }));
    // The same owner under a second name is a separate registration, so "tick" still counts two
    // observers, and removing a's "tick" below leaves its "tock" in place.
    ASSERT_TRUE(center.AddObserver(&a, "tock", [&](Object*) { calls.push_back("a tock"); }));
    EXPECT_EQ(center.PostNotification("tick", &sender), 2u);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(seen, &sender);
    EXPECT_EQ(center.PostNotification("nobody listens"), 0u);
    EXPECT_EQ(center.ObserverCount("tick"), 2u);

    EXPECT_TRUE(center.RemoveObserver(&a, "tick"));
    EXPECT_FALSE(center.RemoveObserver(&a, "tick"));
    calls.clear();
    center.PostNotification("tick");
    center.PostNotification("tock");
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a tock"}));
    // The count is 1, not 2, because a's "tick" registration has already been removed above.
    EXPECT_EQ(center.RemoveAllObservers(&a), 1u);
    EXPECT_FALSE(center.IsObserving(&a, "tock"));
}

TEST_F(Notifications, RefuseIncompleteAndRepeatedRegistrations) {
    testing_support::LogCapture log;
    auto handler = [](Object*) {};
    EXPECT_FALSE(center.AddObserver(nullptr, "tick", handler));
    EXPECT_FALSE(center.AddObserver(&a, "", handler));
    EXPECT_FALSE(center.AddObserver(&a, "tick", nullptr));
    EXPECT_TRUE(center.AddObserver(&a, "tick", handler));
    EXPECT_FALSE(center.AddObserver(&a, "tick", handler)) << "one registration per owner and name";
    // Three incomplete registrations and one repeated one make four warnings; the accepted one
    // adds none.
    EXPECT_EQ(log.Count(logkit::LEVEL_WARN, std::string(logkit::kEngineGroup)), 4u) << log.Dump();
    EXPECT_EQ(center.ObserverCount("tick"), 1u);
}

TEST_F(Notifications, ChangesDuringAPostAreSafe) {
    struct Case {
        const char* what;
        // What a's handler does when called (a, b and c observe "go" in that order).
        void (*during)(NotificationCenter&, int* a, int* b, int* c, std::vector<std::string>& calls);
        std::vector<std::string> firstPost;
        std::vector<std::string> secondPost;
    };
    const std::vector<Case> cases = {
        {"an observer removes itself",
         [](NotificationCenter& n, int* a, int*, int*, std::vector<std::string>&) { n.RemoveObserver(a, "go"); },
         {"a", "b", "c"},
         {"b", "c"}},
        {"an observer removes the next one",
         [](NotificationCenter& n, int*, int* b, int*, std::vector<std::string>&) { n.RemoveObserver(b, "go"); },
         {"a", "c"},
         {"a", "c"}},
        {"an observer adds another",
         [](NotificationCenter& n, int*, int*, int*, std::vector<std::string>& calls) {
             // The address of the list serves as a fourth owner, different from a, b and c. The
             // captured reference leads to the fixture's member, which is still there when the
             // second post calls the handler.
             n.AddObserver(&calls, "go", [&calls](Object*) { calls.push_back("new"); });
         },
         {"a", "b", "c"},
         {"a", "b", "c", "new"}},
        {"an observer clears everything",
         [](NotificationCenter& n, int*, int*, int*, std::vector<std::string>&) { n.Reset(); },
         {"a"},
         {}},
        {"an observer posts again",
         [](NotificationCenter& n, int* a, int*, int*, std::vector<std::string>&) {
             // With a gone first, the inner post reaches only b and c. The outer post then goes on
             // to b and c itself, which gives a, b, c, b, c.
             n.RemoveObserver(a, "go");
             n.PostNotification("go");
         },
         {"a", "b", "c", "b", "c"},
         {"b", "c"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // This must come before anything else in the pass: the handlers of the previous case refer
        // to its own flag, which no longer exists.
        center.Reset();
        calls.clear();
        bool once = true;
        center.AddObserver(&a, "go", [&](Object*) {
            calls.push_back("a");
            if (once) {
                // Cleared before the change is made, so a handler reached again by a nested post,
                // or by the second post, only records its call. The second post thus shows the
                // lasting effect of one change.
                once = false;
                k.during(center, &a, &b, &c, calls);
            }
        });
        center.AddObserver(&b, "go", [&](Object*) { calls.push_back("b"); });
        center.AddObserver(&c, "go", [&](Object*) { calls.push_back("c"); });
        center.PostNotification("go");
        EXPECT_EQ(calls, k.firstPost);
        calls.clear();
        center.PostNotification("go");
        EXPECT_EQ(calls, k.secondPost);
    }
}

TEST_F(Notifications, AnObjectThatGoesTakesItsRegistrations) {
    auto* object = new Object;
    center.AddObserver(object, engine::kNotificationComeToForeground, [&](Object*) { calls.push_back("gone"); });
    center.AddObserver(&a, engine::kNotificationComeToForeground, [&](Object*) { calls.push_back("kept"); });
    // This gives up the only reference, and nothing here calls RemoveObserver for the object. A
    // count of 1 from the post shows that its registration went with it.
    object->Release();
    // Posting the literal text rather than the constant also pins the constant's value.
    EXPECT_EQ(center.PostNotification("event_come_to_foreground"), 1u);
    EXPECT_EQ(calls, std::vector<std::string>{"kept"});
}

}  // namespace

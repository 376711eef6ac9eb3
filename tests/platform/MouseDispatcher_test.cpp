// Mouse dispatch: who is served first, how a press claims its button, what an enabled
// query and the dispatch switch hold back, and how registrations asked for during a
// dispatch take effect after it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/MouseDispatcher.h"
#include "platform/engine/Object.h"
#include "platform/engine/RefPtr.h"
#include "support/EngineReset.h"
#include "support/LogCapture.h"

namespace {

using engine::MouseDispatcher;
using engine::MouseEvent;
using Journal = std::vector<std::string>;

// Writes "<name> <event>" for every event it gets; answers true to the kinds it takes.
class Recorder : public engine::MouseDelegate {
public:
    // The journal is borrowed and has to outlive the recorder. Several recorders write to the same
    // one, which makes the order between them visible.
    Recorder(std::string name, Journal* journal) : m_name(std::move(name)), m_journal(journal) {}

    // The flags are read afresh at each question, so a test can change them between two events,
    // even between a press and its release.
    bool enabled = true;
    bool allEvents = false;
    bool takesDown = false;
    bool takesRight = false;
    bool takesOther = false;
    bool takesWheel = false;
    bool takesMoves = false;
    // Runs in the middle of the dispatcher's walk, which is how tests ask for changes during a
    // dispatch.
    std::function<void()> onEvent;

    bool mouseDelegateEnabled() override { return enabled; }
    bool getsAllMouseEvents() override { return allEvents; }
    bool ccMouseDown(const MouseEvent&) override { return Note("down", takesDown); }
    bool ccMouseMoved(const MouseEvent&) override { return Note("moved", takesMoves); }
    // Drags and releases are answered with true, and yet the next delegate can still hear them:
    // that answer does not stop their walk.
    bool ccMouseDragged(const MouseEvent&) override { return Note("dragged", true); }
    bool ccMouseUp(const MouseEvent&) override { return Note("up", true); }
    bool ccRightMouseDown(const MouseEvent&) override { return Note("rdown", takesRight); }
    bool ccRightMouseDragged(const MouseEvent&) override { return Note("rdragged", true); }
    bool ccRightMouseUp(const MouseEvent&) override { return Note("rup", true); }
    bool ccOtherMouseDown(const MouseEvent&) override { return Note("odown", takesOther); }
    bool ccOtherMouseDragged(const MouseEvent&) override { return Note("odragged", true); }
    bool ccOtherMouseUp(const MouseEvent&) override { return Note("oup", true); }
    bool ccScrollWheel(const MouseEvent&) override { return Note("wheel", takesWheel); }
    bool ccMouseEntered(const MouseEvent&) override { return Note("entered", true); }
    bool ccMouseExited(const MouseEvent&) override { return Note("exited", true); }
    bool ccMagnified(const MouseEvent&) override { return Note("magnified", true); }

private:
    bool Note(const char* event, bool answer) {
        m_journal->push_back(m_name + " " + event);
        // The entry is written first, so the journal shows the event even when the hook removes
        // this very delegate. The answer was fixed before the hook and is not changed by it.
        if (onEvent) onEvent();
        return answer;
    }

    std::string m_name;
    Journal* m_journal;
};

// A delegate that is also an engine object, to see who holds it.
class CountedRecorder : public engine::Object, public Recorder {
public:
    CountedRecorder(std::string name, Journal* journal, int* deaths)
        : Recorder(std::move(name), journal), m_deaths(deaths) {}
    // Counts through a pointer to the test's own variable, which is still there to be read after
    // the object is gone.
    ~CountedRecorder() override { ++*m_deaths; }

private:
    int* m_deaths;
};

class MouseDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ResetEngine();
        // The height of 600 is what turns a location in the view into drawing coordinates.
        engine::Director::Instance().SetDesignSize(engine::Size{800, 600});
    }
    void TearDown() override { testing_support::ResetEngine(); }

    static MouseDispatcher& Mouse() { return engine::Director::Instance().GetMouseDispatcher(); }
    // Only the location is filled in; it is measured from the top of the view.
    static MouseEvent At(float x, float y) {
        MouseEvent event;
        event.locationInView = engine::Point{x, y};
        return event;
    }

    Journal journal;
};

TEST_F(MouseDispatch, LowerPrioritiesComeFirstAndAmongEqualOnesTheLaterAdded) {
    // Four delegates are registered in an order that differs from the expected one: priorities 0,
    // 0, 5 and -1 have to come out as -1, 0, 0, 5, with second before first because it was added
    // later.
    Recorder first("first", &journal), second("second", &journal), urgent("urgent", &journal), late("late", &journal);
    Mouse().addDelegate(&first, 0);
    Mouse().addDelegate(&second, 0);
    Mouse().addDelegate(&late, 5);
    Mouse().addDelegate(&urgent, -1);
    Mouse().mouseEventMouseMoved(At(1, 1));
    EXPECT_EQ(journal, (Journal{"urgent moved", "second moved", "first moved", "late moved"}));

    // A second registration changes nothing, not even the priority.
    Mouse().addDelegate(&first, -10);
    // The request for -10 is dropped, so first keeps 0 and its place behind second.
    EXPECT_EQ(Mouse().findHandler(&first)->priority, 0);
    EXPECT_EQ(Mouse().handlers().size(), 4u);

    // A new priority sorts the handlers again.
    journal.clear();
    // The priority comes first here, while addDelegate takes the delegate first. With 10, urgent
    // moves from the front to behind late, which has 5.
    Mouse().setPriority(10, &urgent);
    Mouse().mouseEventMouseMoved(At(1, 1));
    EXPECT_EQ(journal, (Journal{"second moved", "first moved", "late moved", "urgent moved"}));
}

TEST_F(MouseDispatch, ALeftPressClaimsTheButtonForItsDragsAndRelease) {
    Recorder taker("taker", &journal), after("after", &journal), all("all", &journal);
    taker.takesDown = true;
    all.allEvents = true;
    // Both have priority 1, so all, added later, would be served before after. Neither hears the
    // press, because taker has 0 and takes it.
    Mouse().addDelegate(&after, 1);
    Mouse().addDelegate(&all, 1);
    Mouse().addDelegate(&taker, 0);

    Mouse().mouseEventMouseDown(At(5, 5));
    EXPECT_EQ(journal, (Journal{"taker down"})) << "the press stops at the handler that took it";
    // This flag is the claim: while it is set, left drags and the release go to this handler.
    EXPECT_TRUE(Mouse().findHandler(&taker)->data.left);

    journal.clear();
    Mouse().mouseEventMouseDragged(At(6, 6));
    Mouse().mouseEventMouseUp(At(7, 7));
    // The delegate named after is missing here: it neither holds the button nor asks for all
    // events.
    EXPECT_EQ(journal, (Journal{"taker dragged", "all dragged", "taker up", "all up"}));
    EXPECT_FALSE(Mouse().findHandler(&taker)->data.left) << "the release ends the claim";

    // After the release nobody holds the button: the next drag reaches only "all".
    journal.clear();
    Mouse().mouseEventMouseDragged(At(8, 8));
    EXPECT_EQ(journal, (Journal{"all dragged"}));
}

TEST_F(MouseDispatch, RightAndOtherButtonsReachOnlyTheirHolder) {
    struct Case {
        const char* name;
        // Pointers to the dispatcher's methods let one body play the same events for both buttons.
        void (MouseDispatcher::*down)(const MouseEvent&);
        void (MouseDispatcher::*dragged)(const MouseEvent&);
        void (MouseDispatcher::*up)(const MouseEvent&);
        const char* prefix;
    };
    const Case cases[] = {
        {"right", &MouseDispatcher::mouseEventRightMouseDown, &MouseDispatcher::mouseEventRightMouseDragged,
         &MouseDispatcher::mouseEventRightMouseUp, "r"},
        {"other", &MouseDispatcher::mouseEventOtherMouseDown, &MouseDispatcher::mouseEventOtherMouseDragged,
         &MouseDispatcher::mouseEventOtherMouseUp, "o"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorders of the round before have gone out of scope but were still registered, so
        // their registrations are dropped before the first event of this round.
        testing_support::ResetEngine();
        journal.clear();
        // The refuser at 0 hears the press and lets it pass, taker at 1 takes it, and all at 2
        // hears nothing in the whole round.
        Recorder taker("taker", &journal), all("all", &journal), refuser("refuser", &journal);
        taker.takesRight = taker.takesOther = true;
        all.allEvents = true;
        Mouse().addDelegate(&all, 2);
        Mouse().addDelegate(&taker, 1);
        Mouse().addDelegate(&refuser, 0);
        (Mouse().*c.down)(At(1, 1));
        (Mouse().*c.dragged)(At(2, 2));
        (Mouse().*c.up)(At(3, 3));
        (Mouse().*c.dragged)(At(4, 4));
        const std::string p = c.prefix;
        // Four events give four entries: the press is heard twice, the drag and the release once
        // each, and the last drag by nobody, since the release ended the claim.
        EXPECT_EQ(journal, (Journal{"refuser " + p + "down", "taker " + p + "down", "taker " + p + "dragged",
                                    "taker " + p + "up"}))
            << "getting all events covers the left button only";
    }
}

TEST_F(MouseDispatch, AnUnclaimedReleaseReachesOnlyWhoeverGetsAllEvents) {
    Recorder plain("plain", &journal), all("all", &journal);
    all.allEvents = true;
    Mouse().addDelegate(&plain, 0);
    Mouse().addDelegate(&all, 1);
    // Both refuse the press, so it walks past both and nobody holds the button when the release
    // comes.
    Mouse().mouseEventMouseDown(At(1, 1));
    Mouse().mouseEventMouseUp(At(1, 1));
    EXPECT_EQ(journal, (Journal{"plain down", "all down", "all up"}));
}

TEST_F(MouseDispatch, OnlyAHandledWheelStopsTheWalkAmongTheOtherEvents) {
    Recorder a("a", &journal), b("b", &journal);
    // Saying true to the wheel keeps b from hearing it; saying true to the move does not, so each
    // event after the wheel gives two entries.
    a.takesWheel = a.takesMoves = true;
    Mouse().addDelegate(&b, 1);
    Mouse().addDelegate(&a, 0);
    Mouse().mouseEventScrollWheel(At(1, 1));
    Mouse().mouseEventMouseMoved(At(1, 1));
    Mouse().mouseEventMouseEntered(At(1, 1));
    Mouse().mouseEventMouseExited(At(1, 1));
    Mouse().mouseEventMagnify(At(1, 1));
    EXPECT_EQ(journal, (Journal{"a wheel", "a moved", "b moved", "a entered", "b entered", "a exited", "b exited",
                                "a magnified", "b magnified"}));
}

TEST_F(MouseDispatch, ADisabledDelegateNeitherHearsNorClaimsAndItsReleaseEndsAClaim) {
    Recorder screen("screen", &journal), below("below", &journal);
    screen.takesDown = true;
    screen.enabled = false;
    Mouse().addDelegate(&below, 1);
    Mouse().addDelegate(&screen, 0);
    // The disabled screen would have taken this press. It passes to below, which refuses it, so no
    // one holds the button and the drag that follows is heard by nobody.
    Mouse().mouseEventMouseDown(At(1, 1));
    Mouse().mouseEventMouseDragged(At(1, 1));
    EXPECT_EQ(journal, (Journal{"below down"}));
    EXPECT_FALSE(Mouse().findHandler(&screen)->data.left);

    // Enabled, it takes the press; disabled again before the release, it is not told
    // and its claim ends anyway.
    journal.clear();
    screen.enabled = true;
    Mouse().mouseEventMouseDown(At(1, 1));
    screen.enabled = false;
    Mouse().mouseEventMouseUp(At(1, 1));
    // Enabled again before the drag, so that the silence can only come from the lost claim and not
    // from the switch.
    screen.enabled = true;
    Mouse().mouseEventMouseDragged(At(1, 1));
    EXPECT_EQ(journal, (Journal{"screen down"}));
}

TEST_F(MouseDispatch, ChangesAskedForDuringADispatchTakeEffectAfterIt) {
    Recorder quitter("quitter", &journal), newcomer("newcomer", &journal), last("last", &journal);
    Mouse().addDelegate(&last, 1);
    Mouse().addDelegate(&quitter, 0);
    // The hook asks for both changes while its own delegate is being served. Neither shows in the
    // running walk: last is still reached, and newcomer is not, though -1 would put it first.
    quitter.onEvent = [&] {
        Mouse().removeDelegate(&quitter);
        Mouse().addDelegate(&newcomer, -1);
    };
    Mouse().mouseEventMouseMoved(At(1, 1));
    EXPECT_EQ(journal, (Journal{"quitter moved", "last moved"})) << "the walk goes on undisturbed";
    EXPECT_FALSE(Mouse().hasDelegate(&quitter));
    ASSERT_TRUE(Mouse().hasDelegate(&newcomer));

    journal.clear();
    // The hook does not run again, since quitter is no longer registered, and newcomer now stands
    // at the front.
    Mouse().mouseEventMouseMoved(At(1, 1));
    EXPECT_EQ(journal, (Journal{"newcomer moved", "last moved"}));
}

TEST_F(MouseDispatch, TheLastRequestForADelegateDuringADispatchWins) {
    Recorder trigger("trigger", &journal), kept("kept", &journal), passing("passing", &journal);
    Mouse().addDelegate(&kept, 3);
    Mouse().addDelegate(&trigger, 0);
    trigger.onEvent = [&] {
        // Removed and added again: its handler stays, with its old priority.
        Mouse().removeDelegate(&kept);
        // The -5 has no effect: the removal was cancelled before it took place, so this counts as
        // a second registration of a known delegate.
        Mouse().addDelegate(&kept, -5);
        // Added and removed again: never registered.
        Mouse().addDelegate(&passing, 0);
        // The reverse order of requests leaves passing out, though it asked to be added first.
        Mouse().removeDelegate(&passing);
    };
    Mouse().mouseEventMouseMoved(At(1, 1));
    ASSERT_TRUE(Mouse().hasDelegate(&kept));
    EXPECT_EQ(Mouse().findHandler(&kept)->priority, 3);
    EXPECT_FALSE(Mouse().hasDelegate(&passing));

    // Removing everything goes after the additions of the same dispatch.
    trigger.onEvent = [&] {
        Mouse().addDelegate(&passing, 0);
        // The trigger is removed too, along with kept and the passing it has just asked to add, so
        // the list ends up empty.
        Mouse().removeAllDelegates();
    };
    Mouse().mouseEventMouseMoved(At(1, 1));
    EXPECT_TRUE(Mouse().handlers().empty());
}

TEST_F(MouseDispatch, ARemovedHolderTakesItsClaimWithIt) {
    Recorder taker("taker", &journal), all("all", &journal);
    taker.takesDown = true;
    all.allEvents = true;
    Mouse().addDelegate(&taker, 0);
    Mouse().mouseEventMouseDown(At(1, 1));
    // Outside a dispatch the removal works at once, so the next line makes a new handler that
    // knows nothing of the press.
    Mouse().removeDelegate(&taker);
    Mouse().addDelegate(&taker, 0);
    Mouse().addDelegate(&all, 1);
    Mouse().mouseEventMouseUp(At(1, 1));
    // A claim that outlived the removal would add "taker up" before the last entry.
    EXPECT_EQ(journal, (Journal{"taker down", "all up"}));
}

TEST_F(MouseDispatch, ADelegateLetGoDuringADispatchLivesUntilItIsOver) {
    int deaths = 0;
    // Made with new because the test wants to give up its own reference by hand and leave the
    // dispatcher as the only owner.
    auto* counted = new CountedRecorder("counted", &journal, &deaths);
    Recorder after("after", &journal);
    Mouse().addDelegate(&after, 1);
    Mouse().addDelegate(counted, 0);
    counted->Release();  // the dispatcher's reference is the only one left
    ASSERT_EQ(deaths, 0);
    counted->onEvent = [&] {
        Mouse().removeDelegate(counted);
        // The delegate is still inside its own callback here; destroyed now, it would be returning
        // into freed memory.
        EXPECT_EQ(deaths, 0);
    };
    Mouse().mouseEventMouseMoved(At(1, 1));
    EXPECT_EQ(journal, (Journal{"counted moved", "after moved"}));
    // The dispatcher lets go by the time the event call returns; the test drains no pool for it.
    EXPECT_EQ(deaths, 1);
}

TEST_F(MouseDispatch, WithDispatchingOffNobodyHearsButTheDirectorFollowsTheCursor) {
    Recorder a("a", &journal);
    Mouse().addDelegate(&a, 0);
    // The switch holds back the delegates only. The director still learns of the cursor from
    // entered, moved, dragged and exited events.
    Mouse().setDispatchEvents(false);
    Mouse().mouseEventMouseEntered(At(0, 0));
    EXPECT_TRUE(engine::Director::Instance().IsCursorInWindow());
    Mouse().mouseEventMouseMoved(At(30, 40));
    EXPECT_EQ(engine::Director::Instance().CursorLocation(), (engine::Point{30, 40}));
    Mouse().mouseEventMouseDragged(At(50, 60));
    EXPECT_EQ(engine::Director::Instance().CursorLocation(), (engine::Point{50, 60}));
    Mouse().mouseEventMouseDown(At(1, 1));
    Mouse().mouseEventMouseExited(At(0, 0));
    EXPECT_FALSE(engine::Director::Instance().IsCursorInWindow());
    EXPECT_TRUE(journal.empty());

    Mouse().setDispatchEvents(true);
    Mouse().mouseEventMouseMoved(At(1, 1));
    // One entry only: the events sent while the switch was off were dropped, not saved up for
    // later.
    EXPECT_EQ(journal, (Journal{"a moved"}));
}

TEST_F(MouseDispatch, AnEventLocationTurnsIntoDrawingCoordinates) {
    // The y axis is turned round within the height of 600: 600 - 150 = 450, and x stays the same.
    EXPECT_EQ(At(100, 150).getLocation(), (engine::Point{100, 450}));
}

TEST_F(MouseDispatch, MistakesShowTheAssertBoxAndChangeNothing) {
    // Has to exist before the mistakes are made, so that their log messages are caught.
    testing_support::LogCapture log;
    Recorder a("a", &journal), stranger("stranger", &journal);
    Mouse().addDelegate(&a, 0);
    // Neither 14 nor -1 names a kind of event, so nothing reaches the registered delegate.
    Mouse().mouseEvent(At(1, 1), 14);
    Mouse().mouseEvent(At(1, 1), -1);
    Mouse().setPriority(3, &stranger);
    Mouse().setPriority(3, nullptr);
    EXPECT_EQ(Mouse().findHandler(nullptr), nullptr);
    // Adding or removing null is ignored without a message. That is why the nine calls on the
    // dispatcher up to the journal check give only five boxes.
    Mouse().addDelegate(nullptr, 0);
    Mouse().removeDelegate(nullptr);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Mouse().handlers().size(), 1u);
    const auto boxes = log.Find(logkit::LEVEL_ERROR);
    // Stops the test on a different count, because the loop below uses the same index for the five
    // names.
    ASSERT_EQ(boxes.size(), 5u) << log.Dump();
    // In the order of the calls above: two bad event kinds, two failed priority changes, one
    // search for null.
    const char* functions[] = {"mouseEvent", "mouseEvent", "setPriority", "setPriority", "findHandler"};
    for (size_t i = 0; i < boxes.size(); ++i) {
        // rfind with position 0 looks only at the start, so the result 0 means that the message
        // begins with this text.
        EXPECT_EQ(boxes[i].message.rfind("Assert error: src/platform/engine/MouseDispatcher.cpp function:", 0), 0u)
            << boxes[i].message;
        // The function's name is checked together with the text around it, but the number after
        // "line:" is not, so edits that move the code do not break the test.
        EXPECT_NE(boxes[i].message.find(std::string(" function:") + functions[i] + " line:"), std::string::npos)
            << boxes[i].message;
    }
}

}  // namespace

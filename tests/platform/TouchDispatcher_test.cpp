// Touch dispatch and the layers that take input: targeted delegates claim and swallow
// touches before the standard ones see what is left, fingers get numbered slots, and a
// layer registers for touches, the mouse and keys while it is in the running scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TouchDispatcher.h"
#include "support/EngineReset.h"

namespace {

using engine::Director;
using engine::Layer;
using engine::Point;
using engine::RefPtr;
using engine::Touch;
using engine::TouchDispatcher;
using engine::TouchSet;
using Journal = std::vector<std::string>;
using Host = TouchDispatcher::HostTouch;

// Joins the slot numbers with no separator. With five slots each number is one digit, so "01234"
// can only mean five touches. They stand in the order in which the set holds them.
std::string Ids(const TouchSet& touches) {
    std::string ids;
    for (const Touch* touch : touches) ids += std::to_string(touch->getID());
    return ids;
}

// A layer that writes its touches down; as a targeted delegate it claims the touches
// that begin on its screen rectangle.
class TouchLayer : public Layer {
public:
    // The journal pointer is borrowed, so the journal must outlive the layer. Several layers share
    // one journal, which is how a test sees the order of calls across delegates.
    TouchLayer(std::string name, Journal* journal) : m_name(std::move(name)), m_journal(journal) {}

    // Handed to the dispatcher through touchDelegateEnabled(). A test may flip it between two
    // phases of one touch.
    bool enabled = true;
    // Runs after each note, thus inside the dispatcher's call, so a test can change registrations
    // in the middle of a dispatch.
    std::function<void()> onTouch;

    bool touchDelegateEnabled() override { return enabled; }
    // The return value is the claim. The left and bottom edges count as inside, the right and top
    // ones do not: a button at (0, 550) of 100 by 50 takes x from 0 up to but not including 100,
    // and y from 550 up to but not including 600. The note is written for a refused touch too.
    bool ccTouchBegan(Touch* touch) override {
        const engine::Rect r = ScreenRect();
        const Point p = touch->getLocation();
        const bool inside = p.x >= r.origin.x && p.x < r.origin.x + r.size.width && p.y >= r.origin.y &&
                            p.y < r.origin.y + r.size.height;
        Note("began " + std::to_string(touch->getID()) + (inside ? " taken" : " left"));
        return inside;
    }
    // The targeted calls bring one touch each, and the notes name its slot, not the id the host
    // gave the finger.
    void ccTouchMoved(Touch* touch) override { Note("moved " + std::to_string(touch->getID())); }
    void ccTouchEnded(Touch* touch) override { Note("ended " + std::to_string(touch->getID())); }
    void ccTouchCancelled(Touch* touch) override { Note("cancelled " + std::to_string(touch->getID())); }
    // The standard calls get the touches of a phase as one set. Their notes start with "all",
    // which tells them from the targeted ones in the journal.
    void ccTouchesBegan(const TouchSet& t) override { Note("all began " + Ids(t)); }
    void ccTouchesMoved(const TouchSet& t) override { Note("all moved " + Ids(t)); }
    void ccTouchesEnded(const TouchSet& t) override { Note("all ended " + Ids(t)); }
    void ccTouchesCancelled(const TouchSet& t) override { Note("all cancelled " + Ids(t)); }

private:
    // The note goes in before the hook runs, so the journal keeps the order of the calls even when
    // the hook alters the dispatcher.
    void Note(const std::string& what) {
        m_journal->push_back(m_name + " " + what);
        if (onTouch) onTouch();
    }
    std::string m_name;
    Journal* m_journal;
};

// The Director and its dispatchers are shared by the whole process, so the engine is reset on both
// sides of each test.
class TouchDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ResetEngine();
        // The expected positions rest on the height of 600: a view point with y 10, counted from
        // the top, lies at y 590 counted from the bottom.
        Director::Instance().SetDesignSize(engine::Size{800, 600});
    }
    void TearDown() override { testing_support::ResetEngine(); }

    static TouchDispatcher& Touches() { return Director::Instance().GetTouchDispatcher(); }
    // A button-sized targeted layer at (x, y) from the bottom left.
    RefPtr<TouchLayer> Button(const std::string& name, float x, float y, int priority, bool swallows = true) {
        // Sets up the layer but registers nothing. A test either adds it to the dispatcher by
        // hand, passing priority and swallowing again, or puts it into a running scene and lets it
        // register itself.
        RefPtr<TouchLayer> layer = engine::MakeRef<TouchLayer>(name, &journal);
        layer->SetContentSize(engine::Size{100, 50});
        layer->SetPosition(Point{x, y});
        // This mode makes the layer a targeted delegate when it registers itself; the plain
        // TouchLayer in the scene test becomes a standard one.
        layer->SetTouchMode(Layer::TouchMode::kOneByOne);
        layer->SetSwallowsTouches(swallows);
        layer->SetTouchPriority(priority);
        return layer;
    }
    // A tap in view coordinates (from the top left).
    static void Tap(int64_t id, float x, float y) {
        // The same host id must run through all three phases, since it ties the move and the end
        // to the slot taken at the beginning. The move shifts x by one, and the touch ends where
        // it was moved to.
        Touches().handleTouchesBegin({Host{id, Point{x, y}}});
        Touches().handleTouchesMove({Host{id, Point{x + 1, y}}});
        Touches().handleTouchesEnd({Host{id, Point{x + 1, y}}});
    }

    Journal journal;
};

TEST_F(TouchDispatch, ASwallowingClaimantKeepsItsTouchFromEveryoneAfterIt) {
    RefPtr<TouchLayer> button = Button("button", 0, 550, -128);  // the top-left corner
    RefPtr<TouchLayer> background = engine::MakeRef<TouchLayer>("background", &journal);
    Touches().addTargetedDelegate(button.Get(), -128, true);
    Touches().addStandardDelegate(background.Get(), 0);

    // View point (10, 10) is (10, 590) from the bottom left, inside the button. Host id 7 appears
    // as 0 because the first free slot is 0. The background hears nothing of any phase.
    Tap(7, 10, 10);
    EXPECT_EQ(journal, (Journal{"button began 0 taken", "button moved 0", "button ended 0"}));

    journal.clear();
    // The end of the first tap freed slot 0, so the touch is 0 again. At x 400 it misses the
    // button, which is asked once and then left out of the move and the end.
    Tap(7, 400, 300);
    EXPECT_EQ(journal, (Journal{"button began 0 left", "background all began 0", "background all moved 0",
                                "background all ended 0"}));
}

TEST_F(TouchDispatch, AClaimantThatDoesNotSwallowSharesItsTouch) {
    RefPtr<TouchLayer> button = Button("button", 0, 550, 0, false);
    RefPtr<TouchLayer> background = engine::MakeRef<TouchLayer>("background", &journal);
    Touches().addTargetedDelegate(button.Get(), 0, false);
    Touches().addStandardDelegate(background.Get(), 0);
    // The claim brings the button the later phases but holds nothing back, so each phase reaches
    // the button first and the background after it.
    Touches().handleTouchesBegin({Host{1, Point{10, 10}}});
    Touches().handleTouchesEnd({Host{1, Point{10, 10}}});
    EXPECT_EQ(journal,
              (Journal{"button began 0 taken", "background all began 0", "button ended 0", "background all ended 0"}));
}

TEST_F(TouchDispatch, AmongEqualPrioritiesTheLaterAddedComesFirstAndDisabledOnesArePassedOver) {
    // All three lie on the same spot, so only priority, order of adding and the enabled flag
    // decide who gets the touch.
    RefPtr<TouchLayer> first = Button("first", 0, 550, 0), second = Button("second", 0, 550, 0),
                       off = Button("off", 0, 550, -1);
    Touches().addTargetedDelegate(first.Get(), 0, true);
    Touches().addTargetedDelegate(second.Get(), 0, true);
    // The lower number goes first, so at -1 this layer would be asked before the two at 0 if it
    // were enabled.
    Touches().addTargetedDelegate(off.Get(), -1, true);
    off->enabled = false;
    // The second layer is asked before the first and swallows the touch, so the first leaves no
    // note at all.
    Tap(1, 10, 10);
    EXPECT_EQ(journal, (Journal{"second began 0 taken", "second moved 0", "second ended 0"}));

    // A claimant disabled during the touch is not told of its end, and the touch is
    // not swallowed for it any more.
    journal.clear();
    // With the first layer gone, whatever the second does not keep goes straight to the
    // background.
    Touches().removeDelegate(first.Get());
    RefPtr<TouchLayer> background = engine::MakeRef<TouchLayer>("background", &journal);
    Touches().addStandardDelegate(background.Get(), 0);
    Touches().handleTouchesBegin({Host{1, Point{10, 10}}});
    // The flag changes while the claim stands. The background missed the beginning, which was
    // swallowed, and yet gets the end: a standard delegate can see an end without its beginning.
    second->enabled = false;
    Touches().handleTouchesEnd({Host{1, Point{10, 10}}});
    EXPECT_EQ(journal, (Journal{"second began 0 taken", "background all ended 0"}));
}

TEST_F(TouchDispatch, RegistrationsAskedForDuringADispatchTakeEffectAfterIt) {
    RefPtr<TouchLayer> quitter = engine::MakeRef<TouchLayer>("quitter", &journal);
    RefPtr<TouchLayer> newcomer = engine::MakeRef<TouchLayer>("newcomer", &journal);
    Touches().addStandardDelegate(quitter.Get(), 0);
    // The hook takes out the delegate that is being called and adds another to the same list. It
    // runs just once, as the quitter gets no further touches after that.
    quitter->onTouch = [&] {
        Touches().removeDelegate(quitter.Get());
        Touches().addStandardDelegate(newcomer.Get(), 0);
    };
    // The newcomer is not shown the beginning during which it was added. The finger stays in slot
    // 0, and the newcomer's first news of it is the end.
    Touches().handleTouchesBegin({Host{1, Point{10, 10}}});
    EXPECT_EQ(journal, (Journal{"quitter all began 0"}));
    Touches().handleTouchesEnd({Host{1, Point{10, 10}}});
    EXPECT_EQ(journal, (Journal{"quitter all began 0", "newcomer all ended 0"}));
}

TEST_F(TouchDispatch, FingersTakeTheFirstFreeOfFiveSlots) {
    RefPtr<TouchLayer> all = engine::MakeRef<TouchLayer>("all", &journal);
    Touches().addStandardDelegate(all.Get(), 0);
    std::vector<Host> six;
    // Ids 100 to 104 take slots 0 to 4 in order, and 105 finds none left.
    for (int64_t id = 100; id < 106; ++id) six.push_back(Host{id, Point{1, 1}});
    Touches().handleTouchesBegin(six);
    EXPECT_EQ(Touches().activeTouches(), 5);
    Touches().handleTouchesBegin({Host{101, Point{2, 2}}});                         // already down
    Touches().handleTouchesMove({Host{105, Point{2, 2}}, Host{103, Point{3, 3}}});  // 105 never got a slot
    // Frees slot 1, the only free one, so finger 200 becomes touch 1 in the next call. The
    // repeated beginning of 101 and the move of 105 leave no trace in the journal.
    Touches().handleTouchesEnd({Host{101, Point{2, 2}}});
    Touches().handleTouchesBegin({Host{200, Point{4, 4}}});
    EXPECT_EQ(journal, (Journal{"all all began 01234", "all all moved 3", "all all ended 1", "all all began 1"}));

    // A touch keeps where it began and where it was before its last move.
    journal.clear();
    // Points at the dispatcher's own touch, so it is read while finger 200 is still down.
    Touch* seen = nullptr;
    struct Grab : TouchLayer {
        using TouchLayer::TouchLayer;
        Touch** out = nullptr;
        // Each of the two calls moves a single finger, so the front of the set is the touch of
        // finger 200.
        void ccTouchesMoved(const TouchSet& t) override { *out = t.front(); }
    };
    RefPtr<Grab> grab = engine::MakeRef<Grab>("grab", &journal);
    grab->out = &seen;
    Touches().addStandardDelegate(grab.Get(), -1);
    Touches().handleTouchesMove({Host{200, Point{10, 20}}});
    Touches().handleTouchesMove({Host{200, Point{30, 40}}});
    ASSERT_NE(seen, nullptr);
    // The beginning was at (4, 4) and the moves went to (10, 20) and (30, 40), so the previous
    // place is that of the first move. The current one, counted from the bottom, is (30, 600 - 40)
    // = (30, 560).
    EXPECT_EQ(seen->getStartLocationInView(), (Point{4, 4}));
    EXPECT_EQ(seen->getPreviousLocationInView(), (Point{10, 20}));
    EXPECT_EQ(seen->getLocation(), (Point{30, 560}));
}

TEST_F(TouchDispatch, ALayerRegistersWhileItIsInTheRunningSceneAndItsInputIsOn) {
    engine::Director& director = Director::Instance();
    RefPtr<engine::Scene> scene = engine::Scene::Create();
    RefPtr<TouchLayer> standard = engine::MakeRef<TouchLayer>("standard", &journal);
    RefPtr<TouchLayer> targeted = Button("targeted", 0, 0, -128);
    RefPtr<TouchLayer> quiet = engine::MakeRef<TouchLayer>("quiet", &journal);
    // The switches and priorities are set before the layers have a scene. They are kept in the
    // layer and take effect only once it runs.
    standard->SetTouchEnabled(true);
    standard->SetTouchPriority(3);
    targeted->SetTouchEnabled(true);
    standard->SetKeypadEnabled(true);
    scene->AddChild(standard.Get());
    scene->AddChild(targeted.Get());
    scene->AddChild(quiet.Get());
    EXPECT_FALSE(Touches().hasDelegate(standard.Get())) << "not running yet";

    director.RunWithScene(scene.Get());
    // The checks come after one frame, by which time the scene must be running and its layers
    // registered.
    director.StepFrame();
    EXPECT_FALSE(Touches().isTargeted(standard.Get()));
    EXPECT_EQ(Touches().priorityOf(standard.Get()), 3);
    EXPECT_TRUE(Touches().isTargeted(targeted.Get()));
    EXPECT_EQ(Touches().priorityOf(targeted.Get()), -128);
    // Turning touches on registers the layer with the mouse dispatcher as well, at the same
    // priority.
    EXPECT_EQ(director.GetMouseDispatcher().findHandler(standard.Get())->priority, 3);
    EXPECT_EQ(director.GetMouseDispatcher().findHandler(targeted.Get())->priority, -128);
    // Being in the running scene is not enough: this layer never had its input switched on.
    EXPECT_FALSE(Touches().hasDelegate(quiet.Get()));
    EXPECT_FALSE(director.GetMouseDispatcher().hasDelegate(quiet.Get()));
    // The one keypad switch covers two dispatchers, for the keypad and for the keyboard.
    EXPECT_TRUE(director.GetKeypadDispatcher().hasDelegate(standard.Get()));
    EXPECT_TRUE(director.GetKeyboardDispatcher().hasDelegate(standard.Get()));
    EXPECT_FALSE(director.GetKeypadDispatcher().hasDelegate(targeted.Get()));

    // A new priority moves the registration; switching input off withdraws it.
    targeted->SetTouchPriority(-5);
    // Seen at once, with no frame stepped in between.
    EXPECT_EQ(Touches().priorityOf(targeted.Get()), -5);
    EXPECT_EQ(director.GetMouseDispatcher().findHandler(targeted.Get())->priority, -5);
    targeted->SetTouchEnabled(false);
    EXPECT_FALSE(Touches().hasDelegate(targeted.Get()));
    EXPECT_FALSE(director.GetMouseDispatcher().hasDelegate(targeted.Get()));
    standard->SetKeypadEnabled(false);
    EXPECT_FALSE(director.GetKeyboardDispatcher().hasDelegate(standard.Get()));

    // Leaving the scene withdraws everything.
    standard->SetKeypadEnabled(true);
    // The keypad is on again, so there are four registrations to withdraw. The test's own
    // reference keeps the layer alive after it has left its parent.
    standard->RemoveFromParent();
    EXPECT_FALSE(Touches().hasDelegate(standard.Get()));
    EXPECT_FALSE(director.GetMouseDispatcher().hasDelegate(standard.Get()));
    EXPECT_FALSE(director.GetKeypadDispatcher().hasDelegate(standard.Get()));
    EXPECT_FALSE(director.GetKeyboardDispatcher().hasDelegate(standard.Get()));
}

TEST_F(TouchDispatch, TheMouseProxyTurnsTheLeftButtonIntoTouchZeroWhileTheLayerTakesTouches) {
    engine::Director& director = Director::Instance();
    RefPtr<engine::Scene> scene = engine::Scene::Create();
    RefPtr<TouchLayer> button = Button("button", 0, 550, -128);
    button->SetTouchEnabled(true);
    button->SetMouseProxy(true);
    scene->AddChild(button.Get());
    director.RunWithScene(scene.Get());
    director.StepFrame();

    engine::MouseDispatcher& mouse = director.GetMouseDispatcher();
    // One event is reused, so the release happens at (12, 10), where the drag left it.
    engine::MouseEvent event;
    event.locationInView = Point{10, 10};
    // The test feeds no touches to the touch dispatcher; the notes come from the mouse events
    // alone.
    mouse.mouseEventMouseDown(event);
    event.locationInView = Point{12, 10};
    mouse.mouseEventMouseDragged(event);
    mouse.mouseEventMouseUp(event);
    event.locationInView = Point{400, 300};
    mouse.mouseEventMouseDown(event);  // off the button: not taken, so no drag or release
    mouse.mouseEventMouseUp(event);
    EXPECT_EQ(journal, (Journal{"button began 0 taken", "button moved 0", "button ended 0", "button began 0 left"}));

    // Withdrawn from touch input, the layer ignores the mouse too.
    journal.clear();
    // Only the touch registration is taken away here. The press is repeated where it was taken
    // before, so the silence can only come from that withdrawal.
    Touches().removeDelegate(button.Get());
    event.locationInView = Point{10, 10};
    mouse.mouseEventMouseDown(event);
    EXPECT_TRUE(journal.empty());
}

}  // namespace

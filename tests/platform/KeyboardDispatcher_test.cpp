// Keyboard and back-key dispatch: every enabled delegate hears every key in the order
// it registered, modifier changes only update the bits, and a delegate added by a
// press hears only the release.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Director.h"
#include "platform/engine/KeyEvent.h"
#include "platform/engine/KeyboardDispatcher.h"
#include "platform/engine/KeypadDispatcher.h"
#include "support/EngineReset.h"
#include "support/LogCapture.h"

namespace {

using engine::KeyEvent;
using Journal = std::vector<std::string>;

// One object can register with both dispatchers, and several write into one journal, so the
// journal shows the order across delegates as well as what each heard. An entry is the name, the
// kind of event and, for keyboard keys, the decimal key code, as in "a down 83". The journal is
// held by pointer and must outlive the delegate.
class Keys : public engine::KeyboardDelegate, public engine::KeypadDelegate {
public:
    Keys(std::string name, Journal* journal) : m_name(std::move(name)), m_journal(journal) {}

    bool enabled = true;
    // Runs inside the dispatcher's call to this delegate, which lets a test add or remove
    // delegates while a key is still being handed round. Left empty, it does nothing.
    std::function<void()> onKey;

    bool keyboardDelegateEnabled() override { return enabled; }
    bool keypadDelegateEnabled() override { return enabled; }
    void ccKeyDown(const KeyEvent& event) override { Note("down " + std::to_string(event.getKeyCode())); }
    void ccKeyUp(const KeyEvent& event) override { Note("up " + std::to_string(event.getKeyCode())); }
    void keyBackClicked() override { Note("back"); }
    void keyMenuClicked() override { Note("menu"); }

private:
    void Note(const std::string& what) {
        // The entry goes in before the hook runs, so a delegate that changes the registrations has
        // already been recorded as hearing the key.
        m_journal->push_back(m_name + " " + what);
        if (onKey) onKey();
    }
    std::string m_name;
    Journal* m_journal;
};

// The dispatchers are reached through the Director singleton, so registrations would otherwise
// carry over from one test to the next and upset the counts. The delegates are locals of each test
// body and are already destroyed when TearDown runs.
class KeyboardDispatch : public ::testing::Test {
protected:
    void SetUp() override { testing_support::ResetEngine(); }
    void TearDown() override { testing_support::ResetEngine(); }
    static engine::KeyboardDispatcher& Keyboard() { return engine::Director::Instance().GetKeyboardDispatcher(); }
    static engine::KeypadDispatcher& Keypad() { return engine::Director::Instance().GetKeypadDispatcher(); }

    Journal journal;
};

TEST_F(KeyboardDispatch, EveryEnabledDelegateHearsEveryKeyInRegistrationOrder) {
    // The disabled delegate stands between b and c, so the journal shows that it is skipped
    // without stopping the walk. 'S' is code 83, and the held modifier leaves that code unchanged.
    Keys a("a", &journal), b("b", &journal), off("off", &journal), c("c", &journal);
    off.enabled = false;
    for (Keys* keys : {&a, &b, &off, &c}) Keyboard().addDelegate(keys);
    Keyboard().keyboardEventKeyDown(KeyEvent{'S', engine::MOD_CTRL});
    Keyboard().keyboardEventKeyUp(KeyEvent{'S', engine::MOD_CTRL});
    EXPECT_EQ(journal, (Journal{"a down 83", "b down 83", "c down 83", "a up 83", "b up 83", "c up 83"}));
}

TEST_F(KeyboardDispatch, ADelegateAddedByAPressHearsOnlyItsRelease) {
    Keys screen("screen", &journal), dialog("dialog", &journal);
    Keyboard().addDelegate(&screen);
    screen.onKey = [&] {
        // The key opens a dialog whose controller registers, and the screen leaves.
        Keyboard().addDelegate(&dialog);
        screen.onKey = nullptr;
    };
    Keyboard().keyboardEventKeyDown(KeyEvent{engine::KEY_SPACE, 0});
    EXPECT_EQ(journal, (Journal{"screen down 32"}));
    Keyboard().keyboardEventKeyUp(KeyEvent{engine::KEY_SPACE, 0});
    EXPECT_EQ(journal, (Journal{"screen down 32", "screen up 32", "dialog up 32"}));

    // A removal during a press is seen after it: the walk is not disturbed.
    journal.clear();
    // The dialog registered after the screen, so the screen has already heard 'D' (68) when this
    // hook removes it. Both entries appear, and the removal holds once the dispatch has returned,
    // leaving only the dialog.
    dialog.onKey = [&] { Keyboard().removeDelegate(&screen); };
    Keyboard().addDelegate(&screen);  // already there: still one handler
    Keyboard().keyboardEventKeyDown(KeyEvent{'D', 0});
    EXPECT_EQ(journal, (Journal{"screen down 68", "dialog down 68"}));
    EXPECT_FALSE(Keyboard().hasDelegate(&screen));
    EXPECT_EQ(Keyboard().delegateCount(), 1u);
}

TEST_F(KeyboardDispatch, AModifierChangeOnlyUpdatesTheCurrentBits) {
    Keys a("a", &journal);
    // A registered, enabled delegate is needed here: without one, the empty journal below would
    // prove nothing.
    Keyboard().addDelegate(&a);
    EXPECT_EQ(Keyboard().currentModifiers(), 0);
    Keyboard().keyboardEventModifierChanged(KeyEvent{engine::KEY_NONE, engine::MOD_SHIFT | engine::MOD_META});
    EXPECT_EQ(Keyboard().currentModifiers(), engine::MOD_SHIFT | engine::MOD_META);
    EXPECT_TRUE(journal.empty());
}

TEST_F(KeyboardDispatch, RegisteringTwiceLeavesOneHandlerAndOneRemovalTakesIt) {
    Keys a("a", &journal);
    Keyboard().addDelegate(&a);
    Keyboard().addDelegate(&a);
    // A null delegate is ignored and does not count, so one handler remains after three calls.
    Keyboard().addDelegate(nullptr);
    EXPECT_EQ(Keyboard().delegateCount(), 1u);
    Keyboard().keyboardEventKeyDown(KeyEvent{'A', 0});
    EXPECT_EQ(journal.size(), 1u);
    Keyboard().removeDelegate(&a);
    EXPECT_FALSE(Keyboard().hasDelegate(&a));
    Keyboard().keyboardEventKeyDown(KeyEvent{'A', 0});
    // The journal is not cleared in between, so a size still at 1 means the second press reached
    // nobody.
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(KeyboardDispatch, AnUnknownMessageShowsTheAssertBox) {
    testing_support::LogCapture log;
    Keys a("a", &journal);
    Keyboard().addDelegate(&a);
    // 3 is not a message the dispatcher knows: the delegate hears nothing and one assert line is
    // logged. The expected text holds the source path and the function name, so moving or renaming
    // either breaks this test.
    Keyboard().dispatchKeypadMSG(3, KeyEvent{'A', 0});
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(
        log.CountContaining("Assert error: src/platform/engine/KeyboardDispatcher.cpp function:dispatchKeypadMSG"), 1u)
        << log.Dump();
}

TEST_F(KeyboardDispatch, TheBackAndMenuKeysReachEveryEnabledDelegateInOrder) {
    Keys a("a", &journal), off("off", &journal), b("b", &journal);
    off.enabled = false;
    for (Keys* keys : {&a, &off, &b}) Keypad().addDelegate(keys);
    Keypad().addDelegate(&a);
    // a leaves while the back key is being handed round, yet b still hears that key. The menu key
    // is a new dispatch and finds only b enabled. A second registration of a that took effect
    // could show as another "a" entry.
    a.onKey = [&] { Keypad().removeDelegate(&a); };
    Keypad().dispatchBackClicked();
    Keypad().dispatchMenuClicked();
    EXPECT_EQ(journal, (Journal{"a back", "b back", "b menu"}));
}

}  // namespace

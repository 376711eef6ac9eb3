// View controllers: the four registrations between push and pop, the input a
// controller gated by the dialog manager gets under a dialog and after it, and the
// sprite sheets it preloads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UiTestBed.h"
#include "game/DialogManager.h"
#include "platform/engine/AutoreleasePool.h"
#include "platform/engine/KeyEvent.h"
#include "platform/engine/SpriteFrameCache.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::MakeRef;
using engine::RefPtr;
using ui_testbed::Journal;
using ui_testbed::TestView;

// Each case gets a fresh scene that is already running, so a pushed view is entered at once and
// writes its "enter" line to the journal.
class ViewControllers : public ui_testbed::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        scene = MakeRef<SceneWithSubviews>();
        Run(scene.Get());
    }
    void TearDown() override {
        // The frame cache is a singleton that outlives the test. Sheets left in it would break the
        // case that expects a frame count of 0 after a plain preload.
        engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
        UiTest::TearDown();
    }
    // The local references end on return, so the raw pointer is good for as long as the scene
    // keeps the view. A caller that needs it after a pop must hold a reference itself.
    TestView* Push(const std::string& name) {
        RefPtr<TestView> view = MakeRef<TestView>(name, engine::Size{800, 600});
        RefPtr<engine::Layer> layer = view->ReloadNode();
        scene->PushSubview(layer.Get(), view.Get());
        return view.Get();
    }
    static int Registrations(const ViewController* view) {
        // Adds up four lookups: 4 means registered everywhere, 0 nowhere, and a number between
        // them a registration that was missed or left behind.
        engine::Director& d = engine::Director::Instance();
        return d.GetTouchDispatcher().hasDelegate(view) + d.GetMouseDispatcher().hasDelegate(view) +
               d.GetKeyboardDispatcher().hasDelegate(view) + d.GetKeypadDispatcher().hasDelegate(view);
    }
    static void MoveAndPress() {
        engine::Director& d = engine::Director::Instance();
        d.GetMouseDispatcher().mouseEventMouseMoved(engine::MouseEvent{});
        d.GetKeyboardDispatcher().keyboardEventKeyDown(engine::KeyEvent{'A', 0});
    }

    RefPtr<SceneWithSubviews> scene;
};

TEST_F(ViewControllers, APushRegistersAllFourAndAPopRemovesThem) {
    Push("screen");
    // Held by a reference of its own, because the view is still looked up in the dispatchers after
    // the scene has popped it.
    RefPtr<TestView> view(Push("view"));
    EXPECT_EQ(Registrations(view.Get()), 4);
    EXPECT_EQ(engine::Director::Instance().GetTouchDispatcher().priorityOf(view.Get()), 0);
    EXPECT_FALSE(engine::Director::Instance().GetTouchDispatcher().isTargeted(view.Get()));
    EXPECT_EQ(engine::Director::Instance().GetMouseDispatcher().findHandler(view.Get())->priority, 0);
    scene->PopSubview();
    EXPECT_EQ(Registrations(view.Get()), 0);
}

TEST_F(ViewControllers, AControllerGatedByTheDialogManagerHearsNothingUnderADialog) {
    TestView* screen = Push("screen");
    // Set after the push, when the view is already registered, so the gate has to be consulted as
    // events arrive and not just at registration.
    screen->gatedByDialogs = true;
    MoveAndPress();
    EXPECT_EQ(journal(), (Journal{"screen enter", "screen mouse", "screen key"}));

    journal().clear();
    DialogController* dialog = gDialogMgr.DoModal(std::make_unique<DialogController_Text>(L"note", L"text"));
    // The dialog sits in the scene as a second subview. Without this check an empty journal below
    // could mean that nothing was opened at all.
    ASSERT_EQ(scene->SubviewCount(), 2u);
    MoveAndPress();
    // The streamed text is evaluated only when the check fails, so front() is called on a journal
    // that has an entry.
    EXPECT_TRUE(journal().empty()) << journal().front();

    gDialogMgr.OnDialogFinished(dialog);
    MoveAndPress();
    // There is no second "screen enter": the screen stayed in place under the dialog and simply
    // hears input again.
    EXPECT_EQ(journal(), (Journal{"screen mouse", "screen key"}));
}

TEST_F(ViewControllers, AKeyThatOpensAViewIsNotHeardByIt) {
    TestView* screen = Push("screen");
    screen->onKey = [&] {
        screen->onKey = nullptr;
        Push("opened");
    };
    engine::KeyboardDispatcher& keys = engine::Director::Instance().GetKeyboardDispatcher();
    // The view is pushed while this key is being dispatched and must not receive it. The second
    // key reaches both, the screen first, as the journal's order shows.
    keys.keyboardEventKeyDown(engine::KeyEvent{'A', 0});
    keys.keyboardEventKeyDown(engine::KeyEvent{'A', 0});
    EXPECT_EQ(journal(), (Journal{"screen enter", "screen key", "opened enter", "screen key", "opened key"}));
}

TEST_F(ViewControllers, PreloadAddsTheNamedSheetsAndNothingByDefault) {
    testing_support::LogCapture log;
    RefPtr<TestView> plain = MakeRef<TestView>("plain");
    EXPECT_TRUE(plain->RequiredFrames().empty());
    EXPECT_TRUE(plain->RequiredTextures().empty());
    plain->Preload();
    EXPECT_EQ(engine::SpriteFrameCache::Instance().FrameCount(), 0u);

    // Preload is called on a view that was never pushed, so loading its sheets needs neither a
    // node nor a scene.
    RefPtr<TestView> sheets = MakeRef<TestView>("sheets");
    const std::string atlas = testing_support::FixturePath("atlas/format0.plist");
    sheets->frames = {iWideString(iUTF8String(atlas))};
    sheets->Preload();
    EXPECT_TRUE(engine::SpriteFrameCache::Instance().IsAtlasLoaded(atlas)) << log.Dump();
    EXPECT_GT(engine::SpriteFrameCache::Instance().FrameCount(), 0u);
}

}  // namespace

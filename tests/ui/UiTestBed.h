// Doubles of the UI tests: a scene with a modal stack, view controllers that write
// down what happens to them and what input reaches them, a text dialog's view with an
// OK button, and a fixture that runs the engine on a manual clock with an 800 x 600
// window and the dialog presenter installed; and a fixture of the bundled interface
// (the generated atlases and fonts, the text table, a device of either idiom) with
// the helpers that find and tap a layout's buttons.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/TextMgr.h"
#include "game/DialogManager.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/engine/BitmapFontCache.h"
#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/SpriteFrameCache.h"
#include "platform/engine/TouchDispatcher.h"
#include "resources/DeviceMgr.h"
#include "support/EngineReset.h"
#include "support/FakeDevice.h"
#include "support/TempDir.h"
#include "ui/Dialog.h"
#include "ui/DialogViews.h"
#include "ui/SceneWithSubviews.h"
#include "ui/ViewController.h"

namespace ui_testbed {

using Journal = std::vector<std::string>;

// Shared by the doubles of one test.
inline Journal& TheJournal() {
    static Journal journal;
    return journal;
}

inline bool TouchRegistered(const engine::TouchDelegate* delegate) {
    return engine::Director::Instance().GetTouchDispatcher().hasDelegate(delegate);
}

// A view's root: a layer of a given size holding a touch-enabled layer inside a plain
// node, so a view's whole tree is seen taking touches or not.
class ViewLayer : public engine::Layer {
public:
    ViewLayer() {
        SetTouchEnabled(true);
        engine::RefPtr<engine::Node> holder = engine::Node::Create();
        engine::RefPtr<engine::Layer> inner = engine::Layer::Create();
        inner->SetTouchEnabled(true);
        holder->AddChild(inner.Get());
        AddChild(holder.Get());
        m_inner = inner.Get();
    }
    engine::Layer* Inner() const { return m_inner; }
    // Both the root and the layer inside are registered for touches.
    bool TakesTouches() const { return TouchRegistered(this) && TouchRegistered(m_inner); }
    bool TakesNoTouches() const { return !TouchRegistered(this) && !TouchRegistered(m_inner); }

private:
    engine::Layer* m_inner;
};

// A controller writing "<name> <event>" into the journal; its enabled queries can
// follow the dialog manager.
class TestView : public ViewController {
public:
    explicit TestView(std::string name, engine::Size size = engine::Size{200, 100})
        : m_name(std::move(name)), m_size(size) {}

    bool gatedByDialogs = false;
    int reloads = 0;
    int cleanups = 0;
    std::vector<iWideString> frames;
    std::function<void()> onKey;

    engine::RefPtr<engine::Layer> ReloadNode() override {
        ++reloads;
        engine::RefPtr<ViewLayer> layer = engine::MakeRef<ViewLayer>();
        layer->SetContentSize(m_size);
        m_layer = layer.Get();
        return layer;
    }
    void Cleanup() override {
        ++cleanups;
        Note("cleanup");
    }
    void onEnter() override {
        ViewController::onEnter();
        Note("enter");
    }
    void onExit() override {
        ViewController::onExit();
        Note("exit");
    }
    std::vector<iWideString> RequiredFrames() const override { return frames.empty() ? sm_emptyList : frames; }

    bool mouseDelegateEnabled() override { return !gatedByDialogs || gDialogMgr.IsEmpty(); }
    bool keyboardDelegateEnabled() override { return !gatedByDialogs || gDialogMgr.IsEmpty(); }
    bool touchDelegateEnabled() override { return !gatedByDialogs || gDialogMgr.IsEmpty(); }
    bool ccMouseMoved(const engine::MouseEvent&) override {
        Note("mouse");
        return false;
    }
    void ccKeyDown(const engine::KeyEvent&) override {
        Note("key");
        if (onKey) onKey();
    }

    // The last layer ReloadNode built.
    ViewLayer* Layer() const { return m_layer; }
    const std::string& Name() const { return m_name; }

private:
    void Note(const std::string& what) { TheJournal().push_back(m_name + " " + what); }

    std::string m_name;
    engine::Size m_size;
    ViewLayer* m_layer = nullptr;
};

// An OK button: a targeted, swallowing layer at the dialog's bottom left corner,
// 100 x 40, that finishes its dialog when a tap ends on it.
class OkButton : public engine::Layer {
public:
    explicit OkButton(DialogViewController* view) : m_view(view) {
        SetContentSize(engine::Size{100, 40});
        SetTouchMode(TouchMode::kOneByOne);
        SetTouchPriority(-128);
        SetTouchEnabled(true);
    }
    bool ccTouchBegan(engine::Touch* touch) override {
        const engine::Rect r = ScreenRect();
        const engine::Point p = touch->getLocation();
        return p.x >= r.origin.x && p.x < r.origin.x + r.size.width && p.y >= r.origin.y &&
               p.y < r.origin.y + r.size.height;
    }
    void ccTouchEnded(engine::Touch*) override { m_view->onOk(this); }

private:
    DialogViewController* m_view;  // owns the layer tree this button is in
};

// The view of a text dialog: the dialog base with an OK button.
class TextView : public DialogViewController {
public:
    explicit TextView(DialogController_Text& model) : DialogViewController(model), m_title(model.Title()) {}

    engine::RefPtr<engine::Layer> ReloadNode() override {
        engine::RefPtr<engine::Layer> root = DialogViewController::ReloadNode();
        engine::RefPtr<OkButton> ok = engine::MakeRef<OkButton>(this);
        ok->SetPosition(engine::Point{0, 0});
        root->AddChild(ok.Get());
        return root;
    }
    void onEmptySpaceClicked() override { TheJournal().push_back(m_title.toUTF().Std() + " empty space"); }

private:
    iWideString m_title;
};

// A tap in the view's coordinates (from the top left).
inline void TapAt(float x, float y) {
    engine::TouchDispatcher& touches = engine::Director::Instance().GetTouchDispatcher();
    touches.handleTouchesBegin({{1, engine::Point{x, y}}});
    touches.handleTouchesEnd({{1, engine::Point{x, y}}});
}

// A tap on the middle of a node as it is on the screen.
inline void TapOn(const engine::Node* node) {
    ASSERT_NE(node, nullptr) << "nothing to tap";
    const engine::Rect r = node->ScreenRect();
    const float height = engine::Director::Instance().DesignSize().height;
    TapAt(r.origin.x + r.size.width * 0.5f, height - (r.origin.y + r.size.height * 0.5f));
}

// The engine reset, an 800 x 600 window, a manual clock for the frames, and the
// dialog presenter installed with the text dialog's view.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ResetEngine();
        gDialogMgr.CloseAll();
        TheJournal().clear();
        engine::Director::Instance().SetDesignSize(engine::Size{800, 600});
        engine::Scheduler::Instance().SetClock(&clock);
        views.AddView<DialogController_Text, TextView>();
        views.Install();
    }
    void TearDown() override {
        views.Uninstall();
        engine::Scheduler::Instance().SetClock(nullptr);
        testing_support::ResetEngine();
        TheJournal().clear();
    }

    // Makes the scene the running one.
    static void Run(engine::Scene* scene) {
        engine::Director& director = engine::Director::Instance();
        if (director.SceneCount() == 0)
            director.RunWithScene(scene);
        else
            director.ReplaceScene(scene);
        director.StepFrame();
    }
    void Frame() {
        clock.Advance(1.0 / 60.0);
        engine::Director::Instance().StepFrame();
    }
    static void Tap(float x, float y) { TapAt(x, y); }
    static Journal& journal() { return TheJournal(); }

    platform::ManualClock clock;
    DialogViews views;
};

// Every menu item in a tree, in tree order.
inline void CollectItems(engine::Node* node, std::vector<engine::MenuItem*>& items) {
    if (auto* item = dynamic_cast<engine::MenuItem*>(node)) items.push_back(item);
    for (engine::Node* child : node->Children()) CollectItems(child, items);
}

// The menu item of a tree whose handler is the one given, or null.
inline engine::MenuItem* ItemWithHandler(engine::Node* root, engine::MenuHandler handler) {
    std::vector<engine::MenuItem*> items;
    CollectItems(root, items);
    for (engine::MenuItem* item : items)
        if (item->Handler() == handler) return item;
    return nullptr;
}

// The bundled interface of an idiom: the idiom's atlas and the fonts generated into
// the build tree, and the text table (the primary language file defines every key).
class BundledUiTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        platform::FileUtils::Instance().AddResourceRoot(VD_GENERATED_DIR);
        gTextMgr.Reset();
        ASSERT_TRUE(gTextMgr.LoadLangFile(L"RU", testing_support::BundledPath("lng/russian.txt").c_str(), true, false));
        UseIdiom(DeviceMgr::kIdiomLargeScreen);
    }
    void TearDown() override {
        engine::SpriteFrameCache::Instance().RemoveSpriteFrames();
        gTextMgr.Reset();
        gDeviceMgr.Reset();
        UiTest::TearDown();
    }
    // A standard-density screen of the idiom (1024 x 768, or a phone's 800 x 480) with
    // that idiom's atlas loaded.
    void UseIdiom(int idiom) {
        const bool large = idiom == DeviceMgr::kIdiomLargeScreen;
        testing_support::ProbeFakeDevice(large ? 1024 : 800, large ? 768 : 480, 4096);
        ASSERT_EQ(gDeviceMgr.InterfaceIdiom(), idiom);
        engine::SpriteFrameCache& frames = engine::SpriteFrameCache::Instance();
        frames.RemoveSpriteFrames();
        ASSERT_TRUE(frames.AddSpriteFramesWithFile(large ? "sprites/ipad.plist" : "sprites/iphone.plist"));
    }
};

}  // namespace ui_testbed

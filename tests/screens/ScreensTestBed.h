// The bed of the menu and settings tests: the bundled interface of an idiom (as
// ui/UiTestBed.h gives it) with the presenter rows of every dialog and modal screen of
// the menus, an in-memory settings store, writable folders of the test's own (saved
// games land there), a recording audio backend, and a host scene with a modal stack
// to open dialogs on. A loading dialog is shown by a bare view, so a load runs while
// a test looks at it.
//
// The menu and loading scenes are singletons of the run: each test lets them go.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Settings.h"
#include "game/DialogManager.h"
#include "game/Game.h"
#include "game/GameState.h"
#include "game/LoadingDialog.h"
#include "platform/AudioRecordingBackend.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/engine/Application.h"
#include "screens/LoadingScene.h"
#include "screens/MenuScene.h"
#include "screens/SettingsUI.h"
#include "screens/ViewScreens.h"
#include "screens/WorldUI.h"
#include "support/TempDir.h"
#include "ui/MessageDialogs.h"
#include "ui/UiTestBed.h"
#include "world/MapEnum.h"

namespace screens_testbed {

// What a loading dialog shows while the issue of its own view is open: nothing but
// the dialog's root.
class BareLoadingView : public DialogViewController {
public:
    explicit BareLoadingView(DialogController_Loading& model) : DialogViewController(model) {}
};

class ScreensTest : public ui_testbed::BundledUiTest {
protected:
    void SetUp() override {
        BundledUiTest::SetUp();
        ResetGameState();
        gMapEnum.Cleanup();
        previousRoot = platform::FileUtils::Instance().WritableRoot();
        platform::FileUtils::Instance().SetWritableRoot(home.Path().string());
        documents = home.Path().string() + "/documents/";
        store = new platform::MemoryKeyValueStore;
        platform::KeyValueStore::SetInstance(std::unique_ptr<platform::KeyValueStore>(store));
        audio = std::make_unique<platform::ScopedAudioRecorder>();
        AddMessageDialogViews(views);
        AddMenuDialogViews(views);
        views.AddView<DialogController_Loading, BareLoadingView>();
        SettingsUIController::sm_lastTab = SettingsUIController::TAB_OVERLAND;
    }
    void TearDown() override {
        gDialogMgr.CloseAll();
        host.Reset();
        WorldScene::purge();
        MenuScene::purge();
        LoadingScene::purge();
        audio.reset();
        platform::KeyValueStore::SetInstance(nullptr);
        platform::FileUtils::Instance().SetWritableRoot(previousRoot);
        gMapEnum.Cleanup();
        ResetGameState();
        engine::Application::Instance().Reset();
        BundledUiTest::TearDown();
    }

    // A running scene with a modal stack, its own screen at the bottom.
    SceneWithSubviews& Host() {
        if (!host) {
            host = engine::MakeRef<SceneWithSubviews>();
            engine::RefPtr<ui_testbed::TestView> screen =
                engine::MakeRef<ui_testbed::TestView>("screen", engine::Director::Instance().DesignSize());
            engine::RefPtr<engine::Layer> layer = screen->ReloadNode();
            host->PushSubview(layer.Get(), screen.Get());
            Run(host.Get());
        }
        return *host;
    }
    // The view of the open dialog of exactly the kind, or null.
    template <class View, class Model>
    View* ViewOf(const Model* model) {
        return model ? dynamic_cast<View*>(views.ViewOf(*model)) : nullptr;
    }
    template <class Model>
    Model* TopAs() const {
        return DynamicCast<Model>(static_cast<TypeAware*>(gDialogMgr.Top()));
    }
    // Opens a dialog on the host and answers its view.
    template <class View, class Model>
    View* Open(std::unique_ptr<Model> model) {
        Host();
        auto* opened = static_cast<Model*>(gDialogMgr.DoModal(std::move(model)));
        return ViewOf<View>(opened);
    }
    platform::AudioRecordingBackend& Audio() { return **audio; }

    testing_support::TempDir home;
    std::string previousRoot;
    std::string documents;
    platform::MemoryKeyValueStore* store = nullptr;  // owned by the store's instance
    std::unique_ptr<platform::ScopedAudioRecorder> audio;
    engine::RefPtr<SceneWithSubviews> host;
};

}  // namespace screens_testbed

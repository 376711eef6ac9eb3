// The first scene of a run: while the start-up loading tasks run, the maker's logo is
// typed out on a black screen, ten letters one by one, each with a keyboard click, and
// a blinking cursor stands where the next letter will appear.
//
// The scene's controller, LoadinGameController, is the start-up queue itself. When the
// scene's entry transition has ended the view is built, the menu music starts and the
// first task runs; after each task the letters catch up with the share of the queue
// done (10 - trunc(10 x tasks left / the longest the queue has been), so one step may
// show several, each with its own click), and the next step follows 0.1 s later. The
// step that finds the queue empty calls the completion callback. A rotation builds the
// view anew with no letters; the next step shows again, with their clicks, the
// letters the progress allows.
//
// The letters are the frames "quillforge-logo-1" to "-10" and the cursor
// "quillforge-logo-11" of the sheet "sprites/splashscreen", whose HD sheet is taken
// whenever there is one; twice as large on a retina tablet, and centred. Drawn with
// nearest-pixel filtering and clamped to their edges (the atlas is no power of two,
// so GLES2 would not sample it with repeat). A missing sheet is logged and the
// loading goes on with no logo.
#pragma once

#include <array>
#include <string>

#include "game/LoadTaskExecutor.h"
#include "platform/engine/Layer.h"
#include "platform/engine/LayoutInterfaces.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Node.h"
#include "platform/engine/Object.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/Sprite.h"
#include "ui/RotatableScene.h"

class LoadinGameController : public engine::Object,
                             public engine::LayoutMemberAssigner,
                             public engine::LayoutSelectorResolver,
                             public LoadTaskExecutor {
public:
    static constexpr int kLetterCount = 10;
    static constexpr float kStepInterval = 0.1f;

    LoadinGameController();
    ~LoadinGameController() override;

    // A new view: the black root with the letters hidden and the cursor on the first.
    engine::RefPtr<engine::LayerColor> ReloadNode();
    // Places the letters and the cursor for the root's size.
    void OnRotationChanged();
    // Shows the letters the progress allows, each with a click.
    void updateLetterIndex();

    int LettersShown() const { return m_lettersShown; }
    float LettersWidth() const { return m_lettersWidth; }
    bool DoubleSize() const { return m_doubleSize; }
    engine::LayerColor* Root() const { return m_root.Get(); }
    engine::Sprite* Letter(int index) const { return m_letters[index]; }
    engine::Sprite* Cursor() const { return m_cursor; }

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override {
        (void)name;
        (void)node;
        return false;
    }
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override {
        (void)name;
        return nullptr;
    }

protected:
    void onExecutionStep() override;

private:
    void afterSmallPause();
    // The size factor of the letters' frames.
    float Factor() const { return m_doubleSize ? 2.0f : 1.0f; }

    engine::RefPtr<engine::LayerColor> m_root;
    std::array<engine::Sprite*, kLetterCount> m_letters{};  // children of the root
    engine::Sprite* m_cursor = nullptr;
    float m_lettersWidth = 0.0f;
    int m_lettersShown = 0;
    bool m_doubleSize = false;
};

class LoadingScene : public RotatableScene {
public:
    static constexpr const wchar_t* kSheet = L"sprites/splashscreen";

    // The scene, made and initialised on first use; null when that fails.
    static LoadingScene* scene();
    // Lets the scene go (the end of a run, tests); the next scene() makes a new one.
    static void purge();

    bool init();
    void OnEnterTransitionDidFinish() override;
    // Rebuilds the view for the new size, with no letters shown.
    void OnRotationChanged() override;

    LoadinGameController& Controller() { return *m_controller; }
    engine::Node* Root() const { return m_root.Get(); }

private:
    static engine::RefPtr<LoadingScene> pLoadingScene;

    engine::RefPtr<LoadinGameController> m_controller;
    engine::RefPtr<engine::Node> m_root;
};

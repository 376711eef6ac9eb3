// The presentation of the rules' dialogs. Installed as the dialog manager's
// presenter, it shows each dialog the rules open: a table keyed by the model's exact
// class builds the model's view controller, whose root layer is pushed on the running
// scene's modal stack (SceneWithSubviews.h); when the manager closes the dialog, the
// view is popped, before the dialog's callbacks fire. Views close only by finishing
// their model through the dialog manager, so the stack and the manager's dialogs
// never differ.
//
// A dialog opened while a scene change is pending (the director's changes take effect
// at the next frame step) goes on the scene about to run.
//
// A dialog that cannot be shown (no row for its class, no modal stack in the running
// scene, a view that cannot be built) is logged as an error and closed with result -1
// one frame later, once it is the top dialog, so whoever opened it goes on.
//
// The scene-side operations of the dialogs act on the running scene when it holds a
// modal stack, and do nothing otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/TypeAware.h"
#include "game/DialogManager.h"
#include "platform/engine/Object.h"
#include "platform/engine/RefPtr.h"
#include "ui/Dialog.h"
#include "ui/SceneWithSubviews.h"

class DialogViews : public DialogPresenter {
public:
    using Factory = std::function<engine::RefPtr<DialogViewController>(DialogController& model)>;

    DialogViews();
    // Uninstalls itself (closing the dialogs it shows) when installed.
    ~DialogViews() override;
    DialogViews(const DialogViews&) = delete;
    DialogViews& operator=(const DialogViews&) = delete;

    // Becomes the dialog manager's presenter; Uninstall closes every open dialog
    // without its callbacks and puts the previous presenter back.
    void Install();
    void Uninstall();

    // Models of exactly the class Model get a View, made from the model.
    template <class Model, class View>
    void AddView() {
        AddView(TypeCookie<Model>(), [](DialogController& model) {
            return engine::RefPtr<DialogViewController>(engine::MakeRef<View>(static_cast<Model&>(model)));
        });
    }
    // A later row for the same class replaces the earlier one.
    void AddView(const void* modelCookie, Factory factory);

    void OnDialogOpened(DialogController& dialog) override;
    void OnDialogClosed(DialogController& dialog) override;

    // The view showing an open dialog, or null.
    DialogViewController* ViewOf(const DialogController& dialog) const;
    // Dialogs waiting to be closed unanswered.
    size_t UnshownCount() const { return m_unshown.size(); }

    // The running scene when it holds a modal stack, else null.
    static SceneWithSubviews* RunningScene();
    // Where a dialog opened now is shown: the scene the director runs next when a
    // scene change is pending, else the running one; null without a modal stack.
    static SceneWithSubviews* SceneForNewDialog();
    // A tap on the top view's empty space reaches its onEmptySpaceClicked when the top
    // view is a dialog's.
    static void OnTopDialogClicked();
    // Every view of the running scene rebuilt in place (after a language change).
    static void ReloadAllViews();
    // One view's layer taken off, or built anew in its place.
    static void CleanupView(ViewController* controller);
    static void ReloadView(ViewController* controller);

private:
    struct Row {
        const void* cookie;
        Factory factory;
    };
    struct Shown {
        DialogController* model;
        engine::RefPtr<SceneWithSubviews> scene;
        engine::RefPtr<DialogViewController> view;
    };
    struct Unshown {
        DialogController* model;
        uint64_t serial;  // tells a dialog from a later one at the same address
    };

    const Row* RowOf(const DialogController& dialog) const;
    void CloseLater(DialogController& dialog);
    void CloseUnshown();

    std::vector<Row> m_rows;
    std::vector<Shown> m_shown;
    std::vector<Unshown> m_unshown;
    uint64_t m_serial = 0;
    // What the frame timer of the unshown dialogs hangs on; it goes with the presenter.
    engine::RefPtr<engine::Object> m_timer;
    bool m_installed = false;
    DialogPresenter* m_previous = nullptr;
};

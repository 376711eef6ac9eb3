// The stack of open modal dialogs. The rules open dialogs here and go on at once; the
// player's answer comes back through the dialog's callbacks when it is closed. The
// presentation, when there is one, is told of every dialog that opens and closes (it
// shows them and closes them on the player's answer); tests answer them directly.
//
// Closing pops the dialog first and then fires its callbacks, so a callback that
// opens another dialog opens it on the stack left by the pop, and one that asks
// IsEmpty already sees the dialog closed.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "game/Callback.h"
#include "game/Dialogs.h"

// What the presentation implements to show the dialogs the rules open.
class DialogPresenter {
public:
    virtual ~DialogPresenter() = default;
    // The dialog is now the top of the stack.
    virtual void OnDialogOpened(DialogController& dialog) = 0;
    // The dialog has left the stack; its callbacks fire right after.
    virtual void OnDialogClosed(DialogController& dialog) = 0;
};

class DialogManager {
public:
    DialogManager() = default;
    DialogManager(const DialogManager&) = delete;
    DialogManager& operator=(const DialogManager&) = delete;
    ~DialogManager();

    // Opens a dialog on top of the stack, with the callback that fires when it closes
    // (none: nothing fires). The manager owns the dialog until it is closed.
    DialogController* DoModal(std::unique_ptr<DialogController> dialog, std::unique_ptr<Callback> callback = nullptr);
    // Closes the dialog if it is the top one, then fires its callbacks and frees it.
    // Anything else (a dialog below the top, one not open, null) changes nothing.
    void OnDialogFinished(DialogController* dialog);
    // Closes the dialog wherever it stands on the stack, then fires its callbacks and
    // frees it; the dialogs above it stay open in their order. For a dialog that ends
    // itself when its work is done (the loading dialog), whatever its work opened above
    // it. Nothing for a dialog that is not open.
    void CloseDialog(DialogController* dialog);

    // True when no dialog is open.
    bool IsEmpty() const { return m_stack.empty(); }
    size_t OpenCount() const { return m_stack.size(); }
    // The top dialog; null when none is open.
    DialogController* Top() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }

    // Closes every dialog without firing its callbacks (a game that ends, a test).
    void CloseAll();
    // Closes the dialog wherever it stands without firing its callbacks, and frees it
    // (a screen that comes back drops what was left open on it). Nothing for a dialog
    // that is not open.
    void Discard(DialogController* dialog);

    // The presentation that shows the dialogs; null for none (headless runs, tests).
    void SetPresenter(DialogPresenter* presenter) { m_presenter = presenter; }
    DialogPresenter* Presenter() const { return m_presenter; }

private:
    std::vector<std::unique_ptr<DialogController>> m_stack;
    DialogPresenter* m_presenter = nullptr;
};

extern DialogManager gDialogMgr;

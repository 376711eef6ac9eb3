// Answers the dialogs the rules open, in tests: the test reads the top dialog, sets
// its result and value words and closes it; its callbacks then fire once, in queue
// order. Installed as the dialog manager's presenter for its lifetime, it records
// every dialog opened. Header-only: tests that use it link the rules library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/TypeAware.h"
#include "game/DialogManager.h"

namespace testing_support {

class ScriptedDialogs : public DialogPresenter {
public:
    ScriptedDialogs() : m_previous(gDialogMgr.Presenter()) {
        gDialogMgr.CloseAll();
        gDialogMgr.SetPresenter(this);
    }
    ~ScriptedDialogs() override {
        gDialogMgr.SetPresenter(m_previous);
        gDialogMgr.CloseAll();
    }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void OnDialogOpened(DialogController& dialog) override { m_opened.push_back(dialog.Describe().toUTF().Std()); }
    void OnDialogClosed(DialogController&) override { ++m_closed; }

    // Every dialog opened so far, as its one-line description, in order.
    const std::vector<std::string>& Opened() const { return m_opened; }
    size_t ClosedCount() const { return m_closed; }
    size_t OpenCount() const { return gDialogMgr.OpenCount(); }
    DialogController* Top() const { return gDialogMgr.Top(); }
    // The top dialog when it is exactly of the kind, else null.
    template <class Kind>
    Kind* TopAs() const {
        return DynamicCast<Kind>(static_cast<TypeAware*>(gDialogMgr.Top()));
    }

    // Sets the top dialog's result (and value) and closes it, firing its callbacks.
    // False when no dialog is open.
    bool Answer(int32_t result, std::optional<int32_t> value = std::nullopt) {
        DialogController* top = gDialogMgr.Top();
        if (!top) return false;
        top->SetResult(result);
        if (value) top->SetValue(*value);
        gDialogMgr.OnDialogFinished(top);
        return true;
    }

private:
    DialogPresenter* m_previous;
    std::vector<std::string> m_opened;
    size_t m_closed = 0;
};

}  // namespace testing_support

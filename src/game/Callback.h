// Deferred actions. Whoever opens a dialog hands the dialog manager a callback, and
// the callback fires with the finished dialog, whose result and value words it may
// read; an operation that completes without a dialog fires its follow-up with none.
// This is how visits, reward chains and level-ups continue after the player answers.
//
// A callback is owned by whoever holds it (a dialog's queue, a sequence, a caller)
// and fires at most once: Fire consumes it. Kinds that call back into map objects
// and heroes are added by the objects that use them.
#pragma once

#include <functional>
#include <memory>

class DialogController;

class Callback {
public:
    using Handler = std::function<void(DialogController* dialog)>;

    // A callback that does nothing when fired (a dialog opened with no target).
    Callback() = default;
    explicit Callback(Handler handler) : m_handler(std::move(handler)) {}
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    virtual ~Callback() = default;

    // The action, with the finished dialog or null. Callers use Fire, which consumes
    // the callback; kinds override this.
    virtual void fire(DialogController* dialog);

private:
    Handler m_handler;
};

// Fires a callback once and frees it; a null callback does nothing.
void Fire(std::unique_ptr<Callback> callback, DialogController* dialog);

// Fires the first callback with the dialog, then the second with the same dialog.
class Callback_Sequence : public Callback {
public:
    Callback_Sequence(std::unique_ptr<Callback> first, std::unique_ptr<Callback> second)
        : m_first(std::move(first)), m_second(std::move(second)) {}
    void fire(DialogController* dialog) override;

private:
    std::unique_ptr<Callback> m_first;
    std::unique_ptr<Callback> m_second;
};

// The factory of the callbacks the world model queues. It has no state.
class CallbackMgr {
public:
    std::unique_ptr<Callback> CallbackSequence(std::unique_ptr<Callback> first, std::unique_ptr<Callback> second) const;
    // A callback that runs the given dialog's own queued callbacks when fired.
    std::unique_ptr<Callback> UniversalCallback(DialogController* dialog) const;
};

extern CallbackMgr gCallbackMgr;

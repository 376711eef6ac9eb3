#include "game/Callback.h"

#include "game/Dialogs.h"

CallbackMgr gCallbackMgr;

void Callback::fire(DialogController* dialog) {
    if (m_handler) m_handler(dialog);
}

void Fire(std::unique_ptr<Callback> callback, DialogController* dialog) {
    if (callback) callback->fire(dialog);
}

void Callback_Sequence::fire(DialogController* dialog) {
    Fire(std::move(m_first), dialog);
    Fire(std::move(m_second), dialog);
}

std::unique_ptr<Callback> CallbackMgr::CallbackSequence(std::unique_ptr<Callback> first,
                                                        std::unique_ptr<Callback> second) const {
    return std::make_unique<Callback_Sequence>(std::move(first), std::move(second));
}

std::unique_ptr<Callback> CallbackMgr::UniversalCallback(DialogController* dialog) const {
    return std::make_unique<Callback>([dialog](DialogController*) {
        if (dialog) dialog->ExecuteCallbacks();
    });
}

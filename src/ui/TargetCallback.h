// Dialogs answered to an engine object: the callback calls a member function of the
// target with the finished dialog. The callback holds the target until it fires or
// is freed unfired, so the target cannot go before it; a null target makes a callback
// that does nothing.
#pragma once

#include <memory>
#include <utility>

#include "game/Callback.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "platform/engine/RefPtr.h"

template <class Target>
std::unique_ptr<Callback> MakeTargetCallback(Target* target, void (Target::*selector)(DialogController* dialog)) {
    return std::make_unique<Callback>([held = engine::RefPtr<Target>(target), selector](DialogController* dialog) {
        if (held && selector) ((*held).*selector)(dialog);
    });
}

// Opens the dialog with a callback on the target.
template <class Target>
DialogController* DoModal(std::unique_ptr<DialogController> dialog, Target* target,
                          void (Target::*selector)(DialogController* dialog)) {
    return gDialogMgr.DoModal(std::move(dialog), MakeTargetCallback(target, selector));
}

/*
 * Runs the loading queue from a scheduler timer that is armed again after each task, so tasks
 * added during loading get their firings too. The empty step stops the timer before closing the
 * dialog.
 */
#include "game/LoadingDialog.h"

#include <algorithm>

#include "game/DialogManager.h"
#include "platform/engine/Scheduler.h"

namespace {

constexpr const char* kStepKey = "loading_dialog_step";

}  // namespace

DialogController_Loading::~DialogController_Loading() {
    --s_alive;
    engine::Scheduler::Instance().UnscheduleAllForTarget(&m_timerTarget);
}

void DialogController_Loading::Open() {
    m_done = 0;
    m_total = 100;
    ArmStepTimer();
}

void DialogController_Loading::ArmStepTimer() {
    // Three queued tasks give four firings.
    const unsigned firings = static_cast<unsigned>(TasksLeft()) + 1;
    engine::Scheduler::Instance().Arm(
        &m_timerTarget, kStepKey, [this](float) { stepExecution(); }, kStepInterval, firings, kStepInterval);
}

void DialogController_Loading::onExecutionStep() {
    m_total = Total();
    // Done can fall back: if the first of four tasks queues two more, five are left of a total of
    // five, so it shows 0.
    m_done = std::max(0, Total() - static_cast<int32_t>(TasksLeft()));
    ArmStepTimer();
}

void DialogController_Loading::onExecutionFinished() {
    engine::Scheduler::Instance().UnscheduleAllForTarget(&m_timerTarget);
    // Also from under a dialog a task opened, which stays. Frees this dialog: nothing
    // of it is touched afterwards.
    gDialogMgr.CloseDialog(this);
}

iWideString DialogController_Loading::Describe() const {
    return iFormat(L"Loading: %d of %d", m_done, m_total);
}

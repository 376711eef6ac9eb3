// The modal loading dialog: it is itself the queue of loading tasks and shows their
// progress. Whoever opens it fills the queue and sets the completion callback first,
// opens it on the dialog manager, then calls Open, which arms its step timer on the
// engine's scheduler: the first step 0.1 s later, then one step every 0.1 s, each
// running one task. The step that finds the queue empty closes the dialog (which the
// dialog manager then frees), wherever it stands on the stack, and runs the completion
// callback. The player cannot close it.
//
// Its progress is done of total: 0 of 100 until the first task has run, then the
// tasks run of the longest the queue has been.
#pragma once

#include <cstdint>

#include "core/TypeAware.h"
#include "core/WideString.h"
#include "game/Dialogs.h"
#include "game/LoadTaskExecutor.h"
#include "platform/engine/Object.h"

class DialogController_Loading : public DialogController, public LoadTaskExecutor {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_Loading)
    static constexpr float kStepInterval = 0.1f;

    DialogController_Loading() { ++s_alive; }
    // The step timer goes with the dialog.
    ~DialogController_Loading() override;

    // Loading dialogs that exist now: a load is under way while one does.
    static int Alive() { return s_alive; }

    // Arms the step timer for the tasks queued now (one firing more than there are
    // tasks: the last one finishes). Called once the dialog is on the dialog manager;
    // calling it again while the timer runs only sets the interval again.
    void Open();

    int32_t ProgressDone() const { return m_done; }
    int32_t ProgressTotal() const { return m_total; }

    iWideString Describe() const override;

protected:
    void onExecutionStep() override;
    void onExecutionFinished() override;

private:
    void ArmStepTimer();

    // The scheduler's handle for the step timer: unscheduled when the dialog goes, so a
    // timer never fires on a freed dialog.
    engine::Object m_timerTarget;
    int32_t m_done = 0;
    int32_t m_total = 100;
    static inline int s_alive = 0;
};

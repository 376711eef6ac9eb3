/*
 * Shows the model's progress on a bar by polling it. Fill draws the first state and schedules
 * Refresh, which compares the model's numbers with the last ones shown and touches the bar when
 * they differ. The scheduled job outlives a rebuild of the layout and ends when the model is gone
 * or the view is destroyed.
 */
#include "ui/LoadingDialogView.h"

#include "platform/engine/Scheduler.h"
#include "ui/UICommon.h"

namespace {

constexpr const char* kRefreshKey = "loading_view_progress";

}  // namespace

DialogView_Loading::DialogView_Loading(DialogController_Loading& model) : MessageDialogView(model, kLayout, {}) {}

DialogView_Loading::~DialogView_Loading() {
    // The scheduled callback holds a bare pointer to this view, so it must not outlive it.
    engine::Scheduler::Instance().UnscheduleAllForTarget(this);
}

bool DialogView_Loading::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "progressbar", m_progressbar, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "title", m_title, VD_LAYOUT_PLACE) ||
           DialogViewController::onAssignLayoutMember(name, node);
}

engine::MenuHandler DialogView_Loading::Handler(const std::string& /*name*/) {
    // The view has no closers either, so the check in ReloadNode finds none missing.
    return nullptr;
}

void DialogView_Loading::ClearMembers() {
    MessageDialogView::ClearMembers();
    m_progressbar.Reset();
}

void DialogView_Loading::Fill() {
    if (!Present(m_progressbar.Get(), "progressbar")) return;
    // A rebuilt view shows where the model is now.
    m_shownDone = m_shownTotal = -1;
    // With the shown pair back at -1, even unchanged progress such as 3 of 8 reaches the new bar.
    Refresh();
    engine::Scheduler& scheduler = engine::Scheduler::Instance();
    // Fill runs again on a rebuild, when the job of the first build may still be there.
    if (!scheduler.IsScheduled(this, kRefreshKey))
        scheduler.Schedule(
            this, kRefreshKey, [this](float) { Refresh(); }, 0.0f);
}

void DialogView_Loading::Refresh() {
    const auto* model = static_cast<const DialogController_Loading*>(Model());
    if (!model) {
        engine::Scheduler::Instance().Unschedule(this, kRefreshKey);
        return;
    }
    // The job keeps running after a rebuild without a bar, and then has nothing to draw on.
    if (!m_progressbar) return;
    const int32_t done = model->ProgressDone();
    const int32_t total = model->ProgressTotal();
    // Both numbers count: going from 3 of 8 to 3 of 9 moves the bar too.
    if (done == m_shownDone && total == m_shownTotal) return;
    m_progressbar->updateProgressBar(static_cast<float>(done), static_cast<float>(total));
    m_shownDone = done;
    m_shownTotal = total;
}

void AddLoadingDialogView(DialogViews& views) {
    views.AddView<DialogController_Loading, DialogView_Loading>();
}

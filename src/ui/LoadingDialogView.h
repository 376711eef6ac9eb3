// The view of the loading dialog (DialogController_Loading): its layout
// "dialog/dialog-loading" with the progress bar "progressbar" (and a "title"), centred in
// the dialog's root. The view only reads the model: every frame it shows the model's
// progress (0 of 100 until the first task has run, then the tasks done of the longest
// the queue has been). The model closes itself when its queue is empty, which pops this
// view before the completion callback runs; the player cannot close it, and a tap
// outside does nothing. A layout without its bar is logged and the view shows none.
#pragma once

#include <cstdint>
#include <string>

#include "game/LoadingDialog.h"
#include "platform/engine/RefPtr.h"
#include "ui/DialogViews.h"
#include "ui/MessageDialogs.h"
#include "ui/ProgressBarUI.h"

class DialogView_Loading : public MessageDialogView {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-loading";

    explicit DialogView_Loading(DialogController_Loading& model);
    ~DialogView_Loading() override;

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    ProgressBarUILayer* ProgressBar() const { return m_progressbar.Get(); }
    // The model's progress onto the bar, when it changed; nothing once the model closed.
    void Refresh();

protected:
    engine::MenuHandler Handler(const std::string& name) override;
    void ClearMembers() override;
    void Fill() override;

private:
    engine::RefPtr<ProgressBarUILayer> m_progressbar;
    int32_t m_shownDone = -1;
    int32_t m_shownTotal = -1;
};

// The loading dialog's row of the dialog presenter.
void AddLoadingDialogView(DialogViews& views);

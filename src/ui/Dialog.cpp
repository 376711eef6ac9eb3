/*
 * Gives a dialog its touch-taking root layer and the ways its view closes. An OK tap and the
 * unanswered timer both set a result on the model first, then call Finish, which hands the model
 * to the dialog manager. The presenter answers the closing by popping the view and calling
 * DetachModel, and the null model left behind turns later taps into no-ops.
 */
#include "ui/Dialog.h"

#include "game/DialogManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scheduler.h"
#include "ui/DialogViews.h"

engine::RefPtr<DialogBaseLayer> DialogBaseLayer::create() {
    engine::RefPtr<DialogBaseLayer> layer = engine::MakeRef<DialogBaseLayer>();
    layer->SetMouseProxy(true);
    return layer;
}

void DialogBaseLayer::ccTouchesEnded(const engine::TouchSet&) {
    DialogViews::OnTopDialogClicked();
}

engine::RefPtr<engine::Layer> DialogViewController::ReloadNode() {
    engine::RefPtr<DialogBaseLayer> root = DialogBaseLayer::create();
    root->SetPosition(engine::Point{0, 0});
    root->SetAnchorPoint(engine::Point{0, 0});
    root->SetContentSize(engine::Director::Instance().DesignSize());
    root->SetTouchEnabled(true);
    return root;
}

void DialogViewController::Finish() {
    if (m_model) gDialogMgr.OnDialogFinished(m_model);
}

void DialogViewController::CloseUnansweredLater() {
    // A timer on the view itself: it goes with the view.
    engine::Scheduler::Instance().Schedule(
        this, "close unanswered", [this](float) { CloseIfTop(); }, 0.0f);
}

void DialogViewController::CloseIfTop() {
    if (!m_model) {
        engine::Scheduler::Instance().Unschedule(this, "close unanswered");
        return;
    }
    // While another dialog covers this one the timer stays scheduled, so the test is repeated on
    // later frames until this model is on top.
    if (gDialogMgr.Top() != m_model) return;
    engine::Scheduler::Instance().Unschedule(this, "close unanswered");
    // Held: finishing pops this view, which may be its last reference.
    engine::RefPtr<DialogViewController> self(this);
    m_model->SetResult(DialogController::kNoResult);
    Finish();
}

void DialogViewController::onOk(engine::Object* sender) {
    (void)sender;
    if (!m_model) return;
    m_model->SetResult(DialogController::RESULT_YES);
    Finish();
}

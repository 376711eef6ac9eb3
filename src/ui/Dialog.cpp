#include "ui/Dialog.h"

#include "game/DialogManager.h"
#include "platform/engine/Director.h"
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

void DialogViewController::onOk(engine::Object* sender) {
    (void)sender;
    if (!m_model) return;
    m_model->SetResult(DialogController::RESULT_YES);
    Finish();
}

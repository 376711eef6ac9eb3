/*
 * Keeps the open dialogs in a vector whose back is the top one. DoModal pushes and returns without
 * waiting for an answer. Every way of closing moves the dialog into a local owner and drops its
 * entry before telling the presenter; only OnDialogFinished and CloseDialog then run the
 * callbacks. That local owner keeps the dialog alive through these calls and frees it on return.
 */
#include "game/DialogManager.h"

#include <algorithm>

DialogManager gDialogMgr;

DialogManager::~DialogManager() {
    // A presenter still set is called here, so it must outlive the manager or be unset first.
    CloseAll();
}

DialogController* DialogManager::DoModal(std::unique_ptr<DialogController> dialog, std::unique_ptr<Callback> callback) {
    if (!dialog) return nullptr;
    dialog->AddCallback(std::move(callback));
    // Taken before the move below, which leaves the parameter null.
    DialogController* opened = dialog.get();
    m_stack.push_back(std::move(dialog));
    if (m_presenter) m_presenter->OnDialogOpened(*opened);
    return opened;
}

void DialogManager::OnDialogFinished(DialogController* dialog) {
    if (!dialog || m_stack.empty() || m_stack.back().get() != dialog) return;
    std::unique_ptr<DialogController> closing = std::move(m_stack.back());
    m_stack.pop_back();
    if (m_presenter) m_presenter->OnDialogClosed(*closing);
    closing->ExecuteCallbacks();
}

void DialogManager::CloseDialog(DialogController* dialog) {
    const auto it =
        std::find_if(m_stack.begin(), m_stack.end(), [dialog](const auto& open) { return open.get() == dialog; });
    if (!dialog || it == m_stack.end()) return;
    std::unique_ptr<DialogController> closing = std::move(*it);
    m_stack.erase(it);
    if (m_presenter) m_presenter->OnDialogClosed(*closing);
    closing->ExecuteCallbacks();
}

void DialogManager::Discard(DialogController* dialog) {
    const auto it =
        std::find_if(m_stack.begin(), m_stack.end(), [dialog](const auto& open) { return open.get() == dialog; });
    if (!dialog || it == m_stack.end()) return;
    std::unique_ptr<DialogController> closing = std::move(*it);
    m_stack.erase(it);
    if (m_presenter) m_presenter->OnDialogClosed(*closing);
}

void DialogManager::CloseAll() {
    // Tested afresh each round, so a dialog the presenter opens while being told of a close is
    // closed too.
    while (!m_stack.empty()) {
        std::unique_ptr<DialogController> closing = std::move(m_stack.back());
        m_stack.pop_back();
        if (m_presenter) m_presenter->OnDialogClosed(*closing);
    }
}

/*
 * Puts the dialog manager's dialogs on a scene's modal stack and takes them off again. An opened
 * model is matched to a row, the row's factory builds the view, and model, scene and view are kept
 * together in m_shown until the manager reports the close. A model that cannot be shown goes into
 * m_unshown instead, and a frame timer finishes it once it is the manager's top dialog. Both lists
 * hold plain model pointers, so OnDialogClosed must remove a model from them before the manager
 * frees it.
 */
#include "ui/DialogViews.h"

#include <algorithm>

#include "core/Log.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scheduler.h"
#include "resources/SpriteFrameMgr.h"

namespace {

constexpr const char* kCloseUnshownKey = "close unshown dialogs";

}  // namespace

DialogViews::DialogViews() : m_timer(engine::MakeRef<engine::Object>()) {}

DialogViews::~DialogViews() {
    Uninstall();
}

void DialogViews::Install() {
    // A second Install would otherwise record this object as its own predecessor, and Uninstall
    // would put it back.
    if (m_installed) return;
    m_previous = gDialogMgr.Presenter();
    gDialogMgr.SetPresenter(this);
    m_installed = true;
}

void DialogViews::Uninstall() {
    if (!m_installed) return;
    // Still the presenter here, so the closing notices reach OnDialogClosed and the views are
    // popped; restoring the previous presenter first would leave them on their scenes.
    gDialogMgr.CloseAll();
    gDialogMgr.SetPresenter(m_previous);
    m_installed = false;
    m_unshown.clear();
    engine::Scheduler::Instance().Unschedule(m_timer.Get(), kCloseUnshownKey);
}

void DialogViews::AddView(const void* modelCookie, Factory factory) {
    for (Row& row : m_rows) {
        if (row.cookie != modelCookie) continue;
        row.factory = std::move(factory);
        return;
    }
    m_rows.push_back(Row{modelCookie, std::move(factory)});
}

const DialogViews::Row* DialogViews::RowOf(const DialogController& dialog) const {
    for (const Row& row : m_rows)
        if (dialog.CastTo(row.cookie)) return &row;
    return nullptr;
}

SceneWithSubviews* DialogViews::RunningScene() {
    return dynamic_cast<SceneWithSubviews*>(engine::Director::Instance().RunningScene());
}

SceneWithSubviews* DialogViews::SceneForNewDialog() {
    // A scene change takes effect at the next frame step: a dialog opened meanwhile
    // (the clean-up after a battle whose scene is popped) belongs on the scene that
    // is about to run, not on the one leaving.
    const engine::Director& director = engine::Director::Instance();
    engine::Scene* next = director.SceneCount() > 0 ? director.SceneAt(director.SceneCount() - 1) : nullptr;
    // With a battle scene popped off a map scene, the top of the stack is the map while the battle
    // still runs, so the map is chosen. A pending scene without a modal stack gives null, not the
    // leaving scene.
    if (next && next != director.RunningScene()) return dynamic_cast<SceneWithSubviews*>(next);
    return RunningScene();
}

void DialogViews::OnDialogOpened(DialogController& dialog) {
    const Row* row = RowOf(dialog);
    if (!row) {
        LOG_ERROR("vd", "no view for the dialog \"%s\": it closes unanswered", dialog.Describe());
        CloseLater(dialog);
        return;
    }
    SceneWithSubviews* scene = SceneForNewDialog();
    if (!scene) {
        LOG_ERROR("vd", "the running scene cannot show the dialog \"%s\": it closes unanswered", dialog.Describe());
        CloseLater(dialog);
        return;
    }
    engine::RefPtr<DialogViewController> view = row->factory(dialog);
    engine::RefPtr<engine::Layer> layer = view ? view->ReloadNode() : nullptr;
    if (!layer) {
        LOG_ERROR("vd", "the view of the dialog \"%s\" cannot be built: it closes unanswered", dialog.Describe());
        CloseLater(dialog);
        return;
    }
    scene->PushSubview(layer.Get(), view.Get());
    // The scene is held so that the view is later popped from the stack it was pushed on, even if
    // another scene runs by then.
    m_shown.push_back(Shown{&dialog, engine::RefPtr<SceneWithSubviews>(scene), view});
    gSpriteFrameMgr.setCursor(SpriteFrameMgr::CURSOR_DEFAULT, 255, 255, 255);
}

void DialogViews::OnDialogClosed(DialogController& dialog) {
    m_unshown.erase(
        std::remove_if(m_unshown.begin(), m_unshown.end(), [&](const Unshown& u) { return u.model == &dialog; }),
        m_unshown.end());
    const auto found =
        std::find_if(m_shown.begin(), m_shown.end(), [&](const Shown& shown) { return shown.model == &dialog; });
    if (found == m_shown.end()) return;
    // Moved out before the erase: these references keep the scene and the view alive through the
    // pop and the detach below.
    Shown shown = std::move(*found);
    m_shown.erase(found);
    if (shown.scene->TopController() == shown.view.Get())
        shown.scene->PopSubview();
    else
        LOG_ERROR("vd", "the dialog \"%s\" closed while its view was not on top; the view stays", dialog.Describe());
    shown.view->DetachModel();
}

DialogViewController* DialogViews::ViewOf(const DialogController& dialog) const {
    for (const Shown& shown : m_shown)
        if (shown.model == &dialog) return shown.view.Get();
    return nullptr;
}

void DialogViews::CloseLater(DialogController& dialog) {
    m_unshown.push_back(Unshown{&dialog, ++m_serial});
    engine::Scheduler& scheduler = engine::Scheduler::Instance();
    if (!scheduler.IsScheduled(m_timer.Get(), kCloseUnshownKey))
        scheduler.Schedule(
            m_timer.Get(), kCloseUnshownKey, [this](float) { CloseUnshown(); }, 0.0f);
}

void DialogViews::CloseUnshown() {
    // Only those waiting when the frame began: one that a callback opens waits a frame.
    const uint64_t last = m_serial;
    // Example: serials 1 and 2 wait with 2 on top, so last is 2. Dialog 2 closes, then 1 once it
    // is on top. If the callback of 2 opens another dialog that cannot be shown, it gets serial 3
    // and covers 1, and the loop stops until the next frame.
    for (;;) {
        DialogController* top = gDialogMgr.Top();
        const auto waiting = std::find_if(m_unshown.begin(), m_unshown.end(),
                                          [&](const Unshown& u) { return u.model == top && u.serial <= last; });
        if (!top || waiting == m_unshown.end()) break;
        // Erased before finishing, because the callbacks can add to m_unshown and invalidate the
        // iterator.
        m_unshown.erase(waiting);
        top->SetResult(DialogController::kNoResult);
        gDialogMgr.OnDialogFinished(top);
    }
    // Models still covered by a shown dialog keep the timer running.
    if (m_unshown.empty()) engine::Scheduler::Instance().Unschedule(m_timer.Get(), kCloseUnshownKey);
}

void DialogViews::OnTopDialogClicked() {
    SceneWithSubviews* scene = SceneForNewDialog();
    if (!scene) return;
    if (auto* dialog = dynamic_cast<DialogViewController*>(scene->TopController())) dialog->onEmptySpaceClicked();
}

void DialogViews::ReloadAllViews() {
    if (SceneWithSubviews* scene = RunningScene()) scene->reloadAllViews();
}

void DialogViews::CleanupView(ViewController* controller) {
    if (SceneWithSubviews* scene = RunningScene()) scene->onViewCleanup(controller);
}

void DialogViews::ReloadView(ViewController* controller) {
    if (SceneWithSubviews* scene = RunningScene()) scene->onViewReloaded(controller);
}

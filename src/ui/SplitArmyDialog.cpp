/*
 * Lets the player divide a total between two cells with a slider, and passes the chosen amount to
 * the strip that asked. The model's amount is the shared state: Fill starts the slider from it,
 * and each move goes through sliderDidChanged to UpdateLabels, which writes it back and redraws
 * both cells. onOk copies it to the value word, which the callback reads once the dialog is over.
 */
#include "ui/SplitArmyDialog.h"

#include "core/Helpers.h"
#include "core/Log.h"
#include "core/TextMgr.h"
#include "resources/DeviceMgr.h"
#include "ui/SingleGarrisonUI.h"
#include "ui/UICommon.h"

iWideString DialogController_Splitarmy::Describe() const {
    return iFormat(L"Splitarmy: %d of creature %d, %d in the second cell", m_total, static_cast<int32_t>(m_creature),
                   m_amount);
}

DialogView_Splitarmy::DialogView_Splitarmy(DialogController_Splitarmy& model)
    : LayoutDialogView(model, kLayout, {"onOk"}), m_creature(model.Creature()), m_total(model.Total()) {}

bool DialogView_Splitarmy::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    // The dialog's own members are tried first; other names go to the base class.
    return BindLayoutMember(name, node, "slider", m_slider, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "title", m_title, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "cell1", m_cell1, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "cell2", m_cell2, VD_LAYOUT_PLACE) ||
           LayoutDialogView::onAssignLayoutMember(name, node);
}

engine::MenuHandler DialogView_Splitarmy::Handler(const std::string& name) {
    if (name == "onOk") return engine::MakeMenuHandler(&DialogView_Splitarmy::onOk);
    return nullptr;
}

void DialogView_Splitarmy::ClearMembers() {
    LayoutDialogView::ClearMembers();
    // The slider outlives a rebuild only as a node of the old tree: it must not call back.
    if (m_slider) m_slider->SetDelegate(nullptr);
    m_slider.Reset();
    m_title.Reset();
    m_cell1.Reset();
    m_cell2.Reset();
}

void DialogView_Splitarmy::Fill() {
    // Read before the slider is touched, because UpdateLabels overwrites the amount. After a
    // rebuild this is the amount the player had reached, not the opening one.
    const int32_t start = Split() ? Split()->Amount() : 0;
    for (GarrisonCellUILayer* cell : {m_cell1.Get(), m_cell2.Get()}) {
        if (!cell) continue;
        cell->SetCreature(m_creature);
        cell->SetDisplayStyle(GarrisonCellUILayer::DS_UNIT);
        cell->setCellScale(gDeviceMgr.IsRetina() ? 1.0f : 0.5f);
    }
    Present(m_cell1.Get(), "cell1");
    Present(m_cell2.Get(), "cell2");
    if (Present(m_title.Get(), "title"))
        m_title->SetString(iFormat(L"%s %s", gTextMgr[L"SPLIT"], gTextMgr.GetCreatureName(m_creature, 3)).View());
    if (Present(m_slider.Get(), "slider")) {
        m_slider->SetDelegate(this);
        m_slider->SetMin(0);
        m_slider->SetMax(m_total);
        m_slider->SetValue(start);
        // The slider's setters don't notify, so the delegate call is made by hand, after SetValue:
        // earlier it would copy the new slider's 0 into the model.
        sliderDidChanged(m_slider.Get());
        m_slider->update();
    }
    // Fills the cells even when the layout gave no slider.
    UpdateLabels();
}

void DialogView_Splitarmy::sliderDidChanged(SliderUILayer* slider) {
    (void)slider;
    UpdateLabels();
}

void DialogView_Splitarmy::UpdateLabels() {
    if (!Split()) return;
    // The slider decides the amount; without one the model keeps what it has.
    if (m_slider) Split()->SetAmount(m_slider->Value());
    const int32_t amount = Split()->Amount();
    if (m_cell1) {
        // Of a total of 30 with the slider at 10, the first cell shows 20 and the second 10.
        m_cell1->SetQuantityText(sh_uint(static_cast<uint32_t>(m_total - amount)));
        m_cell1->update();
    }
    if (m_cell2) {
        m_cell2->SetQuantityText(sh_uint(static_cast<uint32_t>(amount)));
        m_cell2->update();
    }
}

void DialogView_Splitarmy::onOk(engine::Object* sender) {
    (void)sender;
    if (!Split()) return;
    // Only here does the slider's amount reach the value word; until then it holds the starting
    // amount. Value and result are both set before Finish.
    Split()->SetValue(Split()->Amount());
    Split()->SetResult(DialogController::RESULT_YES);
    Finish();
}

Callback_SplitArmy::Callback_SplitArmy(SingleGarrisonUILayer* strip, int32_t sourceSlot, int32_t targetSlot)
    : m_strip(strip), m_source(sourceSlot), m_target(targetSlot) {}

Callback_SplitArmy::~Callback_SplitArmy() = default;

void Callback_SplitArmy::fire(DialogController* dialog) {
    const auto* split = DynamicCast<DialogController_Splitarmy>(dialog);
    if (!split) {
        LOG_WARN("vd", "a split of army slots %d and %d ended without its dialog: nothing moves", m_source, m_target);
        return;
    }
    // The result word is not looked at: an unanswered dialog hands over the starting amount, which
    // for a strip is the target's present count.
    if (m_strip) m_strip->onFinishedSplit(split->Value(), m_source, m_target);
}

std::unique_ptr<Callback> SplitArmyDlgCallback(SingleGarrisonUILayer* strip, int32_t sourceSlot, int32_t targetSlot) {
    return std::make_unique<Callback_SplitArmy>(strip, sourceSlot, targetSlot);
}

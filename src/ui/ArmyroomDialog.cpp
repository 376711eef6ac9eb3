/*
 * Fills the army room's layout and turns the player's pick into the dialog's answer. Once the
 * widgets are bound, Fill makes this view the delegate of both the army strip and the newcomer's
 * cell; their selection callbacks then unselect the other side and keep the OK button in step. The
 * choice is not stored here: onOk reads it back from the widgets and hands it to the model.
 * ClearMembers undoes the hooks before a tree is let go.
 */
#include "ui/ArmyroomDialog.h"

#include <memory>

#include "core/TextMgr.h"
#include "core/WideString.h"
#include "game/DialogManager.h"
#include "ui/CreatInfoDialog.h"
#include "ui/SplitArmyDialog.h"
#include "ui/UICommon.h"

DialogView_Armyroom::DialogView_Armyroom(DialogController_Armyroom& model)
    : LayoutDialogView(model, kLayout, {"onOk"}), m_owner(model.Owner()), m_newcomer(model.Newcomer()) {}

bool DialogView_Armyroom::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "text", m_text, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "title", m_title, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "army", m_army, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "cell", m_cell, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "btnok", m_ok, VD_LAYOUT_PLACE) ||
           LayoutDialogView::onAssignLayoutMember(name, node);
}

engine::MenuHandler DialogView_Armyroom::Handler(const std::string& name) {
    if (name == "onOk") return engine::MakeMenuHandler(&DialogView_Armyroom::onOk);
    return nullptr;
}

void DialogView_Armyroom::ClearMembers() {
    LayoutDialogView::ClearMembers();
    // The old tree's widgets must not call back into a view that has moved on.
    if (m_army) m_army->SetDelegate(nullptr);
    if (m_cell) m_cell->SetDelegate(nullptr);
    // The references go only after the delegates are cleared; once reset, the pointers are null
    // and the checks above would skip the widgets.
    m_text.Reset();
    m_title.Reset();
    m_army.Reset();
    m_cell.Reset();
    m_ok.Reset();
}

void DialogView_Armyroom::Fill() {
    if (Present(m_army.Get(), "army")) {
        m_army->SetDelegate(this);
        m_army->SetMoveAllowed(false);
        m_army->setBig(true);
        m_army->SetOwner(m_owner);
    }
    if (Present(m_text.Get(), "text"))
        m_text->SetString(
            iFormat(gTextMgr[L"MAKE_ROOM_MESSAGE"].CStr(), gTextMgr.GetCreatureName(m_newcomer.Type(), 3)).View());
    Present(m_title.Get(), "title");
    if (Present(m_cell.Get(), "cell")) {
        m_cell->SetDelegate(this);
        m_cell->SetCreature(m_newcomer.Type());
        m_cell->SetQuantityText(iFormat(L"%d", m_newcomer.Count()));
        m_cell->SetBig(true);
        m_cell->update();
    }
    Present(m_ok.Get(), "btnok");
    // A freshly filled tree has no stack chosen, so OK starts disabled and only the two selection
    // callbacks enable it.
    EnableOk(false);
}

void DialogView_Armyroom::EnableOk(bool enabled) {
    if (m_ok) m_ok->SetEnabled(enabled);
}

void DialogView_Armyroom::onGarrisonCellSelected(SingleGarrisonUILayer* strip, int index) {
    (void)strip;
    // An index of -1 means the strip has no selection. It must leave the cell alone, or a strip
    // emptied by UnselectAll could undo the newcomer's selection that caused it.
    if (index != -1 && m_cell) m_cell->unselect();
    EnableOk(index != -1);
}

void DialogView_Armyroom::onGarrisonCellCellSelected(GarrisonCellUILayer* cell, bool selected) {
    (void)cell;
    if (selected && m_army) m_army->UnselectAll();
    // Set last, so that this cell's state decides even if unselecting the strip reports -1 and
    // disables OK on the way.
    EnableOk(selected);
}

void DialogView_Armyroom::onGarrisonCellCellDoubleClicked(GarrisonCellUILayer* cell) {
    (void)cell;
    gDialogMgr.DoModal(std::make_unique<DialogController_CreatInfo>(m_newcomer));
}

void DialogView_Armyroom::onOk(engine::Object* sender) {
    (void)sender;
    if (!Model()) return;
    int32_t slot = -1;
    // The newcomer is asked first and the strip only when it is not selected. With the newcomer
    // unselected and army slot 2 chosen, slot becomes 2; with neither it stays -1 and the dialog
    // remains open.
    if (m_cell && m_cell->selected())
        slot = DialogController_Armyroom::kNewcomer;
    else if (m_army)
        slot = m_army->SelectedIndex();
    // OK is disabled until a choice; a closed army room never reports no slot.
    if (slot == -1) return;
    // The value and the result are stored before Finish, so both are in place when the dialog
    // closes.
    Model()->SetValue(slot);
    Model()->SetResult(DialogController::RESULT_YES);
    Finish();
}

void AddArmyDialogViews(DialogViews& views) {
    views.AddView<DialogController_Armyroom, DialogView_Armyroom>();
    views.AddView<DialogController_Splitarmy, DialogView_Splitarmy>();
}

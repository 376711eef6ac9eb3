/*
 * Fills and answers the dialogs about fighting guards, pursuing a fleeing stack and leaving guards
 * behind. Each view takes what it shows from its model when constructed, binds the layout's nodes
 * by name, writes into them in Fill and lets go of them in ClearMembers. An answer reaches the
 * model through Answer or the shared onOk, which set the result before calling Finish. A member
 * the layout lacks is passed over, so the rest of the dialog is still filled. AddGuardDialogViews
 * enters the views in the presenter's table.
 */
#include "ui/GuardDialogs.h"

#include "core/TextMgr.h"
#include "core/WideString.h"
#include "resources/DeviceMgr.h"
#include "ui/BattleResultView.h"
#include "ui/GarrisonCellUI.h"
#include "ui/UICommon.h"

engine::MenuHandler GuardQuestionView::Handler(const std::string& name) {
    if (name == "onYes") return engine::MakeMenuHandler(&GuardQuestionView::onYes);
    if (name == "onNo") return engine::MakeMenuHandler(&GuardQuestionView::onNo);
    if (name == "onAuto") return engine::MakeMenuHandler(&GuardQuestionView::onAuto);
    return nullptr;
}

void GuardQuestionView::Answer(int32_t result) {
    // The model is gone once the dialog has closed, so a late second tap does nothing. The result
    // is set before Finish because the callbacks fire during the closing.
    if (!Model()) return;
    Model()->SetResult(result);
    Finish();
}

// ---- Fight the guards

DialogView_Fightguard::DialogView_Fightguard(DialogController_Fightguard& model)
    : GuardQuestionView(model, kLayout), m_titleText(model.Title()), m_guard(model.Guard()) {}

bool DialogView_Fightguard::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    // Own names are tried before the base class, since DialogViewController takes every name it is
    // offered; asking the base first could leave these members unbound.
    return BindLayoutMember(name, node, "title", m_title, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "text1", m_text1, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "text2", m_text2, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "guard", m_guardStrip, VD_LAYOUT_PLACE) ||
           GuardQuestionView::onAssignLayoutMember(name, node);
}

void DialogView_Fightguard::ClearMembers() {
    GuardQuestionView::ClearMembers();
    m_title.Reset();
    m_text1.Reset();
    m_text2.Reset();
    m_guardStrip.Reset();
}

void DialogView_Fightguard::Fill() {
    if (Present(m_guardStrip.Get(), "guard")) {
        // Creature sprites whatever the hero's vision: the guards stand in plain sight.
        m_guardStrip->SetDisplayStyle(GarrisonCellUILayer::DS_UNIT);
        if (!gDeviceMgr.IsRetina()) m_guardStrip->setCellsScale(0.5f);
        m_guardStrip->SetOwner(m_guard);
    }
    if (Present(m_title.Get(), "title")) m_title->SetString(m_titleText.View());
    // The title also fills the guarded-by text, so heading and sentence carry the same wording.
    if (Present(m_text1.Get(), "text1"))
        m_text1->SetString(iFormat(gTextMgr[L"OBJ_GUARDED_BY"].CStr(), m_titleText).View());
    if (Present(m_text2.Get(), "text2")) m_text2->SetString(iFormat(gTextMgr[L"FIGHT_GUARD_QUESTION"].CStr()).View());
}

// ---- Pursue a fleeing stack

DialogView_Pursue::DialogView_Pursue(DialogController_Pursue& model)
    : GuardQuestionView(model, kLayout), m_fleeing(model.Fleeing()) {}

bool DialogView_Pursue::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "text", m_text, VD_LAYOUT_PLACE) ||
           GuardQuestionView::onAssignLayoutMember(name, node);
}

void DialogView_Pursue::ClearMembers() {
    GuardQuestionView::ClearMembers();
    m_text.Reset();
}

iWideString DialogView_Pursue::EscapeMessage(CREATURE_TYPE creature) {
    // The second form ("CREATURE_<id>_F2") names many of them.
    return iFormat(gTextMgr[L"CREAT_ESCAPE_MESSAGE"].CStr(), gTextMgr.GetCreatureName(creature, 2));
}

void DialogView_Pursue::Fill() {
    if (Present(m_text.Get(), "text")) m_text->SetString(EscapeMessage(m_fleeing.Type()).View());
}

// ---- Leave guards in a construction

DialogView_Leaveguards::DialogView_Leaveguards(DialogController_Leaveguards& model)
    : LayoutDialogView(model, kLayout, {"onOk"}), m_hero(model.Hero()), m_guard(model.Guard()) {}

bool DialogView_Leaveguards::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "text", m_text, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "title", m_title, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "army1", m_army1, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "army2", m_army2, VD_LAYOUT_PLACE) ||
           LayoutDialogView::onAssignLayoutMember(name, node);
}

engine::MenuHandler DialogView_Leaveguards::Handler(const std::string& name) {
    if (name == "onOk") return engine::MakeMenuHandler(&DialogViewController::onOk);
    return nullptr;
}

void DialogView_Leaveguards::ClearMembers() {
    LayoutDialogView::ClearMembers();
    // The old tree's strips must not call back into a view that has moved on.
    for (SingleGarrisonUILayer* strip : {m_army1.Get(), m_army2.Get()})
        if (strip) {
            // Done before the resets below, which drop this view's references to the strips. The
            // partner link goes too, so neither strip is left pointing at the other.
            strip->SetDelegate(nullptr);
            strip->SetPartner(nullptr);
        }
    m_text.Reset();
    m_title.Reset();
    m_army1.Reset();
    m_army2.Reset();
}

void DialogView_Leaveguards::Fill() {
    // Called for the check alone: both texts stay as the layout wrote them.
    Present(m_text.Get(), "text");
    Present(m_title.Get(), "title");
    // Both looked up, so a layout missing both says so twice.
    const bool first = Present(m_army1.Get(), "army1");
    const bool second = Present(m_army2.Get(), "army2");
    const bool both = first && second;
    // Each row gives a strip, the strip opposite and the army it shows. With only army2 in the
    // layout, the first row is skipped and the second gets m_guard and a null partner.
    const struct {
        SingleGarrisonUILayer* strip;
        SingleGarrisonUILayer* partner;
        iArmyOwner* owner;
    } sides[] = {{m_army1.Get(), m_army2.Get(), m_hero}, {m_army2.Get(), m_army1.Get(), m_guard}};
    for (const auto& side : sides) {
        if (!side.strip) continue;
        // The strip can call back into this view from here on, until ClearMembers takes the
        // pointer back.
        side.strip->SetDelegate(this);
        side.strip->SetMoveAllowed(true);
        side.strip->setBig(true);
        side.strip->SetPartner(both ? side.partner : nullptr);
        side.strip->SetOwner(side.owner);
    }
}

// Call this before such dialogs can open: a model without a row is closed unanswered by the
// presenter. Calling it again only replaces the rows.
void AddGuardDialogViews(DialogViews& views) {
    views.AddView<DialogController_Fightguard, DialogView_Fightguard>();
    views.AddView<DialogController_Pursue, DialogView_Pursue>();
    views.AddView<DialogController_Leaveguards, DialogView_Leaveguards>();
    views.AddView<DialogController_BattleResult, DialogView_BattleResult>();
}

// The view of the army room (DialogController_Armyroom): a stack joins a hero whose
// six slots are all taken, and the player picks the stack to give up, one of the
// army's or the newcomer. Loaded from "dialog/dialog-armyroom": "text" and "title"
// (labels), "army" (the hero's army strip, taps only select), "cell" (the newcomer's
// cell), "btnok" (the OK button; selector "onOk").
//
// OK stays disabled until a stack is chosen; it closes with result 1 and the value
// word 6 for the newcomer or the army slot chosen. Choosing one side unselects the
// other. A double tap on the newcomer shows it in the creature information screen; one
// on an army stack shows that stack, with nothing to dismiss or split. Taps outside do
// nothing.
#pragma once

#include <string>

#include "game/Dialogs.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "ui/DialogViews.h"
#include "ui/GarrisonCellUI.h"
#include "ui/LayoutDialogView.h"
#include "ui/SingleGarrisonUI.h"
#include "world/Army.h"

class iArmyOwner;

class DialogView_Armyroom : public LayoutDialogView, public GarrisonDelegate, public GarrisonCellDelegate {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-armyroom";

    explicit DialogView_Armyroom(DialogController_Armyroom& model);

    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    // Result 1, the chosen slot in the value word; close. Nothing before a choice.
    void onOk(engine::Object* sender);

    // The army strip's selection.
    void onGarrisonCellSelected(SingleGarrisonUILayer* strip, int index) override;
    void onGarrisonTavern(SingleGarrisonUILayer* strip) override { (void)strip; }
    void onGarrisonHero(SingleGarrisonUILayer* strip) override { (void)strip; }
    void onGarrisonCastle(SingleGarrisonUILayer* strip) override { (void)strip; }

    // The newcomer's cell.
    void onGarrisonCellCellClicked(GarrisonCellUILayer* cell) override { (void)cell; }
    void onGarrisonCellCellDoubleClicked(GarrisonCellUILayer* cell) override;
    void onGarrisonCellCellSelected(GarrisonCellUILayer* cell, bool selected) override;
    void onGarrisonCellCellMouseEntered(GarrisonCellUILayer* cell) override { (void)cell; }
    void onGarrisonCellCellMouseLeft(GarrisonCellUILayer* cell) override { (void)cell; }

    engine::LabelBMFont* TextLabel() const { return m_text.Get(); }
    engine::LabelBMFont* TitleLabel() const { return m_title.Get(); }
    SingleGarrisonUILayer* Army() const { return m_army.Get(); }
    GarrisonCellUILayer* NewcomerCell() const { return m_cell.Get(); }
    engine::MenuItem* OkButton() const { return m_ok.Get(); }

protected:
    engine::MenuHandler Handler(const std::string& name) override;
    void ClearMembers() override;
    void Fill() override;

private:
    void EnableOk(bool enabled);

    iArmyOwner* m_owner;
    iCreatGroup m_newcomer;
    engine::RefPtr<engine::LabelBMFont> m_text;
    engine::RefPtr<engine::LabelBMFont> m_title;
    engine::RefPtr<SingleGarrisonUILayer> m_army;
    engine::RefPtr<GarrisonCellUILayer> m_cell;
    engine::RefPtr<engine::MenuItem> m_ok;
};

// The army room's and the split dialog's rows of the dialog presenter. The creature
// information screen they open has its row in src/screens (AddCreatInfoScreenView).
void AddArmyDialogViews(DialogViews& views);

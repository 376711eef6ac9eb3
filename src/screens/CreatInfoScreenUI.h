// The creature information screen: the view of DialogController_CreatInfo
// (src/ui/CreatInfoDialog.h). The layout "dialog/dialog-creatureinfo" has a creature
// information panel as its root, which the screen fills and shows as its own root;
// "dismissbtn" and "splitbtn" (optional) are its buttons, with the selectors
// "onExit", "onDismiss" and "onSplit".
//
// - Dismiss is enabled when the opener allows it and the army holds another stack
//   (the last stack of an army cannot go); it asks first, and a yes empties the slot
//   and closes the screen.
// - Split is enabled for a stack of an army with more than one creature and a free
//   slot; the split dialog's amount goes into the first free slot (the whole stack
//   moves there), then the screen closes. An amount of 0 changes nothing.
// - Exit closes the screen; the opener's callback runs (a strip redraws itself).
#pragma once

#include <string>

#include "game/Dialogs.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/Node.h"
#include "platform/engine/RefPtr.h"
#include "ui/CreatInfoDialog.h"
#include "ui/CreatInfoUI.h"
#include "ui/Dialog.h"
#include "ui/DialogViews.h"

class CreatInfoScreenUIController : public DialogViewController {
public:
    static constexpr const wchar_t* kLayout = L"dialog/dialog-creatureinfo";

    explicit CreatInfoScreenUIController(DialogController_CreatInfo& model);

    // The panel of the layout, filled; an empty dialog root when the layout is missing
    // (the screen then closes unanswered).
    engine::RefPtr<engine::Layer> ReloadNode() override;
    void Cleanup() override { ClearMembers(); }
    bool onAssignLayoutMember(const std::string& name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuSelector(const std::string& name) override;

    void onExitPressed(engine::Object* sender);
    void onDismiss(engine::Object* sender);
    void onDismissCnfrm(DialogController* question);
    void onSplit(engine::Object* sender);
    void onSplitFinished(DialogController* split);

    CreatInfoUILayer* Panel() const { return m_panel.Get(); }
    engine::MenuItem* DismissButton() const { return m_dismiss.Get(); }
    engine::MenuItem* SplitButton() const { return m_split.Get(); }

private:
    void ClearMembers();
    iCreatGroup Group() const;
    // Stacks in the owner's army.
    int Stacks() const;

    iArmyOwner* m_owner;
    int32_t m_slot;
    bool m_dismissAllowed;
    iCreatGroup m_group;
    engine::RefPtr<CreatInfoUILayer> m_panel;
    engine::RefPtr<engine::MenuItem> m_dismiss;
    engine::RefPtr<engine::MenuItem> m_split;
};

// The screen's row of the dialog presenter.
void AddCreatInfoScreenView(DialogViews& views);

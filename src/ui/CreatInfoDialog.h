// The model of the creature information screen (src/screens/CreatInfoScreenUI.h): a
// dialog of the presentation that shows one stack and, for a stack of an army,
// offers to dismiss it or split it into a free slot of the same army. An army strip
// opens it on a double tap, the army room for its newcomer:
//
//   gDialogMgr.DoModal(std::make_unique<DialogController_CreatInfo>(owner, slot, dismissAllowed),
//                      MakeTargetCallback(strip, &SingleGarrisonUILayer::onCreatInfoClosed));
//   gDialogMgr.DoModal(std::make_unique<DialogController_CreatInfo>(iCreatGroup(type, count)));
//
// The army owner must outlive the dialog. The result and value words are not used.
#pragma once

#include <cstdint>

#include "core/WideString.h"
#include "game/Dialogs.h"
#include "world/Army.h"

class iArmyOwner;

class DialogController_CreatInfo : public DialogController {
public:
    IMPLEMENT_TYPE_AWARE(DialogController_CreatInfo)
    // Slot 0 .. 5 of the owner's army.
    DialogController_CreatInfo(iArmyOwner* owner, int32_t slot, bool dismissAllowed)
        : m_owner(owner), m_slot(owner ? slot : -1), m_dismissAllowed(dismissAllowed) {}
    // A stack of no army: nothing can be done with it.
    explicit DialogController_CreatInfo(const iCreatGroup& group) : m_group(group) {}

    iArmyOwner* Owner() const { return m_owner; }
    // -1 without an owner.
    int32_t Slot() const { return m_slot; }
    bool DismissAllowed() const { return m_dismissAllowed; }
    // The stack shown: the owner's slot, or the stack given.
    iCreatGroup Group() const;
    iWideString Describe() const override;

private:
    iArmyOwner* m_owner = nullptr;
    int32_t m_slot = -1;
    bool m_dismissAllowed = false;
    iCreatGroup m_group;
};

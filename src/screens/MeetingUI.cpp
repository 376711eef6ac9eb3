/*
 * Shows two heroes side by side in one modal dialog. OpenMeetingScreen hands a dialog holding both
 * heroes to the dialog manager, and AddMeetingScreenView ties that dialog type to its view.
 * ReloadNode builds the view: it lets go of the old widgets, loads the layout, which binds the new
 * ones by name, and then has Fill link each side to its hero, if there is one, and to the other
 * side.
 */
#include "screens/MeetingUI.h"

#include <memory>

#include "core/Log.h"
#include "game/DialogManager.h"
#include "ui/ResourceNaming.h"
#include "ui/UICommon.h"
#include "world/Hero.h"

iWideString DialogController_Meeting::Describe() const {
    return iFormat(L"meeting of %s and %s", m_left ? m_left->Name() : iWideString(L"nobody"),
                   m_right ? m_right->Name() : iWideString(L"nobody"));
}

void MeetingUIController::ClearMembers() {
    // Widgets of an old tree must not report to a screen that has moved on.
    for (Side& side : m_sides) {
        if (side.backpack) side.backpack->delegate = nullptr;
        if (side.garrison) side.garrison->SetPartner(nullptr);
        side = Side{};
    }
    m_root.Reset();
}

// The first binder that claims the name ends the chain; other names go on to the base class. Index
// 0 is the left side and 1 the right, the order Fill relies on when it pairs sides with heroes.
bool MeetingUIController::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    return BindLayoutMember(name, node, "leftheroinfo", m_sides[0].info, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "rightheroinfo", m_sides[1].info, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "leftbackpack", m_sides[0].backpack, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "rightbackpack", m_sides[1].backpack, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "leftgarrison", m_sides[0].garrison, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "rightgarrison", m_sides[1].garrison, VD_LAYOUT_PLACE) ||
           DialogViewController::onAssignLayoutMember(name, node);
}

engine::MenuHandler MeetingUIController::onResolveMenuSelector(const std::string& name) {
    if (name == "onExit") return engine::MakeMenuHandler(&MeetingUIController::onExit);
    return nullptr;
}

engine::RefPtr<engine::Layer> MeetingUIController::ReloadNode() {
    engine::RefPtr<engine::Layer> root = DialogViewController::ReloadNode();
    // Must come before the load: loading binds the new widgets into m_sides, and clearing
    // afterwards would drop them.
    ClearMembers();
    const iWideString path = constructLayoutName(iWideString(kLayout), true, false, true);
    engine::RefPtr<engine::Node> loaded = LoadNodeFromLayout(path, this);
    if (!loaded) {
        LOG_ERROR("vd", "the meeting screen's layout %s is missing: the screen closes", path);
        // The root still goes back to the caller, so closing is put off until later.
        CloseUnansweredLater();
        return root;
    }
    m_root = loaded;
    Fill();
    root->AddChild(loaded.Get());
    const engine::Size& rootSize = root->GetContentSize();
    const engine::Size& size = loaded->GetContentSize();
    // Centres the layout: in a root of 1000 by 700, a layout of 600 by 500 lands at (200, 100).
    loaded->SetPosition(
        engine::Point{rootSize.width * 0.5f - size.width * 0.5f, rootSize.height * 0.5f - size.height * 0.5f});
    return root;
}

void MeetingUIController::Fill() {
    iHero* heroes[2] = {m_left, m_right};
    for (int i = 0; i < 2; ++i) {
        Side& side = m_sides[i];
        Side& other = m_sides[1 - i];
        iHero* hero = heroes[i];
        if (!hero) continue;
        if (side.info) side.info->updateHero(hero, iMineralSet());
        if (side.backpack) {
            side.backpack->delegate = this;
            // Emptied first, so that filling the same widget again leaves it at most one receiver,
            // the other backpack.
            side.backpack->receivers.clear();
            if (other.backpack) side.backpack->receivers.push_back(other.backpack.Get());
            side.backpack->updateCtr(hero->Artifacts().BackPack());
        }
        if (side.garrison) {
            side.garrison->SetOwner(hero);
            side.garrison->SetPartner(other.garrison.Get());
        }
    }
}

void AddMeetingScreenView(DialogViews& views) {
    views.AddView<DialogController_Meeting, MeetingUIController>();
}

void OpenMeetingScreen(iHero* left, iHero* right) {
    gDialogMgr.DoModal(std::make_unique<DialogController_Meeting>(left, right));
}

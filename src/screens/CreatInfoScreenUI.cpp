/*
 * Shows one stack of creatures and lets the player dismiss or split it. The stack is read through
 * Group(), live from the army when there is an owner and otherwise from the copy the model gave,
 * so the dialog answers work on the army as it is at that moment. ReloadNode builds the panel and
 * sets the buttons; onDismiss and onSplit open a dialog whose answer returns to onDismissCnfrm or
 * onSplitFinished, where the army changes and the screen closes.
 */
#include "screens/CreatInfoScreenUI.h"

#include <algorithm>
#include <memory>

#include "core/Log.h"
#include "core/TextMgr.h"
#include "core/WideString.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"
#include "resources/SpriteMgr.h"
#include "resources/UnitCache.h"
#include "ui/ResourceNaming.h"
#include "ui/SplitArmyDialog.h"
#include "ui/TargetCallback.h"
#include "ui/UICommon.h"
#include "world/ArmyOwner.h"

namespace {

// The standing picture of a creature as a question's icon: its frame's name and the
// offset at which screens place it.
struct CreatureIcon {
    iWideString frame;
    iPoint offset;
};

// Three cases leave the icon at its defaults: no unit cache, no sprites for the current scale, or
// no standing sprite for the creature. onDismiss passes the result on without a check, so the
// question is asked in those cases too.
CreatureIcon IconOf(CREATURE_TYPE creature) {
    CreatureIcon icon;
    const UnitCache* cache = UnitCache::cache();
    const RESOLUTION_SCALE scale = gResolutionMgr.CurrentScale();
    if (!cache || !cache->HasScale(scale)) return icon;
    const int32_t id = cache->getSpriteId(creature, CFT_STAY, scale, 0);
    if (id < 0) return icon;
    // The sign has to be tested before this cast: an id of -1 would turn into 4294967295 and pass
    // for a real sprite.
    const auto sprite = static_cast<uint32_t>(id);
    icon.frame = gSpriteMgr.getName(sprite);
    const engine::Point anchor = gSpriteMgr.getAnchor(sprite, iSpriteMgr::FOR_INTERFACE);
    icon.offset = iPoint(static_cast<int32_t>(anchor.x), static_cast<int32_t>(anchor.y));
    return icon;
}

}  // namespace

// m_owner is a plain pointer that this class does not own, so the army's owner must outlive the
// screen. m_group matters only when m_owner is null.
CreatInfoScreenUIController::CreatInfoScreenUIController(DialogController_CreatInfo& model)
    : DialogViewController(model),
      m_owner(model.Owner()),
      m_slot(model.Slot()),
      m_dismissAllowed(model.DismissAllowed()),
      m_group(model.Group()) {}

iCreatGroup CreatInfoScreenUIController::Group() const {
    if (!m_owner) return m_group;
    // The signed slot is checked before it becomes an unsigned index; one out of range yields a
    // default group instead of a read outside the army.
    if (m_slot < 0 || m_slot >= static_cast<int32_t>(iArmy::SLOTS)) return iCreatGroup();
    return m_owner->Army()[static_cast<uint32_t>(m_slot)];
}

// Without an owner the count is 0, which keeps Dismiss disabled in ReloadNode.
int CreatInfoScreenUIController::Stacks() const {
    int stacks = 0;
    if (m_owner)
        for (uint32_t i = 0; i < iArmy::SLOTS; ++i)
            if (m_owner->Army()[i].IsValid()) ++stacks;
    return stacks;
}

void CreatInfoScreenUIController::ClearMembers() {
    m_panel.Reset();
    m_dismiss.Reset();
    m_split.Reset();
}

engine::RefPtr<engine::Layer> CreatInfoScreenUIController::ReloadNode() {
    // Old references go first because loading the layout binds the new buttons through
    // onAssignLayoutMember; clearing afterwards would drop them.
    ClearMembers();
    const iWideString path = constructLayoutName(iWideString(kLayout), true, false, true);
    engine::RefPtr<engine::Node> root = LoadNodeFromLayout(path, this);
    auto* panel = dynamic_cast<CreatInfoUILayer*>(root.Get());
    if (!panel) {
        if (root) LOG_ERROR("vd", "the layout %s has no creature panel at its root", path);
        LOG_ERROR("vd", "the creature information screen cannot be shown: it closes unanswered");
        CloseUnansweredLater();
        return DialogViewController::ReloadNode();
    }
    m_panel = engine::RefPtr<CreatInfoUILayer>(panel);
    const iCreatGroup group = Group();
    panel->SetHero(m_owner ? m_owner->GetArmyOwnerHero() : nullptr);
    panel->SetCreature(group.Type(), group.Count());
    panel->SetComparison(CREAT_UNKNOWN);
    panel->SetBattleStack(nullptr);
    panel->update();
    const int stacks = Stacks();
    if (m_dismiss) m_dismiss->SetEnabled(m_dismissAllowed && stacks > 1);
    if (m_split) m_split->SetEnabled(m_owner && group.Count() > 1 && stacks < static_cast<int>(iArmy::SLOTS));
    return m_panel;
}

bool CreatInfoScreenUIController::onAssignLayoutMember(const std::string& name, engine::Node* node) {
    engine::RefPtr<CreatInfoUILayer> named;
    // The name is accepted into a local reference that is dropped on return; m_panel is set from
    // the layout's root in ReloadNode instead.
    if (BindLayoutMember(name, node, "creatinfo", named, VD_LAYOUT_PLACE)) return true;
    return BindLayoutMember(name, node, "dismissbtn", m_dismiss, VD_LAYOUT_PLACE) ||
           BindLayoutMember(name, node, "splitbtn", m_split, VD_LAYOUT_PLACE) ||
           DialogViewController::onAssignLayoutMember(name, node);
}

engine::MenuHandler CreatInfoScreenUIController::onResolveMenuSelector(const std::string& name) {
    if (name == "onExit") return engine::MakeMenuHandler(&CreatInfoScreenUIController::onExitPressed);
    if (name == "onDismiss") return engine::MakeMenuHandler(&CreatInfoScreenUIController::onDismiss);
    if (name == "onSplit") return engine::MakeMenuHandler(&CreatInfoScreenUIController::onSplit);
    return nullptr;
}

void CreatInfoScreenUIController::onExitPressed(engine::Object* sender) {
    (void)sender;
    Finish();
}

void CreatInfoScreenUIController::onDismiss(engine::Object* sender) {
    (void)sender;
    const iCreatGroup group = Group();
    const CreatureIcon icon = IconOf(group.Type());
    DoModal(std::make_unique<DialogController_YesNo>(gTextMgr[L"CREAT_DISMISS"], gTextMgr[L"MSG_QDISMISS"], icon.frame,
                                                     iFormat(L"%d", group.Count()), icon.offset,
                                                     gDeviceMgr.IsRetina() ? -1.0f : 1.0f),
            this, &CreatInfoScreenUIController::onDismissCnfrm);
}

void CreatInfoScreenUIController::onDismissCnfrm(DialogController* question) {
    // Any result but yes leaves the army and the screen as they are.
    if (!m_owner || !question || question->Result() != DialogController::RESULT_YES) return;
    m_owner->ResetArmyGroup(m_slot);
    Finish();
}

void CreatInfoScreenUIController::onSplit(engine::Object* sender) {
    (void)sender;
    if (!m_owner) return;
    const iCreatGroup group = Group();
    DoModal(std::make_unique<DialogController_Splitarmy>(group.Type(), group.Count(), 0), this,
            &CreatInfoScreenUIController::onSplitFinished);
}

void CreatInfoScreenUIController::onSplitFinished(DialogController* split) {
    const auto* answer = DynamicCast<DialogController_Splitarmy>(split);
    if (!m_owner || !answer || answer->Value() <= 0) return;
    const iCreatGroup group = Group();
    // The slot is read again after the dialog and must still hold the creature that was being
    // split, or the answer is ignored.
    if (!group.IsValid() || group.Type() != answer->Creature()) return;
    // The amount is capped by what the slot holds now. Of 10 creatures, an answer of 4 moves 4 and
    // leaves 6, while 12 is cut to 10 and takes the branch that empties the slot.
    const int32_t amount = std::min(answer->Value(), group.Count());
    // The stack shrinks only once its part stands in a free slot: nobody is lost.
    if (!m_owner->PushGroupToArmy(group.Type(), amount)) {
        LOG_WARN("vd", "no free army slot for %d split creatures: the stack stays whole", amount);
        return;
    }
    if (amount < group.Count())
        m_owner->SetArmyGroupCount(m_slot, group.Count() - amount);
    else
        m_owner->ResetArmyGroup(m_slot);
    Finish();
}

void AddCreatInfoScreenView(DialogViews& views) {
    views.AddView<DialogController_CreatInfo, CreatInfoScreenUIController>();
}

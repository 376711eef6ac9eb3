/*
 * Carries out the follow-up actions that wait for a dialog to close. CallbackMgr builds the
 * callback objects, Fire consumes one and calls its fire override, and the override passes the
 * stored arguments and the closed dialog to a giver, item, event or hero. Targets are held as
 * plain pointers and tested for null only, so they have to stay alive until the callback fires.
 * Follow-up callbacks, in contrast, are owned and move along with the action.
 */
#include "game/Callback.h"

#include "core/Log.h"
#include "game/Dialogs.h"
#include "objects/MapEvent.h"
#include "objects/MapItem.h"
#include "objects/RewardGiver.h"
#include "world/Hero.h"

CallbackMgr gCallbackMgr;

void Callback::fire(DialogController* dialog) {
    // Calling an empty std::function throws, so this test is what lets a default-built callback do
    // nothing.
    if (m_handler) m_handler(dialog);
}

// The callback is taken by value, so it is destroyed when the call is over, even if fire throws.
void Fire(std::unique_ptr<Callback> callback, DialogController* dialog) {
    if (callback) callback->fire(dialog);
}

void Callback_Sequence::fire(DialogController* dialog) {
    // Each part is moved out before it runs, so the first is already freed when the second starts,
    // and firing the sequence again would find two null parts.
    Fire(std::move(m_first), dialog);
    Fire(std::move(m_second), dialog);
}

void Callback_Reward::fire(DialogController* dialog) {
    if (m_giver) m_giver->Callback(m_hero, m_interactive, m_carried, dialog);
}

void Callback_RewardFinalize::fire(DialogController* dialog) {
    (void)dialog;
    // The list may already be empty when this fires, so it is tested before its first entry is
    // removed.
    if (m_giver && !m_giver->PendingRewards().IsEmpty()) m_giver->PendingRewards().RemoveAt(0);
}

void Callback_MapItem::fire(DialogController* dialog) {
    if (!m_item) return;
    if (m_generic) {
        // The qualified name turns off virtual dispatch: iMapItem's own Callback runs even when
        // the item's class overrides it. The other branch calls the override.
        m_item->iMapItem::Callback(m_hero, m_interactive, m_firstTouch, dialog);
    } else {
        m_item->Callback(m_hero, m_interactive, m_firstTouch, dialog);
    }
}

void Callback_MapEvent::fire(DialogController* dialog) {
    if (m_event) m_event->Callback(m_hero, m_interactive, m_firstTouch, dialog);
}

std::unique_ptr<Callback> CallbackMgr::MapItemGenericDlgCallback(iMapItem* item, iHero* hero, bool interactive,
                                                                 bool firstTouch) const {
    return std::make_unique<Callback_MapItem>(item, hero, interactive, firstTouch, true);
}

std::unique_ptr<Callback> CallbackMgr::MapItemDlgCallback(iMapItem* item, iHero* hero, bool interactive,
                                                          bool firstTouch) const {
    return std::make_unique<Callback_MapItem>(item, hero, interactive, firstTouch, false);
}

std::unique_ptr<Callback> CallbackMgr::MapEventDlgCallback(iMapEvent* event, iHero* hero, bool interactive,
                                                           bool firstTouch) const {
    return std::make_unique<Callback_MapEvent>(event, hero, interactive, firstTouch);
}

std::unique_ptr<Callback> CallbackMgr::RewardDlgCallback(RewardGiver* giver, iHero* hero, bool interactive,
                                                         bool carried) const {
    return std::make_unique<Callback_Reward>(giver, hero, interactive, carried);
}

std::unique_ptr<Callback> CallbackMgr::RewardFinalizeDlgCallback(RewardGiver* giver, iHero* hero, bool interactive,
                                                                 bool carried) const {
    (void)hero;
    (void)interactive;
    (void)carried;
    return std::make_unique<Callback_RewardFinalize>(giver);
}

std::unique_ptr<Callback> CallbackMgr::CallbackSequence(std::unique_ptr<Callback> first,
                                                        std::unique_ptr<Callback> second) const {
    // Either part may be null, since Fire skips a null callback.
    return std::make_unique<Callback_Sequence>(std::move(first), std::move(second));
}

std::unique_ptr<Callback> CallbackMgr::UniversalCallback(DialogController* dialog) const {
    // The lambda keeps the dialog given here and ignores the one it is fired with, so the captured
    // dialog must still exist at that time.
    return std::make_unique<Callback>([dialog](DialogController*) {
        if (dialog) dialog->ExecuteCallbacks();
    });
}

void Callback_HeroArmyroom::fire(DialogController* dialog) {
    int32_t slot = DialogController_Armyroom::kNewcomer;
    if (dialog) {
        slot = dialog->Value();
    } else {
        LOG_WARN("vd", "army-room answer without its dialog: the newcomer is given up");
    }
    if (m_hero) m_hero->OnArmyroomCallback(slot, m_group);
}

void Callback_HeroNewLevel::fire(DialogController* dialog) {
    const int32_t choice = dialog ? dialog->Value() : -2;
    int32_t skill = SECSK_NONE;
    if (choice == 0) {
        skill = m_info.first;
    } else if (choice == 1) {
        skill = m_info.second;
    } else if (choice != -1) {
        LOG_WARN("vd", "level-up answer %d %s: no skill chosen", choice,
                 dialog ? "names no offer" : "without its dialog");
    }
    // The follow-up is not fired here: its ownership passes to the hero together with the skill.
    if (m_hero) m_hero->OnNewLevelCallback(static_cast<SECONDARY_SKILLS>(skill), std::move(m_next));
}

std::unique_ptr<Callback> CallbackMgr::HeroArmyroomDlgCallback(iHero* hero, const iCreatGroup& group) const {
    // The callback stores its own copy of the group, so the caller's group need not last until the
    // dialog closes.
    return std::make_unique<Callback_HeroArmyroom>(hero, group);
}

std::unique_ptr<Callback> CallbackMgr::HeroNewLevelDlgCallback(iHero* hero, const iNewLevelInfo& info,
                                                               std::unique_ptr<Callback> next) const {
    return std::make_unique<Callback_HeroNewLevel>(hero, info, std::move(next));
}

/*
 * Fires an invisible trigger for a hero: it tests the requirements, starts a battle while guards
 * stand, then gives the rewards and asks the world to remove the event. Activate picks the first
 * step and Callback carries on from m_step, so that member links the dialogs, the battle and the
 * reward handling and must be set before a callback is handed over. After a won battle Activate
 * runs again with firstTouch false, finds no guards standing and goes on to the rewards.
 */
#include "objects/MapEvent.h"

#include "battle/BattleInfo.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/TextMgr.h"
#include "core/XmlBuilder.h"
#include "game/Callback.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "game/Game.h"
#include "objects/CnstVisitTerms.h"
#include "world/Hero.h"

iMapEvent::iMapEvent(const iPoint& pos) : iBaseMapObject(pos, false) {}

iMapEvent::~iMapEvent() = default;

bool iMapEvent::IsMeantFor(PLAYER_ID player) const {
    // Compared unsigned, so no id shifts the mask by a negative or too large amount.
    const uint32_t bit = static_cast<uint32_t>(player);
    // With mask 5 the players 0 and 2 pass and player 1 does not. An id of -1 turns into
    // 4294967295 and fails the range test before the shift is made.
    return bit < 32 && (m_playerMask & (1u << bit)) != 0;
}

bool iMapEvent::IsTriggeredBy(PLAYER_TYPE type) const {
    if (type == PT_HUMAN) return (m_flags & kHumanFlag) != 0;
    if (type == PT_COMPUTER) return (m_flags & kComputerFlag) != 0;
    return false;
}

// The four texts share one type, so swapped arguments would still compile; fail comes before
// attack here.
void iMapEvent::SetMessages(const iWideString& caption, const iWideString& reward, const iWideString& fail,
                            const iWideString& attack) {
    m_caption = caption;
    m_rewardMsg = reward;
    m_failMsg = fail;
    m_attackMsg = attack;
}

// ---- The firing ------------------------------------------------------------------------------

void iMapEvent::Activate(iHero* hero, bool interactive, bool firstTouch) {
    if (!hero || !hero->Owner()) {
        LOG_WARN("vd", "map event at (%d,%d): firing for %s refused", m_Pos.x, m_Pos.y,
                 hero ? "a hero of no player" : "no hero");
        return;
    }
    const iGameWorld& world = Game().World();
    // Callback does nothing in STEP_NONE, which is how the fail text below can carry a callback
    // and still end the firing.
    m_step = STEP_NONE;
    if (!hero->MeetsReqs(m_reqs)) {
        // The event stays for the next trigger; the fail text leads nowhere.
        if (interactive && firstTouch && !m_failMsg.Empty()) {
            gDialogMgr.DoModal(
                std::make_unique<DialogController_Text>(iWideString(), world.GetText(TET_MEVENT_RFAILMSG, this)),
                gCallbackMgr.MapEventDlgCallback(this, hero, true, true));
            hero->StopMoving();
        }
        return;
    }
    // Guards come before rewards. When no dialog is due, as for a computer player or on a later
    // touch, Fire gets the callback directly and the battle starts without a question.
    if (iCnstVisitTerms::GuardStands(m_Army)) {
        m_step = STEP_BATTLE;
        std::unique_ptr<::Callback> next = gCallbackMgr.MapEventDlgCallback(this, hero, interactive, firstTouch);
        if (interactive && firstTouch) {
            const iWideString text =
                m_attackMsg.Empty() ? gTextMgr[L"MSG_MAPEVENT_ATTACK"] : world.GetText(TET_MEVENT_ATTMSG, this);
            gDialogMgr.DoModal(std::make_unique<DialogController_Text>(iWideString(), text), std::move(next));
            hero->StopMoving();
            return;
        }
        Fire(std::move(next), nullptr);
        return;
    }
    m_step = STEP_REWARDS;
    // An attack text without standing guards still gets its dialog, and the rewards wait for its
    // callback. With firstTouch false it is skipped, so it does not come up a second time after a
    // battle.
    if (interactive && firstTouch && !m_attackMsg.Empty()) {
        gDialogMgr.DoModal(
            std::make_unique<DialogController_Text>(iWideString(), world.GetText(TET_MEVENT_ATTMSG, this)),
            gCallbackMgr.MapEventDlgCallback(this, hero, true, true));
        hero->StopMoving();
        return;
    }
    Callback(hero, interactive, firstTouch, nullptr);
}

void iMapEvent::Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) {
    (void)dialog;
    if (!hero || !hero->Owner()) return;
    switch (m_step) {
        case STEP_BATTLE:
            StepBattle(hero);
            break;
        case STEP_REWARDS:
            StepRewards(hero, interactive, firstTouch);
            break;
        case STEP_FINALIZE:
            StepFinalize(hero, interactive, firstTouch);
            break;
        default:
            break;
    }
}

void iMapEvent::StepBattle(iHero* hero) {
    const iPoint pos = hero->Pos();
    const iGameWorld& world = Game().World();
    const SURF_TYPE surface =
        world.IsValidPos(pos.x, pos.y) ? world.GetAt(pos.x, pos.y).Surf(iCell::TOP_LEFT) : SURF_NONE;
    // The third argument is the sum of the hero's coordinates, so one cell gives the same number
    // each time: (12, 7) gives 19.
    Game().BeginBattle(iBattleInfo(hero, this), surface, pos.x + pos.y, false);
    hero->StopMoving();
}

void iMapEvent::StepRewards(iHero* hero, bool interactive, bool firstTouch) {
    iGameWorld& world = Game().World();
    if (!m_rewards.IsEmpty()) {
        // Set before ReceiveRewards, whose callback comes back through Callback; with STEP_REWARDS
        // still set the rewards would be handed out again.
        m_step = STEP_FINALIZE;
        hero->ReceiveRewards(m_rewards, m_pendingRewards, interactive, iWideString(),
                             world.GetText(TET_MEVENT_REWMSG, this),
                             gCallbackMgr.RewardDlgCallback(this, hero, interactive, firstTouch));
        return;
    }
    // With no rewards there is nothing to wait for, so this dialog gets no callback to an event
    // that may be freed just below.
    if (interactive && !m_rewardMsg.Empty()) {
        gDialogMgr.DoModal(
            std::make_unique<DialogController_Text>(iWideString(), world.GetText(TET_MEVENT_REWMSG, this)));
        hero->StopMoving();
    }
    // An event that is not reusable is gone once this returns.
    world.RemoveMapEvent(this);
}

void iMapEvent::StepFinalize(iHero* hero, bool interactive, bool firstTouch) {
    if (!m_pendingRewards.IsEmpty()) {
        // Settles one reward per pass. m_step stays STEP_FINALIZE, so the last callback of the
        // sequence leads back here until the pending list is empty. The item is a copy and stays
        // valid if that list changes meanwhile.
        const iRewardItem item = m_pendingRewards[0];
        hero->FinalizeReward(item, gCallbackMgr.CallbackSequence(
                                       gCallbackMgr.RewardFinalizeDlgCallback(this, hero, interactive, firstTouch),
                                       gCallbackMgr.RewardDlgCallback(this, hero, interactive, firstTouch)));
        return;
    }
    // An event that is not reusable is gone once this returns.
    Game().World().RemoveMapEvent(this);
}

// ---- The record ------------------------------------------------------------------------------

std::unique_ptr<iMapEvent> iMapEvent::createFromXML(const Attributes& attributes, bool newGame) {
    (void)newGame;
    auto event = std::make_unique<iMapEvent>(PointFromXY(attributes));
    event->SetMessages(attributes[L"Caption"], attributes[L"RewardMessage"], attributes[L"RFailMessage"],
                       attributes[L"AttackMessage"]);
    event->m_playerMask = attributes[L"PlayerMask"].GetUInt(10);
    // Only the low eight bits are kept: 261 becomes 5, an event that human players trigger and
    // that is reusable.
    event->m_flags = static_cast<uint8_t>(attributes[L"Flags"].GetUInt(10));
    return event;
}

void iMapEvent::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    iWideString rest;
    if (path.BeginsWith(L"Guard", rest)) {
        iArmyOwner::LoadFromXML(rest, attributes, flag);
    } else if (path.BeginsWith(L"Rewards", rest)) {
        m_rewards.LoadFromXML(rest, attributes, flag);
    } else if (path.BeginsWith(L"Reqs", rest)) {
        m_reqs.LoadFromXML(rest, attributes, flag);
    }
}

// Attributes are added after the Guard child is closed, and Flags after the lists, so the builder
// must accept attributes on an element that already has children.
void iMapEvent::WriteToXML(XmlBuilder& builder) const {
    builder.AddAttribute(L"x", sh_uint(static_cast<uint32_t>(m_Pos.x)));
    builder.AddAttribute(L"y", sh_uint(static_cast<uint32_t>(m_Pos.y)));
    if (iCnstVisitTerms::GuardPresent(m_Army)) {
        builder.StartElement(L"Guard");
        m_Army.WriteToXML(builder);
        builder.EndElement();
    }
    auto message = [&builder](const wchar_t* name, const iWideString& text) {
        if (!text.Empty()) builder.AddAttribute(name, text);
    };
    message(L"Caption", m_caption);
    message(L"RewardMessage", m_rewardMsg);
    message(L"AttackMessage", m_attackMsg);
    message(L"RFailMessage", m_failMsg);
    builder.AddAttribute(L"PlayerMask", sh_uint(m_playerMask));
    auto list = [&builder](const wchar_t* name, const XMLSavable& items, bool empty) {
        if (empty) return;
        builder.StartElement(name);
        items.WriteToXML(builder);
        builder.EndElement();
    };
    list(L"Rewards", m_rewards, m_rewards.IsEmpty());
    list(L"Reqs", m_reqs, m_reqs.IsEmpty());
    builder.AddAttribute(L"Flags", sh_uint(m_flags));
}

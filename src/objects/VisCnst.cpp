/*
 * Runs a hero's visit to a construction as a chain of steps, and reads and writes the
 * construction's record. Activate resets the step and enters Callback, which hands control to the
 * function of the current step; that function either goes on at once through GoOn or opens a
 * dialog whose callback enters Callback again. The step number and the pending rewards live in the
 * object between those calls, so the step must be set before a dialog opens or rewards are handed
 * out. A won guard battle starts the visit afresh from the first step.
 */
#include "objects/VisCnst.h"

#include "battle/BattleInfo.h"
#include "catalogue/CnstProtos.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/XmlBuilder.h"
#include "game/Callback.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "game/Game.h"
#include "game/Tutorial.h"
#include "resources/SfxMgr.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/WeekDesc.h"

namespace {

constexpr const char* kWhat = "visitable";
// The background of a guard battle the player asked to be fought automatically.
constexpr int kAutoBattleVariant = 1;

}  // namespace

iVisCnst::iVisCnst(iVisCnstT* proto, const iPoint& pos, bool ownDialogs)
    : iMapCnst(pos), m_bOwnDialogs(ownDialogs), m_pProto(proto) {}

iVisCnst::~iVisCnst() = default;

iWideString iVisCnst::Title() const {
    return m_pProto ? m_pProto->Name() : iWideString();
}

// HasEntry is asked first, so GetText is called only for an entry that exists.
iWideString iVisCnst::MapText(TextEntryType type) const {
    const iGameWorld& world = Game().World();
    return world.HasEntry(type, this) ? world.GetText(type, this) : iWideString();
}

// ---- Visitors, days and weeks ----------------------------------------------------------------

bool iVisCnst::Visited(const iHero* hero) const {
    // The key is the id of the hero's prototype, not the hero object, so two heroes made from one
    // prototype count as the same visitor. A null hero or one without a prototype has never
    // visited.
    return hero && hero->Proto() && m_visitedBy.count(hero->Proto()->Id()) != 0;
}

void iVisCnst::Unvisit(const iHero* hero) {
    if (hero && hero->Proto()) m_visitedBy.erase(hero->Proto()->Id());
}

void iVisCnst::OnActivate(iHero* hero, bool interactive) {
    (void)interactive;
    if (hero && hero->Proto()) m_visitedBy.insert(hero->Proto()->Id());
}

void iVisCnst::NewWeek(const iWeekDesc& week) {
    (void)week;
    // Slots without a creature type are skipped; the others grow by one step each, whether or not
    // the guard has been fought.
    for (int32_t slot = 0; slot < static_cast<int32_t>(iArmy::SLOTS); ++slot)
        if (m_Army[static_cast<uint32_t>(slot)].Type() != CREAT_UNKNOWN) GrowArmyGroup(slot, 1);
}

bool iVisCnst::CustomPopupText(const iHero* hero, iWideString& text) const {
    (void)hero;
    (void)text;
    return false;
}

void iVisCnst::Disappear(iHero* hero) {
    hero->DisappearVisCnst(this);
}

// ---- The visit -------------------------------------------------------------------------------

void iVisCnst::Activate(iHero* hero, bool interactive) {
    if (m_bDisabled) return;
    if (!hero || !hero->Owner()) {
        LOG_WARN("vd", "visitable at (%d,%d): visit by %s refused", m_Pos.x, m_Pos.y,
                 hero ? "a hero of no player" : "no hero");
        return;
    }
    // The visit may make the construction vanish; what follows it reads only the
    // prototype, which outlives every object made from it.
    const iVisCnstT* proto = m_pProto;
    // Starting at the guard drops whatever step an earlier visit stopped at, for example one that
    // ended at an unanswered fight or a message without a callback.
    m_visitStep = STEP_GUARD;
    // The carried flag starts equal to interactive, and the steps pass it along unchanged.
    Callback(hero, interactive, interactive, nullptr);
    if (!interactive) return;
    if (proto && !proto->EnterSounds().empty()) gSfxMgr.playSound(proto->EnterSounds().getRandom(), false);
    gTutorial.Trigger(TUT_VISITABLE);
}

// The step is stored before the call because Callback chooses its branch by it. The call is
// direct, so a visit without dialogs runs through its steps nested inside Activate.
void iVisCnst::GoOn(int32_t step, iHero* hero, bool interactive, bool carried) {
    m_visitStep = step;
    Callback(hero, interactive, carried, nullptr);
}

void iVisCnst::Callback(iHero* hero, bool interactive, bool carried, DialogController* dialog) {
    // The test from Activate is repeated because a closing dialog enters here directly, and the
    // steps below use the hero's owner without a check.
    if (!hero || !hero->Owner()) {
        LOG_WARN("vd", "visitable at (%d,%d): visit by %s refused", m_Pos.x, m_Pos.y,
                 hero ? "a hero of no player" : "no hero");
        return;
    }
    switch (m_visitStep) {
        case STEP_GUARD:
            StepGuard(hero, interactive, carried);
            break;
        case STEP_FIGHT:
            StepFight(hero, dialog);
            break;
        case STEP_INTRO:
            StepIntro(hero, interactive, carried);
            break;
        case STEP_REQS:
            StepRequirements(hero, interactive, carried);
            break;
        case STEP_REWARDS:
            StepRewards(hero, interactive, carried);
            break;
        case STEP_MESSAGE:
            StepMessage(hero, interactive, carried);
            break;
        case STEP_EFFECT:
            // The step becomes done before the effect runs, because the effect may call
            // GiveEffectRewards, which sets step 8. Set afterwards, it would overwrite that 8 and
            // the rewards dialog's callback would find nothing to do.
            m_visitStep = STEP_DONE;
            OnActivate(hero, interactive);
            break;
        case STEP_EFFECT_REWARDS:
            // While FinalizeNextReward returns true the step stays at 8, so the next callback
            // comes back here for the next reward.
            if (FinalizeNextReward(*this, hero, interactive, carried)) return;
            m_visitStep = STEP_DONE;
            break;
        // A callback that arrives once the visit is done falls through here and changes nothing.
        default:
            break;
    }
}

void iVisCnst::StepGuard(iHero* hero, bool interactive, bool carried) {
    // After a won battle the construction is activated again from step 0; with no guard standing
    // the visit then passes on to the introduction.
    if (!GuardStands(m_Army)) {
        GoOn(STEP_INTRO, hero, interactive, carried);
        return;
    }
    if (!interactive) {
        // The battle variant is the sum of the hero's coordinates, so the same cell gives the same
        // number: a hero at (12, 7) fights with variant 19.
        BeginGuardBattle(hero, hero->Pos().x + hero->Pos().y, false);
        return;
    }
    // The step moves on before the dialog opens, so that its callback lands in StepFight with the
    // answer.
    m_visitStep = STEP_FIGHT;
    gDialogMgr.DoModal(std::make_unique<DialogController_Fightguard>(Title(), this, VL_BASIC),
                       gCallbackMgr.RewardDlgCallback(this, hero, true, carried));
}

void iVisCnst::StepFight(iHero* hero, const DialogController* dialog) {
    // Without a dialog there is no answer to read. Any result other than yes or automatic also
    // ends the visit here with the guard untouched, and the next visit asks again.
    if (!dialog) return;
    if (dialog->Result() == DialogController::RESULT_YES) {
        BeginGuardBattle(hero, hero->Pos().x + hero->Pos().y, false);
    } else if (dialog->Result() == DialogController::RESULT_AUTO) {
        // The answer offered as fighting automatically asks for the automatic driver.
        BeginGuardBattle(hero, kAutoBattleVariant, true);
    }
}

void iVisCnst::BeginGuardBattle(iHero* hero, int variant, bool automatic) {
    const iPoint& pos = hero->Pos();
    const iGameWorld& world = Game().World();
    // The surface comes from the cell under the hero, and its position is checked first; outside
    // the map the battle gets SURF_NONE.
    const SURF_TYPE surface =
        world.IsValidPos(pos.x, pos.y) ? world.GetAt(pos.x, pos.y).Surf(iCell::TOP_LEFT) : SURF_NONE;
    // When the guards lose, their side activates the construction again for the winner.
    Game().BeginBattle(iBattleInfo(hero, this), surface, variant, automatic);
}

void iVisCnst::StepIntro(iHero* hero, bool interactive, bool carried) {
    if (!interactive) {
        // A hero not at the screen gets the kind's effect and nothing else.
        OnActivate(hero, false);
        return;
    }
    m_visitStep = STEP_REQS;
    const PLAYER_ID p = hero->Owner()->PlayerId();
    if (!IntroMark(p)) {
        // The mark is set even when there is no message, so it records the player's first visit to
        // reach this step, not that a text was shown.
        SetIntroMark(p);
        if (!m_customMsg.Empty()) {
            gDialogMgr.DoModal(
                std::make_unique<DialogController_Text>(iWideString(), Game().World().GetText(TET_VIS_INTROMSG, this)),
                gCallbackMgr.RewardDlgCallback(this, hero, true, carried));
            return;
        }
    }
    GoOn(STEP_REQS, hero, interactive, carried);
}

void iVisCnst::StepRequirements(iHero* hero, bool interactive, bool carried) {
    const PLAYER_ID p = hero->Owner()->PlayerId();
    // Meeting the requirements is tested before failing them for good, so it wins if both hold.
    // The done mark bars a player from both branches.
    if (hero->MeetsReqs(m_reqs) && !DoneMark(p)) {
        // The step is set before GiveRewards because the callback it hands over must come back at
        // StepRewards.
        m_visitStep = STEP_REWARDS;
        GiveRewards(m_okRewards, TET_VIS_OKREWMSG, hero, interactive, carried);
        return;
    }
    if (hero->PermanentlyFailedReqs(m_reqs) && !DoneMark(p)) {
        m_visitStep = STEP_REWARDS;
        GiveRewards(m_permFailRewards, TET_VIS_PERMFAILMSG, hero, interactive, carried);
        return;
    }
    // A player who already has the done mark reaches this test; with no requirements left the
    // visit goes straight on to the standard message.
    if (m_reqs.IsEmpty()) {
        GoOn(STEP_MESSAGE, hero, interactive, carried);
        return;
    }
    // Failed for now: the visit ends here and the next one starts afresh.
    if (!m_curFailMsg.Empty() && interactive)
        gDialogMgr.DoModal(
            std::make_unique<DialogController_Text>(iWideString(), Game().World().GetText(TET_VIS_CURFAILMSG, this)));
}

void iVisCnst::GiveRewards(const iRewardsCtr& rewards, TextEntryType text, iHero* hero, bool interactive,
                           bool carried) {
    // The realised rewards go into the pending list, and the callback then enters StepRewards,
    // which finishes them from there.
    if (!rewards.IsEmpty()) {
        // Without a map text the rewards dialog shows only what was realised.
        hero->ReceiveRewards(rewards, m_pendingRewards, interactive, iWideString(), MapText(text),
                             gCallbackMgr.RewardDlgCallback(this, hero, interactive, carried));
        return;
    }
    if (Game().World().HasEntry(text, this)) {
        gDialogMgr.DoModal(std::make_unique<DialogController_Text>(iWideString(), MapText(text)),
                           gCallbackMgr.RewardDlgCallback(this, hero, interactive, carried));
        return;
    }
    // With neither rewards nor a text there is no callback to wait for, so the player is marked
    // here and the visit moves on by itself.
    SetDoneMark(hero->Owner()->PlayerId());
    GoOn(STEP_REWARDS, hero, interactive, carried);
}

void iVisCnst::StepRewards(iHero* hero, bool interactive, bool carried) {
    // A true result leaves the visit at this step, and the next callback returns here. The terms
    // are cleared only after the last pending reward is finished.
    if (FinalizeNextReward(*this, hero, interactive, carried)) return;
    ClearTerms();
    // With the message emptied, StepIntro opens no introduction for players who come later.
    m_customMsg = iWideString();
    // The behaviour is read after ClearTerms, so ClearTerms must leave it alone for this choice to
    // work.
    switch (m_okRewBeh) {
        case CRB_DISAPPEAR:
            // The construction is gone once this returns.
            Disappear(hero);
            return;
        case CRB_DISABLE:
            // This visit ends without the standard message or the effect, and Activate turns later
            // visits away.
            m_bDisabled = true;
            return;
        default:
            GoOn(STEP_MESSAGE, hero, interactive, carried);
            return;
    }
}

void iVisCnst::StepMessage(iHero* hero, bool interactive, bool carried) {
    if (m_bOwnDialogs) {
        // The visited test below is skipped for these kinds, so a repeated visit that gets this
        // far reaches the effect again.
        GoOn(STEP_EFFECT, hero, interactive, carried);
        return;
    }
    const iWideString title = Title();
    if (Visited(hero)) {
        // No callback is passed, so closing this dialog ends the visit without the effect.
        gDialogMgr.DoModal(
            std::make_unique<DialogController_Text>(title, m_pProto ? m_pProto->VisMessage() : iWideString()));
        return;
    }
    m_visitStep = STEP_EFFECT;
    gDialogMgr.DoModal(std::make_unique<DialogController_Text>(title, m_pProto ? m_pProto->Message() : iWideString()),
                       gCallbackMgr.RewardDlgCallback(this, hero, interactive, carried));
}

void iVisCnst::GiveEffectRewards(const iRewardsCtr& rewards, const iWideString& title, const iWideString& text,
                                 iHero* hero, bool interactive) {
    // The step is set before ReceiveRewards because the callback may run before that call returns.
    // Callback has already set the step to done before the effect, so this value stands.
    m_visitStep = STEP_EFFECT_REWARDS;
    hero->ReceiveRewards(rewards, m_pendingRewards, interactive, title, text,
                         gCallbackMgr.RewardDlgCallback(this, hero, interactive, interactive));
}

// ---- Record ----------------------------------------------------------------------------------

std::unique_ptr<iVisCnst> iVisCnst::createFromXML(const Attributes& attributes, bool newGame) {
    const iPoint pos(static_cast<int32_t>(attributes[L"x"].GetUInt(10)),
                     static_cast<int32_t>(attributes[L"y"].GetUInt(10)));
    iVisCnstT* proto = ItemMgr().getVisCnstProto(attributes[L"ProtoId"]);
    if (!proto) {
        LOG_WARN("vd", "visitable at (%d,%d): prototype '%s' names nothing, visitable refused", pos.x, pos.y,
                 attributes[L"ProtoId"]);
        return nullptr;
    }
    std::unique_ptr<iVisCnst> cnst = proto->CreateObject(pos);
    // A prototype that creates no object also gives null, but without a warning.
    if (!cnst) return nullptr;
    cnst->m_customMsg = attributes[L"CustomMessage"];
    cnst->m_okRewMsg = attributes[L"OKRewardMessage"];
    cnst->m_curFailMsg = attributes[L"CurFailMessage"];
    // Ownerables name it "PermFailRewardMessage", and files made after them may too.
    cnst->m_permFailMsg =
        attributes.Has(L"PermFailMessage") ? attributes[L"PermFailMessage"] : attributes[L"PermFailRewardMessage"];
    cnst->ReadBehaviours(attributes, kWhat, pos);
    // The random contents are drawn before the element is loaded, so a kind's LoadFromXML works on
    // the drawn contents and is not overwritten by them.
    if (newGame) cnst->InitFirstTime();
    cnst->LoadFromXML(iWideString(), attributes, newGame);
    return cnst;
}

void iVisCnst::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    // An empty path means the construction's own element, whose marks are attributes; child
    // elements arrive with their own path.
    if (path.Empty()) {
        ReadVisitMarks(attributes);
        return;
    }
    if (path == iWideString(L"VisitedBy")) {
        const iHeroT* hero = ItemMgr().HeroesMgr().GetProto(attributes[L"ProtoId"]);
        // An unknown visitor costs only its own mark; the rest of the record still loads.
        if (!hero) {
            LOG_WARN("vd", "visitable at (%d,%d): visitor '%s' names no hero, skipped", m_Pos.x, m_Pos.y,
                     attributes[L"ProtoId"]);
            return;
        }
        m_visitedBy.insert(hero->Id());
        return;
    }
    iWideString rest;
    // The part of the path after the prefix lands in rest, and the army reads the element under
    // that shorter path.
    if (path.BeginsWith(L"Guard", rest)) {
        m_Army.LoadFromXML(rest, attributes, flag);
        return;
    }
    // Every path not taken above is passed on with its full name, so the terms do their own
    // matching.
    LoadTerms(path, attributes, flag);
}

void iVisCnst::WriteToXML(XmlBuilder& builder) const {
    builder.AddAttribute(L"ProtoId", ItemMgr().getVisCnstProtoName(m_pProto));
    builder.AddAttribute(L"x", sh_uint(static_cast<uint32_t>(m_Pos.x)));
    builder.AddAttribute(L"y", sh_uint(static_cast<uint32_t>(m_Pos.y)));
    WriteVisitMarks(builder);
    if (GuardPresent(m_Army)) {
        builder.StartElement(L"Guard");
        m_Army.WriteToXML(builder);
        builder.EndElement();
    }
    auto message = [&builder](const wchar_t* name, const iWideString& text) {
        // An empty message is left out of the record.
        if (!text.Empty()) builder.AddAttribute(name, text);
    };
    message(L"CustomMessage", m_customMsg);
    message(L"CurFailMessage", m_curFailMsg);
    message(L"OKRewardMessage", m_okRewMsg);
    // createFromXML looks for this name first and turns to the other one only when it is absent.
    message(L"PermFailMessage", m_permFailMsg);
    WriteTermLists(builder);
    WriteBehaviours(builder);
    const iHeroesMgr& heroes = ItemMgr().HeroesMgr();
    // The set is ordered, so visitors are written by rising numeric id and without duplicates. The
    // record holds the prototype's string id, which LoadFromXML turns back into the number.
    for (uint16_t id : m_visitedBy) {
        const iHeroT* hero = heroes.GetProto(id);
        if (!hero) {
            LOG_WARN("vd", "visitable at (%d,%d): visitor %d names no hero, not written", m_Pos.x, m_Pos.y,
                     static_cast<int>(id));
            continue;
        }
        builder.StartElement(L"VisitedBy");
        builder.AddAttribute(L"ProtoId", hero->Sid());
        builder.EndElement();
    }
}

/*
 * Runs a hero's visit to an ownable construction as a chain of steps, and keeps owner, guard and
 * record in agreement. Activate starts at the guard; Callback runs the step held in m_visitStep,
 * and GoOn moves to the next one at once. Where a dialog or reward has to finish first, the step
 * to resume at is stored beforehand and a callback is handed over with it. The chain runs from
 * guard through intro, requirements and rewards to capture, which moves the object between the
 * owners' lists. Loading sets the owner through SetOwner too, so the same notices go out.
 */
#include "objects/OwnCnst.h"

#include "battle/BattleInfo.h"
#include "catalogue/CnstProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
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

constexpr const char* kWhat = "ownerable";
// The guard battle's background.
constexpr int kGuardBattleVariant = 1;

}  // namespace

iOwnCnst::iOwnCnst(iOwnCnstT* proto, const iPoint& pos) : iMapCnst(pos), m_pProto(proto) {
    InitArmyRandoms();
}

iOwnCnst::~iOwnCnst() = default;

// ---- Owner -----------------------------------------------------------------------------------

void iOwnCnst::SetOwner(PLAYER_ID owner) {
    // PID_NEUTRAL passes, so a construction can be made unowned; a refused value leaves the old
    // owner and sends no notices.
    if (owner < PID_NEUTRAL || owner >= PID_COUNT) {
        LOG_WARN("vd", "ownerable at (%d,%d): owner %d names no player, refused", m_Pos.x, m_Pos.y,
                 static_cast<int>(owner));
        return;
    }
    const PLAYER_ID old = m_owner;
    // The field changes before the notices go out, so code they reach reads the new owner here and
    // gets the old one only as an argument. Mind the order: Game takes old then new,
    // OnOwnerChanged new then old.
    m_owner = owner;
    Game().OnOwnerableOwnerChanged(this, old, owner);
    OnOwnerChanged(owner, old);
    gTutorial.Trigger(TUT_OWNERABLE_CAPTURED);
}

iPlayer* iOwnCnst::GetArmyOwnerPlayer() {
    return m_owner == PID_NEUTRAL ? nullptr : Game().World().FindPlayer(m_owner);
}

void iOwnCnst::OnOwnerChanged(PLAYER_ID newOwner, PLAYER_ID oldOwner) {
    (void)oldOwner;
    const iPlayer* player = newOwner == PID_NEUTRAL ? nullptr : Game().World().FindPlayer(newOwner);
    // The null test comes first because a neutral owner gives a null player, which would equal a
    // null Actor() and play the sound.
    if (player && player == Game().World().Actor()) gSfxMgr.playSound(L"ownerable/ownerable_capture", false);
}

// Moves the prototype's skills from one player's total to the other's. From neutral to a player
// only the addition runs, between two players both run, and back to neutral only the subtraction.
// Both read the same prototype, so what a player loses is what he was given.
void iOwnCnst_FurtSkill::OnOwnerChanged(PLAYER_ID newOwner, PLAYER_ID oldOwner) {
    if (newOwner == oldOwner) return;
    const auto* proto = DynamicCast<iOwnCnstT_FurtSkill>(m_pProto);
    if (!proto) return;
    iGameWorld& world = Game().World();
    if (iPlayer* old = oldOwner == PID_NEUTRAL ? nullptr : world.FindPlayer(oldOwner))
        old->FurtSkills() -= proto->FurtSkills();
    if (iPlayer* now = newOwner == PID_NEUTRAL ? nullptr : world.FindPlayer(newOwner))
        now->FurtSkills() += proto->FurtSkills();
}

// ---- Days and weeks --------------------------------------------------------------------------

void iOwnCnst::NewWeek(const iWeekDesc& week) {
    (void)week;
    // Only unowned constructions grow their guard here. Growth goes to slots that already hold a
    // valid group, so an empty slot stays empty.
    if (m_owner != PID_NEUTRAL) return;
    for (int32_t slot = 0; slot < static_cast<int32_t>(iArmy::SLOTS); ++slot)
        if (m_Army[static_cast<uint32_t>(slot)].IsValid()) GrowArmyGroup(slot, 1);
}

// On loading, this runs for a new game only and before the record's guard is read; a saved game
// skips it.
void iOwnCnst::InitFirstTime() {
    InitArmyRandoms();
}

// ---- The visit -------------------------------------------------------------------------------

void iOwnCnst::Activate(iHero* hero, bool interactive) {
    // Set by StepRewards under CRB_DISABLE. The test stands before the guard step, so it turns
    // away the owner's heroes as well.
    if (m_bDisabled) return;
    m_visitStep = STEP_GUARD;
    Callback(hero, interactive, interactive, nullptr);
}

// The step is stored first because Callback dispatches on it. The next step has run by the time
// this returns, and it may have removed the construction, so callers return straight after.
void iOwnCnst::GoOn(int32_t step, iHero* hero, bool interactive, bool carried) {
    m_visitStep = step;
    Callback(hero, interactive, carried, nullptr);
}

void iOwnCnst::Callback(iHero* hero, bool interactive, bool carried, DialogController* dialog) {
    // The steps below use hero->Owner() without testing it again, so this check has to stay ahead
    // of the switch.
    if (!hero || !hero->Owner()) {
        LOG_WARN("vd", "ownerable at (%d,%d): visit by %s refused", m_Pos.x, m_Pos.y,
                 hero ? "a hero of no player" : "no hero");
        return;
    }
    switch (m_visitStep) {
        case STEP_GUARD:
            StepGuard(hero, interactive, carried);
            break;
        // Any other answer, or no dialog at all, ends the visit without a battle. The step left
        // behind does no harm, as Activate sets it back to STEP_GUARD.
        case STEP_FIGHT:
            // The answer offered as fighting automatically asks for the automatic driver.
            if (dialog && dialog->Result() == DialogController::RESULT_YES) {
                BeginGuardBattle(hero, false);
            } else if (dialog && dialog->Result() == DialogController::RESULT_AUTO) {
                BeginGuardBattle(hero, true);
            }
            break;
        case STEP_INTRO: {
            const PLAYER_ID p = hero->Owner()->PlayerId();
            // The mark is kept per player and set even when no text is shown, so a first visit by
            // a computer hero uses it up too.
            if (!IntroMark(p)) {
                SetIntroMark(p);
                // Only a hero of the player at the screen is shown texts.
                if (!m_introMsg.Empty() && interactive)
                    gDialogMgr.DoModal(std::make_unique<DialogController_Text>(
                        iWideString(), Game().World().GetText(TET_OWN_INTROMSG, this)));
            }
            GoOn(STEP_REQS, hero, interactive, carried);
            break;
        }
        case STEP_REQS:
            StepRequirements(hero, interactive, carried);
            break;
        case STEP_REWARDS:
            StepRewards(hero, interactive, carried);
            break;
        case STEP_CAPTURE:
            StepCapture(hero, interactive);
            break;
        default:
            break;
    }
}

void iOwnCnst::StepGuard(iHero* hero, bool interactive, bool carried) {
    // For the owner's own hero the visit ends here: at most the guard dialog opens, and the
    // requirements, rewards and capture steps are not reached.
    if (hero->Owner()->PlayerId() == m_owner) {
        if (interactive) gDialogMgr.DoModal(std::make_unique<DialogController_Leaveguards>(hero, this));
        return;
    }
    if (!GuardStands(m_Army)) {
        GoOn(STEP_INTRO, hero, interactive, carried);
        return;
    }
    if (!interactive) {
        BeginGuardBattle(hero, false);
        return;
    }
    // Stored before the dialog opens, so that the answer is handled by STEP_FIGHT and not by the
    // guard step again.
    m_visitStep = STEP_FIGHT;
    const iWideString title = m_pProto ? m_pProto->Name() : iWideString();
    gDialogMgr.DoModal(std::make_unique<DialogController_Fightguard>(title, this, VL_BASIC),
                       gCallbackMgr.RewardDlgCallback(this, hero, true, true));
}

void iOwnCnst::BeginGuardBattle(iHero* hero, bool automatic) {
    const iPoint& pos = hero->Pos();
    const iGameWorld& world = Game().World();
    // The surface comes from the hero's cell, not the construction's anchor; a hero outside the
    // map gives SURF_NONE instead of a read beyond the grid.
    const SURF_TYPE surface =
        world.IsValidPos(pos.x, pos.y) ? world.GetAt(pos.x, pos.y).Surf(iCell::TOP_LEFT) : SURF_NONE;
    Game().BeginBattle(iBattleInfo(hero, this), surface, kGuardBattleVariant, automatic);
}

// Takes one of three ways. With rewards, the hero receives them and the visit resumes at the step
// the caller stored in m_visitStep. With only a text, it resumes at stepWithout, after the dialog
// for the player at the screen. With neither, it goes on to stepWithout at once.
void iOwnCnst::GiveRewards(const iRewardsCtr& rewards, TextEntryType text, int32_t stepWithout, iHero* hero,
                           bool interactive, bool carried) {
    const iGameWorld& world = Game().World();
    if (!rewards.IsEmpty()) {
        hero->ReceiveRewards(rewards, m_pendingRewards, interactive, iWideString(), world.GetText(text, this),
                             gCallbackMgr.RewardDlgCallback(this, hero, interactive, carried));
        return;
    }
    if (world.HasEntry(text, this)) {
        m_visitStep = stepWithout;
        // A computer hero reads nothing: its visit goes on at once.
        if (!interactive) {
            GoOn(stepWithout, hero, interactive, carried);
            return;
        }
        gDialogMgr.DoModal(std::make_unique<DialogController_Text>(iWideString(), world.GetText(text, this)),
                           gCallbackMgr.RewardDlgCallback(this, hero, interactive, carried));
        return;
    }
    // With nothing to hand over or show, the player counts as done now, so his later visits skip
    // the first case of StepRequirements.
    SetDoneMark(hero->Owner()->PlayerId());
    GoOn(stepWithout, hero, interactive, carried);
}

// The order of the cases matters. Requirements met and not yet done gives the rewards; permanent
// failure comes next; an empty list then leads to capture, which is how a player already marked
// done can still take the place. With requirements left, a done player gets nothing more, and
// others read the text for a failure that may pass.
void iOwnCnst::StepRequirements(iHero* hero, bool interactive, bool carried) {
    const PLAYER_ID p = hero->Owner()->PlayerId();
    if (hero->MeetsReqs(m_reqs) && !DoneMark(p)) {
        // GiveRewards resumes at this step when there are rewards, so STEP_REWARDS has to be
        // stored before the call; without rewards the visit goes to capture.
        m_visitStep = m_okRewards.IsEmpty() ? STEP_CAPTURE : STEP_REWARDS;
        GiveRewards(m_okRewards, TET_OWN_OKREWMSG, STEP_CAPTURE, hero, interactive, carried);
        return;
    }
    if (hero->PermanentlyFailedReqs(m_reqs)) {
        m_visitStep = STEP_REWARDS;
        GiveRewards(m_permFailRewards, TET_OWN_PERMFAILMSG, STEP_REWARDS, hero, interactive, carried);
        return;
    }
    if (m_reqs.IsEmpty()) {
        GoOn(STEP_CAPTURE, hero, interactive, carried);
        return;
    }
    if (DoneMark(p)) return;
    if (!m_curFailMsg.Empty() && interactive)
        gDialogMgr.DoModal(
            std::make_unique<DialogController_Text>(iWideString(), Game().World().GetText(TET_OWN_CURFAILMSG, this)));
}

void iOwnCnst::StepRewards(iHero* hero, bool interactive, bool carried) {
    // True ends this pass with the terms still in place; they are cleared only once it returns
    // false.
    if (FinalizeNextReward(*this, hero, interactive, carried)) return;
    // Terms and intro text belong to the construction, not to one player, so clearing them changes
    // later visits by all players.
    ClearTerms();
    m_introMsg = iWideString();
    switch (m_okRewBeh) {
        case CRB_DISAPPEAR:
            // The construction is gone once this returns.
            Disappear(hero);
            return;
        case CRB_DISABLE:
            m_bDisabled = true;
            return;
        default:
            GoOn(STEP_CAPTURE, hero, interactive, carried);
            return;
    }
}

// Takes the object out of its present list, changes the owner, then hands it to the captor. In
// between, self is the sole owner and keeps this object alive; returning early there would destroy
// it.
void iOwnCnst::StepCapture(iHero* hero, bool interactive) {
    iGameWorld& world = Game().World();
    iPlayer* captor = hero->Owner();
    std::unique_ptr<iOwnCnst> self;
    if (m_owner == PID_NEUTRAL) {
        self = world.TakeOwnCnst(this);
    } else if (iPlayer* old = world.FindPlayer(m_owner)) {
        self = old->RemoveCnst(this);
        // Comes after the removal, so the former owner's fog is worked out without this
        // construction.
        old->UpdateFogMap(false);
    }
    if (!self) {
        LOG_WARN("vd", "ownerable at (%d,%d) is in no list of the world; owner changed in place", m_Pos.x, m_Pos.y);
        SetOwner(captor->PlayerId());
    } else {
        // The owner is set before AddCnst, so the captor receives a construction that already
        // names him.
        SetOwner(captor->PlayerId());
        captor->AddCnst(std::move(self), true);
    }
    OnActivate(hero, interactive);
}

void iOwnCnst::OnActivate(iHero* hero, bool interactive) {
    (void)hero;
    if (!interactive || !m_pProto) return;
    gDialogMgr.DoModal(std::make_unique<DialogController_Text>(m_pProto->Name(), m_pProto->Message()));
}

void iOwnCnst::Disappear(iHero* hero) {
    hero->DisappearOwnCnst(this);
}

// ---- Record ----------------------------------------------------------------------------------

std::unique_ptr<iOwnCnst> iOwnCnst::createFromXML(const Attributes& attributes, bool newGame) {
    const iPoint pos(static_cast<int32_t>(attributes[L"x"].GetUInt(10)),
                     static_cast<int32_t>(attributes[L"y"].GetUInt(10)));
    iOwnCnstT* proto = ItemMgr().getOwnCnstProto(attributes[L"ProtoId"]);
    // Callers must expect null, both here and when the prototype creates no object.
    if (!proto) {
        LOG_WARN("vd", "ownerable at (%d,%d): prototype '%s' names nothing, ownerable refused", pos.x, pos.y,
                 attributes[L"ProtoId"]);
        return nullptr;
    }
    int owner = PID_NEUTRAL;
    // A record without "OwnerId" loads as neutral; WriteToXML leaves the attribute out when the
    // owner is no index of PLAYER_WORD_COLORS.
    if (attributes.Has(L"OwnerId")) {
        owner = ENUM_VALUE(PLAYER_WORD_COLORS, attributes[L"OwnerId"], "vd");
        if (owner < PID_NEUTRAL || owner >= PID_COUNT) {
            LOG_WARN("vd", "ownerable at (%d,%d): owner %d names no player, kept unowned", pos.x, pos.y, owner);
            owner = PID_NEUTRAL;
        }
    }
    std::unique_ptr<iOwnCnst> cnst = proto->CreateObject(pos);
    if (!cnst) return nullptr;
    cnst->m_introMsg = attributes[L"IntroMessage"];
    cnst->m_curFailMsg = attributes[L"CurFailMessage"];
    cnst->m_okRewMsg = attributes[L"OKRewardMessage"];
    cnst->m_permFailMsg = attributes[L"PermFailRewardMessage"];
    cnst->ReadBehaviours(attributes, kWhat, pos);
    cnst->ReadVisitMarks(attributes);
    if (newGame) cnst->InitFirstTime();
    cnst->LoadFromXML(iWideString(), attributes, newGame);
    // Done last and through SetOwner, so the owner's notices go out when the record's attributes
    // are already in place; a plain assignment would leave the player without the skills of an
    // iOwnCnst_FurtSkill.
    cnst->SetOwner(static_cast<PLAYER_ID>(owner));
    return cnst;
}

void iOwnCnst::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    iWideString rest;
    // Paths that start with "Guard" go to the army with that prefix cut off; others, including the
    // empty path from createFromXML, go to the terms.
    if (path.BeginsWith(L"Guard", rest)) {
        m_Army.LoadFromXML(rest, attributes, flag);
        return;
    }
    LoadTerms(path, attributes, flag);
}

void iOwnCnst::WriteToXML(XmlBuilder& builder) const {
    builder.AddAttribute(L"ProtoId", ItemMgr().getOwnCnstProtoName(m_pProto));
    builder.AddAttribute(L"x", sh_uint(static_cast<uint32_t>(m_Pos.x)));
    builder.AddAttribute(L"y", sh_uint(static_cast<uint32_t>(m_Pos.y)));
    if (m_owner >= 0 && m_owner < PID_COUNT) builder.AddAttribute(L"OwnerId", PLAYER_WORD_COLORS[m_owner]);
    auto message = [&builder](const wchar_t* name, const iWideString& text) {
        if (!text.Empty()) builder.AddAttribute(name, text);
    };
    message(L"IntroMessage", m_introMsg);
    message(L"CurFailMessage", m_curFailMsg);
    message(L"OKRewardMessage", m_okRewMsg);
    message(L"PermFailRewardMessage", m_permFailMsg);
    WriteTermLists(builder);
    WriteBehaviours(builder);
    WriteVisitMarks(builder);
    // The element name has to match the prefix LoadFromXML tests for, or the army would not be
    // read back.
    if (GuardPresent(m_Army)) {
        builder.StartElement(L"Guard");
        m_Army.WriteToXML(builder);
        builder.EndElement();
    }
}

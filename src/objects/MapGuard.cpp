/*
 * Plays out the meeting of a hero with a creature stack on the map, which can end in rewards,
 * joining, flight or battle. Activate settles a computer player's meeting at once; for a human it
 * starts a chain of steps in which m_visitStep names the next one and Callback runs it, either
 * directly through GoOn or when a dialog closes. The usual order is requirements, rewards, join
 * offer, flight, battle. CheckMeetResult supplies the guard's attitude and is asked anew along the
 * way. Several steps end in Disappear, after which the guard must not be touched. The rest creates
 * the guard from its record and writes it back.
 */
#include "objects/MapGuard.h"

#include <algorithm>

#include "ai/AI_Player.h"
#include "battle/BattleInfo.h"
#include "core/CreatureDesc.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Format.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/RecordFile.h"
#include "core/TextMgr.h"
#include "core/XmlBuilder.h"
#include "game/Callback.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "game/Game.h"
#include "resources/DeviceMgr.h"
#include "resources/ResolutionManager.h"
#include "resources/SpriteMgr.h"
#include "resources/UnitCache.h"
#include "world/ArmyOwner.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/WeekDesc.h"

namespace {

constexpr const char* kWhat = "guard";
// An aggressive guard never joins a hero whose diplomacy reaches past this.
constexpr int32_t kJoinLimit = 100;

// A group whose type has no descriptor counts as 0, so it adds nothing to an army's power.
uint32_t PowerOf(const iCreatGroup& group) {
    const CREAT_DESCRIPTOR* desc = FindCreatureDesc(group.Type());
    return desc ? uint32_t{desc->powerindex} * static_cast<uint32_t>(group.Count()) : 0;
}

// The creature's picture in a dialog: its first still frame at the current scale, and
// the anchor of that frame at the device's highest scale.
struct CreatureIcon {
    iWideString frame;
    iPoint offset;
};

CreatureIcon IconOf(CREATURE_TYPE type) {
    UnitCache::init();
    const UnitCache* cache = UnitCache::cache();
    if (!cache) return {};
    CreatureIcon icon;
    const int32_t current = cache->getSpriteId(type, CFT_STAY, gResolutionMgr.CurrentScale(), 0);
    if (current >= 0) icon.frame = gSpriteMgr.getName(static_cast<uint32_t>(current));
    const int32_t largest = cache->getSpriteId(type, CFT_STAY, gDeviceMgr.MaxScale(), 0);
    if (largest >= 0) {
        const engine::Point anchor = gSpriteMgr.getAnchor(static_cast<uint32_t>(largest), iSpriteMgr::FOR_INTERFACE);
        icon.offset = iPoint(static_cast<int32_t>(anchor.x), static_cast<int32_t>(anchor.y));
    }
    return icon;
}

}  // namespace

iMapGuard::iMapGuard(const iPoint& pos, const iCreatGroup& creatures)
    : iBaseMapObject(pos, true), m_creatures(creatures) {}

iMapGuard::iMapGuard(const iPoint& pos, CREATURE_TYPE type, int32_t count, int32_t joinValue, GUARD_DISPOS disposition,
                     bool noGrowth, bool disabled)
    : iBaseMapObject(pos, true), m_joinVal(joinValue), m_disposition(disposition), m_bNotGrow(noGrowth) {
    m_bDisabled = disabled;
    // The type is resolved first because a count of 0 asks for a random count, which is rolled for
    // the creature that is really stored.
    const CREATURE_TYPE resolved = NormalizeCreatType(type);
    m_creatures.Set(resolved, count == 0 ? RandCreaturesCount(resolved) : count);
}

iMapGuard::~iMapGuard() = default;

void iMapGuard::NewWeek(const iWeekDesc& week) {
    (void)week;
    if (m_bNotGrow) return;
    m_creatures.Grow(1);
    // The cap also keeps the count within the range that createFromXML accepts when the record is
    // read again.
    if (m_creatures.Count() > kMaxCount) m_creatures.SetCount(kMaxCount);
}

// ---- How the guard meets a hero --------------------------------------------------------------

int32_t iMapGuard::CheckMeetResult(const iHero* hero) const {
    uint32_t heroPower = 0;
    if (hero) {
        for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot) heroPower += PowerOf(hero->Army().At(slot));
    }
    const uint32_t guardPower = PowerOf(m_creatures);
    // The hero must have more than twice the guard's power: against a guard of 100, a hero of 201
    // makes it flee and one of 200 does not. A savage guard stands its ground at any odds.
    const bool flees = m_disposition != GDISP_SAVAGE && 2 * guardPower < heroPower;
    bool joins = false;
    if (m_disposition == GDISP_COMPLIANT) {
        joins = true;
    } else if (m_disposition == GDISP_AGGRESSIVE && hero) {
        // Diplomacy 40 gives a limit of 25, so a join value of 24 joins and 25 does not. The limit
        // stops growing at 100, reached with diplomacy 190; a rolled join value is at most 99, so
        // from there only the power comparison can still prevent joining.
        const int32_t limit = std::min(kJoinLimit, hero->FurtSkill(FSK_DIPLOMACY) / 2 + 5);
        joins = heroPower > guardPower && m_joinVal < limit;
    }
    if (flees) return joins ? MEET_JOIN_OR_FLEE : MEET_FLEE;
    return joins ? MEET_JOIN_OR_FIGHT : MEET_FIGHT;
}

// ---- The meeting -----------------------------------------------------------------------------

void iMapGuard::Activate(iHero* hero, bool interactive, bool firstTouch) {
    if (m_bDisabled) return;
    if (!hero || !hero->Owner()) {
        LOG_WARN("vd", "guard at (%d,%d): meeting with %s refused", m_Pos.x, m_Pos.y,
                 hero ? "a hero of no player" : "no hero");
        return;
    }
    // Callback ignores STEP_START, so a step left over from an earlier meeting cannot carry on
    // into this one.
    m_visitStep = STEP_START;
    const int32_t meet = CheckMeetResult(hero);
    if (!interactive) {
        // Only a computer player's hero meets the guard away from the screen; it is
        // asked neither requirements nor questions, and the guard never flees from it.
        auto* computer = DynamicCast<iAI_Player>(hero->Owner());
        if (!computer) return;
        if (meet == MEET_JOIN_OR_FLEE || meet == MEET_JOIN_OR_FIGHT) {
            // A willing guard goes whether or not the computer finds room for it.
            const iCreatGroup stack = m_creatures;
            computer->ProcessJoinCreatures(hero, stack);
            Disappear(hero);
            return;
        }
        BeginBattle(hero, hero->Pos().x + hero->Pos().y, false);
        return;
    }
    m_visitStep = STEP_REQS;
    std::unique_ptr<::Callback> next = gCallbackMgr.RewardDlgCallback(this, hero, true, firstTouch);
    const PLAYER_ID player = hero->Owner()->PlayerId();
    // The mark is set even when there is no intro text, and before the dialog opens, so each
    // player gets the intro at most once. The callback goes either to that dialog or to Fire
    // below, not to both.
    if (firstTouch && !IntroMark(player)) {
        SetIntroMark(player);
        if (!m_introMsg.Empty()) {
            gDialogMgr.DoModal(std::make_unique<DialogController_Text>(
                                   iWideString(), Game().World().GetText(TET_MAPGUARD_INTROMSG, this)),
                               std::move(next));
            return;
        }
    }
    Fire(std::move(next), nullptr);
}

// Runs the next step at once, inside the current call. The guard may be gone when this returns, so
// callers must leave without using a member. The dialog passed on is null, so the two answer steps
// are reached from real dialogs and not from here.
void iMapGuard::GoOn(int32_t step, iHero* hero, bool interactive, bool firstTouch) {
    m_visitStep = step;
    Callback(hero, interactive, firstTouch, nullptr);
}

void iMapGuard::Callback(iHero* hero, bool interactive, bool firstTouch, DialogController* dialog) {
    if (!hero || !hero->Owner()) return;
    switch (m_visitStep) {
        case STEP_REQS:
            StepRequirements(hero, interactive, firstTouch);
            break;
        case STEP_REWARDS:
            StepRewards(hero, interactive, firstTouch);
            break;
        case STEP_JOIN_OFFER:
            StepJoinOffer(hero, interactive, firstTouch);
            break;
        case STEP_JOIN_ANSWER:
            StepJoinAnswer(hero, interactive, firstTouch, dialog);
            break;
        case STEP_FLIGHT:
            StepFlight(hero, interactive, firstTouch);
            break;
        case STEP_PURSUE_ANSWER:
            StepPursueAnswer(hero, interactive, firstTouch, dialog);
            break;
        case STEP_BATTLE:
            BeginBattle(hero, 0, m_bPursueAuto);
            break;
        default:
            break;
    }
}

void iMapGuard::StepRequirements(iHero* hero, bool interactive, bool firstTouch) {
    const iGameWorld& world = Game().World();
    const iRewardsCtr* rewards = nullptr;
    TextEntryType text = TET_MAPGUARD_OKREWMSG;
    // Met requirements and permanently failed ones differ only in rewards and text; both go on to
    // STEP_REWARDS and what follows it. If neither holds, nothing continues the meeting, and the
    // hero can try again later.
    if (hero->MeetsReqs(m_reqs)) {
        rewards = &m_okRewards;
    } else if (hero->PermanentlyFailedReqs(m_reqs)) {
        rewards = &m_permFailRewards;
        text = TET_MAPGUARD_PERMFAILMSG;
    }
    if (!rewards) {
        // Not yet met: the meeting ends and the guard stays.
        if (!m_curFailMsg.Empty() && interactive)
            gDialogMgr.DoModal(
                std::make_unique<DialogController_Text>(iWideString(), world.GetText(TET_MAPGUARD_CURFAILMSG, this)));
        return;
    }
    m_visitStep = STEP_REWARDS;
    std::unique_ptr<::Callback> next = gCallbackMgr.RewardDlgCallback(this, hero, interactive, firstTouch);
    // The callback is moved exactly once: into the reward handling, into a dialog that only shows
    // the text, or straight into Fire when there is neither.
    if (!rewards->IsEmpty()) {
        hero->ReceiveRewards(*rewards, m_pendingRewards, interactive, iWideString(), world.GetText(text, this),
                             std::move(next));
        return;
    }
    if (world.HasEntry(text, this)) {
        gDialogMgr.DoModal(std::make_unique<DialogController_Text>(iWideString(), world.GetText(text, this)),
                           std::move(next));
        return;
    }
    Fire(std::move(next), nullptr);
}

void iMapGuard::StepRewards(iHero* hero, bool interactive, bool firstTouch) {
    // While this returns true a reward is still being settled, and m_visitStep stays STEP_REWARDS
    // so that the callback comes back here. The terms and the intro are cleared only once that is
    // finished.
    if (FinalizeNextReward(*this, hero, interactive, firstTouch)) return;
    ClearTerms();
    m_introMsg = iWideString();
    // This choice also applies after permanently failed requirements. A disabled guard stays on
    // the map, but Activate turns away at once; otherwise the meeting goes on as if the guard had
    // set no terms.
    switch (m_okRewBeh) {
        case GRB_DISAPPEAR:
            // The guard is gone once this returns.
            Disappear(hero);
            return;
        case GRB_DISABLE:
            m_bDisabled = true;
            return;
        default:
            GoOn(STEP_JOIN_OFFER, hero, interactive, firstTouch);
            return;
    }
}

void iMapGuard::StepJoinOffer(iHero* hero, bool interactive, bool firstTouch) {
    // Worked out again instead of kept from Activate, so troops the hero gained from the rewards
    // count in the comparison.
    const int32_t meet = CheckMeetResult(hero);
    if (meet != MEET_JOIN_OR_FLEE && meet != MEET_JOIN_OR_FIGHT) {
        GoOn(STEP_FLIGHT, hero, interactive, firstTouch);
        return;
    }
    m_visitStep = STEP_JOIN_ANSWER;
    const CreatureIcon icon = IconOf(m_creatures.Type());
    const iWideString text =
        iFormat(gTextMgr[L"CREAT_JOIN_MESSAGE"].CStr(), gTextMgr.GetCreatureName(m_creatures.Type(), 3));
    gDialogMgr.DoModal(
        std::make_unique<DialogController_YesNo>(iWideString(), text, icon.frame, iFormat(L"%d", m_creatures.Count()),
                                                 icon.offset, gDeviceMgr.IsRetina() ? -1.0f : 1.0f),
        gCallbackMgr.RewardDlgCallback(this, hero, interactive, firstTouch));
}

void iMapGuard::StepJoinAnswer(iHero* hero, bool interactive, bool firstTouch, const DialogController* dialog) {
    // Anything but a clear yes is a refusal, including a missing dialog. The guard may then still
    // flee if the hero is strong enough.
    if (!dialog || dialog->Result() != DialogController::RESULT_YES) {
        GoOn(STEP_FLIGHT, hero, interactive, firstTouch);
        return;
    }
    // A copy, because the guard that owns m_creatures goes away below while the army dialog may
    // still need the stack. For the same reason that dialog and its callback get the hero and the
    // stack, not the guard. The guard leaves even if the creatures did not fit.
    const iCreatGroup stack = m_creatures;
    if (!hero->AddGroupToArmy(stack.Type(), stack.Count()))
        gDialogMgr.DoModal(std::make_unique<DialogController_Armyroom>(hero, stack),
                           gCallbackMgr.HeroArmyroomDlgCallback(hero, stack));
    // The guard is gone once this returns.
    Disappear(hero);
}

void iMapGuard::StepFlight(iHero* hero, bool interactive, bool firstTouch) {
    // Cleared before any path to STEP_BATTLE, which reads it; otherwise an automatic battle chosen
    // in an earlier meeting would carry over to this one.
    m_bPursueAuto = false;
    const int32_t meet = CheckMeetResult(hero);
    if (meet != MEET_FLEE && meet != MEET_JOIN_OR_FLEE) {
        GoOn(STEP_BATTLE, hero, interactive, firstTouch);
        return;
    }
    m_visitStep = STEP_PURSUE_ANSWER;
    gDialogMgr.DoModal(std::make_unique<DialogController_Pursue>(m_creatures),
                       gCallbackMgr.RewardDlgCallback(this, hero, interactive, firstTouch));
}

void iMapGuard::StepPursueAnswer(iHero* hero, bool interactive, bool firstTouch, const DialogController* dialog) {
    // Only an explicit no lets the guard go. A missing dialog or any other result leads to battle,
    // unlike the join offer, where a missing answer means no.
    const int32_t answer = dialog ? dialog->Result() : DialogController::kNoResult;
    if (answer == DialogController::RESULT_NO) {
        // Let go, the guard is gone once this returns.
        Disappear(hero);
        return;
    }
    if (answer == DialogController::RESULT_AUTO) m_bPursueAuto = true;
    GoOn(STEP_BATTLE, hero, interactive, firstTouch);
}

// Callers choose the variant: a computer's hero passes the sum of its coordinates, a human's
// passes 0. A hero outside the map gets SURF_NONE instead of a grid lookup.
void iMapGuard::BeginBattle(iHero* hero, int variant, bool automatic) {
    const iPoint pos = hero->Pos();
    const iGameWorld& world = Game().World();
    const SURF_TYPE surface =
        world.IsValidPos(pos.x, pos.y) ? world.GetAt(pos.x, pos.y).Surf(iCell::TOP_LEFT) : SURF_NONE;
    Game().BeginBattle(iBattleInfo(hero, this), surface, variant, automatic);
}

void iMapGuard::Disappear(iHero* hero) {
    hero->DisappearMapGuard(this);
}

// ---- The record ------------------------------------------------------------------------------

iMapGuard* iMapGuard::createFromXML(const Attributes& attributes, bool newGame) {
    (void)newGame;
    const iPoint pos = PointFromXY(attributes);
    const CREATURE_TYPE type = iArmyOwner::InterpretCreatureType(attributes[L"Type"], false);
    // Values from CREAT_RANDOM up have no descriptor to find yet and are let through; the
    // constructor resolves them.
    if (type < CREAT_RANDOM && !FindCreatureDesc(type)) {
        LOG_WARN("vd", "guard at (%d,%d): creature %d names none, guard refused", pos.x, pos.y, static_cast<int>(type));
        return nullptr;
    }
    const iWideString countText = attributes[L"Count"];
    // Zero asks the constructor to roll a count. The word RANDOM, a plain 0 and an unusable number
    // all end up there.
    const int32_t count = countText == iWideString(L"RANDOM")
                              ? 0
                              : static_cast<int32_t>(RECORD_NUMBER_OR(countText, 0, kMaxCount, 0, L"a random count",
                                                                      L"guard at (%d,%d) count", pos.x, pos.y));
    int disposition = ENUM_VALUE(GUARD_DISPOS_ID, attributes[L"Disposition"], "vd");
    if (disposition < 0 || disposition >= GDISP_COUNT) {
        LOG_WARN("vd", "guard at (%d,%d): disposition %d names none, COMPLIANT taken", pos.x, pos.y, disposition);
        disposition = GDISP_COMPLIANT;
    }
    const bool noGrowth = attributes[L"NotGrow"].GetInt(10) != 0;
    int32_t joinValue = attributes[L"JoinVal"].GetInt(10);
    // A missing value or -1 is rolled from 0 to 99; a draw of 1234567 gives 67. A stored 0 is a
    // real value and is kept.
    if (!attributes.Has(L"JoinVal") || joinValue == -1) {
        const uint32_t v = GameRand().Rand();
        joinValue = static_cast<int32_t>(v % 100);
    }
    auto guard = std::make_unique<iMapGuard>(pos, type, count, joinValue, static_cast<GUARD_DISPOS>(disposition),
                                             noGrowth, false);
    guard->m_introMsg = attributes[L"IntroMessage"];
    guard->m_okRewMsg = attributes[L"OKRewardMessage"];
    guard->m_curFailMsg = attributes[L"CurFailMessage"];
    guard->m_permFailMsg = attributes[L"PermFailMessage"];
    guard->ReadBehaviours(attributes, kWhat, pos);
    guard->ReadVisitMarks(attributes);
    // Ownership passes to the world here, so the pointer returned is only for looking up the
    // guard, for instance to load its child elements.
    return Game().World().AddMapGuard(std::move(guard));
}

void iMapGuard::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    LoadTerms(path, attributes, flag);
}

void iMapGuard::WriteToXML(XmlBuilder& builder) const {
    m_creatures.WriteToXML(builder);
    if (m_disposition >= 0 && m_disposition < GDISP_COUNT)
        builder.AddAttribute(L"Disposition", GUARD_DISPOS_ID[m_disposition]);
    if (m_bNotGrow) builder.AddAttribute(L"NotGrow", L"1");
    // Written even when it is 0, because a record without it would get a new random value on
    // loading and the guard's willingness to join would change.
    builder.AddAttribute(L"JoinVal", sh_int(m_joinVal));
    builder.AddAttribute(L"x", sh_uint(static_cast<uint32_t>(m_Pos.x)));
    builder.AddAttribute(L"y", sh_uint(static_cast<uint32_t>(m_Pos.y)));
    auto message = [&builder](const wchar_t* name, const iWideString& text) {
        if (!text.Empty()) builder.AddAttribute(name, text);
    };
    message(L"IntroMessage", m_introMsg);
    message(L"OKRewardMessage", m_okRewMsg);
    message(L"CurFailMessage", m_curFailMsg);
    message(L"PermFailMessage", m_permFailMsg);
    WriteTermLists(builder);
    WriteBehaviours(builder);
    WriteVisitMarks(builder);
}

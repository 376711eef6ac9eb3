/*
 * Implements what each kind of side does around a battle. A side lends out an army and perhaps a
 * casting hero, may reshape that army in OnPrepare, and carries the outcome into the adventure
 * world through OnWin, OnLose or OnStandstill. Sides point at world objects they do not own, so a
 * side whose object may vanish during the aftermath drops its pointer, and the accessors check for
 * null. Heroes and towns change the world directly, beaten guards mostly hand control back to the
 * winning hero's visit, and a wandering guard fights with an army kept in the side itself.
 */
#include "battle/BattleMember.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/TossArmies.h"
#include "battle/BattleResult.h"
#include "catalogue/CastleProtos.h"
#include "catalogue/CnstProtos.h"
#include "catalogue/HeroProtos.h"
#include "core/CreatureDesc.h"
#include "core/Format.h"
#include "core/HeroDesc.h"
#include "core/Log.h"
#include "core/TextMgr.h"
#include "game/Callback.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "objects/CtlCnsts.h"
#include "objects/MapEvent.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/OwnCnst.h"
#include "objects/VisCnst.h"
#include "resources/SpriteFrameMgr.h"
#include "world/Army.h"
#include "world/ArmyOwner.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

constexpr const char* kLogGroup = "battle_engine";

// A hero without an owner counts as neutral, just like no hero at all.
PLAYER_ID PlayerIdOf(const iHero* hero) {
    return hero && hero->Owner() ? hero->Owner()->PlayerId() : PID_NEUTRAL;
}

// The hero of the side that won, who takes over what the beaten guards kept.
iHero* WinningHero(const iBattleResult& result) {
    // Asking for the caster rather than a hero side also finds the visitor of a winning town;
    // winning guards give null.
    return result.winner ? result.winner->SpellCaster() : nullptr;
}

// Whether the hero's visit runs for the player at the screen.
bool ByActiveHuman(const iHero* hero) {
    if (!hero || !hero->Owner()) return false;
    const iPlayer* actor = Game().World().Actor();
    // Both tests are needed: a human's hero may be involved while another player is acting, and
    // the acting player may be a computer.
    return actor == hero->Owner() && actor->PlayerType() == PT_HUMAN;
}

// What a winning hero takes from the battle: its experience, and the end of what
// lasted until the next battle.
// The hero of a beaten side: its own, or the visitor of a beaten town.
iHero* BeatenHero(const iBattleResult& result) {
    // This works only while the loser still holds its hero, because a destroyed hero side clears
    // its pointer in OnLose.
    if (const auto* side = DynamicCast<iBattleMember_Hero>(result.loser)) return side->GetHero();
    if (const auto* side = DynamicCast<iBattleMember_Castle>(result.loser))
        return side->GetCastle() ? side->GetCastle()->Visitor() : nullptr;
    return nullptr;
}

// Runs before the loser's OnLose, which may take the beaten hero off the map.
void HeroWins(iHero* hero, const iBattleResult& result) {
    if (!hero) return;
    // Artifacts change hands only when the loser was destroyed; a hero that retreated or
    // surrendered keeps its own.
    if (result.resultKind == iBattleResult::DESTROYED) {
        iHero* beaten = BeatenHero(result);
        if (beaten && beaten != hero) {
            std::vector<uint16_t> captured;
            // The artifacts pass through a temporary list, so a beaten hero with none causes no
            // capture at all.
            beaten->Artifacts().PopAll(captured);
            if (!captured.empty()) hero->CaptureArtifacts(captured);
        }
    }
    // From here on the steps run for any kind of result, so an enemy that fled can still yield
    // skeletons and experience.
    hero->RiseSkeletons(result.loserLosses, result.loserHitPoints);
    if (result.experience != 0) hero->ReceiveExperience(result.experience, nullptr);
    // True marks a victory; losing and standstill both pass false.
    hero->OnEndBattle(true);
}

// A hero that left the field alive goes to the castle it fled to.
void GoToCastle(iHero* hero, const iCastle* castle) {
    if (!castle) {
        LOG_WARN(kLogGroup, "a hero leaves a battle for no castle: it stays where it is");
        return;
    }
    // The old position is saved first because the world needs both ends of the move, and SetPos
    // then overwrites the hero's own record of it.
    const iPoint from = hero->Pos();
    Game().World().MoveHero(from, castle->Pos());
    hero->SetPos(castle->Pos());
    hero->SetAngle(castle->HeroFacing());
    // The path is restarted at the castle, since the hero no longer stands where it fought.
    hero->Path().Reset(castle->Pos());
}

// A side whose guards are gone: the construction's visit goes on for the winner.
void ActivateForWinner(iMapCnst* construction, const iBattleResult& result) {
    // When guards or an empty town won, there is no hero to continue the visit and the
    // construction is left alone.
    iHero* hero = WinningHero(result);
    if (!construction || !hero) return;
    construction->Activate(hero, ByActiveHuman(hero));
}

}  // namespace

iBattleMember::~iBattleMember() = default;

void iBattleMember::OnStandstill() {
    // A hero that stood its ground ends the battle the same way as a loser, without a victory, but
    // is neither moved nor removed.
    if (iHero* hero = SpellCaster()) hero->OnEndBattle(false);
}

bool iBattleMember::CasterHasArtifact(ART_TYPE type) const {
    const iHero* hero = SpellCaster();
    return hero && hero->Artifacts().HasArtType(type);
}

bool iBattleMember::CasterHasSpecFlag(int32_t flag) const {
    const iHero* hero = SpellCaster();
    return hero && hero->HasSpecFlag(static_cast<SPEC_HERO_FLAGS>(flag));
}

bool iBattleMember::CasterCreatBonuses(CREATURE_TYPE type, std::vector<iCreatBonus>& out) const {
    const iHero* hero = SpellCaster();
    // Without a hero the answer is false and the caller's list stays untouched.
    return hero && hero->Artifacts().HasCreatBonus(type, out);
}

// ---- Hero ------------------------------------------------------------------------------

iBattleMember_Hero::iBattleMember_Hero(iHero* hero, Side side)
    : iBattleMember(Hero, side, hero ? hero->GetFullFurtSkills() : iFurtSkills()), m_hero(hero) {}

iBattleMember_Hero::~iBattleMember_Hero() = default;

PLAYER_ID iBattleMember_Hero::Owner() const {
    return PlayerIdOf(m_hero);
}
bool iBattleMember_Hero::IsValid() const {
    return m_hero && m_hero->Owner();
}
const iArmy* iBattleMember_Hero::Army() const {
    return m_hero ? &m_hero->Army() : nullptr;
}
iArmyOwner* iBattleMember_Hero::ArmyOwner() const {
    return m_hero;
}
iBaseMapObject* iBattleMember_Hero::BaseMapObject() const {
    return m_hero;
}

iWideString iBattleMember_Hero::Name() const {
    return BattleHeroName(m_hero);
}

iWideString iBattleMember_Hero::Desc() const {
    if (!m_hero) return iWideString();
    return iFormat(L"%s %d %s", gTextMgr[L"LEVEL"], static_cast<int>(m_hero->Level()), m_hero->Title());
}

engine::SpriteFrame* iBattleMember_Hero::Icon() const {
    // The portrait comes from the hero's prototype, so a hero lacking one has no icon.
    return m_hero && m_hero->Proto() ? gSpriteFrameMgr.getHeroIcon(m_hero->Proto()->Portrait()) : nullptr;
}

void iBattleMember_Hero::OnWin(iBattleResult& result) {
    HeroWins(m_hero, result);
}

void iBattleMember_Hero::OnLose(iBattleResult& result) {
    if (!m_hero) return;
    // The battle is ended for the hero before the switch, because the destroyed case gives the
    // hero up.
    m_hero->OnEndBattle(false);
    switch (result.resultKind) {
        case iBattleResult::DESTROYED: {
            iGame& game = Game();
            // The hero is removed before the win and lose check below, so that the check sees the
            // world without it.
            game.World().RemoveHero(m_hero, true, true);
            // From now on this side answers as one without a hero: a neutral owner, no army and no
            // caster.
            m_hero = nullptr;
            const PLAYER_ID winner = result.winner ? result.winner->Owner() : PID_NEUTRAL;
            // The check is made for the winning player; neutral guards that beat a hero trigger
            // none.
            if (winner != PID_NEUTRAL) game.CheckPlayerWinAndLose(game.World().FindPlayer(winner));
            break;
        }
        case iBattleResult::RETREATED: {
            // One creature of the hero type's first starting stack stays with it.
            m_hero->ResetArmy();
            const HERO_TYPE type = m_hero->Type();
            // The type is used as an index into the starting army table, so it has to be a valid
            // hero type first.
            if (IsHeroType(type)) {
                m_hero->AddGroupToArmy(static_cast<CREATURE_TYPE>(INITIAL_HERO_ARMY[type][0].type), 1);
            } else {
                LOG_WARN(kLogGroup, "a retreating hero of no hero type keeps no creature");
            }
            GoToCastle(m_hero, result.castle);
            break;
        }
        case iBattleResult::SURRENDERED: {
            // A cost of 500 changes the loser's gold by -500 here and the winner's by +500 below.
            if (iPlayer* owner = m_hero->Owner()) owner->AddMineral(MINERAL_GOLD, -result.cost, false);
            // The price goes to the winner only when a hero won.
            const iHero* winner = result.winner ? result.winner->SpellCaster() : nullptr;
            if (winner && winner->Owner()) winner->Owner()->AddMineral(MINERAL_GOLD, result.cost, false);
            // The castle comes from the result; if it holds none, the price is still paid and the
            // hero stays put.
            GoToCastle(m_hero, result.castle);
            break;
        }
        default:
            LOG_WARN(kLogGroup, "a battle result of kind %d: the beaten hero is left as it is", result.resultKind);
            break;
    }
}

// ---- Castle ----------------------------------------------------------------------------

iBattleMember_Castle::iBattleMember_Castle(iCastle* castle)
    : iBattleMember(Castle, DEFENDER,
                    castle && castle->Visitor() ? castle->Visitor()->GetFullFurtSkills() : iFurtSkills()),
      m_castle(castle) {}

iBattleMember_Castle::~iBattleMember_Castle() = default;

// The town's own owner is used, even while a visiting hero does the fighting.
PLAYER_ID iBattleMember_Castle::Owner() const {
    return m_castle ? m_castle->Owner() : PID_NEUTRAL;
}

void iBattleMember_Castle::OnWin(iBattleResult& result) {
    // A garrison that won without a visitor gains nothing, as HeroWins returns at once for a null
    // hero.
    if (m_castle) HeroWins(m_castle->Visitor(), result);
}

void iBattleMember_Castle::OnPrepare(iBattleMember* enemy) {
    (void)enemy;
    if (!m_castle) return;
    iHero* visitor = m_castle->Visitor();
    // With no visitor the garrison fights by itself, and with an empty garrison there is nothing
    // to pool.
    if (!visitor || m_castle->Army().IsEmpty()) return;
    const iPlayer* owner = Game().World().FindPlayer(m_castle->Owner());
    // Only a computer player's armies are rearranged; a human's visiting hero fights with the army
    // it already has.
    if (!owner || owner->PlayerType() != PT_COMPUTER) return;
    // This has to happen before the fight, since Army() offers the visitor's stacks alone.
    TossArmies(visitor, m_castle, TOSS_BY_POWER | TOSS_BY_SPEED, 0);
}

void iBattleMember_Castle::OnLose(iBattleResult& result) {
    if (!m_castle) return;
    if (iHero* visitor = m_castle->Visitor()) {
        // The visitor's battle is ended before the hero is taken off the map, in the same order as
        // for a beaten hero side.
        visitor->OnEndBattle(false);
        Game().World().RemoveHero(visitor, true, true);
        // The visitor fought in place of the garrison, so the garrison took no losses and would
        // otherwise still be in the town when it is captured.
        m_castle->ResetArmy();
    }
    // A hero side is required here, not just any side with a caster, because taking a town needs a
    // hero that attacked it.
    const auto* side = DynamicCast<iBattleMember_Hero>(result.winner);
    iHero* winner = side ? side->GetHero() : nullptr;
    if (!winner) {
        LOG_WARN(kLogGroup, "a castle is beaten by a side without a hero: nobody takes it");
        return;
    }
    // The capture comes last, when the old defenders have already been cleared out.
    winner->CaptureCastle(m_castle, false);
}

const iArmy* iBattleMember_Castle::Army() const {
    if (!m_castle) return nullptr;
    // A visitor's army replaces the garrison in the fight; the two are not added together.
    if (iHero* visitor = m_castle->Visitor()) return &visitor->Army();
    return &m_castle->Army();
}
iArmyOwner* iBattleMember_Castle::ArmyOwner() const {
    if (!m_castle) return nullptr;
    // This choice has to match the one in Army(), or the survivors of one army would be written
    // into the other.
    if (iHero* visitor = m_castle->Visitor()) return visitor;
    return m_castle;
}
iBaseMapObject* iBattleMember_Castle::BaseMapObject() const {
    return m_castle;
}
iHero* iBattleMember_Castle::SpellCaster() const {
    return m_castle ? m_castle->Visitor() : nullptr;
}
iWideString iBattleMember_Castle::Name() const {
    return m_castle ? m_castle->Name() : iWideString();
}
iWideString iBattleMember_Castle::Desc() const {
    return m_castle ? m_castle->Desc() : iWideString();
}
bool iBattleMember_Castle::HasBuilt(CTL_CONSTR construction) const {
    // A null town and a construction the town does not have both give false.
    const iCtlCnst* cnst = m_castle ? m_castle->Cnsts().GetCnst(construction) : nullptr;
    return cnst && cnst->IsBuilt();
}
engine::SpriteFrame* iBattleMember_Castle::Icon() const {
    return m_castle && m_castle->Proto() ? gSpriteFrameMgr.getCastleIcon(m_castle->Proto()->Type()) : nullptr;
}

// Guards have no hero to lead them, so they fight with default skills.
iBattleMember_OwnCnst::iBattleMember_OwnCnst(iOwnCnst* construction)
    : iBattleMember(OwnCnst, DEFENDER, iFurtSkills()), m_construction(construction) {}

iBattleMember_OwnCnst::~iBattleMember_OwnCnst() = default;

PLAYER_ID iBattleMember_OwnCnst::Owner() const {
    return m_construction ? m_construction->Owner() : PID_NEUTRAL;
}
const iArmy* iBattleMember_OwnCnst::Army() const {
    return m_construction ? &m_construction->Army() : nullptr;
}
iArmyOwner* iBattleMember_OwnCnst::ArmyOwner() const {
    return m_construction;
}
iBaseMapObject* iBattleMember_OwnCnst::BaseMapObject() const {
    return m_construction;
}

// Unlike item, event and guard sides, this one keeps its pointer after a loss, so its accessors go
// on answering for the construction.
void iBattleMember_OwnCnst::OnLose(iBattleResult& result) {
    ActivateForWinner(m_construction, result);
}

iWideString iBattleMember_OwnCnst::Name() const {
    return m_construction && m_construction->Proto() ? m_construction->Proto()->Name() : iWideString();
}

// Owner() is not overridden for this kind, which leaves the base answer of PID_NEUTRAL.
iBattleMember_VisCnst::iBattleMember_VisCnst(iVisCnst* construction)
    : iBattleMember(VisCnst, DEFENDER, iFurtSkills()), m_construction(construction) {}

iBattleMember_VisCnst::~iBattleMember_VisCnst() = default;

const iArmy* iBattleMember_VisCnst::Army() const {
    return m_construction ? &m_construction->Army() : nullptr;
}
iArmyOwner* iBattleMember_VisCnst::ArmyOwner() const {
    return m_construction;
}
iBaseMapObject* iBattleMember_VisCnst::BaseMapObject() const {
    return m_construction;
}

// The visit is resumed by the same helper as for ownerable constructions, and only if a hero won.
void iBattleMember_VisCnst::OnLose(iBattleResult& result) {
    ActivateForWinner(m_construction, result);
}

iWideString iBattleMember_VisCnst::Name() const {
    return m_construction && m_construction->Proto() ? m_construction->Proto()->Name() : iWideString();
}

// ---- Map item --------------------------------------------------------------------------

iBattleMember_MapItem::iBattleMember_MapItem(iMapItem* item)
    : iBattleMember(MapItem, DEFENDER, iFurtSkills()), m_item(item) {}

iBattleMember_MapItem::~iBattleMember_MapItem() = default;

const iArmy* iBattleMember_MapItem::Army() const {
    return m_item ? &m_item->Army() : nullptr;
}
iArmyOwner* iBattleMember_MapItem::ArmyOwner() const {
    return m_item;
}
iBaseMapObject* iBattleMember_MapItem::BaseMapObject() const {
    return m_item;
}
iWideString iBattleMember_MapItem::Name() const {
    return iWideString();
}

void iBattleMember_MapItem::OnLose(iBattleResult& result) {
    iHero* hero = WinningHero(result);
    iMapItem* item = m_item;
    m_item = nullptr;
    // Without a winning hero nobody touches the item, yet the side has still let go of it.
    if (item && hero) hero->TouchMapItem(item, true);
}

// ---- Map event -------------------------------------------------------------------------

iBattleMember_MapEvent::iBattleMember_MapEvent(iMapEvent* event)
    : iBattleMember(MapEvent, DEFENDER, iFurtSkills()), m_event(event) {}

iBattleMember_MapEvent::~iBattleMember_MapEvent() = default;

void iBattleMember_MapEvent::OnLose(iBattleResult& result) {
    if (!m_event) return;
    iMapEvent* event = m_event;
    // The pointer is dropped before the event fires, as firing may destroy the event.
    m_event = nullptr;
    // Read before the firing: an event that is not reusable is gone after it.
    const bool reusable = event->IsReusable();
    // This is a copy, not a reference, because the reset on the next line would empty a reference
    // too.
    const iArmy guards = event->Army();
    // The guards are removed first so that the event is unguarded while it fires for the winner.
    event->ResetArmy();
    if (iHero* hero = WinningHero(result)) {
        // Only the kind of owner counts here; whether that player is the one now acting is not
        // asked, unlike in ByActiveHuman.
        const bool human = hero->Owner() && hero->Owner()->PlayerType() == PT_HUMAN;
        event->Activate(hero, human, false);
    }
    // A reusable event is guarded again in full.
    if (reusable) event->SetArmy(guards);
}

const iArmy* iBattleMember_MapEvent::Army() const {
    return m_event ? &m_event->Army() : nullptr;
}
iArmyOwner* iBattleMember_MapEvent::ArmyOwner() const {
    return m_event;
}
iBaseMapObject* iBattleMember_MapEvent::BaseMapObject() const {
    return m_event;
}

// ---- Map guard -------------------------------------------------------------------------

iBattleMember_MapGuard::iBattleMember_MapGuard(iMapGuard* guard)
    : iBattleMember(MapGuard, DEFENDER, iFurtSkills()), m_guard(guard) {
    // The whole guard goes into slot 0, which is where SplitGuardStack expects to find it.
    if (m_guard) SetArmyGroup(0, m_guard->Creatures());
}

iBattleMember_MapGuard::~iBattleMember_MapGuard() = default;

void iBattleMember_MapGuard::OnPrepare(iBattleMember* enemy) {
    // A missing enemy army is accepted and counts as the weakest possible opponent.
    SplitGuardStack(*this, enemy ? enemy->Army() : nullptr);
}

void iBattleMember_MapGuard::OnWin(iBattleResult& result) {
    (void)result;
    // The stacks made for the battle are merged back into one number: survivors of 4, 3 and 2
    // leave a guard of 9.
    if (m_guard) m_guard->SetCount(TotalCreatures());
}

void iBattleMember_MapGuard::OnStandstill() {
    // The base version is replaced because this side has no hero to notify, only a count to keep.
    if (m_guard) m_guard->SetCount(TotalCreatures());
}

void iBattleMember_MapGuard::OnLose(iBattleResult& result) {
    if (!m_guard) return;
    iMapGuard* guard = m_guard;
    // After this, BaseMapObject() is null and Name() is empty, so a caller that needs either must
    // ask before OnLose.
    m_guard = nullptr;
    // The guard leaves the map; the side no longer points at it.
    if (iHero* hero = WinningHero(result)) {
        // A winning hero removes the guard itself; otherwise the game is told directly that the
        // object is gone.
        hero->DisappearMapGuard(guard);
    } else {
        Game().OnDisapObject(guard);
    }
}

const iArmy* iBattleMember_MapGuard::Army() const {
    // The qualified call picks the army inherited from iArmyOwner; without it the method would
    // call itself. The result is not null even when there is no guard.
    return &iArmyOwner::Army();
}
iArmyOwner* iBattleMember_MapGuard::ArmyOwner() const {
    // The side is its own army owner, so survivors land in the side first and reach the guard only
    // through OnWin or OnStandstill.
    return const_cast<iBattleMember_MapGuard*>(this);
}
iBaseMapObject* iBattleMember_MapGuard::BaseMapObject() const {
    return m_guard;
}
iWideString iBattleMember_MapGuard::Name() const {
    return m_guard ? gTextMgr.GetCreatureName(m_guard->Creatures().Type(), 2) : iWideString();
}

iWideString BattleHeroName(const iHero* hero) {
    return hero ? hero->Name() : iWideString();
}

void SplitGuardStack(iArmyOwner& own, const iArmy* enemy) {
    // Type and count are read before the reset, which empties the slot they come from.
    const CREATURE_TYPE type = own.Army().At(0).Type();
    const int32_t total = own.Army().At(0).Count();
    own.ResetArmy();
    const CREAT_DESCRIPTOR* row = FindCreatureDesc(type);
    // A creature without a descriptor leaves the army empty, just as a count of zero does.
    if (!row || total <= 0) return;

    int64_t enemyPower = 0;
    if (enemy) {
        for (uint32_t slot = 0; slot < iArmy::SLOTS; ++slot) {
            const iCreatGroup& stack = enemy->At(slot);
            const CREAT_DESCRIPTOR* enemyRow = FindCreatureDesc(stack.Type());
            // Slots whose type has no descriptor add nothing. The sum is 64-bit so that large
            // armies do not overflow it.
            if (enemyRow) enemyPower += int64_t{enemyRow->powerindex} * stack.Count();
        }
    }
    // An absent or powerless enemy would otherwise cause a division by zero below.
    if (enemyPower <= 0) enemyPower = 1;
    // Equal strength gives 4 stacks. For a power index of 10, 50 creatures and an enemy power of
    // 1000, the result is 10 * 50 * 4 / 1000 = 2.
    int64_t n = int64_t{row->powerindex} * total * 4 / enemyPower;
    // A guard weaker than half the enemy stays in one stack, and one at least one and a half times
    // as strong reaches the limit of 6.
    n = std::clamp<int64_t>(n, 1, 6);
    // There are never more stacks than creatures, so no stack is empty: 3 creatures make at most 3
    // stacks.
    n = std::min<int64_t>(n, total);
    const int32_t each = total / static_cast<int32_t>(n);
    // The remainder is dealt out one creature at a time to the first stacks: 23 creatures in 4
    // stacks become 6, 6, 6 and 5, so none are lost.
    const int32_t rest = total % static_cast<int32_t>(n);
    for (int32_t slot = 0; slot < n; ++slot) {
        own.SetArmyGroupType(slot, type);
        own.SetArmyGroupCount(slot, each + (slot < rest ? 1 : 0));
    }
}

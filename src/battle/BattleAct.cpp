/*
 * Plays the single steps of a battle, such as a move, a blow, a siege shot or a spell, as acts
 * with a beginning and an end. An act is first tested for being playable, which for a strike or
 * shot also drops dead targets; its beginning sets states and tells the driver, if there is one,
 * and its end applies what remains and puts the states back. Harm falls at different times: blows,
 * shots and spells land at the beginning, before the driver is told, while catapult, tower and
 * moat damage lands at the end. The loop functions call the common kinds by name and leave the
 * rest to virtual calls.
 */
#include "battle/BattleAct.h"

#include <algorithm>
#include <type_traits>

#include "battle/BattleGeometry.h"
#include "battle/BattleMember.h"
#include "battle/BattleUnit.h"
#include "battle/BattleWrapper.h"
#include "battle/Spell.h"
#include "core/Log.h"
#include "core/Random.h"
#include "world/Hero.h"

namespace {

constexpr const char* kLogGroup = "battle_engine";

// Null counts as not alive, so callers need no test of their own before asking.
bool Alive(const iBattleGroup* group) {
    return group != nullptr && group->IsAlive();
}

bool Lists(const iBattleActTargets& targets, const iBattleGroup* group) {
    return std::any_of(targets.begin(), targets.end(), [group](const iBattleActTarget& t) { return t.group == group; });
}

// False for null, for a group already listed and for a full list; only the full list is logged. A
// new entry starts with killed unset, which Hit may set later.
bool AddOnce(iBattleActTargets& targets, iBattleGroup* group) {
    if (group == nullptr || Lists(targets, group)) return false;
    if (targets.push_back({group, false})) return true;
    LOG_WARN(kLogGroup, "a blow with %d targets already: one more is not taken", static_cast<int>(targets.size()));
    return false;
}

// Null entries go too, since Alive refuses them. It has to run before the blow: Hit strikes every
// group still listed, and afterwards it would remove the very entries Settle needs to mark as
// dead.
bool DropDead(iBattleActTargets& targets) {
    targets.EraseIf([](const iBattleActTarget& t) { return !Alive(t.group); });
    return !targets.empty();
}

// Each target is shown being hit, also the one the blow killed.
void Hit(iBattleGroup* striker, iBattleActTargets& targets, uint32_t flags, int32_t penalty, uint32_t bonus,
         iBattleGroup::MORLUCK_MOD luck) {
    for (iBattleActTarget& target : targets) {
        if (target.group == nullptr) continue;
        striker->Attack(target.group, flags, penalty, bonus, luck);
        // The death is kept in the entry because the state set next is the same for the dead and
        // the living; Settle chooses the final state from this flag.
        if (!target.group->IsAlive()) target.killed = true;
        target.group->SetState(iBattleGroup::ST_GETHIT);
    }
}

// Goes by the killed flags and not by a fresh look at the group, so it belongs after Hit on the
// same list. Targets flagged as killed end in ST_DEAD, the others return to ST_IDLE.
void Settle(iBattleActTargets& targets) {
    for (iBattleActTarget& target : targets)
        if (target.group != nullptr)
            target.group->SetState(target.killed ? iBattleGroup::ST_DEAD : iBattleGroup::ST_IDLE);
}

}  // namespace

iBattleAct::~iBattleAct() = default;

// The act loop ------------------------------------------------------------------------
//
// The kinds below are nearly every act of a battle. Each is final, so that its own
// BeginAct, EndAct and destructor are called by name.

namespace {

// The kinds whose life is their subject's: a group that has died makes them void.
constexpr uint32_t kBySubject = 1u << iBattleAct::MOVE | 1u << iBattleAct::BEGIN_MOVING | 1u << iBattleAct::END_MOVING |
                                1u << iBattleAct::ROTATE | 1u << iBattleAct::ATTACK | 1u << iBattleAct::SHOOT |
                                1u << iBattleAct::GOOD_MORALE | 1u << iBattleAct::BAD_MORALE |
                                1u << iBattleAct::GOOD_LUCK | 1u << iBattleAct::BAD_LUCK;

// A kind's number is its bit in the mask, so the kinds must stay below 32: a shift by the full
// width or more is undefined.
bool BySubject(iBattleAct::Type kind) {
    return (kBySubject >> kind) & 1u;
}

template <class Act>
void BeginAs(Act* act, iBattleWrapper* driver) {
    // The qualified name switches off virtual dispatch, which is right only while Act is the
    // object's own final type.
    act->Act::BeginAct(driver);
}

template <class Act>
void EndAs(Act* act) {
    act->Act::EndAct();
}

// Does by hand what delete would do: the destructor by name, then the class's own operator delete
// with the size of the final type. Act must therefore be the exact type of the object, or the
// wrong size is handed back.
template <class Act>
void DestroyAs(Act* act) noexcept {
    act->Act::~Act();
    iBattleAct::operator delete(act, sizeof(Act));
}

// Calls play with the act as its own final kind when it is one of the common kinds, so
// that play calls its members by name; false, calling nothing, for the other kinds.
template <class Play>
bool AsCommonKind(iBattleAct* act, Play&& play) {
    // The casts are unchecked and rest on the type tag alone, so a kind listed here must belong to
    // exactly the class it is cast to. A kind that is not listed still works, through the virtual
    // calls the callers make on false.
    switch (act->GetType()) {
        case iBattleAct::MOVE:
            play(static_cast<iBattleAct_Move*>(act));
            return true;
        case iBattleAct::BEGIN_MOVING:
            play(static_cast<iBattleAct_BeginMoving*>(act));
            return true;
        case iBattleAct::END_MOVING:
            play(static_cast<iBattleAct_EndMoving*>(act));
            return true;
        case iBattleAct::ROTATE:
            play(static_cast<iBattleAct_Rotate*>(act));
            return true;
        case iBattleAct::ATTACK:
            play(static_cast<iBattleAct_Attack*>(act));
            return true;
        case iBattleAct::SHOOT:
            play(static_cast<iBattleAct_Shoot*>(act));
            return true;
        case iBattleAct::DELAY:
            play(static_cast<iBattleAct_Delay*>(act));
            return true;
        default:
            return false;
    }
}

// Marks the kinds whose targets must be purged before they begin; used with if constexpr, it keeps
// act->targets from being compiled for kinds without such a list.
template <class Act>
constexpr bool kStrikes = std::is_same_v<Act, iBattleAct_Attack> || std::is_same_v<Act, iBattleAct_Shoot>;

}  // namespace

// Not a pure query: a strike or shot loses its dead targets here. With three targets of which two
// have died it stays playable with one; with none left it is refused.
bool iBattleAct::Playable() {
    const Type kind = m_kind;
    if (BySubject(kind)) {
        if (!Alive(m_subject)) return false;
        if (kind == ATTACK) return DropDead(static_cast<iBattleAct_Attack*>(this)->targets);
        if (kind == SHOOT) return DropDead(static_cast<iBattleAct_Shoot*>(this)->targets);
        return true;
    }
    // A delay can always be played. For the other kinds IsValid comes first, so Normalize runs
    // only on an act that passed it.
    return kind == DELAY || (IsValid() && Normalize());
}

// Tests nothing: the caller must have found the act playable, since the beginnings use their group
// without looking for null.
void iBattleAct::Begin(iBattleWrapper* driver) {
    if (!AsCommonKind(this, [driver](auto* act) { BeginAs(act, driver); })) BeginAct(driver);
}

// Test and beginning in one dispatch. False means the act was not begun, though its dead targets
// may be gone. A morale or luck act with a living subject passes the first test, is not among the
// common kinds, and so goes on to IsValid, Normalize and the virtual BeginAct.
bool iBattleAct::BeginIfPlayable(iBattleWrapper* driver) {
    if (BySubject(m_kind) && !Alive(m_subject)) return false;
    bool playable = true;
    const bool common = AsCommonKind(this, [driver, &playable](auto* act) {
        using Act = std::remove_pointer_t<decltype(act)>;
        if constexpr (kStrikes<Act>) playable = DropDead(act->targets);
        if (playable) BeginAs(act, driver);
    });
    // A common act has been begun or refused by now; going on would begin it a second time.
    if (common) return playable;
    if (!IsValid() || !Normalize()) return false;
    BeginAct(driver);
    return true;
}

// Null is accepted. The act is gone on return, so the caller must drop its pointer.
void iBattleAct::EndAndDestroy(iBattleAct* act) {
    if (act == nullptr) return;
    const bool common = AsCommonKind(act, [](auto* own) {
        EndAs(own);
        DestroyAs(own);
    });
    // A common act is already destroyed here and must not be touched again.
    if (common) return;
    act->EndAct();
    delete act;
}

// Gives up an act without its EndAct, so what the end would bring, such as a move's new cell or
// the counting of a retaliation, does not happen.
void iBattleAct::Destroy(iBattleAct* act) noexcept {
    if (act == nullptr) return;
    if (!AsCommonKind(act, [](auto* own) { DestroyAs(own); })) delete act;
}

// Move ------------------------------------------------------------------------------

iBattleAct_Move::~iBattleAct_Move() = default;

bool iBattleAct_Move::IsValid() const {
    return Alive(group);
}

// The group is not yet placed on the new cell when the driver is told; EndAct does that.
void iBattleAct_Move::BeginAct(iBattleWrapper* driver) {
    group->SetState(iBattleGroup::ST_MOVING);
    if (driver) driver->OnMove(this);
}

void iBattleAct_Move::EndAct() {
    // The low bit of the facing picks the side on which the second cell lies. It is worked out for
    // every group but tested only for those of size 2, which need both cells on the field.
    const iPoint tail{cell.x + TAIL_OFFSET[group->Facing() & 1], cell.y};
    if (!IsBattleCell(cell) || (group->Size() == 2 && !IsBattleCell(tail))) {
        LOG_WARN(kLogGroup, "a step to %d,%d would put the group off the field: it stays at %d,%d", cell.x, cell.y,
                 group->Pos().x, group->Pos().y);
    } else {
        group->Place(cell);
    }
    // Also after a refused step, so that the group does not stay in ST_MOVING.
    group->SetState(iBattleGroup::ST_IDLE);
}

// Acts of one group ------------------------------------------------------------------

iBattleAct_BeginMoving::~iBattleAct_BeginMoving() = default;
bool iBattleAct_BeginMoving::IsValid() const {
    return Alive(group);
}
// Changes nothing in the group: without a driver this act has no effect, and the same holds for
// the end of moving below.
void iBattleAct_BeginMoving::BeginAct(iBattleWrapper* driver) {
    if (driver) driver->OnBeginMoving(this);
}

iBattleAct_EndMoving::~iBattleAct_EndMoving() = default;
bool iBattleAct_EndMoving::IsValid() const {
    return Alive(group);
}
void iBattleAct_EndMoving::BeginAct(iBattleWrapper* driver) {
    if (driver) driver->OnEndMoving(this);
}

iBattleAct_Rotate::~iBattleAct_Rotate() = default;
bool iBattleAct_Rotate::IsValid() const {
    return Alive(group);
}
void iBattleAct_Rotate::BeginAct(iBattleWrapper* driver) {
    group->SetState(iBattleGroup::ST_ROTATING);
    if (driver) driver->OnRotate(this);
}
// The turn is made only here, after the driver was told, so OnRotate is called before the group
// has been turned.
void iBattleAct_Rotate::EndAct() {
    group->Rotate();
    group->SetState(iBattleGroup::ST_IDLE);
}

iBattleAct_Delay::~iBattleAct_Delay() = default;
void iBattleAct_Delay::BeginAct(iBattleWrapper* driver) {
    if (driver) driver->OnDelay(this);
}

iBattleAct_GoodMorale::~iBattleAct_GoodMorale() = default;
bool iBattleAct_GoodMorale::IsValid() const {
    return Alive(group);
}
// The morale is applied before the driver hears of it, so OnGoodMorale finds it already done. The
// bad morale and both luck acts below keep the same order.
void iBattleAct_GoodMorale::BeginAct(iBattleWrapper* driver) {
    group->GoodMorale();
    if (driver) driver->OnGoodMorale(this);
}

iBattleAct_BadMorale::~iBattleAct_BadMorale() = default;
bool iBattleAct_BadMorale::IsValid() const {
    return Alive(group);
}
void iBattleAct_BadMorale::BeginAct(iBattleWrapper* driver) {
    group->BadMorale();
    if (driver) driver->OnBadMorale(this);
}

iBattleAct_GoodLuck::~iBattleAct_GoodLuck() = default;
bool iBattleAct_GoodLuck::IsValid() const {
    return Alive(group);
}
void iBattleAct_GoodLuck::BeginAct(iBattleWrapper* driver) {
    group->GoodLuck();
    if (driver) driver->OnGoodLuck(this);
}

iBattleAct_BadLuck::~iBattleAct_BadLuck() = default;
bool iBattleAct_BadLuck::IsValid() const {
    return Alive(group);
}
void iBattleAct_BadLuck::BeginAct(iBattleWrapper* driver) {
    group->BadLuck();
    if (driver) driver->OnBadLuck(this);
}

// Strikes and shots ------------------------------------------------------------------

iBattleAct_Attack::iBattleAct_Attack(iBattleGroup* attacker, const iPoint& cell, iBattleGroup* target, int32_t penalty,
                                     uint32_t joustBonus, bool retaliation, iBattleGroup::MORLUCK_MOD luck)
    : iBattleAct(ATTACK, attacker),
      luck(luck),
      retaliation(retaliation),
      penalty(penalty),
      attacker(attacker),
      cell(cell),
      targets(target),
      joustBonus(joustBonus) {}

iBattleAct_Attack::~iBattleAct_Attack() = default;

// Looks at the attacker alone; whether there is still somebody to hit is for Normalize to say.
bool iBattleAct_Attack::IsValid() const {
    return Alive(attacker);
}

bool iBattleAct_Attack::Normalize() {
    return DropDead(targets);
}

// The blow has landed before the driver is told, so OnAttack finds the targets in ST_GETHIT with
// their killed flags set.
void iBattleAct_Attack::BeginAct(iBattleWrapper* driver) {
    attacker->SetState(iBattleGroup::ST_MELEE);
    Hit(attacker, targets, 0, penalty, joustBonus, luck);
    if (driver) driver->OnAttack(this);
}

void iBattleAct_Attack::EndAct() {
    Settle(targets);
    attacker->SetState(iBattleGroup::ST_IDLE);
    // Counted only for a retaliation that was struck: one dropped on the way counts nothing.
    if (retaliation) attacker->AddRetaliation();
}

bool iBattleAct_Attack::AddTarget(iBattleGroup* group) {
    return AddOnce(targets, group);
}

bool iBattleAct_Attack::HasTarget(const iBattleGroup* group) const {
    return Lists(targets, group);
}

iBattleAct_Shoot::iBattleAct_Shoot(iBattleGroup* shooter, const iPoint& cell, iBattleGroup* target, int32_t penalty,
                                   iBattleGroup::MORLUCK_MOD luck)
    : iBattleAct(SHOOT, shooter), luck(luck), penalty(penalty), shooter(shooter), cell(cell), targets(target) {}

iBattleAct_Shoot::~iBattleAct_Shoot() = default;

bool iBattleAct_Shoot::IsValid() const {
    return Alive(shooter);
}

bool iBattleAct_Shoot::Normalize() {
    return DropDead(targets);
}

// Unlike a melee blow this leaves the shooter's own state alone, which is why EndAct settles only
// the targets.
void iBattleAct_Shoot::BeginAct(iBattleWrapper* driver) {
    Hit(shooter, targets, 1, penalty, 0, luck);
    if (driver) driver->OnShoot(this);
}

void iBattleAct_Shoot::EndAct() {
    Settle(targets);
}

bool iBattleAct_Shoot::AddTarget(iBattleGroup* group) {
    return AddOnce(targets, group);
}

bool iBattleAct_Shoot::HasTarget(const iBattleGroup* group) const {
    return Lists(targets, group);
}

// Siege ------------------------------------------------------------------------------

const CATAPULT_PROP CATAPULT_PROPS[CATAPULT_LEVELS] = {
    {50, 150, 1}, {100, 200, 1}, {100, 200, 2}, {200, 250, 2}, {0, 0, 0},
};

// Levels 0 to 3 give their own row. Level 4 lies inside the table but is clamped to row 3, so the
// row of zeros is not handed out. A level of 7 is logged and gives row 3, one of -1 is logged and
// gives row 0.
const CATAPULT_PROP& CatapultProps(int32_t level) {
    constexpr int32_t kTopShooting = 3;
    if (level < 0 || level >= CATAPULT_LEVELS)
        LOG_WARN(kLogGroup, "ballistics level %d lies outside the catapult's table", level);
    return CATAPULT_PROPS[std::clamp(level, 0, kTopShooting)];
}

// Without a catapult, an owner or a hero the level is 0, which still gives the first row of the
// table.
int32_t CatapultLevel(const iBattleUnit_Catapult* catapult) {
    const iBattleMember* side = catapult ? catapult->Owner() : nullptr;
    const iHero* hero = side ? side->SpellCaster() : nullptr;
    return hero ? hero->FurtSkill(FSK_BALLISTICS) : 0;
}

iBattleAct_FortDmg::~iBattleAct_FortDmg() = default;

void iBattleAct_FortDmg::BeginAct(iBattleWrapper* driver) {
    if (fort) {
        // ET_INVALID on entry asks the fort to choose; a target set beforehand is kept if it is in
        // range.
        if (target == iCastleFort::ET_INVALID) target = fort->GetTarget(iCastleFort::ET_INVALID, 100);
        // ET_INVALID itself passes this test without a warning: it stands for nothing to hit, and
        // EndAct then does no damage.
        if (target < iCastleFort::ET_INVALID || target >= iCastleFort::ET_COUNT) {
            LOG_WARN(kLogGroup, "catapult target %d names no fortification element", target);
            target = iCastleFort::ET_INVALID;
        }
        if (target != iCastleFort::ET_INVALID) fort->Element(iCastleFort::ElementType(target)).underFire = true;
    } else {
        target = iCastleFort::ET_INVALID;
    }
    // Also with nothing to hit: the screen shows the shot going wide.
    if (driver) driver->OnFortDmg(this);
}

// Counts on BeginAct having left target as a real element or ET_INVALID. With nothing to hit it
// returns before the damage is drawn, so a wide shot takes no random number here.
void iBattleAct_FortDmg::EndAct() {
    if (!fort || target == iCastleFort::ET_INVALID) return;
    const CATAPULT_PROP& props = CatapultProps(CatapultLevel(catapult));
    // The lower bound plus a draw over the width of the range: at level 0 that is 50 + Rand(100),
    // at level 3 it is 200 + Rand(50).
    const int32_t damage =
        props.minDamage +
        static_cast<int32_t>(GameRand().Rand(static_cast<uint32_t>(props.maxDamage - props.minDamage)));
    iCastleFort::iElement& element = fort->Element(iCastleFort::ElementType(target));
    element.underFire = false;
    element.Attack(damage);
}

iBattleAct_Catapult::~iBattleAct_Catapult() = default;

void iBattleAct_Catapult::BeginAct(iBattleWrapper* driver) {
    if (driver) driver->OnCatapult(this);
}

void iBattleAct_Catapult::EndAct() {
    if (catapult) catapult->SetFiring(firing);
}

iBattleAct_Turret::~iBattleAct_Turret() = default;

bool iBattleAct_Turret::IsValid() const {
    return turret != nullptr && turret->IsAlive() && group != nullptr;
}

void iBattleAct_Turret::BeginAct(iBattleWrapper* driver) {
    group->SetState(iBattleGroup::ST_GETHIT);
    if (driver) driver->OnTurret(this);
}

// The damage falls here, after the driver was told of the shot. Only a survivor goes back to
// ST_IDLE.
void iBattleAct_Turret::EndAct() {
    turret->Attack(group);
    if (group->IsAlive()) group->SetState(iBattleGroup::ST_IDLE);
}

iBattleAct_Gate::~iBattleAct_Gate() = default;

bool iBattleAct_Gate::IsValid() const {
    return Alive(group) && bridge != nullptr;
}

void iBattleAct_Gate::BeginAct(iBattleWrapper* driver) {
    if (driver) driver->OnGate(this);
}

// The bridge learns of the passage only at the end of the act, after the driver was told.
void iBattleAct_Gate::EndAct() {
    if (enter)
        bridge->Enter(group);
    else
        bridge->Leave(group);
}

// Takes over the moat, which lives as long as the act. The base gets no subject, so the life of
// the group is tested in IsValid.
iBattleAct_MoatDmg::iBattleAct_MoatDmg(std::unique_ptr<iBattleUnit_Moat> moat, iBattleGroup* group)
    : iBattleAct(MOAT_DMG), moat(std::move(moat)), group(group) {}

iBattleAct_MoatDmg::~iBattleAct_MoatDmg() = default;

bool iBattleAct_MoatDmg::IsValid() const {
    return Alive(group) && moat != nullptr;
}

void iBattleAct_MoatDmg::BeginAct(iBattleWrapper* driver) {
    group->SetState(iBattleGroup::ST_GETHIT);
    if (driver) driver->OnMoatDmg(this);
}

void iBattleAct_MoatDmg::EndAct() {
    moat->Attack(group);
    if (group->IsAlive()) group->SetState(iBattleGroup::ST_IDLE);
}

// Casting ----------------------------------------------------------------------------

iBattleAct_CastSpell::~iBattleAct_CastSpell() {
    // Without a maker to return them to, the lists simply die with the act.
    if (!m_kept) return;
    // The larger storage stays with the maker.
    targets.clear();
    // Both lists are emptied before the swap, so the maker gets back room and no old groups. If
    // this list has room for 16 and the maker's for 8, they change places; otherwise the maker
    // keeps its own. The maker's storage must outlive the act.
    resisted.clear();
    if (targets.capacity() > m_kept->targets.capacity()) targets.swap(m_kept->targets);
    if (resisted.capacity() > m_kept->resisted.capacity()) resisted.swap(m_kept->resisted);
}

bool iBattleAct_CastSpell::IsValid() const {
    return caster != nullptr && caster->IsAlive();
}

// The spell's effect, its cost and the side's mark are all settled before the driver is told.
// Without a spell the class is SPC_COUNT, which matches neither branch, and no mana is taken.
void iBattleAct_CastSpell::BeginAct(iBattleWrapper* driver) {
    const SPELL_CLASS cls = spell ? spell->Class() : SPC_COUNT;
    if (cls == SPC_DAMAGE)
        for (iBattleGroup* group : targets) group->SetState(iBattleGroup::ST_GETHIT);
    if (cls == SPC_EARTHQUAKE)
        for (iCastleFort::iElement* element : fortElements) element->underFire = true;
    for (iBattleGroup* group : resisted) group->SetState(iBattleGroup::ST_RESIST);

    if (spell && cls != SPC_EARTHQUAKE) {
        for (iBattleGroup* group : targets) {
            spell->Cast(caster, group);
            // Only a damage spell set ST_GETHIT above, so only then is there a state to put back,
            // and only for those who lived.
            if (cls == SPC_DAMAGE && group->IsAlive()) group->SetState(iBattleGroup::ST_IDLE);
        }
        for (iBattleGroup* group : resisted) group->SetState(iBattleGroup::ST_IDLE);
    } else if (spell) {
        for (iCastleFort::iElement* element : fortElements) {
            // An earthquake has no group to strike: the spell is cast with a null target once per
            // element, and the damage is drawn separately for each.
            spell->Cast(caster, nullptr);
            const uint32_t draw = GameRand().Rand();
            // Gives 50 to 149: a draw of 230 leaves 30 and makes 80. The remainder is taken while
            // the draw is still unsigned; cast first, a large draw could turn negative.
            element->Attack(static_cast<int32_t>(draw % 100) + 50);
            element->underFire = false;
        }
    }

    // The mana goes whatever the spell did; the callers made sure it was there.
    iHero* hero = caster ? caster->GetHero() : nullptr;
    if (hero && spell) {
        const int32_t cost = iBaseSpell::GetSpellCost(spell->Id(), hero);
        // Held at zero: with 5 points left and a cost of 8 the hero ends at 0, not at -3.
        hero->SetManaPts(std::max(0, hero->ManaPts() - cost));
    }
    // Needs only a caster with an owner, so the side is marked even when no hero paid for the
    // spell.
    if (caster && caster->Owner()) caster->Owner()->SetSpellCast(true);
    if (driver) driver->OnCastSpell(this);
}

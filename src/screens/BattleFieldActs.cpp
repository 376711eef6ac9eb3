// The battle field's act handlers: each act the engine plays starts the animations of
// the stacks it concerns, and the engine waits until they have ended.
#include <string>

#include "battle/BattleAct.h"
#include "battle/BattleGroup.h"
#include "battle/BattleUnit.h"
#include "battle/BattleWrapper.h"
#include "battle/Spell.h"
#include "core/CreatureDesc.h"
#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/Settings.h"
#include "core/SpellDesc.h"
#include "platform/engine/CompositeActions.h"
#include "platform/engine/Director.h"
#include "platform/engine/InstantActions.h"
#include "platform/engine/IntervalActions.h"
#include "resources/SfxMgr.h"
#include "resources/SpriteFrameMgr.h"
#include "screens/BattleField.h"

namespace {

// The shake of an earthquake: ten moves of this many points, left first.
constexpr float kQuakeAmplitude = 3.0f;
// The count is even so that the shake cancels out: five moves of -3 and five of +3 sum to zero. An
// odd count would leave the scene 3 points to the left after each earthquake.
constexpr int kQuakeMoves = 10;
// Spell pictures fly above everything on the field.
constexpr int kSpellSpriteZ = 1000;

// Serves the log lines only. The range check guards the index into CREAT_ID, so a null group or an
// out-of-range type gives "?".
std::string CreatureId(const iBattleGroup* group) {
    if (!group || group->Type() < 0 || group->Type() >= CREAT_COUNT) return "?";
    return CREAT_ID[group->Type()].toUTF().Std();
}

}  // namespace

// Interpolates between the two ends of the combat-speed setting, with weights that sum to one.
// With a range of 1 to 5 and a value of 2, it gives 0.1 * 1/4 + 0.5 * 3/4 = 0.4 s.
float BattleField::BattleActDuration(int actType) {
    (void)actType;  // every kind of act lasts the same
    const int v = gSettings.GetEntryValue(CET_COMBATSPEED);
    const int m = gSettings.GetMinVal(CET_COMBATSPEED);
    const int M = gSettings.GetMaxVal(CET_COMBATSPEED);
    // A range without width would make the span zero and the divisions below invalid, so the
    // slowest duration stands in.
    if (M <= m) return 0.5f;
    const float span = static_cast<float>(M - m);
    return 0.1f * static_cast<float>(v - m) / span + 0.5f * static_cast<float>(M - v) / span;
}

void BattleField::OnMove(iBattleAct_Move* act) {
    const iPoint& from = act->group->Pos();
    LOG_DEBUG(kLogGroup, "OnMove: {%d, %d} -> {%d, %d}", from.x, from.y, act->cell.x, act->cell.y);
    if (BattleAvatar* avatar = avatarFor(act->group))
        avatar->doMove(BattleActDuration(act->GetType()), OneCellDistance(), act->cell);
}

void BattleField::OnBeginMoving(iBattleAct_BeginMoving* act) {
    LOG_DEBUG(kLogGroup, "OnBeginMoving");
    if (BattleAvatar* avatar = avatarFor(act->group))
        avatar->doBeginMoving(BattleActDuration(act->GetType()), OneCellDistance());
}

void BattleField::OnEndMoving(iBattleAct_EndMoving* act) {
    LOG_DEBUG(kLogGroup, "OnEndMoving");
    if (BattleAvatar* avatar = avatarFor(act->group)) avatar->doEndMoving();
}

void BattleField::OnRotate(iBattleAct_Rotate* act) {
    LOG_DEBUG(kLogGroup, "OnRotate");
    if (BattleAvatar* avatar = avatarFor(act->group)) avatar->doRotate();
}

// The attacker's strike and the suffering of every target start together and share one duration,
// hence the zero delay passed to doSuffer.
void BattleField::OnAttack(iBattleAct_Attack* act) {
    std::string targets;
    for (const iBattleActTarget& target : act->targets)
        targets += (targets.empty() ? "" : ", ") + CreatureId(target.group);
    LOG_DEBUG(kLogGroup, "OnAttack : %s -> %s", CreatureId(act->attacker).c_str(), targets.c_str());
    const float d = BattleActDuration(act->GetType());
    if (BattleAvatar* avatar = avatarFor(act->attacker)) avatar->doAttack(d);
    for (const iBattleActTarget& target : act->targets)
        if (BattleAvatar* avatar = avatarFor(target.group)) avatar->doSuffer(d, target.killed, 0.0f);
}

// The shooter aims at the first target only, while the loop at the end lets each target suffer. An
// empty target list leaves nothing to aim at, so the shooter then stays still.
void BattleField::OnShoot(iBattleAct_Shoot* act) {
    LOG_DEBUG(kLogGroup, "OnShoot");
    const float d = BattleActDuration(act->GetType());
    BattleAvatar* shooter = avatarFor(act->shooter);
    if (shooter && !act->targets.empty()) shooter->doShoot(d, act->targets[0].group->Pos(), OneCellDistance());
    // A null shooter counts as AMMO_NONE, which leaves at the check below before any target
    // suffers.
    const int ammo = act->shooter ? CREAT_DESC[act->shooter->Type()].ammo.type : AMMO_NONE;
    if (ammo != AMMO_THROW && ammo != AMMO_INPLACE) return;
    // A thrown missile hits when it arrives; a burst on the target at once.
    const float delay = ammo == AMMO_THROW ? d : 0.0f;
    for (const iBattleActTarget& target : act->targets)
        if (BattleAvatar* avatar = avatarFor(target.group)) avatar->doSuffer(d, target.killed, delay);
}

// These acts are only logged, under the method's own name through #Name. They start no animation,
// so they give the engine nothing to wait for.
#define VD_QUIET_ACT(Name, Act)            \
    void BattleField::Name(Act* act) {     \
        (void)act;                         \
        LOG_DEBUG(kLogGroup, "%s", #Name); \
    }
VD_QUIET_ACT(OnDelay, iBattleAct_Delay)
VD_QUIET_ACT(OnGoodMorale, iBattleAct_GoodMorale)
VD_QUIET_ACT(OnBadMorale, iBattleAct_BadMorale)
VD_QUIET_ACT(OnGoodLuck, iBattleAct_GoodLuck)
VD_QUIET_ACT(OnBadLuck, iBattleAct_BadLuck)
VD_QUIET_ACT(OnFortDmg, iBattleAct_FortDmg)
VD_QUIET_ACT(OnCatapult, iBattleAct_Catapult)
VD_QUIET_ACT(OnTurret, iBattleAct_Turret)
VD_QUIET_ACT(OnGate, iBattleAct_Gate)
VD_QUIET_ACT(OnMoatDmg, iBattleAct_MoatDmg)
#undef VD_QUIET_ACT

void BattleField::OnCastSpell(iBattleAct_CastSpell* act) {
    LOG_DEBUG(kLogGroup, "OnCastSpell");
    if (!act->spell) return;
    const MAGIC_SPELL id = act->spell->Id();
    // The id indexes SPELL_DESCRIPTORS next, so MSP_INVALID or any other value outside the table
    // must stop here.
    if (id < 0 || id >= MSP_COUNT) return;
    const SPELL_DESCRIPTOR& desc = SPELL_DESCRIPTORS[id];
    const float d = BattleActDuration(act->GetType());

    // The spell starts from the caster's side's button, in the field's space.
    engine::Point start;
    const iBattleMember* side = act->caster ? act->caster->Owner() : nullptr;
    // The button's position comes in window coordinates, but the sprite and the ray lie in the
    // field, which can be panned and zoomed. Without an owner or a caster's side, start keeps its
    // default value.
    if (m_owner && side) start = ConvertToNodeSpace(m_owner->getSideBtnPos(side->GetSide()));
    const iBattleGroup* first = act->targets.empty() ? nullptr : act->targets.front();
    const engine::Point aimed = first ? Map2Screen(first->Pos()) : engine::Point{};

    // The sound is played before the check for a target, so a spell that shows no picture is still
    // heard.
    const iWideString sound = desc.sounds.getRandom();
    if (!sound.Empty()) gSfxMgr.playSound(sound, false);

    // How long the targets wait before they suffer. It becomes d for the kinds that show something
    // first and stays zero for those that reach the default case.
    float delay = 0.0f;
    // Kinds aimed at a stack show nothing without one; the act ends as the field idles.
    const bool aims =
        desc.animType == SAT_HERO_THROWS || desc.animType == SAT_CELL_ANIMATION || desc.animType == SAT_RAY;
    if (aims && !first) {
        LOG_WARN(kLogGroup, "the spell %d has no target to aim its animation at: none is shown", static_cast<int>(id));
        return;
    }
    switch (desc.animType) {
        // Returns instead of breaking, so the suffering at the end is skipped too.
        case SAT_NONE:
            return;
        case SAT_HERO_THROWS:
        case SAT_CELL_ANIMATION: {
            // An earlier spell's sprite may still be a child of the field; replacing the pointer
            // alone would leave it on display.
            if (m_spellSprite) m_spellSprite->RemoveFromParent();
            m_spellSprite = engine::Sprite::CreateWithSpriteFrame(
                gSpriteFrameMgr.getSpellIcon(id, SpriteFrameMgr::SIT_EXTRA_LARGE));
            const bool flies = desc.animType == SAT_HERO_THROWS;
            m_spellSprite->SetPosition(flies ? start : aimed);
            AddChild(m_spellSprite.Get(), kSpellSpriteZ);
            if (flies) m_spellSprite->RunAction(engine::MoveTo::Create(d, aimed).Get());
            // Uses the same d as the flight, so the sprite goes when it arrives, which is also
            // when the targets' delay runs out.
            EndSpellAnimationAfter(d);
            delay = d;
            break;
        }
        case SAT_EARTHQUAKE: {
            if (engine::Scene* scene = engine::Director::Instance().RunningScene()) {
                std::vector<engine::ActionInterval*> moves;
                // Owns the moves while the other vector lists them as bare pointers; they must
                // stay alive until the Sequence has been built from them.
                std::vector<engine::RefPtr<engine::MoveBy>> held;
                for (int i = 0; i < kQuakeMoves; ++i) {
                    held.push_back(engine::MoveBy::Create(
                        d / kQuakeMoves, engine::Point{i % 2 == 0 ? -kQuakeAmplitude : kQuakeAmplitude, 0.0f}));
                    moves.push_back(held.back().Get());
                }
                scene->RunAction(engine::MakeRef<engine::Sequence>(moves).Get());
            }
            delay = d;
            break;
        }
        case SAT_RAY:
            m_rayStart = start;
            m_rayEnd = aimed;
            ShowRay(true);
            EndSpellAnimationAfter(d);
            delay = d;
            break;
        default:
            break;
    }
    if (desc.spellClass != SPC_DAMAGE) return;
    // Spell targets are plain groups without a killed flag, so death is read from the group
    // itself. Its state must therefore already include the spell's damage when this handler runs.
    for (iBattleGroup* group : act->targets)
        if (BattleAvatar* avatar = avatarFor(group)) avatar->doSuffer(d, !group->IsAlive(), delay);
}

void BattleField::EndSpellAnimationAfter(float seconds) {
    // The field itself waits, so that it is not idle while the spell shows.
    RunAction(engine::Sequence::Create(
                  {engine::DelayTime::Create(seconds).Get(),
                   engine::CallFunction::Create(this, engine::MakeCallFunc(&BattleField::onSpellAnimFinished)).Get()})
                  .Get());
}

// Clears up after either kind of picture, sprite or ray, whichever was shown. The null test lets
// it run after a ray, when there may be no sprite.
void BattleField::onSpellAnimFinished() {
    if (m_spellSprite) m_spellSprite->RemoveFromParent();
    m_spellSprite.Reset();
    m_rayStart = m_rayEnd = engine::Point{};
    ShowRay(false);
}

// The hero's side of visits: testing requirements and receiving rewards in their two
// stages.
#include <algorithm>
#include <cstdint>

#include "ai/AI_Player.h"
#include "catalogue/ArtifactMgr.h"
#include "catalogue/HeroProtos.h"
#include "core/Log.h"
#include "core/SpellDesc.h"
#include "game/Callback.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "game/Game.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

// DATE requirement conditions.
constexpr int32_t kDateReached = 0;
// A deadline: once the day is past it, the requirement can't be met again, which is what
// PermanentlyFailedReqs looks for.
constexpr int32_t kDateNotPassed = 1;

// Guards the casts to FURTHER_SKILLS and the index into m_constFurtSkills, because skill numbers
// in requirements and rewards come as plain integers.
bool IsSkill(int32_t skill) {
    return skill >= 0 && skill < FSK_COUNT;
}

}  // namespace

// ---- Requirements ----------------------------------------------------------------------------

bool iHero::MeetsReqs(const iReqsCtr& reqs) const {
    // Dates are compared with one more than the world's day count. With Day() at 6 the day is 7,
    // so "reached 7" and "not passed 7" both hold. A day later only the first does.
    const uint32_t day = Game().World().Day() + 1;
    for (const iReqItem& req : reqs) {
        // The use of the two numbers depends on the type. For minerals, skills and creatures p1
        // says which and p2 how many. Mana, moves, morale and luck use p2 alone, while hero and
        // level use only p1.
        const int32_t p1 = req.m_fParam;
        const int32_t p2 = req.m_sParam;
        // Starts as true, so an unknown requirement type, or a date condition other than the two
        // above, does not stop the hero.
        bool met = true;
        switch (req.m_type) {
            case RQIT_MINERAL:
                // A hero without an owner has no treasury and fails. The range test must stay
                // ahead of the index.
                met = m_pOwner && p1 >= 0 && p1 < MINERAL_COUNT && m_pOwner->Minerals()[p1] >= p2;
                break;
            case RQIT_MANAPTS:
                met = m_manaPts >= p2;
                break;
            case RQIT_TRAVELPTS:
                met = m_moves >= p2;
                break;
            case RQIT_MORALE:
                met = FurtSkill(FSK_MORALE) >= p2;
                break;
            case RQIT_LUCK:
                met = FurtSkill(FSK_LUCK) >= p2;
                break;
            case RQIT_FURTSKILL:
                met = IsSkill(p1) && FurtSkill(static_cast<FURTHER_SKILLS>(p1)) >= p2;
                break;
            case RQIT_DATE:
                if (p2 == kDateReached) met = day >= static_cast<uint32_t>(p1);
                if (p2 == kDateNotPassed) met = day <= static_cast<uint32_t>(p1);
                break;
            case RQIT_SECSKILL:
                met = p1 >= 0 && p1 < SECSK_COUNT && m_secSkills.SkillLevel(static_cast<SECONDARY_SKILLS>(p1)) >= p2;
                break;
            case RQIT_MAGICSPELL:
                met = p1 >= 0 && p1 < MSP_COUNT && m_spellBook.HasSpell(static_cast<uint16_t>(p1));
                break;
            case RQIT_CREATGROUP:
                met = m_Army.CreatureCount(static_cast<CREATURE_TYPE>(p1)) >= p2;
                break;
            case RQIT_HERO:
                met = m_pProto && m_pProto->Id() == p1;
                break;
            case RQIT_LEVEL:
                met = m_level >= static_cast<uint32_t>(p1);
                break;
            // The bound of 0xFFFF keeps the cast from wrapping: 65541 would narrow to 5 and test
            // for another artifact.
            case RQIT_ARTIFACT:
                // The ultimate artifact is known by its kind, worn.
                met = p1 == iArtifactMgr::kUltimateId
                          ? m_artifacts.HasArtType(iArtT_Ultimate::kType)
                          : p1 >= 0 && p1 < 0xFFFF && m_artifacts.HasArtifact(static_cast<uint16_t>(p1));
                break;
            default:
                break;
        }
        // All requirements must hold, so the first unmet one decides. An empty list is met.
        if (!met) return false;
    }
    return true;
}

// True only for a missed deadline; other unmet requirements give false. The test is the exact
// reverse of the one in MeetsReqs: a deadline of 7 is still open on day 7 and failed on day 8.
bool iHero::PermanentlyFailedReqs(const iReqsCtr& reqs) const {
    const uint32_t day = Game().World().Day() + 1;
    return std::any_of(reqs.begin(), reqs.end(), [day](const iReqItem& req) {
        return req.m_type == RQIT_DATE && req.m_sParam == kDateNotPassed && static_cast<uint32_t>(req.m_fParam) < day;
    });
}

// ---- Rewards ---------------------------------------------------------------------------------

void iHero::ReceiveRewards(const iRewardsCtr& rewards, iRewardsCtr& realised, bool showDialog, const iWideString& title,
                           const iWideString& text, std::unique_ptr<Callback> next) {
    // The first stage. The two lists must be different objects, since clearing realised would
    // otherwise empty rewards before the loop.
    realised.RemoveAll();
    for (const iRewardItem& item : rewards) {
        const iRewardItem r = ReceiveReward(item);
        // A type of -1 marks a reward that came to nothing. What remains in realised holds the
        // amounts that apply, and FinalizeReward, which is not called here, completes those that
        // need a second stage.
        if (r.m_type != -1) realised.Add(r);
    }
    // A text is shown even when nothing was realised. On either path next is handed on exactly
    // once.
    if (!showDialog || (realised.IsEmpty() && text.Empty())) {
        Fire(std::move(next), nullptr);
        return;
    }
    StopMoving();
    gDialogMgr.DoModal(std::make_unique<DialogController_Rewards>(title, text, realised), std::move(next));
}

iRewardItem iHero::ReceiveReward(const iRewardItem& item) {
    iRewardItem r = item;
    // Random amounts are settled on the copy before anything is applied, so the hero gets the same
    // numbers the dialog shows, and the source item stays as it was.
    r.FinalizeRandoms();
    const int32_t p1 = r.m_fParam;
    int32_t amount = r.m_sParam;
    switch (r.m_type) {
        case RIT_MINERAL: {
            if (!m_pOwner || p1 < 0 || p1 >= MINERAL_COUNT) return INVALID_REWARD;
            // A loss is cut to what the owner has: -5 against a stock of 3 becomes -3, and against
            // 0 it becomes 0 and is reported as no reward.
            amount = std::max(amount, -m_pOwner->Minerals()[p1]);
            if (amount == 0) return INVALID_REWARD;
            m_pOwner->AddMineral(static_cast<MINERAL_TYPE>(p1), amount, false);
            r.m_sParam = amount;
            return r;
        }
        case RIT_EXPERIENCE:
            // Only checked here. The points are given in FinalizeReward, because ReceiveExperience
            // takes over the callback.
            return amount >= 1 ? r : INVALID_REWARD;
        case RIT_MANAPTS: {
            const int32_t before = m_manaPts;
            // Mana stops at 0 and the real change is reported: 4 points with -10 leave 0 and give
            // -4. Nothing caps a gain here. Moves below work the same way.
            m_manaPts = std::max(0, m_manaPts + amount);
            r.m_sParam = m_manaPts - before;
            return r.m_sParam == 0 ? INVALID_REWARD : r;
        }
        case RIT_TRAVELPTS: {
            const int32_t before = m_moves;
            m_moves = std::max(0, m_moves + amount);
            r.m_sParam = m_moves - before;
            return r.m_sParam == 0 ? INVALID_REWARD : r;
        }
        case RIT_FURTSKILL: {
            if (!IsSkill(p1)) return INVALID_REWARD;
            const int32_t before = m_constFurtSkills[p1];
            const int32_t after = std::max(0, before + amount);
            if (after == before) return INVALID_REWARD;
            // Passes on the difference, not the new value: 2 with -5 ends at 0, so -2 is added and
            // reported.
            AddConstFurtSkill(static_cast<FURTHER_SKILLS>(p1), after - before);
            r.m_sParam = after - before;
            return r;
        }
        case RIT_MAGICSPELL:
            // A spell may be one level above the hero's wisdom: wisdom 0 allows level 1, wisdom 2
            // allows level 3. The range is tested first because p1 indexes SPELL_DESCRIPTORS.
            if (p1 < 0 || p1 >= MSP_COUNT || FurtSkill(FSK_WISDOM) + 1 < SPELL_DESCRIPTORS[p1].level)
                return INVALID_REWARD;
            LearnSpell(static_cast<uint16_t>(p1), false);
            return r;
        case RIT_CREATGROUP:
            // Only the amount is settled here, a loss of 10 from 4 creatures becoming -4. The army
            // itself changes in FinalizeReward, where a dialog may be needed.
            if (amount < 0) amount = std::max(amount, -m_Army.CreatureCount(static_cast<CREATURE_TYPE>(p1)));
            if (amount == 0) return INVALID_REWARD;
            r.m_sParam = amount;
            return r;
        case RIT_SECSKILL: {
            if (p1 < 0 || p1 >= SECSK_COUNT || amount == 0) return INVALID_REWARD;
            const auto skill = static_cast<SECONDARY_SKILLS>(p1);
            const int32_t before = m_secSkills.SkillLevel(skill);
            // Inc returns the resulting level, so an unchanged level means there was nothing to
            // gain or lose.
            return m_secSkills.Inc(skill, amount) == before ? INVALID_REWARD : r;
        }
        case RIT_MORALE:
        case RIT_LUCK: {
            const FURTHER_SKILLS skill = r.m_type == RIT_MORALE ? FSK_MORALE : FSK_LUCK;
            // Goes in as an enchantment, not into m_constFurtSkills as RIT_FURTSKILL does. The
            // reward type serves as its provider.
            m_enchs.Add(iEnchItem{r.m_type, skill, ENDUR_NEXTBATTLE, amount});
            Game().OnHeroChanged(this);
            return r;
        }
        case RIT_ARTIFACT: {
            if (p1 < 0 || p1 >= 0xFFFF) return INVALID_REWARD;
            const auto id = static_cast<uint16_t>(p1);
            // An amount of 0 gives one artifact and any other amount takes it away, whatever its
            // sign. The result is reported as 1 for a gift and as a negative count for a loss.
            if (amount == 0) {
                if (m_pOwner && m_pOwner->PlayerType() == PT_HUMAN) {
                    m_artifacts.Push(id);
                } else {
                    m_artifacts.SmartPush(id);
                }
                r.m_sParam = 1;
                return r;
            }
            const auto taken = static_cast<int32_t>(m_artifacts.SmartPop(id));
            if (taken == 0) return INVALID_REWARD;
            r.m_sParam = -taken;
            return r;
        }
        case RIT_TELEPORT:
            return r;
        default:
            return INVALID_REWARD;
    }
}

// The second stage, for items that ReceiveReward returned; it settles no random amounts itself.
// Each path must pass next on once: a break reaches the Fire at the end, while a return has
// already given next away. Types completed in the first stage only fire it.
void iHero::FinalizeReward(const iRewardItem& item, std::unique_ptr<Callback> next) {
    switch (item.m_type) {
        case RIT_CREATGROUP: {
            const iCreatGroup group(static_cast<CREATURE_TYPE>(item.m_fParam), item.m_sParam);
            // A computer joins newcomers as it does anywhere: merging its stacks for
            // room or letting a weaker one go. Creatures taken away leave the army.
            if (auto* computer = DynamicCast<iAI_Player>(m_pOwner); computer && group.Count() > 0) {
                computer->ProcessJoinCreatures(this, group);
                break;
            }
            const bool human = m_pOwner && m_pOwner->PlayerType() != PT_COMPUTER;
            // AddGroupToArmy must stay on the left of the test, so that it runs for every owner.
            // If it fails, a human gets the army room dialog, and next waits until that has been
            // dealt with. For an ownerless hero the visit just goes on.
            if (!AddGroupToArmy(group.Type(), group.Count()) && human) {
                gDialogMgr.DoModal(
                    std::make_unique<DialogController_Armyroom>(this, group),
                    gCallbackMgr.CallbackSequence(gCallbackMgr.HeroArmyroomDlgCallback(this, group), std::move(next)));
                return;
            }
            break;
        }
        case RIT_EXPERIENCE:
            ReceiveExperience(item.m_sParam, std::move(next));
            return;
        case RIT_TELEPORT:
            TeleportTo(static_cast<uint8_t>(item.m_fParam));
            break;
        default:
            break;
    }
    Fire(std::move(next), nullptr);
}

void iHero::TeleportTo(uint8_t channel) {
    iGameWorld& world = Game().World();
    const iBaseMapObject* exit = world.FindTeleportDestination(nullptr, channel);
    if (!exit) return;
    const iPoint dest = exit->Pos();
    const iMapT<iBaseMapObject*>& cells = world.CellObjects();
    // Must come before GetAt below, which reads the cell at these coordinates.
    if (!cells.IsValidPos(dest.x, dest.y)) {
        LOG_WARN("vd", "teleport exit at (%d,%d) lies outside the map", dest.x, dest.y);
        return;
    }
    // An exit taken by a hero sends nobody there.
    if (dynamic_cast<const iHero*>(cells.GetAt(dest.x, dest.y))) return;
    // Kept before the move, because OnHeroTeleport needs the old cell after m_Pos has changed.
    const iPoint from = m_Pos;
    if (iShip* ship = m_pShip) {
        // The hero leaves the ship before the ship is removed from the world. The local pointer
        // serves RemoveShip whatever Leave does to m_pShip.
        ship->Leave(this, dest);
        world.RemoveShip(ship);
    } else {
        // The world's cells and the hero's own position are separate records and must change
        // together.
        world.MoveHero(from, dest);
        SetPos(dest);
    }
    // Fog, path and the two notices follow the move, so they work from the new position. The old
    // path started from a cell the hero has left.
    if (m_pOwner) m_pOwner->UpdateFogMap(true);
    ResetPath();
    Game().OnHeroPosChanged(this, dest);
    Game().OnHeroTeleport(this, from, dest);
}

void iHero::DisappearVisCnst(iVisCnst* cnst) {
    // The object is not used after this call, and the refresh that follows takes no pointer to it.
    Game().OnDisapObject(cnst);
    RefreshAfterDisappearance();
}

// The hero's overland magic, digging for the ultimate artifact, the dead it raises
// after a won battle and the artifacts it takes from a beaten enemy.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Spell.h"
#include "catalogue/ArtifactMgr.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpellMgr.h"
#include "core/CreatureDesc.h"
#include "core/Log.h"
#include "core/TextMgr.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "game/Game.h"
#include "resources/SfxMgr.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

// Overland spells, digging, raising the dead and taking artifacts all change the hero's own state
// here: mana, moves, army and artifacts. A cast goes from CastSpell to the spell, and SpellWasCast
// charges for it only when the spell reports success. Digging and artifact capture treat a human's
// hero differently from others, with messages for refused or fruitless digs and a different way of
// adding artifacts.
void ShowText(const wchar_t* key) {
    gDialogMgr.DoModal(std::make_unique<DialogController_Text>(iWideString(), gTextMgr[key]));
}

}  // namespace

void iHero::CastSpell(MAGIC_SPELL spell) {
    // The cast yields null for a spell of another kind, which ends the call before anything is
    // charged.
    auto* overland = dynamic_cast<iOverlandSpell*>(ItemMgr().SpellMgr().Spell(spell));
    if (!overland) {
        LOG_WARN("vd", "spell %d cast on the map is no overland spell", static_cast<int>(spell));
        return;
    }
    // The cost is measured against the movement left, and a hero too tired keeps both mana and
    // moves.
    const int32_t cost = iBaseSpell::GetSpellCost(spell, this);
    if (m_moves < cost) {
        ShowText(L"MSG_TIRED_TO_CAST");
        return;
    }
    if (overland->Cast(this)) SpellWasCast(spell);
}

// Takes the same cost from mana and from movement, and marks the owner as having acted.
void iHero::SpellWasCast(MAGIC_SPELL spell) {
    const int32_t cost = iBaseSpell::GetSpellCost(spell, this);
    m_manaPts -= cost;
    if (m_pOwner) m_pOwner->SetActed(true);
    // Bounded at 0 before the conversion, since a negative remainder would become a huge unsigned
    // number of moves.
    SetMoves(static_cast<uint32_t>(std::max(0, m_moves - cost)));
}

// Returns true only when the artifact was found. A refused dig costs nothing, while a dig that
// takes place uses up all moves whether or not it finds anything. Only a human's hero is told why
// it failed.
bool iHero::Dig() {
    iGameWorld& world = Game().World();
    if (m_pOwner && m_pOwner->PlayerType() == PT_HUMAN) {
        if (!m_bCanDig) {
            ShowText(L"MSG_DIG_TRY_TOMORROW");
            return false;
        }
        if (!world.CanDig(m_Pos)) {
            ShowText(L"MSG_DIG_TRY_ON_CLEAR_LAND");
            gSfxMgr.playSound(L"dig_disabled", false);
            return false;
        }
        SetMoves(0);
        if (world.Dig(m_Pos)) {
            m_artifacts.SmartPush(iArtifactMgr::kUltimateId);
            return true;
        }
        ShowText(L"MSG_DIG_NOTHING");
        return false;
    }
    if (!m_bCanDig || !world.CanDig(m_Pos)) return false;
    const bool found = world.Dig(m_Pos);
    if (found) m_artifacts.SmartPush(iArtifactMgr::kUltimateId);
    SetMoves(0);
    return found;
}

int32_t iHero::RiseSkeletons(int32_t killed, int32_t hitPointsLost) {
    const int32_t power = FurtSkill(FSK_NECROMANCY);
    // Necromancy power alone is not enough: the hero has to know the skill itself, and something
    // must have been killed.
    if (power == 0 || killed <= 0 || m_secSkills.SkillLevel(SECSK_NECROMANCY) < 0) return 0;
    const CREATURE_TYPE creature = HasSpecFlag(SHF_NECRVAMPIRES) ? CREAT_VAMPIRE : CREAT_SKELETON;
    const int64_t hp = CREAT_DESC[creature].hp;
    // Converts lost hit points into creatures. With 300 lost, power 10 and 6 hit points per
    // creature, 3000 / 600 gives 5. A creature without hit points would divide by zero, so the
    // number killed is used instead.
    int64_t count = hp > 0 ? static_cast<int64_t>(hitPointsLost) * power / (hp * 100) : killed;
    // At least one rises, and never more than were killed; the earlier test for killed keeps this
    // range valid.
    count = std::clamp<int64_t>(count, 1, killed);
    const auto raised = static_cast<int32_t>(count);
    // Without a free slot the raised dead are lost; they still count as raised.
    AddGroupToArmy(creature, raised);
    return raised;
}

void iHero::CaptureArtifacts(const std::vector<uint16_t>& ids) {
    const bool human = m_pOwner && m_pOwner->PlayerType() == PT_HUMAN;
    for (uint16_t id : ids) {
        if (human) {
            m_artifacts.Push(id);
        } else {
            m_artifacts.SmartPush(id);
        }
    }
    // Checked once, after all the artifacts are in, and only for a human player.
    if (human) Game().CheckPlayerWinAndLose(m_pOwner);
}

// The battle field's spell targeting: once the player has chosen a combat spell, the
// field shows its valid targets or the cells it would cover, prompts in the battle
// log's temporary line, and casts it when a target is confirmed.
#include <algorithm>

#include "battle/BattleEngine.h"
#include "battle/BattleGroup.h"
#include "battle/BattleUnit.h"
#include "battle/BattleWrapper.h"
#include "battle/Spell.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpellMgr.h"
#include "core/SpellDesc.h"
#include "core/TextMgr.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "screens/BattleField.h"

// The hero is looked up afresh from the unit whose turn it is, so the answer changes with the
// turn. Null when there is no wrapper, current unit or owner, or when the owner has no caster.
iHero* BattleField::Caster() const {
    if (!m_wrapper) return nullptr;
    const iBattleUnit* unit = m_wrapper->Engine().GetTurnSeq().CurUnit();
    const iBattleMember* side = unit ? unit->Owner() : nullptr;
    return side ? side->SpellCaster() : nullptr;
}

const iCombatSpell* BattleField::CastingSpellObject() const {
    if (m_castingSpell == MSP_INVALID) return nullptr;
    // Null also for a spell that is not a combat spell, which callers treat like having no spell.
    return DynamicCast<iCombatSpell>(ItemMgr().SpellMgr().Spell(m_castingSpell));
}

int BattleField::CastingTargetMode() const {
    const iCombatSpell* spell = CastingSpellObject();
    // The mode depends on the caster's level in the spell's school, so one spell may want a single
    // stack for one hero and an area for another.
    return spell ? spell->TargetMode(iBaseSpell::GetSchoolLevel(m_castingSpell, Caster())) : STM_NONE;
}

// With an owner, the end of casting goes through the scene to its controller; a field without one
// clears the spell itself.
void BattleField::FinishCasting() {
    if (m_owner)
        m_owner->onFinishedCasting();
    else
        SetCasting(MSP_INVALID);
}

// Starts targeting with a spell, or ends it with MSP_INVALID. Returns false, with no spell left
// chosen, when the spell has nothing to aim at.
bool BattleField::SetCasting(MAGIC_SPELL spell) {
    // Set first, because CastingSpellObject reads the member and not the argument.
    m_castingSpell = spell;
    ClearHighlights();
    if (spell == MSP_INVALID) {
        TempMessage(iWideString());
        OnGroupChanged();
        return true;
    }
    const iCombatSpell* object = CastingSpellObject();
    bool targets = false;
    if (object && m_wrapper) {
        const iBattleEngine& engine = m_wrapper->Engine();
        const MAGIC_SCHOOL_LEVEL level = iBaseSpell::GetSchoolLevel(spell, Caster());
        if (object->TargetMode(level) == STM_CREAT_GROUP) {
            // The list outlives this call: spellConfirmed checks the clicked cell against it,
            // while its copy in HEX_TARGET serves the hover.
            m_validSpellTargets.clear();
            engine.GetValidSpellTargets(object, level, m_validSpellTargets);
            m_highlights[HEX_TARGET] = m_validSpellTargets;
            targets = !m_validSpellTargets.empty();
        } else {
            std::vector<iBattleGroup*> groups;
            // Here any cell may be pointed at, so it is enough that the spell would reach at least
            // one stack.
            engine.SelectSpellTargets(object, groups);
            TempMessage(iFormat(gTextMgr[L"MSG_BAT_CAST_SPELL"].CStr(), gTextMgr.GetSpellName(spell)));
            targets = !groups.empty();
        }
        updateAvatarsAndHexes();
    }
    if (targets) return true;
    OnGroupChanged();
    m_castingSpell = MSP_INVALID;
    return false;
}

void BattleField::spellCursorMoved(const iPoint& cell) {
    const iCombatSpell* spell = CastingSpellObject();
    if (!spell || !m_wrapper) return;
    const iBattleEngine& engine = m_wrapper->Engine();
    iHero* hero = Caster();
    const MAGIC_SCHOOL_LEVEL level = iBaseSpell::GetSchoolLevel(m_castingSpell, hero);
    if (spell->TargetMode(level) == STM_CREAT_GROUP) {
        m_highlights[HEX_ACTIVE].clear();
        // HEX_TARGET was filled by SetCasting, so hovering does not ask the engine for targets
        // again.
        if (InHighlight(HEX_TARGET, cell)) {
            m_highlights[HEX_ACTIVE].push_back(cell);
            RequestCursor(CURSOR_SPELL);
            const iBattleGroup* group = engine.FindGroup(cell, true);
            const iWideString creature = group ? gTextMgr.GetCreatureName(group->Type(), 3) : iWideString();
            TempMessage(
                iFormat(gTextMgr[L"MSG_BAT_CAST_SPELL_TO"].CStr(), gTextMgr.GetSpellName(m_castingSpell), creature));
        } else {
            RequestCursor(CURSOR_DEFAULT);
            TempMessage(iWideString());
        }
        updateAvatarsAndHexes();
        return;
    }
    // The covered area moves with the pointer, so all three lists are emptied before being filled
    // again.
    for (HexType type : {HEX_ACTIVE, HEX_COVER_BLOCKED, HEX_COVER_EMPTY}) m_highlights[type].clear();
    RequestCursor(CURSOR_SPELL);
    std::vector<iPoint> covered;
    engine.GetSpellCovers(spell, level, cell, covered);
    const iBattleUnit* unit = engine.GetTurnSeq().CurUnit();
    const iBattleMember* side = unit ? unit->Owner() : nullptr;
    // Each covered cell goes into exactly one list: empty, holding a stack the spell can be cast
    // on, or holding one it cannot. Without a current side, occupied cells count as blocked.
    for (const iPoint& c : covered) {
        const iBattleGroup* group = engine.FindGroup(c, false);
        if (!group)
            m_highlights[HEX_COVER_EMPTY].push_back(c);
        else if (side && spell->CanCastFor(*side, level, group))
            m_highlights[HEX_ACTIVE].push_back(c);
        else
            m_highlights[HEX_COVER_BLOCKED].push_back(c);
    }
    updateAvatarsAndHexes();
}

void BattleField::spellConfirmed(const iPoint& cell) {
    const iCombatSpell* spell = CastingSpellObject();
    if (!isCellValid(cell) || !spell || !m_wrapper) return;
    const bool single = CastingTargetMode() == STM_CREAT_GROUP;
    // A click beside the valid targets is ignored and the spell stays chosen, so the player can
    // try again.
    if (single && std::find(m_validSpellTargets.begin(), m_validSpellTargets.end(), cell) == m_validSpellTargets.end())
        return;
    iBattleGroup* target = GetSpellTarget(cell);
    // A listed cell can still yield no single stack, as GetSpellTarget wants exactly one match;
    // casting then ends without a cast. An area spell goes on with a null target.
    if (single && !target) {
        FinishCasting();
        return;
    }
    if (m_wrapper->Engine().CastSpell(spell, cell, target)) {
        FinishCasting();
        return;
    }
    // The engine refused the cast. The spell stays chosen, and another cell can be picked once the
    // dialog is closed.
    gDialogMgr.DoModal(std::make_unique<DialogController_Text>(iWideString(), gTextMgr[L"MSG_SPELL_AFFECT_NO_ONE"]));
}

iBattleGroup* BattleField::GetSpellTarget(const iPoint& cell) const {
    const iCombatSpell* spell = CastingSpellObject();
    if (!spell || !m_wrapper) return nullptr;
    const iBattleEngine& engine = m_wrapper->Engine();
    const MAGIC_SCHOOL_LEVEL level = iBaseSpell::GetSchoolLevel(m_castingSpell, Caster());
    const SPELL_DESCRIPTOR& desc = SPELL_DESCRIPTORS[m_castingSpell];
    // The low two bits choose the side: 1 is the caster's own, 2 the opposing one, while 0 and 3
    // leave side null. A targetType of 6 gives 6 & 3 = 2, the opposing side.
    const uint32_t filter = desc.levels[level].targetType & 3u;
    const iBattleUnit* unit = engine.GetTurnSeq().CurUnit();
    const iBattleMember* own = unit ? unit->Owner() : nullptr;
    const iBattleMember* side = nullptr;
    if (own && filter == 1) side = own;
    if (own && filter == 2)
        side = own->GetSide() == iBattleMember::ASSAULTER ? engine.Info().defender : engine.Info().assaulter;
    const std::vector<iBattleGroup*> groups =
        engine.FindAllGroups(cell, side, spell->AffectsToDead(), m_castingSpell == MSP_ANIMATEDEAD);
    // Two or more matches on the cell are ambiguous and count as none.
    return groups.size() == 1 ? groups.front() : nullptr;
}

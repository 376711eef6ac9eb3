/*
 * Carries out the spells: works out their strength from the caster's magic, changes the target
 * group or the hero, and undoes timed effects. A combat Cast first asks iCombatSpell::Cast, then
 * reads its numbers from the descriptor entry for the caster's level. Timed kinds store the
 * applied amount with the group's spell entry, and OnRemove receives it back as value, so the
 * spell objects keep nothing between casts. The estimate methods share the formulas of the casts,
 * so a forecast and a cast agree for the same caster and target.
 */
#include "battle/Spells.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "battle/BattleGroup.h"
#include "battle/BattleSpellHost.h"
#include "battle/BattleUnit.h"
#include "battle/BattleWrapper.h"
#include "battle/CastleFort.h"
#include "core/CreatureDesc.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/SpellDesc.h"
#include "core/TextMgr.h"
#include "game/Game.h"
#include "game/GameScreens.h"
#include "game/WorldController.h"
#include "objects/Castle.h"
#include "resources/SfxMgr.h"
#include "world/Army.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

constexpr const char* kLogGroup = "vd";

// A cast without a hero unit passes a null hero on to CasterMagicOf, so the callers here need no
// separate branch for it.
iCasterMagic CasterOf(const iBattleUnit_Hero* caster, MAGIC_SPELL spell) {
    return CasterMagicOf(caster ? caster->GetHero() : nullptr, spell);
}

// The formulas run in 64 bits; clamping keeps a huge product at the 32-bit limit where a plain
// cast could turn it negative.
int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// POWER times a per-point amount, raised by SORCERY percent.
int64_t PowerTimes(const iCasterMagic& caster, int32_t perPoint) {
    int64_t v = int64_t{caster.power} * perPoint;
    // Integer division drops the fraction: power 5 at 10 per point with sorcery 25 gives 50 + 12 =
    // 62.
    v = v + v * caster.sorcery / 100;
    return v;
}

// The further skill a FURTSKILL spell names; -1, with a warning, for none.
int32_t NamedSkill(MAGIC_SPELL spell, int32_t skill) {
    // The result indexes the group's further skills, so an entry outside 0 to FSK_COUNT - 1 must
    // not get through.
    if (skill >= 0 && skill < FSK_COUNT) return skill;
    LOG_WARN(kLogGroup, "spell %d names no further skill (%d)", static_cast<int>(spell), static_cast<int>(skill));
    return -1;
}

// The opposite spell a Bless-type spell removes first; the entry's id is data.
void RemoveAntiSpell(iBattleGroup* group, MAGIC_SPELL spell, int32_t antiSpell) {
    if (antiSpell < 0 || antiSpell >= MSP_COUNT) {
        LOG_WARN(kLogGroup, "spell %d names no opposite spell (%d)", static_cast<int>(spell),
                 static_cast<int>(antiSpell));
        return;
    }
    group->RemoveSpell(static_cast<MAGIC_SPELL>(antiSpell));
}

// Ends every entry, the last first; each ending may itself change the list.
void RemoveAllSpells(iBattleGroup* group) {
    // Read through the const view: only a removal tells the turn order the group changed.
    const std::vector<iBattleGroup::iSpellEntry>& spells = std::as_const(*group).Spells();
    // The reference follows the live list, so the size is read afresh on each pass. If a removal
    // leaves the list no shorter, the break keeps the loop from running forever.
    while (!spells.empty()) {
        const size_t before = spells.size();
        group->RemoveSpellAt(static_cast<uint32_t>(before - 1));
        if (spells.size() >= before) break;
    }
}

bool IsHarmful(const iBattleGroup::iSpellEntry& entry) {
    // An entry with no spell, or with an id outside the table, counts as harmless and so survives
    // a cure.
    if (!entry.spell) return false;
    const MAGIC_SPELL id = entry.spell->Id();
    return id >= 0 && id < MSP_COUNT && SPELL_DESCRIPTORS[id].disposition == SPD_NEGATIVE;
}

}  // namespace

// ---- Damage

int32_t iSpell_Damage::Damage(const iCasterMagic& caster, const iBattleGroup* target) const {
    return DamageTo(CasterDamage(caster), target);
}

int64_t iSpell_Damage::CasterDamage(const iCasterMagic& caster) const {
    // The raises compound in this order. Power 10 at 20 per point gives 200; sorcery 15 makes 230;
    // the ability adds half for 345; SPELLDMG 10 and a sphere make one 60 percent bonus, adding
    // 207 for 552.
    int64_t d = int64_t{caster.power} * Param1(caster.level);
    d = d + d * caster.sorcery / 100;
    if (caster.raisesDamage) d = d + (d >> 1);
    const int64_t bonus = int64_t{caster.spellDamage} + (caster.sphere ? 50 : 0);
    d = d + d * bonus / 100;
    return d;
}

int32_t iSpell_Damage::DamageTo(int64_t casterDamage, const iBattleGroup* target) const {
    int64_t d = casterDamage;
    if (target) {
        // Read in place for a spell inside the table: the AI weighs every target this way.
        const SPELL_DESCRIPTOR* desc = m_spell >= 0 && m_spell < MSP_COUNT ? &SPELL_DESCRIPTORS[m_spell] : Descriptor();
        // Without a descriptor the school is -1, and the resistance below then counts as 0.
        const int32_t school = desc ? desc->school : -1;
        // The school serves as an offset from FSK_RES_AIR, so the resistance skills must stay
        // consecutive and in the order of the schools.
        const int32_t resist =
            school >= 0 && school < MSCH_COUNT ? target->FurtSkills().Value(FSK_RES_AIR + school) : 0;
        // Dividing by -100 makes the term a deduction: 552 at resistance 30 loses 165 and leaves
        // 387. A negative resistance raises the damage instead.
        d = d + d * resist / -100;
        // A resistance above 100 % leaves nothing rather than healing.
        if (d < 0) d = 0;
        if (target->HasPerk(CPERK_QUARTERDMG)) {
            // A quarter of 387 is 96. The floor of 1 applies even when resistance has already
            // brought the damage to 0.
            d = d >> 2;
            if (d <= 0) d = 1;
        }
    }
    return Saturate(std::max<int64_t>(d, 0));
}

int32_t iSpell_Damage::EstimateDamage(iHero* hero, const iBattleGroup* target) const {
    return Damage(CasterMagicOf(hero, m_spell), target);
}

bool iSpell_Damage::Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const {
    if (!iCombatSpell::Cast(caster, group) || !group) return false;
    int32_t damage = Damage(CasterOf(caster, m_spell), group);
    const int32_t killed = group->ReceiveDamage(damage, false);
    iBattleMember* side = caster ? caster->Owner() : nullptr;
    // Only damage to the other side is credited to the caster's side; a hit on its own group still
    // hurts but is not counted.
    if (side && group->Member() && side->GetSide() != group->Member()->GetSide()) side->AddDamageDealt(damage);
    if (group->Wrapper() && group->Wrapper()->ShowsTexts())
        group->Wrapper()->AddCellEvent(killed > 0 ? iFormat(L" (-%d)", killed) : iWideString(), group->Pos());
    return true;
}

iWideString iSpell_Damage::ActionText(iHero* hero) const {
    // With no target the text shows the amount before resistance and perks, so a resistant group
    // may take less.
    return iFormat(gTextMgr[L"MSG_SPELL_DOES_DAMAGE"].CStr(), EstimateDamage(hero, nullptr));
}

// ---- Further skill

bool iSpell_FurtSkill::Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const {
    if (!iCombatSpell::Cast(caster, group) || !group) return false;
    // The skill is checked before the entry is added, so a bad descriptor leaves neither a spell
    // entry nor a changed skill behind.
    const int32_t skill = NamedSkill(m_spell, Param1(MSL_NONE));
    if (skill < 0) return false;
    const iCasterMagic magic = CasterOf(caster, m_spell);
    const int32_t amount = Param2(magic.level);
    // The skill rises only when AddSpellToList reports a new entry. Adding on a renewal too would
    // raise it twice while OnRemove takes the amount back once.
    if (AddSpellToList(group, this, magic.power, amount)) group->FurtSkills()[skill] += amount;
    return true;
}

void iSpell_FurtSkill::OnRemove(iBattleGroup* group, int32_t value) const {
    if (!group) return;
    const int32_t skill = NamedSkill(m_spell, Param1(MSL_NONE));
    // The amount comes from the stored entry, not from the descriptor, because the caster's level
    // is no longer known here.
    if (skill >= 0) group->FurtSkills()[skill] -= value;
}

// ---- Disrupting ray

bool iSpell_DisRay::Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const {
    if (!iCombatSpell::Cast(caster, group) || !group) return false;
    const int32_t amount = Param1(CasterLevel(caster));
    group->FurtSkills()[FSK_DEFENCE] -= amount;
    // Each entry carries its own amount, so rays of different levels each give back what they
    // took: casts of 3 and 5 lower defence by 8, and ending the first returns 3.
    group->AddSpell(this, -1, amount);
    return true;
}

void iSpell_DisRay::OnRemove(iBattleGroup* group, int32_t value) const {
    if (group) group->FurtSkills()[FSK_DEFENCE] += value;
}

// ---- Resurrection

int32_t iSpell_Resurrect::HitPoints(const iCasterMagic& caster) const {
    // Power 4 at 50 per point gives 200, sorcery 10 makes it 220, and the ability that raises life
    // adds half for 330.
    int64_t h = PowerTimes(caster, Param1(caster.level));
    if (caster.raisesLife) h = h + (h >> 1);
    return Saturate(std::max<int64_t>(h, 0));
}

int32_t iSpell_Resurrect::EstimateHitPoints(iHero* hero) const {
    return HitPoints(CasterMagicOf(hero, m_spell));
}

bool iSpell_Resurrect::AdmitsTarget(const iBattleGroup& group) const {
    return group.CanResurrect();
}

bool iSpell_Resurrect::Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const {
    if (!iCombatSpell::Cast(caster, group) || !group) return false;
    group->Resurrect(HitPoints(CasterOf(caster, m_spell)));
    return true;
}

// ---- Summoning

CREATURE_TYPE iSpell_Summon::CreatType() const {
    const int32_t type = Param1(MSL_NONE);
    // The number comes from data, so it counts as a creature only if a descriptor is found for it.
    if (FindCreatureDesc(static_cast<CREATURE_TYPE>(type))) return static_cast<CREATURE_TYPE>(type);
    LOG_WARN(kLogGroup, "spell %d summons no creature (%d)", static_cast<int>(m_spell), static_cast<int>(type));
    return CREAT_UNKNOWN;
}

int32_t iSpell_Summon::Quantity(const iCasterMagic& caster) const {
    // Each step rounds down: power 3 at 2 per point gives 6, sorcery 20 makes 7, and the life
    // ability adds 3 for 10 creatures.
    int64_t q = PowerTimes(caster, Param2(caster.level));
    if (caster.raisesLife) q = q + (q >> 1);
    return Saturate(std::max<int64_t>(q, 0));
}

int32_t iSpell_Summon::EstimateQuant(iHero* hero) const {
    return Quantity(CasterMagicOf(hero, m_spell));
}

bool iSpell_Summon::Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const {
    // The caster and its owner are required here, unlike in the other combat kinds, because the
    // new stack's side is taken from them.
    if (!iCombatSpell::Cast(caster, group) || !group || !caster || !caster->Owner()) return false;
    const int32_t count = Quantity(CasterOf(caster, m_spell));
    const CREATURE_TYPE type = CreatType();
    if (type == CREAT_UNKNOWN) return false;
    iBattleSpellHost* host = group->Wrapper() ? group->Wrapper()->SpellHost() : nullptr;
    if (!host) {
        LOG_WARN(kLogGroup, "spell %d summons outside a running battle", static_cast<int>(m_spell));
        return false;
    }
    iMapT<uint8_t> passMap;
    host->MakePassMap(passMap);
    const iBattleMember::Side side = caster->Owner()->GetSide();
    const CREAT_DESCRIPTOR* row = FindCreatureDesc(type);
    // A creature of size 2 needs a second free cell for its tail, which narrows the search.
    const iPoint cell = FindSummonCell(passMap, side, row && row->size == 2);
    if (cell == cInvalidPoint) return false;
    host->Summon(side, iCreatGroup(type, count), cell);
    return true;
}

// ---- Bless and its like

bool iSpell_Bless::Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const {
    if (!iCombatSpell::Cast(caster, group) || !group) return false;
    const iCasterMagic magic = CasterOf(caster, m_spell);
    // The opposite goes first. If it is of this same class, its OnRemove sets the damage mode to
    // 0, which would wipe out a mode set before it.
    RemoveAntiSpell(group, m_spell, Param2(magic.level));
    if (AddSpellToList(group, this, magic.power, 0)) group->SetDamageMode(Param1(magic.level));
    return true;
}

void iSpell_Bless::OnRemove(iBattleGroup* group, int32_t value) const {
    (void)value;
    // The mode is reset outright rather than subtracted, so the stored value, 0 for this kind, is
    // not needed.
    if (group) group->SetDamageMode(0);
}

// ---- Blindness

bool iSpell_Blind::Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const {
    if (!iCombatSpell::Cast(caster, group) || !group) return false;
    const iCasterMagic magic = CasterOf(caster, m_spell);
    // As with Bless, the second parameter is a spell id here, not an amount.
    RemoveAntiSpell(group, m_spell, Param2(magic.level));
    if (AddSpellToList(group, this, magic.power, 0)) {
        group->SetBlinded(true);
        group->SetBlindRetaliation(Param1(magic.level));
    }
    return true;
}

void iSpell_Blind::OnRemove(iBattleGroup* group, int32_t value) const {
    (void)value;
    if (!group) return;
    group->SetBlinded(false);
    // Retaliation returns to 1, not to 0 as the damage mode and the antimagic mask do.
    group->SetBlindRetaliation(1);
}

// ---- Earthquake

bool iSpell_Earthquake::AdmitsTarget(const iBattleGroup& group) const {
    if (group.Member()->GetSide() != iBattleMember::DEFENDER) return false;
    // The host or the fort may be missing, for example where no battle is running; either case
    // refuses the target.
    const iBattleSpellHost* host = group.Wrapper() ? group.Wrapper()->SpellHost() : nullptr;
    const iCastleFort* fort = host ? host->CastleFort() : nullptr;
    return fort && fort->HasWalls();
}

bool iSpell_Earthquake::Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const {
    // The cast act shakes the fortification; the spell is called without a group.
    return iCombatSpell::Cast(caster, group);
}

// ---- Dispel

bool iSpell_Dispel::AdmitsTarget(const iBattleGroup& group) const {
    return !group.Spells().empty();
}

bool iSpell_Dispel::Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const {
    if (!iCombatSpell::Cast(caster, group) || !group) return false;
    RemoveAllSpells(group);
    return true;
}

// ---- Cure

int32_t iSpell_Cure::HitPoints(const iCasterMagic& caster) const {
    return Saturate(std::max<int64_t>(PowerTimes(caster, Param1(caster.level)), 0));
}

int32_t iSpell_Cure::EstimateHitPoints(iHero* hero) const {
    return HitPoints(CasterMagicOf(hero, m_spell));
}

bool iSpell_Cure::AdmitsTarget(const iBattleGroup& group) const {
    // One reason is enough: an unhurt group still qualifies if a spell is on it, and a wounded one
    // qualifies with none.
    return group.TopHitPoints() < group.FullHitPoints() || !group.Spells().empty();
}

bool iSpell_Cure::Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const {
    if (!iCombatSpell::Cast(caster, group) || !group) return false;
    // Read through the const view: only a removal tells the turn order the group changed.
    const std::vector<iBattleGroup::iSpellEntry>& spells = std::as_const(*group).Spells();
    for (size_t i = 0; i < spells.size();) {
        const size_t before = spells.size();
        if (IsHarmful(spells[i])) group->RemoveSpellAt(static_cast<uint32_t>(i));
        // The index moves on only if nothing was removed, because a removal shifts the next entry
        // into the same place. With harmful entries at 0 and 1 of three, index 0 is removed twice
        // and the third entry is then kept.
        if (spells.size() >= before) ++i;
    }
    group->Restore(HitPoints(CasterOf(caster, m_spell)));
    return true;
}

// ---- Town portal

bool iSpell_TownPortal::Cast(iHero* hero) {
    // A human player picks the castle on the map screen, and that choice finishes and
    // charges the cast; a computer player's hero gets nothing from here.
    const iPlayer* owner = hero ? hero->Owner() : nullptr;
    if (owner && owner->PlayerType() == PT_HUMAN)
        if (iWorldController* controller = Screens().WorldController()) controller->BeginTownPortal(hero);
    // False even when the choice was started: the cast is still open, and FinishCast charges for
    // it later.
    return false;
}

bool iSpell_TownPortal::FinishCast(iHero* hero, iCastle* castle) const {
    if (!hero || !castle) {
        LOG_ERROR("vd", "town portal finished without a hero or a castle");
        return false;
    }
    iGameWorld& world = Game().World();
    const iPoint from = hero->Pos();
    const iPoint to = castle->Pos();
    // All refusals come before the first change, so a refused portal neither moves the hero nor
    // costs anything.
    if (!hero->Owner() || castle->Owner() != hero->Owner()->PlayerId()) {
        LOG_ERROR("vd", "town portal to the castle at (%d,%d) of another owner refused", to.x, to.y);
        return false;
    }
    // When the hero already stands on the castle's cell, the hero found there could be the caster
    // itself, so the check is skipped.
    if (from != to && dynamic_cast<iHero*>(world.CellObjects().GetAt(to.x, to.y))) {
        LOG_ERROR("vd", "town portal to the castle at (%d,%d) refused: a hero is inside", to.x, to.y);
        return false;
    }
    world.MoveHero(from, to);
    hero->SetPos(to);
    // The old path began at the cell the hero has just left.
    hero->ResetPath();
    hero->SetAngle(castle->HeroFacing());
    Game().OnHeroTeleport(hero, from, to);
    gSfxMgr.playSound(L"visitable_teleport", false);
    hero->SpellWasCast(m_spell);
    return true;
}

// ---- Antimagic

bool iSpell_Antimagic::Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const {
    if (!iCombatSpell::Cast(caster, group) || !group) return false;
    const iCasterMagic magic = CasterOf(caster, m_spell);
    // Clearing comes before the mask is set, because ending an earlier antimagic resets the mask
    // to 0 through OnRemove. In the other order a second cast would leave the group without its
    // shield.
    RemoveAllSpells(group);
    AddSpellToList(group, this, magic.power, 0);
    group->SetAntimagicMask(Param1(magic.level));
    return true;
}

void iSpell_Antimagic::OnRemove(iBattleGroup* group, int32_t value) const {
    (void)value;
    if (group) group->SetAntimagicMask(0);
}

// ---- Prayer

bool iSpell_Prayer::Cast(const iBattleUnit_Hero* caster, iBattleGroup* group) const {
    if (!iCombatSpell::Cast(caster, group) || !group) return false;
    const iCasterMagic magic = CasterOf(caster, m_spell);
    const int32_t amount = Param1(magic.level);
    // One stored amount serves all three skills, so Cast and OnRemove must touch the same three,
    // or a skill would stay changed after the prayer ends.
    if (AddSpellToList(group, this, magic.power, amount)) {
        group->FurtSkills()[FSK_ATTACK] += amount;
        group->FurtSkills()[FSK_DEFENCE] += amount;
        group->FurtSkills()[FSK_SPEED] += amount;
    }
    return true;
}

void iSpell_Prayer::OnRemove(iBattleGroup* group, int32_t value) const {
    if (!group) return;
    group->FurtSkills()[FSK_ATTACK] -= value;
    group->FurtSkills()[FSK_DEFENCE] -= value;
    group->FurtSkills()[FSK_SPEED] -= value;
}

// ---- Vision

bool iSpell_Vision::Cast(iHero* hero) {
    if (!iOverlandSpell::Cast(hero)) return false;
    // The radius comes from the hero's level in this spell's school and is stored with the charm.
    hero->AddCharm(m_spell, Param1(GetSchoolLevel(m_spell, hero)));
    return true;
}

// ---- Where a summoned stack lands

iPoint FindSummonCell(const iMapT<uint8_t>& passMap, iBattleMember::Side side, bool twoCells) {
    const int32_t width = passMap.GetWidth();
    const int32_t height = passMap.GetHeight();
    if (width < 1 || height < 1) return cInvalidPoint;
    const bool left = side == iBattleMember::ASSAULTER;
    const int32_t step = left ? 1 : -1;
    // The tail lies on the edge side, as at the start of a battle.
    const int32_t tailOffset = left ? -1 : 1;
    int32_t x = left ? 0 : width - 1;
    // Starting one column in leaves room for the tail. On a map 15 wide a two-cell creature on the
    // right starts at column 13 with its tail at 14.
    if (twoCells) x += step;
    // The top bit of the cell value is masked off, so a cell counts the same with or without it.
    auto kind = [&passMap](int32_t cx, int32_t cy) { return passMap.GetAt(cx, cy) & 0x7F; };
    std::vector<int32_t> rows;
    for (; x >= 0 && x < width; x += step) {
        rows.clear();
        for (int32_t y = 0; y < height; ++y) {
            if (kind(x, y) != 2) continue;
            if (twoCells) {
                const int32_t tx = x + tailOffset;
                if (tx < 0 || tx >= width) continue;
                const int32_t tail = kind(tx, y);
                // A tail on an obstacle gives up the whole search.
                if (tail == 0) return cInvalidPoint;
                // A tail cell that is neither free nor an obstacle rules out this row only, and
                // the search goes on.
                if (tail != 2) continue;
            }
            rows.push_back(y);
        }
        if (!rows.empty()) {
            // The generator is drawn from once, and only after a column with a free row is found,
            // so a failed search uses up no random number. With rows 1, 4 and 7 a draw of 11 gives
            // index 2, row 7.
            const uint32_t draw = GameRand().Rand();
            return {x, rows[draw % rows.size()]};
        }
    }
    return cInvalidPoint;
}

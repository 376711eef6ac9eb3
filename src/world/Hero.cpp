/*
 * Moves a hero in and out of play and derives its working values from its template, owner, army
 * and skills. Init and Deinit share the same reset helpers, which rebuild skills first because
 * full mana and move points are computed from them. A skill is read as a sum of separately stored
 * parts, and the functions that change the stored parts notify the game. The day, week and battle
 * hooks end the enchantments that are due, and the first two then renew the move points. Calls to
 * the owner can take the hero out of play, so the owner is tested again after such calls.
 */
#include "world/Hero.h"

#include <algorithm>

#include "battle/Spell.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/SpellMgr.h"
#include "core/CreatureDesc.h"
#include "core/EnumNames.h"
#include "core/Format.h"
#include "core/HeroDesc.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/TextMgr.h"
#include "game/Dialogs.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "world/Player.h"

namespace {

constexpr const char* kLogGroup = "vd";

// Guards the single-skill writers, which index the skill table directly and would otherwise write
// outside it.
bool CheckedSkill(FURTHER_SKILLS skill) {
    if (skill >= 0 && skill < FSK_COUNT) return true;
    LOG_WARN(kLogGroup, "further skill %d refused", static_cast<int>(skill));
    return false;
}

// Values derived from skills stay within the 32-bit fields whatever the skills hold.
int32_t Clamped(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

iHero::iHero(iHeroT* proto, int unused, bool keepArmyEmpty) : iBaseMapObject(cInvalidPoint, true), m_pProto(proto) {
    (void)unused;
    // Init walks the world's visitable constructions, so the game's world must exist before a hero
    // is constructed.
    Init(nullptr, cInvalidPoint, -1, keepArmyEmpty);
}

iHero::~iHero() = default;

// ---- Life cycle ------------------------------------------------------------------------------

void iHero::Init(iPlayer* owner, const iPoint& pos, int8_t angle, bool keepArmyEmpty) {
    m_bRemoved = false;
    m_bMoving = false;
    m_path.Reset(cInvalidPoint);
    // Cleared directly rather than through SetLocation, so no castle is told of a visitor leaving.
    m_pLocation = nullptr;
    // Skills and army must both be ready before ResetSpellsAndPoints: mana depends on the skills,
    // and move points also on the slowest creature.
    ResetSkills(owner);
    ResetHeroArmy(keepArmyEmpty);
    InitArmy();
    ResetSpellsAndPoints();
    // Hero objects are used again, so visits from an earlier time in play must not bar this one.
    for (const auto& cnst : Game().World().VisCnsts()) cnst->Unvisit(this);
    SetPos(pos);
    if (angle >= 0) {
        m_angle = angle;
    } else {
        m_angle = static_cast<int8_t>(GameRand().Rand(8));
    }
    m_bNoExp = false;
}

void iHero::Deinit(bool resetArmy) {
    m_bRemoved = true;
    // A hero taken out of play mid-walk walks no more.
    m_bMoving = false;
    // The owner goes before the location, so a castle told of the departure below sees a hero
    // without an owner.
    m_pOwner = nullptr;
    // A ship still linked is moved to the invalid point as well. The path reset that follows
    // starts from the new m_Pos and so must come after.
    SetPos(cInvalidPoint);
    m_path.Reset(m_Pos);
    if (m_pLocation) SetLocation(nullptr);
    if (resetArmy) {
        ResetHeroArmy(false);
        InitArmy();
    }
    // Runs even when the army is kept; the move points are then worked out from the troops the
    // hero still has.
    ResetSkills(nullptr);
    ResetSpellsAndPoints();
}

void iHero::ResetSkills(iPlayer* owner) {
    // Everything the hero wore or was enchanted with leaves the variable skills through
    // its own removal, so nothing of it outlives the hero's time in play.
    m_artifacts.DropDressed();
    m_artifacts.Update(this);
    m_enchs.Clear();
    m_experience = static_cast<int32_t>(InitialExpPts());
    m_level = 1;
    m_bCanDig = true;
    m_pOwner = owner;
    if (m_pProto) {
        // Overwrites the whole constant set, so permanent gains from an earlier time in play are
        // lost here.
        m_constFurtSkills = m_pProto->m_furtSkills;
    } else {
        m_constFurtSkills.Reset();
    }
    // The container writes into m_varFurtSkills, so the old levels are reset before the template's
    // are set.
    m_secSkills.Reset();
    if (m_pProto) m_secSkills.Set(m_pProto->m_secSkills);
}

void iHero::ResetSpellsAndPoints() {
    // The template's spells replace the old ones: a hero hired again must not know its
    // spells twice.
    m_spellBook.Reset();
    if (m_pProto) m_spellBook.Add(m_pProto->m_spells);
    // Needs the owner, skills and army in place, since the owner's player-wide skills count in
    // both values.
    m_manaPts = MaxManaPts();
    m_moves = TotalMoves();
}

void iHero::Process(float dt) {
    (void)dt;
}

void iHero::OnSelect(bool flag) {
    (void)flag;
    Game().OnCurrentHeroChanged(m_pOwner, this);
    // A computer plans afresh; any other owner's hero goes on along the path it kept.
    if (m_pOwner && m_pOwner->PlayerType() == PT_COMPUTER) {
        ResetPath();
    } else if (!m_path.IsEmpty()) {
        InitiateDestionationPoint();
    }
}

HERO_TYPE iHero::Type() const {
    return m_pProto ? m_pProto->Type() : HERO_TYPE_COUNT;
}

iWideString iHero::Name() const {
    if (!m_customName.Empty()) return Game().World().TextMgr().GetText(m_customName);
    return m_pProto ? gTextMgr[m_pProto->NameKey()] : iWideString();
}

iWideString iHero::Message() const {
    return m_customMsg.Empty() ? iWideString() : Game().World().TextMgr().GetText(m_customMsg);
}

iWideString iHero::Title() const {
    const HERO_TYPE type = Type();
    // The type is checked before it indexes the name table; a hero without a valid type looks up
    // the bare key "HERO_TYPE_".
    const iWideString name = IsHeroType(type) ? HERO_TYPE_ID[type] : iWideString();
    return gTextMgr[iFormat(L"HERO_TYPE_%s", name)];
}

// ---- Further skills --------------------------------------------------------------------------

int32_t iHero::FurtSkill(FURTHER_SKILLS skill) const {
    const int64_t playerWide = m_pOwner ? m_pOwner->FurtSkills().Value(skill) : 0;
    // The hero's two parts are added in 64 bits, so their sum cannot overflow before the owner's
    // part joins.
    return iFurtSkills::Sum(int64_t{m_constFurtSkills.Value(skill)} + m_varFurtSkills.Value(skill), playerWide);
}

iFurtSkills iHero::GetFullFurtSkills() const {
    iFurtSkills full = m_constFurtSkills + m_varFurtSkills;
    // The result is a separate copy; the owner's part is never stored in the hero's own sets.
    if (m_pOwner) full += m_pOwner->FurtSkills();
    return full;
}

void iHero::AddConstFurtSkill(FURTHER_SKILLS skill, int32_t amount) {
    // A refused skill returns before the notice, so the game hears only of real calls on the
    // table.
    if (!CheckedSkill(skill)) return;
    m_constFurtSkills[skill] = iFurtSkills::Sum(m_constFurtSkills[skill], amount);
    Game().OnHeroChanged(this);
}

void iHero::AddVarFurtSkill(FURTHER_SKILLS skill, int32_t amount) {
    if (!CheckedSkill(skill)) return;
    m_varFurtSkills[skill] = iFurtSkills::Sum(m_varFurtSkills[skill], amount);
    Game().OnHeroChanged(this);
}

void iHero::AddConstFurtSkills(const iFurtSkills& skills) {
    // Adding a whole set sends one notice, where adding skill by skill would send one for each.
    m_constFurtSkills += skills;
    Game().OnHeroChanged(this);
}

void iHero::AddVarFurtSkills(const iFurtSkills& skills) {
    m_varFurtSkills += skills;
    Game().OnHeroChanged(this);
}

void iHero::AddPrSkillsToConstFurt(const iPrSkills& skills) {
    // Relies on the primary skills following FSK_ATTACK without gaps, in the same order as the
    // values.
    for (int i = 0; i < PRSKILL_COUNT; ++i) m_constFurtSkills[FSK_ATTACK + i] += skills.values[i];
    Game().OnHeroChanged(this);
}

// ---- Derived values --------------------------------------------------------------------------

int32_t iHero::MoveCostBonus() const {
    return FurtSkill(FSK_PATHFINDING);
}

int32_t iHero::TotalMoves() const {
    // Slowest speed 5 gives a base of 70; Logistics 10 makes it 77. At sea Seafaring replaces
    // Logistics.
    const int64_t base = (static_cast<int64_t>(m_Army.SlowestSpeed()) + 30) * 2;
    const int64_t k = m_pShip ? FurtSkill(FSK_SEAFARING) : FurtSkill(FSK_LOGISTICS);
    int64_t moves = base + base * k / 100;
    // The 40 percent applies to the total already raised by Seafaring: 77 gains 30 and becomes
    // 107. The flat FSK_ACTPTS points come last and are not multiplied.
    if (m_pShip && HasSpecFlag(SHF_SEAMOVES)) moves += moves * 40 / 100;
    return Clamped(moves + FurtSkill(FSK_ACTPTS));
}

int32_t iHero::MaxManaPts() const {
    const int64_t k = FurtSkill(FSK_KNOWLEDGE);
    // Ten points per knowledge plus a percentage, rounded down: knowledge 5 and intelligence 25
    // give 50 + 12 = 62.
    return Clamped(10 * k + (10 * k * FurtSkill(FSK_INTELLIGENCE)) / 100);
}

int32_t iHero::Scouting() const {
    // Four cells come without any skill, so a skill of 3 sees 7 cells; a strongly negative skill
    // still leaves 1.
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(FurtSkill(FSK_SCOUTING)) + 4, 1, 128));
}

// Sources are tried in order: a Visions charm, then rogues in the army, then the owner's castles,
// which give a level but no radius.
VISION_LEVEL iHero::VisionLevel(int32_t& radius) const {
    radius = 0;
    int32_t level = VL_NONE;
    const auto visions =
        std::find_if(m_charms.begin(), m_charms.end(), [](const Charm& c) { return c.spell == MSP_VISIONS; });
    if (visions != m_charms.end()) {
        radius = visions->value;
        level = VL_EXPERT;
    } else if (m_Army.CreatureCount(CREAT_ROGUE) > 0) {
        radius = 5;
        level = VL_EXPERT;
    } else {
        level = m_pOwner && !m_pOwner->Castles().empty() ? VL_BASIC : VL_NONE;
    }
    const int32_t scouting = m_secSkills.SkillLevel(SECSK_SCOUTING);
    // Needs secondary skill levels and vision levels on one scale. At an equal level the earlier
    // source stays, and with it its radius.
    if (scouting > level) {
        level = scouting;
        radius = 5;
    }
    return static_cast<VISION_LEVEL>(level);
}

bool iHero::HasSpecFlag(SPEC_HERO_FLAGS flag) const {
    const HERO_TYPE type = Type();
    // The type is tested first because it indexes the flag table, which holds one ability per hero
    // type.
    return IsHeroType(type) && m_artifacts.HasArtType(static_cast<ART_TYPE>(iArtifactMgr::kUltimateId)) &&
           flag == ULTART_SPECFLAGS[type];
}

bool iHero::NeedArtifact(uint16_t id) const {
    const iArtT* art = ItemMgr().ArtifactMgr()[id];
    const bool computer = m_pOwner && m_pOwner->PlayerType() == PT_COMPUTER;
    if (!art || art->Type() != ARTT_NEGSPHERE || !computer) return true;
    // A negation sphere silences the wearer's own spells too.
    const int32_t magic = FurtSkill(FSK_POWER) + FurtSkill(FSK_KNOWLEDGE);
    // Between the two limits, magic must beat half of attack plus defence, rounded down: with
    // attack 9 and defence 6 that half is 7, so magic 8 accepts and 7 declines.
    if (magic > 20) return true;
    if (magic <= 3) return false;
    return magic > (FurtSkill(FSK_ATTACK) + FurtSkill(FSK_DEFENCE)) / 2;
}

bool iHero::IsCrucial() const {
    if (!m_pOwner) return false;
    if (m_pOwner->Heroes().size() == 1 && m_pOwner->Castles().empty()) return true;
    const iGameWorld::LoseCondition& lose = Game().World().Lose();
    // Matches the template and the owner together, so the named hero in another player's service
    // is not crucial by this rule.
    return lose.kind == LC_LOSE_HERO && m_pProto && lose.value1 == m_pProto->Id() &&
           lose.value2 == m_pOwner->PlayerId();
}

void iHero::SetMoves(uint32_t moves) {
    const uint32_t old = static_cast<uint32_t>(m_moves);
    m_moves = static_cast<int32_t>(moves);
    Game().OnHeroMovesChanged(this, old, moves);
}

// ---- Day, week and battle --------------------------------------------------------------------

void iHero::NewDay() {
    // Expired enchantments must go first, or yesterday's effects would count in today's move
    // points and mana.
    m_enchs.RemoveAll(ENDUR_NEXTDAY);
    m_moves = TotalMoves();
    m_bCanDig = true;
    const int32_t maxMana = MaxManaPts();
    // Mana already above the maximum is left alone. Below it, 12 points with FSK_MANAPTS 2 would
    // reach 15, and a maximum of 14 stops it there.
    if (m_manaPts < maxMana) {
        if (HasSpecFlag(SHF_MANARESTORE)) {
            m_manaPts = maxMana;
        } else {
            const int64_t mana = static_cast<int64_t>(m_manaPts) + FurtSkill(FSK_MANAPTS) + 1;
            m_manaPts = static_cast<int32_t>(std::min<int64_t>(mana, maxMana));
        }
    }
    // The owner's win test after each payment may take the hero out of play.
    for (int m = 0; m < MINERAL_COUNT && m_pOwner; ++m) {
        // Relies on the income skills following FSK_MIN_GOLD in the order of MINERAL_TYPE.
        const int skill = FSK_MIN_GOLD + m;
        // Leaves out the owner's player-wide part, which FurtSkill would include and which would
        // then be paid once for each hero.
        m_pOwner->AddMineral(static_cast<MINERAL_TYPE>(m), m_constFurtSkills[skill] + m_varFurtSkills[skill], false);
    }
    EndCharms();
    int32_t miserGold = 0;
    for (uint32_t i = 0; i < iArmy::SLOTS; ++i) {
        const iCreatGroup& group = m_Army[i];
        if (!group.IsValid()) continue;
        const CREAT_DESCRIPTOR* desc = FindCreatureDesc(group.Type());
        // One gold for each creature, not each stack: 12 misers in one slot bring 12.
        if (desc && (desc->perks & CPERK_MISER)) miserGold += group.Count();
    }
    // The owner is tested again because the payments above may have ended the hero's time in play.
    if (miserGold != 0 && m_pOwner) m_pOwner->AddMineral(MINERAL_GOLD, miserGold, false);
}

void iHero::NewWeek(const iWeekDesc& week) {
    (void)week;
    m_enchs.RemoveAll(ENDUR_NEXTWEEK);
    // Recomputed after the removal, since a weekly enchantment may have changed the skills behind
    // it.
    m_moves = TotalMoves();
}

void iHero::OnEndBattle(bool becomeCurrent) {
    // Runs whatever becomeCurrent says; the flag matters only for a hero with a human owner.
    m_enchs.RemoveAll(ENDUR_NEXTBATTLE);
    if (becomeCurrent && m_pOwner && m_pOwner->PlayerType() == PT_HUMAN) m_pOwner->SetCurHero(this);
}

// ---- Army ------------------------------------------------------------------------------------

void iHero::ResetHeroArmy(bool keepEmpty) {
    // The army is emptied in every case; the early returns below leave it so.
    ResetArmy();
    if (keepEmpty) return;
    const HERO_TYPE type = Type();
    if (!IsHeroType(type)) {
        LOG_WARN(kLogGroup, "hero of type %d has no starting army", static_cast<int>(type));
        return;
    }
    for (int i = 0; i < INITIAL_ARMY_GROUPS; ++i) {
        const INITIAL_ARMY_GROUP& g = INITIAL_HERO_ARMY[type][i];
        int32_t count = g.min;
        // Equal bounds give the count without using up a random number.
        if (g.max > g.min) {
            count += static_cast<int32_t>(GameRand().Rand(static_cast<uint32_t>(g.max - g.min)));
        } else if (g.max < g.min) {
            LOG_WARN(kLogGroup, "starting army %d of hero type %d: maximum %d below minimum %d, the minimum taken", i,
                     static_cast<int>(type), g.max, g.min);
        }
        // The first group is handed over whatever its count, while later groups with a count of
        // zero are skipped.
        if (i == 0 || count != 0) AddGroupToArmy(static_cast<CREATURE_TYPE>(g.type), count);
    }
}

void iHero::OnArmyroomCallback(int32_t slot, const iCreatGroup& group) {
    // This answer is not an army slot and must not reach SetArmyGroup.
    if (slot == DialogController_Armyroom::kNewcomer) return;
    SetArmyGroup(slot, group);
}

// ---- Position --------------------------------------------------------------------------------

void iHero::LearnSpell(uint16_t spell, bool flag) {
    (void)flag;
    m_spellBook.Add(spell);
    if (m_pOwner) Game().CheckPlayerWinAndLose(m_pOwner);
}

void iHero::SetPos(const iPoint& pos) {
    m_Pos = pos;
    if (m_pShip) m_pShip->SetPos(pos);
}

void iHero::SetLocation(iMapCnst* location) {
    // Without this test, setting the same castle again would report a leave and a second entry.
    if (location == m_pLocation) return;
    iMapCnst* left = m_pLocation;
    // Stored before the castles are told, so a handler that asks for the hero's location gets the
    // new one. The castle left hears first, then the one entered.
    m_pLocation = location;
    if (auto* castle = dynamic_cast<iCastle*>(left)) castle->OnVisitorLeave(this);
    if (auto* castle = dynamic_cast<iCastle*>(location)) castle->OnVisitorEnter(this);
}

void iHero::EndCharms() {
    // A copy: a spell's removal may touch the hero's charms.
    const std::vector<Charm> ending = m_charms;
    for (const Charm& charm : ending) {
        // The cast gives null both for no spell and for one that is not overland; the charm then
        // ends with only a warning.
        auto* spell = dynamic_cast<iOverlandSpell*>(ItemMgr().SpellMgr().Spell(charm.spell));
        if (spell) {
            spell->OnRemove(this, charm.value);
        } else {
            LOG_WARN(kLogGroup, "charm of spell %d ends without its overland spell", static_cast<int>(charm.spell));
        }
    }
    // Comes after the loop, so charms added while the spells were ending are dropped too.
    m_charms.clear();
}

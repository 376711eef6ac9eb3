/*
 * Gives the town constructions their behaviour and creates the right class for a row of the
 * descriptor table. The castle passes on building, new days and weeks, visiting heroes and changes
 * of owner, and a construction answers those that concern it. Bonuses for a player are added in
 * OnBuild and moved in OnOwnerChanged, so both must use the same amounts. Constructions find one
 * another through the castle's list, as a dwelling does with its enhancements and a library with
 * the guilds. Dialogs open only for a human player's hero, while the effects apply to others too.
 */
#include "objects/CtlCnstKinds.h"

#include <algorithm>
#include <utility>

#include "catalogue/HeroProtos.h"
#include "core/CastleDesc.h"
#include "core/CreatureDesc.h"
#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/SpellDesc.h"
#include "core/TextMgr.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "resources/SpriteFrameMgr.h"
#include "world/Hero.h"
#include "world/Player.h"
#include "world/Rewards.h"
#include "world/WeekDesc.h"

// ---- Mage guild tables -----------------------------------------------------------------------

namespace {

constexpr uint8_t kOverlandAndCombat = 0x03;
// The two school masks share bits 0 and 1. This one adds bit 3, the next one adds bit 2.
constexpr uint8_t kAirEarthWater = 0x0B;
constexpr uint8_t kAirEarthFire = 0x07;

// Turns a level into a mask with a single bit: level 1 gives 1 and level 4 gives 8. The level must
// be at least 1, since 0 would shift by -1.
constexpr iSpellFilter GuildFilter(int level, uint8_t schools) {
    return MakeSpellFilter(kOverlandAndCombat, static_cast<uint8_t>(1u << (level - 1)), schools);
}

// The five guild levels of a castle type whose guild offers all five.
#define VD_GUILD_FILTERS(schools)                                                                       \
    GuildFilter(1, schools), GuildFilter(2, schools), GuildFilter(3, schools), GuildFilter(4, schools), \
        GuildFilter(5, schools)

}  // namespace

// Holds five entries per castle type, found at type * 5 + level - 1, so the rows must stay in the
// order of the types. CTL_MAGE_GUILD_SPELLS uses the same index, and a level without a guild is 0
// in both tables.
const iSpellFilter CTL_MAGE_GUILD_FILTER[CTLT_COUNT * 5] = {
    // CITADEL and STRONGHOLD have no guild of levels 4 and 5.
    GuildFilter(1, kAirEarthWater),
    GuildFilter(2, kAirEarthWater),
    GuildFilter(3, kAirEarthWater),
    0,
    0,
    GuildFilter(1, kAirEarthFire),
    GuildFilter(2, kAirEarthFire),
    GuildFilter(3, kAirEarthFire),
    0,
    0,
    VD_GUILD_FILTERS(kAirEarthWater),  // TOWER
    VD_GUILD_FILTERS(kAirEarthFire),   // DUNGEON
    VD_GUILD_FILTERS(kAirEarthWater),  // FORTRESS
    VD_GUILD_FILTERS(kAirEarthFire),   // NECROPOLIS
    VD_GUILD_FILTERS(kAirEarthWater),  // KREMLIN
    0,
    0,
    0,
    0,
    0,  // RANDOM
};

#undef VD_GUILD_FILTERS

// The number of spells handed to the selection for a guild. TOWER is the third row, so its level 5
// lies at 2 * 5 + 4 = 14 and gives 1.
const uint8_t CTL_MAGE_GUILD_SPELLS[CTLT_COUNT * 5] = {
    5, 4, 3, 0, 0,  // CITADEL
    5, 4, 3, 0, 0,  // STRONGHOLD
    5, 4, 3, 2, 1,  // TOWER
    5, 4, 3, 2, 1,  // DUNGEON
    5, 4, 3, 2, 1,  // FORTRESS
    5, 4, 3, 2, 1,  // NECROPOLIS
    5, 4, 3, 2, 1,  // KREMLIN
    0, 0, 0, 0, 0,  // RANDOM
};

// ---- Helpers ---------------------------------------------------------------------------------

namespace {

iPlayer* FindOwner(PLAYER_ID id) {
    return id == PID_NEUTRAL ? nullptr : Game().World().FindPlayer(id);
}

// The bonus of a construction that follows its castle's owner: taken from the old
// owner, given to the new one.
template <class Apply>
void MoveOwnerBonus(PLAYER_ID newOwner, PLAYER_ID oldOwner, Apply apply) {
    // The sign lets one function both take and give. A neutral or missing player on either side is
    // left out, so a castle taken from nobody only gives.
    if (iPlayer* old = FindOwner(oldOwner)) apply(*old, -1);
    if (iPlayer* now = FindOwner(newOwner)) apply(*now, +1);
}

iWideString CreatureF3Text(int32_t creature) {
    // The id indexes CREAT_ID below. The -1 that DwellingCreature returns for an unknown dwelling
    // ends here as the VOID text.
    if (creature < 0 || creature >= CREAT_COUNT) return gTextMgr[L"VOID"];
    return gTextMgr[iFormat(L"CREATURE_%s_F3", CREAT_ID[creature])];
}

// The creature of a dwelling's row; -1 for an id that names no construction.
int32_t DwellingCreature(CTL_CONSTR dwelling) {
    // param1 is a creature only in a dwelling's row. In an upgrade's or an enhancement's row it is
    // a construction id, so such an id must not be passed in.
    return dwelling >= 0 && dwelling < CTLCNST_COUNT ? CTLCNSTS_DESC[dwelling].param1 : -1;
}

}  // namespace

// Decides about dialogs and nothing else. Callers apply their effect first and ask this
// afterwards, so that heroes of computer players gain the same.
bool ShownToHuman(const iHero* hero) {
    return Game().World().Actor() && hero && hero->Owner() && hero->Owner()->PlayerType() == PT_HUMAN;
}

// Heroes are remembered by the id of their prototype and not by pointer, so a mark does not depend
// on the hero object. A hero without a prototype is never stored and counts as new on each visit.
bool iCtlCnstVisitors::Has(const iHero* hero) const {
    if (!hero || !hero->Proto()) return false;
    return std::find(m_ids.begin(), m_ids.end(), hero->Proto()->Id()) != m_ids.end();
}

void iCtlCnstVisitors::Add(const iHero* hero) {
    if (hero && hero->Proto() && !Has(hero)) m_ids.push_back(hero->Proto()->Id());
}

// ---- Dwelling --------------------------------------------------------------------------------

iDwellCtlCnst::iDwellCtlCnst(iCastle* castle, CTL_CONSTR id, CREATURE_TYPE creature)
    : iCtlCnst(castle, id), m_creatType(creature), m_creatCount(0) {
    // This is the bare growth, because the castle may still be making its other constructions and
    // enhancements could be missing. OnBuild sets the count anew. An unknown creature leaves it at
    // 0.
    if (const CREAT_DESCRIPTOR* row = FindCreatureDesc(creature)) m_creatCount = row->growth;
}

iWideString iDwellCtlCnst::Name() const {
    return gTextMgr[CTL_CONSTR_ID[m_id]];
}

iWideString iDwellCtlCnst::Desc() const {
    return iFormat(gTextMgr[L"CTLCNST_DWELLINGS_DESC"].CStr(), Name(), gTextMgr.GetCreatureName(m_creatType, 3));
}

// Adds the bonus of the built enhancements that name this dwelling. A growth of 8 with one
// standing enhancement of 2 gives 10; an unbuilt one adds nothing.
int32_t iDwellCtlCnst::Growth() const {
    const CREAT_DESCRIPTOR* row = FindCreatureDesc(m_creatType);
    int32_t growth = row ? row->growth : 0;
    if (!m_pCastle) return growth;
    for (const auto& cnst : m_pCastle->Cnsts().Items()) {
        const auto* enc = DynamicCast<iDwellEncCtlCnst>(cnst.get());
        if (enc && enc->IsBuilt() && enc->Dwelling() == m_id) growth += enc->Bonus();
    }
    return growth;
}

void iDwellCtlCnst::OnBuild() {
    // The count is replaced and not added to, so a new dwelling opens with one week's growth,
    // including enhancements that already stand.
    m_creatCount = Growth();
}

// Creatures that were not recruited stay and the week adds to them. With 10 left and a growth of
// 8, a normal week gives 18. If the week favours this creature, the plus week gives 23 and the
// doubling week 36. A week of unknown type changes nothing.
void iDwellCtlCnst::NewWeek(const iWeekDesc& week) {
    switch (week.wkType) {
        case iWeekDesc::NORMAL:
            m_creatCount += Growth();
            break;
        case iWeekDesc::PLAGUE:
            // Plague brings no growth and halves what is there, rounding down: 7 becomes 3.
            m_creatCount /= 2;
            break;
        case iWeekDesc::CREATURE_PLUS:
            m_creatCount += Growth();
            if (week.crType == m_creatType) m_creatCount += 5;
            break;
        case iWeekDesc::CREATURE_DOUBLES:
            m_creatCount += Growth();
            // The growth is added before the doubling and is therefore doubled as well.
            if (week.crType == m_creatType) m_creatCount *= 2;
            break;
        default:
            break;
    }
}

// Returns the upgrade whether it stands or not. Use IsUpgraded to learn if it has been built.
iDwellUpgCtlCnst* iDwellCtlCnst::GetUpgradedDwelling() const {
    if (!m_pCastle) return nullptr;
    for (const auto& cnst : m_pCastle->Cnsts().Items()) {
        auto* upgrade = DynamicCast<iDwellUpgCtlCnst>(cnst.get());
        if (upgrade && upgrade->BaseDwelling() == m_id) return upgrade;
    }
    return nullptr;
}

bool iDwellCtlCnst::IsUpgraded() const {
    const iDwellUpgCtlCnst* upgrade = GetUpgradedDwelling();
    return upgrade && upgrade->IsBuilt();
}

// ---- Mage guild ------------------------------------------------------------------------------

iMGuildCtlCnst::iMGuildCtlCnst(iCastle* castle, CTL_CONSTR id, uint8_t level) : iCtlCnst(castle, id), m_level(level) {}

iWideString iMGuildCtlCnst::Desc() const {
    return gTextMgr[L"CTLCNST_COMMON_MGUILD_DESC"];
}

// The list is emptied first, so an unknown castle type or a level outside 1 .. 5 leaves a guild
// without spells and not with old ones.
void iMGuildCtlCnst::InitSpells() {
    m_spells.clear();
    const int32_t type = m_pCastle ? m_pCastle->CastleType() : -1;
    if (type < 0 || type >= CTLT_COUNT || m_level < 1 || m_level > 5) return;
    // Levels count from 1 and the tables from 0: type 4 at level 2 gives 4 * 5 + 2 - 1 = 21.
    const int idx = type * 5 + m_level - 1;
    MAGIC_SPELL fixed = MSP_INVALID;
    // Two castle types name a particular spell at level 2. For the others MSP_INVALID is passed
    // on.
    if (m_level == 2 && type == CTLT_NECROPOLIS) fixed = MSP_DEATHRIPPLE;
    if (m_level == 2 && type == CTLT_FORTRESS) fixed = MSP_SUMMONSPRITES;
    SelectSpells(m_spells, CTL_MAGE_GUILD_FILTER[idx], CTL_MAGE_GUILD_SPELLS[idx], fixed);
}

// The new spells are chosen before the visitor is let in again, so a hero already in the castle
// learns from the new list at once and does not have to leave and return.
void iMGuildCtlCnst::RefreshSpells() {
    InitSpells();
    m_visitors.Clear();
    if (iHero* visitor = m_pCastle ? m_pCastle->Visitor() : nullptr) OnVisitorEnter(visitor);
}

// There is no test for an earlier visit, because a hero may come back with more wisdom and learn
// what was too high before. The spell book keeps a known spell from being taught twice. The dialog
// lists what was learned and stays away when there was nothing.
void iMGuildCtlCnst::OnVisitorEnter(iHero* hero) {
    if (!hero) return;
    iRewardsCtr learned;
    for (uint16_t spell : m_spells) {
        if (spell >= MSP_COUNT) continue;
        // A hero without wisdom reaches level 1, and wisdom 2 reaches level 3.
        if (hero->FurtSkill(FSK_WISDOM) + 1 < SPELL_DESCRIPTORS[spell].level) continue;
        if (hero->SpellBook().HasSpell(spell)) continue;
        hero->LearnSpell(spell, false);
        learned.Add(iRewardItem(RIT_MAGICSPELL, spell, 0));
    }
    m_visitors.Add(hero);
    if (!learned.IsEmpty() && ShownToHuman(hero))
        gDialogMgr.DoModal(
            std::make_unique<DialogController_Rewards>(iWideString(), gTextMgr[L"CTLCNST_MGUILD_ACT_DESC"], learned));
}

void iMGuildCtlCnst::NewDay() {
    iHero* visitor = m_pCastle ? m_pCastle->Visitor() : nullptr;
    // Mana is raised to the maximum but not lowered, so the surplus a hero got from a mana vortex
    // outlasts the night.
    if (visitor && visitor->ManaPts() < visitor->MaxManaPts()) visitor->SetManaPts(visitor->MaxManaPts());
}

// ---- Tavern ----------------------------------------------------------------------------------

void iTavernCtlCnst::NewWeek(const iWeekDesc& week) {
    (void)week;
    // Opens the tavern for one more hire, which RecruitVisitor closes again.
    m_bRecruited = false;
}

// The morale lasts as long as the stay. Entering and leaving must come in pairs, or the hero keeps
// or loses a point for good.
void iTavernCtlCnst::OnVisitorEnter(iHero* hero) {
    if (hero) hero->AddVarFurtSkill(FSK_MORALE, 1);
}

void iTavernCtlCnst::OnVisitorLeave(iHero* hero) {
    if (hero) hero->AddVarFurtSkill(FSK_MORALE, -1);
}

// After a hire the tavern shows nobody until the next week, even if the owner has a new tavern
// visitor by then.
iHero* iTavernCtlCnst::Visitor() const {
    if (m_bRecruited) return nullptr;
    const iPlayer* owner = Owner();
    return owner ? owner->TavernVisitor() : nullptr;
}

bool iTavernCtlCnst::CanRecruit() const {
    const iPlayer* owner = Owner();
    const iHero* visitor = owner ? owner->TavernVisitor() : nullptr;
    // A hero already visiting the castle also blocks the hire.
    if (!visitor || m_bRecruited || !m_pCastle || m_pCastle->Visitor()) return false;
    const iMineralSet cost = visitor->Proto() ? visitor->Proto()->m_cost : iMineralSet();
    // The owner must be able to pay the price and must have room for another hero.
    return owner->Minerals().Has(cost) >= 1 && !owner->ReachedMaxHeroes();
}

// Tests for an owner and nothing more. The price, the hero limit and the free visitor's place
// belong to CanRecruit, which has to be asked before.
iHero* iTavernCtlCnst::RecruitVisitor() {
    iPlayer* owner = Owner();
    if (!owner) {
        LOG_WARN("vd", "tavern of a castle without an owner: no hero hired");
        return nullptr;
    }
    m_bRecruited = true;
    return owner->RecruitTavernVisitor(m_pCastle);
}

// ---- Player-wide bonuses ---------------------------------------------------------------------

void iMagicNodeCtlCnst::OnBuild() {
    // In a neutral castle there is nobody to receive the bonus. OnOwnerChanged gives it when a
    // player takes the castle over.
    if (iPlayer* owner = Owner()) owner->FurtSkills()[FSK_MANAPTS] += 1;
}

void iMagicNodeCtlCnst::OnOwnerChanged(PLAYER_ID newOwner, PLAYER_ID oldOwner) {
    MoveOwnerBonus(newOwner, oldOwner, [](iPlayer& p, int sign) { p.FurtSkills()[FSK_MANAPTS] += sign; });
}

void iMineCtlCnst::OnBuild() {
    // The income skills are addressed by mineral, starting at FSK_MIN_GOLD, so mineral 3 uses
    // FSK_MIN_GOLD + 3. The skills must therefore keep the order of the minerals.
    if (iPlayer* owner = Owner()) owner->FurtSkills()[FSK_MIN_GOLD + static_cast<int>(m_mineral)] += m_amount;
}

void iMineCtlCnst::OnOwnerChanged(PLAYER_ID newOwner, PLAYER_ID oldOwner) {
    const int skill = FSK_MIN_GOLD + static_cast<int>(m_mineral);
    const int32_t amount = m_amount;
    MoveOwnerBonus(newOwner, oldOwner,
                   [skill, amount](iPlayer& p, int sign) { p.FurtSkills()[skill] += sign * amount; });
}

void iObsPostCtlCnst::OnBuild() {
    iPlayer* owner = Owner();
    if (owner) owner->FurtSkills()[FSK_ACTPTS] += 5;
    // The castle's radius grows before the fog map is updated, so the update can already take the
    // wider view into account.
    if (m_pCastle) m_pCastle->AddScoutingBonus(4);
    if (owner) owner->UpdateFogMap(false);
}

// Moves just the player's part of the bonus. The 4 points of scouting belong to the castle and
// stay with it when it changes hands.
void iObsPostCtlCnst::OnOwnerChanged(PLAYER_ID newOwner, PLAYER_ID oldOwner) {
    MoveOwnerBonus(newOwner, oldOwner, [](iPlayer& p, int sign) { p.FurtSkills()[FSK_ACTPTS] += 5 * sign; });
}

void iNecrAmpCtlCnst::OnBuild() {
    if (iPlayer* owner = Owner()) owner->FurtSkills()[FSK_NECROMANCY] += 10;
}

// The 10 has to match the one in OnBuild. Otherwise a change of hands would leave a remainder with
// the old owner.
void iNecrAmpCtlCnst::OnOwnerChanged(PLAYER_ID newOwner, PLAYER_ID oldOwner) {
    MoveOwnerBonus(newOwner, oldOwner, [](iPlayer& p, int sign) { p.FurtSkills()[FSK_NECROMANCY] += 10 * sign; });
}

// ---- One-time skill building -----------------------------------------------------------------

void iPermFSKModCtlCnst::OnVisitorEnter(iHero* hero) {
    // A hero on the visitor list gets nothing more, which keeps the lasting bonus from piling up
    // with repeated visits.
    if (!hero || Visited(hero)) return;
    hero->AddConstFurtSkill(m_skill, m_modifier);
    m_visitors.Add(hero);
    if (!ShownToHuman(hero)) return;
    // The title stays empty for a construction other than the two named below.
    iWideString title;
    if (m_id == CTLCNST_HALLOFVALHALLA) title = gTextMgr[L"CTLCNST_HALLOFVALHALLA_ACT_DESC"];
    if (m_id == CTLCNST_WALLOFKNOWLEDGE) title = gTextMgr[L"CTLCNST_WALLOFKNOWLEDGE_ACT_DESC"];
    iRewardsCtr reward;
    reward.Add(iRewardItem(RIT_FURTSKILL, m_skill, m_modifier));
    gDialogMgr.DoModal(std::make_unique<DialogController_Rewards>(title, iWideString(), reward));
}

// ---- Dwelling enhancement and upgrade --------------------------------------------------------

iWideString iDwellEncCtlCnst::Desc() const {
    return iFormat(gTextMgr[L"CTLCNST_DWELL_ENC_DESC"].CStr(), Name(), CreatureF3Text(DwellingCreature(m_dwelling)),
                   m_bonus);
}

iWideString iDwellUpgCtlCnst::Name() const {
    // An upgrade has no name text of its own; the word for an upgrade is put before the name of
    // its base dwelling.
    const iWideString base =
        m_base >= 0 && m_base < CTLCNST_COUNT ? gTextMgr[CTL_CONSTR_ID[m_base]] : gTextMgr[L"VOID"];
    return iFormat(L"%s %s", gTextMgr[L"UPGRADED"], base);
}

iWideString iDwellUpgCtlCnst::Desc() const {
    return iFormat(gTextMgr[L"CTLCNST_DWELL_UPG_DESC"].CStr(), Name(), CreatureF3Text(DwellingCreature(m_base)));
}

// ---- Library, mana vortex, treasury, mystic pound --------------------------------------------

void iLibraryCtlCnst::NewWeek(const iWeekDesc& week) {
    // Acts in the first week of a month and not in the others. Refreshing a guild replaces its
    // spells and teaches the hero in the castle, while unbuilt guilds are passed over.
    if (!week.bNewMonth || !m_pCastle) return;
    for (const auto& cnst : m_pCastle->Cnsts().Items()) {
        auto* guild = DynamicCast<iMGuildCtlCnst>(cnst.get());
        if (guild && guild->IsBuilt()) guild->RefreshSpells();
    }
}

void iManaVtxCtlCnst::NewWeek(const iWeekDesc& week) {
    (void)week;
    // The list must be cleared first, or a hero who stayed in the castle would be turned away as
    // already served.
    m_visitors.Clear();
    if (iHero* visitor = m_pCastle ? m_pCastle->Visitor() : nullptr) OnVisitorEnter(visitor);
}

void iManaVtxCtlCnst::OnVisitorEnter(iHero* hero) {
    if (!hero || Visited(hero)) return;
    // The hero is marked even if the mana was already high enough, so the visit is used up for
    // this week.
    DoubleManaPoints(hero);
    m_visitors.Add(hero);
}

// The goal is twice the maximum and not twice the current value: with a maximum of 30, a hero at
// 10 goes to 60. A hero at 60 or more is left alone, without a dialog.
void iManaVtxCtlCnst::DoubleManaPoints(iHero* hero) {
    const int32_t doubled = 2 * hero->MaxManaPts();
    if (hero->ManaPts() >= doubled) return;
    hero->SetManaPts(doubled);
    if (ShownToHuman(hero))
        gDialogMgr.DoModal(std::make_unique<DialogController_Glyph>(SpriteFrameMgr::ManaIconName(), iWideString(),
                                                                    gTextMgr[L"CTLCNST_MANAVORTEX_ACT_DESC"],
                                                                    iWideString(), iPoint(), -1.0f));
}

void iTreasuryCtlCnst::NewWeek(const iWeekDesc& week) {
    (void)week;
    // The gold is paid straight into the owner's stock once a week, unlike a mine, which raises an
    // income skill.
    if (iPlayer* owner = Owner()) owner->AddMineral(MINERAL_GOLD, 1000, false);
}

void iMystPoundCtlCnst::NewWeek(const iWeekDesc& week) {
    (void)week;
    iPlayer* owner = Owner();
    // A neutral castle leaves before the draws, so it uses up no random numbers and keeps its last
    // result.
    if (!owner) return;
    // The two draws are separate statements, which fixes their order: mineral first, then amount.
    // Draws of 7 and 9 give the fourth mineral counted from MINERAL_MERCURY, as 7 % 4 is 3, and 2
    // + 1 = 3 units of it. The amount lies between 2 and 5.
    const uint32_t mineralDraw = GameRand().Rand();
    const uint32_t amountDraw = GameRand().Rand();
    m_mineral = static_cast<MINERAL_TYPE>(MINERAL_MERCURY + static_cast<int32_t>(mineralDraw % 4));
    m_amount = 2 + static_cast<int32_t>(amountDraw % 4);
    owner->AddMineral(m_mineral, m_amount, false);
}

bool iMystPoundCtlCnst::GetActivityText(iWideString& text) const {
    // MINERAL_UNKNOWN stands for no production so far. Afterwards the text names the result of the
    // latest draw.
    if (m_mineral == MINERAL_UNKNOWN) {
        text = gTextMgr[L"CTLCNST_MYSTICPOUND_NPROD"];
    } else {
        text = iFormat(gTextMgr[L"CTLCNST_MYSTICPOUND_PROD"].CStr(), Mineral2Text(m_mineral, m_amount));
    }
    return true;
}

iWideString iMystPoundCtlCnst::Mineral2Text(MINERAL_TYPE mineral, int32_t amount) {
    return iFormat(L"%d %s", amount, gTextMgr.GetMineralName(mineral));
}

// ---- Cover of darkness -----------------------------------------------------------------------

void iCovOfDarkCtlCnst::CoverCastle() {
    if (!m_pCastle) return;
    // Works on the fog maps of the players other than the owner, so the owner's view is untouched.
    // The radius is the castle's scouting radius and widens with an observation post.
    const PLAYER_ID owner = m_pCastle->Owner();
    const iPoint& pos = m_pCastle->Pos();
    const int32_t radius = m_pCastle->Scouting();
    for (const auto& player : Game().World().Players()) {
        if (player->PlayerId() != owner) player->FogMap().DiscoverMap(pos.x, pos.y, radius, true);
    }
}

// ---- Factory ---------------------------------------------------------------------------------

namespace {

// A row parameter that names nothing of its kind gives no construction.
bool CheckParam(CTL_CONSTR id, const char* what, int32_t value, int32_t limit, int32_t first = 0) {
    // The limit itself is excluded. Guild levels are checked with first 1 and limit 6, so 1 to 5
    // pass while 0 and 6 are refused.
    if (value >= first && value < limit) return true;
    LOG_WARN("vd", "town construction %s: %s %d names nothing (%d..%d), construction left out", CTL_CONSTR_ID[id], what,
             value, first, limit - 1);
    return false;
}

}  // namespace

// The row's kind chooses the class and also what param1 means: a creature, a level, a mineral, a
// skill or another construction. It is therefore checked inside the case, before it is cast. A
// refused row gives null and a warning, and the caller gets no object.
std::unique_ptr<iCtlCnst> CreateCtlCnst(iCastle* castle, CTL_CONSTR id) {
    if (id < 0 || id >= CTLCNST_COUNT) {
        LOG_WARN("vd", "town construction %d names nothing, left out", static_cast<int>(id));
        return nullptr;
    }
    const CTLCNST_DESCRIPTOR& row = CTLCNSTS_DESC[id];
    switch (row.type) {
        case CCNST_GENERIC:
            return std::make_unique<iCtlCnst>(castle, id);
        case CCNST_DWELLING:
            if (!CheckParam(id, "creature", row.param1, CREAT_COUNT)) return nullptr;
            return std::make_unique<iDwellCtlCnst>(castle, id, static_cast<CREATURE_TYPE>(row.param1));
        case CCNST_MAGEGUILD:
            // The level is taken as a byte.
            if (!CheckParam(id, "guild level", static_cast<uint8_t>(row.param1), 6, 1)) return nullptr;
            // The same cast as in the check, so both see one level: a value of 258 is taken as 2
            // in both places.
            return std::make_unique<iMGuildCtlCnst>(castle, id, static_cast<uint8_t>(row.param1));
        case CCNST_TAVERN:
            return std::make_unique<iTavernCtlCnst>(castle, id);
        case CCNST_MAGICNODE:
            return std::make_unique<iMagicNodeCtlCnst>(castle, id);
        case CCNST_MINE:
            if (!CheckParam(id, "mineral", row.param1, MINERAL_COUNT)) return nullptr;
            // param2 is an amount and names nothing, so there is no range to hold it against.
            return std::make_unique<iMineCtlCnst>(castle, id, static_cast<MINERAL_TYPE>(row.param1), row.param2);
        case CCNST_PERM_FSK_MOD:
            if (!CheckParam(id, "further skill", row.param1, FSK_COUNT)) return nullptr;
            return std::make_unique<iPermFSKModCtlCnst>(castle, id, static_cast<FURTHER_SKILLS>(row.param1),
                                                        row.param2);
        case CCNST_DWEL_ENC:
            if (!CheckParam(id, "dwelling", row.param1, CTLCNST_COUNT)) return nullptr;
            // param1 is the id of the dwelling to strengthen, which Growth() compares with its own
            // id.
            return std::make_unique<iDwellEncCtlCnst>(castle, id, static_cast<CTL_CONSTR>(row.param1), row.param2);
        case CCNST_OBSERVPOST:
            return std::make_unique<iObsPostCtlCnst>(castle, id);
        case CCNST_LIBRARY:
            return std::make_unique<iLibraryCtlCnst>(castle, id);
        case CCNST_MANAVORTEX:
            return std::make_unique<iManaVtxCtlCnst>(castle, id);
        case CCNST_TREASURY:
            return std::make_unique<iTreasuryCtlCnst>(castle, id);
        case CCNST_MYSTICPOUND:
            return std::make_unique<iMystPoundCtlCnst>(castle, id);
        case CCNST_NECRAMPLIFIER:
            return std::make_unique<iNecrAmpCtlCnst>(castle, id);
        case CCNST_COVEROFDARKNESS:
            return std::make_unique<iCovOfDarkCtlCnst>(castle, id);
        case CCNST_LODGE:
            return std::make_unique<iLodgeCtlCnst>(castle, id);
        case CCNST_MERCHANT:
            return std::make_unique<iMerchantCtlCnst>(castle, id);
        case CCNST_DWEL_UPG:
            if (!CheckParam(id, "base dwelling", row.param1, CTLCNST_COUNT)) return nullptr;
            // The base dwelling finds this object again through GetUpgradedDwelling, which
            // compares the same id.
            return std::make_unique<iDwellUpgCtlCnst>(castle, id, static_cast<CTL_CONSTR>(row.param1));
        // A new kind needs its own case above, or its rows end here and are missing from the
        // castle.
        default:
            LOG_WARN("vd", "town construction %s: kind %d names nothing, left out", CTL_CONSTR_ID[id], row.type);
            return nullptr;
    }
}

// The visitable kinds that boost, teach and guide heroes: stable, mana source,
// morale-and-luck and primary-skill modifiers, gazebo, tree of knowledge, witch hut,
// shrine, keymaster and obelisk.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "ai/AI_Player.h"
#include "catalogue/CnstProtos.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/SpellDesc.h"
#include "core/TextMgr.h"
#include "core/XmlBuilder.h"
#include "game/Callback.h"
#include "game/DialogManager.h"
#include "game/Dialogs.h"
#include "game/Game.h"
#include "game/ScreenDialogs.h"
#include "objects/VisCnstKinds.h"
#include "resources/SpriteFrameMgr.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

// A hero learns no more secondary skills than this.
constexpr size_t kMaxSecSkills = 8;
// Marks of the prototypes whose effect lasts per prototype: the numeric id with bit 15.
constexpr int32_t kProtoMarkBit = 0x8000;
// The dialogs of these kinds draw their icons at the screen's own scale.
constexpr float kIconScale = -1.0f;

// Gives null when the cast fails, and the callers test for that: an activation then does nothing,
// and ManaPts gives 0.
template <class Kind>
const Kind* ProtoAs(iVisCnstT* proto) {
    return DynamicCast<Kind>(static_cast<TypeAware*>(proto));
}

// Matches on the provider alone, whatever skill or value the enchantment carries. That lets an
// entry with no skill and a value of 0 serve as a mere mark of a visit. A null hero carries no
// mark.
bool HasEnchantment(const iHero* hero, int32_t provider) {
    if (!hero) return false;
    const auto& items = hero->Enchantments().Items();
    return std::any_of(items.begin(), items.end(), [provider](const iEnchItem& e) { return e.provider == provider; });
}

// An id of 5 becomes 0x8005. Buildings of one prototype share the mark, so a visit to one counts
// at the others too. The same function must serve both for adding the enchantment and for looking
// it up, or Visited would miss it.
int32_t ProtoMark(const iVisCnstT* proto) {
    return proto ? (proto->Id() | kProtoMarkBit) : kProtoMarkBit;
}

void ShowText(const iWideString& title, const iWideString& text) {
    gDialogMgr.DoModal(std::make_unique<DialogController_Text>(title, text));
}

void ShowVisitedMessage(const iVisCnstT* proto) {
    if (proto) ShowText(proto->Name(), proto->VisMessage());
}

// Takes over the callback and hands it on to the dialog manager; callers with nothing to continue
// leave it null.
void ShowRewards(const iVisCnstT* proto, const iRewardsCtr& items, std::unique_ptr<Callback> callback = nullptr) {
    if (!proto) return;
    gDialogMgr.DoModal(std::make_unique<DialogController_Rewards>(proto->Name(), proto->Message(), items),
                       std::move(callback));
}

// ---- The players who visited, in a record: "PlayerVisitors" holding one "PlayerVisited"
// with "PlayerId" per player, in increasing order.

const wchar_t* const kVisitorsPath = L"PlayerVisitors.PlayerVisited";

// The outer element is written even for an empty set; callers that want no element then test for
// that first. The order in the record comes from the std::set, which iterates by increasing id.
void WritePlayerVisitors(XmlBuilder& builder, const std::set<PLAYER_ID>& players) {
    builder.StartElement(L"PlayerVisitors");
    for (PLAYER_ID player : players) {
        // The id indexes PLAYER_WORD_COLORS below, so one outside 0 .. PID_COUNT - 1 is left out
        // of the record.
        if (player < 0 || player >= PID_COUNT) continue;
        builder.StartElement(L"PlayerVisited");
        builder.AddAttribute(L"PlayerId", PLAYER_WORD_COLORS[player]);
        builder.EndElement();
    }
    builder.EndElement();
}

// The player the element names; none, with a warning, for a name or number that names
// no player.
std::optional<PLAYER_ID> ReadPlayerVisitor(const Attributes& attributes) {
    const std::optional<int> player = ENUM_INDEX(PLAYER_WORD_COLORS, attributes[L"PlayerId"], "vd");
    if (!player) return std::nullopt;
    return static_cast<PLAYER_ID>(*player);
}

}  // namespace

// ---- Stable ----------------------------------------------------------------------------------

const iVisCnstT_Stable* iVisCnst_Stable::KindProto() const {
    return ProtoAs<iVisCnstT_Stable>(m_pProto);
}

// The hero's own mark decides, not this building's list of visitors. kProvider is shared by all
// stables, so a visit to one closes the others to that hero as well.
bool iVisCnst_Stable::Visited(const iHero* hero) const {
    return HasEnchantment(hero, kProvider);
}

// Emptying the list does not by itself reopen the stable to a hero: Visited looks at the
// enchantment, which is added to last until the next week.
void iVisCnst_Stable::NewWeek(const iWeekDesc& week) {
    iVisCnst::NewWeek(week);
    m_visitedBy.clear();
}

void iVisCnst_Stable::OnActivate(iHero* hero, bool interactive) {
    // The standard message turns back a human hero that has the mark; a computer hero
    // comes here directly and is turned back here.
    const iVisCnstT_Stable* proto = KindProto();
    // Visited answers false for a null hero, so this test does not stop one; the caller must pass
    // a real hero.
    if (!proto || Visited(hero)) return;
    iVisCnst::OnActivate(hero, interactive);
    const int32_t points = proto->ActPts();
    // The sum is held at 0 before the cast to unsigned: 300 moves with a modifier of -400 give 0,
    // where a plain cast would turn -100 into a huge number.
    hero->SetMoves(static_cast<uint32_t>(std::max(0, hero->Moves() + points)));
    // The enchantment holds the extra logistics and takes it back when the week ends.
    hero->Enchantments().Add(iEnchItem{kProvider, FSK_LOGISTICS, ENDUR_NEXTWEEK, points});
    Game().OnHeroChanged(hero);
}

// ---- Mana source -----------------------------------------------------------------------------

const iVisCnstT_ManaSource* iVisCnst_ManaSource::KindProto() const {
    return ProtoAs<iVisCnstT_ManaSource>(m_pProto);
}

int32_t iVisCnst_ManaSource::ManaPts() const {
    const iVisCnstT_ManaSource* proto = KindProto();
    return proto ? proto->ManaPts() : 0;
}

// The mark belongs to the prototype, so mana sources of different prototypes can each serve the
// same hero within one week.
bool iVisCnst_ManaSource::Visited(const iHero* hero) const {
    return HasEnchantment(hero, ProtoMark(m_pProto));
}

void iVisCnst_ManaSource::NewWeek(const iWeekDesc& week) {
    iVisCnst::NewWeek(week);
    m_visitedBy.clear();
}

void iVisCnst_ManaSource::OnActivate(iHero* hero, bool interactive) {
    if (!KindProto() || Visited(hero)) return;
    iVisCnst::OnActivate(hero, interactive);
    // The factor sets a target, not an addition, and mana is never lowered. With a maximum of 30
    // and a factor of 2 the target is 60: a hero with 45 rises to 60, one with 70 keeps 70.
    const int32_t mana = hero->MaxManaPts() * ManaPts();
    if (mana > hero->ManaPts()) hero->SetManaPts(mana);
    // A mark only: it names no skill and has the value 0. It is added even if the hero's mana was
    // already above the target, so that visit counts too.
    hero->Enchantments().Add(iEnchItem{ProtoMark(m_pProto), FSK_INVALID, ENDUR_NEXTWEEK, 0});
    Game().OnHeroChanged(hero);
}

// ---- Morale-and-luck modifier ----------------------------------------------------------------

const iVisCnstT_MLModifier* iVisCnst_MLModifier::KindProto() const {
    return ProtoAs<iVisCnstT_MLModifier>(m_pProto);
}

bool iVisCnst_MLModifier::Visited(const iHero* hero) const {
    return HasEnchantment(hero, ProtoMark(m_pProto));
}

void iVisCnst_MLModifier::NewWeek(const iWeekDesc& week) {
    iVisCnst::NewWeek(week);
    m_visitedBy.clear();
}

// The enchantments are in place before the dialog opens, so a computer hero gets the same effect
// as a human one and only the display differs.
void iVisCnst_MLModifier::OnActivate(iHero* hero, bool interactive) {
    const iVisCnstT_MLModifier* proto = KindProto();
    if (!proto) return;
    if (Visited(hero)) {
        if (interactive) ShowVisitedMessage(proto);
        return;
    }
    // Both enchantments below carry this one mark, so either of them is enough for Visited to turn
    // the hero back. Both last until the next battle, and the building opens again to the hero
    // when they are gone.
    const int32_t mark = ProtoMark(proto);
    const int32_t morale = proto->MoraleModifier();
    const int32_t luck = proto->LuckModifier();
    iRewardsCtr shown;
    // A modifier of 0 adds neither an enchantment nor an icon; a negative one is applied and shown
    // like a positive one.
    if (morale != 0) {
        hero->Enchantments().Add(iEnchItem{mark, FSK_MORALE, ENDUR_NEXTBATTLE, morale});
        shown.Add(iRewardItem(RIT_MORALE, 0, morale));
    }
    if (luck != 0) {
        hero->Enchantments().Add(iEnchItem{mark, FSK_LUCK, ENDUR_NEXTBATTLE, luck});
        shown.Add(iRewardItem(RIT_LUCK, 0, luck));
    }
    Game().OnHeroChanged(hero);
    // The callback finds the visit over; it is kept so that the dialog re-enters the
    // visit as every rewards dialog does.
    if (interactive) ShowRewards(proto, shown, gCallbackMgr.RewardDlgCallback(this, hero, true, true));
}

// ---- Primary-skill modifier ------------------------------------------------------------------

const iVisCnstT_PSModifier* iVisCnst_PSModifier::KindProto() const {
    return ProtoAs<iVisCnstT_PSModifier>(m_pProto);
}

// This kind does not override Visited, so the rule of iVisCnst decides. The question is asked
// before the base visit is made, so that it concerns earlier visits and not the present one.
void iVisCnst_PSModifier::OnActivate(iHero* hero, bool interactive) {
    const iVisCnstT_PSModifier* proto = KindProto();
    if (!proto) return;
    if (Visited(hero)) {
        if (interactive) ShowVisitedMessage(proto);
        return;
    }
    iVisCnst::OnActivate(hero, interactive);
    iPrSkills skills;
    skills.values = proto->PSModifier();
    hero->AddPrSkillsToConstFurt(skills);
    if (!interactive) return;
    iRewardsCtr shown;
    // Index 0 is shown as FSK_ATTACK, index 1 as the constant after it, and so on. This needs the
    // primary skills to follow FSK_ATTACK in the same order as the prototype's values. Skills that
    // do not change get no icon.
    for (int32_t skill = 0; skill < PRSKILL_COUNT; ++skill)
        if (skills.values[skill] != 0) shown.Add(iRewardItem(RIT_FURTSKILL, FSK_ATTACK + skill, skills.values[skill]));
    ShowRewards(proto, shown);
}

// ---- Gazebo and tree of knowledge ------------------------------------------------------------

void iVisCnst_Gazebo::OnActivate(iHero* hero, bool interactive) {
    if (Visited(hero)) {
        if (interactive) ShowVisitedMessage(m_pProto);
        return;
    }
    iVisCnst::OnActivate(hero, interactive);
    // Multiplying before dividing keeps the percentage in whole numbers: learning 15 gives 1000 +
    // 15000 / 100 = 1150, whereas 15 / 100 taken first would be 0.
    const int32_t points = 1000 + 1000 * hero->FurtSkill(FSK_LEARNING) / 100;
    hero->ReceiveExperience(points, nullptr);
    if (!interactive) return;
    iRewardsCtr shown;
    // The dialog shows 0 for a hero whose NoExperience holds, although ReceiveExperience was
    // called with the full points.
    shown.Add(iRewardItem(RIT_EXPERIENCE, 0, hero->NoExperience() ? 0 : points));
    ShowRewards(m_pProto, shown);
}

void iVisCnst_TreeOfKnowledge::OnActivate(iHero* hero, bool interactive) {
    if (Visited(hero)) {
        if (interactive) ShowVisitedMessage(m_pProto);
        return;
    }
    iVisCnst::OnActivate(hero, interactive);
    // At the last level the bound lies beyond any experience: the hero gets what still
    // fits.
    const int64_t experience = hero->Experience();
    // Widened to 64 bits before subtracting, so a very large level bound cannot overflow. With
    // 1200 experience and a next bound of 2000, 800 is missing.
    const int64_t missing = int64_t{iHero::LevelBound(hero->Level() + 1)} - experience;
    // What can still be added before the total passes the largest int32_t. std::clamp needs this
    // to be at least 0, so the hero's experience must not lie above that limit.
    const int64_t room = int64_t{std::numeric_limits<int32_t>::max()} - experience;
    // A hero already at or past the bound gets 0, not a negative amount. The result fits int32_t
    // because room does.
    const auto points = static_cast<int32_t>(std::clamp<int64_t>(missing, 0, room));
    hero->ReceiveExperience(points, nullptr);
    if (!interactive) return;
    iRewardsCtr shown;
    shown.Add(iRewardItem(RIT_EXPERIENCE, 0, points));
    ShowRewards(m_pProto, shown);
}

// ---- Witch hut -------------------------------------------------------------------------------

void iVisCnst_WitchHut::InitFirstTime() {
    // Never leadership or necromancy: drawn again until it is neither.
    uint32_t skill = GameRand().Rand(SECSK_COUNT);
    while (skill == SECSK_LEADERSHIP || skill == SECSK_NECROMANCY) skill = GameRand().Rand(SECSK_COUNT);
    m_skill = static_cast<SECONDARY_SKILLS>(skill);
}

// The list may hold a player several times, since each visit appends; one match is enough.
// LoadFromXML uses this to avoid duplicates, CustomPopupText to hide the skill from players who
// have not been here.
bool iVisCnst_WitchHut::Knows(PLAYER_ID player) const {
    return std::find(m_visitors.begin(), m_visitors.end(), player) != m_visitors.end();
}

// A visit ends in one of three ways: a repeat of the text, the lesson, or a refusal. All three go
// on to record the player and make the base visit, so a refused hero's player also sees the skill
// in the popup from then on.
void iVisCnst_WitchHut::OnActivate(iHero* hero, bool interactive) {
    // The skill is used as an index and a name key further on, so an unset or invalid one ends the
    // visit before anything is recorded.
    if (m_skill < 0 || m_skill >= SECSK_COUNT) {
        LOG_WARN("vd", "witch hut at (%d,%d) has no skill to teach", m_Pos.x, m_Pos.y);
        return;
    }
    const iWideString title = Title();
    const iWideString name = gTextMgr.GetSecondarySkillName(m_skill);
    const iWideString taught = iFormat(gTextMgr[L"OBJ_WITCHHUT_MSG2"].CStr(), name);
    if (Visited(hero)) {
        if (interactive) ShowText(title, taught);
    } else if (hero->SecSkills().SkillLevel(m_skill) == -1 && hero->SecSkills().Count() < kMaxSecSkills) {
        // Reached only if SkillLevel gave -1, its answer for a skill the hero lacks, and there is
        // room: a hero with seven skills gets this as the eighth, one with eight is refused.
        hero->SecSkills().Set(m_skill, SSLVL_BASIC);
        Game().OnHeroChanged(hero);
        if (interactive)
            gDialogMgr.DoModal(std::make_unique<DialogController_Glyph>(SpriteFrameMgr::SecSkillIconName(m_skill),
                                                                        title, taught, name, iPoint(), kIconScale));
    } else if (interactive) {
        // One text serves both refusals: the hero has the skill already, or has no room for
        // another.
        ShowText(title, iFormat(gTextMgr[L"OBJ_WITCHHUT_MSG3"].CStr(), name));
    }
    // The hero must have an owner here. Repeated visits append the player again; WriteToXML later
    // reduces the list to single entries.
    m_visitors.push_back(hero->Owner()->PlayerId());
    iVisCnst::OnActivate(hero, interactive);
}

// On false the text is left untouched; it is set only once both the player and the skill have
// passed their tests.
bool iVisCnst_WitchHut::CustomPopupText(const iHero* hero, iWideString& text) const {
    if (!hero || !hero->Owner() || !Knows(hero->Owner()->PlayerId())) return false;
    if (m_skill < 0 || m_skill >= SECSK_COUNT) return false;
    text = gTextMgr.GetSecondarySkillName(m_skill);
    return true;
}

// Called with an empty path for the object's own attributes and with kVisitorsPath for each
// recorded player. A missing or unreadable skill leaves m_skill as it was.
void iVisCnst_WitchHut::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    iVisCnst::LoadFromXML(path, attributes, flag);
    if (path.Empty()) {
        if (!attributes.Has(L"SecondarySkill")) return;
        if (const auto skill = ENUM_INDEX(SECSKILL_ID, attributes[L"SecondarySkill"], "vd"))
            m_skill = static_cast<SECONDARY_SKILLS>(*skill);
    } else if (path == iWideString(kVisitorsPath)) {
        const std::optional<PLAYER_ID> player = ReadPlayerVisitor(attributes);
        if (player && !Knows(*player)) m_visitors.push_back(*player);
    }
}

void iVisCnst_WitchHut::WriteToXML(XmlBuilder& builder) const {
    iVisCnst::WriteToXML(builder);
    // Added before any child element is opened, so that it lands on the object's own element,
    // where LoadFromXML looks for it under the empty path.
    if (m_skill >= 0 && m_skill < SECSK_COUNT) builder.AddAttribute(L"SecondarySkill", SECSKILL_ID[m_skill]);
    // Membership is all that the visitors tell, so each player is kept once.
    if (!m_visitors.empty()) WritePlayerVisitors(builder, std::set<PLAYER_ID>(m_visitors.begin(), m_visitors.end()));
}

// ---- Shrine ----------------------------------------------------------------------------------

const iVisCnstT_Shrine* iVisCnst_Shrine::KindProto() const {
    return ProtoAs<iVisCnstT_Shrine>(m_pProto);
}

void iVisCnst_Shrine::InitFirstTime() {
    const iVisCnstT_Shrine* proto = KindProto();
    // SpellLevel counts from 0 and indexes the masks, hence the bound here and the + 1 in the
    // warning below.
    if (!proto || proto->SpellLevel() >= std::size(SPELL_LEVEL_MASKS)) return;
    std::vector<uint16_t> spells;
    const iSpellFilter filter = MakeSpellFilter(3, static_cast<uint8_t>(SPELL_LEVEL_MASKS[proto->SpellLevel()]), 15);
    SelectSpells(spells, filter, 1, MSP_INVALID);
    // With no spell found m_spell keeps its value; if that is still unset, OnActivate warns and
    // teaches nothing.
    if (spells.empty()) {
        LOG_WARN("vd", "shrine at (%d,%d): no spell of level %u to teach", m_Pos.x, m_Pos.y, proto->SpellLevel() + 1);
        return;
    }
    m_spell = static_cast<MAGIC_SPELL>(spells.front());
}

// Visited is not asked, so every hero that comes is tested and taught anew. The player and the
// base visit are recorded even if the hero lacks the wisdom, which opens the popup text to that
// player.
void iVisCnst_Shrine::OnActivate(iHero* hero, bool interactive) {
    const iVisCnstT_Shrine* proto = KindProto();
    if (!proto) return;
    if (m_spell < 0 || m_spell >= MSP_COUNT) {
        LOG_WARN("vd", "shrine at (%d,%d) has no spell to teach", m_Pos.x, m_Pos.y);
        return;
    }
    const iWideString name = gTextMgr.GetSpellName(m_spell);
    // The language texts lose their trailing blanks, so the blank goes before the name.
    iWideString text = proto->Message() + iFormat(L" \"%s\".", name);
    const auto spell = static_cast<uint16_t>(m_spell);
    // Wisdom 0 is enough for spells of level 1, and each further step opens one more level: wisdom
    // 2 reaches level 3 but not level 4.
    if (hero->FurtSkill(FSK_WISDOM) + 1 >= SPELL_DESCRIPTORS[m_spell].level) {
        // A hero who knows the spell already keeps one copy of it in its book.
        if (!hero->SpellBook().HasSpell(spell)) hero->LearnSpell(spell, false);
    } else {
        // The refusal is appended, so the player still reads which spell is taught here.
        text += iWideString(L" ") + gTextMgr[L"OBJ_SHRINE_NOWISDOM"];
    }
    if (interactive)
        gDialogMgr.DoModal(
            std::make_unique<DialogController_Glyph>(SpriteFrameMgr::SpellIconName(m_spell, SpriteFrameMgr::SIT_LARGE),
                                                     proto->Name(), text, name, iPoint(), kIconScale));
    m_visitors.insert(hero->Owner()->PlayerId());
    iVisCnst::OnActivate(hero, interactive);
}

bool iVisCnst_Shrine::CustomPopupText(const iHero* hero, iWideString& text) const {
    if (!hero || !hero->Owner() || !m_visitors.count(hero->Owner()->PlayerId())) return false;
    if (m_spell < 0 || m_spell >= MSP_COUNT) return false;
    text = gTextMgr.GetSpellName(m_spell);
    return true;
}

void iVisCnst_Shrine::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    iVisCnst::LoadFromXML(path, attributes, flag);
    if (path.Empty()) {
        if (!attributes.Has(L"Spell")) return;
        if (const auto spell = ENUM_INDEX(MAGIC_SPELL_ID, attributes[L"Spell"], "vd"))
            m_spell = static_cast<MAGIC_SPELL>(*spell);
    } else if (path == iWideString(kVisitorsPath)) {
        // The set drops a repeated player by itself, so no search is needed as in the witch hut.
        if (const std::optional<PLAYER_ID> player = ReadPlayerVisitor(attributes)) m_visitors.insert(*player);
    }
}

void iVisCnst_Shrine::WriteToXML(XmlBuilder& builder) const {
    iVisCnst::WriteToXML(builder);
    if (m_spell >= 0 && m_spell < MSP_COUNT) builder.AddAttribute(L"Spell", MAGIC_SPELL_ID[m_spell]);
    // Written even with no visitors, leaving an empty element; on loading, that adds no player.
    WritePlayerVisitors(builder, m_visitors);
}

// ---- Keymaster -------------------------------------------------------------------------------

const iVisCnstT_Keymaster* iVisCnst_Keymaster::KindProto() const {
    return ProtoAs<iVisCnstT_Keymaster>(m_pProto);
}

// The player's keys decide, so one hero's visit counts for all heroes of that player and at each
// keymaster with the same key. Nothing about it needs to be kept in this object.
bool iVisCnst_Keymaster::Visited(const iHero* hero) const {
    const iVisCnstT_Keymaster* proto = KindProto();
    return proto && hero && hero->Owner() && hero->Owner()->HasKey(proto->Key());
}

// Neither asks Visited nor makes the base visit: the key is simply given again. The hero must have
// an owner.
void iVisCnst_Keymaster::OnActivate(iHero* hero, bool interactive) {
    const iVisCnstT_Keymaster* proto = KindProto();
    if (!proto) return;
    hero->Owner()->AddKey(proto->Key());
    if (interactive)
        gDialogMgr.DoModal(std::make_unique<DialogController_Glyph>(SpriteFrameMgr::KeyguardGemName(proto->Key()),
                                                                    proto->Name(), proto->VisMessage(), iWideString(),
                                                                    iPoint(), kIconScale));
}

// ---- Obelisk ---------------------------------------------------------------------------------

bool iVisCnst_Obelisk::Visited(const iHero* hero) const {
    // Answering true for a hero without a player also shields OnActivate, which returns on it
    // before it uses the owner.
    if (!hero || !hero->Owner()) return true;
    return m_visitors.count(hero->Owner()->PlayerId()) != 0;
}

// Deliberately empty, overriding the base: a piece of the puzzle once opened stays open, and
// m_visitors keeps the player.
void iVisCnst_Obelisk::Unvisit(const iHero* hero) {
    (void)hero;
}

void iVisCnst_Obelisk::OnActivate(iHero* hero, bool interactive) {
    // A computer hero comes here without the standard message that turns a human
    // player's hero back: a player opens each obelisk once.
    if (Visited(hero)) return;
    iVisCnst::OnActivate(hero, interactive);
    iPlayer* player = hero->Owner();
    m_visitors.insert(player->PlayerId());
    // Comes before the dialog is built, because the dialog takes the player's count of opened
    // obelisks at that moment.
    player->OpenObelisk();
    if (interactive) {
        gDialogMgr.DoModal(
            std::make_unique<DialogController_Puzzle>(player->OpenedObelisks(), Game().World().ObeliskCount()));
    } else if (auto* computer = DynamicCast<iAI_Player>(static_cast<TypeAware*>(player))) {
        // Reached only for a computer player; for another kind of player the cast gives null and a
        // silent visit ends with the piece opened.
        computer->UpdateUltSeekPoint();
    }
}

void iVisCnst_Obelisk::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    iVisCnst::LoadFromXML(path, attributes, flag);
    // The obelisk has no attributes of its own to read, so anything but a visitor is left to the
    // base.
    if (path != iWideString(kVisitorsPath)) return;
    if (const std::optional<PLAYER_ID> player = ReadPlayerVisitor(attributes)) m_visitors.insert(*player);
}

void iVisCnst_Obelisk::WriteToXML(XmlBuilder& builder) const {
    iVisCnst::WriteToXML(builder);
    // Without visitors the element is left out altogether, which loads as an empty set.
    if (!m_visitors.empty()) WritePlayerVisitors(builder, m_visitors);
}

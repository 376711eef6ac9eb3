// A hero's record in maps and saved games: the hero made from its element's attributes,
// the elements inside it read one by one, and the record written back.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "catalogue/ArtifactMgr.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/EnumNames.h"
#include "core/EnumRead.h"
#include "core/Helpers.h"
#include "core/Log.h"
#include "core/RecordFile.h"
#include "core/XmlBuilder.h"
#include "game/Game.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/MapHeader.h"
#include "world/Player.h"

namespace {

constexpr const char* kLogGroup = "vd";

// A further skill's part in a record lies within this of 0: far past what levels,
// skills and artifacts give, and near enough that the sums of its parts, bonuses and
// spells stay inside 32 bits.
constexpr int64_t kFurtSkillLimit = 1000000;

// A number of the record that lands in a signed field and is written back unsigned:
// below 0 or past the field's range it would come back as another number, so it is
// refused and the hero keeps what it has.
int32_t Points(const Attributes& attributes, const wchar_t* name, int32_t kept, const iWideString& protoSid,
               const wchar_t* what) {
    // Both bounds fit int32_t, so the cast loses nothing. A stored value of -1 would be written by
    // WriteToXML as 4294967295, which this range turns away on the next load.
    return static_cast<int32_t>(RECORD_NUMBER(attributes[name], 0, INT32_MAX, kept, L"hero %s %s", protoSid, what));
}

// The artifact's numeric id; the ultimate artifact is not among the registered names.
uint16_t ArtifactId(const iWideString& sid) {
    // Registered names are tried first and the ultimate artifact second. Its pointer may be null,
    // hence the test before Id(). A name that matches neither gives kNoArtifact, which
    // LoadArtifact refuses.
    const iArtifactMgr& arts = ItemMgr().ArtifactMgr();
    const uint16_t id = arts.getId(sid);
    if (id != iArtifactMgr::kNoArtifact) return id;
    if (arts.Ultimate() && arts.Ultimate()->Id() == sid) return iArtifactMgr::kUltimateId;
    return iArtifactMgr::kNoArtifact;
}

// Cell numbers that a numeric "Assign" may give besides the cells themselves.
constexpr int kAssignBackpack = -1;
// LoadArtifact compares with this value before it tests the range of real cells, so 15 goes to
// SmartPush whatever HAC_COUNT is.
constexpr int kAssignSmart = 15;

}  // namespace

// ---- Reading ---------------------------------------------------------------------------------

std::unique_ptr<iHero> iHero::createFromXML(const Attributes& attributes, bool newGame, const iMapHeader& header,
                                            iPoint& pos) {
    (void)header;
    const iWideString protoSid = attributes[L"ProtoId"];
    LOG_DEBUG(kLogGroup, "Hero id %s", protoSid);
    // Get hands the hero over out of the pool, so while it is in play a second record with the
    // same ProtoId is refused here. From this point every early return has to give the hero back,
    // or it is destroyed with the unique_ptr.
    std::unique_ptr<iHero> hero = ItemMgr().HeroesMgr().Get(protoSid);
    if (!hero) {
        LOG_WARN(kLogGroup, "hero %s: no such hero in the pool (unknown or placed already), refused", protoSid);
        return nullptr;
    }
    // Set before the owner is checked, so the caller may find pos filled in although it gets a
    // null hero. It should go by the returned pointer, not by pos.
    pos = PointFromXY(attributes);
    LOG_DEBUG(kLogGroup, "Hero proto id %s", hero->m_pProto->Sid());

    const int ownerId = ENUM_VALUE(PLAYER_WORD_COLORS, attributes[L"OwnerId"], kLogGroup);
    // The range is tested before the cast to PLAYER_ID. A colour outside 0 to PID_COUNT - 1 and a
    // player who does not take part both end as a null owner.
    iPlayer* owner =
        ownerId >= 0 && ownerId < PID_COUNT ? Game().World().FindPlayer(static_cast<PLAYER_ID>(ownerId)) : nullptr;
    if (!owner) {
        LOG_WARN(kLogGroup, "hero %s: owner %s is not in the game, refused", protoSid, attributes[L"OwnerId"]);
        // The hero goes back to the pool, so a later record may still place it.
        std::unique_ptr<iHero> kept = ItemMgr().HeroesMgr().Put(std::move(hero));
        (void)kept;  // the pool had no hero of this prototype, so it takes this one
        return nullptr;
    }
    // Both texts are assigned without a Has test, unlike the numbers below, which leave the hero's
    // present value alone when their attribute is missing.
    hero->m_customName = attributes[L"CustomName"];
    hero->m_customMsg = attributes[L"CustomMessage"];

    // 255 is -1 as a signed byte: a random facing.
    int8_t angle = 3;
    // A record without the attribute gives facing 3. The test below looks at the full number and
    // not at the narrowed one: 256 would narrow to 0 and pass for a proper facing, but as 256 it
    // is over 7 and becomes -1.
    if (attributes.Has(L"Angle")) {
        const uint32_t raw = attributes[L"Angle"].GetUInt(10);
        angle = static_cast<int8_t>(raw);
        if (raw > 7 && raw != 255) {
            LOG_WARN(kLogGroup, "hero %s: facing %s out of 0 to 7, a random facing taken", protoSid,
                     attributes[L"Angle"]);
            angle = -1;
        }
    }
    // Init comes before the numbers below, so that what the record states replaces what Init sets
    // up. It is told whether this is a saved game, the reverse of newGame.
    hero->Init(owner, pos, angle, !newGame);

    // The kept value passed to Points is the one the hero holds after Init, so a refused number
    // has the same effect as a missing one.
    if (attributes.Has(L"Experience"))
        hero->m_experience = Points(attributes, L"Experience", hero->m_experience, protoSid, L"experience");
    if (attributes.Has(L"NoExp")) hero->m_bNoExp = attributes[L"NoExp"].GetInt(10) != 0;
    if (attributes.Has(L"Level")) hero->SetLevel(attributes[L"Level"].GetUInt(10));
    if (attributes.Has(L"ManaPts"))
        hero->m_manaPts = Points(attributes, L"ManaPts", hero->m_manaPts, protoSid, L"mana");
    if (attributes.Has(L"Moves")) hero->m_moves = Points(attributes, L"Moves", hero->m_moves, protoSid, L"moves");
    if (attributes.Has(L"CanDig")) hero->m_bCanDig = attributes[L"CanDig"].GetUInt(10) != 0;
    if (attributes.Has(L"InitialX")) hero->m_initialX = attributes[L"InitialX"].GetUInt(10);
    if (attributes.Has(L"InitialY")) hero->m_initialY = attributes[L"InitialY"].GetUInt(10);
    // The caller owns the hero now. It is not complete yet: the elements inside the record go
    // through LoadFromXML, and FinishLoading comes after the last of them.
    return hero;
}

// Called once for an element inside the hero, with its dotted path relative to the hero.
// SecSkills, Artifacts, Army and Spells clear what the hero has, and their children then add to
// it, so a parent must arrive before its children. A section missing from the record leaves the
// hero's own content in place. A path that matches no branch is ignored.
void iHero::LoadFromXML(const iWideString& path, const Attributes& attributes, bool flag) {
    const iWideString sid = m_pProto ? m_pProto->Sid() : iWideString();
    if (path == iWideString(L"SecSkills")) {
        m_secSkills.Reset();
    } else if (path == iWideString(L"SecSkills.SecSkill")) {
        const std::optional<int> skill = ENUM_INDEX(SECSKILL_ID, attributes[L"Skill"], kLogGroup);
        const std::optional<int> level = ENUM_INDEX(SECSKILL_LEVEL_ID, attributes[L"Level"], kLogGroup);
        // Both words must be known: a skill without a level, or a level without a skill, changes
        // nothing.
        if (!skill || !level) {
            LOG_WARN(kLogGroup, "hero %s: secondary skill %s at level %s refused", sid, attributes[L"Skill"],
                     attributes[L"Level"]);
            return;
        }
        m_secSkills.Set(static_cast<SECONDARY_SKILLS>(*skill), static_cast<SECSKILL_LEVEL>(*level));
    } else if (path == iWideString(L"Artifacts")) {
        // The record lists all the hero carries; a pooled hero may still hold a backpack
        // from an earlier time in play, and Init has dropped what it wore.
        std::vector<uint16_t> dropped;
        m_artifacts.PopBackPack(dropped);
    } else if (path == iWideString(L"Artifacts.Artifact")) {
        LoadArtifact(attributes);
    } else if (path == iWideString(L"FurtSkills.FurtSkill")) {
        const std::optional<int> skill = ENUM_INDEX(FURTSKILL_ID, attributes[L"Skill"], kLogGroup);
        if (!skill) {
            LOG_WARN(kLogGroup, "hero %s: further skill %s refused", sid, attributes[L"Skill"]);
            return;
        }
        // Reads one of the two parts of a further skill. Negative values are allowed, and a
        // refused number becomes 0 where Points would keep the old one: 2000000 is past the limit
        // and gives 0, while -3 is taken as it is.
        const auto part = [&](const wchar_t* name, const wchar_t* what) {
            return static_cast<int32_t>(RECORD_NUMBER(attributes[name], -kFurtSkillLimit, kFurtSkillLimit, 0,
                                                      L"hero %s further skill %s %s", sid, FURTSKILL_ID[*skill], what));
        };
        // Both parts are assigned, not added, so if a record lists a skill twice the later entry
        // wins.
        m_constFurtSkills[*skill] = part(L"Value", L"value");
        m_varFurtSkills[*skill] = part(L"VarValue", L"variable value");
    } else if (path == iWideString(L"Army")) {
        ResetArmy();
    } else if (path.View().substr(0, 5) == L"Army.") {
        // The five characters of "Army." are cut off, because the army reader expects paths
        // relative to its own element. The bare "Army" does not reach this branch, having been
        // matched above.
        iArmyOwner::LoadFromXML(iWideString(path.View().substr(5)), attributes, flag);
    } else if (path == iWideString(L"Spells")) {
        m_spellBook.Reset();
    } else if (path == iWideString(L"Spells.Spell")) {
        const std::optional<int> spell = ENUM_INDEX(MAGIC_SPELL_ID, attributes[L"Type"], kLogGroup);
        if (!spell) {
            LOG_WARN(kLogGroup, "hero %s: spell %s refused", sid, attributes[L"Type"]);
            return;
        }
        m_spellBook.Add(static_cast<uint16_t>(*spell));
    } else if (path == iWideString(L"Enchs.Ench")) {
        // The provider and the modifier are taken as plain numbers with no range test. The skill
        // and the duration are tested below, since the skill serves as an index when the hero is
        // written.
        iEnchItem item;
        item.provider = attributes[L"Provider"].GetInt(10);
        item.skill = ENUM_VALUE(FURTSKILL_ID, attributes[L"Skill"], kLogGroup);
        item.duration = ENUM_VALUE(ENCH_DURATION_ID, attributes[L"Duration"], kLogGroup);
        item.modifier = attributes[L"Mod"].GetInt(10);
        // An enchantment of no skill changes nothing and cannot be written back.
        if (item.skill < 0 || item.skill >= FSK_COUNT || item.duration < 0 || item.duration >= ENDUR_COUNT) {
            LOG_WARN(kLogGroup, "hero %s: enchantment of skill %s lasting %s refused", sid, attributes[L"Skill"],
                     attributes[L"Duration"]);
            return;
        }
        // The saved variable value holds the modifier already.
        m_enchs.Restore(item);
    }
}

// Puts one artifact where the record says. With no Assign it goes to the backpack, with 15
// SmartPush finds the place, and with a cell from 0 to HAC_COUNT - 1 it is worn there. Any other
// cell also means the backpack, so a bad cell never costs the hero the artifact.
void iHero::LoadArtifact(const Attributes& attributes) {
    const iWideString sid = attributes[L"Id"];
    const uint16_t id = ArtifactId(sid);
    LOG_DEBUG(kLogGroup, "Hero's artifact %s = %d", sid, static_cast<int>(id));
    if (id == iArtifactMgr::kNoArtifact) {
        LOG_WARN(kLogGroup, "hero %s: artifact %s names no artifact, refused",
                 m_pProto ? m_pProto->Sid() : iWideString(), sid);
        return;
    }
    // WriteToXML gives Assign to worn artifacts only, so its absence is the usual mark of a
    // backpack item.
    if (!attributes.Has(L"Assign")) {
        m_artifacts.PushToBackPack(id);
        return;
    }
    const int cell = ENUM_VALUE(ARTCELL_ID, attributes[L"Assign"], kLogGroup);
    if (cell == kAssignSmart) {
        m_artifacts.SmartPush(id);
    } else if (cell >= 0 && cell < HAC_COUNT) {
        m_artifacts.PushDressed(id, static_cast<HERO_ART_CELL>(cell));
    } else {
        // A cell of -1 asks for the backpack outright and so passes without a warning.
        if (cell != kAssignBackpack)
            LOG_WARN(kLogGroup, "hero %s: artifact %s assigned to cell %s, which is none; it goes to the backpack",
                     m_pProto ? m_pProto->Sid() : iWideString(), sid, attributes[L"Assign"]);
        m_artifacts.PushToBackPack(id);
    }
}

void iHero::FinishLoading(bool newGame) {
    // Has to run after the Army element and its children, because only then does an empty army
    // mean that the record gave no troops. The hero then gets its default army.
    if (m_Army.IsEmpty()) ResetHeroArmy(!newGame);
    // In a new game this replaces any Moves that createFromXML read, while a saved game keeps the
    // recorded number. It comes last, once skills, artifacts and army are in place.
    if (newGame) SetMoves(static_cast<uint32_t>(TotalMoves()));
}

// ---- Writing ---------------------------------------------------------------------------------

void iHero::WriteToXML(XmlBuilder& builder) const {
    if (!m_pProto) LOG_WARN(kLogGroup, "hero without a template written with no ProtoId");
    builder.AddAttribute(L"ProtoId", m_pProto ? m_pProto->Sid() : iWideString());
    builder.AddAttribute(L"OwnerId",
                         ENUM_NAME(PLAYER_WORD_COLORS, m_pOwner ? m_pOwner->PlayerId() : PID_NEUTRAL, kLogGroup));
    builder.AddAttribute(L"x", sh_uint(static_cast<uint32_t>(m_Pos.x)));
    builder.AddAttribute(L"y", sh_uint(static_cast<uint32_t>(m_Pos.y)));
    // The step through uint8_t turns the random facing -1 into 255, which createFromXML accepts
    // silently. Widened directly it would become 4294967295 and be reported as out of range.
    builder.AddAttribute(L"Angle", sh_uint(static_cast<uint8_t>(m_angle)));
    builder.AddAttribute(L"ManaPts", sh_uint(static_cast<uint32_t>(m_manaPts)));
    builder.AddAttribute(L"Moves", sh_uint(static_cast<uint32_t>(m_moves)));
    builder.AddAttribute(L"CanDig", sh_uint(m_bCanDig ? 1 : 0));
    builder.AddAttribute(L"InitialX", sh_uint(m_initialX));
    builder.AddAttribute(L"InitialY", sh_uint(m_initialY));
    if (!m_customName.Empty()) builder.AddAttribute(L"CustomName", m_customName);
    if (!m_customMsg.Empty()) builder.AddAttribute(L"CustomMessage", m_customMsg);
    builder.AddAttribute(L"Level", sh_uint(m_level));
    builder.AddAttribute(L"Experience", sh_uint(static_cast<uint32_t>(m_experience)));
    builder.AddAttribute(L"NoExp", m_bNoExp ? L"1" : L"0");

    // Written even when the hero has no secondary skills: on loading, the empty element still
    // resets the skills, so those Init may have given do not come back.
    builder.StartElement(L"SecSkills");
    for (const iSecSkillEntry& entry : m_secSkills.Entries()) {
        builder.StartElement(L"SecSkill");
        builder.AddAttribute(L"Skill", ENUM_NAME(SECSKILL_ID, entry.m_skill, kLogGroup));
        builder.AddAttribute(L"Level", ENUM_NAME(SECSKILL_LEVEL_ID, entry.m_level, kLogGroup));
        builder.EndElement();
    }
    builder.EndElement();

    builder.StartElement(L"Artifacts");
    const iArtifactMgr& arts = ItemMgr().ArtifactMgr();
    // Backpack and worn artifacts share one list. These entries carry no Assign, which is how
    // LoadArtifact tells them from the worn ones below.
    for (uint16_t id : m_artifacts.BackPack()) {
        const iArtT* art = arts[id];
        if (!art) {
            LOG_WARN(kLogGroup, "backpack artifact %d names no artifact, not written", static_cast<int>(id));
            continue;
        }
        builder.StartElement(L"Artifact");
        builder.AddAttribute(L"Id", art->Id());
        builder.EndElement();
    }
    for (const iArtCell& cell : m_artifacts.Cells()) {
        if (cell.IsEmpty()) continue;
        const iArtT* art = arts[cell.artId];
        if (!art) {
            LOG_WARN(kLogGroup, "worn artifact %d names no artifact, not written", static_cast<int>(cell.artId));
            continue;
        }
        builder.StartElement(L"Artifact");
        builder.AddAttribute(L"Id", art->Id());
        // The cell is written by name, and LoadArtifact turns it back into a number through the
        // same ARTCELL_ID table.
        builder.AddAttribute(L"Assign", ENUM_NAME(ARTCELL_ID, cell.cell, kLogGroup));
        builder.EndElement();
    }
    builder.EndElement();

    builder.StartElement(L"FurtSkills");
    for (int skill = 0; skill < FSK_COUNT; ++skill) {
        // Each part is tested, not their sum: a constant 2 with a variable -2 totals 0 but must be
        // written, or the constant 2 would be lost once the variable part ends.
        if (m_constFurtSkills[skill] == 0 && m_varFurtSkills[skill] == 0) continue;
        builder.StartElement(L"FurtSkill");
        builder.AddAttribute(L"Skill", FURTSKILL_ID[skill]);
        builder.AddAttribute(L"Value", sh_int(m_constFurtSkills[skill]));
        builder.AddAttribute(L"VarValue", sh_int(m_varFurtSkills[skill]));
        builder.EndElement();
    }
    builder.EndElement();

    builder.StartElement(L"Enchs");
    for (const iEnchItem& item : m_enchs.Items()) {
        // Tested before the skill indexes FURTSKILL_ID, and by the same bounds LoadFromXML uses,
        // so what is written here is not refused there for its skill.
        if (item.skill < 0 || item.skill >= FSK_COUNT) {
            LOG_WARN(kLogGroup, "enchantment of no skill (%d) not written", item.skill);
            continue;
        }
        builder.StartElement(L"Ench");
        builder.AddAttribute(L"Duration", ENUM_NAME(ENCH_DURATION_ID, item.duration, kLogGroup));
        builder.AddAttribute(L"Skill", FURTSKILL_ID[item.skill]);
        builder.AddAttribute(L"Mod", sh_int(item.modifier));
        builder.AddAttribute(L"Provider", sh_int(item.provider));
        builder.EndElement();
    }
    builder.EndElement();

    builder.StartElement(L"Army");
    // The army writes its children relative to the Army element, matching the prefix that
    // LoadFromXML cuts off.
    iArmyOwner::WriteToXML(builder);
    builder.EndElement();

    builder.StartElement(L"Spells");
    for (uint16_t spell : m_spellBook.Spells()) {
        builder.StartElement(L"Spell");
        builder.AddAttribute(L"Type", ENUM_NAME(MAGIC_SPELL_ID, spell, kLogGroup));
        builder.EndElement();
    }
    builder.EndElement();
}

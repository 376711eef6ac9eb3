/*
 * Maps game values such as creatures, skills and spells to frame names and fetches the frames from
 * the engine's cache. The getters pair a static name builder with Lookup (getHeroIcon is handed
 * its name instead); a rejected value gives an empty name, which Lookup turns into null, so it
 * needs no error path of its own. getBattleMember instead takes its frames by id from gSpriteMgr,
 * so the sprites must be registered there first, and assembles a node with an animated child.
 * CheckInterfaceFrames runs the same naming rules over the whole tables to find frames the cache
 * lacks.
 */
#include "resources/SpriteFrameMgr.h"

#include <iterator>
#include <string>

#include "core/CastleDesc.h"
#include "core/CreatureDesc.h"
#include "core/EnumNames.h"
#include "core/Log.h"
#include "platform/engine/Action.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteFrameCache.h"
#include "resources/DeviceMgr.h"
#include "resources/SpriteMgr.h"

engine::Point SpriteFrameMgr::sm_heroFlagOffset[RESOLUTION_SCALE_COUNT][SpriteFrameMgr::kDirections] = {};

SpriteFrameMgr gSpriteFrameMgr;

// CheckInterfaceFrames expects a flag frame for each code here, so a code added without its
// picture shows up as missing. The count below follows the array by itself.
const wchar_t* const kFlagLanguageCodes[] = {L"en", L"ru", L"cz", L"fr", L"de", L"it", L"pl", L"sk", L"es"};
const int kFlagLanguageCodeCount = static_cast<int>(std::size(kFlagLanguageCodes));

namespace {

constexpr const char* kGroup = "vd";
// The flag pictures are numbered six to a colour; the battle picture plays the first three of
// them.
constexpr int kFlagFramesShown = 3;
constexpr float kFlagFrameDelay = 0.1f;

// The table word of a value, or empty with a warning when the value lies outside it.
iWideString Word(const iWideString* table, int rows, int value, const char* what) {
    // The range test must come before the table access, since value is used directly as the index.
    // The text in what names the kind of value in the warning.
    if (value < 0 || value >= rows) {
        LOG_WARN(kGroup, "interface picture: %s %d has no name", what, value);
        return iWideString();
    }
    return table[value];
}

// Guards each use of a creature as an index into CREAT_DESC by the name builders, which return an
// empty name on false.
bool IsCreature(CREATURE_TYPE creature) {
    if (creature >= 0 && creature < CREAT_COUNT) return true;
    LOG_WARN(kGroup, "interface picture: creature %d has no card", static_cast<int>(creature));
    return false;
}

}  // namespace

// The table is static, so this clears the offsets for all scales and directions at once, whichever
// instance is in use.
void SpriteFrameMgr::ResetHeroFlagOffsets() {
    for (auto& scale : sm_heroFlagOffset)
        for (engine::Point& p : scale) p = engine::Point{};
}

// ---- Names

iWideString SpriteFrameMgr::BattleHexName(BattleHexType type) {
    // Types without a case fall out of the switch to the empty name, with no warning.
    switch (type) {
        case BHT_GRID:
            return iWideString(L"hex-grid.png");
        case BHT_AVAILABLE:
            return iWideString(L"hex-avail.png");
    }
    return iWideString();
}

iWideString SpriteFrameMgr::MonsterCardName(CREATURE_TYPE creature, bool big) {
    if (!IsCreature(creature)) return iWideString();
    // The big flag picks the folder and the creature's own sprite word the file: a sprite word
    // "archer" with big false gives "monstercards-small/archer.png".
    return iFormat(L"monstercards%s/%s.png", big ? L"-big" : L"-small", CREAT_DESC[creature].sprite);
}

iWideString SpriteFrameMgr::MonsterStatBgName(CREATURE_TYPE creature, bool big) {
    if (!IsCreature(creature)) return iWideString();
    // Two lookups in a row: the creature was checked above, so its nation can be read, and Word
    // then checks the nation before it indexes the abbreviations.
    const iWideString nation = Word(nation_abbrev, NATION_COUNT, CREAT_DESC[creature].nation, "nation");
    if (nation.Empty()) return iWideString();
    return iFormat(L"monstercards%s/statsbg-%s.png", big ? L"-big" : L"-small", nation);
}

iWideString SpriteFrameMgr::CastleIconName(CTL_TYPE type) {
    const iWideString word = Word(castles_abbrev, CTLT_COUNT, type, "castle type");
    // An empty word is passed on as it is; formatting it would give "garrison/castle-.png", a name
    // that looks real and would reach the cache.
    return word.Empty() ? word : iFormat(L"garrison/castle-%s.png", word);
}

iWideString SpriteFrameMgr::BuildingThumbName(CTL_TYPE type, CTL_CONSTR construction) {
    // Both values index the two-dimensional sprite table, so both are checked first, and the
    // single warning reports the pair.
    if (type < 0 || type >= CTLT_COUNT || construction < 0 || construction >= CTLCNST_COUNT) {
        LOG_WARN(kGroup, "interface picture: construction %d of castle type %d has no thumb",
                 static_cast<int>(construction), static_cast<int>(type));
        return iWideString();
    }
    return iFormat(L"thumbs/%s.png", CTL_CONST_SPRITES[type][construction]);
}

iWideString SpriteFrameMgr::PrskillIconName(PRSKILL_TYPE skill) {
    const iWideString word = Word(prskills, PRSKILL_COUNT, skill, "primary skill");
    return word.Empty() ? word : iFormat(L"prskills/icon-%s.png", word);
}

// The range test both filters out skills without an icon and bounds the index used below.
iWideString SpriteFrameMgr::FurtSkillIconName(FURTHER_SKILLS skill) {
    // The further skills begin with the four primary skills, in the same order.
    if (skill < FSK_ATTACK || skill > FSK_KNOWLEDGE) return iWideString();
    return iFormat(L"prskills/icon-%s.png", prskills[skill]);
}

iWideString SpriteFrameMgr::SecSkillIconName(SECONDARY_SKILLS skill) {
    const iWideString word = Word(secskills, SECSK_COUNT, skill, "secondary skill");
    return word.Empty() ? word : iFormat(L"sskills/sskills-%s.png", word);
}

iWideString SpriteFrameMgr::SecSkillLevelIconName(SECSKILL_LEVEL level) {
    if (level < 0 || level >= SSLVL_COUNT) {
        LOG_WARN(kGroup, "interface picture: secondary skill level %d has no icon", static_cast<int>(level));
        return iWideString();
    }
    // The pictures count from 1 and the enum from 0, so level value 0 gives
    // "sskills/sskills-lvl1.png".
    return iFormat(L"sskills/sskills-lvl%d.png", static_cast<int>(level) + 1);
}

iWideString SpriteFrameMgr::SpellIconName(MAGIC_SPELL spell, SpellIconType type) {
    // The type is tested before the spell is looked up, so an unknown type stays silent even when
    // the spell is out of range too.
    if (type != SIT_LARGE && type != SIT_EXTRA_LARGE) return iWideString();
    const iWideString word = Word(magic_spell_name, MSP_COUNT, spell, "spell");
    if (word.Empty()) return word;
    // The two sizes differ in folder as well as in letter: the large icon sits under "spellbook/",
    // the extra large one has no folder.
    return type == SIT_LARGE ? iFormat(L"spellbook/spell-L-%s.png", word) : iFormat(L"spell-XL-%s.png", word);
}

iWideString SpriteFrameMgr::LuckIconName(int value, bool pressed) {
    // The value goes into the name unchecked, sign included: -2 pressed gives
    // "prskills/icon-luck-2-press.png". A value without a picture is noticed in the lookup, where
    // it yields null.
    return iFormat(L"prskills/icon-luck%d%s.png", value, pressed ? L"-press" : L"");
}

iWideString SpriteFrameMgr::MoraleIconName(int value, bool pressed) {
    return iFormat(L"prskills/icon-morale%d%s.png", value, pressed ? L"-press" : L"");
}

iWideString SpriteFrameMgr::FlagName(const iWideString& languageCode) {
    // The flags are named in lower case; the language choice stores its codes in upper
    // case and the default is "en", so either names the same flag.
    std::wstring code(languageCode.View());
    // Just the letters A to Z are shifted, independent of the locale; other characters pass
    // unchanged. "EN" becomes "en" and names "dialogs/settings-en.png".
    for (wchar_t& c : code)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return iFormat(L"dialogs/settings-%s.png", iWideString(code));
}

iWideString SpriteFrameMgr::KeyguardGemName(uint8_t colour) {
    const iWideString word = Word(colors, PID_COUNT, colour, "key colour");
    return word.Empty() ? word : iFormat(L"keyguards/keyguard-gem-%s.png", word);
}

iWideString SpriteFrameMgr::MineralName(MINERAL_TYPE mineral, bool large) {
    const iWideString word = Word(minnames, MINERAL_COUNT, mineral, "mineral");
    // The suffix marks the large picture: a mineral word "gold" gives "resources/res-gold-L.png"
    // when large and "resources/res-gold.png" otherwise.
    return word.Empty() ? word : iFormat(L"resources/res-%s%s.png", word, large ? L"-L" : L"");
}

// ---- Frames

engine::SpriteFrame* SpriteFrameMgr::Lookup(const iWideString& name) {
    // An empty name means the builder found no picture, so the cache is not asked at all.
    if (name.Empty()) return nullptr;
    return engine::SpriteFrameCache::Instance().SpriteFrameByName(name.toUTF().Std());
}

engine::SpriteFrame* SpriteFrameMgr::getBattleHex(BattleHexType type) const {
    return Lookup(BattleHexName(type));
}
engine::SpriteFrame* SpriteFrameMgr::getMonsterCard(CREATURE_TYPE creature, bool big) const {
    return Lookup(MonsterCardName(creature, big));
}
engine::SpriteFrame* SpriteFrameMgr::getMonsterStatBg(CREATURE_TYPE creature, bool big) const {
    return Lookup(MonsterStatBgName(creature, big));
}
engine::SpriteFrame* SpriteFrameMgr::getCastleIcon(CTL_TYPE type) const {
    return Lookup(CastleIconName(type));
}
engine::SpriteFrame* SpriteFrameMgr::getBuildingThumb(CTL_TYPE type, CTL_CONSTR construction, bool) const {
    return Lookup(BuildingThumbName(type, construction));
}
engine::SpriteFrame* SpriteFrameMgr::getExpIcon() const {
    return Lookup(ExpIconName());
}
engine::SpriteFrame* SpriteFrameMgr::getManaIcon() const {
    return Lookup(ManaIconName());
}
engine::SpriteFrame* SpriteFrameMgr::getTravelPtsIcon() const {
    return Lookup(TravelPtsIconName());
}
engine::SpriteFrame* SpriteFrameMgr::getPrskillIcon(PRSKILL_TYPE skill) const {
    return Lookup(PrskillIconName(skill));
}
engine::SpriteFrame* SpriteFrameMgr::getFurtSkillIcon(FURTHER_SKILLS skill) const {
    return Lookup(FurtSkillIconName(skill));
}
engine::SpriteFrame* SpriteFrameMgr::getSecSkillIcon(SECONDARY_SKILLS skill) const {
    return Lookup(SecSkillIconName(skill));
}
engine::SpriteFrame* SpriteFrameMgr::getSecSkillLevelIcon(SECSKILL_LEVEL level) const {
    return Lookup(SecSkillLevelIconName(level));
}
engine::SpriteFrame* SpriteFrameMgr::getSpellIcon(MAGIC_SPELL spell, SpellIconType type) const {
    return Lookup(SpellIconName(spell, type));
}
engine::SpriteFrame* SpriteFrameMgr::getLuckIcon(int value, bool pressed) const {
    return Lookup(LuckIconName(value, pressed));
}
engine::SpriteFrame* SpriteFrameMgr::getMoraleIcon(int value, bool pressed) const {
    return Lookup(MoraleIconName(value, pressed));
}
engine::SpriteFrame* SpriteFrameMgr::getHeroIcon(const iWideString& prototypeIcon) const {
    return Lookup(prototypeIcon);
}
engine::SpriteFrame* SpriteFrameMgr::getFlag(const iWideString& languageCode) const {
    return Lookup(FlagName(languageCode));
}
engine::SpriteFrame* SpriteFrameMgr::getKeyguardGem(uint8_t colour) const {
    return Lookup(KeyguardGemName(colour));
}
engine::SpriteFrame* SpriteFrameMgr::getMineral(MINERAL_TYPE mineral, bool large) const {
    return Lookup(MineralName(mineral, large));
}

// Works in three steps: the hero sprite, the flag animation attached as its child, then the flag's
// position, which needs the sizes of both sprites and therefore comes last.
engine::RefPtr<engine::Node> SpriteFrameMgr::getBattleMember(const BattleMemberPicture& side) const {
    // Castle sides do not fight in this game; only heroes have a picture.
    if (side.kind != kBattleMemberHero) return nullptr;
    const iWideString heroType = Word(HERO_TYPE_NAME, HERO_TYPE_COUNT, side.heroType, "hero type");
    if (heroType.Empty()) return nullptr;
    const RESOLUTION_SCALE scale = gDeviceMgr.MaxScale();
    // The hero and the flag frames share this suffix, so both come from art of the same scale.
    const iWideString suffix = ResolutionManager::Suffix(scale);

    // Frame 00 of the direction SE is a standing picture; the hero itself is not animated, just
    // the flag.
    const uint32_t heroId = gSpriteMgr.getId(iFormat(L"heroes.%s_SE_00_%s", heroType, suffix));
    engine::RefPtr<engine::Sprite> hero = engine::Sprite::CreateWithSpriteFrame(gSpriteMgr.getFrame(heroId));

    // The owner selects the flag frames below, so it is checked before they are named. The hero is
    // still returned, without a child.
    if (side.owner < 0 || side.owner >= PID_COUNT) {
        LOG_WARN(kGroup, "battle side: a hero of player %d has no flag colour", static_cast<int>(side.owner));
        return hero;
    }
    std::vector<engine::SpriteFrame*> frames;
    for (int i = 0; i < kFlagFramesShown; ++i) {
        // A colour's frames start at six times its number: owner 2 uses flags 0012, 0013 and 0014.
        const uint32_t id = gSpriteMgr.getId(iFormat(L"common.flags_%04d_%s", side.owner * 6 + i, suffix));
        frames.push_back(gSpriteMgr.getFrame(id));
    }
    // The flag sprite starts with the last of the three frames, and that frame's content size
    // enters the position computed below.
    engine::RefPtr<engine::Sprite> flag = engine::Sprite::CreateWithSpriteFrame(frames.back());
    engine::RefPtr<engine::Animation> wave = engine::Animation::Create(frames, kFlagFrameDelay);
    engine::RefPtr<engine::Animate> animate = engine::Animate::Create(wave.Get());
    // The animation plays its three frames once in 0.3 s; the repeat action around it keeps the
    // flag waving.
    flag->RunAction(engine::RepeatForever::Create(animate.Get()).Get());
    hero->AddChild(flag.Get());

    // The scale is an index into the offset table, so one outside it falls back to a zero offset
    // instead of reading past the rows.
    const bool knownScale = scale >= RESOLUTION_1X && scale < RESOLUTION_SCALE_COUNT;
    const engine::Point offset = knownScale ? sm_heroFlagOffset[scale][0] : engine::Point{};
    const engine::Size heroSize = hero->GetContentSize();
    // Half the hero's width centres the flag's position, and the flag's height is taken off the
    // hero's top. With a hero of 100 x 120, a flag 30 high and an offset of (5, -10) the position
    // is (55, 80).
    flag->SetPosition(
        engine::Point{offset.x + heroSize.width * 0.5f, offset.y + heroSize.height - flag->GetContentSize().height});
    return hero;
}

void SpriteFrameMgr::setCursor(CursorType, uint8_t, uint8_t, uint8_t) const {}

SpriteFrameMgr::FrameCheck SpriteFrameMgr::CheckInterfaceFrames() const {
    FrameCheck check;
    // Counts a name and records it when its frame is missing. Empty names are not counted, so a
    // spell without a name word affects neither checked nor missing.
    auto expect = [&](const iWideString& name) {
        if (name.Empty()) return;
        ++check.checked;
        if (Lookup(name)) return;
        LOG_WARN(kGroup, "interface frame %s not found", name);
        check.missing.push_back(name);
    };
    for (BattleHexType type : {BHT_GRID, BHT_AVAILABLE}) expect(BattleHexName(type));
    for (bool big : {true, false}) {
        for (int c = 0; c < CREAT_COUNT; ++c) {
            // A creature without a sprite word would otherwise be looked up as
            // "monstercards-big/.png" and reported as a false miss.
            if (CREAT_DESC[c].sprite.Empty()) continue;  // the creatures file names them
            expect(MonsterCardName(static_cast<CREATURE_TYPE>(c), big));
        }
        // The name is written out here because MonsterStatBgName starts from a creature; going by
        // nation tests each background once per size, even for a nation no creature belongs to. A
        // change of the name pattern must be made in both places.
        for (int n = 0; n < NATION_COUNT; ++n)
            expect(iFormat(L"monstercards%s/statsbg-%s.png", big ? L"-big" : L"-small", nation_abbrev[n]));
    }
    for (int t = 0; t < CTLT_COUNT; ++t) {
        expect(CastleIconName(static_cast<CTL_TYPE>(t)));
        for (int b = 0; b < CTLCNST_COUNT; ++b)
            if (!CTL_CONST_SPRITES[t][b].Empty())
                expect(BuildingThumbName(static_cast<CTL_TYPE>(t), static_cast<CTL_CONSTR>(b)));
    }
    expect(ExpIconName());
    expect(ManaIconName());
    expect(TravelPtsIconName());
    // The further-skill icons need no loop of their own: FurtSkillIconName builds the same names
    // from the same word table.
    for (int s = 0; s < PRSKILL_COUNT; ++s) expect(PrskillIconName(static_cast<PRSKILL_TYPE>(s)));
    for (int s = 0; s < SECSK_COUNT; ++s) expect(SecSkillIconName(static_cast<SECONDARY_SKILLS>(s)));
    for (int l = 0; l < SSLVL_COUNT; ++l) expect(SecSkillLevelIconName(static_cast<SECSKILL_LEVEL>(l)));
    for (int s = 0; s < MSP_COUNT; ++s)
        for (SpellIconType type : {SIT_LARGE, SIT_EXTRA_LARGE})
            expect(SpellIconName(static_cast<MAGIC_SPELL>(s), type));
    // Luck and morale are tested from -3 to 3, plain and pressed: 7 values x 2 states x 2 kinds,
    // 28 names. The name builders themselves do not enforce this range.
    for (int v = -3; v <= 3; ++v) {
        for (bool pressed : {false, true}) {
            expect(LuckIconName(v, pressed));
            expect(MoraleIconName(v, pressed));
        }
    }
    for (int i = 0; i < kFlagLanguageCodeCount; ++i) expect(FlagName(iWideString(kFlagLanguageCodes[i])));
    for (int c = 0; c < PID_COUNT; ++c) expect(KeyguardGemName(static_cast<uint8_t>(c)));
    for (int m = 0; m < MINERAL_COUNT; ++m)
        for (bool large : {false, true}) expect(MineralName(static_cast<MINERAL_TYPE>(m), large));
    // Each entry of missing was also counted in checked, so checked minus the size of missing is
    // the number of frames found.
    return check;
}

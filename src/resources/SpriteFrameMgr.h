// The interface pictures' names inside the interface atlases. Each builder turns a game
// value into a frame name ("prskills/icon-attack.png") and fetches that frame from the
// engine's sprite-frame cache; the name builders are public so the names can be
// checked on their own. It also makes the picture of a battle side, and holds the
// offsets of a hero's flag from the hero's picture, which the sprite set fills (the
// only values the table ever receives) and the map view reads.
//
// Values outside the table a name is taken from give no name and no frame, with a
// warning; a name the cache does not hold gives no frame, silently.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "core/WideString.h"
#include "platform/engine/Node.h"
#include "platform/engine/Point.h"
#include "platform/engine/RefPtr.h"
#include "platform/engine/SpriteFrame.h"
#include "resources/ResolutionManager.h"

class SpriteFrameMgr {
public:
    static constexpr int kDirections = 8;

    enum BattleHexType : int32_t {
        BHT_GRID = 0,
        BHT_AVAILABLE = 1,
    };
    enum SpellIconType : int32_t {
        SIT_LARGE = 0,
        SIT_EXTRA_LARGE = 1,
    };
    // What a mouse cursor would show; no cursor is drawn.
    enum CursorType : int32_t {
        CURSOR_DEFAULT,
        CURSOR_MOVE,
        CURSOR_ATTACK,
        CURSOR_SHOOT,
        CURSOR_SPELL,
        CURSOR_INFO,
        CURSOR_FORBIDDEN,
        CURSOR_WAIT,
    };

    // The kinds of battle side whose picture getBattleMember makes.
    static constexpr int kBattleMemberHero = 1;
    static constexpr int kBattleMemberCastle = 2;
    // What the picture of a battle side is made from: its kind, and for a hero side
    // the hero's type and the owning player's colour.
    struct BattleMemberPicture {
        int kind = 0;
        HERO_TYPE heroType = HERO_TYPE_KNIGHT;
        PLAYER_ID owner = PID_NEUTRAL;
    };

    // [scale][hero direction 0..7], in pixels of the scale's art; all (0, 0) at start.
    static engine::Point sm_heroFlagOffset[RESOLUTION_SCALE_COUNT][kDirections];

    // Every offset back to (0, 0) (tests).
    static void ResetHeroFlagOffsets();

    // ---- Frame names
    static iWideString BattleHexName(BattleHexType type);  // empty for other types
    static iWideString MonsterCardName(CREATURE_TYPE creature, bool big);
    static iWideString MonsterStatBgName(CREATURE_TYPE creature, bool big);
    static iWideString CastleIconName(CTL_TYPE type);
    static iWideString BuildingThumbName(CTL_TYPE type, CTL_CONSTR construction);
    static iWideString ExpIconName() { return iWideString(L"prskills/icon-exp.png"); }
    static iWideString ManaIconName() { return iWideString(L"prskills/icon-mana.png"); }
    static iWideString TravelPtsIconName() { return iWideString(L"prskills/icon-travelpoints.png"); }
    static iWideString PrskillIconName(PRSKILL_TYPE skill);
    // Only the four primary skills have an icon; other further skills have none
    // (empty, no warning: reward dialogs ask for them).
    static iWideString FurtSkillIconName(FURTHER_SKILLS skill);
    static iWideString SecSkillIconName(SECONDARY_SKILLS skill);
    static iWideString SecSkillLevelIconName(SECSKILL_LEVEL level);
    static iWideString SpellIconName(MAGIC_SPELL spell, SpellIconType type);  // empty for other types
    static iWideString LuckIconName(int value, bool pressed);
    static iWideString MoraleIconName(int value, bool pressed);
    static iWideString FlagName(const iWideString& languageCode);
    static iWideString KeyguardGemName(uint8_t colour);
    static iWideString MineralName(MINERAL_TYPE mineral, bool large);

    // ---- Frames (null when there is no name or the cache lacks the frame)
    engine::SpriteFrame* getBattleHex(BattleHexType type) const;
    engine::SpriteFrame* getMonsterCard(CREATURE_TYPE creature, bool big) const;
    engine::SpriteFrame* getMonsterStatBg(CREATURE_TYPE creature, bool big) const;
    engine::SpriteFrame* getCastleIcon(CTL_TYPE type) const;
    // The flag is accepted and has no effect.
    engine::SpriteFrame* getBuildingThumb(CTL_TYPE type, CTL_CONSTR construction, bool flag) const;
    engine::SpriteFrame* getExpIcon() const;
    engine::SpriteFrame* getManaIcon() const;
    engine::SpriteFrame* getTravelPtsIcon() const;
    engine::SpriteFrame* getPrskillIcon(PRSKILL_TYPE skill) const;
    engine::SpriteFrame* getFurtSkillIcon(FURTHER_SKILLS skill) const;
    engine::SpriteFrame* getSecSkillIcon(SECONDARY_SKILLS skill) const;
    engine::SpriteFrame* getSecSkillLevelIcon(SECSKILL_LEVEL level) const;
    engine::SpriteFrame* getSpellIcon(MAGIC_SPELL spell, SpellIconType type) const;
    engine::SpriteFrame* getLuckIcon(int value, bool pressed) const;
    engine::SpriteFrame* getMoraleIcon(int value, bool pressed) const;
    // The icon a hero prototype names, looked up unchanged.
    engine::SpriteFrame* getHeroIcon(const iWideString& prototypeIcon) const;
    engine::SpriteFrame* getFlag(const iWideString& languageCode) const;
    engine::SpriteFrame* getKeyguardGem(uint8_t colour) const;
    engine::SpriteFrame* getMineral(MINERAL_TYPE mineral, bool large) const;

    // The picture of a battle side: for a hero side the hero facing south-east at the
    // device's largest scale, with its owner's flag waving above the shoulder (three
    // frames at 0.1 s, for ever) as a child; null for any other side. A hero side of
    // no player colour gets no flag, with a warning.
    engine::RefPtr<engine::Node> getBattleMember(const BattleMemberPicture& side) const;

    // No cursor is shown on any platform so far.
    void setCursor(CursorType type, uint8_t red, uint8_t green, uint8_t blue) const;

    // Every picture the builders can be asked for with the current tables (building
    // thumbs only where the castle tables name a sprite; hero icons, which the hero
    // prototypes name, not at all), looked up in the frame cache. Each missing one is
    // logged as "interface frame %s not found" (warning, group "vd").
    struct FrameCheck {
        int checked = 0;
        std::vector<iWideString> missing;
    };
    FrameCheck CheckInterfaceFrames() const;

private:
    static engine::SpriteFrame* Lookup(const iWideString& name);
};

extern SpriteFrameMgr gSpriteFrameMgr;

// The language codes whose settings flags the interface atlas carries.
extern const wchar_t* const kFlagLanguageCodes[];
extern const int kFlagLanguageCodeCount;

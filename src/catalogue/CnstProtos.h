// Construction prototypes: what one kind of map construction looks like (its avatars)
// and the values its kind needs. Visitable constructions (iVisCnstT and 18 kinds) are
// visited by heroes; ownerable ones (iOwnCnstT and one kind) are captured by players.
// Castle prototypes (CastleProtos.h) share the base iCnstT.
//
// CreateObject builds the map object of a prototype at a cell. It is not virtual: it
// tells the kinds apart by the exact-type test.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "catalogue/AvatarsHolder.h"
#include "core/AudioArray.h"
#include "core/Enums.h"
#include "core/Geometry.h"
#include "core/MineralSet.h"
#include "core/TypeAware.h"
#include "core/WideString.h"
#include "resources/Avatars.h"
#include "resources/ResolutionManager.h"
#include "world/FurtSkills.h"

class iVisCnst;
class iOwnCnst;
class iTrVarCtr;

class iCnstT : public TypeAware, public iAvatarsHolder {
public:
    IMPLEMENT_TYPE_AWARE(iCnstT)

    iCnstT(const iWideString& nameKey, uint16_t id) : m_nameKey(nameKey), m_id(id) {}
    ~iCnstT() override;

    // The localised name.
    iWideString Name() const;
    const iWideString& NameKey() const { return m_nameKey; }
    // The number its reader gave it.
    uint16_t Id() const { return m_id; }

private:
    iWideString m_nameKey;
    uint16_t m_id;
};

// ---- Visitable constructions ------------------------------------------------------------------

class iVisCnstT : public iCnstT {
public:
    IMPLEMENT_TYPE_AWARE(iVisCnstT)

    // flag: stored for the kinds; the visitables reader gives false.
    iVisCnstT(const iWideString& nameKey, uint16_t id, const iWideString& msgKey, const iWideString& vmsgKey,
              VIS_CNST_TYPE type, bool flag, SURF_TYPE battleSurf)
        : iCnstT(nameKey, id),
          m_flag(flag),
          m_msgKey(msgKey),
          m_vmsgKey(vmsgKey),
          m_type(type),
          m_battleSurf(battleSurf) {}
    ~iVisCnstT() override;

    // A new map object of the prototype's kind at the cell, with the kind's starting
    // values, owned by the caller.
    std::unique_ptr<iVisCnst> CreateObject(const iPoint& pos);

    // The localised message shown at a visit, and the one shown to a hero that comes back.
    iWideString Message() const;
    iWideString VisMessage() const;
    const iWideString& MessageKey() const { return m_msgKey; }
    const iWideString& VisMessageKey() const { return m_vmsgKey; }
    VIS_CNST_TYPE Type() const { return m_type; }
    bool Flag() const { return m_flag; }
    SURF_TYPE BattleSurf() const { return m_battleSurf; }

    // Repeats are kept: a name given twice is drawn twice as often.
    void AddEnterSound(iWideString name) { m_enterSounds.push(name); }
    // A visit plays one of them, drawn by the sound generator.
    const AudioArray<iWideString>& EnterSounds() const { return m_enterSounds; }

private:
    bool m_flag;
    iWideString m_msgKey;
    iWideString m_vmsgKey;
    VIS_CNST_TYPE m_type;
    SURF_TYPE m_battleSurf;
    AudioArray<iWideString> m_enterSounds;
};

// The arguments every visitable kind takes after its own type is fixed: name key,
// number, message key, visited-message key, flag, battle surface.
#define VD_VISCNST_KIND_PARAMS                                                                                 \
    const iWideString &nameKey, uint16_t id, const iWideString &msgKey, const iWideString &vmsgKey, bool flag, \
        SURF_TYPE battleSurf
#define VD_VISCNST_KIND_INIT(kind) iVisCnstT(nameKey, id, msgKey, vmsgKey, kind, flag, battleSurf)

// A kind that adds nothing to iVisCnstT but its type and the object it builds.
#define VD_DECLARE_PLAIN_VISCNST_KIND(Class, kind)                             \
    class Class : public iVisCnstT {                                           \
    public:                                                                    \
        IMPLEMENT_TYPE_AWARE(Class)                                            \
        explicit Class(VD_VISCNST_KIND_PARAMS) : VD_VISCNST_KIND_INIT(kind) {} \
        ~Class() override;                                                     \
    }

class iVisCnstT_Stable : public iVisCnstT {
public:
    IMPLEMENT_TYPE_AWARE(iVisCnstT_Stable)
    iVisCnstT_Stable(VD_VISCNST_KIND_PARAMS, int16_t actPts) : VD_VISCNST_KIND_INIT(VCNST_STABLE), m_actPts(actPts) {}
    ~iVisCnstT_Stable() override;

    int32_t ActPts() const { return m_actPts; }

private:
    int32_t m_actPts;
};

VD_DECLARE_PLAIN_VISCNST_KIND(iVisCnstT_Gazebo, VCNST_GAZEBO);

class iVisCnstT_ManaSource : public iVisCnstT {
public:
    IMPLEMENT_TYPE_AWARE(iVisCnstT_ManaSource)
    iVisCnstT_ManaSource(VD_VISCNST_KIND_PARAMS, int16_t manaPts)
        : VD_VISCNST_KIND_INIT(VCNST_MANASOURCE), m_manaPts(manaPts) {}
    ~iVisCnstT_ManaSource() override;

    int32_t ManaPts() const { return m_manaPts; }

private:
    int32_t m_manaPts;
};

class iVisCnstT_MLModifier : public iVisCnstT {
public:
    IMPLEMENT_TYPE_AWARE(iVisCnstT_MLModifier)
    iVisCnstT_MLModifier(VD_VISCNST_KIND_PARAMS, int8_t moraleModifier, int8_t luckModifier)
        : VD_VISCNST_KIND_INIT(VCNST_MLMODIFIER), m_moraleModifier(moraleModifier), m_luckModifier(luckModifier) {}
    ~iVisCnstT_MLModifier() override;

    int8_t MoraleModifier() const { return m_moraleModifier; }
    int8_t LuckModifier() const { return m_luckModifier; }

private:
    int8_t m_moraleModifier;
    int8_t m_luckModifier;
};

class iVisCnstT_PSModifier : public iVisCnstT {
public:
    IMPLEMENT_TYPE_AWARE(iVisCnstT_PSModifier)
    // Attack, defence, power, knowledge (PRSKILL_TYPE order).
    iVisCnstT_PSModifier(VD_VISCNST_KIND_PARAMS, const std::array<int32_t, PRSKILL_COUNT>& psModifier)
        : VD_VISCNST_KIND_INIT(VCNST_PSMODIFIER), m_psModifier(psModifier) {}
    ~iVisCnstT_PSModifier() override;

    const std::array<int32_t, PRSKILL_COUNT>& PSModifier() const { return m_psModifier; }

private:
    std::array<int32_t, PRSKILL_COUNT> m_psModifier;
};

VD_DECLARE_PLAIN_VISCNST_KIND(iVisCnstT_Obelisk, VCNST_OBELISK);
VD_DECLARE_PLAIN_VISCNST_KIND(iVisCnstT_Sign, VCNST_SIGN);

class iVisCnstT_Dwelling : public iVisCnstT {
public:
    IMPLEMENT_TYPE_AWARE(iVisCnstT_Dwelling)
    iVisCnstT_Dwelling(VD_VISCNST_KIND_PARAMS, CREATURE_TYPE creatType)
        : VD_VISCNST_KIND_INIT(VCNST_DWELLING), m_creatType(creatType) {}
    ~iVisCnstT_Dwelling() override;
    // Its object grows by the creature's weekly growth; a creature type outside the
    // creature table grows nothing, with an error.

    CREATURE_TYPE CreatType() const { return m_creatType; }

private:
    CREATURE_TYPE m_creatType;
};

VD_DECLARE_PLAIN_VISCNST_KIND(iVisCnstT_WitchHut, VCNST_WITCHHUT);

class iVisCnstT_Shrine : public iVisCnstT {
public:
    IMPLEMENT_TYPE_AWARE(iVisCnstT_Shrine)
    // spellLevel: counted from 0; it indexes SPELL_LEVEL_MASKS, which its reader checks.
    iVisCnstT_Shrine(VD_VISCNST_KIND_PARAMS, uint8_t spellLevel)
        : VD_VISCNST_KIND_INIT(VCNST_SHRINE), m_spellLevel(spellLevel) {}
    ~iVisCnstT_Shrine() override;

    uint32_t SpellLevel() const { return m_spellLevel; }

private:
    uint32_t m_spellLevel;
};

class iVisCnstT_Treasury : public iVisCnstT {
public:
    IMPLEMENT_TYPE_AWARE(iVisCnstT_Treasury)
    explicit iVisCnstT_Treasury(VD_VISCNST_KIND_PARAMS);
    ~iVisCnstT_Treasury() override;

    // The treasure variants (game/TreasureVariants.h); its reader adds them. They are
    // a game-layer class, so this kind's code is compiled with the map objects.
    iTrVarCtr& Variants() { return *m_variants; }
    const iTrVarCtr& Variants() const { return *m_variants; }

private:
    std::unique_ptr<iTrVarCtr> m_variants;
};

class iVisCnstT_Keymaster : public iVisCnstT {
public:
    IMPLEMENT_TYPE_AWARE(iVisCnstT_Keymaster)
    // key: a PLAYER_ID index of PLAYER_WORD_COLORS.
    iVisCnstT_Keymaster(VD_VISCNST_KIND_PARAMS, uint8_t key) : VD_VISCNST_KIND_INIT(VCNST_KEYMASTER), m_key(key) {}
    ~iVisCnstT_Keymaster() override;

    uint8_t Key() const { return m_key; }

private:
    uint8_t m_key;
};

VD_DECLARE_PLAIN_VISCNST_KIND(iVisCnstT_TreeOfKnowledge, VCNST_KNWLTREE);
VD_DECLARE_PLAIN_VISCNST_KIND(iVisCnstT_Windmill, VCNST_WINDMILL);

class iVisCnstT_WeeklyMin : public iVisCnstT {
public:
    IMPLEMENT_TYPE_AWARE(iVisCnstT_WeeklyMin)
    explicit iVisCnstT_WeeklyMin(VD_VISCNST_KIND_PARAMS) : VD_VISCNST_KIND_INIT(VCNST_WEEKLYMIN) {}
    ~iVisCnstT_WeeklyMin() override;

    // What a visit gives each week; its reader fills it.
    iMineralSet& Minerals() { return m_minerals; }
    const iMineralSet& Minerals() const { return m_minerals; }

private:
    iMineralSet m_minerals;
};

VD_DECLARE_PLAIN_VISCNST_KIND(iVisCnstT_NewTeleport, VCNST_NEWTELEPORT);
VD_DECLARE_PLAIN_VISCNST_KIND(iVisCnstT_Harbor, VCNST_HARBOR);
VD_DECLARE_PLAIN_VISCNST_KIND(iVisCnstT_WarAcademy, VCNST_WARACADEMY);

// ---- Ownerable constructions ------------------------------------------------------------------

class iOwnCnstT : public iCnstT {
public:
    IMPLEMENT_TYPE_AWARE(iOwnCnstT)

    // msgIcon: the sprite id of the message's picture, 0 for none. The flag offsets
    // start at (0, 0).
    iOwnCnstT(const iWideString& nameKey, uint16_t id, const iWideString& msgKey, uint32_t msgIcon, OWN_CNST_TYPE type,
              uint8_t scouting)
        : iCnstT(nameKey, id), m_msgKey(msgKey), m_msgIcon(msgIcon), m_type(type), m_scouting(scouting) {}
    ~iOwnCnstT() override;

    // A new map object of the prototype's kind at the cell, owned by the caller.
    std::unique_ptr<iOwnCnst> CreateObject(const iPoint& pos);

    iWideString Message() const;
    const iWideString& MessageKey() const { return m_msgKey; }
    uint32_t MessageIcon() const { return m_msgIcon; }
    OWN_CNST_TYPE Type() const { return m_type; }
    // The radius the owner sees around it.
    uint8_t Scouting() const { return m_scouting; }
    // Where the owner's flag is drawn, by resolution scale; (0, 0) for a scale outside 0..2.
    iPoint FlagOffset(RESOLUTION_SCALE scale) const;
    void SetFlagOffset(RESOLUTION_SCALE scale, const iPoint& offset);

private:
    iWideString m_msgKey;
    uint32_t m_msgIcon;
    OWN_CNST_TYPE m_type;
    uint8_t m_scouting;
    std::array<iPoint, RESOLUTION_SCALE_COUNT> m_flagOffsets{};
};

class iOwnCnstT_FurtSkill : public iOwnCnstT {
public:
    IMPLEMENT_TYPE_AWARE(iOwnCnstT_FurtSkill)
    // furtSkills: what the owning player gets while it owns the construction.
    iOwnCnstT_FurtSkill(const iWideString& nameKey, uint16_t id, const iWideString& msgKey, uint32_t msgIcon,
                        uint8_t scouting, const iFurtSkills& furtSkills)
        : iOwnCnstT(nameKey, id, msgKey, msgIcon, OCNST_FURTSKILL, scouting), m_furtSkills(furtSkills) {}
    ~iOwnCnstT_FurtSkill() override;

    const iFurtSkills& FurtSkills() const { return m_furtSkills; }

private:
    iFurtSkills m_furtSkills;
};

#undef VD_DECLARE_PLAIN_VISCNST_KIND
#undef VD_VISCNST_KIND_INIT
#undef VD_VISCNST_KIND_PARAMS

// Artifact prototypes and the artifact manager. An artifact prototype describes one kind
// of artifact a hero can carry: its picture, texts, body place, level and what a hero
// needs to wear it. Kinds that change a hero or that the rules test for are subclasses.
// Heroes store artifacts as the manager's numeric ids: positions in reading order, and
// 0xF00 for the ultimate artifact, which is made in code.
//
// A worn artifact changes its hero through the further skills it gives
// (WearerFurtSkills): the hero adds them to its variable further skills when the
// artifact is put on and takes the same amounts away when it comes off. The prototypes
// only answer with values, so they need none of the hero's code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/Enums.h"
#include "core/WideString.h"
#include "resources/ResolutionManager.h"
#include "world/FurtSkills.h"

class iHero;

// A bonus to the creatures of one type.
struct iCreatBonus {
    int32_t m_creatType = -1;  // CREATURE_TYPE; -1 for none
    int32_t m_kind = 0;        // position in CREAT_BONUS_ID
    int32_t m_amount = 0;
    bool operator==(const iCreatBonus&) const = default;
};

class iArtT {
public:
    // level: the artifact level random choices use, 1 and up (0 asks for any level).
    // reqLevel: the lowest hero level that may wear it, 0 for none. reqSecSkill: a
    // secondary skill the hero must know at some level, SECSK_NONE for none. The sprite
    // ids start as none.
    iArtT(const iWideString& id, const iWideString& nameKey, const iWideString& descKey, ART_TYPE type, uint32_t level,
          ART_ASSIGN_TYPE assign, uint16_t reqLevel, SECONDARY_SKILLS reqSecSkill);
    iArtT(const iArtT&) = delete;
    iArtT& operator=(const iArtT&) = delete;
    virtual ~iArtT();

    virtual iWideString Name() const;
    virtual iWideString Desc() const;
    // The bonus its wearer's creatures get; null for kinds without one.
    virtual const iCreatBonus* CreatureBonus() const = 0;
    // The further skills a wearer of the hero type gets while it wears the artifact;
    // none for kinds that do not change heroes.
    virtual iFurtSkills WearerFurtSkills(HERO_TYPE wearerType) const;
    // Each day and week of a wearer; no kind does anything then.
    virtual void NewDay(iHero* hero) const;
    virtual void NewWeek(iHero* hero) const;

    // Whether a hero of a level may wear it: the required level first, then the
    // required secondary skill, of which the hero has the level given (SECSKILL_LEVEL,
    // -1 when it lacks the skill; not read when nothing is required).
    bool CanAttach(uint32_t heroLevel, int reqSecSkillLevel) const;

    // Putting the artifact on a hero and taking it off: the hero gains and then loses
    // exactly WearerFurtSkills of its type.
    bool CanAttach(const iHero* hero) const;
    void Attach(iHero* hero) const;
    void Dettach(iHero* hero) const;

    // The picture at a scale; none for a scale outside 0..2.
    uint32_t Sprite(RESOLUTION_SCALE scale) const;
    void SetSprite(RESOLUTION_SCALE scale, uint32_t sid);

    const iWideString& Id() const { return m_id; }
    const iWideString& NameKey() const { return m_nameKey; }
    const iWideString& DescKey() const { return m_descKey; }
    ART_TYPE Type() const { return m_type; }
    uint32_t Level() const { return m_level; }
    ART_ASSIGN_TYPE Assign() const { return m_assign; }
    uint16_t ReqLevel() const { return m_reqLevel; }
    SECONDARY_SKILLS ReqSecSkill() const { return m_reqSecSkill; }

private:
    std::array<uint32_t, RESOLUTION_SCALE_COUNT> m_sprites;
    iWideString m_id;
    iWideString m_nameKey;
    iWideString m_descKey;
    ART_TYPE m_type;
    uint32_t m_level;
    ART_ASSIGN_TYPE m_assign;
    uint16_t m_reqLevel;
    SECONDARY_SKILLS m_reqSecSkill;
};

// The arguments every artifact kind takes: string id, name key, description key,
// level, body place, required level, required secondary skill.
#define VD_ART_KIND_PARAMS                                                                         \
    const iWideString &id, const iWideString &nameKey, const iWideString &descKey, uint32_t level, \
        ART_ASSIGN_TYPE assign, uint16_t reqLevel, SECONDARY_SKILLS reqSecSkill
#define VD_ART_KIND_INIT(type) iArtT(id, nameKey, descKey, type, level, assign, reqLevel, reqSecSkill)

// Adds its further skills to its wearer; its creature bonus goes to the wearer's creatures.
class iArtT_FurtSkill : public iArtT {
public:
    iArtT_FurtSkill(VD_ART_KIND_PARAMS, const iFurtSkills& furtSkills, const iCreatBonus& creatBonus)
        : VD_ART_KIND_INIT(ARTT_FURTSKILL), m_furtSkills(furtSkills), m_creatBonus(creatBonus) {}
    ~iArtT_FurtSkill() override;

    const iCreatBonus* CreatureBonus() const override { return &m_creatBonus; }
    iFurtSkills WearerFurtSkills(HERO_TYPE wearerType) const override;

    const iFurtSkills& FurtSkills() const { return m_furtSkills; }

private:
    iFurtSkills m_furtSkills;
    iCreatBonus m_creatBonus;
};

// Kinds the rules find by type in a hero's equipment; they change nothing themselves.
#define VD_DECLARE_MARKER_ART_KIND(Class, type)                               \
    class Class : public iArtT {                                              \
    public:                                                                   \
        explicit Class(VD_ART_KIND_PARAMS) : VD_ART_KIND_INIT(type) {}        \
        ~Class() override;                                                    \
        const iCreatBonus* CreatureBonus() const override { return nullptr; } \
    }

VD_DECLARE_MARKER_ART_KIND(iArtT_NegSphere, ARTT_NEGSPHERE);
VD_DECLARE_MARKER_ART_KIND(iArtT_ShOfWar, ARTT_SHOFWAR);
VD_DECLARE_MARKER_ART_KIND(iArtT_CurSword, ARTT_CURSWORD);
VD_DECLARE_MARKER_ART_KIND(iArtT_IceAmulet, ARTT_ICEAMULET);
VD_DECLARE_MARKER_ART_KIND(iArtT_Arrow, ARTT_ARROWS);
VD_DECLARE_MARKER_ART_KIND(iArtT_FastCrossbow, ARTT_FASTCROSSBOW);

// Serves one magic school (MAGIC_SCHOOL; 4, past the schools, when its file names none).
class iArtT_MagicSphere : public iArtT {
public:
    iArtT_MagicSphere(VD_ART_KIND_PARAMS, uint32_t school) : VD_ART_KIND_INIT(ARTT_MAGICSPHERE), m_school(school) {}
    ~iArtT_MagicSphere() override;
    const iCreatBonus* CreatureBonus() const override { return nullptr; }

    uint32_t School() const { return m_school; }

private:
    uint32_t m_school;
};

#undef VD_DECLARE_MARKER_ART_KIND
#undef VD_ART_KIND_INIT
#undef VD_ART_KIND_PARAMS

// The ultimate artifact: the bonuses of its wearer's hero type (ULTART_STDMODIF).
class iArtT_Ultimate : public iArtT {
public:
    static constexpr ART_TYPE kType = static_cast<ART_TYPE>(0xF00);
    static constexpr uint32_t kLevel = 5;

    iArtT_Ultimate();
    ~iArtT_Ultimate() override;

    const iCreatBonus* CreatureBonus() const override { return nullptr; }
    // The seven bonuses of the hero type's row of ULTART_STDMODIF, added up per skill; a
    // hero type outside the table gets nothing, with a warning, and so does an entry
    // naming no further skill.
    iFurtSkills WearerFurtSkills(HERO_TYPE wearerType) const override;

    using iArtT::Desc;
    // The text of "ART_ULTIMATE_DESC_%02d" with the hero type.
    iWideString Desc(HERO_TYPE wearerType) const;
    // For a hero, its hero type's text; without one (or without a prototype), the
    // ordinary description.
    iWideString Desc(const iHero* hero) const;
};

class iArtifactMgr {
public:
    static constexpr uint16_t kUltimateId = 0xF00;
    static constexpr uint16_t kNoArtifact = 0xFFFF;

    struct AddResult {
        uint16_t id;  // the numeric id registered under the string id (kNoArtifact when refused outright)
        bool taken;   // false: the prototype given was freed
    };

    iArtifactMgr() = default;
    iArtifactMgr(const iArtifactMgr&) = delete;
    iArtifactMgr& operator=(const iArtifactMgr&) = delete;
    ~iArtifactMgr();

    // Makes the ultimate artifact. Once per run; a second call keeps the first.
    void Init();
    // The ultimate artifact's pictures, "Ultimate_Art_" and the scale suffix at each
    // supported scale; to be run once the sprite set has been read.
    void ResolveUltimateSprites();

    // Registers a prototype under a string id and takes ownership. A string id
    // registered already keeps its first prototype: the newcomer is freed with the
    // warning "Artifact '%s' already loaded" and the first one's id answered. Ids stop
    // below the ultimate artifact's: past them the newcomer is freed with an error.
    AddResult add(std::unique_ptr<iArtT> art, const iWideString& id);
    // 0xF00 gives the ultimate artifact (null before Init); an id that names no artifact
    // gives null.
    const iArtT* operator[](uint16_t id) const;
    // kNoArtifact when the string id is not registered.
    uint16_t getId(const iWideString& id) const;
    size_t Count() const { return m_arts.size(); }
    const iArtT* Ultimate() const { return m_ultimate.get(); }

    // A random registered artifact with one draw of the game generator: of any level
    // for level 0, else among the artifacts of that level in string-id order (so the
    // choice does not depend on reading order). kNoArtifact, with no draw, when no
    // registered artifact qualifies.
    uint16_t SelectRandomArtifact(uint32_t level) const;

    // Deletes the registered prototypes and their names; the ultimate artifact stays.
    void Cleanup();

private:
    std::vector<std::unique_ptr<iArtT>> m_arts;
    std::map<iWideString, uint16_t> m_names;
    std::unique_ptr<iArtT> m_ultimate;  // an iArtT_Ultimate
};

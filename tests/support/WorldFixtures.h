// Small fixtures for world tests: creature rows, town-construction rows, avatars with
// pass modifiers, construction, castle and path-element prototypes registered in the
// item manager, and heroes made from their own prototypes. Each helper fills only what
// it names; ResetGameState clears all of it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/ArtifactMgr.h"
#include "catalogue/CastleProtos.h"
#include "catalogue/CnstProtos.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/ItemMgr.h"
#include "catalogue/PathElProtos.h"
#include "core/CastleDesc.h"
#include "core/CreatureDesc.h"
#include "core/Enums.h"
#include "core/MineralSet.h"
#include "resources/Avatars.h"
#include "world/Hero.h"

namespace testing_support {

// One creature row of the fields the world reads.
struct CreatureRow {
    int level = 1;
    int nation = NATION_NEUTRAL;
    int speed = 5;
    int growth = 10;
    int power = 100;
    uint32_t perks = 0;
};

inline void SetCreature(CREATURE_TYPE type, const CreatureRow& row) {
    CREAT_DESCRIPTOR& d = CREAT_DESC[type];
    d.level = static_cast<int8_t>(row.level);
    d.nation = static_cast<int8_t>(row.nation);
    d.speed = static_cast<int8_t>(row.speed);
    d.growth = static_cast<uint16_t>(row.growth);
    d.powerindex = static_cast<uint16_t>(row.power);
    d.perks = row.perks;
}

// An avatar named by "AVATAR_NAME" whose pass modifiers are {dx, dy, value}; its index.
// Index 0 is never a decoration, so the first call also makes a blank avatar there.
inline uint16_t AddTestAvatar(const wchar_t* id, std::initializer_list<iAvatar::iPassModEntry> passMods = {}) {
    if (ItemMgr().AvatarMgr().Count() == 0) ItemMgr().AvatarMgr().AddAvatar(L"blank", L"AVATAR_BLANK");
    iAvatar* avatar = ItemMgr().AvatarMgr().AddAvatar(id, L"AVATAR_NAME");
    for (const auto& mod : passMods) avatar->AddPassMod(mod.ox, mod.oy, mod.mod);
    return ItemMgr().AvatarMgr().getId(id);
}

// A prototype's avatars {index, dx, dy}; each brings its pass-modifier cells as cover
// cells.
using AvatarPlacement = std::initializer_list<iAvatarsHolder::iAvatarEntry>;

inline void AddAvatars(iAvatarsHolder& holder, AvatarPlacement avatars) {
    for (const auto& a : avatars) holder.AddAvatar(a.aid, a.ox, a.oy);
}

inline iVisCnstT* AddTestVisProto(const wchar_t* id, AvatarPlacement avatars) {
    auto proto = std::make_unique<iVisCnstT>(L"CNST_NAME", static_cast<uint16_t>(ItemMgr().VisCnstCount()), L"CNST_MSG",
                                             L"CNST_VMSG", VCNST_BASIC, false, SURF_NONE);
    AddAvatars(*proto, avatars);
    return ItemMgr().addVisCnstProto(std::move(proto), id);
}

// A visitable prototype of a kind that adds nothing but its type (Kind is one of the
// iVisCnstT_ classes built by VD_DECLARE_PLAIN_VISCNST_KIND: a teleport, a harbour...).
template <class Kind>
inline iVisCnstT* AddTestVisKindProto(const wchar_t* id, AvatarPlacement avatars) {
    auto proto = std::make_unique<Kind>(L"CNST_NAME", static_cast<uint16_t>(ItemMgr().VisCnstCount()), L"CNST_MSG",
                                        L"CNST_VMSG", false, SURF_NONE);
    AddAvatars(*proto, avatars);
    return ItemMgr().addVisCnstProto(std::move(proto), id);
}

inline iOwnCnstT* AddTestOwnProto(const wchar_t* id, AvatarPlacement avatars) {
    auto proto = std::make_unique<iOwnCnstT>(L"OWN_NAME", static_cast<uint16_t>(ItemMgr().OwnCnstCount()), L"OWN_MSG",
                                             0, OCNST_BASIC, 2);
    AddAvatars(*proto, avatars);
    return ItemMgr().addOwnCnstProto(std::move(proto), id);
}

inline iCastleT* AddTestCastleProto(const wchar_t* id, AvatarPlacement avatars, CTL_TYPE type = CTLT_CITADEL,
                                    CTL_SIZE size = CTLSZ_M, uint32_t orient = 0) {
    const auto number = static_cast<uint16_t>(ItemMgr().CastleCount());
    auto proto = std::make_unique<iCastleT>(number, type, size, orient, 0, id);
    AddAvatars(*proto, avatars);
    return ItemMgr().getCastleProto(ItemMgr().addCastleProto(std::move(proto), id));
}

// One town-construction row: its kind and parameters, the castle types and sizes that
// have it (bit masks), its cost and its prerequisites {construction, castle-type mask}.
struct CnstRow {
    int kind = CCNST_GENERIC;
    int32_t param1 = 0;
    int32_t param2 = 0;
    uint16_t castles = 0xFF;
    uint16_t sizes = 0xF;
    iMineralSet cost{};
    std::vector<CTLCNST_DEPEND> depends{};
};

inline void SetCnstRow(CTL_CONSTR id, const CnstRow& row) {
    CTLCNST_DESCRIPTOR& d = CTLCNSTS_DESC[id];
    d = CTLCNST_DESCRIPTOR();
    d.type = row.kind;
    d.param1 = row.param1;
    d.param2 = row.param2;
    d.castles = row.castles;
    d.sizes = row.sizes;
    d.cost = row.cost;
    for (CTLCNST_DEPEND& dep : d.depends) dep = CTLCNST_DEPEND{-1, 0};
    for (size_t i = 0; i < row.depends.size() && i < CTLCNST_MAX_DEPENDS; ++i) d.depends[i] = row.depends[i];
}

// A mineral set of {mineral, amount} pairs.
inline iMineralSet Minerals(std::initializer_list<std::pair<MINERAL_TYPE, int32_t>> amounts) {
    iMineralSet set;
    for (const auto& [mineral, amount] : amounts) set[mineral] = amount;
    return set;
}

// A path element whose pass modifier is pass (0: the surface's cost stays); its index,
// which a cell's avatar word names as 0xFF00 + index.
inline uint16_t AddTestPathEl(const wchar_t* id, int32_t pass) {
    return ItemMgr().addPathElProto(std::make_unique<iPathElT>(L"PATH_NAME", PET_ROAD, L"road", SPL_GROUND, pass), id);
}

// A hero of its own new prototype (string id sid), in play for no one: give it an
// owner and a cell with Init, then to the world with AddHero.
inline std::unique_ptr<iHero> MakeTestHero(const std::wstring& sid, HERO_TYPE type = HERO_TYPE_KNIGHT) {
    iHeroesMgr& heroes = ItemMgr().HeroesMgr();
    iHeroT* proto = heroes.GetProto(iWideString(sid));
    if (!proto) {
        proto = heroes.AddProto(
            std::make_unique<iHeroT>(static_cast<uint16_t>(heroes.ProtoCount()), sid, L"HERO_NAME", type, L"portrait"));
    }
    return std::make_unique<iHero>(proto, 0, true);
}

// An artifact prototype of the fields the hero's container reads. Kinds: ARTT_FURTSKILL
// (gives skills and a creature bonus), ARTT_NEGSPHERE, ARTT_CURSWORD, ARTT_MAGICSPHERE
// (of school).
struct ArtifactRow {
    ART_ASSIGN_TYPE assign = AAT_MISC;
    uint32_t level = 1;
    ART_TYPE type = ARTT_FURTSKILL;
    uint16_t reqLevel = 0;
    SECONDARY_SKILLS reqSkill = SECSK_NONE;
    iFurtSkills skills{};
    iCreatBonus bonus{};
    uint32_t school = 0;
};

// Registers the artifact under its string id; its numeric id.
inline uint16_t AddTestArtifact(const wchar_t* id, const ArtifactRow& row) {
    std::unique_ptr<iArtT> art;
    switch (row.type) {
        case ARTT_NEGSPHERE:
            art = std::make_unique<iArtT_NegSphere>(id, L"ART_NAME", L"ART_DESC", row.level, row.assign, row.reqLevel,
                                                    row.reqSkill);
            break;
        case ARTT_CURSWORD:
            art = std::make_unique<iArtT_CurSword>(id, L"ART_NAME", L"ART_DESC", row.level, row.assign, row.reqLevel,
                                                   row.reqSkill);
            break;
        case ARTT_MAGICSPHERE:
            art = std::make_unique<iArtT_MagicSphere>(id, L"ART_NAME", L"ART_DESC", row.level, row.assign, row.reqLevel,
                                                      row.reqSkill, row.school);
            break;
        default:
            art = std::make_unique<iArtT_FurtSkill>(id, L"ART_NAME", L"ART_DESC", row.level, row.assign, row.reqLevel,
                                                    row.reqSkill, row.skills, row.bonus);
            break;
    }
    return ItemMgr().ArtifactMgr().add(std::move(art), id).id;
}

// Further skills with one value set.
inline iFurtSkills OneSkill(FURTHER_SKILLS skill, int32_t value) {
    iFurtSkills skills{};
    skills[skill] = value;
    return skills;
}

}  // namespace testing_support

// Hero prototypes and the pool of hero objects. Every hero of the game is described
// once by a prototype read from the heroes file; each game makes one hero object per
// prototype and keeps those not in play in the pool, so a hero exists at most once per
// game. Placing, hiring or a tavern takes a hero out of the pool; a hero leaving play
// goes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Enums.h"
#include "core/MineralSet.h"
#include "core/WideString.h"
#include "world/FurtSkills.h"

class iHero;

struct iSecSkillEntry {
    SECONDARY_SKILLS m_skill;
    SECSKILL_LEVEL m_level;
    bool operator==(const iSecSkillEntry&) const = default;
};

class iHeroT {
public:
    // Further skills, skills, spells and cost start empty; the heroes reader fills them.
    iHeroT(uint16_t id, const iWideString& sid, const iWideString& nameKey, HERO_TYPE type, const iWideString& portrait)
        : m_id(id), m_sid(sid), m_nameKey(nameKey), m_type(type), m_portrait(portrait) {}

    uint16_t Id() const { return m_id; }
    // The id maps and saves use ("ProtoId").
    const iWideString& Sid() const { return m_sid; }
    const iWideString& NameKey() const { return m_nameKey; }
    HERO_TYPE Type() const { return m_type; }
    const iWideString& Portrait() const { return m_portrait; }

    // A new hero takes its starting values from these.
    iFurtSkills m_furtSkills;
    std::vector<iSecSkillEntry> m_secSkills;
    std::vector<uint16_t> m_spells;  // MAGIC_SPELL values
    iMineralSet m_cost;              // the hiring price

private:
    uint16_t m_id;
    iWideString m_sid;
    iWideString m_nameKey;
    HERO_TYPE m_type;
    iWideString m_portrait;
};

// Whether a HERO_TYPE value names a row of the tables indexed by hero type.
inline bool IsHeroType(int type) {
    return type >= 0 && type < HERO_TYPE_COUNT;
}

class iHeroesMgr {
public:
    static constexpr uint16_t kNoHero = 0xFFFF;

    iHeroesMgr();
    iHeroesMgr(const iHeroesMgr&) = delete;
    iHeroesMgr& operator=(const iHeroesMgr&) = delete;
    ~iHeroesMgr();

    // ---- Prototypes.
    // Appends a prototype and answers it (null for null). Repeated ids are kept: lookups
    // find the first.
    iHeroT* AddProto(std::unique_ptr<iHeroT> proto);
    // The first prototype with the id; null when there is none.
    iHeroT* GetProto(uint16_t id) const;
    iHeroT* GetProto(const iWideString& sid) const;
    size_t ProtoCount() const { return m_protos.size(); }
    // In the order they were added; idx below ProtoCount().
    iHeroT* ProtoAt(size_t idx) const { return m_protos[idx].get(); }

    // ---- The pool.
    // A fresh pool for a new game: the old pool deleted, then one hero object per
    // prototype, in prototype order.
    void InitObjects();
    // Takes out and answers the first pooled hero of the prototype; null when none is
    // pooled (it is in play, or the id names no prototype).
    std::unique_ptr<iHero> Get(uint16_t protoId);
    std::unique_ptr<iHero> Get(const iWideString& protoSid);
    // Returns a hero to the end of the pool. Answers null when the pool took it; answers
    // the hero itself (the caller keeps it) when a hero of its prototype is pooled
    // already, or when it has no prototype (with an error).
    [[nodiscard]] std::unique_ptr<iHero> Put(std::unique_ptr<iHero> hero);
    // The prototype id of a random pooled hero whose HERO_TYPE bit is set in the mask,
    // with one draw of the game generator; kNoHero, with no draw, when none matches.
    // The hero stays pooled: follow with Get.
    uint16_t Select(uint32_t typeMask) const;
    size_t PoolCount() const { return m_pool.size(); }
    // The prototype of the pooled hero at a position (idx below PoolCount()).
    const iHeroT* PooledProto(size_t idx) const;

    // Deletes the pooled heroes, last first.
    void CleanupObjects();
    // CleanupObjects, then the prototypes, last first.
    void Cleanup();

private:
    std::unique_ptr<iHero> TakeAt(size_t idx);

    std::vector<std::unique_ptr<iHeroT>> m_protos;
    std::vector<std::unique_ptr<iHero>> m_pool;
};

/*
 * Keeps the hero prototypes, which it owns, and a pool of hero objects, each stored with its
 * prototype and the function that destroys it. Select names a prototype among the pooled heroes
 * without removing anything; Get takes the hero out, and from then on the pool no longer destroys
 * it. Pool entries hold plain prototype pointers, so the pool is emptied before the prototypes.
 */
#include "mgr/HeroProtos.h"

#include "common/Log.h"
#include "common/Random.h"

namespace {
constexpr const char* kGroup = "resources_manager";
}

// A prototype that shares its id or its sid with a known one is refused and destroyed on return.
// The returned pointer stays good while the list grows, since the list moves only the owning
// pointers.
iHeroT* iHeroesMgr::AddProto(std::unique_ptr<iHeroT> proto) {
    if (!proto) return nullptr;
    for (const auto& known : m_protos) {
        if (known->Id() == proto->Id() || known->Sid() == proto->Sid()) {
            LOG_WARN(kGroup, "Hero '%s' (%d) already loaded", proto->Sid(), proto->Id());
            return nullptr;
        }
    }
    m_protos.push_back(std::move(proto));
    return m_protos.back().get();
}

iHeroT* iHeroesMgr::GetProto(uint16_t id) const {
    for (const auto& proto : m_protos)
        if (proto->Id() == id) return proto.get();
    return nullptr;
}

iHeroT* iHeroesMgr::GetProto(const iWideString& sid) const {
    for (const auto& proto : m_protos)
        if (proto->Sid() == sid) return proto.get();
    return nullptr;
}

void iHeroesMgr::Append(iHero* hero, const iHeroT* proto, void (*destroy)(iHero*)) {
    m_pool.push_back({hero, proto, destroy});
}

// The index must be below the pool size. Later entries move down one place, so a loop over the
// pool has to stop here, as both Get methods do.
iHero* iHeroesMgr::TakeAt(size_t idx) {
    iHero* hero = m_pool[idx].hero;
    m_pool.erase(m_pool.begin() + static_cast<std::ptrdiff_t>(idx));
    return hero;
}

iHero* iHeroesMgr::Get(uint16_t protoId) {
    for (size_t idx = 0; idx < m_pool.size(); ++idx)
        if (m_pool[idx].proto->Id() == protoId) return TakeAt(idx);
    return nullptr;
}

iHero* iHeroesMgr::Get(const iWideString& protoSid) {
    for (size_t idx = 0; idx < m_pool.size(); ++idx)
        if (m_pool[idx].proto->Sid() == protoSid) return TakeAt(idx);
    return nullptr;
}

uint16_t iHeroesMgr::Select(uint32_t typeMask) const {
    std::vector<uint16_t> matching;
    for (const Pooled& entry : m_pool) {
        const int type = entry.proto->Type();
        // Types outside the 32 mask bits never match (and never shift out of range).
        if (type >= 0 && type < 32 && (typeMask & (1u << type)) != 0) matching.push_back(entry.proto->Id());
    }
    if (matching.empty()) return kNoHero;
    // A random number is drawn only when something matches. With three matches and v = 7, 7 % 3 =
    // 1 picks the second.
    const uint32_t v = GameRand().Rand();
    return matching[v % matching.size()];
}

void iHeroesMgr::CleanupObjects() {
    while (!m_pool.empty()) {
        // The entry is copied and removed first, so the pool no longer lists the hero while its
        // destroy function runs.
        const Pooled entry = m_pool.back();
        m_pool.pop_back();
        entry.destroy(entry.hero);
    }
}

void iHeroesMgr::Cleanup() {
    CleanupObjects();
    while (!m_protos.empty()) m_protos.pop_back();
}

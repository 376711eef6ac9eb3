/*
 * Manages two owning lists: the prototypes, and the pooled heroes made from them. InitObjects
 * fills the pool, Select picks an id by type without removing the hero, Get moves a hero out to
 * the caller, and Put moves it back in or returns it. Pooled heroes are asked for their prototype
 * in nearly every step, so the prototypes have to outlive them.
 */
#include "catalogue/HeroProtos.h"

#include "core/Log.h"
#include "core/Random.h"
#include "world/Hero.h"

iHeroesMgr::iHeroesMgr() = default;

iHeroesMgr::~iHeroesMgr() {
    Cleanup();
}

iHeroT* iHeroesMgr::AddProto(std::unique_ptr<iHeroT> proto) {
    if (!proto) return nullptr;
    m_protos.push_back(std::move(proto));
    // The pointer stays good while more prototypes are added: the vector may move its unique_ptrs,
    // but not the objects they own.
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

void iHeroesMgr::InitObjects() {
    CleanupObjects();
    m_pool.reserve(m_protos.size());
    for (const auto& proto : m_protos) m_pool.push_back(std::make_unique<iHero>(proto.get(), 0, false));
}

const iHeroT* iHeroesMgr::PooledProto(size_t idx) const {
    return m_pool[idx]->Proto();
}

std::unique_ptr<iHero> iHeroesMgr::TakeAt(size_t idx) {
    std::unique_ptr<iHero> hero = std::move(m_pool[idx]);
    // Erasing keeps the order of the remaining heroes. Select turns a random number into a
    // position, so a reordered pool would give a different hero for the same draw.
    m_pool.erase(m_pool.begin() + static_cast<std::ptrdiff_t>(idx));
    return hero;
}

std::unique_ptr<iHero> iHeroesMgr::Get(uint16_t protoId) {
    for (size_t idx = 0; idx < m_pool.size(); ++idx)
        if (m_pool[idx]->Proto()->Id() == protoId) return TakeAt(idx);
    return nullptr;
}

std::unique_ptr<iHero> iHeroesMgr::Get(const iWideString& protoSid) {
    for (size_t idx = 0; idx < m_pool.size(); ++idx)
        if (m_pool[idx]->Proto()->Sid() == protoSid) return TakeAt(idx);
    return nullptr;
}

std::unique_ptr<iHero> iHeroesMgr::Put(std::unique_ptr<iHero> hero) {
    if (!hero) return nullptr;
    const iHeroT* proto = hero->Proto();
    if (!proto) {
        LOG_ERROR("vd", "A hero without a prototype cannot return to the pool");
        return hero;
    }
    // Compared by id, not by pointer, so two prototypes sharing an id count as the same hero here.
    for (const auto& pooled : m_pool)
        if (pooled->Proto()->Id() == proto->Id()) return hero;
    m_pool.push_back(std::move(hero));
    return nullptr;
}

uint16_t iHeroesMgr::Select(uint32_t typeMask) const {
    std::vector<uint16_t> matching;
    for (const auto& hero : m_pool) {
        const int type = hero->Proto()->Type();
        // Types outside the 32 mask bits never match (and never shift out of range).
        if (type >= 0 && type < 32 && (typeMask & (1u << type)) != 0) matching.push_back(hero->Proto()->Id());
    }
    if (matching.empty()) return kNoHero;
    const uint32_t v = GameRand().Rand();
    // With three matches a draw of 7 gives 7 % 3 = 1, the second match in pool order. The empty
    // case has returned above, so the divisor is never zero.
    return matching[v % matching.size()];
}

// Popping one by one fixes the order of destruction, which clearing a vector does not promise.
void iHeroesMgr::CleanupObjects() {
    while (!m_pool.empty()) m_pool.pop_back();
}

void iHeroesMgr::Cleanup() {
    // The pool goes first because its heroes were built on pointers to the prototypes deleted
    // next.
    CleanupObjects();
    while (!m_protos.empty()) m_protos.pop_back();
}

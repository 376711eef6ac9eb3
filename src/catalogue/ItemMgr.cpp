/*
 * Stores the prototypes the readers build and finds them again by name or by number. Path elements
 * and castles sit in vectors whose positions are their ids, with a separate map from name to id;
 * constructions and decorations are held directly in maps by name. The add methods take ownership
 * and hand back an id or a plain pointer, which stays usable until Cleanup frees the prototype.
 * Hero objects and castle names have a shorter life: OnGameStart builds them and OnGameEnd ends
 * the heroes, with a flag recording whether there are any to end.
 */
#include "catalogue/ItemMgr.h"

#include "core/Log.h"

namespace {

constexpr const char* kGroup = "resources_manager";
// A map cell keeps the low 8 bits of a path element's id.
constexpr size_t kMaxPathEls = 0x100;
// 0xFFFF stays free to mean "none".
constexpr size_t kMaxCastles = 0xFFFF;

template <class Proto>
Proto* FindOrNull(const std::map<iWideString, std::unique_ptr<Proto>>& map, const iWideString& id) {
    const auto found = map.find(id);
    return found == map.end() ? nullptr : found->second.get();
}

// Searches by address, since the maps are keyed by name only; the cost grows with the number of
// stored prototypes.
template <class Proto>
iWideString NameOf(const std::map<iWideString, std::unique_ptr<Proto>>& map, const Proto* proto) {
    for (const auto& [name, stored] : map)
        if (stored.get() == proto) return name;
    return iWideString();
}

// Stores a prototype and its name; a name given before keeps its first id.
template <class Proto>
uint16_t AddNumbered(std::vector<std::unique_ptr<Proto>>& protos, std::map<iWideString, uint16_t>& names,
                     std::unique_ptr<Proto> proto, const iWideString& id, size_t limit, const char* what) {
    if (!proto) return iItemMgr::kNoId;
    // With a limit of 256 the ids 0 to 255 are given out and the next prototype is refused. For
    // castles the last id is 0xFFFE, so a real id never equals kNoId.
    if (protos.size() >= limit) {
        LOG_ERROR(kGroup, "%s '%s' not loaded: no more than %d can be told apart", what, id, static_cast<int>(limit));
        return iItemMgr::kNoId;
    }
    // The size before the push is the position the prototype is about to take, which keeps ids and
    // vector positions equal.
    const uint16_t index = static_cast<uint16_t>(protos.size());
    protos.push_back(std::move(proto));
    // emplace leaves an existing entry alone. If one name is added as 0 and again as 1, the name
    // finds 0 and the second prototype can be reached only by its number.
    if (!names.emplace(id, index).second) {
        LOG_WARN(kGroup, "%s '%s' already loaded; the name keeps its first prototype", what, id);
    }
    return index;
}

// Stores a prototype under a new name; one under a known name is freed.
template <class Proto>
Proto* AddNamed(std::map<iWideString, std::unique_ptr<Proto>>& map, std::unique_ptr<Proto> proto, const iWideString& id,
                const char* what) {
    if (!proto) return nullptr;
    if (map.count(id) != 0) {
        LOG_WARN(kGroup, "%s '%s' already loaded; the new one is dropped", what, id);
        return nullptr;
    }
    // The pointer is to the prototype on the heap, so later insertions into the map do not move
    // it.
    return map.emplace(id, std::move(proto)).first->second.get();
}

}  // namespace

iItemMgr::~iItemMgr() {
    Cleanup();
}

iPathElT* iItemMgr::getPathElProto(const iWideString& id) const {
    const uint16_t index = getPathElProtoId(id);
    return index == kNoId ? nullptr : m_pathEls[index].get();
}

uint16_t iItemMgr::getPathElProtoId(const iWideString& id) const {
    const auto found = m_pathElNames.find(id);
    return found == m_pathElNames.end() ? kNoId : found->second;
}

iCastleT* iItemMgr::getCastleProto(const iWideString& id) const {
    const uint16_t index = getCastleProtoId(id);
    return index == kNoId ? nullptr : m_castles[index].get();
}

uint16_t iItemMgr::getCastleProtoId(const iWideString& id) const {
    const auto found = m_castleNames.find(id);
    return found == m_castleNames.end() ? kNoId : found->second;
}

iVisCnstT* iItemMgr::getVisCnstProto(const iWideString& id) const {
    return FindOrNull(m_visCnsts, id);
}
iOwnCnstT* iItemMgr::getOwnCnstProto(const iWideString& id) const {
    return FindOrNull(m_ownCnsts, id);
}

iAvatarsHolder* iItemMgr::getDecorProto(const iWideString& id) {
    // Holders live inside the map's nodes, so a returned address survives the adding of other
    // decorations.
    const auto found = m_decors.find(id);
    return found == m_decors.end() ? nullptr : &found->second;
}

const iAvatarsHolder* iItemMgr::getDecorProto(const iWideString& id) const {
    const auto found = m_decors.find(id);
    return found == m_decors.end() ? nullptr : &found->second;
}

iWideString iItemMgr::getVisCnstProtoName(const iVisCnstT* proto) const {
    return NameOf(m_visCnsts, proto);
}
iWideString iItemMgr::getOwnCnstProtoName(const iOwnCnstT* proto) const {
    return NameOf(m_ownCnsts, proto);
}

uint16_t iItemMgr::AlterCtlNation(uint16_t id, CTL_TYPE type) const {
    // This also catches kNoId, which is above every castle id, so a failed look-up can be passed
    // in and comes back unchanged.
    if (id >= m_castles.size()) return id;
    const uint16_t group = m_castles[id]->Group();
    // The scan starts at 0 and not at id: if castles 2 and 6 share a group and both have the
    // wanted type, asking with 6 gives 2.
    for (size_t index = 0; index < m_castles.size(); ++index) {
        if (m_castles[index]->Group() == group && m_castles[index]->Type() == type) return static_cast<uint16_t>(index);
    }
    return id;
}

uint16_t iItemMgr::addPathElProto(std::unique_ptr<iPathElT> proto, const iWideString& id) {
    return AddNumbered(m_pathEls, m_pathElNames, std::move(proto), id, kMaxPathEls, "Path element");
}

uint16_t iItemMgr::addCastleProto(std::unique_ptr<iCastleT> proto, const iWideString& id) {
    return AddNumbered(m_castles, m_castleNames, std::move(proto), id, kMaxCastles, "Castle prototype");
}

iVisCnstT* iItemMgr::addVisCnstProto(std::unique_ptr<iVisCnstT> proto, const iWideString& id) {
    return AddNamed(m_visCnsts, std::move(proto), id, "Visitable");
}

iOwnCnstT* iItemMgr::addOwnCnstProto(std::unique_ptr<iOwnCnstT> proto, const iWideString& id) {
    return AddNamed(m_ownCnsts, std::move(proto), id, "Ownerable");
}

iAvatarsHolder* iItemMgr::addDecorProto(const iWideString& id) {
    return &m_decors[id];
}

void iItemMgr::OnGameStart() {
    m_heroesMgr.InitObjects();
    m_castleRepos.InitCastles();
    m_heroObjectsCreated = true;
}

void iItemMgr::OnGameEnd() {
    // The flag makes a second call, or one after Cleanup, do nothing.
    if (!m_heroObjectsCreated) return;
    m_heroesMgr.CleanupObjects();
    m_heroObjectsCreated = false;
}

void iItemMgr::Cleanup() {
    // Heroes go first, while the artifacts and spells are still there. Clearing the flag keeps a
    // later OnGameEnd from cleaning the pool again.
    m_heroesMgr.Cleanup();
    m_heroObjectsCreated = false;
    m_artMgr.Cleanup();
    m_visCnsts.clear();
    m_ownCnsts.clear();
    // Each vector is cleared together with its name map; a name left behind would give an index
    // into an empty vector.
    m_castles.clear();
    m_castleNames.clear();
    m_pathEls.clear();
    m_pathElNames.clear();
    m_spellMgr.Cleanup();
}

// ItemMgr() and ResetItemMgr() are the game object's (game/Game.cpp): it owns the
// item manager.

// The item manager: the catalogue of every prototype of the game (path elements,
// castles, artifacts, visitable and ownerable constructions, decorations, avatars,
// spells, heroes and combat obstacles). The game-data readers fill it once per run;
// prototypes are then shared by every game of the run, and only the hero pool and the
// castle names are rebuilt for each game.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "catalogue/ArtifactMgr.h"
#include "catalogue/AvatarsHolder.h"
#include "catalogue/BatObstMgr.h"
#include "catalogue/CastleProtos.h"
#include "catalogue/CnstProtos.h"
#include "catalogue/HeroProtos.h"
#include "catalogue/PathElProtos.h"
#include "catalogue/SpellMgr.h"
#include "core/Enums.h"
#include "core/WideString.h"
#include "resources/Avatars.h"

class iItemMgr {
public:
    static constexpr uint16_t kNoId = 0xFFFF;

    iItemMgr() = default;
    iItemMgr(const iItemMgr&) = delete;
    iItemMgr& operator=(const iItemMgr&) = delete;
    ~iItemMgr();

    // ---- Look-ups; none of them logs.
    // The id must be below PathElCount(); ids come from addPathElProto.
    iPathElT* getPathElProto(uint16_t id) const { return m_pathEls[id].get(); }
    iPathElT* getPathElProto(const iWideString& id) const;
    uint16_t getPathElProtoId(const iWideString& id) const;
    size_t PathElCount() const { return m_pathEls.size(); }
    // The id must be below CastleCount(); ids come from addCastleProto.
    iCastleT* getCastleProto(uint16_t id) const { return m_castles[id].get(); }
    iCastleT* getCastleProto(const iWideString& id) const;
    uint16_t getCastleProtoId(const iWideString& id) const;
    size_t CastleCount() const { return m_castles.size(); }
    iVisCnstT* getVisCnstProto(const iWideString& id) const;
    iOwnCnstT* getOwnCnstProto(const iWideString& id) const;
    iAvatarsHolder* getDecorProto(const iWideString& id);
    const iAvatarsHolder* getDecorProto(const iWideString& id) const;
    // The string id a prototype is registered under; empty when it is not registered.
    iWideString getVisCnstProtoName(const iVisCnstT* proto) const;
    iWideString getOwnCnstProtoName(const iOwnCnstT* proto) const;
    // The first castle prototype, in id order, of the same group as prototype id and of
    // the type; id itself when there is none (or id names no prototype).
    uint16_t AlterCtlNation(uint16_t id, CTL_TYPE type) const;

    // ---- Registration. Each takes ownership of what it is given.
    // The next numeric id (the count before). A name given before keeps resolving to its
    // first prototype; the second is still stored, with a warning. kNoId, the prototype
    // freed with an error, once the 16-bit ids are used up (path elements: once a map
    // cell can no longer tell them apart, past 256).
    uint16_t addPathElProto(std::unique_ptr<iPathElT> proto, const iWideString& id);
    uint16_t addCastleProto(std::unique_ptr<iCastleT> proto, const iWideString& id);
    // The stored prototype, or null when the id is registered already: the newcomer is
    // then freed with a warning, and the reader must skip the element's children.
    iVisCnstT* addVisCnstProto(std::unique_ptr<iVisCnstT> proto, const iWideString& id);
    iOwnCnstT* addOwnCnstProto(std::unique_ptr<iOwnCnstT> proto, const iWideString& id);
    // The holder stored under the id, made empty when the id is new; a repeated id
    // continues the first one's holder.
    iAvatarsHolder* addDecorProto(const iWideString& id);

    size_t VisCnstCount() const { return m_visCnsts.size(); }
    // Every visitable prototype by its string id, in key order.
    const std::map<iWideString, std::unique_ptr<iVisCnstT>>& VisCnstProtos() const { return m_visCnsts; }
    size_t OwnCnstCount() const { return m_ownCnsts.size(); }
    size_t DecorCount() const { return m_decors.size(); }

    // ---- Members the readers and the game reach directly.
    iArtifactMgr& ArtifactMgr() { return m_artMgr; }
    const iArtifactMgr& ArtifactMgr() const { return m_artMgr; }
    iAvatarMgr& AvatarMgr() { return m_avatarMgr; }
    const iAvatarMgr& AvatarMgr() const { return m_avatarMgr; }
    iSpellMgr& SpellMgr() { return m_spellMgr; }
    const iSpellMgr& SpellMgr() const { return m_spellMgr; }
    iHeroesMgr& HeroesMgr() { return m_heroesMgr; }
    const iHeroesMgr& HeroesMgr() const { return m_heroesMgr; }
    iCastleRepos& CastleRepos() { return m_castleRepos; }
    const iCastleRepos& CastleRepos() const { return m_castleRepos; }
    iBatObstMgr& BatObstMgr() { return m_batObstMgr; }
    const iBatObstMgr& BatObstMgr() const { return m_batObstMgr; }

    // ---- Life cycle.
    // Builds the spell objects with the spell factory, from the spells' descriptor rows.
    void InitSpells() { m_spellMgr.InitSpells(); }
    // Before a world is loaded: a fresh hero pool (one hero per prototype) and full
    // castle-name lists.
    void OnGameStart();
    // After the world is cleaned: the heroes still pooled are deleted; nothing without
    // a preceding OnGameStart.
    void OnGameEnd();
    bool HeroObjectsCreated() const { return m_heroObjectsCreated; }
    // Frees the prototypes: heroes (pool first), artifacts (the ultimate one stays),
    // visitables, ownerables, castles, path elements, spells. Decorations, avatars,
    // castle names and combat obstacles stay. Run by the destructor.
    void Cleanup();

private:
    std::map<iWideString, uint16_t> m_pathElNames;
    std::vector<std::unique_ptr<iPathElT>> m_pathEls;
    std::map<iWideString, uint16_t> m_castleNames;
    std::vector<std::unique_ptr<iCastleT>> m_castles;
    iCastleRepos m_castleRepos;
    iArtifactMgr m_artMgr;
    std::map<iWideString, std::unique_ptr<iVisCnstT>> m_visCnsts;
    std::map<iWideString, std::unique_ptr<iOwnCnstT>> m_ownCnsts;
    std::map<iWideString, iAvatarsHolder> m_decors;
    iAvatarMgr m_avatarMgr;
    iSpellMgr m_spellMgr;
    iHeroesMgr m_heroesMgr;
    bool m_heroObjectsCreated = false;
    iBatObstMgr m_batObstMgr;
};

// The program's item manager, owned by the program's game object and built on first
// use. Code reaches it only through this accessor.
iItemMgr& ItemMgr();
// A fresh, empty instance in place of the current one (ResetGameState runs it).
void ResetItemMgr();

/*
 * Puts objects on the adventure map and takes them off, keeping three records in step: the lists
 * or players that own them, the grid of plain pointers telling what stands on each cell, and the
 * links from heroes to their location and ship. Adding a placed object checks its position first,
 * so InitMap must have sized the grids. A hero takes a cell over from a construction and remembers
 * it as its location, from which the cell is later restored. Where removal touches the grid, it
 * first checks that the cell still points at the object.
 */
#include "world/GameWorld.h"

#include <algorithm>

#include "ai/AI_Player.h"
#include "catalogue/CastleProtos.h"
#include "catalogue/CnstProtos.h"
#include "catalogue/ItemMgr.h"
#include "core/DebugMgr.h"
#include "core/Log.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "objects/MapEvent.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/MapMarker.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

// Debug switch 1: a construction also occupies the cell of its own position.
constexpr int kDbgCnstOwnCell = 1;
// How far around its bearer a cursed sword hides the land from the other players.
constexpr int32_t kCursedSwordRadius = 2;

// Compares addresses only and moves the owner out before erasing the node, so the object outlives
// its list entry. Callers that get null read the object's position for a warning, so they need a
// pointer to a live object.
template <class T>
std::unique_ptr<T> Unlink(std::list<std::unique_ptr<T>>& list, const T* object) {
    const auto it = std::find_if(list.begin(), list.end(), [object](const auto& p) { return p.get() == object; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<T> taken = std::move(*it);
    list.erase(it);
    return taken;
}

// A hero going back to the pool; one the pool refuses (a second object of its
// prototype, or none) is freed.
void PutToPool(std::unique_ptr<iHero> hero) {
    std::unique_ptr<iHero> refused = ItemMgr().HeroesMgr().Put(std::move(hero));
    (void)refused;
}

}  // namespace

iGameWorld::iGameWorld() = default;

const iCnstT* iGameWorld::ProtoOf(const iMapCnst& cnst) {
    if (const auto* vis = dynamic_cast<const iVisCnst*>(&cnst)) return vis->Proto();
    if (const auto* own = dynamic_cast<const iOwnCnst*>(&cnst)) return own->Proto();
    if (const auto* castle = dynamic_cast<const iCastle*>(&cnst)) return castle->Proto();
    return nullptr;
}

iGameWorld::~iGameWorld() {
    // Runs while the lists and players still exist, because the members' own destruction would not
    // return heroes to the pool. ItemMgr() must still be usable at this point.
    CleanupGameWorld();
}

bool iGameWorld::InitMap(int width, int height) {
    // The three grids must agree in size. The chain stops at the first refusal, and the branch
    // then empties all of them, including those already sized.
    if (!m_passMap.Init(width, height) || !m_cellObjects.Init(width, height) || !Init(width, height)) {
        LOG_WARN("vd", "map of %d x %d cells refused", width, height);
        m_passMap.Cleanup();
        m_cellObjects.Cleanup();
        Cleanup();
        return false;
    }
    return true;
}

// ---- Players ---------------------------------------------------------------------------------

std::unique_ptr<iPlayer> iGameWorld::CreatePlayer(PLAYER_TYPE_MASK mask, PLAYER_ID id, NATION_TYPE nation,
                                                  PLAYER_TYPE type) const {
    const iSize size(GetWidth(), GetHeight());
    if (type == PT_HUMAN) return std::make_unique<iPlayer>(mask, id, nation, size);
    if (type == PT_COMPUTER) return std::make_unique<iAI_Player>(mask, id, nation, size);
    return nullptr;
}

iPlayer* iGameWorld::AddPlayer(std::unique_ptr<iPlayer> player) {
    if (!player) return nullptr;
    m_players.push_back(std::move(player));
    return m_players.back().get();
}

std::unique_ptr<iPlayer> iGameWorld::ReplacePlayer(iPlayer* oldPlayer, std::unique_ptr<iPlayer> newPlayer) {
    const auto it =
        std::find_if(m_players.begin(), m_players.end(), [oldPlayer](const auto& p) { return p.get() == oldPlayer; });
    if (it == m_players.end() || !newPlayer) {
        LOG_WARN("vd", "player replacement refused: %s", it == m_players.end() ? "no such player" : "no new player");
        return nullptr;
    }
    // The slot is refilled in place, which keeps the player order. Afterwards *it is the new
    // player, and m_pCurPlayer has to follow it before the caller frees the old one.
    std::unique_ptr<iPlayer> old = std::move(*it);
    *it = std::move(newPlayer);
    if (m_pCurPlayer == oldPlayer) m_pCurPlayer = it->get();
    return old;
}

iPlayer* iGameWorld::FindPlayer(PLAYER_ID id) const {
    for (const auto& player : m_players)
        if (player->PlayerId() == id) return player.get();
    return nullptr;
}

iHero* iGameWorld::CurHero() const {
    return m_pCurPlayer ? m_pCurPlayer->CurHero() : nullptr;
}

iCastle* iGameWorld::CurCastle() const {
    return m_pCurPlayer ? m_pCurPlayer->CurCastle() : nullptr;
}

// ---- Heroes ----------------------------------------------------------------------------------

bool iGameWorld::CheckPlaced(const iPoint& pos, const char* what) const {
    // Both grids are asked, so after a true result the callers can index either one without
    // another check.
    if (IsValidPos(pos.x, pos.y) && m_cellObjects.IsValidPos(pos.x, pos.y)) return true;
    LOG_WARN("vd", "%s at (%d,%d) lies outside the %d x %d map, refused", what, pos.x, pos.y, GetWidth(), GetHeight());
    return false;
}

iHero* iGameWorld::AddHero(std::unique_ptr<iHero> hero, iPlayer* player, const iPoint& pos, int8_t angle, bool flag,
                           bool updateFog) {
    (void)angle;
    (void)flag;
    if (!hero) return nullptr;
    if (!player || !CheckPlaced(pos, "hero")) {
        if (!player) LOG_WARN("vd", "hero at (%d,%d) without a player, refused", pos.x, pos.y);
        PutToPool(std::move(hero));
        return nullptr;
    }
    iHero* added = player->AddHero(std::move(hero), updateFog);
    // This has to come before SetHeroPos, which overwrites the cell with the hero and so loses the
    // ship's entry. AddShip makes the same link when the ship arrives second.
    if (auto* ship = dynamic_cast<iShip*>(m_cellObjects.GetAt(pos.x, pos.y)); ship && !ship->IsOccupied())
        ship->Attach(added);
    SetHeroPos(added, pos);
    return added;
}

void iGameWorld::SetHeroPos(iHero* hero, const iPoint& pos) {
    if (!hero || !CheckPlaced(pos, "hero position")) return;
    // The old content is examined before the hero replaces it, as the cell no longer tells
    // afterwards what stood there. On a repeated call the cell already holds the hero, so its
    // location stays.
    iBaseMapObject*& cell = m_cellObjects.GetAt(pos.x, pos.y);
    if (!cell) {
        hero->SetLocation(nullptr);
    } else if (auto* cnst = dynamic_cast<iMapCnst*>(cell)) {
        hero->SetLocation(cnst);
    }
    cell = hero;
    // A cursed sword hides the land around its bearer from every other player.
    if (hero->Artifacts().HasArtType(ARTT_CURSWORD)) {
        for (const auto& player : m_players)
            if (player.get() != hero->Owner()) player->FogMap().DiscoverMap(pos.x, pos.y, kCursedSwordRadius, true);
    }
}

void iGameWorld::MoveHero(const iPoint& from, const iPoint& to) {
    // Both ends are checked before anything changes, so a refused target leaves the hero where it
    // was.
    if (!CheckPlaced(from, "hero move start") || !CheckPlaced(to, "hero move target")) return;
    iBaseMapObject*& cell = m_cellObjects.GetAt(from.x, from.y);
    auto* hero = dynamic_cast<iHero*>(cell);
    if (!hero) {
        LOG_WARN("vd", "no hero to move at (%d,%d)", from.x, from.y);
        return;
    }
    // The cell must be restored before SetHeroPos changes the location. A hero leaving a castle
    // for an empty cell puts the castle's pointer back at from, then has a null location at to.
    cell = hero->Location();
    SetHeroPos(hero, to);
}

void iGameWorld::RemoveHero(iHero* hero, bool deinit, bool checkWinLose) {
    if (!hero || hero->Pos() == cInvalidPoint) return;
    const iPoint pos = hero->Pos();
    iPlayer* owner = nullptr;
    for (const auto& player : m_players)
        if (player->HasHero(hero)) owner = player.get();
    if (!owner) {
        LOG_WARN("vd", "hero at (%d,%d) belongs to no player of the world; left as it is", pos.x, pos.y);
        return;
    }
    if (m_cellObjects.IsValidPos(pos.x, pos.y) && m_cellObjects.GetAt(pos.x, pos.y) == hero)
        m_cellObjects.GetAt(pos.x, pos.y) = hero->Location();
    if (iShip* ship = hero->Ship()) {
        // The ship is told while both objects still exist; RemoveShip then frees it, so the
        // pointer is not to be used afterwards.
        ship->HeroDeath(hero);
        RemoveShip(ship);
    }
    // From here removed keeps the hero alive for Deinit. PutToPool may free it, so the hero
    // pointer must not be used after that.
    std::unique_ptr<iHero> removed = owner->RemoveHero(hero, checkWinLose);
    removed->Deinit(deinit);
    PutToPool(std::move(removed));
    if (m_pCurPlayer) m_pCurPlayer->UpdateVisItems();
}

// ---- Constructions ---------------------------------------------------------------------------

template <class Fn>
void iGameWorld::ForEachCoverCell(const iMapCnst& cnst, Fn&& fn) const {
    const iPoint& pos = cnst.Pos();
    if (const iCnstT* proto = ProtoOf(cnst)) {
        for (const auto& cover : proto->CoverCells()) {
            // Offsets are relative to the construction's position: at (10, 5), an offset of (-1,
            // 0) visits (9, 5); at x 0 it gives -1 and the cell is skipped.
            const int x = pos.x + cover.ox;
            const int y = pos.y + cover.oy;
            if (m_cellObjects.IsValidPos(x, y)) fn(x, y);
        }
    }
    // A prototype that also lists offset (0, 0) gets this cell visited twice with the switch on,
    // so fn has to give the same result when repeated.
    if (gDebugMgr.IsOn(kDbgCnstOwnCell) && m_cellObjects.IsValidPos(pos.x, pos.y)) fn(pos.x, pos.y);
}

void iGameWorld::OccupyCoverCells(iMapCnst* cnst) {
    ForEachCoverCell(*cnst, [this, cnst](int x, int y) {
        iBaseMapObject*& cell = m_cellObjects.GetAt(x, y);
        if (auto* hero = dynamic_cast<iHero*>(cell)) {
            hero->SetLocation(cnst);
        } else {
            // Takes the cell from whatever else was there; that object stays in its own list but
            // is no longer found through this cell. Removal therefore compares a cell before
            // clearing it.
            cell = cnst;
        }
    });
}

// Walks the same cells as OccupyCoverCells, so the position, prototype and debug switch must not
// change in between, or a cell could keep pointing at a freed construction.
void iGameWorld::ReleaseCoverCells(iMapCnst* cnst) {
    ForEachCoverCell(*cnst, [this, cnst](int x, int y) {
        iBaseMapObject*& cell = m_cellObjects.GetAt(x, y);
        if (cell == cnst) {
            cell = nullptr;
        } else if (auto* hero = dynamic_cast<iHero*>(cell); hero && hero->Location() == cnst) {
            hero->SetLocation(nullptr);
        }
    });
}

iVisCnst* iGameWorld::AddVisCnst(std::unique_ptr<iVisCnst> cnst) {
    if (!cnst || !CheckPlaced(cnst->Pos(), "visitable")) return nullptr;
    iVisCnst* added = cnst.get();
    m_visCnsts.push_front(std::move(cnst));
    OccupyCoverCells(added);
    return added;
}

iOwnCnst* iGameWorld::AddOwnCnst(std::unique_ptr<iOwnCnst> cnst, bool updateFog) {
    if (!cnst) return nullptr;
    if (!CheckPlaced(cnst->Pos(), "ownerable")) {
        // Its record gave the owner its bonuses already; they go with it. The view is
        // not told of a construction that never stood on the map.
        if (cnst->Owner() != PID_NEUTRAL) cnst->OnOwnerChanged(PID_NEUTRAL, cnst->Owner());
        return nullptr;
    }
    iOwnCnst* added = cnst.get();
    iPlayer* owner = nullptr;
    if (added->Owner() != PID_NEUTRAL) {
        owner = FindPlayer(added->Owner());
        if (!owner) {
            LOG_WARN("vd", "ownerable at (%d,%d) names owner %d, who is not in the game; kept as neutral",
                     added->Pos().x, added->Pos().y, static_cast<int>(added->Owner()));
            // The stored owner must match the place that holds the object: RemoveOwnCnst searches
            // m_ownCnsts for a neutral one and asks the named player for any other. With an absent
            // owner's number left in, it could not be removed.
            added->SetOwner(PID_NEUTRAL);
        }
    }
    if (owner) {
        owner->AddCnst(std::move(cnst), updateFog);
    } else {
        m_ownCnsts.push_front(std::move(cnst));
    }
    OccupyCoverCells(added);
    return added;
}

iCastle* iGameWorld::AddCastle(std::unique_ptr<iCastle> castle, bool updateFog) {
    if (!castle) return nullptr;
    if (!CheckPlaced(castle->Pos(), "castle")) {
        // Its record gave the owner its income and its constructions' bonuses already.
        castle->SetOwner(PID_NEUTRAL);
        return nullptr;
    }
    iCastle* added = castle.get();
    iPlayer* owner = nullptr;
    if (added->Owner() != PID_NEUTRAL) {
        owner = FindPlayer(added->Owner());
        if (!owner) {
            LOG_WARN("vd", "castle at (%d,%d) names owner %d, who is not in the game; kept as neutral", added->Pos().x,
                     added->Pos().y, static_cast<int>(added->Owner()));
            // The same rule as in AddOwnCnst: m_castles holds the castles without an owner, and
            // RemoveCastle searches nowhere else.
            added->SetOwner(PID_NEUTRAL);
        }
    }
    if (owner) {
        bool result = false;
        owner->AddCastle(std::move(castle), result, updateFog);
    } else {
        m_castles.push_front(std::move(castle));
    }
    // A hero standing there (one a saved game left in its town) keeps its cell and is
    // inside already: the town's constructions gave it what they give on the way in.
    ForEachCoverCell(*added, [this, added](int x, int y) {
        iBaseMapObject*& cell = m_cellObjects.GetAt(x, y);
        if (auto* hero = dynamic_cast<iHero*>(cell)) {
            hero->SetLocationQuietly(added);
        } else {
            cell = added;
        }
    });
    return added;
}

void iGameWorld::RemoveVisCnst(iVisCnst* cnst) {
    std::unique_ptr<iVisCnst> removed = Unlink(m_visCnsts, cnst);
    if (!removed) {
        if (cnst) LOG_WARN("vd", "visitable at (%d,%d) is not in the world", cnst->Pos().x, cnst->Pos().y);
        return;
    }
    // The walk needs the position and prototype, so removed keeps the visitable alive until the
    // method returns.
    ReleaseCoverCells(removed.get());
}

void iGameWorld::RemoveOwnCnst(iOwnCnst* cnst) {
    if (!cnst) return;
    std::unique_ptr<iOwnCnst> removed;
    // Owner() decides where the object is looked for, so it must still name the holder. An owner
    // missing from the game leaves removed null and ends in the warning.
    if (cnst->Owner() == PID_NEUTRAL) {
        removed = Unlink(m_ownCnsts, cnst);
    } else if (iPlayer* owner = FindPlayer(cnst->Owner())) {
        removed = owner->RemoveCnst(cnst);
        // Comes after RemoveCnst, so the update works on a player who no longer has the
        // construction.
        if (removed) owner->UpdateFogMap(false);
    }
    if (!removed) {
        LOG_WARN("vd", "ownerable at (%d,%d) is not in the world", cnst->Pos().x, cnst->Pos().y);
        return;
    }
    ReleaseCoverCells(removed.get());
}

std::unique_ptr<iCastle> iGameWorld::RemoveCastle(iCastle* castle) {
    // Only ownership changes hands: cover cells and heroes' locations still point at the castle,
    // so the caller has to keep it alive or replace those pointers.
    std::unique_ptr<iCastle> removed = Unlink(m_castles, castle);
    if (!removed && castle)
        LOG_WARN("vd", "castle at (%d,%d) is not among the neutral castles", castle->Pos().x, castle->Pos().y);
    return removed;
}

std::unique_ptr<iOwnCnst> iGameWorld::TakeOwnCnst(iOwnCnst* cnst) {
    // As with RemoveCastle, the grid keeps its pointers, so the caller must not simply drop the
    // result.
    std::unique_ptr<iOwnCnst> taken = Unlink(m_ownCnsts, cnst);
    if (!taken && cnst)
        LOG_WARN("vd", "ownerable at (%d,%d) is not among the unowned ones", cnst->Pos().x, cnst->Pos().y);
    return taken;
}

// ---- Other objects ---------------------------------------------------------------------------

iShip* iGameWorld::AddShip(std::unique_ptr<iShip> ship) {
    if (!ship || !CheckPlaced(ship->Pos(), "ship")) return nullptr;
    iShip* added = ship.get();
    m_ships.push_front(std::move(ship));
    // The game is told once the list owns the ship, before this method enters it in the grid or
    // links a hero to it.
    Game().OnAddShip(added);
    iBaseMapObject*& cell = m_cellObjects.GetAt(added->Pos().x, added->Pos().y);
    // A game saved with a hero at sea lists the hero before its ship: the ship finds
    // its sailor standing on its cell.
    if (auto* hero = dynamic_cast<iHero*>(cell); hero && added->Attach(hero)) return added;
    cell = added;
    return added;
}

void iGameWorld::RemoveShip(iShip* ship) {
    std::unique_ptr<iShip> removed = Unlink(m_ships, ship);
    if (!removed) {
        if (ship) LOG_WARN("vd", "ship at (%d,%d) is not in the world", ship->Pos().x, ship->Pos().y);
        return;
    }
    const iPoint& pos = removed->Pos();
    if (m_cellObjects.IsValidPos(pos.x, pos.y) && m_cellObjects.GetAt(pos.x, pos.y) == removed.get())
        m_cellObjects.GetAt(pos.x, pos.y) = nullptr;
    // Breaks the link before the ship is freed on return, so a hero aboard does not keep a pointer
    // to it.
    removed->Detach();
}

void iGameWorld::SetShipPos(iShip* ship, const iPoint& pos) {
    if (!ship || !CheckPlaced(pos, "ship position")) return;
    // Writes only the new cell. ClearShipPos empties the old one, and it reads the ship's own
    // position, so it has to run before that position changes.
    m_cellObjects.GetAt(pos.x, pos.y) = ship;
}

void iGameWorld::ClearShipPos(iShip* ship) {
    if (!ship) return;
    const iPoint& pos = ship->Pos();
    if (m_cellObjects.IsValidPos(pos.x, pos.y) && m_cellObjects.GetAt(pos.x, pos.y) == ship)
        m_cellObjects.GetAt(pos.x, pos.y) = nullptr;
}

iMapItem* iGameWorld::AddMapItem(std::unique_ptr<iMapItem> item) {
    if (!item || !CheckPlaced(item->Pos(), "map item")) return nullptr;
    iMapItem* added = item.get();
    m_mapItems.push_front(std::move(item));
    // A cell holds one pointer, so an object placed here later replaces the item in the grid while
    // the item stays in its list.
    m_cellObjects.GetAt(added->Pos().x, added->Pos().y) = added;
    return added;
}

iMapGuard* iGameWorld::AddMapGuard(std::unique_ptr<iMapGuard> guard) {
    if (!guard || !CheckPlaced(guard->Pos(), "guard")) return nullptr;
    iMapGuard* added = guard.get();
    m_mapGuards.push_front(std::move(guard));
    m_cellObjects.GetAt(added->Pos().x, added->Pos().y) = added;
    return added;
}

void iGameWorld::RemoveMapItem(iMapItem* item) {
    std::unique_ptr<iMapItem> removed = Unlink(m_mapItems, item);
    if (!removed) {
        if (item) LOG_WARN("vd", "map item at (%d,%d) is not in the world", item->Pos().x, item->Pos().y);
        return;
    }
    const iPoint& pos = removed->Pos();
    // The comparison protects an object that has taken the cell since, such as a hero standing
    // there.
    if (m_cellObjects.IsValidPos(pos.x, pos.y) && m_cellObjects.GetAt(pos.x, pos.y) == removed.get())
        m_cellObjects.GetAt(pos.x, pos.y) = nullptr;
}

void iGameWorld::RemoveMapGuard(iMapGuard* guard) {
    // The guard is freed when removed goes out of scope; for one not found, TakeMapGuard has
    // already logged the warning.
    std::unique_ptr<iMapGuard> removed = TakeMapGuard(guard);
}

std::unique_ptr<iMapGuard> iGameWorld::TakeMapGuard(iMapGuard* guard) {
    std::unique_ptr<iMapGuard> taken = Unlink(m_mapGuards, guard);
    if (!taken) {
        if (guard) LOG_WARN("vd", "guard at (%d,%d) is not in the world", guard->Pos().x, guard->Pos().y);
        return nullptr;
    }
    const iPoint& pos = taken->Pos();
    // The cell is cleared before the handover, so the caller may free the guard at once without
    // leaving its pointer here.
    if (m_cellObjects.IsValidPos(pos.x, pos.y) && m_cellObjects.GetAt(pos.x, pos.y) == taken.get())
        m_cellObjects.GetAt(pos.x, pos.y) = nullptr;
    return taken;
}

iMapEvent* iGameWorld::AddMapEvent(std::unique_ptr<iMapEvent> event) {
    if (!event || !CheckPlaced(event->Pos(), "map event")) return nullptr;
    // Events get no grid entry, so they do not hide the object on their cell; FindMapEvent finds
    // them by position in this list.
    m_mapEvents.push_front(std::move(event));
    return m_mapEvents.front().get();
}

iMapMarker* iGameWorld::AddMapMarker(std::unique_ptr<iMapMarker> marker) {
    if (!marker || !CheckPlaced(marker->Pos(), "map marker")) return nullptr;
    m_mapMarkers.push_front(std::move(marker));
    return m_mapMarkers.front().get();
}

void iGameWorld::RemoveMapEvent(iMapEvent* event) {
    if (!event || event->IsReusable()) return;
    // Unlink returns a temporary owner, so a found event is freed at the end of the condition. The
    // warning reads only an event that was not found.
    if (!Unlink(m_mapEvents, event))
        LOG_WARN("vd", "map event at (%d,%d) is not in the world", event->Pos().x, event->Pos().y);
}

iMapEvent* iGameWorld::FindMapEvent(const iPoint& pos, PLAYER_ID player) const {
    // The list is newest first, so of two events at (4, 7) the one added last decides, even when
    // only the older one is meant for the player.
    for (const auto& event : m_mapEvents) {
        if (event->Pos() != pos) continue;
        return player == PID_NEUTRAL || event->IsMeantFor(player) ? event.get() : nullptr;
    }
    return nullptr;
}

void iGameWorld::RemoveMapObject(iBaseMapObject* object) {
    // A null object fails each dynamic_cast and reaches the update below unharmed. After a match
    // the object may already be freed, so it must not be used again.
    if (auto* item = dynamic_cast<iMapItem*>(object)) {
        RemoveMapItem(item);
    } else if (auto* guard = dynamic_cast<iMapGuard*>(object)) {
        RemoveMapGuard(guard);
    } else if (auto* vis = dynamic_cast<iVisCnst*>(object)) {
        RemoveVisCnst(vis);
    } else if (auto* own = dynamic_cast<iOwnCnst*>(object)) {
        RemoveOwnCnst(own);
    }
    if (m_pCurPlayer) m_pCurPlayer->UpdateVisItems();
}

// ---- Ending ----------------------------------------------------------------------------------

void iGameWorld::ReturnHeroesToPool(iPlayer& player) {
    // The heroes are taken out of the player first, so the loop owns them and passes each one on;
    // the pool may keep or free it.
    for (std::unique_ptr<iHero>& hero : player.TakeAllHeroes()) {
        hero->Deinit(false);
        PutToPool(std::move(hero));
    }
}

void iGameWorld::CleanupGameWorld() {
    // The grids hold plain pointers and go before the objects they point at. With empty lists the
    // loops below do nothing, so the destructor can call this after an earlier cleanup.
    Cleanup();
    m_passMap.Cleanup();
    m_cellObjects.Cleanup();

    // No hero goes back to the pool pointing at a ship or a construction about to be
    // freed.
    for (const auto& ship : m_ships) ship->Detach();
    for (const auto& player : m_players) ReturnHeroesToPool(*player);

    m_visCnsts.clear();
    m_ownCnsts.clear();
    m_castles.clear();
    m_ships.clear();
    m_mapItems.clear();
    m_mapGuards.clear();
    m_mapEvents.clear();
    m_mapMarkers.clear();
    // All players are still alive while each one's castles and ownerables are freed; m_players is
    // emptied only afterwards.
    for (const auto& player : m_players) player->ClearConstructions();
    m_players.clear();

    m_textMgr.Clear();
    m_timeEvents.Cleanup();
    m_pForcedWeek.reset();
    // A map without an ultimate artifact must not find the last game's.
    m_ultimatePos = cInvalidPoint;
    m_ultimateRadius = -1;
    // Both pointed at players of the list just emptied. The day, the map's names and the win and
    // lose conditions are not reset here and keep their values until they are set again.
    m_pCurPlayer = nullptr;
    m_pActPlayer = nullptr;
}

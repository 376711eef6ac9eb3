// A player's sight: its fog refreshed from what its heroes, castles and ownerables
// scout, the map objects it sees with those newly seen and lost, and its pass map.
#include <algorithm>
#include <cstdint>
#include <list>

#include "catalogue/CastleProtos.h"
#include "catalogue/CnstProtos.h"
#include "core/MapDesc.h"
#include "game/Game.h"
#include "objects/Castle.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "world/FogCircle.h"
#include "world/GameMap.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

// The address serves as the sort key. An object has the same key in the old and the new set, which
// is what lets UpdateVisItems merge them, and a key can be compared without touching the object.
uintptr_t KeyOf(const iBaseMapObject* object) {
    return reinterpret_cast<uintptr_t>(object);
}

void Add(iPlayer::VisItems& set, iBaseMapObject* object) {
    set.Insert(object, KeyOf(object));
}

// A radius large enough to cover the biggest map from its corner.
constexpr int32_t kWholeMapRadius = 512;

}  // namespace

// The steps depend on each other: the fog is reset, the circles of heroes, constructions and
// castles are opened again, and only then are the visible objects worked out, since they are read
// from the fog. The game is told last, when fog and sets already agree.
void iPlayer::UpdateFogMap(bool all) {
    std::list<FogCircle> changes;
    m_fogMap.ResetFog(changes, m_spareFogCircles);
    const auto discover = [&](const iPoint& pos, int32_t radius) {
        // A circle is reported only when DiscoverMap returns true for it. The list node comes by
        // way of the spare list.
        if (m_fogMap.DiscoverMap(pos.x, pos.y, radius, false))
            AppendCircle(changes, m_spareFogCircles, {pos.x, pos.y, radius});
    };
    for (const auto& hero : m_heroes) discover(hero->Pos(), hero->Scouting());
    // A construction without a prototype scouts with radius 0.
    for (const auto& cnst : m_cnsts) discover(cnst->Pos(), cnst->Proto() ? cnst->Proto()->Scouting() : 0);
    for (const auto& castle : m_castles) discover(castle->Pos(), castle->Scouting());
    UpdateVisItems();
    // Marked even when no object came or went, because newly uncovered ground alone changes the
    // pass map. The rebuild itself waits for UpdatePassMap.
    m_bPassMapDirty = true;
    Game().OnPlayerFogMapUpdated(this, changes, all);
    // The nodes go back to the spare list by splicing, without copying. This empties the list, so
    // it must follow the call that reads it.
    m_spareFogCircles.splice(m_spareFogCircles.end(), changes);
}

// Builds the set of seen objects from nothing, then compares it with the one kept from the last
// call to find what is new and what is lost. The result is 0 on every path.
int32_t iPlayer::UpdateVisItems() {
    const iGameWorld& world = Game().World();
    const auto discovered = [this](const iPoint& pos) { return !m_fogMap.IsInvisible(pos); };
    // The stricter of the two tests, used for whatever moves. Things that stand still need only
    // have been discovered, so they remain in the set after sight of them is gone.
    const auto inSight = [this](const iPoint& pos) { return !m_fogMap.IsHidden(pos); };

    VisItems seen;
    for (const auto& item : world.MapItems())
        if (discovered(item->Pos())) Add(seen, item.get());
    for (const auto& guard : world.MapGuards())
        if (discovered(guard->Pos())) Add(seen, guard.get());
    for (const auto& cnst : world.VisCnsts())
        if (discovered(cnst->Pos())) Add(seen, cnst.get());
    // A sailing hero is seen only in sight; an empty ship stays where it was found.
    for (const auto& ship : world.Ships())
        if (ship->IsOccupied() ? inSight(ship->Pos()) : discovered(ship->Pos())) Add(seen, ship.get());
    for (const auto& cnst : world.OwnCnsts())
        if (discovered(cnst->Pos())) Add(seen, cnst.get());
    for (const auto& castle : world.Castles()) {
        const iCastleT* proto = castle->Proto();
        // Without a prototype there are no cover cells to test, so such a castle stays unseen.
        if (!proto) continue;
        const iPoint& pos = castle->Pos();
        // An unowned castle is seen as soon as one cell it covers is discovered: at (10, 7), a
        // cover offset of (-1, 0) tests cell (9, 7). An empty cover list gives false.
        const bool any = std::any_of(proto->CoverCells().begin(), proto->CoverCells().end(), [&](const auto& cover) {
            return discovered(iPoint(pos.x + cover.ox, pos.y + cover.oy));
        });
        if (any) Add(seen, castle.get());
    }
    for (const auto& player : world.Players()) {
        for (const auto& cnst : player->Ownerables())
            if (discovered(cnst->Pos())) Add(seen, cnst.get());
        // An owned castle is judged by its own position alone, not by its cover cells.
        for (const auto& castle : player->Castles())
            if (discovered(castle->Pos())) Add(seen, castle.get());
        for (const auto& hero : player->Heroes())
            if (inSight(hero->Pos())) Add(seen, hero.get());
    }

    // One merge of the two sorted sets.
    m_newVisItems.RemoveAll();
    // Changes from an earlier call that nobody has read are dropped here; the two sets describe
    // the latest comparison only.
    m_lostVisItems.RemoveAll();
    size_t i = 0;
    size_t j = 0;
    // With seen keys 10, 30 and old keys 10, 20: 10 is in both and passes silently, 20 is the
    // smaller of the next pair and is lost, then the old set is used up and 30 is new. The end
    // tests come first in each condition so that no key is read past its set.
    while (i < seen.Size() || j < m_visItems.Size()) {
        if (j == m_visItems.Size() || (i < seen.Size() && seen.Key(i) < m_visItems.Key(j))) {
            m_newVisItems.Insert(seen.Value(i), seen.Key(i));
            ++i;
        } else if (i == seen.Size() || m_visItems.Key(j) < seen.Key(i)) {
            // The old pointer is only copied, not followed, since its object may no longer exist.
            m_lostVisItems.Insert(m_visItems.Value(j), m_visItems.Key(j));
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    m_visItems = std::move(seen);
    if (!m_newVisItems.IsEmpty() || !m_lostVisItems.IsEmpty()) m_bPassMapDirty = true;
    return 0;
}

// The set of seen objects itself stays, so objects already reported do not count as new at the
// next comparison.
void iPlayer::ResetVistItemChanges() {
    m_newVisItems.RemoveAll();
    m_lostVisItems.RemoveAll();
}

// Losing sight of something counts as much as finding it.
bool iPlayer::NeedStopHero() const {
    return !m_newVisItems.IsEmpty() || !m_lostVisItems.IsEmpty();
}

bool iPlayer::EncounteredHero() const {
    // The heroes in play are looked up in the set: an entry may name an object gone
    // since the set was filled, which must not be followed.
    for (const auto& player : Game().World().Players())
        for (const auto& hero : player->Heroes())
            if (m_newVisItems.Contains(KeyOf(hero.get()))) return true;
    return false;
}

// Opens the fog only. The visible objects, the dirty mark and the report to the game are left to
// UpdateFogMap.
void iPlayer::DiscoverFullMap() {
    m_fogMap.DiscoverMap(0, 0, kWholeMapRadius, false);
}

void iPlayer::UpdatePassMap() {
    // Beyond 100 a bonus would turn costs into the marks below 1; below 0 it would
    // overflow them.
    const int32_t bonus = m_pCurHero ? std::clamp(m_pCurHero->MoveCostBonus(), 0, 100) : 0;
    // A map cut for another hero's pathfinding would price this hero's routes wrong.
    if (!m_bPassMapDirty && bonus == m_passMapBonus) return;
    m_bPassMapDirty = false;
    m_passMapBonus = bonus;
    const iGameWorld& world = Game().World();
    const iMapT<signed char>& source = world.PassMap();
    // Each rebuild starts again from the world's costs, so a bonus is not taken off a cost that
    // was already reduced.
    if (!m_passMap.Init(source)) m_passMap.Cleanup();
    const iMapT<iBaseMapObject*>& objects = world.CellObjects();
    const int32_t dirtCost = SURF_MOVE_COST[SURF_DIRT];
    for (int32_t y = 0; y < m_passMap.GetHeight(); ++y) {
        for (int32_t x = 0; x < m_passMap.GetWidth(); ++x) {
            signed char& value = m_passMap.GetAt(x, y);
            const iPoint cell(x, y);
            // Tested before the object, so that an object on undiscovered ground does not show
            // through in the pass map.
            if (m_fogMap.IsInvisible(cell)) {
                value = PASS_UNDISCOVERED;
                continue;
            }
            const iBaseMapObject* object = objects.IsValidPos(x, y) ? objects.GetAt(x, y) : nullptr;
            // An object can be entered in cells other than its own position; only the position
            // becomes PASS_OBJECT, and the others keep their cost.
            if (object && object->Pos() == cell) {
                value = PASS_OBJECT;
                continue;
            }
            // The bonus removes a percentage of what a cost has above dirt. With a dirt cost of
            // 10, a cost of 30 and a bonus of 50 give 30 - 50 * 20 / 100 = 20, and a bonus of 100
            // gives 10. Costs at or below dirt stay as they are.
            if (bonus != 0 && value > dirtCost)
                value = static_cast<signed char>(value - bonus * (value - dirtCost) / 100);
        }
    }
    // Reached only after a rebuild; the early return above reports nothing.
    Game().OnPassMapUpdated(this);
}

// Prices the map for a hero without selecting it: the member is swapped directly, so SetCurHero
// does not run, and is put back afterwards. The map stays priced for that hero until UpdatePassMap
// finds a different bonus or a dirty mark.
void iPlayer::UpdatePassMapFor(iHero* hero) {
    iHero* current = m_pCurHero;
    m_pCurHero = hero;
    UpdatePassMap();
    m_pCurHero = current;
}

void iPlayer::UpdatePassMapLocNearShip(const iPoint& cell) {
    if (!m_passMap.IsValidPos(cell.x, cell.y)) return;
    signed char& value = m_passMap.GetAt(cell.x, cell.y);
    // Changes this one cell in the player's own copy, and only if it is shore. The next rebuild
    // copies the world's costs again and undoes it.
    if (value == PASS_SHORE) value = static_cast<signed char>(SURF_MOVE_COST[SURF_SAND]);
}

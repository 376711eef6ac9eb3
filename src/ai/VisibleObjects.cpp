/*
 * Lists the map objects in a player's sight by walking the world's lists and each player's own,
 * keeping those whose address is in the seen set, then sorting by cell. Collect does the filtering
 * and OrderedVisItems fixes the order of the lists.
 */
#include "ai/VisibleObjects.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "game/Game.h"
#include "objects/Castle.h"
#include "objects/MapGuard.h"
#include "objects/MapItem.h"
#include "objects/OwnCnst.h"
#include "objects/Ship.h"
#include "objects/VisCnst.h"
#include "world/GameWorld.h"
#include "world/Hero.h"
#include "world/Player.h"

namespace {

template <class List>
void Collect(const List& list, const iPlayer::VisItems& seen, iVisObjects& out) {
    // The address serves only as a key, and the pointer stored comes from the live list, not from
    // the set.
    for (const auto& object : list)
        if (seen.Contains(reinterpret_cast<uintptr_t>(object.get()))) out.push_back(object.get());
}

}  // namespace

iVisObjects OrderedVisItems(const iPlayer& player) {
    const iGameWorld& world = Game().World();
    const iPlayer::VisItems& seen = player.VisItemsNow();
    iVisObjects out;
    out.reserve(seen.Size());
    // The lists in the order the sight walks them.
    Collect(world.MapItems(), seen, out);
    Collect(world.MapGuards(), seen, out);
    Collect(world.VisCnsts(), seen, out);
    Collect(world.Ships(), seen, out);
    Collect(world.OwnCnsts(), seen, out);
    Collect(world.Castles(), seen, out);
    for (const auto& other : world.Players()) {
        Collect(other->Ownerables(), seen, out);
        Collect(other->Castles(), seen, out);
        Collect(other->Heroes(), seen, out);
    }
    // The sort must be stable, because objects of one cell compare equal and keep their collection
    // order. Cell (9,1) comes before (0,2).
    std::stable_sort(out.begin(), out.end(), [](const iBaseMapObject* a, const iBaseMapObject* b) {
        const iPoint& p = a->Pos();
        const iPoint& q = b->Pos();
        return p.y != q.y ? p.y < q.y : p.x < q.x;
    });
    return out;
}

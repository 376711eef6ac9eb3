// The map objects a player sees, in an order the world fixes: by cell, row by row, and
// objects of one cell (a hero on a construction, a hero in its ship) in the order the
// sight walks the world's lists. The sight keys its set by address, which differs from
// one run to the next; every choice of the computer that breaks ties by order reads
// this list instead, so one seed always plays one game.
//
// Only objects still in the world are listed: the set may name an object gone since it
// was filled, and such an entry is looked up, never followed.
#pragma once

#include <vector>

class iBaseMapObject;
class iPlayer;

using iVisObjects = std::vector<iBaseMapObject*>;

iVisObjects OrderedVisItems(const iPlayer& player);

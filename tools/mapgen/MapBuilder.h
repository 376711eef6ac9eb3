// Builds the world of a map plan in the game object's world, through the factories
// the map reader uses (so each object resolves its prototype, creature and names the
// way a load will), and checks that every object finds free ground of its kind: land
// for what stands on land, open water for ships, no two objects on one cell.
#pragma once

#include <string>

#include "MapPlan.h"

namespace mapgen {

// Empties the world and builds the plan in it. False, with the reason in error, when
// the plan does not fit: a cell outside the map or of the wrong ground, a cell taken
// twice, an object its factory refuses.
bool BuildWorld(const MapPlan& plan, std::string& error);

// The world back to empty, its heroes back to the pool.
void ClearWorld();

}  // namespace mapgen

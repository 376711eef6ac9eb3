// Every descriptor table: the game data that is not a prototype object, one row per
// value of an enumeration. The tables exist with empty rows from program start; the
// game-data readers fill them once per run and everything else reads them by index.
#pragma once

#include "common/CastleDesc.h"
#include "common/CreatureDesc.h"
#include "common/HeroDesc.h"
#include "common/MapDesc.h"
#include "common/MineralSet.h"
#include "common/ShipDesc.h"
#include "common/SoundDesc.h"
#include "common/SpellDesc.h"

// Every filled table back to its state at program start. For tests: the game itself
// never refills a table.
void ResetDescriptorTables();

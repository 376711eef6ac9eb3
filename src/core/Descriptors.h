// Every descriptor table: the game data that is not a prototype object, one row per
// value of an enumeration. The tables exist with empty rows from program start; the
// game-data readers fill them once per run and everything else reads them by index.
#pragma once

#include "core/CastleDesc.h"
#include "core/CreatureDesc.h"
#include "core/HeroDesc.h"
#include "core/MapDesc.h"
#include "core/MineralSet.h"
#include "core/ShipDesc.h"
#include "core/SoundDesc.h"
#include "core/SpellDesc.h"

// Every filled table back to its state at program start. For tests: the game itself
// never refills a table.
void ResetDescriptorTables();

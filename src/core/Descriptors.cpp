/*
 * Blanks the descriptor tables through their own reset functions; a new table needs its call here.
 */
#include "core/Descriptors.h"

void ResetDescriptorTables() {
    ResetCreatureDescriptors();
    ResetSpellDescriptors();
    ResetCastleDescriptors();
    ResetShipDescriptors();
    ResetHeroDescriptors();
    ResetInitialResources();
    ResetMapDescriptors();
    ResetSoundLists();
}

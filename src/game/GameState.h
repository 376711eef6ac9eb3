// The whole game state of a run in one reset: what the game-data files and the games
// fill, put back as at program start. Tests begin and end with it instead of resetting
// managers one by one.
#pragma once

// Closes every open dialog (without firing its callbacks), clears the game object (its
// world and flags; an installed test game is cleaned up too), the descriptor tables,
// the item manager (every prototype and the hero pool), the sprite catalogue with the
// hero flag offsets and the creature animation cache built from it, the tutorial
// flags, and puts the game generator back to 1. Settings, texts, the device, the audio service and the engine's
// caches belong to the run's set-up, not to the game, and stay.
void ResetGameState();

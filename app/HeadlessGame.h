// The headless game run: a map or saved game loaded through the game's own loading,
// played for a number of days with nobody at the screen (human players end their turn
// at once, computer players take theirs, every dialog is closed unanswered, battles
// are fought by the automatic driver), then saved through the game's own saving. One
// line per day tells the day, the week, the players still playing, their heroes and
// castles, and the resources of the player whose turn it is. The same map, seed and
// arguments always give the same game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {
class ManualClock;
}

struct HeadlessGameOptions {
    std::string map;    // a map (.hmx, a new game) or a saved game (.hsx)
    int days = 1;       // days to play; 0 loads and saves
    std::string save;   // where the game is saved afterwards; empty for nowhere
    uint32_t seed = 1;  // the game generator's seed, never 0 (which would take the clock's)
    // Each day's line also gives the bytes the heap holds live and the number of objects
    // on the map (for the memory checks: a new month may bring new guards).
    bool reportMemory = false;
};

// Reads the option at argv[i] (and its value, moving i past it) into the options; false
// when argv[i] is not one of the game run's options. A bad value gives false with
// error set; an unknown option gives false with error empty.
bool ParseHeadlessGameOption(int argc, char** argv, int& i, HeadlessGameOptions& options, std::string& error);

// Plays the run once the start-up has reached the main menu. 0 when the game was
// loaded, played and saved; 1, with the reason logged as an error, otherwise.
int RunHeadlessGame(const HeadlessGameOptions& options, platform::ManualClock& clock);

// The heap's live bytes, as the allocator counts them (the sanitizer's allocator in a
// sanitizer build).
size_t LiveHeapBytes();

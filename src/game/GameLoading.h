// A game's loading and saving as a run without screens drives them: the headless game
// run and the tests of the whole flow. Everything goes through the game object's own
// path (iGame::OpenLoading, iGame::SaveTo); this only plays the engine's frames that
// the loading dialog and the scene change need, on virtual time.
//
//   platform::ManualClock clock;
//   engine::Scheduler::Instance().SetClock(&clock);
//   if (!RunGameLoading(L"maps/rb.hmx", true, clock)) return 1;   // a new game
//   ... play ...
//   if (!Game().SaveTo(L"/tmp/out.hsx")) return 1;
//   if (!RunGameLoading(L"/tmp/out.hsx", false, clock)) return 1; // a saved game
#pragma once

#include "core/WideString.h"

namespace platform {
class ManualClock;
}

// Frames of this length are played while a game loads.
constexpr double kLoadingFrameSeconds = 1.0 / 60.0;
// Enough for the longest first load of a run (about 40 tasks at 0.1 s) many times over.
constexpr int kLoadingFrameLimit = 60 * 60;

// Loads the map (newGame: a new game from it) or the saved game at the path through the
// loading dialog, then steps the engine's director one frame of kLoadingFrameSeconds at
// a time, moving the clock the scheduler reads, until the dialog has run its queue and
// closed and the world screen has started the game. True when the game has started.
// False, logged in "vd", when the header cannot be read, the world does not load, or
// the game has not started within frameLimit frames.
bool RunGameLoading(const iWideString& path, bool newGame, platform::ManualClock& clock,
                    int frameLimit = kLoadingFrameLimit);

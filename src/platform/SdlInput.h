// The window's input events handed to the engine: SDL's events of a desktop window
// become calls of the director's dispatchers. Positions are scaled from the window's
// size to the design resolution.
// - Keys go to the keyboard dispatcher as the engine's key codes and modifier bits; a
//   held key's repeats are not presses of their own. Pressing or releasing a modifier
//   key reports the new modifier bits. Escape is the back key, and only that.
// - The left, right and other (middle, side) buttons, moves and drags by held button,
//   the wheel (10 points a notch, at the cursor) and the cursor entering and leaving
//   the window go to the mouse dispatcher. SDL's mouse events made from touches are
//   dropped: the touches come themselves.
// - Fingers go to the touch dispatcher.
// Closing the window (its close button, or the desktop's quit) ends the run.
#pragma once

#include <SDL.h>

namespace platform {

enum class SdlEventOutcome { kNone, kClose, kResized };

// The window's size in SDL's units; a resize reports the new one in the event.
SdlEventOutcome HandleSdlEvent(const SDL_Event& event, int windowWidth, int windowHeight);

// The engine's key code of an SDL key (-1 for a key it has none for), and the
// engine's modifier bits of SDL's.
int EngineKeyCode(SDL_Keycode key);
int EngineModifiers(Uint16 mod);

}  // namespace platform

// How the readers preload the sounds they read: the sound-effects manager installs
// its preload here, so that the sound tables need no audio. Without one a preload does
// nothing.
#pragma once

#include <functional>

#include "common/WideString.h"

using SoundPreloader = std::function<void(const iWideString& name)>;

// Installs the preload (an empty one removes it) and returns the one it replaces.
SoundPreloader SetSoundPreloader(SoundPreloader preloader);

// Preloads one sound by its bare name.
void PreloadSound(const iWideString& name);

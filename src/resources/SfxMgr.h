// Sound effects: each a file "sounds/<name>.mp3" played through the engine's audio
// service, at the effects volume, with random variants of a sound drawn from the
// sound generator gRand.
#pragma once

#include <cstdint>

#include "core/WideString.h"

// The engine's id of one playing effect; kNoSound for none.
using SoundId = uint32_t;
inline constexpr SoundId kNoSound = 0xFFFFFFFFu;

class iSfxMgr {
public:
    void preloadSound(const iWideString& name);
    // An empty name plays nothing and answers kNoSound.
    SoundId playSound(const iWideString& name, bool loop);
    // The name followed by a variant number below n drawn from gRand; 0 with no draw
    // when n is 0.
    iWideString constructRandomSound(const iWideString& name, uint32_t n);
    SoundId playRandomSound(const iWideString& name, uint32_t n, bool loop);
    // Sets one effect to level x the effects volume.
    void setVolume(SoundId id, float level);
    void stopSound(SoundId id);

    // The effects volume (0 to 1): the audio service's, which the settings set; effects
    // that already play keep theirs.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;
};

extern iSfxMgr gSfxMgr;

// The volume of one playing effect, carried out by the host; nothing happens when the
// host has no such method.
void setEffectVolume(SoundId id, float volume);
// -1 when the host has no such method.
float getEffectVolume(SoundId id);

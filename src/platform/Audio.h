// The engine's audio service: one background music track and any number of sound
// effects, each effect known by an id. Paths are resource paths ("sounds/x.mp3");
// the backend resolves them. The service runs on the SDL2_mixer backend, in the run
// mode of the moment it is made, unless a test installs another (AudioRecordingBackend).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

using EffectId = uint32_t;
inline constexpr EffectId kNoEffect = 0xFFFFFFFFu;

// The sample format of the game's effects and music (tools/soundgen writes it), which
// the mixer plays in: an effect in it is held as it is, not converted at load.
inline constexpr int kSoundRate = 22050;
inline constexpr int kSoundChannels = 1;
inline constexpr int kSoundBits = 16;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // The new track replaces whatever played before.
    virtual void PlayBackgroundMusic(const std::string& path, bool loop) = 0;
    // Loads a track ahead of its first play, so that play does not wait for the file.
    virtual void PreloadBackgroundMusic(const std::string& path) = 0;
    virtual void StopBackgroundMusic() = 0;
    // The track keeps its place while paused (the application in the background).
    virtual void PauseBackgroundMusic() = 0;
    virtual void ResumeBackgroundMusic() = 0;
    // False while paused.
    virtual bool IsBackgroundMusicPlaying() = 0;
    virtual void SetBackgroundMusicVolume(float volume) = 0;
    virtual float GetBackgroundMusicVolume() = 0;

    virtual void PreloadEffect(const std::string& path) = 0;
    virtual void UnloadEffect(const std::string& path) = 0;
    // Never kNoEffect: a sound that cannot be played still gets an id, and plays as
    // silence.
    virtual EffectId PlayEffect(const std::string& path, bool loop) = 0;
    virtual void PauseEffect(EffectId id) = 0;
    virtual void ResumeEffect(EffectId id) = 0;
    virtual void StopEffect(EffectId id) = 0;
    virtual void StopAllEffects() = 0;
    virtual bool IsEffectPlaying(EffectId id) = 0;
    // The volume new effects start at.
    virtual void SetEffectsVolume(float volume) = 0;
    virtual float GetEffectsVolume() = 0;
    // The volume of one playing effect; unknown ids are ignored, and read as -1.
    virtual void SetEffectVolume(EffectId id, float volume) = 0;
    virtual float GetEffectVolume(EffectId id) = 0;
};

// The service's backend, made on first use (the mixer backend, opened in the current
// run mode) unless one was installed.
AudioBackend& GetAudio();
// Replaces the backend (the previous one is closed); nullptr goes back to making the
// mixer backend on next use.
void SetAudioBackend(std::unique_ptr<AudioBackend> backend);
// Closes the backend, if any (end of the run).
void ShutdownAudio();

// The file to play for a resource path: the path itself when it exists; for a ".mp3"
// name that does not, the same name with ".wav", then ".ogg". Empty when none exists.
std::string FindAudioFile(const std::string& path);

}  // namespace platform

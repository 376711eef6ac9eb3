// The audio service on SDL2_mixer, mixing in the game's sound format (kSoundRate,
// mono), so the effects are held as they are made. In a headless run it opens SDL's
// dummy driver (which plays into nothing at the real pace) directly, whatever
// SDL_AUDIODRIVER says, with a buffer so short that closing does not wait; in a
// windowed run it tries the sound device SDL picks, falls back to the dummy driver when
// none opens, and says so in the log. A file that is missing or cannot be decoded is
// reported once and plays as silence.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/Audio.h"
#include "platform/RunMode.h"

namespace platform {

class AudioMixerBackend : public AudioBackend {
public:
    explicit AudioMixerBackend(RunMode mode = RunMode::kHeadless);
    ~AudioMixerBackend() override;
    AudioMixerBackend(const AudioMixerBackend&) = delete;
    AudioMixerBackend& operator=(const AudioMixerBackend&) = delete;

    // True when a device, real or dummy, is open. Does nothing when already open.
    bool Open();
    void Close();
    bool IsOpen() const;
    // The SDL audio driver in use ("" when closed).
    std::string DriverName() const;
    struct Format {
        int rate = 0;
        int channels = 0;
        int bits = 0;
    };
    // The format the mixer plays in; all zero when closed.
    Format OutputFormat() const;
    // The sample bytes held for a loaded effect; 0 when it is not loaded or cannot play.
    size_t EffectBytes(const std::string& path) const;
    // Whether a preloaded track is held (one that cannot be played is not).
    bool HasPreloadedMusic(const std::string& path) const;

    void PlayBackgroundMusic(const std::string& path, bool loop) override;
    void PreloadBackgroundMusic(const std::string& path) override;
    void StopBackgroundMusic() override;
    void PauseBackgroundMusic() override;
    void ResumeBackgroundMusic() override;
    bool IsBackgroundMusicPlaying() override;
    void SetBackgroundMusicVolume(float volume) override;
    float GetBackgroundMusicVolume() override;

    void PreloadEffect(const std::string& path) override;
    void UnloadEffect(const std::string& path) override;
    EffectId PlayEffect(const std::string& path, bool loop) override;
    void PauseEffect(EffectId id) override;
    void ResumeEffect(EffectId id) override;
    void StopEffect(EffectId id) override;
    void StopAllEffects() override;
    bool IsEffectPlaying(EffectId id) override;
    void SetEffectsVolume(float volume) override;
    float GetEffectsVolume() override;
    void SetEffectVolume(EffectId id, float volume) override;
    float GetEffectVolume(EffectId id) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform

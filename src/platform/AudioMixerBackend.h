// The audio service on SDL2_mixer. Opening tries the sound device SDL picks; when
// none opens it falls back to SDL's dummy driver (which plays into nothing at the
// real pace) and says so in the log. A file that is missing or cannot be decoded is
// reported once and plays as silence.
#pragma once

#include <memory>
#include <string>

#include "platform/Audio.h"

namespace platform {

class AudioMixerBackend : public AudioBackend {
public:
    AudioMixerBackend();
    ~AudioMixerBackend() override;
    AudioMixerBackend(const AudioMixerBackend&) = delete;
    AudioMixerBackend& operator=(const AudioMixerBackend&) = delete;

    // True when a device, real or dummy, is open. Does nothing when already open.
    bool Open();
    void Close();
    bool IsOpen() const;
    // The SDL audio driver in use ("" when closed).
    std::string DriverName() const;

    void PlayBackgroundMusic(const std::string& path, bool loop) override;
    void StopBackgroundMusic() override;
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

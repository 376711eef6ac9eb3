// An audio backend for tests: plays nothing, keeps the state a real one would (the
// track, the playing effects and their volumes) and records every call as a line
// such as "PlayEffect sounds/a.mp3 loop -> 1" or "SetEffectVolume 1 0.5". Effect ids
// count from 1. Unlike a real backend it can be told to fail starts, answering
// kNoEffect ("-> -1"), so callers' handling of a sound that did not start is testable.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Audio.h"

namespace platform {

class AudioRecordingBackend : public AudioBackend {
public:
    void PlayBackgroundMusic(const std::string& path, bool loop) override;
    void PreloadBackgroundMusic(const std::string& path) override;
    void StopBackgroundMusic() override;
    void PauseBackgroundMusic() override;
    void ResumeBackgroundMusic() override;
    bool IsBackgroundMusicPlaying() override { return !m_music.empty() && !m_musicPaused; }
    void SetBackgroundMusicVolume(float volume) override;
    float GetBackgroundMusicVolume() override { return m_musicVolume; }

    void PreloadEffect(const std::string& path) override;
    void UnloadEffect(const std::string& path) override;
    EffectId PlayEffect(const std::string& path, bool loop) override;
    void PauseEffect(EffectId id) override;
    void ResumeEffect(EffectId id) override;
    void StopEffect(EffectId id) override;
    void StopAllEffects() override;
    bool IsEffectPlaying(EffectId id) override { return m_effects.count(id) != 0; }
    void SetEffectsVolume(float volume) override;
    float GetEffectsVolume() override { return m_effectsVolume; }
    void SetEffectVolume(EffectId id, float volume) override;
    float GetEffectVolume(EffectId id) override;

    const std::vector<std::string>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    // The path of the track playing; "" when none.
    const std::string& Music() const { return m_music; }
    bool MusicLoops() const { return m_musicLoops; }
    bool MusicPaused() const { return m_musicPaused; }
    // The path of a playing effect; "" when the id plays nothing.
    std::string EffectPath(EffectId id) const;
    // The next count effect starts fail: they play nothing and answer kNoEffect.
    void FailNextEffectStarts(int count) { m_failingStarts = count; }

private:
    struct Effect {
        std::string path;
        float volume;
        bool paused;
    };
    void Record(std::string line) { m_calls.push_back(std::move(line)); }

    std::vector<std::string> m_calls;
    std::string m_music;
    bool m_musicLoops = false;
    bool m_musicPaused = false;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    EffectId m_nextId = 1;
    int m_failingStarts = 0;
    std::map<EffectId, Effect> m_effects;
};

// Installs a recording backend into the audio service for the guard's lifetime.
class ScopedAudioRecorder {
public:
    ScopedAudioRecorder();
    ~ScopedAudioRecorder();
    ScopedAudioRecorder(const ScopedAudioRecorder&) = delete;
    ScopedAudioRecorder& operator=(const ScopedAudioRecorder&) = delete;

    AudioRecordingBackend& operator*() const { return *m_backend; }
    AudioRecordingBackend* operator->() const { return m_backend; }

private:
    AudioRecordingBackend* m_backend;
};

}  // namespace platform

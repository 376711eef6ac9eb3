/*
 * Writes each command as a line of text, then updates a small model of the music and effects that
 * tests can read; queries leave no line. Effects stay in a map by id until they are stopped, since
 * no time passes here and none ends by itself. ScopedAudioRecorder hands such a backend to the
 * audio service and keeps a pointer for the test.
 */
#include "platform/AudioRecordingBackend.h"

#include <cstdio>
#include <memory>

namespace platform {

namespace {

// Shortest text that reads back as the same float ("0.5", "0.25", "1").
std::string Number(float value) {
    // %g writes at most six significant digits, so a third is recorded as 0.333333. Its longest
    // output, such as -1.17549e-38, fits easily.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

const char* LoopWord(bool loop) {
    return loop ? "loop" : "once";
}

}  // namespace

// Replaces the track without a StopBackgroundMusic line and clears any pause.
void AudioRecordingBackend::PlayBackgroundMusic(const std::string& path, bool loop) {
    Record("PlayBackgroundMusic " + path + " " + LoopWord(loop));
    m_music = path;
    m_musicLoops = loop;
    m_musicPaused = false;
}

void AudioRecordingBackend::PreloadBackgroundMusic(const std::string& path) {
    Record("PreloadBackgroundMusic " + path);
}

void AudioRecordingBackend::StopBackgroundMusic() {
    Record("StopBackgroundMusic");
    m_music.clear();
    m_musicPaused = false;
}

void AudioRecordingBackend::PauseBackgroundMusic() {
    Record("PauseBackgroundMusic");
    // With no track the call is recorded but nothing becomes paused.
    if (!m_music.empty()) m_musicPaused = true;
}

void AudioRecordingBackend::ResumeBackgroundMusic() {
    Record("ResumeBackgroundMusic");
    m_musicPaused = false;
}

void AudioRecordingBackend::SetBackgroundMusicVolume(float volume) {
    Record("SetBackgroundMusicVolume " + Number(volume));
    // Kept as given, not clamped: 1.5 is recorded and read back as 1.5.
    m_musicVolume = volume;
}

void AudioRecordingBackend::PreloadEffect(const std::string& path) {
    Record("PreloadEffect " + path);
}

void AudioRecordingBackend::UnloadEffect(const std::string& path) {
    // Only recorded; effects already started from the path stay in the map.
    Record("UnloadEffect " + path);
}

EffectId AudioRecordingBackend::PlayEffect(const std::string& path, bool loop) {
    // A failed start uses up no id: after FailNextEffectStarts(1) the first play answers kNoEffect
    // and the next gets 1.
    if (m_failingStarts > 0) {
        --m_failingStarts;
        Record("PlayEffect " + path + " " + LoopWord(loop) + " -> -1");
        return kNoEffect;
    }
    const EffectId id = m_nextId++;
    Record("PlayEffect " + path + " " + LoopWord(loop) + " -> " + std::to_string(id));
    // Takes the effects volume of this moment; a later SetEffectsVolume does not reach it.
    m_effects[id] = {path, m_effectsVolume, false};
    return id;
}

void AudioRecordingBackend::PauseEffect(EffectId id) {
    // Recorded before the lookup, so calls with an unknown id show up too.
    Record("PauseEffect " + std::to_string(id));
    const auto it = m_effects.find(id);
    if (it != m_effects.end()) it->second.paused = true;
}

void AudioRecordingBackend::ResumeEffect(EffectId id) {
    Record("ResumeEffect " + std::to_string(id));
    const auto it = m_effects.find(id);
    if (it != m_effects.end()) it->second.paused = false;
}

void AudioRecordingBackend::StopEffect(EffectId id) {
    Record("StopEffect " + std::to_string(id));
    m_effects.erase(id);
}

void AudioRecordingBackend::StopAllEffects() {
    Record("StopAllEffects");
    // The id counter runs on, so stopped ids are not given out again.
    m_effects.clear();
}

void AudioRecordingBackend::SetEffectsVolume(float volume) {
    Record("SetEffectsVolume " + Number(volume));
    m_effectsVolume = volume;
}

void AudioRecordingBackend::SetEffectVolume(EffectId id, float volume) {
    Record("SetEffectVolume " + std::to_string(id) + " " + Number(volume));
    const auto it = m_effects.find(id);
    if (it != m_effects.end()) it->second.volume = volume;
}

float AudioRecordingBackend::GetEffectVolume(EffectId id) {
    const auto it = m_effects.find(id);
    // An unknown or stopped id answers -1, as in the mixer backend.
    return it == m_effects.end() ? -1.0f : it->second.volume;
}

std::string AudioRecordingBackend::EffectPath(EffectId id) const {
    const auto it = m_effects.find(id);
    return it == m_effects.end() ? std::string() : it->second.path;
}

ScopedAudioRecorder::ScopedAudioRecorder() {
    auto backend = std::make_unique<AudioRecordingBackend>();
    // Taken before the move, which leaves backend empty. The guard's pointer does not own the
    // recorder.
    m_backend = backend.get();
    SetAudioBackend(std::move(backend));
}

ScopedAudioRecorder::~ScopedAudioRecorder() {
    // The guard does not remember an earlier backend, so it hands over null rather than putting
    // one back.
    SetAudioBackend(nullptr);
}

}  // namespace platform

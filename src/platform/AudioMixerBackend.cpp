/*
 * Plays music and sound effects through SDL_mixer, keeping its state in Impl. Open starts SDL
 * audio, opens a device and sizes the channel table; until then the play calls make no sound. An
 * effect goes from path to cached chunk to a free channel, and its id is noted in that channel's
 * slot, which is how later calls find it again. Music is one track at a time, either owned by the
 * current slot or borrowed from the preload map. Close stops playback, frees the sounds and shuts
 * the device; volumes, the id counter and the reported paths outlive it.
 */
#include "platform/AudioMixerBackend.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/FileUtils.h"
#include "platform/Log.h"

namespace platform {

namespace {

// Both the mixer's channels and the slots of channelIds, so at most 32 effects sound at once.
constexpr int kChannels = 32;
// Sample frames per device buffer. SDL waits two buffers' time when it closes a
// device; on the dummy driver 32 frames (1 ms) make that wait nothing, at a little
// wake-up cost nobody hears.
constexpr int kDeviceFrames = 512;
constexpr int kDummyFrames = 32;

// Maps 0..1 to the mixer's 0..128, rounding to the nearest step: 0.5 gives 64, 0.3 gives 38 (from
// 38.4). The clamp matters below zero too, as the mixer takes a negative volume as a query and
// would change nothing.
int ToMixerVolume(float volume) {
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    return static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME));
}

}  // namespace

struct AudioMixerBackend::Impl {
    RunMode mode = RunMode::kHeadless;
    bool open = false;
    // True while this object holds a count on SDL's audio subsystem, which Close gives back.
    bool subsystem = false;
    std::map<std::string, Mix_Chunk*> chunks;  // by resource path; null when it cannot be played
    // Paths already warned about, effects and music together. Close keeps them, so reopening does
    // not repeat the warnings.
    std::set<std::string> reported;
    // Indexed by mixer channel. An id stays after its effect ends, until another takes the
    // channel. Empty while closed, so ChannelOf then finds nothing.
    std::vector<EffectId> channelIds;  // the effect each channel last played
    // The current track, or null. Owned here unless musicPreloaded is set.
    Mix_Music* music = nullptr;
    bool musicPreloaded = false;                       // the track playing belongs to preloadedMusic
    std::map<std::string, Mix_Music*> preloadedMusic;  // by resource path; null when it cannot be played
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    EffectId nextId = 1;

    // No format changes allowed: where a device wants another, SDL converts as it
    // plays, and the effects stay in the game's format.
    bool TryOpen(int frames) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudioDevice(kSoundRate, AUDIO_S16SYS, kSoundChannels, frames, nullptr, 0) != 0) {
            // SDL picks its driver when the subsystem starts. If the count were kept, the dummy
            // attempt would find audio already running and the new driver hint would go unread.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        subsystem = true;
        return true;
    }

    bool TryOpenDummy() {
        // Only override priority beats an SDL_AUDIODRIVER set in the environment.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const bool opened = TryOpen(kDummyFrames);
        // The hint has done its work once the subsystem is up; left in place, it would force the
        // dummy driver on a later Open that wants a real device.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        return opened;
    }

    // Warns once per path: insert tells whether the path is new, so a second failure is silent
    // even if its cause differs.
    void Report(const std::string& path, const char* what) {
        if (!reported.insert(path).second) return;
        ENGINE_LOG(logkit::LEVEL_WARN, "audio: %s: %s, playing silence", what, path.c_str());
    }

    // Returns the cached chunk, loading it on first use. A failure is cached as null, so a missing
    // file is not searched for at every play; UnloadEffect or Close drops the entry and allows
    // another try.
    Mix_Chunk* Chunk(const std::string& path) {
        const auto it = chunks.find(path);
        if (it != chunks.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        const std::string file = FindAudioFile(path);
        if (file.empty()) {
            Report(path, "sound file not found");
        } else if (!(chunk = LoadChunk(file))) {
            Report(path, (std::string("cannot decode ") + file + " (" + Mix_GetError() + ")").c_str());
        }
        chunks[path] = chunk;
        return chunk;
    }

    // Decoded from the whole file read at once: SDL's own file reader asks the system a
    // dozen times per effect, and the start preloads every creature's.
    static Mix_Chunk* LoadChunk(const std::string& file) {
        std::vector<char> bytes;
        // SDL takes the memory size as an int, so a larger file, like one that could not be read
        // here, is left to SDL's own reader.
        if (!FileUtils::Instance().ReadWholeFile(file, bytes) || bytes.size() > static_cast<size_t>(INT_MAX))
            return Mix_LoadWAV(file.c_str());
        // The 1 has the loader close the stream. Decoding finishes within the call and the chunk
        // has its own samples, so bytes may go when this returns.
        return Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    }

    // The channel whose slot holds the id, or -1. With id 7 in slot 2 the answer is 2, until a
    // later effect takes that channel. kNoEffect is turned away first because empty slots hold it
    // and would match.
    int ChannelOf(EffectId id) const {
        if (id == kNoEffect) return -1;
        const auto it = std::find(channelIds.begin(), channelIds.end(), id);
        return it == channelIds.end() ? -1 : static_cast<int>(it - channelIds.begin());
    }

    // Loads without caching; the caller owns the result, which is null on failure.
    Mix_Music* LoadMusic(const std::string& path) {
        const std::string file = FindAudioFile(path);
        if (file.empty()) {
            Report(path, "music file not found");
            return nullptr;
        }
        Mix_Music* loaded = Mix_LoadMUS(file.c_str());
        if (!loaded) Report(path, (std::string("cannot decode ") + file + " (" + Mix_GetError() + ")").c_str());
        return loaded;
    }

    // Stops the track and frees it unless the preload map owns it. Close must call this before it
    // frees that map, while the pointer still refers to a live track.
    void FreeMusic() {
        if (!music) return;
        Mix_HaltMusic();
        if (!musicPreloaded) Mix_FreeMusic(music);
        music = nullptr;
        musicPreloaded = false;
    }
};

AudioMixerBackend::AudioMixerBackend(RunMode mode) : m_impl(std::make_unique<Impl>()) {
    m_impl->mode = mode;
}

AudioMixerBackend::~AudioMixerBackend() {
    Close();
}

bool AudioMixerBackend::Open() {
    Impl& s = *m_impl;
    if (s.open) return true;
    // Keeps SDL from installing its own interrupt and terminate handlers. It has to be set before
    // the subsystem starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (s.mode == RunMode::kHeadless) {
        if (!s.TryOpenDummy()) {
            ENGINE_LOG(logkit::LEVEL_ERROR, "audio: SDL's dummy driver failed (%s)", SDL_GetError());
            return false;
        }
    } else if (!s.TryOpen(kDeviceFrames)) {
        // Copied because the dummy attempt may overwrite SDL's error text, and the log lines below
        // need the first reason.
        const std::string reason = SDL_GetError();
        if (!s.TryOpenDummy()) {
            ENGINE_LOG(logkit::LEVEL_ERROR, "audio: no sound device (%s), and the dummy driver failed too (%s)",
                       reason.c_str(), SDL_GetError());
            return false;
        }
        ENGINE_LOG(logkit::LEVEL_WARN, "audio: no sound device (%s), using SDL's dummy driver", reason.c_str());
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    Mix_AllocateChannels(kChannels);
    // All slots start empty. The id counter is not reset, so ids from before a Close match nothing
    // here.
    s.channelIds.assign(kChannels, kNoEffect);
    s.open = true;
    // The volume may have been set while closed, when it could only be stored.
    Mix_VolumeMusic(ToMixerVolume(s.musicVolume));
    ENGINE_LOG(logkit::LEVEL_INFO, "audio: opened with driver %s", SDL_GetCurrentAudioDriver());
    return true;
}

AudioMixerBackend::Format AudioMixerBackend::OutputFormat() const {
    Format format;
    Uint16 sdlFormat = 0;
    if (!m_impl->open || Mix_QuerySpec(&format.rate, &sdlFormat, &format.channels) == 0) return Format{};
    // The low byte of an SDL format is its sample size: AUDIO_S16 formats give 16.
    format.bits = SDL_AUDIO_BITSIZE(sdlFormat);
    return format;
}

size_t AudioMixerBackend::EffectBytes(const std::string& path) const {
    const auto it = m_impl->chunks.find(path);
    // Counts decoded bytes, not the file's size: a second of 16-bit mono takes twice the sample
    // rate.
    return it == m_impl->chunks.end() || !it->second ? 0 : it->second->alen;
}

// Does nothing when already closed, so the destructor can follow an explicit Close. Channels and
// music are halted first, since playback reads the chunks and tracks freed after it.
void AudioMixerBackend::Close() {
    Impl& s = *m_impl;
    if (!s.open) return;
    Mix_HaltChannel(-1);
    s.FreeMusic();
    for (auto& [path, track] : s.preloadedMusic)
        if (track) Mix_FreeMusic(track);
    s.preloadedMusic.clear();
    for (auto& [path, chunk] : s.chunks)
        if (chunk) Mix_FreeChunk(chunk);
    s.chunks.clear();
    s.channelIds.clear();
    Mix_CloseAudio();
    Mix_Quit();
    if (s.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.subsystem = false;
    s.open = false;
}

bool AudioMixerBackend::IsOpen() const {
    return m_impl->open;
}

std::string AudioMixerBackend::DriverName() const {
    if (!m_impl->open) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    // SDL answers null when no driver is running, and a std::string cannot be built from null.
    return name ? name : "";
}

void AudioMixerBackend::PlayBackgroundMusic(const std::string& path, bool loop) {
    Impl& s = *m_impl;
    if (!s.open) return;
    // The old track stops before the new one is looked up, so a path that cannot be played leaves
    // silence.
    s.FreeMusic();
    const auto preloaded = s.preloadedMusic.find(path);
    // A null entry counts as found: a track that failed to preload is not tried again.
    if (preloaded != s.preloadedMusic.end()) {
        s.music = preloaded->second;
        s.musicPreloaded = s.music != nullptr;
    } else {
        s.music = s.LoadMusic(path);
    }
    if (!s.music) return;
    Mix_VolumeMusic(ToMixerVolume(s.musicVolume));
    // For music the count is of plays, so 1 means once; for channels it is of repeats, so
    // PlayEffect passes 0 for once.
    if (Mix_PlayMusic(s.music, loop ? -1 : 1) != 0)
        ENGINE_LOG(logkit::LEVEL_WARN, "audio: cannot play %s: %s", path.c_str(), Mix_GetError());
}

void AudioMixerBackend::PreloadBackgroundMusic(const std::string& path) {
    Impl& s = *m_impl;
    // A failed preload is kept as null and also ends here the next time. Entries stay until Close.
    if (!s.open || s.preloadedMusic.count(path) != 0) return;
    s.preloadedMusic[path] = s.LoadMusic(path);
}

bool AudioMixerBackend::HasPreloadedMusic(const std::string& path) const {
    const auto it = m_impl->preloadedMusic.find(path);
    return it != m_impl->preloadedMusic.end() && it->second;
}

void AudioMixerBackend::StopBackgroundMusic() {
    if (m_impl->open) m_impl->FreeMusic();
}

void AudioMixerBackend::PauseBackgroundMusic() {
    if (m_impl->open && m_impl->music) Mix_PauseMusic();
}

void AudioMixerBackend::ResumeBackgroundMusic() {
    if (m_impl->open && m_impl->music) Mix_ResumeMusic();
}

bool AudioMixerBackend::IsBackgroundMusicPlaying() {
    // The mixer counts a paused track as playing, so both are asked.
    return m_impl->open && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void AudioMixerBackend::SetBackgroundMusicVolume(float volume) {
    m_impl->musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (m_impl->open) Mix_VolumeMusic(ToMixerVolume(m_impl->musicVolume));
}

float AudioMixerBackend::GetBackgroundMusicVolume() {
    return m_impl->musicVolume;
}

void AudioMixerBackend::PreloadEffect(const std::string& path) {
    // Skipped when closed, because decoding converts to the open device's format.
    if (m_impl->open) m_impl->Chunk(path);
}

// Also forgets a cached failure, so the next play looks for the file again.
void AudioMixerBackend::UnloadEffect(const std::string& path) {
    Impl& s = *m_impl;
    const auto it = s.chunks.find(path);
    if (it == s.chunks.end()) return;
    if (it->second) Mix_FreeChunk(it->second);  // halts the channels playing it
    s.chunks.erase(it);
}

// Answers a new id even when nothing sounds, whether closed, without a playable file or out of
// channels. Such an id has no slot, so pausing or stopping it does nothing and its volume reads
// -1.
EffectId AudioMixerBackend::PlayEffect(const std::string& path, bool loop) {
    Impl& s = *m_impl;
    EffectId id = s.nextId++;
    // kNoEffect marks an empty slot, so no effect may carry it.
    if (id == kNoEffect) id = s.nextId++;
    if (!s.open) return id;
    Mix_Chunk* chunk = s.Chunk(path);
    if (!chunk) return id;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(s.channelIds.size())) {
        ENGINE_LOG(logkit::LEVEL_DEBUG, "audio: no free channel for %s", path.c_str());
        return id;
    }
    // A channel keeps the volume its last effect was given, so it is set again at each start.
    Mix_Volume(channel, ToMixerVolume(s.effectsVolume));
    s.channelIds[static_cast<size_t>(channel)] = id;
    return id;
}

void AudioMixerBackend::PauseEffect(EffectId id) {
    const int channel = m_impl->ChannelOf(id);
    if (channel >= 0) Mix_Pause(channel);
}

void AudioMixerBackend::ResumeEffect(EffectId id) {
    const int channel = m_impl->ChannelOf(id);
    if (channel >= 0) Mix_Resume(channel);
}

void AudioMixerBackend::StopEffect(EffectId id) {
    const int channel = m_impl->ChannelOf(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    // Forgets the id at once, whereas an effect that ends by itself keeps its slot until the
    // channel is reused.
    m_impl->channelIds[static_cast<size_t>(channel)] = kNoEffect;
}

void AudioMixerBackend::StopAllEffects() {
    if (!m_impl->open) return;
    Mix_HaltChannel(-1);
    std::fill(m_impl->channelIds.begin(), m_impl->channelIds.end(), kNoEffect);
}

bool AudioMixerBackend::IsEffectPlaying(EffectId id) {
    const int channel = m_impl->ChannelOf(id);
    // A finished effect may still have its slot, so the mixer is asked too. A paused effect counts
    // as playing.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void AudioMixerBackend::SetEffectsVolume(float volume) {
    // Applies to effects started afterwards; those already playing keep their volume.
    m_impl->effectsVolume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixerBackend::GetEffectsVolume() {
    return m_impl->effectsVolume;
}

void AudioMixerBackend::SetEffectVolume(EffectId id, float volume) {
    const int channel = m_impl->ChannelOf(id);
    // Sets the channel outright, without scaling by effectsVolume.
    if (channel >= 0) Mix_Volume(channel, ToMixerVolume(volume));
}

float AudioMixerBackend::GetEffectVolume(EffectId id) {
    const int channel = m_impl->ChannelOf(id);
    if (channel < 0) return -1.0f;
    // Passing -1 only reads the volume. The result is in steps of 1/128, so 0.3 reads back as
    // 0.296875.
    return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

}  // namespace platform

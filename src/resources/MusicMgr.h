// Music: each track a file "music/<name>.mp3" played as the engine's background music,
// which replaces whatever played before. A request for the track already playing is
// ignored, so the ambient sound map can ask for its surface's music at every step.
//
// The manager also keeps a cross-fade between two effect channels, stepped every
// frame by the scheduler. Music plays as background music and nothing starts a fade,
// so every change of music is immediate.
#pragma once

#include <map>

#include "core/WideString.h"
#include "platform/engine/Object.h"
#include "resources/SfxMgr.h"

class iMusicMgr : public engine::Object {
public:
    // Registers the per-frame step with the engine's scheduler (priority 0, running).
    void Init();
    // Does nothing for an empty name or the current one.
    void playMusic(const iWideString& name, bool loop);
    // The same as playMusic: the change takes effect at once.
    void fadeToMusic(const iWideString& name, bool loop);
    // Forgets the current name, so that the next request plays even the same track.
    // The track itself goes on until a request replaces it.
    void stopMusic();
    void setVolume(float volume);

    const iWideString& currentMusic() const { return m_current; }

    // The per-frame step of the cross-fade.
    void Update(float dt) override;

    // Back to the start-up state, off the scheduler (tests).
    void Reset();

private:
    struct ChannelLevel {
        SoundId channel = kNoSound;
        float level = 0.0f;
    };
    // The table entry of a channel; null when none.
    ChannelLevel* musicByChannel(SoundId channel);
    void pauseFade(SoundId& channel);

    iWideString m_current;
    SoundId m_fadeOut = kNoSound;
    SoundId m_fadeIn = kNoSound;
    std::map<iWideString, ChannelLevel> m_channels;
    float m_masterLevel = 1.0f;
};

extern iMusicMgr gMusicMgr;

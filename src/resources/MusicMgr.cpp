/*
 * Requests go straight to the audio backend as background music, and m_current remembers the last
 * name so that repeats are dropped. Separately, Init registers Update with the scheduler, which
 * moves the two fade channels; Reset takes it off again and clears the state.
 */
#include "resources/MusicMgr.h"

#include <algorithm>

#include "platform/Audio.h"
#include "platform/engine/Scheduler.h"

iMusicMgr gMusicMgr;

void iMusicMgr::Init() {
    m_fadeOut = kNoSound;
    m_fadeIn = kNoSound;
    engine::Scheduler::Instance().ScheduleUpdate(this, 0, false);
}

void iMusicMgr::playMusic(const iWideString& name, bool loop) {
    if (name.Empty() || name == m_current) return;
    const std::string path = iFormat(L"music/%s.mp3", name).toUTF().Std();
    platform::GetAudio().PlayBackgroundMusic(path, loop);
    m_current = name;
    // A fade in progress would now fade out.
    m_fadeOut = m_fadeIn;
    m_fadeIn = kNoSound;
}

void iMusicMgr::fadeToMusic(const iWideString& name, bool loop) {
    playMusic(name, loop);
}

void iMusicMgr::stopMusic() {
    m_current = iWideString();
    pauseFade(m_fadeOut);
    pauseFade(m_fadeIn);
}

void iMusicMgr::setVolume(float volume) {
    platform::GetAudio().SetBackgroundMusicVolume(volume);
}

// Takes the member by reference and clears it, so the same channel isn't paused twice and Update
// skips it from then on.
void iMusicMgr::pauseFade(SoundId& channel) {
    if (channel != kNoSound) platform::GetAudio().PauseEffect(channel);
    channel = kNoSound;
}

// The table is keyed by name, so finding a channel means walking it.
iMusicMgr::ChannelLevel* iMusicMgr::musicByChannel(SoundId channel) {
    for (auto& [name, entry] : m_channels)
        if (entry.channel == channel) return &entry;
    return nullptr;
}

void iMusicMgr::Update(float dt) {
    if (m_fadeOut != kNoSound) {
        if (ChannelLevel* out = musicByChannel(m_fadeOut)) {
            // Levels move by dt, so a full fade lasts one unit of dt: from 1.0 with steps of 0.25
            // the channel is paused on the fourth.
            out->level = std::max(0.0f, out->level - dt);
            if (out->level <= 0.0f) {
                pauseFade(m_fadeOut);
            } else {
                setEffectVolume(m_fadeOut, m_masterLevel * out->level);
            }
        }
    }
    if (m_fadeIn != kNoSound) {
        if (ChannelLevel* in = musicByChannel(m_fadeIn)) {
            in->level = std::min(1.0f, in->level + dt);
            setEffectVolume(m_fadeIn, m_masterLevel * in->level);
        }
    }
}

void iMusicMgr::Reset() {
    engine::Scheduler::Instance().UnscheduleAllForTarget(this);
    m_current = iWideString();
    m_fadeOut = kNoSound;
    m_fadeIn = kNoSound;
    m_channels.clear();
    m_masterLevel = 1.0f;
}

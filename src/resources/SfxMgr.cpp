/*
 * Builds the path of an effect's mp3 from its name and passes it to the platform audio service,
 * while the volume of one playing effect goes through the current host. A random sound gets its
 * variant name first and then takes the ordinary play path. The manager holds no state here: the
 * effects volume is read back from the audio service at each use.
 */
#include "resources/SfxMgr.h"

#include "core/Random.h"
#include "platform/Audio.h"
#include "platform/Host.h"

iSfxMgr gSfxMgr;

namespace {

std::string EffectPath(const iWideString& name) {
    return iFormat(L"sounds/%s.mp3", name).toUTF().Std();
}

}  // namespace

void iSfxMgr::preloadSound(const iWideString& name) {
    platform::GetAudio().PreloadEffect(EffectPath(name));
}

SoundId iSfxMgr::playSound(const iWideString& name, bool loop) {
    if (name.Empty()) return kNoSound;
    const SoundId id = platform::GetAudio().PlayEffect(EffectPath(name), loop);
    setEffectVolume(id, getEffectsVolume());
    return id;
}

iWideString iSfxMgr::constructRandomSound(const iWideString& name, uint32_t n) {
    uint32_t variant = 0;
    if (n != 0) {
        const uint32_t drawn = gRand.Rand();
        // The remainder keeps the variant in 0..n-1: a draw of 7 with n 3 gives 1, so "step"
        // becomes "step1".
        variant = drawn % n;
    }
    return iFormat(L"%s%d", name, variant);
}

SoundId iSfxMgr::playRandomSound(const iWideString& name, uint32_t n, bool loop) {
    return playSound(constructRandomSound(name, n), loop);
}

void iSfxMgr::setVolume(SoundId id, float level) {
    // A level of 0.5 at an effects volume of 0.8 sets 0.4.
    setEffectVolume(id, level * getEffectsVolume());
}

void iSfxMgr::setEffectsVolume(float volume) {
    platform::GetAudio().SetEffectsVolume(volume);
}

float iSfxMgr::getEffectsVolume() const {
    return platform::GetAudio().GetEffectsVolume();
}

void iSfxMgr::stopSound(SoundId id) {
    if (id == kNoSound) return;
    platform::GetAudio().StopEffect(id);
}

void setEffectVolume(SoundId id, float volume) {
    platform::CurrentHost().SetEffectVolume(id, volume);
}

float getEffectVolume(SoundId id) {
    return platform::CurrentHost().GetEffectVolume(id).value_or(-1.0f);
}

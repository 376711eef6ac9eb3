/*
 * Holds the one audio backend in a function-local static that the functions here share. GetAudio
 * fills it on demand, while SetAudioBackend and ShutdownAudio destroy what it holds, so a
 * reference from GetAudio must not be kept across them.
 */
#include "platform/Audio.h"

#include "platform/AudioMixerBackend.h"
#include "platform/FileUtils.h"
#include "platform/RunMode.h"

namespace platform {

namespace {

std::unique_ptr<AudioBackend>& Installed() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
}

}  // namespace

AudioBackend& GetAudio() {
    auto& backend = Installed();
    if (!backend) {
        auto mixer = std::make_unique<AudioMixerBackend>(CurrentRunMode());
        mixer->Open();
        // Stored only after Open has returned, so no half-opened mixer is left installed.
        backend = std::move(mixer);
    }
    return *backend;
}

void SetAudioBackend(std::unique_ptr<AudioBackend> backend) {
    Installed() = std::move(backend);
}

void ShutdownAudio() {
    Installed().reset();
}

std::string FindAudioFile(const std::string& path) {
    const FileUtils& files = FileUtils::Instance();
    if (std::string found = files.FindResourceFile(path); !found.empty()) return found;
    const std::string mp3 = ".mp3";
    // A bare ".mp3" has no stem to try and finds nothing.
    if (path.size() <= mp3.size() || path.compare(path.size() - mp3.size(), mp3.size(), mp3) != 0) return {};
    const std::string stem = path.substr(0, path.size() - mp3.size());
    for (const char* ext : {".wav", ".ogg"}) {
        if (std::string found = files.FindResourceFile(stem + ext); !found.empty()) return found;
    }
    return {};
}

}  // namespace platform

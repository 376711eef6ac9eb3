// The host application's methods that the game calls for device facts, file listing
// and the volume of one playing effect. Every answer is optional: an empty one means
// the host has no such method, and the caller falls back to its neutral answer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Host {
public:
    virtual ~Host() = default;

    // Screen density in dots per inch.
    virtual std::optional<float> GetDPI() = 0;
    virtual std::optional<bool> IsTablet() = 0;
    // Memory size in kilobytes (the unit of the device probe's thresholds).
    virtual std::optional<double> GetRamSize() = 0;
    virtual std::optional<int> GetScreenWidth() = 0;
    virtual std::optional<int> GetScreenHeight() = 0;

    // Full paths of the files matching a pattern ("*" for any run of characters). The
    // folder is "save", "store" or "log" (the documents, library and log folders of
    // FileUtils), each possibly followed directly by a subfolder, or a full path. An
    // empty answer: no method, or no result at all.
    virtual std::optional<std::vector<std::string>> Glob(const std::string& folder, const std::string& pattern) = 0;

    // False when the host has no such method.
    virtual bool SetEffectVolume(uint32_t effectId, float volume) = 0;
    virtual std::optional<float> GetEffectVolume(uint32_t effectId) = 0;
};

// The desktop host, made on first use in the run mode of that moment, unless a test
// installed another (not owned; nullptr goes back).
Host& CurrentHost();
void SetHost(Host* host);

}  // namespace platform

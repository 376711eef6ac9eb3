// A host with settable answers for tests. Every method starts missing; set an answer
// to make it present. Calls that matter to the caller are recorded.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Host.h"

namespace platform {

class FakeHost : public Host {
public:
    std::optional<float> dpi;
    std::optional<bool> tablet;
    std::optional<double> ramSize;
    std::optional<int> screenWidth;
    std::optional<int> screenHeight;

    // The answer of every Glob call; nullopt for a missing method or a null result.
    std::optional<std::vector<std::string>> globResult;
    // The (folder, pattern) of each Glob call.
    std::vector<std::pair<std::string, std::string>> globCalls;

    bool hasEffectVolume = false;
    std::map<uint32_t, float> effectVolumes;
    // The (effect id, volume) of each SetEffectVolume call while the method exists.
    std::vector<std::pair<uint32_t, float>> effectVolumeCalls;

    std::optional<float> GetDPI() override { return dpi; }
    std::optional<bool> IsTablet() override { return tablet; }
    std::optional<double> GetRamSize() override { return ramSize; }
    std::optional<int> GetScreenWidth() override { return screenWidth; }
    std::optional<int> GetScreenHeight() override { return screenHeight; }

    std::optional<std::vector<std::string>> Glob(const std::string& folder, const std::string& pattern) override;
    bool SetEffectVolume(uint32_t effectId, float volume) override;
    std::optional<float> GetEffectVolume(uint32_t effectId) override;
};

// Installs a host for the lifetime of the guard, then restores the previous one.
class ScopedHost {
public:
    explicit ScopedHost(Host& host);
    ~ScopedHost();
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    Host* m_previous;
};

}  // namespace platform

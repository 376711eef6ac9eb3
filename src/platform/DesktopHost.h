// The host on desktop Linux. Display facts: in a headless run those of a fixed virtual
// screen, SDL's video subsystem left alone; in a windowed run SDL's (read once, and none
// when SDL cannot open any video driver). Memory from /proc/meminfo, file listing with
// glob(3) over the FileUtils folders, effect volumes through the audio service.
#pragma once

#include <optional>
#include <string>

#include "platform/Host.h"
#include "platform/RunMode.h"

namespace platform {

class DesktopHost : public Host {
public:
    explicit DesktopHost(RunMode mode = RunMode::kHeadless, std::string meminfoPath = "/proc/meminfo");

    // The virtual screen of a headless run: what SDL's off-screen video driver reports
    // (1024 x 768, no density), so that the device probe decides as it would there.
    static constexpr int kVirtualScreenWidth = 1024;
    static constexpr int kVirtualScreenHeight = 768;

    RunMode Mode() const { return m_mode; }

    std::optional<float> GetDPI() override;
    // A desktop is never a tablet.
    std::optional<bool> IsTablet() override { return false; }
    // MemTotal, in kilobytes as the kernel gives it.
    std::optional<double> GetRamSize() override;
    std::optional<int> GetScreenWidth() override;
    std::optional<int> GetScreenHeight() override;

    // Only regular files are listed, sorted by path. A folder name that is neither a
    // FileUtils folder nor a full path gives no result.
    std::optional<std::vector<std::string>> Glob(const std::string& folder, const std::string& pattern) override;

    bool SetEffectVolume(uint32_t effectId, float volume) override;
    std::optional<float> GetEffectVolume(uint32_t effectId) override;

    // The folder pattern glob(3) is given for a host folder argument; empty when the
    // folder names nothing.
    static std::string ResolveGlobPattern(const std::string& folder, const std::string& pattern);

private:
    struct Display {
        std::optional<float> dpi;
        std::optional<int> width;
        std::optional<int> height;
    };
    const Display& GetDisplay();

    RunMode m_mode;
    std::string m_meminfoPath;
    std::optional<Display> m_display;
};

}  // namespace platform

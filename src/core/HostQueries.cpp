/*
 * Answers questions about the device by asking the current host afresh on each call and turning
 * its optional replies into plain values.
 */
#include "core/HostQueries.h"

#include <algorithm>
#include <climits>

#include "platform/Host.h"

namespace {

constexpr float kRetinaDpi = 200.0f;

}  // namespace

bool isDeviceRetina() {
    const auto dpi = platform::CurrentHost().GetDPI();
    return dpi && *dpi >= kRetinaDpi;
}

bool isDeviceTablet() {
    return platform::CurrentHost().IsTablet().value_or(false);
}

int getDeviceRamSize() {
    const auto ram = platform::CurrentHost().GetRamSize();
    if (!ram || !(*ram == *ram)) return 0;  // missing, or not a number
    // Out-of-range figures are clamped instead of overflowing.
    const double clamped = std::clamp(*ram, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX));
    // Both int limits are exact as doubles, so the clamped value always fits the cast.
    return static_cast<int>(clamped);
}

// Width and height are asked for separately, so one missing figure does not discard the other.
engine::Size getDeviceScreenSize() {
    platform::Host& host = platform::CurrentHost();
    engine::Size size;
    if (const auto w = host.GetScreenWidth()) size.width = static_cast<float>(*w);
    if (const auto h = host.GetScreenHeight()) size.height = static_cast<float>(*h);
    return size;
}

void reportToDevelopers(const std::vector<iWideString>& files) {
    (void)files;
}

void takeScreenshot() {}

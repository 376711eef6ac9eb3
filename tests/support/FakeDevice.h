// Probes the device as a desktop screen of the given size and GL texture limit.
#pragma once

#include <memory>

#include "platform/FakeHost.h"
#include "platform/GlLimits.h"
#include "resources/DeviceMgr.h"

namespace testing_support {

// A 160-dpi screen with 4 GB of memory; the host answers only during the probe.
inline void ProbeFakeDevice(int width, int height, int textureSize, float dpi = 160) {
    platform::FakeHost host;
    host.screenWidth = width;
    host.screenHeight = height;
    host.dpi = dpi;
    host.ramSize = 4e6;
    platform::ScopedHost installed(host);
    gDeviceMgr.SetGlLimitsQuery(std::make_shared<platform::FixedGlLimitsQuery>(platform::GlLimits{textureSize, 16}));
    gDeviceMgr.Probe();
}

// The same with a 16:9 screen.
inline void ProbeFakeDevice(int width, int textureSize) {
    ProbeFakeDevice(width, width * 9 / 16, textureSize);
}

}  // namespace testing_support

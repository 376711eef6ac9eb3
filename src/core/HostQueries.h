// The device facts the device probe asks the host for. A host without the method
// gives the neutral answer: false, 0, or 0 for that dimension.
#pragma once

#include <vector>

#include "core/WideString.h"
#include "platform/engine/Size.h"

// True for a density of 200 dpi or more.
bool isDeviceRetina();
bool isDeviceTablet();
// The host's memory figure (kilobytes) truncated toward zero.
int getDeviceRamSize();
engine::Size getDeviceScreenSize();

// Nothing to report to or capture on this platform; kept for the callers' sake.
void reportToDevelopers(const std::vector<iWideString>& files);
void takeScreenshot();

// How a run meets the machine. A headless run (the default: the start-up checks, the
// tests, the benchmarks) opens no display and plays its sounds into SDL's dummy audio
// driver, so it needs no devices and says nothing about them; a windowed run uses the
// real display and sound devices.
#pragma once

namespace platform {

enum class RunMode {
    kHeadless,
    kWindowed,
};

// Chosen once at start-up, before the host or the audio service is first used: each
// takes the mode when it is made.
void SetRunMode(RunMode mode);
RunMode CurrentRunMode();
// "headless" or "windowed".
const char* RunModeName(RunMode mode);

}  // namespace platform

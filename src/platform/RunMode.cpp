/*
 * Keeps the process's one run mode in a function-local static, headless until SetRunMode replaces
 * it; readers get a copy.
 */
#include "platform/RunMode.h"

namespace platform {

namespace {

RunMode& Mode() {
    static RunMode mode = RunMode::kHeadless;
    return mode;
}

}  // namespace

void SetRunMode(RunMode mode) {
    Mode() = mode;
}

RunMode CurrentRunMode() {
    return Mode();
}

const char* RunModeName(RunMode mode) {
    return mode == RunMode::kWindowed ? "windowed" : "headless";
}

}  // namespace platform

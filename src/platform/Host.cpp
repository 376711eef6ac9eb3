/*
 * Keeps the pointer to the installed host and falls back to a DesktopHost, whose run mode is fixed
 * when it is first needed.
 */
#include "platform/Host.h"

#include "platform/DesktopHost.h"
#include "platform/RunMode.h"

namespace platform {

namespace {

Host*& Installed() {
    static Host* host = nullptr;
    return host;
}

}  // namespace

Host& CurrentHost() {
    if (Host* installed = Installed()) return *installed;
    static DesktopHost desktop(CurrentRunMode());
    return desktop;
}

void SetHost(Host* host) {
    Installed() = host;
}

}  // namespace platform

/*
 * Keeps one replaceable callback and passes sound names on to it.
 */
#include "common/SoundPreload.h"

#include <utility>

namespace {

SoundPreloader& Installed() {
    // Built on first use, so it is ready even for a call made during static initialization.
    static SoundPreloader preloader;
    return preloader;
}

}  // namespace

SoundPreloader SetSoundPreloader(SoundPreloader preloader) {
    return std::exchange(Installed(), std::move(preloader));
}

void PreloadSound(const iWideString& name) {
    if (Installed()) Installed()(name);
}

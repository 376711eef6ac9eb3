/*
 * Answers the game's questions about the machine from the desktop's own sources. The three display
 * getters share one cached Display, which GetDisplay() fills on the first call, so later changes
 * of the screen are not seen. Memory size is read from the meminfo file anew on each call. Glob()
 * first turns the host's folder name into a full pattern through ResolveGlobPattern() and then
 * lists the matches, and the effect volume calls pass straight on to the audio service.
 */
#include "platform/DesktopHost.h"

#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <glob.h>
#include <sys/stat.h>

#include "platform/Audio.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"

namespace platform {

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can match only at the very start, so the rest of the
    // text is not scanned.
    return text.rfind(prefix, 0) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

DesktopHost::DesktopHost(RunMode mode, std::string meminfoPath) : m_mode(mode), m_meminfoPath(std::move(meminfoPath)) {}

const DesktopHost::Display& DesktopHost::GetDisplay() {
    if (m_display) return *m_display;
    // The cache entry is made before anything can fail. If SDL gives no display, the empty answers
    // are remembered too and SDL is not started again for the next question.
    m_display.emplace();
    if (m_mode == RunMode::kHeadless) {
        m_display->width = kVirtualScreenWidth;
        m_display->height = kVirtualScreenHeight;
        ENGINE_LOG(logkit::LEVEL_INFO, "host: headless, a virtual %d x %d screen", kVirtualScreenWidth,
                   kVirtualScreenHeight);
        return *m_display;
    }
    // SDL would otherwise turn Ctrl-C into a quit event nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ENGINE_LOG(logkit::LEVEL_INFO, "host: no display (%s)", SDL_GetError());
        return *m_display;
    }
    float dpi = 0.0f;
    // Each fact is stored only when its own query succeeds, so a display may have a size and still
    // no density.
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0) m_display->dpi = dpi;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0) {
        m_display->width = mode.w;
        m_display->height = mode.h;
    }
    // Without a display SDL may still answer through its offscreen driver (a made-up
    // 1024 x 768 screen); the log says which driver the facts came from.
    ENGINE_LOG(logkit::LEVEL_INFO, "host: display facts from SDL's %s video driver", SDL_GetCurrentVideoDriver());
    // The facts are copied out by now. SDL counts the starts of a subsystem, so this gives back
    // only the start made above and leaves video running for another user.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return *m_display;
}

std::optional<float> DesktopHost::GetDPI() {
    return GetDisplay().dpi;
}
std::optional<int> DesktopHost::GetScreenWidth() {
    return GetDisplay().width;
}
std::optional<int> DesktopHost::GetScreenHeight() {
    return GetDisplay().height;
}

std::optional<double> DesktopHost::GetRamSize() {
    std::FILE* f = std::fopen(m_meminfoPath.c_str(), "r");
    if (!f) return std::nullopt;
    std::optional<double> result;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        double kb = 0.0;
        // The blank in the format matches any run of spaces, and a line with another label
        // converts nothing. "MemTotal:       16384 kB" gives 16384; the unit after it is not read.
        if (std::sscanf(line, "MemTotal: %lf", &kb) == 1) {
            result = kb;
            break;
        }
    }
    std::fclose(f);
    return result;
}

std::string DesktopHost::ResolveGlobPattern(const std::string& folder, const std::string& pattern) {
    const FileUtils& files = FileUtils::Instance();
    std::string base;
    if (StartsWith(folder, "store")) {
        // Whatever follows the name is appended to a path that already ends in '/'. "storemaps"
        // and "store/maps" therefore name the same folder, the second with a doubled slash that
        // the file system ignores.
        base = files.GetLibraryPath() + folder.substr(5);
    } else if (StartsWith(folder, "save")) {
        base = files.GetDocumentsPath() + folder.substr(4);
    } else if (StartsWith(folder, "log")) {
        base = files.GetLogPath() + folder.substr(3);
    } else if (StartsWith(folder, "/")) {
        // The bundle's listing hands over the whole pattern as its folder.
        if (EndsWith(folder, pattern)) return folder;
        base = folder;
    } else {
        // Any other name, such as "maps" or an empty one, yields an empty pattern, which Glob()
        // turns into no result.
        return {};
    }
    if (!base.empty() && base.back() == '/') return base + pattern;
    return base + "/" + pattern;
}

std::optional<std::vector<std::string>> DesktopHost::Glob(const std::string& folder, const std::string& pattern) {
    const std::string full = ResolveGlobPattern(folder, pattern);
    if (full.empty()) return std::nullopt;
    std::vector<std::string> paths;
    glob_t found{};
    // A pattern without matches makes glob return nonzero, and so does a failure. Both leave the
    // list empty, which callers can tell from the nullopt of an unknown folder.
    if (::glob(full.c_str(), 0, nullptr, &found) == 0) {
        for (size_t i = 0; i < found.gl_pathc; ++i) {
            struct stat st {};
            // stat follows symbolic links, so a link to a regular file is listed, while folders
            // and dangling links are left out.
            if (::stat(found.gl_pathv[i], &st) == 0 && S_ISREG(st.st_mode)) paths.emplace_back(found.gl_pathv[i]);
        }
    }
    ::globfree(&found);
    return paths;
}

bool DesktopHost::SetEffectVolume(uint32_t effectId, float volume) {
    GetAudio().SetEffectVolume(effectId, volume);
    // True says that the host has the method; it says nothing about whether the effect is still
    // playing.
    return true;
}

std::optional<float> DesktopHost::GetEffectVolume(uint32_t effectId) {
    return GetAudio().GetEffectVolume(effectId);
}

}  // namespace platform

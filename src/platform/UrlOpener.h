// Opens web addresses in the desktop's browser through its opener program (xdg-open),
// started with posix_spawn: no shell ever reads the address, which is the opener's one
// argument. Only http and https addresses of printable ASCII are taken; anything else
// is refused with a warning in the engine group. The opener runs on its own; finished
// ones are reaped at the next request and when the opener goes, so none is left a
// zombie for long. Tests point it at a program of their own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace platform {

class UrlOpener {
public:
    static constexpr const char* kDesktopOpener = "xdg-open";

    UrlOpener() = default;
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // Whether the address may go to the opener: "http://" or "https://" (any case)
    // then a host, and no spaces, control or non-ASCII characters.
    static bool IsOpenable(std::string_view url);

    // Starts the opener on the address; false, logged, when it is refused or the
    // opener cannot be started.
    bool Open(const std::string& url);

    // The program started: a name looked up on PATH, or a path.
    void SetProgram(std::string program) { m_program = std::move(program); }
    const std::string& Program() const { return m_program; }

    // Waits for every opener still running (tests; the end of the run).
    void WaitAll();
    size_t Running() const { return m_children.size(); }

private:
    void ReapFinished();

    std::string m_program = kDesktopOpener;
    std::vector<pid_t> m_children;
};

}  // namespace platform

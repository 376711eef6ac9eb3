/*
 * Starts a helper program on a web address without waiting for it, and collects its exit status
 * later. Open reaps the children that have ended, checks the address, spawns the program and
 * records its pid in m_children. ReapFinished polls that list without blocking, while WaitAll
 * blocks on each child in turn. Both hand a reaped status to Report, which stays silent on a
 * normal exit with 0.
 */
#include "platform/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/Log.h"

extern char** environ;

namespace platform {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

// Logs how a reaped opener ended when it did not end well.
void Report(pid_t pid, int status) {
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    if (WIFEXITED(status))
        ENGINE_LOG(logkit::LEVEL_WARN, "url opener %d ended with status %d", static_cast<int>(pid),
                   WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        ENGINE_LOG(logkit::LEVEL_WARN, "url opener %d ended by signal %d", static_cast<int>(pid), WTERMSIG(status));
}

}  // namespace

UrlOpener::~UrlOpener() {
    // Openers still running are not waited for; they outlive this object.
    ReapFinished();
}

bool UrlOpener::IsOpenable(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    // A host must follow the scheme.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    // Bytes of 0x80 and above fail whether char is signed (negative, so below 0x20) or unsigned
    // (above 0x7f).
    return std::all_of(url.begin(), url.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

bool UrlOpener::Open(const std::string& url) {
    ReapFinished();
    if (!IsOpenable(url)) {
        ENGINE_LOG(logkit::LEVEL_WARN, "url opener: refused \"%s\" (only http and https addresses open)", url.c_str());
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // The browser reads nothing of ours, and holds none of our files open.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Descriptors 0 to 2 stay, so the opener's output goes where ours does.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    // A spawned program inherits the caller's blocked signals; the empty mask unblocks them, and
    // takes effect only through the flag set below.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    // argv needs writable strings, hence the copies.
    std::string program = m_program;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno, so strerror takes failure.
    const int failure = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0) {
        ENGINE_LOG(logkit::LEVEL_ERROR, "url opener: %s cannot be started for %s: %s", m_program.c_str(), url.c_str(),
                   std::strerror(failure));
        return false;
    }
    m_children.push_back(pid);
    ENGINE_LOG(logkit::LEVEL_INFO, "url opener: %s %s (process %d)", m_program.c_str(), url.c_str(),
               static_cast<int>(pid));
    return true;
}

void UrlOpener::ReapFinished() {
    std::erase_if(m_children, [](pid_t pid) {
        int status = 0;
        // The result is 0 while the child still runs, which keeps its pid in the list.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) Report(pid, status);
        // Gone already (reaped elsewhere) counts as finished too.
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

void UrlOpener::WaitAll() {
    for (pid_t pid : m_children) {
        int status = 0;
        pid_t done;
        // A signal can interrupt the wait, so it is retried; another error leaves the loop without
        // a report.
        while ((done = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        if (done == pid) Report(pid, status);
    }
    m_children.clear();
}

}  // namespace platform

// A program of the build run as a child process from a benchmark, with its output
// thrown away and its writable folders (XDG_DATA_HOME) in a temporary home of the
// benchmark's own, removed at exit.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace bench_support {

// A temporary folder for the whole program; empty when none could be made.
class BenchHome {
public:
    static const std::string& Path() {
        static BenchHome home;
        return home.m_path;
    }

private:
    BenchHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vd_bench_home_XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~BenchHome() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    std::string m_path;
};

struct ChildRun {
    bool ok = false;  // started and exited with status 0
    double ms = 0.0;
    double peakMB = 0.0;
};

// Runs argv[0] with the arguments and waits for it.
inline ChildRun RunChild(const std::vector<std::string>& argv) {
    std::vector<std::string> env = {"XDG_DATA_HOME=" + BenchHome::Path()};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid) return run;
    run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

}  // namespace bench_support

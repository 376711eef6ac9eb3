// The headless start against its floor: a process that links the same libraries and
// only parses the same game-data files with pugixml (vd_startup_baseline). Each
// iteration starts the process afresh, with the writable folders in a temporary home;
// the ratio of the two wall times is the figure to keep down (goal: 6 or less).
//
// Counters: the time per start, peak_MB (the child's peak resident memory), and in
// BM_StartupRatio headless_ms, baseline_ms and ratio.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A home of its own for the whole program, removed at exit.
class BenchHome {
public:
    BenchHome() {
        std::string pattern = (fs::temp_directory_path() / "vd_startup_bench_XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~BenchHome() {
        std::error_code ec;
        if (!m_path.empty()) fs::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

const std::string& Home() {
    static BenchHome home;
    return home.Path();
}

struct Run {
    bool ok = false;
    double ms = 0.0;
    double peakMB = 0.0;
};

// Runs the program with its output thrown away and the home's writable folders.
Run RunOnce(const std::vector<std::string>& argv) {
    std::vector<std::string> env = {"XDG_DATA_HOME=" + Home()};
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
    Run run;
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

// $VD_BENCH_APP times another build of vendaria against the same floor.
const std::vector<std::string>& HeadlessStart() {
    static const std::vector<std::string> argv = {
        std::getenv("VD_BENCH_APP") && *std::getenv("VD_BENCH_APP") ? std::getenv("VD_BENCH_APP") : VD_APP_EXE,
        "--data", VD_BUNDLED_DATA_DIR};
    return argv;
}

const std::vector<std::string>& ParseOnly() {
    static const std::vector<std::string> argv = {VD_BASELINE_EXE, VD_BUNDLED_DATA_DIR};
    return argv;
}

void TimeProcess(benchmark::State& state, const std::vector<std::string>& argv) {
    if (Home().empty()) {
        state.SkipWithError("no temporary home");
        return;
    }
    double peak = 0.0;
    for (auto _ : state) {
        const Run run = RunOnce(argv);
        if (!run.ok) {
            state.SkipWithError((argv[0] + " failed").c_str());
            break;
        }
        state.SetIterationTime(run.ms / 1000.0);
        peak = std::max(peak, run.peakMB);
    }
    state.counters["peak_MB"] = peak;
}

void BM_HeadlessStart(benchmark::State& state) {
    TimeProcess(state, HeadlessStart());
}
BENCHMARK(BM_HeadlessStart)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ParseOnly(benchmark::State& state) {
    TimeProcess(state, ParseOnly());
}
BENCHMARK(BM_ParseOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Both, alternately, so that the machine's load falls on them alike.
void BM_StartupRatio(benchmark::State& state) {
    if (Home().empty()) {
        state.SkipWithError("no temporary home");
        return;
    }
    double headless = 0.0, baseline = 0.0;
    for (auto _ : state) {
        const Run start = RunOnce(HeadlessStart());
        const Run parse = RunOnce(ParseOnly());
        if (!start.ok || !parse.ok) {
            state.SkipWithError("a process failed");
            break;
        }
        headless += start.ms;
        baseline += parse.ms;
        state.SetIterationTime((start.ms + parse.ms) / 1000.0);
    }
    const double n = std::max(1.0, static_cast<double>(state.iterations()));
    state.counters["headless_ms"] = headless / n;
    state.counters["baseline_ms"] = baseline / n;
    state.counters["ratio"] = baseline > 0.0 ? headless / baseline : 0.0;
}
BENCHMARK(BM_StartupRatio)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

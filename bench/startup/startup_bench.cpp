// The headless start against its floor: a process that links the same libraries and
// only parses the same game-data files with pugixml (vd_startup_baseline). Each
// iteration starts the process afresh, with the writable folders in a temporary home;
// the ratio of the two wall times is the figure to keep down (goal: 6 or less).
//
// Counters: the time per start, peak_MB (the child's peak resident memory), and in
// BM_StartupRatio headless_ms, baseline_ms and ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

using bench_support::BenchHome;
using bench_support::ChildRun;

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
    if (BenchHome::Path().empty()) {
        state.SkipWithError("no temporary home");
        return;
    }
    double peak = 0.0;
    for (auto _ : state) {
        const ChildRun run = bench_support::RunChild(argv);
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
    if (BenchHome::Path().empty()) {
        state.SkipWithError("no temporary home");
        return;
    }
    double headless = 0.0, baseline = 0.0;
    for (auto _ : state) {
        const ChildRun start = bench_support::RunChild(HeadlessStart());
        const ChildRun parse = bench_support::RunChild(ParseOnly());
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

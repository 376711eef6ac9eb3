// Timing a piece of code against a reference in the same run: the two alternate batch
// by batch, so a machine that gets busier or quieter slows both alike, and the ratio of
// their totals is reported as a counter beside the subject's own time.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bench_support {

// Register with ->UseManualTime(): the reported time is the subject's batch. prepare
// runs untimed before each run of the subject (a fresh world to read into, say).
template <class Prepare, class Subject, class Reference>
void TimeAgainstPrepared(benchmark::State& state, const std::string& counter, Prepare&& prepare, Subject&& subject,
                         Reference&& reference) {
    using Clock = std::chrono::steady_clock;
    double subjectTotal = 0;
    double referenceTotal = 0;
    bool referenceFirst = true;
    for (auto _ : state) {
        // Alternating the order keeps either side from always running on a warm cache.
        double s = 0;
        double r = 0;
        if (referenceFirst) {
            const auto t0 = Clock::now();
            reference();
            const auto t1 = Clock::now();
            prepare();
            const auto t2 = Clock::now();
            subject();
            const auto t3 = Clock::now();
            r = std::chrono::duration<double>(t1 - t0).count();
            s = std::chrono::duration<double>(t3 - t2).count();
        } else {
            prepare();
            const auto t0 = Clock::now();
            subject();
            const auto t1 = Clock::now();
            reference();
            const auto t2 = Clock::now();
            s = std::chrono::duration<double>(t1 - t0).count();
            r = std::chrono::duration<double>(t2 - t1).count();
        }
        referenceFirst = !referenceFirst;
        subjectTotal += s;
        referenceTotal += r;
        state.SetIterationTime(s);
    }
    state.counters[counter] = referenceTotal > 0 ? subjectTotal / referenceTotal : 0.0;
}

template <class Subject, class Reference>
void TimeAgainst(benchmark::State& state, const std::string& counter, Subject&& subject, Reference&& reference) {
    TimeAgainstPrepared(
        state, counter, [] {}, subject, reference);
}

}  // namespace bench_support

// The main of a benchmark that draws in a real window: started plainly, the program runs
// itself again under xvfb-run (a virtual X server at 1280 x 720, Mesa's software rasteriser on
// 2 threads) with KORVEL_BENCH_UNDER_XVFB set; started so, it runs its benchmarks.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace korvel::bench {

// Returns only on a failure to start xvfb-run (status 1) or once the benchmarks have run (0).
inline int RunUnderXvfb(int argc, char** argv) {
    if (!std::getenv("KORVEL_BENCH_UNDER_XVFB")) {
        std::vector<std::string> args = {"xvfb-run",
                                         "-a",
                                         "-s",
                                         "-screen 0 1280x720x24",
                                         "env",
                                         "KORVEL_BENCH_UNDER_XVFB=1",
                                         "LIBGL_ALWAYS_SOFTWARE=1",
                                         "LP_NUM_THREADS=2",
                                         "/proc/self/exe"};
        char self[4096] = {};
        ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n > 0) args.back() = std::string(self, static_cast<std::size_t>(n));
        for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
        std::vector<char*> cargs;
        for (std::string& a : args) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        execvp("xvfb-run", cargs.data());
        std::perror("cannot start xvfb-run");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Times `frame` once per iteration and reports the frames per second as "fps".
template <typename Frame>
void TimeFrames(benchmark::State& state, Frame frame) {
    for (auto _ : state) frame();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace korvel::bench

// Runs the benchmarks of a program like Google Benchmark's own main, but a benchmark whose set-up
// is wrong (it called state.SkipWithError) fails the program: its figures would compare nothing,
// so the run prints "error: NAME: reason" and exits with status 1 instead of reporting them.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace korvel::bench {

class ErrorNotingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.error_occurred) errors.push_back(r.benchmark_name() + ": " + r.error_message);
        ConsoleReporter::ReportRuns(runs);
    }
    std::vector<std::string> errors;
};

inline int RunBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ErrorNotingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const std::string& e : reporter.errors) std::fprintf(stderr, "error: %s\n", e.c_str());
    return reporter.errors.empty() ? 0 : 1;
}

}  // namespace korvel::bench

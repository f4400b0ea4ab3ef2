// The main of the benchmark programs that have none of their own.
#include "bench/bench_run.h"

int main(int argc, char** argv) {
    return korvel::bench::RunBenchmarks(argc, argv);
}

// bench_render: the window and the renderer are opened once, before the
// drawing benchmarks run, and closed after them.

#include <benchmark/benchmark.h>

#include "bench/support/BenchRenderer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!OpenBenchRenderer()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    CloseBenchRenderer();
    benchmark::Shutdown();
    return 0;
}

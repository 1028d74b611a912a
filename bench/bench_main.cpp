// The main of every benchmark program: the process set up as the editor's main()
// sets it up, the figures, then the QApplication (when a benchmark made one)
// taken down while Qt is still whole, and status 0.
#include <benchmark/benchmark.h>

#include "app/process_setup.h"
#include "bench_app.h"

int main(int argc, char** argv) {
    velmoray::SetUpTheProcess();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    velmoray::BenchAppHolder().reset();
    return 0;
}

// Runs the benchmarks; bench/evaluation_table.py turns the evaluation ones
// into the table of ratios.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "HeapReuse.h"

int main(int argc, char** argv) {
    KeepFreedMemoryForReuse();  // as the program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);  // the window and its text rendering
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

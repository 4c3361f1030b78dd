// Ticks a second of a run with no window (--ticks 1000000): the core alone, its record to the
// null device (the rows made and handed to the writer), and its record in a file of a
// temporary folder (written too). Each iteration is the whole run, as the program makes it.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/desktop/command_line.h"
#include "window/batch_run.h"
#include "window/program_options.h"

namespace {

void BM_MillionTicks(benchmark::State& state) {
    char name[] = "/tmp/simulationsfeld-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(name);
    TProgramOptions options;
    options.ticks = kMaxTicks;
    options.record = state.range(0) == 0   ? ""
                     : state.range(0) == 1 ? "/dev/null"
                                           : (folder / "run.csv").string();
    const TCommandLine commandLine("simulationsfeld", "bench", "");
    for (auto _ : state) {
        if (RunWithoutWindow(options, TRecordForm::International, commandLine) != 0) {
            state.SkipWithError("the run failed");
            break;
        }
        state.PauseTiming();
        std::filesystem::remove(folder / "run.csv");
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
    state.counters["ticks/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kMaxTicks, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MillionTicks)
    ->ArgName("record")  // 0 none, 1 /dev/null, 2 a file
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();

// Microseconds per full tick: the window's FlugTimerTimer (erase, dot, move, collide, draw)
// and the repaint it causes, on the offscreen platform, at the designed field and at 4K.
// Budget: at most 50 µs at the designed size, and the 4K tick within 1.5× of it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/offscreen_window.h"
#include "window/simulation_form.h"

namespace {

OffscreenWindow* window = nullptr;

void BM_FullTick(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    window->SetFieldSize(width, height);
    window->Start();
    // The benchmark drives the ticks itself; the timer must not add its own.
    window->Form().FlugTimer.SetEnabled(false);
    const long paintsBefore = window->FieldPaints();
    for (auto _ : state) {
        window->Form().FlugTimerTimer();
        window->Repaint();
    }
    state.counters["paints"] =
        benchmark::Counter(static_cast<double>(window->FieldPaints() - paintsBefore),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullTick)
    ->Args({560, 465})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond)
    ->MinWarmUpTime(0.05)
    ->MinTime(0.2)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// Prints as the console reporter does and keeps the medians for the budget lines.
class BudgetReporter final : public benchmark::ConsoleReporter {
public:
    BudgetReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medianUs[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedRealTime();
            }
        }
    }

    std::map<std::string, double> medianUs;
};

}  // namespace

int main(int argc, char** argv) {
    // The two sizes take turns, so that a busy machine slows both alike and their ratio
    // holds; the command line may still say otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    static int qtArgc = 1;
    OffscreenWindow offscreen(qtArgc, argv);
    window = &offscreen;

    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto designed = reporter.medianUs.find("BM_FullTick/560/465");
    const auto large = reporter.medianUs.find("BM_FullTick/3840/2160");
    if (designed == reporter.medianUs.end() || large == reporter.medianUs.end()) {
        return 0;  // a filter left one out: nothing to compare
    }
    const double ratio = large->second / designed->second;
    std::printf("\nfull tick, field 560x465:   %7.2f us   budget <= 50 us         %s\n",
                designed->second, designed->second <= 50 ? "met" : "MISSED");
    std::printf("full tick, field 3840x2160: %7.2f us   budget <= 1.5x 560x465  ratio %.2f  %s\n",
                large->second, ratio, ratio <= 1.5 ? "met" : "MISSED");
    return 0;
}

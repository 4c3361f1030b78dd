// Milliseconds per step back: the run replayed from its Start onto a reset field, after a
// minute and after an hour of ticks at full speed, on the offscreen platform at the designed
// field. A step back from tick N replays N - 1 ticks.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/offscreen_window.h"
#include "window/simulation_form.h"

namespace {

OffscreenWindow* window = nullptr;

void BM_StepBack(benchmark::State& state) {
    const auto ticks = static_cast<std::uint64_t>(state.range(0));
    window->SetFieldSize(560, 465);
    window->Start();
    TSimulationForm& form = window->Form();
    form.StopButtonClick();
    form.FlugTimer.SetEnabled(false);
    while (form.Tick() < ticks) {
        form.StepForward();
    }
    for (auto _ : state) {
        form.StepBack();
        form.StepForward();  // one tick, to step back from the same tick again
        window->Repaint();
    }
}
BENCHMARK(BM_StepBack)
    ->Arg(1200)   // a minute at 20 ticks a second
    ->Arg(72000)  // an hour
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    static int qtArgc = 1;
    OffscreenWindow offscreen(qtArgc, argv);
    window = &offscreen;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

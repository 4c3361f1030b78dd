// Nanoseconds per core tick: two Moves and one Collide, as the window's timer runs them.

#include <benchmark/benchmark.h>

#include "core/ball.h"
#include "core/collision.h"

namespace {

struct Start {
    float xpos, ypos, vx, vy, radius;
};

void TickFrom(benchmark::State& state, const Start& a, const Start& b) {
    int contacts = 0;
    for (auto _ : state) {
        // Every iteration starts from the same state, so every one does the same work.
        Balls[1].Init(a.xpos, a.ypos, a.vx, a.vy, a.radius, 255);
        Balls[2].Init(b.xpos, b.ypos, b.vx, b.vy, b.radius, 255);
        Balls[1].Move(560, 465);
        Balls[2].Move(560, 465);
        const float vx = Balls[1].vx;
        Collide();
        contacts += Balls[1].vx != vx;
        benchmark::DoNotOptimize(Balls[1]);
        benchmark::DoNotOptimize(Balls[2]);
    }
    state.counters["contact"] = benchmark::Counter(contacts, benchmark::Counter::kAvgIterations);
}

// Far apart, one of them bouncing off the right wall.
void BM_TickWithoutContact(benchmark::State& state) {
    TickFrom(state, {532, 100, 8, 3, 22}, {100, 380, -8, 0, 16});
}
BENCHMARK(BM_TickWithoutContact);

// Overlapping and moving in different directions: the full response runs.
void BM_TickWithContact(benchmark::State& state) {
    TickFrom(state, {280, 230, 3, 1, 60}, {300, 240, -2, 4, 16});
}
BENCHMARK(BM_TickWithContact);

}  // namespace

BENCHMARK_MAIN();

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
    TBall one, two;
    for (auto _ : state) {
        // Every iteration starts from the same state, so every one does the same work.
        one.Init(a.xpos, a.ypos, a.vx, a.vy, a.radius, 255);
        two.Init(b.xpos, b.ypos, b.vx, b.vy, b.radius, 255);
        one.Move(560, 465);
        two.Move(560, 465);
        const float vx = one.vx;
        Collide(one, two);
        contacts += one.vx != vx;
        benchmark::DoNotOptimize(one);
        benchmark::DoNotOptimize(two);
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

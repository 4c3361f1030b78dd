// The rhythm of the real window's timer over 1200 ticks on the offscreen platform: each tick
// is timed as the timer calls the handler, from the Start click on. Takes a minute.
// Budget: median period 50 ms ± 0.5 ms, and the 1200th tick within two ticks (100 ms) of
// 60 s after Start.
//
// usage: tick_rhythm [--record FILE TICKS]
// With --record the window records the run in FILE (as the program's --record does) for
// TICKS ticks; the budget is then that the last tick comes within one period of TICKS
// periods after Start: the record takes no tick's place.

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/offscreen_window.h"
#include "window/run_record.h"
#include "window/simulation_form.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kDefaultTicks = 1200;
constexpr double kPeriodMs = 50;

double Ms(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

int main(int argc, char** argv) {
    std::string record;
    std::size_t tickCount = kDefaultTicks;
    if (argc == 4 && std::strcmp(argv[1], "--record") == 0) {
        record = argv[2];
        tickCount = static_cast<std::size_t>(std::strtoul(argv[3], nullptr, 10));
        argc = 1;
    }
    if (argc != 1 || tickCount < 2) {
        std::fprintf(stderr, "usage: tick_rhythm [--record FILE TICKS]\n");
        return 2;
    }
    OffscreenWindow window(argc, argv);
    TSimulationForm& form = window.Form();
    TRunRecord runRecord;
    if (!record.empty()) {
        if (const auto problem = TRunRecord::Check(record)) {
            std::fprintf(stderr, "tick_rhythm: %s\n", problem->c_str());
            return 1;
        }
        runRecord.SetPath(record);
        RecordRuns(form, runRecord);
    }

    std::vector<Clock::time_point> ticks;
    ticks.reserve(tickCount);
    // The form's own handler, timed on its way in.
    form.FlugTimer.OnTimer = [&form, &ticks, tickCount] {
        ticks.push_back(Clock::now());
        form.FlugTimerTimer();
        if (ticks.size() == tickCount) {
            form.FlugTimer.SetEnabled(false);
            QCoreApplication::quit();
        }
    };
    Clock::time_point started;
    QTimer::singleShot(0, [&form, &started] {
        form.StartButtonClick();
        started = Clock::now();  // the timer has just been switched on
    });
    std::printf("timer rhythm: %zu ticks of the window's timer, about %.0f s...\n", tickCount,
                static_cast<double>(tickCount) * kPeriodMs / 1000);
    std::fflush(stdout);
    QCoreApplication::exec();

    if (ticks.size() != tickCount) {
        std::fprintf(stderr, "timer rhythm: only %zu ticks\n", ticks.size());
        return 1;
    }
    std::vector<double> periods;
    periods.reserve(tickCount);
    Clock::time_point previous = started;
    for (const Clock::time_point tick : ticks) {
        periods.push_back(Ms(tick - previous));
        previous = tick;
    }
    const double total = Ms(ticks.back() - started);
    std::vector<double> sorted = periods;
    std::sort(sorted.begin(), sorted.end());
    const double median = (sorted[tickCount / 2 - 1] + sorted[tickCount / 2]) / 2;
    const double p99 = sorted[tickCount * 99 / 100];
    const double expected = static_cast<double>(tickCount) * kPeriodMs;
    const double drift = total - expected;

    std::printf("period: median %.3f ms, min %.3f, 99th percentile %.3f, max %.3f\n", median,
                sorted.front(), p99, sorted.back());
    if (!record.empty()) {
        // The ticks after Start's own row: TICKS of them in TICKS periods, give or take one.
        std::printf(
            "\n%zu ticks with --record: %9.1f ms  budget %.0f +- %.0f ms  off by %+.1f ms  %s\n",
            tickCount, total, expected, kPeriodMs, drift,
            std::fabs(drift) <= kPeriodMs ? "met" : "MISSED");
        return 0;
    }
    std::printf("\ntimer period, median:  %8.3f ms  budget 50 +- 0.5 ms          %s\n", median,
                std::fabs(median - kPeriodMs) <= 0.5 ? "met" : "MISSED");
    std::printf("%zu ticks took:       %9.1f ms  budget 60000 +- 100 ms      off by %+.1f ms  %s\n",
                tickCount, total, drift, std::fabs(drift) <= 2 * kPeriodMs ? "met" : "MISSED");
    return 0;
}

// A soak of the window: a million ticks of seeded random runs with start values anywhere in
// the spin edits' ranges, a new Start every few thousand ticks, in the field of the designed
// size. No error, every ball inside the field after every tick, and memory that stays flat.
//
// The million is split into shards that CTest runs side by side. SIMULATIONSFELD_SOAK_TICKS
// (the total) and SIMULATIONSFELD_SOAK_SEED override the figures for longer runs by hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "core/ball.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "platform/qt/widget.h"
#include "qt_test_support.h"
#include "reliability_support.h"
#include "window/simulation_form.h"
#include "window_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define SIMULATIONSFELD_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIMULATIONSFELD_ASAN 1
#endif
#endif

#ifdef SIMULATIONSFELD_ASAN
// From the sanitizer runtime: the bytes the program holds on the heap now. Under
// AddressSanitizer the resident size says little (freed blocks wait in quarantine).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int kShards = 8;
constexpr std::uint64_t kDefaultSeed = 1000003;
#ifdef SIMULATIONSFELD_ASAN
// The same soak, shorter: the instrumented tick is several times slower.
constexpr std::uint64_t kDefaultTicks = 200000;
#else
constexpr std::uint64_t kDefaultTicks = 1000000;
#endif
// Growth allowed once the run is warm: page-granularity noise, not a leak.
constexpr long kAllowedGrowth = 64 * 1024;

// The field's fixed size: the designed one, wider and higher than 2 · 100 + 2.
constexpr int kFieldWidth = 560;
constexpr int kFieldHeight = 465;

// The resident size, once the allocator has given back the free pages it keeps.
long ResidentBytes() {
#ifndef SIMULATIONSFELD_ASAN
    malloc_trim(0);
#endif
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// The bytes the process holds: resident pages, or the live heap under AddressSanitizer.
long MemoryInUse() {
#ifdef SIMULATIONSFELD_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    return ResidentBytes();
#endif
}

// Qt paints large parts of the field with the help of its thread pool, which starts a
// thread when two pieces of work happen to overlap and lets it go after 30 s idle. Start
// them all now and keep them, so that a thread started late is not counted as growth.
void StartThreadPool() {
    QThreadPool& pool = *QThreadPool::globalInstance();
    pool.setExpiryTimeout(-1);
    QSemaphore started, release;
    const int threads = pool.maxThreadCount();
    for (int i = 0; i < threads; ++i) {
        pool.start([&started, &release] {
            started.release();
            release.acquire();
        });
    }
    started.acquire(threads);  // every thread runs one of these at once
    release.release(threads);
    while (pool.activeThreadCount() > 0) {
        QThread::msleep(1);
    }
}

class Soak : public testing::TestWithParam<int> {};

TEST_P(Soak, RunsStayInsideTheFieldWithoutErrorsAndMemoryStaysFlat) {
    const int shard = GetParam();
    const std::uint64_t total = FromEnvironment("SIMULATIONSFELD_SOAK_TICKS", kDefaultTicks);
    const std::uint64_t ticks = total / kShards + (shard == 0 ? total % kShards : 0);
    const std::uint64_t baseSeed = FromEnvironment("SIMULATIONSFELD_SOAK_SEED", kDefaultSeed);
    const std::uint64_t seed = baseSeed + static_cast<std::uint64_t>(shard);
    const std::string origin = "seed " + std::to_string(baseSeed) +
                               " (SIMULATIONSFELD_SOAK_SEED), shard " + std::to_string(shard);
    const std::uint64_t warmUp = std::max<std::uint64_t>(ticks / 10, 1);
    Random random(seed);

    StartThreadPool();
    ErrorRecorder errors;
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        Balls[i].Init(0, 0, 0, 0, 0, 0);
    }
    auto form = MakeForm<TSimulationForm>();
    TimerDriver timer(form->FlugTimer);
    ASSERT_TRUE(ShowActive(platform_qt::Widget(*form)));
    ASSERT_EQ(form->SimulationImage.Width(), kFieldWidth);
    ASSERT_EQ(form->SimulationImage.Height(), kFieldHeight);
    const auto spinEdits = SpinEdits(*form);

    const auto begin = std::chrono::steady_clock::now();
    long memoryWarm = 0, residentWarm = 0;
    std::uint64_t tick = 0, runs = 0;
    std::string run;  // the start values of the current run, for a failure's message
    bool failed = false;
    while (tick < ticks && !failed) {
        // A new run: start values anywhere in the ranges, and Start clicked.
        run.clear();
        for (TSpinEdit* spinEdit : spinEdits) {
            spinEdit->SetValue(random.Between(spinEdit->MinValue(), spinEdit->MaxValue()));
            run += spinEdit->Text() + " ";
        }
        QTest::mouseClick(platform_qt::Widget(form->StartButton), Qt::LeftButton);
        ++runs;
        const std::uint64_t end = std::min<std::uint64_t>(ticks, tick + random.Between(500, 5000));
        for (; tick < end && !failed; ++tick) {
            if (tick == warmUp) {
                memoryWarm = MemoryInUse();
                residentWarm = ResidentBytes();
            }
            ASSERT_TRUE(timer.Fire());
            QApplication::processEvents();  // the paint the event loop does after a tick
            for (std::uint32_t i = 1; i <= BallCount && !failed; ++i) {
                const TBall& ball = Balls[i];
                // The reflection keeps a centre between the limits, radius + 1 from each wall.
                const long double low = static_cast<long double>(ball.radius) + 1;
                const long double right = kFieldWidth - low, bottom = kFieldHeight - low;
                if (!(ball.xpos >= low && ball.xpos <= right && ball.ypos >= low &&
                      ball.ypos <= bottom)) {
                    ADD_FAILURE() << origin << ", tick " << tick << ", run from " << run
                                  << ": ball " << i << " at " << ball.xpos << "," << ball.ypos
                                  << " radius " << ball.radius;
                    failed = true;
                }
            }
            if (!errors.messages.empty()) {
                ADD_FAILURE() << origin << ", tick " << tick << ", run from " << run << ": "
                              << errors.messages.front();
                failed = true;
            }
        }
        // At the end of each run, the discs taken off leave only frame, dots and white.
        TCanvas& canvas = form->SimulationImage.Canvas();
        DrawBalls(canvas);
        const std::string where = FirstPixelOutside(*platform_qt::Bitmap(form->SimulationImage),
                                                    ErasedFieldColours(DrawingColours(canvas)));
        EXPECT_EQ(where, "") << origin << ", run from " << run;
        failed = failed || !where.empty();
        DrawBalls(canvas);
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - begin;
    const long memoryEnd = MemoryInUse(), residentEnd = ResidentBytes();
    std::printf(
        "soak shard %d: %llu ticks in %llu runs, seed %llu, %.1f s; resident %ld KiB "
        "after warm-up, %ld KiB at the end; memory in use %+ld bytes\n",
        shard, static_cast<unsigned long long>(tick), static_cast<unsigned long long>(runs),
        static_cast<unsigned long long>(seed), seconds.count(), residentWarm / 1024,
        residentEnd / 1024, memoryEnd - memoryWarm);
    if (!failed) {
        EXPECT_LE(memoryEnd - memoryWarm, kAllowedGrowth)
            << origin << ": memory grew from " << memoryWarm << " to " << memoryEnd << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, Soak, testing::Range(0, kShards));

}  // namespace

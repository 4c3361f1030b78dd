// Resident memory after 100 and after 100,000 full ticks (the handler and the repaint it
// causes, driven directly on the offscreen platform): a tick must not keep anything. Also
// counts the heap allocations a tick makes, kept or not, by wrapping malloc.
// Budget: resident memory after 100,000 ticks equal to that after 100.

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "bench/offscreen_window.h"
#include "window/simulation_form.h"

// glibc lets a program replace its allocator; these only count and pass on.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
}

namespace {
std::atomic<long> allocations{0};
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
void free(void* pointer) {
    __libc_free(pointer);
}
}

namespace {

// Bytes the heap has handed out and not taken back, mapped blocks included.
long HeapKb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

}  // namespace

int main(int argc, char** argv) {
    OffscreenWindow window(argc, argv);
    TSimulationForm& form = window.Form();
    window.Start();
    form.FlugTimer.SetEnabled(false);  // the ticks are driven from here
    long done = 0;
    const auto tickTo = [&](long ticks) {
        for (; done < ticks; ++done) {
            form.FlugTimerTimer();
            window.Repaint();
        }
    };

    // The figures after 1,000 and 10,000 ticks show when any growth happens.
    tickTo(100);
    const long rss100 = OffscreenWindow::ResidentKb();
    const long heap100 = HeapKb();
    const long allocationsBefore = allocations.load();
    tickTo(1100);
    const double perTick = static_cast<double>(allocations.load() - allocationsBefore) / 1000;
    const long rss1k = OffscreenWindow::ResidentKb();
    tickTo(10000);
    const long rss10k = OffscreenWindow::ResidentKb();
    tickTo(100000);
    const long rss100k = OffscreenWindow::ResidentKb();
    const long heap100k = HeapKb();

    std::printf("heap in use: %ld kB after 100 ticks, %ld kB after 100,000 (%+ld kB)\n", heap100,
                heap100k, heap100k - heap100);
    std::printf("heap allocations per tick (freed again within the tick): %.1f\n", perTick);
    std::printf("resident after 1,100 ticks:   %7ld kB\n", rss1k);
    std::printf("resident after 10,000 ticks:  %7ld kB\n", rss10k);
    std::printf("\nresident after 100 ticks:     %7ld kB\n", rss100);
    std::printf("resident after 100,000 ticks: %7ld kB  budget: equal    %+ld kB  %s\n", rss100k,
                rss100k - rss100, rss100k == rss100 ? "met" : "MISSED");
    return 0;
}

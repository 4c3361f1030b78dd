#pragma once
// What the long seeded runs share: a small generator that gives the same numbers on every
// machine, run lengths and seeds from the environment, a hand on the window's timer, and
// the colours the field may show.

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QRgb>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ball.h"
#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/qt/widget.h"
#include "platform/timer.h"
#include "qt_test_support.h"

/// SplitMix64: the same sequence for a seed everywhere, unlike the standard distributions.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    /// A number in [0, n), n > 0.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    /// A number in [low, high].
    int Between(int low, int high) { return low + Below(high - low + 1); }
    /// True with the probability `percent` / 100.
    bool Percent(int percent) { return Below(100) < percent; }

private:
    std::uint64_t state_;
};

/// An unsigned number from the environment, or `fallback` when the variable is unset.
inline std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 0) : fallback;
}

/// Takes the window's timer into the test's hands. A tick asked for goes through the Qt
/// timer, as the event loop delivers it: its timeout, the platform's guard, OnTimer. The
/// timer's own events, which come whenever 50 ms have passed, are held back, so that the
/// event loop can run (paints, resizes) and a seeded run is still the same run.
class TimerDriver final : public QObject {
public:
    explicit TimerDriver(TTimer& timer) : timer_(*platform_qt::Timer(timer)) {
        timer_.installEventFilter(this);
    }
    ~TimerDriver() override { timer_.removeEventFilter(this); }
    TimerDriver(const TimerDriver&) = delete;
    TimerDriver& operator=(const TimerDriver&) = delete;

    /// Delivers one event of the timer, if it runs. A stopped timer has no id that the
    /// event loop could deliver, so it gets none: returns false.
    bool Fire() {
        const int id = timer_.timerId();
        if (id < 0) {
            return false;
        }
        QTimerEvent event(id);
        passing_ = true;
        QCoreApplication::sendEvent(&timer_, &event);
        passing_ = false;
        return true;
    }

    /// Whether one of the timer's own events came while the timer was stopped.
    bool StrayEvent() const { return stray_; }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() != QEvent::Timer || passing_) {
            return false;
        }
        if (timer_.timerId() < 0) {
            stray_ = true;
        }
        return true;  // held back
    }

private:
    QTimer& timer_;
    bool passing_ = false;
    bool stray_ = false;
};

/// What a pixel becomes when NotXor covers it with `color`.
inline TColor NotXor(TColor pixel, TColor color) {
    return ~(pixel ^ color) & 0xFFFFFF;
}

/// The colours the pen and the balls' fills draw with now.
inline std::vector<TColor> DrawingColours(const TCanvas& canvas) {
    std::vector<TColor> colours{canvas.Pen.Color};
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        colours.push_back(Balls[i].color);
    }
    return colours;
}

/// The pixels of a bitmap allowed by a check: a short list.
using PixelSet = std::vector<QRgb>;

/// Every colour the field can show: what the reset paints (white, the black frame) and the
/// trail dots (black), closed under NotXor with each colour the discs are drawn with.
inline PixelSet FieldColours(const std::vector<TColor>& drawing) {
    std::vector<TColor> closed{clWhite, clBlack};
    for (std::size_t i = 0; i < closed.size(); ++i) {
        for (const TColor colour : drawing) {
            const TColor next = NotXor(closed[i], colour);
            if (std::find(closed.begin(), closed.end(), next) == closed.end()) {
                closed.push_back(next);
            }
        }
    }
    PixelSet pixels;
    for (const TColor colour : closed) {
        pixels.push_back(PixelOf(colour));
    }
    std::sort(pixels.begin(), pixels.end());
    return pixels;
}

/// What the field can show with every disc taken off: white, black (frame, dots), and what
/// a dot becomes when it was written under a disc that is erased afterwards.
inline PixelSet ErasedFieldColours(const std::vector<TColor>& drawing) {
    PixelSet pixels{PixelOf(clWhite), PixelOf(clBlack)};
    for (const TColor colour : drawing) {
        pixels.push_back(PixelOf(NotXor(clBlack, colour)));
    }
    std::sort(pixels.begin(), pixels.end());
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    return pixels;
}

/// Where a bitmap has a pixel outside `allowed`, as "x,y = #rrggbb", or "" when it has none.
inline std::string FirstPixelOutside(const QImage& bitmap, const PixelSet& allowed) {
    // Plain pointers and the last colour found: this runs over whole fields in debug builds.
    const QRgb* const first = allowed.data();
    const QRgb* const last = first + allowed.size();
    QRgb known = allowed.empty() ? 0 : *first;
    for (int y = 0; y < bitmap.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(bitmap.constScanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb pixel = row[x];
            if (pixel == known) {
                continue;
            }
            const QRgb* found = first;
            while (found != last && *found != pixel) {
                ++found;
            }
            if (found != last) {
                known = pixel;
                continue;
            }
            char colour[8];
            std::snprintf(colour, sizeof colour, "#%06x", pixel & 0xFFFFFFu);
            return std::to_string(x) + "," + std::to_string(y) + " = " + colour;
        }
    }
    return "";
}

/// Draws every ball once more on the field: takes the discs off, or puts them back.
inline void DrawBalls(TCanvas& canvas) {
    for (std::uint32_t i = 1; i <= BallCount; ++i) {
        Balls[i].Draw(canvas);
    }
}

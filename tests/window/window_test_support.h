#pragma once
// The window under test and what its field shows.

#include <gtest/gtest.h>

#include <QImage>
#include <QSize>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "core/ball.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "platform/qt/widget.h"
#include "qt_test_support.h"
#include "window/simulation_form.h"

using Pixel = std::pair<int, int>;

/// The window's ten spin edits in the order it declares them: ball 1's x, y, vx, vy and
/// radius, then ball 2's.
inline std::array<TSpinEdit*, 10> SpinEdits(TSimulationForm& form) {
    std::array<TSpinEdit*, 10> all{};
    for (std::uint32_t ball = 1; ball <= 2; ++ball) {
        const std::array<TSpinEdit*, 5> five = form.StartValueSpinEdits(ball);
        std::copy(five.begin(), five.end(), all.begin() + 5 * (ball - 1));
    }
    return all;
}

/// A fresh window for each test, built as the program builds it (OnCreate included).
struct SimulationWindow : testing::Test {
    std::unique_ptr<TSimulationForm> form = MakeForm<TSimulationForm>();

    const QImage& Field() const { return *platform_qt::Bitmap(form->SimulationImage); }

    /// The field with both discs taken off again, as the next tick would erase them.
    QImage FieldWithoutDiscs() const {
        QImage copy = Field().copy();
        CanvasOn on(copy);
        TCanvas& canvas = on.canvas;
        canvas.Pen.Width = 2;
        canvas.Pen.Mode = pmNotXor;
        for (std::uint32_t i = 1; i <= BallCount; ++i) {
            Balls[i].Draw(canvas);
        }
        return copy;
    }

    /// Runs ticks by calling the timer's handler, recording each ball's centre before it.
    void Ticks(int count, std::set<Pixel>* dots = nullptr) {
        for (int tick = 0; tick < count; ++tick) {
            if (dots != nullptr) {
                for (std::uint32_t i = 1; i <= BallCount; ++i) {
                    dots->insert({static_cast<int>(std::lrint(Balls[i].xpos)),
                                  static_cast<int>(std::lrint(Balls[i].ypos))});
                }
            }
            form->FlugTimerTimer();
        }
    }
};

/// Expects a white field inside a black frame 5 pixels wide, black only at `dots` besides.
/// The frame runs along the bitmap's edges, or along those of the top-left `reset` pixels
/// (the field as the last reset painted it, before the bitmap grew).
inline void ExpectEmptyFieldWithDots(const QImage& field, const std::set<Pixel>& dots = {},
                                     QSize reset = {}) {
    const int w = reset.isEmpty() ? field.width() : reset.width();
    const int h = reset.isEmpty() ? field.height() : reset.height();
    int wrong = 0;
    for (int y = 0; y < field.height(); ++y) {
        for (int x = 0; x < field.width(); ++x) {
            const bool frame = x < w && y < h && (x < 5 || y < 5 || x >= w - 5 || y >= h - 5);
            const TColor expected = frame || dots.contains({x, y}) ? clBlack : clWhite;
            if (ColorAt(field, x, y) != expected && ++wrong <= 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex
                              << ColorAt(field, x, y) << ", expected " << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

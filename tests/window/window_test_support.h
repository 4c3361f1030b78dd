#pragma once
// The window under test and what its field shows.

#include <gtest/gtest.h>

#include <QImage>
#include <QSize>

#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "core/ball.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "qt_test_support.h"
#include "window/simulation_form.h"

using Pixel = std::pair<int, int>;

/// The window's ten spin edits in the order it declares them: ball 1's x, y, vx, vy and
/// radius, then ball 2's.
inline std::array<TSpinEdit*, 10> SpinEdits(TSimulationForm& form) {
    return {&form.Ball1xposSpinEdit,  &form.Ball1yposSpinEdit,   &form.Ball1vxSpinEdit,
            &form.Ball1vySpinEdit,    &form.Ball1radiusSpinEdit, &form.Ball2xposSpinEdit,
            &form.Ball2yposSpinEdit,  &form.Ball2vxSpinEdit,     &form.Ball2vySpinEdit,
            &form.Ball2radiusSpinEdit};
}

/// A fresh window for each test, built as the program builds it (OnCreate included).
struct SimulationWindow : testing::Test {
    std::unique_ptr<TSimulationForm> form = MakeForm<TSimulationForm>();

    const QImage& Field() const { return *form->SimulationImage.Bitmap(); }

    /// The field with both discs taken off again, as the next tick would erase them.
    QImage FieldWithoutDiscs() const {
        QImage copy = Field().copy();
        TCanvas canvas(copy, nullptr);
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

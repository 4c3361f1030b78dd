#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QTest>

#include <cstdint>
#include <utility>
#include <vector>

#include "paint_recorder.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/qt/qt_aligned_drawing.h"
#include "platform/qt/widget.h"
#include "platform/raster.h"
#include "qt_test_support.h"

namespace {

struct ImageOnForm : testing::Test {
    TForm form;
    TImage image{&form};

    ImageOnForm() {
        form.SetClientSize(200, 150);
        image.SetBounds(10, 20, 120, 90);
    }
};

}  // namespace

TEST_F(ImageOnForm, BitmapIsMadeWhiteAtTheControlsSizeWhenTheCanvasIsFirstUsedAndThenStays) {
    EXPECT_FALSE(image.HasBitmap());
    image.SetBounds(10, 20, 100, 80);
    TCanvas& canvas = image.Canvas();
    ASSERT_TRUE(image.HasBitmap());
    EXPECT_EQ(image.BitmapWidth(), 100);
    EXPECT_EQ(image.BitmapHeight(), 80);
    EXPECT_EQ(canvas.Pixel(0, 0), clWhite);
    EXPECT_EQ(canvas.Pixel(99, 79), clWhite);

    image.SetBounds(10, 20, 150, 40);
    EXPECT_EQ(&image.Canvas(), &canvas);
    EXPECT_EQ(image.BitmapWidth(), 100);
    EXPECT_EQ(image.BitmapHeight(), 80);
}

TEST_F(ImageOnForm, NewBitmapSizeKeepsTheSharedPartAndTheCanvas) {
    TCanvas& canvas = image.Canvas();
    canvas.SetPixel(5, 5, clBlack);
    canvas.SetPixel(110, 5, clBlack);
    image.SetBitmapSize(140, 60);
    EXPECT_EQ(&image.Canvas(), &canvas);
    EXPECT_EQ(canvas.Width(), 140);
    EXPECT_EQ(canvas.Height(), 60);
    EXPECT_EQ(canvas.Pixel(5, 5), clBlack);
    EXPECT_EQ(canvas.Pixel(110, 5), clBlack);
    EXPECT_EQ(canvas.Pixel(130, 5), clWhite);
    image.SetBitmapSize(50, 50);
    EXPECT_EQ(canvas.Pixel(5, 5), clBlack);
    EXPECT_EQ(canvas.Pixel(60, 5), TCanvas::clInvalidPixel);
}

TEST_F(ImageOnForm, ABitmapResizedToNoWidthHasNoPixelsAndGrowsBackWhite) {
    // A window narrowed until the field has no width: the reset sizes the bitmap to it.
    TCanvas& canvas = image.Canvas();  // 120 × 90
    canvas.SetPixel(5, 5, clBlack);
    for (const auto& [width, height] : {std::pair{0, 90}, {120, 0}, {0, 0}}) {
        image.SetBitmapSize(width, height);
        EXPECT_EQ(canvas.Pixel(0, 0), TCanvas::clInvalidPixel) << width << "x" << height;
        canvas.SetPixel(0, 0, clBlack);  // dropped
        image.SetBitmapSize(120, 90);
        EXPECT_EQ(&image.Canvas(), &canvas);
        EXPECT_EQ(canvas.Pixel(5, 5), clWhite);
        EXPECT_EQ(canvas.Pixel(0, 0), clWhite);
        canvas.SetPixel(5, 5, clBlack);
    }
}

TEST_F(ImageOnForm, ShowsTheBitmapFromTheTopLeftUnscaled) {
    TCanvas& canvas = image.Canvas();  // 120 × 90
    canvas.Brush.Color = clRed;
    canvas.Rectangle(0, 0, 10, 10);
    canvas.SetPixel(119, 89, 0x00FF00);
    image.SetBounds(10, 20, 160, 120);  // the control grows past the bitmap

    const QImage shown = platform_qt::Widget(image)->grab().toImage();
    EXPECT_EQ(ColorAt(shown, 0, 0), clBlack);  // the 1-pixel outline
    EXPECT_EQ(ColorAt(shown, 5, 5), clRed);
    EXPECT_EQ(ColorAt(shown, 10, 10), clWhite);
    EXPECT_EQ(ColorAt(shown, 119, 89), 0x00FF00u);
    // Beyond the bitmap the control shows no bitmap pixel, only what is behind it.
    EXPECT_NE(ColorAt(shown, 140, 100), ColorAt(shown, 60, 60));
}

TEST_F(ImageOnForm, ACanvasChangeRepaintsOnlyTheRectangleItTouched) {
    TCanvas& canvas = image.Canvas();
    ASSERT_TRUE(ShowActive(platform_qt::Widget(form)));
    QApplication::processEvents();
    PaintRecorder recorder(platform_qt::Widget(image));

    canvas.Pen.Mode = pmNotXor;
    canvas.Ellipse(20, 30, 50, 60);
    canvas.SetPixel(100, 10, clBlack);
    canvas.Ellipse(100, 70, 140, 110);  // clipped at the bitmap's corner
    QApplication::processEvents();

    const QRegion expected =
        QRegion(20, 30, 30, 30) + QRegion(100, 10, 1, 1) + QRegion(100, 70, 20, 20);
    ASSERT_FALSE(recorder.painted.isEmpty());
    EXPECT_TRUE(recorder.painted.subtracted(expected).isEmpty())
        << "painted beyond the changes: " << recorder.painted.boundingRect().width() << "x"
        << recorder.painted.boundingRect().height();
    EXPECT_TRUE(expected.subtracted(recorder.painted).isEmpty());
}

TEST_F(ImageOnForm, TheBitmapGrowsNoLargerThanAScreenCanShow) {
    // The offscreen platform knows no real screens: the cap is 16384 × 16384.
    EXPECT_EQ(TImage::MaxBitmapSize(), std::make_pair(16384, 16384));
    TCanvas& canvas = image.Canvas();
    image.SetBitmapSize(20000, 3);
    EXPECT_EQ(image.BitmapWidth(), 16384);
    EXPECT_EQ(image.BitmapHeight(), 3);
    canvas.SetPixel(16383, 2, clBlack);
    EXPECT_EQ(canvas.Pixel(16383, 2), clBlack);
    canvas.SetPixel(16384, 2, clBlack);  // beyond the cap: dropped, as beyond any bitmap
    EXPECT_EQ(canvas.Pixel(16384, 2), TCanvas::clInvalidPixel);
    image.SetBitmapSize(1, 40000);
    EXPECT_EQ(image.BitmapWidth(), 1);
    EXPECT_EQ(image.BitmapHeight(), 16384);
}

// At a fractional scale factor a window wider or higher than the bitmap (which the desktop's
// size caps) is asked to repaint beyond it: the bitmap's pixels are drawn where they are,
// and the rest is left to the background, not read from past the bitmap's rows.
TEST(AlignedDrawing, DrawsTheShownBitmapAndNothingBeyondIt) {
    constexpr qreal kRatio = 1.5;
    QImage bitmap(10, 10, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    bitmap.setPixel(9, 9, qRgb(255, 0, 0));
    QImage screen(45, 30, QImage::Format_RGB32);  // 30 × 20 logical pixels
    screen.setDevicePixelRatio(kRatio);
    screen.fill(Qt::blue);
    {
        QPainter painter(&screen);
        platform_detail::DrawAligned(painter, bitmap, QRect(0, 0, 30, 20), bitmap.size(), kRatio);
    }
    int wrong = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const QRgb expected = x >= 15 || y >= 15   ? qRgb(0, 0, 255)
                                  : x >= 13 && y >= 13 ? qRgb(255, 0, 0)
                                                       : qRgb(255, 255, 255);
            wrong += screen.pixel(x, y) != expected ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0) << "device pixels that are not the bitmap's, or not the background";
}

// The rule both backends show a bitmap by at a fractional ratio: device pixel d takes bitmap
// pixel floor((d + 0.5) / ratio), and a part drawn alone gives the device pixels a whole
// drawing gives them.
TEST(DeviceGrid, EachDevicePixelShowsThePixelUnderItsCentre) {
    const struct {
        double ratio;
        std::vector<int> sources;  // of device pixels 0, 1, 2, ...
    } cases[] = {
        {1, {0, 1, 2, 3, 4, 5}},
        {1.25, {0, 1, 2, 2, 3, 4, 5, 6, 6, 7}},
        {1.5, {0, 1, 1, 2, 3, 3}},
        {2, {0, 0, 1, 1, 2, 2}},
    };
    for (const auto& c : cases) {
        const raster::TDeviceGrid grid{c.ratio};
        for (std::size_t d = 0; d < c.sources.size(); ++d) {
            EXPECT_EQ(grid.Source(static_cast<int>(d)), c.sources[d]) << c.ratio << " at " << d;
        }
    }
}

TEST(DeviceGrid, APartDrawsWhatTheWholeDraws) {
    constexpr int kWidth = 23, kHeight = 17;
    std::vector<std::uint32_t> pixels(kWidth * kHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint32_t>(i);
    }
    const raster::TPixelBuffer bitmap{pixels.data(), kWidth, kHeight, kWidth};
    for (const double ratio : {1.1, 1.25, 4.0 / 3.0, 1.5, 1.75, 2.0}) {
        const raster::TDeviceGrid grid{ratio};
        const raster::TPixelRect all = grid.Touched({0, 0, kWidth, kHeight}, kWidth, kHeight);
        EXPECT_EQ(all.width, grid.First(kWidth));
        EXPECT_EQ(all.height, grid.First(kHeight));
        std::vector<std::uint32_t> whole(static_cast<std::size_t>(all.width * all.height));
        grid.Draw(bitmap, {whole.data(), all.width, all.height, all.width}, 0, 0);
        // Parts at the edges and inside, one cut by the bitmap's last column and row.
        for (const raster::TPixelRect part : {raster::TPixelRect{0, 0, 1, 1},
                                              {3, 2, 5, 4},
                                              {kWidth - 2, kHeight - 3, 2, 3},
                                              {20, 15, 9, 9}}) {
            const raster::TPixelRect rect = grid.Touched(part, kWidth, kHeight);
            ASSERT_FALSE(rect.Empty());
            EXPECT_LE(rect.Right(), all.Right());
            EXPECT_LE(rect.Bottom(), all.Bottom());
            std::vector<std::uint32_t> drawn(static_cast<std::size_t>(rect.width * rect.height));
            grid.Draw(bitmap, {drawn.data(), rect.width, rect.height, rect.width}, rect.left,
                      rect.top);
            int wrong = 0, covered = 0;
            for (int y = 0; y < rect.height; ++y) {
                for (int x = 0; x < rect.width; ++x) {
                    const std::uint32_t pixel = drawn[static_cast<std::size_t>(y * rect.width + x)];
                    wrong +=
                        pixel !=
                        whole[static_cast<std::size_t>((rect.top + y) * all.width + rect.left + x)];
                    const int bx = static_cast<int>(pixel) % kWidth;
                    const int by = static_cast<int>(pixel) / kWidth;
                    covered += bx >= part.left && bx <= part.Right() && by >= part.top &&
                               by <= part.Bottom();
                }
            }
            EXPECT_EQ(wrong, 0) << ratio << ": a part's device pixels differ from the whole's";
            // Every device pixel that shows a pixel of the part is inside the rectangle.
            int shown = 0;
            for (int y = 0; y < all.height; ++y) {
                for (int x = 0; x < all.width; ++x) {
                    const int bx = grid.Source(x), by = grid.Source(y);
                    shown += bx >= part.left && bx <= part.Right() && by >= part.top &&
                             by <= part.Bottom();
                }
            }
            EXPECT_EQ(covered, shown) << ratio << ": the part's pixels are not all drawn";
        }
    }
}

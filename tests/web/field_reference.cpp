// The field as it must look k ticks after Start, for k = 0 .. ticks: the core's trajectory
// from the given start values, drawn with the platform's rasteriser as the window draws it
// (a white field in a black frame 5 pixels wide, each tick's trail dots black, both discs red
// with a 2-pixel outline in pmNotXor). Prints one line per k: k, an FNV-1a hash of the field's
// RGB bytes, and each disc's box. The end-to-end test finds the k of its screenshot by the hash.
//
// usage: field_reference TICKS X1 Y1 VX1 VY1 R1 X2 Y2 VX2 VY2 R2 (width 560, height 465)

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/ball.h"
#include "core/collision.h"
#include "platform/raster.h"

namespace {

constexpr int kWidth = 560, kHeight = 465;
constexpr std::uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kRed = 0xFF0000FF;

// Halves to even, as the field rounds a centre to its pixel.
int Pixel(long double value) {
    return static_cast<int>(std::lrint(value));
}

struct Box {
    int x1, y1, x2, y2;
};

Box BoxOf(const TBall& ball) {
    const long double x = ball.xpos, y = ball.ypos;
    return {Pixel(x - ball.radius), Pixel(y - ball.radius), Pixel(x + ball.radius),
            Pixel(y + ball.radius)};
}

void Disc(const raster::TPixelBuffer& field, const TBall& ball) {
    const Box box = BoxOf(ball);
    raster::Ellipse(field, box.x1, box.y1, box.x2, box.y2, {true, true, true, kBlack, kRed, 2});
}

// FNV-1a, 32 bits, over red, green and blue of each pixel, row by row.
std::uint32_t Hash(const std::vector<std::uint32_t>& pixels) {
    std::uint32_t hash = 2166136261u;
    for (const std::uint32_t p : pixels) {
        for (int shift = 0; shift < 24; shift += 8) {
            hash = (hash ^ ((p >> shift) & 0xFFu)) * 16777619u;
        }
    }
    return hash;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 12) {
        std::fprintf(stderr, "usage: field_reference TICKS X1 Y1 VX1 VY1 R1 X2 Y2 VX2 VY2 R2\n");
        return 2;
    }
    const int ticks = std::atoi(argv[1]);
    for (int i = 0; i < 2; ++i) {
        const auto value = [&](int field) { return std::strtof(argv[2 + 5 * i + field], nullptr); };
        Balls[static_cast<std::uint32_t>(i + 1)].Init(value(0), value(1), value(2), value(3),
                                                      value(4), 0x0000FF);
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight, kWhite);
    const raster::TPixelBuffer field{pixels.data(), kWidth, kHeight, kWidth};
    raster::Rectangle(field, 0, 0, kWidth, kHeight, {true, true, false, kBlack, kWhite, 5});
    for (int k = 0; k <= ticks; ++k) {
        if (k > 0) {
            for (std::uint32_t i = 1; i <= BallCount; ++i) {
                TBall& ball = Balls[i];
                Disc(field, ball);  // off: the disc of the tick before
                const int x = Pixel(ball.xpos), y = Pixel(ball.ypos);
                if (raster::Contains(field, x, y)) {
                    raster::At(field, x, y) = kBlack;
                }
                ball.Move(kWidth, kHeight);
            }
            Collide();
        }
        for (std::uint32_t i = 1; i <= BallCount; ++i) {
            Disc(field, Balls[i]);
        }
        const Box a = BoxOf(Balls[1]), b = BoxOf(Balls[2]);
        std::printf("%d %08" PRIx32 " %d %d %d %d %d %d %d %d\n", k, Hash(pixels), a.x1, a.y1, a.x2,
                    a.y2, b.x1, b.y1, b.x2, b.y2);
    }
    return 0;
}

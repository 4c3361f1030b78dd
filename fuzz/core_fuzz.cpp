// Fuzz target for the simulation core: arbitrary ball states, arbitrary field sizes changing
// between ticks, moves and collisions in any order. What must hold after every step:
// - a step that fails raises a FloatingPointError and leaves both balls bit for bit as
//   they were (any other exception escapes and is a crash);
// - a step that succeeds stores no NaN and no infinity, and changes only what it owns:
//   Move one ball's centre and velocity, Collide the two velocities;
// - after a Move in a field with room between the limits the centre is inside them, up to
//   the rounding of the centre to 32 bits.
// Built with libFuzzer by `make fuzz`; the tests replay the saved inputs with this file.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/ball.h"
#include "core/collision.h"
#include "core/float_bits.h"
#include "core/fp_error.h"

namespace {

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return size_ == 0; }

    std::uint8_t Byte() { return size_ > 0 ? (--size_, *data_++) : std::uint8_t{0}; }

    std::uint32_t Word() {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            word = word << 8 | Byte();
        }
        return word;
    }

    // Raw bit patterns (NaN, infinities, subnormals and all), window-like values in
    // quarter pixels, or any integer.
    float Float() {
        const std::uint8_t kind = Byte();
        const std::uint32_t word = Word();
        switch (kind % 3) {
            case 0:
                return FloatOfBits(word);
            case 1:
                return static_cast<float>(static_cast<std::int16_t>(word)) / 4;
            default:
                return static_cast<float>(static_cast<std::int32_t>(word));
        }
    }

    // A window-like size, or any integer at all.
    int Size() {
        const std::uint8_t kind = Byte();
        const std::uint32_t word = Word();
        return kind % 2 == 0 ? static_cast<int>(word % 2048) : static_cast<int>(word);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

struct Snapshot {
    std::uint32_t bits[2][6];
    explicit Snapshot(const TBall (&balls)[2]) {
        for (int i = 0; i < 2; ++i) {
            std::memcpy(bits[i], &balls[i], sizeof bits[i]);
        }
    }
};

// Snapshot reads a ball as six 32-bit words and the checks below name field f by its word:
// that holds only while the fields lie in this order with no padding.
static_assert(std::is_standard_layout_v<TBall> && sizeof(TBall) == 6 * sizeof(std::uint32_t));
static_assert(offsetof(TBall, xpos) == 0 && offsetof(TBall, ypos) == 4 &&
              offsetof(TBall, vx) == 8 && offsetof(TBall, vy) == 12 &&
              offsetof(TBall, radius) == 16 && offsetof(TBall, color) == 20);

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "core fuzz: %s\n", what);
    std::abort();
}

void Init(TBall& ball, Input& in) {
    const float xpos = in.Float(), ypos = in.Float(), vx = in.Float(), vy = in.Float();
    ball.Init(xpos, ypos, vx, vy, in.Float(), in.Word());
}

// Field f (0 xpos .. 5 color) of ball i (0 or 1) may change in this step.
using Owns = bool (*)(int i, int f, int moved);

template <typename Step>
void Checked(const TBall (&balls)[2], Step step, Owns owns, int moved) {
    const Snapshot before(balls);
    try {
        step();
    } catch (const FloatingPointError&) {
        const Snapshot now(balls);
        if (std::memcmp(&before, &now, sizeof before) != 0) {
            Fail("a failed step changed a ball");
        }
        return;
    }
    const Snapshot after(balls);
    for (int i = 0; i < 2; ++i) {
        for (int f = 0; f < 6; ++f) {
            if (before.bits[i][f] == after.bits[i][f]) {
                continue;
            }
            if (!owns(i, f, moved)) {
                Fail("a step changed a field it does not own");
            }
            if (!std::isfinite(FloatOfBits(after.bits[i][f]))) {
                Fail("a step stored NaN or infinity");
            }
        }
    }
}

void CheckInside(float pos, int size, float radius) {
    const long double high = static_cast<long double>(size) - radius - 1;
    const long double low = static_cast<long double>(radius) + 1;
    if (!(high > low) || !std::isfinite(pos)) {
        return;
    }
    // The mirrored centre is rounded to 32 bits: allow one ulp at the size of the limits.
    const float scale = static_cast<float>(std::fmax(std::fabs(high), std::fabs(low)));
    const long double slack = std::nextafter(scale, INFINITY) - scale;
    if (pos < low - slack || pos > high + slack) {
        Fail("a Move left the centre outside a field with room");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    TBall balls[2];
    Init(balls[0], in);
    Init(balls[1], in);
    for (int steps = 0; !in.Empty() && steps < 10000; ++steps) {
        const std::uint8_t op = in.Byte() % 4;
        if (op <= 1) {
            const int i = op;
            const int width = in.Size(), height = in.Size();
            TBall& ball = balls[i];
            bool failed = true;
            Checked(
                balls,
                [&] {
                    ball.Move(width, height);
                    failed = false;
                },
                [](int b, int f, int moved) { return b == moved && f <= 3; }, i);
            if (!failed) {
                CheckInside(ball.xpos, width, ball.radius);
                CheckInside(ball.ypos, height, ball.radius);
            }
        } else if (op == 2) {
            Checked(
                balls, [&] { Collide(balls[0], balls[1]); },
                [](int, int f, int) { return f == 2 || f == 3; }, -1);
        } else {
            Init(balls[in.Byte() % 2], in);
        }
    }
    return 0;
}

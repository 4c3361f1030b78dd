#include "record_row.h"

#include <cassert>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ball.h"
#include "float_bits.h"

// Decimal conversion from the exact binary value, with integer and exact extended-precision
// arithmetic only: neither the C library's printf (MinGW's writes long double differently)
// nor std::to_chars for float (emscripten's libc++ lacks it) decides a digit. Every step is
// exact, so an 80-bit and a 128-bit long double give the same digits for the same value.

namespace {

constexpr int kMantissaBits = LDBL_MANT_DIG;
constexpr int kMaxPower = 27;  // 5^27 < 2^63: exact in every long double of 64 bits or more

struct TPowers {
    long double five[kMaxPower + 1];  // 5^k, exact
    int fiveBits[kMaxPower + 1];      // the length of 5^k in bits
    long double ten[kMaxPower + 1];   // 10^k, exact
};

constexpr TPowers MakePowers() {
    TPowers powers{};
    long double five = 1;
    std::uint64_t exact = 1;
    for (int k = 0; k <= kMaxPower; ++k) {
        powers.five[k] = five;
        int bits = 0;
        for (std::uint64_t rest = exact; rest != 0; rest >>= 1) {
            ++bits;
        }
        powers.fiveBits[k] = bits;
        powers.ten[k] = five * static_cast<long double>(std::uint64_t{1} << k);
        five *= 5;
        exact *= 5;
    }
    return powers;
}

constexpr TPowers kPowers = MakePowers();

// A positive value as an odd integer times a power of two: mantissa × 2^exponent.
struct TDyadic {
    long double mantissa;  // an integer below 2^kMantissaBits
    int exponent;
    int bits;  // the mantissa's length in bits
};

TDyadic MakeDyadic(long double mantissa, int exponent) {
    if (mantissa < 18446744073709551616.0L) {  // 2^64: in integers, without a loop
        auto integer = static_cast<std::uint64_t>(mantissa);
        const int zeros = __builtin_ctzll(integer);
        integer >>= zeros;
        return {static_cast<long double>(integer), exponent + zeros, 64 - __builtin_clzll(integer)};
    }
    while (std::fmod(mantissa, 2.0L) == 0) {
        mantissa /= 2;
        ++exponent;
    }
    return {mantissa, exponent, std::ilogb(mantissa) + 1};
}

TDyadic Decompose(long double value) {
    int exponent = 0;
    const long double fraction = std::frexp(value, &exponent);
    return MakeDyadic(std::ldexp(fraction, kMantissaBits), exponent - kMantissaBits);
}

// An unsigned integer of any length, for the values the fast paths cannot hold.
class TBig {
public:
    explicit TBig(long double integer) {
        constexpr long double kLimb = 4294967296.0L;
        while (integer != 0) {
            const long double low = std::fmod(integer, kLimb);
            limbs_.push_back(static_cast<std::uint32_t>(low));
            integer = (integer - low) / kLimb;
        }
    }
    void MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry));
        }
    }
    void ShiftLeft(int bits) {
        if (limbs_.empty()) {
            return;
        }
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0);
        const int shift = bits % 32;
        if (shift != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint32_t next = limb >> (32 - shift);
                limb = (limb << shift) | carry;
                carry = next;
            }
            if (carry != 0) {
                limbs_.push_back(carry);
            }
        }
    }
    int Bits() const {
        if (limbs_.empty()) {
            return 0;
        }
        int bits = static_cast<int>(limbs_.size() - 1) * 32;
        for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) {
            ++bits;
        }
        return bits;
    }
    bool IsZero() const { return limbs_.empty(); }
    // -1, 0 or 1 as this is below, equal to or above `other`.
    int Compare(const TBig& other) const {
        if (limbs_.size() != other.limbs_.size()) {
            return limbs_.size() < other.limbs_.size() ? -1 : 1;
        }
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            if (limbs_[i] != other.limbs_[i]) {
                return limbs_[i] < other.limbs_[i] ? -1 : 1;
            }
        }
        return 0;
    }
    // this -= other, where other is not larger.
    void Subtract(const TBig& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t difference = std::int64_t{limbs_[i]} - borrow -
                                      (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
            borrow = difference < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
        }
        while (!limbs_.empty() && limbs_.back() == 0) {
            limbs_.pop_back();
        }
    }

private:
    std::vector<std::uint32_t> limbs_;  // least significant first
};

// value × 10^scale split into its integer part and how its fraction compares with one half.
struct TScaled {
    std::uint64_t floor;  // below 2^40 wherever it is used
    int half;             // -1, 0 or 1: the fraction below, at or above 1/2
    bool exact;           // no fraction
};

std::uint64_t RoundHalfEven(const TScaled& scaled) {
    if (scaled.half > 0 || (scaled.half == 0 && (scaled.floor & 1) != 0)) {
        return scaled.floor + 1;
    }
    return scaled.floor;
}

TScaled FromFraction(std::uint64_t floor, long double fraction) {
    return {floor, fraction < 0.5L ? -1 : fraction > 0.5L ? 1 : 0, fraction == 0};
}

TScaled ScaledBig(const TDyadic& value, int scale) {
    TBig numerator(value.mantissa);
    TBig denominator(1.0L);
    if (value.exponent >= 0) {
        numerator.ShiftLeft(value.exponent);
    } else {
        denominator.ShiftLeft(-value.exponent);
    }
    for (int k = 0; k < (scale < 0 ? -scale : scale); ++k) {
        (scale >= 0 ? numerator : denominator).MultiplyBy(10);
    }
    std::uint64_t floor = 0;
    for (int bit = numerator.Bits() - denominator.Bits() + 1; bit >= 0; --bit) {
        TBig shifted = denominator;
        shifted.ShiftLeft(bit);
        if (numerator.Compare(shifted) >= 0) {
            numerator.Subtract(shifted);
            floor |= std::uint64_t{1} << bit;
        }
    }
    const bool exact = numerator.IsZero();
    numerator.ShiftLeft(1);
    return {floor, numerator.Compare(denominator), exact};
}

// Exact in extended precision where the operands are short enough, else in integers.
TScaled Scaled(const TDyadic& value, int scale) {
    constexpr int kQuotientBits = 40;
    if (scale >= 0 && scale <= kMaxPower && value.bits + kPowers.fiveBits[scale] <= kMantissaBits &&
        value.exponent + scale > LDBL_MIN_EXP - kMantissaBits) {
        // mantissa × 5^scale fits, and the power of two is exact.
        const long double x =
            std::ldexp(value.mantissa * kPowers.five[scale], value.exponent + scale);
        if (x < 1099511627776.0L) {  // 2^40
            const long double floor = std::floor(x);
            return FromFraction(static_cast<std::uint64_t>(floor), x - floor);
        }
    } else if (scale < 0 && -scale <= kMaxPower &&
               kPowers.fiveBits[-scale] + kQuotientBits <= kMantissaBits &&
               value.exponent > LDBL_MIN_EXP) {
        // value ÷ 10^-scale: the quotient's estimate is off by at most one, and the remainder
        // value − floor × 10^-scale is exact, being shorter than both.
        const long double power = kPowers.ten[-scale];
        const long double x = std::ldexp(value.mantissa, value.exponent);
        long double floor = std::floor(x / power);
        if (floor < 1099511627776.0L) {
            long double rest = x - floor * power;
            while (rest < 0) {
                floor -= 1;
                rest += power;
            }
            while (rest >= power) {
                floor += 1;
                rest -= power;
            }
            // Compared as 2 × rest with the power: both exact, where rest / power is not.
            const long double twice = 2 * rest;
            return {static_cast<std::uint64_t>(floor),
                    twice < power   ? -1
                    : twice > power ? 1
                                    : 0,
                    rest == 0};
        }
    }
    return ScaledBig(value, scale);
}

// The decimal exponent of a positive value: 10^k <= value < 10^(k + 1).
int DecimalExponent(const TDyadic& value, long double approximate) {
    int exponent = static_cast<int>(std::floor(std::log10(approximate)));
    for (;;) {
        std::uint64_t leading;
        if (exponent >= 0 && exponent < kMaxPower) {
            const long double x = approximate;  // exact: the value itself
            leading = x < kPowers.ten[exponent] ? 0 : x < kPowers.ten[exponent + 1] ? 1 : 10;
        } else {
            leading = Scaled(value, -exponent).floor;
        }
        if (leading == 0) {
            --exponent;
        } else if (leading >= 10) {
            ++exponent;
        } else {
            return exponent;
        }
    }
}

// A decimal: digits × 10^(exponent − count + 1), with `count` digits and no trailing zero.
struct TDecimal {
    std::uint64_t digits;
    int count;
    int exponent;  // of the leading digit
};

TDecimal Normalized(std::uint64_t digits, int count, int exponent) {
    std::uint64_t limit = 1;
    for (int k = 0; k < count; ++k) {
        limit *= 10;
    }
    if (digits == limit) {  // rounded up to the next power of ten
        digits = 1;
        count = 1;
        ++exponent;
    }
    while (count > 1 && digits % 10 == 0) {
        digits /= 10;
        --count;
    }
    return {digits, count, exponent};
}

void AppendDigits(std::string& out, std::uint64_t value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

// Built by appending only: GCC 12 warns falsely (-Wrestrict) of operator+ on strings.
std::string Fixed(const TDecimal& decimal) {
    std::string digits;
    AppendDigits(digits, decimal.digits);
    std::string text;
    if (decimal.exponent < 0) {
        text.append("0.");
        text.append(static_cast<std::size_t>(-decimal.exponent - 1), '0');
        text.append(digits);
        return text;
    }
    const auto whole = static_cast<std::size_t>(decimal.exponent) + 1;
    if (digits.size() <= whole) {
        text.append(digits);
        text.append(whole - digits.size(), '0');
        return text;
    }
    text.append(digits, 0, whole);
    text.push_back('.');
    text.append(digits, whole, std::string::npos);
    return text;
}

// The digits of a whole float of any size, exactly: its mantissa doubled once for each power
// of two, in decimal digits (least significant first) from the start.
void AppendWholeFloat(std::string& out, float magnitude) {
    int binaryExponent = 0;
    const float fraction = std::frexp(magnitude, &binaryExponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, FLT_MANT_DIG));
    int doublings = binaryExponent - FLT_MANT_DIG;
    for (; doublings < 0; ++doublings) {  // a whole number below 2^24
        mantissa >>= 1;
    }
    std::vector<unsigned char> digits;
    for (; mantissa != 0; mantissa /= 10) {
        digits.push_back(static_cast<unsigned char>(mantissa % 10));
    }
    for (int k = 0; k < doublings; ++k) {
        unsigned carry = 0;
        for (unsigned char& digit : digits) {
            const unsigned twice = 2U * digit + carry;
            digit = static_cast<unsigned char>(twice % 10);
            carry = twice / 10;
        }
        if (carry != 0) {
            digits.push_back(static_cast<unsigned char>(carry));
        }
    }
    for (std::size_t i = digits.size(); i-- > 0;) {
        out += static_cast<char>('0' + digits[i]);
    }
}

// The shortest decimal inside the interval of reals that round to the float `value` (> 0),
// the nearest to it among those of that length.
TDecimal ShortestDecimal(float value) {
    constexpr int kFloatBits = FLT_MANT_DIG;
    constexpr int kLowestExponent = FLT_MIN_EXP - FLT_MANT_DIG;  // of the smallest subnormal
    int binaryExponent = 0;
    const float fraction = std::frexp(value, &binaryExponent);
    long double mantissa = std::ldexp(static_cast<long double>(fraction), kFloatBits);
    int exponent = binaryExponent - kFloatBits;
    if (exponent < kLowestExponent) {  // a subnormal: its spacing is that of the smallest
        mantissa = std::ldexp(mantissa, exponent - kLowestExponent);
        exponent = kLowestExponent;
    }
    // Halfway to each neighbour; a power of two has its lower neighbour at half the spacing.
    const bool narrowBelow =
        mantissa == std::ldexp(1.0L, kFloatBits - 1) && exponent > kLowestExponent;
    const TDyadic low = narrowBelow ? MakeDyadic(4 * mantissa - 1, exponent - 2)
                                    : MakeDyadic(2 * mantissa - 1, exponent - 1);
    const TDyadic high = MakeDyadic(2 * mantissa + 1, exponent - 1);
    // Reading a decimal rounds halves to even: the interval holds its ends for an even mantissa.
    const bool endsInside = std::fmod(mantissa, 2.0L) == 0;
    const TDyadic exact = MakeDyadic(mantissa, exponent);
    const int leading = DecimalExponent(exact, value);
    for (int count = 1;; ++count) {
        const int scale = count - 1 - leading;
        const TScaled lowScaled = Scaled(low, scale);
        const TScaled highScaled = Scaled(high, scale);
        const std::uint64_t first = lowScaled.floor + (lowScaled.exact && endsInside ? 0 : 1);
        const std::uint64_t last =
            highScaled.exact && !endsInside ? highScaled.floor - 1 : highScaled.floor;
        if (first <= last) {
            std::uint64_t digits = RoundHalfEven(Scaled(exact, scale));
            digits = digits < first ? first : digits > last ? last : digits;
            return Normalized(digits, count, leading);
        }
    }
}

void AppendSign(std::string& out, bool negative) {
    if (negative) {
        out += '-';
    }
}

}  // namespace

void AppendShortestFloat(std::string& out, float value) {
    AppendSign(out, std::signbit(value));
    if (value == 0) {
        out += '0';
        return;
    }
    const float magnitude = std::fabs(value);
    if (magnitude < 16777216.0f && magnitude == std::floor(magnitude)) {
        // A whole number below 2^24: no other float lies within half a unit of it, so its
        // digits are the shortest.
        AppendDigits(out, static_cast<std::uint64_t>(magnitude));
        return;
    }
    const TDecimal decimal = ShortestDecimal(magnitude);
    if (decimal.exponent >= decimal.count - 1) {
        // The shortest digits are a whole number, so the float is one too (no other float
        // near it is closer to that number, or it would round to that float): written as
        // its own digits, as every whole number is, not the shortest ones padded with zeros.
        AppendWholeFloat(out, magnitude);
    } else {
        out += Fixed(decimal);
    }
}

void AppendNineDigits(std::string& out, long double value) {
    AppendSign(out, std::signbit(value));
    if (value == 0) {
        out += '0';
        return;
    }
    const long double magnitude = std::fabs(value);
    const TDyadic exact = Decompose(magnitude);
    const int leading = DecimalExponent(exact, magnitude);
    out += Fixed(Normalized(RoundHalfEven(Scaled(exact, 8 - leading)), 9, leading));
}

void AppendTickTime(std::string& out, std::uint64_t tick) {
    AppendDigits(out, tick / 20);
    const std::uint64_t hundredths = tick % 20 * 5;
    if (hundredths != 0) {
        out += '.';
        out += static_cast<char>('0' + hundredths / 10);
        if (hundredths % 10 != 0) {
            out += '5';
        }
    }
}

namespace {

// What a form writes besides its numbers.
struct TFormText {
    char separator;
    char decimalMark;
    std::string_view header;     // the byte-order mark where it is needed, the names, CR LF
    std::string_view events[3];  // wall1, wall2, collision
};

// The column names with their units, in the record's language. The mass unit is the core's:
// Mass(r) = (r / 20 px)³, so a ball of radius 20 px has the mass 1. The German names hold
// "·" and "²", which German Excel reads as UTF-8 only after a byte-order mark.
constexpr TFormText kInternational{
    ',',
    '.',
    "tick,t (s),"
    "x1 (px),y1 (px),vx1 (px/tick),vy1 (px/tick),r1 (px),"
    "m1 (MU),px1 (MU*px/tick),py1 (MU*px/tick),E1 (MU*px^2/tick^2),"
    "x2 (px),y2 (px),vx2 (px/tick),vy2 (px/tick),r2 (px),"
    "m2 (MU),px2 (MU*px/tick),py2 (MU*px/tick),E2 (MU*px^2/tick^2),"
    "px total (MU*px/tick),py total (MU*px/tick),E total (MU*px^2/tick^2),events\r\n",
    {"wall1", "wall2", "collision"}};
constexpr TFormText kGerman{';',
                            ',',
                            "\xEF\xBB\xBF"
                            "Tick;t (s);"
                            "x1 (px);y1 (px);vx1 (px/Tick);vy1 (px/Tick);r1 (px);"
                            "m1 (ME);px1 (ME\xC2\xB7px/Tick);py1 (ME\xC2\xB7px/Tick);E1 "
                            "(ME\xC2\xB7px\xC2\xB2/Tick\xC2\xB2);"
                            "x2 (px);y2 (px);vx2 (px/Tick);vy2 (px/Tick);r2 (px);"
                            "m2 (ME);px2 (ME\xC2\xB7px/Tick);py2 (ME\xC2\xB7px/Tick);E2 "
                            "(ME\xC2\xB7px\xC2\xB2/Tick\xC2\xB2);"
                            "px gesamt (ME\xC2\xB7px/Tick);py gesamt (ME\xC2\xB7px/Tick);"
                            "E gesamt (ME\xC2\xB7px\xC2\xB2/Tick\xC2\xB2);Ereignisse\r\n",
                            {"Wand1", "Wand2", "Sto\xC3\x9F"}};

const TFormText& TextOf(TRecordForm form) {
    return form == TRecordForm::German ? kGerman : kInternational;
}

// Appends what `append` writes, its decimal point turned into the form's mark.
template <typename TAppend>
void AppendNumber(std::string& out, const TFormText& text, TAppend append) {
    const std::size_t begin = out.size();
    append(out);
    if (text.decimalMark != '.') {
        const std::size_t point = out.find('.', begin);
        if (point != std::string::npos) {
            out[point] = text.decimalMark;
        }
    }
}

void AppendEvents(std::string& out, TTickEvents events, const TFormText& text) {
    const char* separator = "";
    for (const auto& [happened, word] :
         {std::pair{events.wall1, text.events[0]}, std::pair{events.wall2, text.events[1]},
          std::pair{events.collision, text.events[2]}}) {
        if (happened) {
            out += separator;
            out += word;
            separator = " ";
        }
    }
    out += "\r\n";
}

}  // namespace

std::string_view RecordFormName(TRecordForm form) {
    return form == TRecordForm::German ? "de" : "international";
}

std::optional<TRecordForm> RecordFormNamed(std::string_view name) {
    for (const TRecordForm form : {TRecordForm::International, TRecordForm::German}) {
        if (name == RecordFormName(form)) {
            return form;
        }
    }
    return std::nullopt;
}

TRecordForm RecordFormForLanguage(std::string_view language) {
    return language == "de" ? TRecordForm::German : TRecordForm::International;
}

TBallTerms BallTerms(const TBall& ball) {
    const long double mass = Mass(ball.radius);
    const long double vx = ball.vx;
    const long double vy = ball.vy;
    return {mass, mass * vx, mass * vy, 0.5L * mass * (vx * vx + vy * vy)};
}

TRunTotals RunTotals(const TBall& ball1, const TBall& ball2) {
    TRunTotals totals{0, 0, 0};
    for (const TBall* ball : {&ball1, &ball2}) {
        const TBallTerms terms = BallTerms(*ball);
        totals.px += terms.px;
        totals.py += terms.py;
        totals.energy += terms.energy;
    }
    return totals;
}

std::string_view RecordHeader(TRecordForm form) {
    return TextOf(form).header;
}

void AppendRecordField(std::string& out, std::string_view text, TRecordForm form) {
    const char special[] = {TextOf(form).separator, '"', '\r', '\n'};
    if (text.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

void TRecordRowWriter::Append(std::string& out, std::uint64_t tick, const TBall& ball1,
                              const TBall& ball2, TTickEvents events) {
    const TFormText& text = TextOf(form_);
    AppendDigits(out, tick);
    out += text.separator;
    AppendNumber(out, text, [tick](std::string& o) { AppendTickTime(o, tick); });
    const TBallTerms terms1 = BallTerms(ball1), terms2 = BallTerms(ball2);
    const TRunTotals totals = RunTotals(ball1, ball2);
    const float fields[10] = {ball1.xpos, ball1.ypos, ball1.vx, ball1.vy, ball1.radius,
                              ball2.xpos, ball2.ypos, ball2.vx, ball2.vy, ball2.radius};
    const long double values[11] = {terms1.mass, terms1.px, terms1.py,    terms1.energy,
                                    terms2.mass, terms2.px, terms2.py,    terms2.energy,
                                    totals.px,   totals.py, totals.energy};
    const auto appendFloat = [&](int i) {
        TFloatColumn& column = floats_[i];
        if (!column.known || column.bits != BitsOf(fields[i])) {
            column.bits = BitsOf(fields[i]);
            column.known = true;
            column.text.clear();
            const float field = fields[i];
            AppendNumber(column.text, text,
                         [field](std::string& o) { AppendShortestFloat(o, field); });
        }
        out += text.separator;
        out += column.text;
    };
    const auto appendTotal = [&](int i) {
        TTotalColumn& column = totals_[i];
        // Equal and of the same sign: 0 and -0 are written apart.
        if (!column.known || !(column.value == values[i]) ||
            std::signbit(column.value) != std::signbit(values[i])) {
            column.value = values[i];
            column.known = true;
            column.text.clear();
            const long double value = values[i];
            AppendNumber(column.text, text,
                         [value](std::string& o) { AppendNineDigits(o, value); });
        }
        out += text.separator;
        out += column.text;
    };
    for (int ball = 0; ball < 2; ++ball) {
        for (int i = 0; i < 5; ++i) {
            appendFloat(5 * ball + i);
        }
        for (int i = 0; i < 4; ++i) {
            appendTotal(4 * ball + i);
        }
    }
    for (int i = 8; i < 11; ++i) {
        appendTotal(i);
    }
    out += text.separator;
    AppendEvents(out, events, text);
}

void AppendRecordRow(std::string& out, std::uint64_t tick, const TBall& ball1, const TBall& ball2,
                     TTickEvents events, TRecordForm form) {
    const TFormText& text = TextOf(form);
    AppendDigits(out, tick);
    out += text.separator;
    AppendNumber(out, text, [tick](std::string& o) { AppendTickTime(o, tick); });
    for (const TBall* ball : {&ball1, &ball2}) {
        for (const float field : {ball->xpos, ball->ypos, ball->vx, ball->vy, ball->radius}) {
            out += text.separator;
            AppendNumber(out, text, [field](std::string& o) { AppendShortestFloat(o, field); });
        }
        const TBallTerms terms = BallTerms(*ball);
        for (const long double term : {terms.mass, terms.px, terms.py, terms.energy}) {
            out += text.separator;
            AppendNumber(out, text, [term](std::string& o) { AppendNineDigits(o, term); });
        }
    }
    const TRunTotals totals = RunTotals(ball1, ball2);
    for (const long double total : {totals.px, totals.py, totals.energy}) {
        out += text.separator;
        AppendNumber(out, text, [total](std::string& o) { AppendNineDigits(o, total); });
    }
    out += text.separator;
    AppendEvents(out, events, text);
}

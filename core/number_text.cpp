#include "number_text.h"

#include <fmt/compile.h>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <string>

// {fmt} converts from the exact binary value (Dragonbox for the shortest float, exact big
// integers where a precision is given), so an 80-bit and a 128-bit long double give the same
// digits for the same value, where printf (MinGW's writes long double its own way) and
// std::to_chars (emscripten's libc++ has none for floating point) differ. The formats are
// compiled (FMT_COMPILE): no format string is parsed at run time, nor its parser linked in.

namespace {

// Rewrites the number written at `begin` in positional form where {fmt} gave it an exponent
// ("-2.9973523e-07" → "-0.00000029973523", "1e+30" → a 1 and 30 zeros); its digits carry no
// trailing zero, which {fmt}'s general form drops.
void MakePositional(std::string& out, std::size_t begin) {
    const std::size_t e = out.find('e', begin);
    if (e == std::string::npos) {
        return;
    }
    const char* last = out.data() + out.size();
    const char* from = out.data() + e + 1;
    from += *from == '+' ? 1 : 0;
    int exponent = 0;
    std::from_chars(from, last, exponent);
    char digits[24];  // a float's shortest digits are at most 9, as many as the long double's
    std::size_t count = 0;
    const std::size_t first = begin + (out[begin] == '-' ? 1 : 0);
    for (std::size_t i = first; i < e && count < sizeof digits; ++i) {
        if (out[i] != '.') {
            digits[count++] = out[i];
        }
    }
    out.resize(first);
    if (exponent < 0) {
        out.append("0.");
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits, count);
        return;
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (count <= whole) {
        out.append(digits, count);
        out.append(whole - count, '0');
        return;
    }
    out.append(digits, whole);
    out.push_back('.');
    out.append(digits + whole, count - whole);
}

}  // namespace

void AppendShortestFloat(std::string& out, float value) {
    if (value == std::trunc(value)) {
        // A whole float (every float from 2^24 on is one) is written as its own digits, as
        // to_chars does: 3e10f is 30000001024, not its shortest digits padded with zeros.
        // Below 2^24 no other float lies within half a unit, so these are the shortest too.
        // Widened first, exactly: through the long double conversion that the totals take,
        // where the float's own would link a second one into the page (8 kB of wasm).
        fmt::format_to(std::back_inserter(out), FMT_COMPILE("{:.0f}"),
                       static_cast<long double>(value));
        return;
    }
    const std::size_t begin = out.size();
    fmt::format_to(std::back_inserter(out), FMT_COMPILE("{}"), value);
    MakePositional(out, begin);
}

void AppendNineDigits(std::string& out, long double value) {
    const std::size_t begin = out.size();
    fmt::format_to(std::back_inserter(out), FMT_COMPILE("{:.9}"), value);
    MakePositional(out, begin);
}

void AppendTickTime(std::string& out, std::uint64_t tick) {
    AppendInteger(out, tick / 20);
    const std::uint64_t hundredths = tick % 20 * 5;
    if (hundredths != 0) {
        out += '.';
        out += static_cast<char>('0' + hundredths / 10);
        if (hundredths % 10 != 0) {
            out += '5';
        }
    }
}

void AppendInteger(std::string& out, std::uint64_t value) {
    fmt::format_to(std::back_inserter(out), FMT_COMPILE("{}"), value);
}

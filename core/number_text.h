#pragma once
// The record's numbers as text, the same bytes on every target: the shortest decimal of a
// float, nine significant digits of an extended-precision value, both positional, and the
// time of a tick. {fmt} finds the digits (exactly, from the binary value); this places them.

#include <cstdint>
#include <string>

/// Appends the shortest decimal that reads back as `value`, in positional form with a decimal
/// point and never an exponent (what std::to_chars writes for a float in chars_format::fixed:
/// "-0.00000029973523"; a float too large for a fraction, its integer, "30000001024"). Finite
/// values only.
void AppendShortestFloat(std::string& out, float value);

/// Appends `value` rounded to nine significant digits, half to even, in positional form with
/// a decimal point: trailing zeros after the point dropped, no exponent ("0.00001",
/// "1234567900"). Finite values only.
void AppendNineDigits(std::string& out, long double value);

/// Appends the time of a tick in seconds, tick × 0.05, exactly: "0", "0.05", "0.1", ...
void AppendTickTime(std::string& out, std::uint64_t tick);

/// Appends `value` in decimal digits: "0", "2000".
void AppendInteger(std::string& out, std::uint64_t value);

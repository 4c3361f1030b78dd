#pragma once
// The bit pattern of a float and back, for exact comparisons and hashes: std::bit_cast where
// the standard library has it (emscripten 3.1.6's libc++ does not), else a copy of the bytes,
// which the compiler turns into the same single move.

#include <cstdint>
#include <cstring>

/// The 32 bits of a float.
inline std::uint32_t BitsOf(float value) noexcept {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

/// The float of 32 bits.
inline float FloatOfBits(std::uint32_t bits) noexcept {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

#pragma once
// Internal to the core: turning the floating-point status flags into typed errors.

#include <cfenv>
#include <cmath>

#include "fp_error.h"

// WebAssembly keeps no floating-point status flags: its fenv.h defines none of them. There the
// core raises them itself, in software, at the operations where the hardware would.
#if defined(FE_INVALID) && defined(FE_DIVBYZERO) && defined(FE_OVERFLOW)
#define SIMULATIONSFELD_HARDWARE_FLAGS 1
#else
#define SIMULATIONSFELD_HARDWARE_FLAGS 0
#endif

namespace fp_check {

#if SIMULATIONSFELD_HARDWARE_FLAGS
inline constexpr int kInvalid = FE_INVALID;      ///< an invalid operation
inline constexpr int kDivByZero = FE_DIVBYZERO;  ///< a finite value divided by zero
inline constexpr int kOverflow = FE_OVERFLOW;    ///< a result too large for its type
#else
inline constexpr int kInvalid = 1;
inline constexpr int kDivByZero = 4;
inline constexpr int kOverflow = 8;

/// The flags raised in software since they were last cleared (one thread: the core's).
extern int softwareFlags;
#endif

/// The flags that become errors: what the arithmetic turns into NaN or infinity.
inline constexpr int kErrorFlags = kInvalid | kDivByZero | kOverflow;

/// The error flags raised (and not cleared) so far.
inline int RaisedFlags() noexcept {
#if !SIMULATIONSFELD_HARDWARE_FLAGS
    return softwareFlags;
#elif defined(__x86_64__)
    // x86-64, Linux and Windows alike: long double arithmetic sets the x87 status word and
    // float arithmetic the SSE control and status register. This is what fetestexcept
    // reads on both (glibc's and MinGW-w64's), without the call: both registers keep
    // these flags at the bit positions of FE_INVALID, FE_DIVBYZERO and FE_OVERFLOW.
    unsigned short x87;
    unsigned int sse;
    __asm__ __volatile__("fnstsw %0" : "=m"(x87) : : "memory");
    __asm__ __volatile__("stmxcsr %0" : "=m"(sse) : : "memory");
    return static_cast<int>(x87 | sse) & kErrorFlags;
#else
    // Elsewhere the C library reads the target's own register: on arm64 the FPSR, which the
    // software binary128 arithmetic behind long double raises as the hardware does.
    return std::fetestexcept(kErrorFlags);
#endif
}

/// Makes sure no error flag is up at the start of an operation. Clearing is slow (it waits
/// for the x87 unit), so it is done only when a flag is up, which is after an error.
inline void ClearFlags() noexcept {
#if SIMULATIONSFELD_HARDWARE_FLAGS
    if (RaisedFlags() != 0) {
        std::feclearexcept(kErrorFlags);
    }
#else
    softwareFlags = 0;
#endif
}

/// Raises flags as the arithmetic would; for tests on every target.
inline void Raise(int flags) noexcept {
#if SIMULATIONSFELD_HARDWARE_FLAGS
    std::feraiseexcept(flags);
#else
    softwareFlags |= flags;
#endif
}

/// Rounds an intermediate to 32 bits, as static_cast does. The one operation of the core that
/// overflows: a finite value beyond the range of float rounds to an infinity. Without
/// hardware flags that is raised here; an infinity that was one already raises nothing.
inline float ToFloat(long double value) noexcept {
    const float rounded = static_cast<float>(value);
#if !SIMULATIONSFELD_HARDWARE_FLAGS
    if (std::isinf(rounded) && std::isfinite(value)) {
        softwareFlags |= kOverflow;
    }
#endif
    return rounded;
}

/// Marks an ordered comparison (<, <=, >, >=) of these values. The hardware raises an invalid
/// operation when one of them is NaN, even where the NaN goes no further than the test; without
/// hardware flags that is raised here. (== and != raise nothing, on any target.)
template <typename... Values>
inline void Compared([[maybe_unused]] const Values&... values) noexcept {
#if !SIMULATIONSFELD_HARDWARE_FLAGS
    if ((std::isnan(values) || ...)) {
        softwareFlags |= kInvalid;
    }
#endif
}

[[noreturn]] void ThrowRaised(int raised);

/// Makes the compiler finish computing the value, and hold it in memory, at this point.
template <typename T>
inline void Materialize(const T& value) noexcept {
    __asm__ __volatile__("" : : "m"(value) : "memory");
}

/// Throws the typed error for any overflow, division by zero or invalid operation raised
/// since ClearFlags, and InvalidOperationError for a result that is not finite. The values
/// are forced into memory first: the compiler may not defer their computation past the test.
template <typename... Results>
inline void ThrowIfFailed(const Results&... results) {
    (Materialize(results), ...);
    const int raised = RaisedFlags();
    if (raised != 0) {
        ThrowRaised(raised);
    }
    if (!(std::isfinite(results) && ...)) {
        throw InvalidOperationError();
    }
}

}  // namespace fp_check

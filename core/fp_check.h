#pragma once
// Internal to the core: turning the floating-point status flags into typed errors.

#include <cfenv>
#include <cmath>

#include "fp_error.h"

namespace fp_check {

/// The flags that become errors: what the arithmetic turns into NaN or infinity.
inline constexpr int kErrorFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

/// The error flags raised (and not cleared) so far.
inline int RaisedFlags() noexcept {
#if defined(__x86_64__)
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
    if (RaisedFlags() != 0) {
        std::feclearexcept(kErrorFlags);
    }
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

#pragma once
// Internal to the core: turning the floating-point status flags into typed errors.

#include <cfenv>
#include <cmath>

#include "fp_error.h"

namespace fp_check {

/// Clears the status flags at the start of an operation.
inline void ClearFlags() noexcept {
    std::feclearexcept(FE_ALL_EXCEPT);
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
    const int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (raised != 0) {
        ThrowRaised(raised);
    }
    if (!(std::isfinite(results) && ...)) {
        throw InvalidOperationError();
    }
}

}  // namespace fp_check

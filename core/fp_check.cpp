#include "fp_check.h"

namespace fp_check {

#if !SIMULATIONSFELD_HARDWARE_FLAGS
int softwareFlags = 0;
#endif

void ThrowRaised(int raised) {
    // An overflow or a division by zero yields an infinity, which later steps may turn into
    // an invalid operation; a NaN never overflows. So those two name the first cause.
    if ((raised & kOverflow) != 0) {
        throw OverflowError();
    }
    if ((raised & kDivByZero) != 0) {
        throw DivisionByZeroError();
    }
    throw InvalidOperationError();
}

}  // namespace fp_check

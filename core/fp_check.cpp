#include "fp_check.h"

namespace fp_check {

void ThrowRaised(int raised) {
    // An invalid operation is reported first: it is the cause when several flags are up.
    if ((raised & FE_INVALID) != 0) {
        throw InvalidOperationError();
    }
    if ((raised & FE_DIVBYZERO) != 0) {
        throw DivisionByZeroError();
    }
    throw OverflowError();
}

}  // namespace fp_check

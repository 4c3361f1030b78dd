// The flags the core turns into errors, read on this target: float arithmetic and long
// double arithmetic may keep them in different registers (SSE and x87 on x86-64, one FPSR
// on arm64, where long double is computed in software), and every one must be seen. Where
// the target has no flags (WebAssembly), the core's own operations raise them in software,
// and must raise what the hardware raises elsewhere.

#include "core/fp_check.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstddef>

namespace {

struct FlagCase {
    const char* name;
    void (*raise)();
    int flag;
};

// volatile: computed at run time, not folded by the compiler.
volatile float fMax = FLT_MAX, fZero = 0, fOne = 1;
volatile long double ldMax = LDBL_MAX, ldZero = 0, ldOne = 1, ldInf = HUGE_VALL, ldNaN = NAN;

#if SIMULATIONSFELD_HARDWARE_FLAGS
const FlagCase kCases[] = {
    {"FloatOverflow", [] { fOne = fMax * 2.0f; }, FE_OVERFLOW},
    {"FloatDivisionByZero", [] { fMax = fOne / fZero; }, FE_DIVBYZERO},
    {"FloatInvalid", [] { fOne = fZero / fZero; }, FE_INVALID},
    {"LongDoubleOverflow", [] { ldOne = ldMax * 2.0L; }, FE_OVERFLOW},
    {"LongDoubleDivisionByZero", [] { ldMax = ldOne / ldZero; }, FE_DIVBYZERO},
    {"LongDoubleInvalid", [] { ldOne = ldZero / ldZero; }, FE_INVALID},
    {"LongDoubleToFloatOverflows", [] { fOne = static_cast<float>(ldMax); }, FE_OVERFLOW},
};
#endif

// What the core's own rounding and comparisons raise, on every target alike.
volatile bool compared = false;
const FlagCase kCoreCases[] = {
    {"RoundingOverflows", [] { fOne = fp_check::ToFloat(ldMax); }, fp_check::kOverflow},
    {"RoundingAnInfinity", [] { fOne = fp_check::ToFloat(ldInf); }, 0},
    {"RoundingInRange", [] { fOne = fp_check::ToFloat(ldOne / 3); }, 0},
    {"OrderedComparisonOfNaN",
     [] {
         const long double nan = ldNaN, one = ldOne;
         fp_check::Compared(nan, one);
         compared = nan > one;
     },
     fp_check::kInvalid},
    {"EqualityOfNaN",
     [] {
         const long double nan = ldNaN, one = ldOne;
         compared = nan == one;
     },
     0},
};

// Runs each case from a clean state and expects exactly its flag, then clears it.
template <std::size_t N>
void ExpectFlags(const FlagCase (&cases)[N]) {
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        fMax = FLT_MAX;
        fZero = 0;
        fOne = 1;
        ldMax = LDBL_MAX;
        ldZero = 0;
        ldOne = 1;
        fp_check::ClearFlags();
        ASSERT_EQ(fp_check::RaisedFlags(), 0);
        c.raise();
        EXPECT_EQ(fp_check::RaisedFlags(), c.flag);
        fp_check::ClearFlags();
        EXPECT_EQ(fp_check::RaisedFlags(), 0);
    }
}

#if SIMULATIONSFELD_HARDWARE_FLAGS
TEST(FpCheck, SeesEveryErrorFlagOfThisTargetAndClearsIt) {
    ExpectFlags(kCases);
}
#endif

TEST(FpCheck, TheCoresRoundingAndComparisonsRaiseAsTheHardwareDoes) {
    ExpectFlags(kCoreCases);
}

}  // namespace

// The flags the core turns into errors, read on this target: float arithmetic and long
// double arithmetic may keep them in different registers (SSE and x87 on x86-64, one FPSR
// on arm64, where long double is computed in software), and every one must be seen.

#include "core/fp_check.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

struct FlagCase {
    const char* name;
    void (*raise)();
    int flag;
};

// volatile: computed at run time, not folded by the compiler.
volatile float fMax = FLT_MAX, fZero = 0, fOne = 1;
volatile long double ldMax = LDBL_MAX, ldZero = 0, ldOne = 1;

const FlagCase kCases[] = {
    {"FloatOverflow", [] { fOne = fMax * 2.0f; }, FE_OVERFLOW},
    {"FloatDivisionByZero", [] { fMax = fOne / fZero; }, FE_DIVBYZERO},
    {"FloatInvalid", [] { fOne = fZero / fZero; }, FE_INVALID},
    {"LongDoubleOverflow", [] { ldOne = ldMax * 2.0L; }, FE_OVERFLOW},
    {"LongDoubleDivisionByZero", [] { ldMax = ldOne / ldZero; }, FE_DIVBYZERO},
    {"LongDoubleInvalid", [] { ldOne = ldZero / ldZero; }, FE_INVALID},
    {"LongDoubleToFloatOverflows", [] { fOne = static_cast<float>(ldMax); }, FE_OVERFLOW},
};

TEST(FpCheck, SeesEveryErrorFlagOfThisTargetAndClearsIt) {
    for (const FlagCase& c : kCases) {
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

}  // namespace

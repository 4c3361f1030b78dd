#pragma once

#include <stdexcept>

#include "core/translatable.h"

/// A floating-point error raised by the simulation's arithmetic in place of a NaN or an
/// infinity. The operation that raised it has changed nothing.
class FloatingPointError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An invalid operation, such as zero divided by zero.
class InvalidOperationError : public FloatingPointError {
public:
    InvalidOperationError()
        : FloatingPointError(TRANSLATABLE("Error", "Invalid floating point operation")) {}
};

/// A finite value divided by zero.
class DivisionByZeroError : public FloatingPointError {
public:
    DivisionByZeroError()
        : FloatingPointError(TRANSLATABLE("Error", "Floating point division by zero")) {}
};

/// A result too large for a 32-bit float.
class OverflowError : public FloatingPointError {
public:
    OverflowError() : FloatingPointError(TRANSLATABLE("Error", "Floating point overflow")) {}
};

// Fault: how every run of the engine and of the layers above it reports a
// floating-point fault, and how each boundary reports whatever else escaped
// (memory running out). A pass of the sheet, a redraw and a series all end
// in an Outcome: what they reached, and the fault that stopped them, if any.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

enum class FaultKind {
    InvalidOperation,  // EInvalidOp
    DivisionByZero,    // EZeroDivide
    Overflow,          // EOverflow
    OutOfMemory,       // std::bad_alloc, met at a boundary
    Unexpected,        // any other exception, met at a boundary
};

struct Fault {
    std::size_t line =
        0;  // the line of a sheet or a plot, or the sample of a series, that raised it
    FaultKind kind = FaultKind::Unexpected;
    std::string message;  // as the exception gives it: "Floating point overflow"
};

template <class End>
struct Outcome {
    End end{};
    std::optional<Fault> fault;  // set when a floating-point fault stopped the work at `end`
};

// The fault of the exception being handled; call it only inside a catch
// block. Every boundary's catch ladder is this one function.
Fault CurrentFault(std::size_t line = 0);

// True for the three faults of floating-point arithmetic.
constexpr bool IsFloatingPointFault(FaultKind kind) {
    return kind == FaultKind::InvalidOperation || kind == FaultKind::DivisionByZero ||
           kind == FaultKind::Overflow;
}

// The text a fault is shown under: its message, with a full stop appended
// when the last character's code is above that of ".".
std::string FaultText(const Fault& fault);

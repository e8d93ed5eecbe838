// The run loop: one pass over the program's steps, one short line per
// step, each the rule written beside its code (StepCode, OpCode). Guards set
// the domain error codes (from kErrFirstDomainError); a missing name sets
// kErrUnknownName when its step is reached, an operation short of operands
// kErrTooFewOperands, and values left over at the end kErrTooManyOperands.
// The first error stops the run. In a header for program_run.cpp and for
// evaluate.cpp, whose one-value path takes it inline.
#pragma once

#include "ErrorCodes.h"
#include "FloatingPoint.h"
#include "Program.h"
#include "operations.h"

namespace run_loop {
namespace op = operations;

// The stack discipline, in one place. The two topmost values live in `top`
// and `next`, so that an operation reads no operand it has just written to
// memory (an extended value stored and at once loaded again stalls the
// pipeline); the values under them are below_[0 .. depth - 3]. below_[-2] and
// below_[-1] are spare slots. An operation takes its operands whether it
// pushes a result or fails its guard.
//
// kCheckEach: each result is checked finite as it is made, and a fault
// leaves by exception at its step. Without it, no result is checked, and
// the caller reads the x87 fault flags at the end instead, which only a
// program whose faults all raise one may do (TProgram::faultsRaiseFlags).
template <bool kCheckEach>
class Machine {
public:
    // The error lives outside the machine: the guarded operations write it
    // through a reference, and the machine's own state must not escape with
    // it, or its two register values would be kept in memory.
    Machine(const TProgram& program, const long double* const* names, long double* below,
            std::int32_t& errorCode)
        : error(errorCode), numbers_(program.numbers.data()), names_(names), below_(below) {}

    // Runs one step; false when the run stops there, with `error` set.
    bool Execute(const TProgram::Step& step);

    // Writes the two register values back, so that all `depth` values stand
    // in memory from below_[0] on.
    RunEnd Finish() {
        below_[depth_ - 2] = next_;
        below_[depth_ - 1] = top_;
        if (error == kErrNone && depth_ > 1) error = kErrTooManyOperands;
        return {error, depth_, below_};
    }

    // Finish's result alone, with the values left where they are.
    long double Result() {
        if (error == kErrNone && depth_ > 1) error = kErrTooManyOperands;
        return error != kErrNone || depth_ == 0 ? 0 : top_;
    }

    std::int32_t& error;

private:
    static long double Check(long double result) {
        if constexpr (kCheckEach)
            return op::Checked(result);
        else
            return result;
    }
    static long double Add(long double a, long double b) { return Check(a + b); }
    static long double Sub(long double a, long double b) { return Check(a - b); }
    static long double Mul(long double a, long double b) { return Check(a * b); }
    static long double Div(long double a, long double b) { return Check(a / b); }
    // op::PowerSmall, its result checked as the others are.
    static long double PowerSmall(long double left, std::uint32_t n) {
        return left == 0 ? 0 : Check(op::PowerBySquaring(left, n));
    }
    // An unchecked run must throw nothing that a checked one would not have
    // thrown first, at an earlier step: its faults are flags.
    static long double Tangent(long double x) {
        if constexpr (kCheckEach)
            return op::Tangent(x);
        else
            return op::TangentAsFlag(x);
    }

    // Under two values `next` holds none, and under three no value waits
    // below it: a short formula's run then stores and loads nothing, where
    // an 80-bit store and load cost more than its arithmetic.
    void Push(long double value) {
        if (depth_ >= 2) below_[depth_ - 2] = next_;
        next_ = top_;
        top_ = value;
        ++depth_;
    }
    // Replaces the two topmost values with the result.
    void Binary(long double value) {
        top_ = value;
        if (depth_ >= 3) next_ = below_[depth_ - 3];
        --depth_;
    }
    void DropOne() {
        top_ = next_;
        next_ = below_[depth_ - 3];
        --depth_;
    }
    void DropTwo() {
        top_ = below_[depth_ - 3];
        next_ = below_[depth_ - 4];
        depth_ -= 2;
    }
    void GuardedBinary(long double value) {
        if (error == kErrNone)
            Binary(value);
        else
            DropTwo();
    }
    template <class Compute>
    void GuardedUnary(bool refused, Compute compute) {
        if (refused) {
            error = kErrOutOfDomain;
            DropOne();
        } else {
            top_ = compute(top_);
        }
    }
    // The value of a name, or null with the error set when it is missing.
    const long double* Name(std::int32_t index) {
        if (names_[index] == nullptr) error = kErrUnknownName;
        return names_[index];
    }
    void PushName(std::int32_t index) {
        if (const long double* value = Name(index)) Push(*value);
    }
    // A fused name and number step: the name's value with the number applied.
    template <class Apply>
    void PushNameThen(std::int32_t operand, Apply apply) {
        if (const long double* value = Name(operand >> 16)) Push(apply(*value, operand & 0xFFFF));
    }
    template <class Apply>
    void WithName(std::int32_t index, Apply apply) {
        if (const long double* value = Name(index)) top_ = apply(top_, *value);
    }
    void Divide() {
        if (top_ == 0) {
            error = kErrDivisionByZero;
            DropTwo();
        } else {
            Binary(Div(next_, top_));
        }
    }
    void DivideByName(std::int32_t index) {
        const long double* divisor = Name(index);
        if (divisor == nullptr) return;
        if (*divisor == 0) {
            error = kErrDivisionByZero;
            DropOne();
        } else {
            top_ = Div(top_, *divisor);
        }
    }

    const long double* const numbers_;
    const long double* const* const names_;
    long double* const below_;
    std::int32_t depth_ = 0;
    long double top_ = 0;
    long double next_ = 0;
};

inline long double Log10(long double x) {
    return std::log10(x);
}
inline long double Ln(long double x) {
    return std::log(x);
}
inline long double Asin(long double x) {
    return std::asin(x);
}
inline long double Acos(long double x) {
    return std::acos(x);
}
inline long double Sqrt(long double x) {
    return std::sqrt(x);
}
inline long double Log1p(long double x) {
    return std::log1p(x);
}

// The program's own steps in ORDER STEP, then the operations in ORDER OP; the
// code generator's Step follows this switch case for case. A step that may
// stop the run says so; the others go on without reading `error`.
template <bool kCheckEach>
inline bool Machine<kCheckEach>::Execute(const TProgram::Step& step) {
    const std::int32_t operand = step.operand;
    switch (step.op) {
        case kPushNumber: Push(numbers_[operand]); return true;
        case kPushName: PushName(operand); break;
        case kStopTooFewOperands: error = kErrTooFewOperands; break;
        case kAddNumber: top_ = Add(top_, numbers_[operand]); return true;
        case kSubNumber: top_ = Sub(top_, numbers_[operand]); return true;
        case kMulNumber: top_ = Mul(top_, numbers_[operand]); return true;
        case kDivNumber: top_ = Div(top_, numbers_[operand]); return true;
        case kAddName: WithName(operand, Add); break;
        case kSubName: WithName(operand, Sub); break;
        case kMulName: WithName(operand, Mul); break;
        case kDivName: DivideByName(operand); break;
        case kPowerSmall: top_ = PowerSmall(top_, static_cast<std::uint32_t>(operand)); return true;
        case kNameAddNumber:
            PushNameThen(operand, [this](long double v, int n) { return Add(v, numbers_[n]); });
            break;
        case kNameSubNumber:
            PushNameThen(operand, [this](long double v, int n) { return Sub(v, numbers_[n]); });
            break;
        case kNameMulNumber:
            PushNameThen(operand, [this](long double v, int n) { return Mul(v, numbers_[n]); });
            break;
        case kNameDivNumber:
            PushNameThen(operand, [this](long double v, int n) { return Div(v, numbers_[n]); });
            break;
        case kNamePowerSmall:
            PushNameThen(operand, [](long double v, int n) {
                return PowerSmall(v, static_cast<std::uint32_t>(n));
            });
            break;

        case kPower: GuardedBinary(op::Power(next_, top_, error)); break;
        case kTimes: Binary(Mul(next_, top_)); return true;
        case kDivide: Divide(); break;
        case kPlus: Binary(Add(next_, top_)); return true;
        case kMinus: Binary(Sub(next_, top_)); return true;
        case kRemainder: GuardedBinary(op::Remainder(next_, top_, error)); break;
        case kNeg: top_ = -top_; return true;
        case kCos: top_ = op::Cosine(top_); return true;
        case kSin: top_ = op::Sine(top_); return true;
        case kTan: top_ = Tangent(top_); return true;
        case kLog: GuardedUnary(top_ <= 0, Log10); break;
        case kLn: GuardedUnary(top_ <= 0, Ln); break;
        case kArcsin: GuardedUnary(top_ < -1 || top_ > 1, Asin); break;
        case kArccos: GuardedUnary(top_ < -1 || top_ > 1, Acos); break;
        case kArctan: top_ = std::atan(top_); return true;
        case kExp: top_ = op::Checked(std::exp(top_)); return true;
        case kSqrt: GuardedUnary(top_ < 0, Sqrt); break;
        case kSqr: top_ = Mul(top_, top_); return true;
        case kLogn: GuardedBinary(op::Logn(next_, top_, error)); break;
        case kInt: top_ = std::trunc(top_); return true;
        case kFrac: top_ = top_ - std::trunc(top_); return true;
        case kAbs: top_ = std::fabs(top_); return true;
        case kCeil: top_ = std::ceil(top_); return true;
        case kFloor: top_ = std::floor(top_); return true;
        case kLdexp: Binary(op::Ldexp(next_, top_)); return true;
        case kLnxp1: GuardedUnary(top_ <= -1, Log1p); break;
        case kMax: Binary(next_ > top_ ? next_ : top_); return true;
        case kMin: Binary(next_ < top_ ? next_ : top_); return true;
        case kRoundTo: GuardedBinary(op::RoundTo(next_, top_, error)); break;
        case kSign: top_ = top_ > 0 ? 1 : top_ < 0 ? -1 : 0; return true;
        default: return true;  // the builder makes no other step
    }
    return error == kErrNone;
}
// The loop, once; tracked, it also keeps the index of the step being run,
// which costs the untracked run nothing. It leaves the machine to the
// caller, stopped at the first error.
template <bool kTracked, bool kCheckEach>
void Run(Machine<kCheckEach>& machine, const TProgram& program, std::size_t* step) {
    const TProgram::Step* const first = program.steps.data();
    const TProgram::Step* const end = first + program.steps.size();
    for (const TProgram::Step* at = first; at != end; ++at) {
        if constexpr (kTracked) *step = static_cast<std::size_t>(at - first);
        if (!machine.Execute(*at)) return;
    }
    if constexpr (kTracked) *step = program.steps.size();
}

template <bool kCheckEach>
long double ResultOfRun(const TProgram& program, const long double* const* names,
                        long double* stack, std::int32_t& error) {
    error = kErrNone;
    Machine<kCheckEach> machine(program, names, stack + 2, error);
    Run<false>(machine, program, nullptr);
    return machine.Result();
}

// Whether every name the run can read is finite: an operation on an
// infinity or a NaN raises no fault flag. A missing name stops either run
// where it is read.
inline bool NamesAreFinite(const TProgram& program, const long double* const* names) {
    for (std::size_t i = 0; i < program.names.size(); ++i)
        if (names[i] != nullptr && !floating_point::HasFiniteExponent(*names[i])) return false;
    return true;
}

// A run that reads the fault flags once at its end. A flag sends the run to
// the checked machine, which throws at the fault's step, or gives the same
// result when the flag was raised before the run by someone else (and then
// clears it).
inline long double ResultOfRunByFlags(const TProgram& program, const long double* const* names,
                                      long double* stack, std::int32_t& error) {
    const long double result = ResultOfRun<false>(program, names, stack, error);
    if (!floating_point::FaultFlagRaised(result)) return result;
    const long double checked = ResultOfRun<true>(program, names, stack, error);
    floating_point::ClearStatus();
    return checked;
}

// RunProgramForResult's run, inline: a program that checks each result
// goes straight to its machine.
inline long double RunForResult(const TProgram& program, const long double* const* names,
                                long double* stack, std::int32_t& error) {
    if (program.faultsRaiseFlags && NamesAreFinite(program, names))
        return ResultOfRunByFlags(program, names, stack, error);
    return ResultOfRun<true>(program, names, stack, error);
}
}  // namespace run_loop

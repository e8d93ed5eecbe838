// The derivative rules, one per step and operation, in the order of the
// run loop (program_run.cpp), whose value rules they repeat.
#include "Derivative.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "ErrorCodes.h"
#include "operations.h"

namespace {
namespace op = operations;

// A value, its derivative, and the magnitude of the terms the derivative
// summed; `smooth` is false once a rule had no derivative.
struct Dual {
    long double v = 0;
    long double d = 0;
    // Terms add up here without their signs: x - x has d = 0 but m = 2, which shows how much
    // cancelled.
    long double m = 0;
    bool smooth = true;
};

Dual Constant(long double v) {
    return {v, 0, 0, true};
}

// The chain rule: f(a) with f'(a) = slope. An operand that does not move
// gives 0, whatever the slope (which may be infinite there).
Dual Chain(long double v, long double slope, const Dual& a) {
    // Testing m as well as d keeps cancelled terms apart from an operand that holds no variable: x
    // - x has d = 0 and m = 2, so it still takes the multiplication below.
    if (a.d == 0 && a.m == 0) return {v, 0, 0, a.smooth};
    return {v, slope * a.d, std::fabs(slope) * a.m, a.smooth};
}

// sign is 1 or -1 and touches only the derivative; the magnitudes add for a difference too.
Dual Sum(long double v, const Dual& a, const Dual& b, long double sign) {
    return {v, a.d + sign * b.d, a.m + b.m, a.smooth && b.smooth};
}

// For x * x at 3 this gives v = 9, d = 1 * 3 + 3 * 1 = 6 and m = 6.
Dual Product(const Dual& a, const Dual& b) {
    return {op::Checked(a.v * b.v), a.d * b.v + a.v * b.d,
            std::fabs(a.m * b.v) + std::fabs(a.v * b.m), a.smooth && b.smooth};
}

// a / b, b not 0: (a' - q b') / b with q = a / b.
Dual Quotient(const Dual& a, const Dual& b) {
    // Reusing q avoids squaring b. For 6 / x at 2, q = 3 and d = (0 - 3 * 1) / 2 = -1.5.
    const long double q = op::Checked(a.v / b.v);
    return {q, (a.d - q * b.d) / b.v, (a.m + std::fabs(q) * b.m) / std::fabs(b.v),
            a.smooth && b.smooth};
}

// A step of a piecewise operation: smooth unless the operand moves across
// a point where the value jumps or turns.
Dual Piecewise(Dual result, bool breaksHere, bool operandMoves) {
    // The flag is only ever cleared, so smoothness lost earlier in the expression stays lost. A
    // fixed operand on a break is fine: floor(2) keeps its slope of 0.
    if (breaksHere && operandMoves) result.smooth = false;
    return result;
}

bool Whole(long double x) {
    return std::trunc(x) == x;
}

// An operand that already lost its derivative counts as moving, because its d of 0 may only mean
// that no rule applied.
bool Moves(const Dual& a) {
    return a.d != 0 || !a.smooth;
}

// Runs a program once over a stack of Duals: Execute takes operands off, and Binary or Unary
// pushes the result or sets error_. The program and the names are borrowed, so both must outlive
// the machine, and names needs one entry for each name of the program.
class SlopeMachine {
public:
    SlopeMachine(const TProgram& program, const long double* const* names, std::int32_t variable)
        : program_(program), names_(names), variable_(variable) {
        stack_.reserve(StackSize(program));
    }

    SlopeEnd Run() {
        for (const TProgram::Step& step : program_.steps) {
            Execute(step);
            // A failed step may have popped operands without pushing a result, so the stack means
            // nothing after an error and the run stops at once.
            if (error_ != kErrNone) return {error_};
        }
        if (stack_.size() > 1) return {kErrTooManyOperands};
        if (stack_.empty()) return {};
        const Dual& f = stack_.back();
        // A missing or infinite slope is no error: the value is still returned, with hasSlope
        // false and both slope fields 0. For abs(x) at 0 the result is the value 0 without a
        // slope.
        const bool hasSlope = f.smooth && std::isfinite(f.d) && std::isfinite(f.m);
        return {kErrNone, hasSlope, f.v, hasSlope ? f.d : 0, hasSlope ? f.m : 0};
    }

private:
    // There is no test for an empty stack, so the program must reach a kStopTooFewOperands step
    // before a step that would pop too much.
    Dual Pop() {
        Dual top = stack_.back();
        stack_.pop_back();
        return top;
    }
    void Push(const Dual& value) { stack_.push_back(value); }

    // The name's value and whether it is the variable, or none with the
    // error set when it is missing.
    bool Name(std::int32_t index, Dual& name) {
        // RebindName stores a null pointer for a name that the table lacks.
        if (names_[index] == nullptr) {
            error_ = kErrUnknownName;
            return false;
        }
        const bool variable = index == variable_;
        // The variable starts with slope 1 and every other name with 0, which is what makes d the
        // derivative by that variable. An index of -1 matches no name, so nothing moves.
        name = {*names_[index], variable ? 1.0L : 0.0L, variable ? 1.0L : 0.0L, true};
        return true;
    }

    long double Number(std::int32_t index) const {
        return program_.numbers[static_cast<std::size_t>(index)];
    }

    void Binary(const Dual& a, const Dual& b, std::uint8_t code);
    void Unary(const Dual& a, std::uint8_t code);
    void Execute(const TProgram::Step& step);

    const TProgram& program_;
    const long double* const* names_;
    std::int32_t variable_;
    std::vector<Dual> stack_;
    // Also handed to the op:: functions that can refuse their operands; the caller tests it before
    // pushing.
    std::int32_t error_ = kErrNone;
};

// a^n for a whole n from 1 to 3, as kPowerSmall computes it.
Dual PowerSmall(const Dual& a, std::uint32_t n) {
    // n must be at least 1, as n - 1 is unsigned and would wrap. For a = 2 and n = 3 the slope is
    // 3 * 4 = 12.
    const long double slope = n * op::PowerBySquaring(a.v, n - 1);
    return Chain(op::PowerSmall(a.v, n), slope, a);
}

// ORDER STEP: each of the program's own steps with its slope; the
// operations go to Binary and Unary.
void SlopeMachine::Execute(const TProgram::Step& step) {
    const std::int32_t operand = step.operand;
    Dual name;
    switch (step.op) {
        case kPushNumber: Push(Constant(Number(operand))); return;
        case kPushName:
            if (Name(operand, name)) Push(name);
            return;
        case kStopTooFewOperands: error_ = kErrTooFewOperands; return;
        case kAddNumber: Binary(Pop(), Constant(Number(operand)), kPlus); return;
        case kSubNumber: Binary(Pop(), Constant(Number(operand)), kMinus); return;
        case kMulNumber: Binary(Pop(), Constant(Number(operand)), kTimes); return;
        case kDivNumber: Binary(Pop(), Constant(Number(operand)), kDivide); return;
        case kAddName:
        case kSubName:
        case kMulName:
        case kDivName: {
            static constexpr std::uint8_t kOperation[] = {kPlus, kMinus, kTimes, kDivide};
            // The subtraction picks the operation, so kAddName to kDivName must stay consecutive
            // and in the order of the table above.
            if (Name(operand, name)) Binary(Pop(), name, kOperation[step.op - kAddName]);
            return;
        }
        case kPowerSmall: Push(PowerSmall(Pop(), static_cast<std::uint32_t>(operand))); return;
        case kNameAddNumber:
        case kNameSubNumber:
        case kNameMulNumber:
        case kNameDivNumber: {
            static constexpr std::uint8_t kOperation[] = {kPlus, kMinus, kTimes, kDivide};
            // The operand packs two indexes, the name in the upper 16 bits and the number in the
            // lower: 131077 is 2 * 65536 + 5, name 2 and number 5.
            if (Name(operand >> 16, name))
                Binary(name, Constant(Number(operand & 0xFFFF)),
                       kOperation[step.op - kNameAddNumber]);
            return;
        }
        case kNamePowerSmall:
            // Here the lower 16 bits are the exponent itself, not an index into the numbers.
            if (Name(operand >> 16, name))
                Push(PowerSmall(name, static_cast<std::uint32_t>(operand & 0xFFFF)));
            return;
        default: break;
    }
    // What is left are the plain operations, whose step code is also the code that Binary and
    // Unary switch on.
    if (Arity(step.op) == 2) {
        // The right operand was pushed last, so it comes off first. Two statements fix that order;
        // two Pop calls as arguments of one call could run in either order.
        const Dual b = Pop();
        const Dual a = Pop();
        Binary(a, b, step.op);
    } else {
        Unary(Pop(), step.op);
    }
}

// ORDER OP: every operation of two arguments, with its derivative.
void SlopeMachine::Binary(const Dual& a, const Dual& b, std::uint8_t code) {
    switch (code) {
        case kPlus: Push(Sum(op::Checked(a.v + b.v), a, b, 1)); return;
        case kMinus: Push(Sum(op::Checked(a.v - b.v), a, b, -1)); return;
        case kTimes: Push(Product(a, b)); return;
        case kDivide:
            // Tested before Quotient, which divides by b.v without looking.
            if (b.v == 0) {
                error_ = kErrDivisionByZero;
                return;
            }
            Push(Quotient(a, b));
            return;
        case kPower: {
            const long double v = op::Power(a.v, b.v, error_);
            if (error_ != kErrNone) return;
            // This branch also serves a negative base, which has no logarithm: x^3 at -2 gives 3 *
            // (-2)^2 = 12.
            if (!Moves(b)) {  // a constant exponent: b a^(b-1) a'
                Push(Chain(v, b.v * std::pow(a.v, b.v - 1), a));
                return;
            }
            // a^b (b' ln a + b a' / a), for a > 0 only.
            Dual result{v, 0, 0, a.v > 0 && a.smooth && b.smooth};
            // For a base of 0 or less the logarithm is skipped, and the value goes on without a
            // derivative.
            if (result.smooth) {
                const long double ln = std::log(a.v);
                // For 2^x at 3, v = 8 and only the first term remains: 8 * ln 2, about 5.545.
                result.d = v * (b.d * ln + b.v * a.d / a.v);
                result.m = std::fabs(v) * (std::fabs(b.m * ln) + std::fabs(b.v * a.m / a.v));
            }
            Push(result);
            return;
        }
        case kRemainder: {
            // a - q b, q whole and constant between the jumps at multiples of b.
            const long double v = op::Remainder(a.v, b.v, error_);
            if (error_ != kErrNone) return;
            // The quotient is recovered from the remainder so that both agree, and round removes
            // the division's error: 7 and 3 with remainder 1 give q = 2.
            const long double q = std::round((a.v - v) / b.v);
            Dual result{v, a.d - q * b.d, a.m + std::fabs(q) * b.m, a.smooth && b.smooth};
            Push(Piecewise(result, v == 0, Moves(a) || Moves(b)));
            return;
        }
        case kLogn: {
            // ln b / ln a.
            const long double v = op::Logn(a.v, b.v, error_);
            if (error_ != kErrNone) return;
            // a is the base and b the argument. The logarithms are taken only once op::Logn has
            // accepted both.
            const long double lnA = std::log(a.v), lnB = std::log(b.v);
            Push({v, (b.d / b.v) / lnA - lnB * a.d / (a.v * lnA * lnA),
                  std::fabs(b.m / (b.v * lnA)) + std::fabs(lnB * a.m / (a.v * lnA * lnA)),
                  a.smooth && b.smooth});
            return;
        }
        case kLdexp: {
            // a 2^round(b): the exponent jumps at its halves.
            const Dual result{op::Ldexp(a.v, b.v), op::Ldexp(a.d, b.v), op::Ldexp(a.m, b.v),
                              a.smooth && b.smooth};
            // The fraction is measured from the floor, so 2.5 and -2.5 both give 0.5.
            Push(Piecewise(result, b.v - std::floor(b.v) == 0.5L, Moves(b)));
            return;
        }
        case kMax:
        case kMin: {
            const bool first = code == kMax ? a.v > b.v : a.v < b.v;
            // At a tie the operands' slopes decide, not whether they move: max(x, x) keeps slope
            // 1, while max(x, -x) at 0 has none.
            Push(Piecewise(first ? a : b, a.v == b.v, a.d != b.d || !a.smooth || !b.smooth));
            return;
        }
        case kRoundTo: {
            // Constant between jumps; a jump is where a neighbouring operand
            // rounds otherwise. The operand is rounded to a double first, so
            // its neighbours are the double's.
            const long double v = op::RoundTo(a.v, b.v, error_);
            if (error_ != kErrNone) return;
            std::int32_t ignored = kErrNone;
            const double asDouble = static_cast<double>(a.v);
            // Errors met at the neighbours go to `ignored`, since the operand itself was accepted
            // and the run must not stop for them.
            const bool jumpsInA = op::RoundTo(std::nextafter(asDouble, -INFINITY), b.v, ignored) !=
                                  op::RoundTo(std::nextafter(asDouble, INFINITY), b.v, ignored);
            const bool jumpsInB = std::fabs(b.v - std::trunc(b.v)) == 0.5L;
            Dual result = Constant(v);
            if ((jumpsInA && Moves(a)) || (jumpsInB && Moves(b))) result.smooth = false;
            Push(result);
            return;
        }
        default: error_ = kErrTooFewOperands; return;  // no other binary operation
    }
}

// ORDER OP: every function of one argument, with its derivative.
void SlopeMachine::Unary(const Dual& a, std::uint8_t code) {
    // Sets the error and pushes nothing; Run stops after this step.
    const auto refuse = [this] { error_ = kErrOutOfDomain; };
    switch (code) {
        case kNeg: Push({-a.v, -a.d, a.m, a.smooth}); return;
        case kCos: Push(Chain(op::Cosine(a.v), -op::Sine(a.v), a)); return;
        case kSin: Push(Chain(op::Sine(a.v), op::Cosine(a.v), a)); return;
        case kTan: {
            // The tangent's slope follows from its value: t = 2 gives 1 + 4 = 5.
            const long double t = op::Tangent(a.v);
            Push(Chain(t, 1 + t * t, a));
            return;
        }
        case kLog:
            if (a.v <= 0) return refuse();
            Push(Chain(std::log10(a.v), 1 / (a.v * std::numbers::ln10_v<long double>), a));
            return;
        case kLn:
            if (a.v <= 0) return refuse();
            Push(Chain(std::log(a.v), 1 / a.v, a));
            return;
        case kArcsin:
        case kArccos: {
            if (a.v < -1 || a.v > 1) return refuse();
            // The factored form keeps digits near -1 and 1 that 1 - a * a would round away. For
            // 0.6 it is 1 / sqrt(0.4 * 1.6) = 1.25.
            const long double slope = 1 / std::sqrt((1 - a.v) * (1 + a.v));
            Dual result = code == kArcsin ? Chain(std::asin(a.v), slope, a)
                                          : Chain(std::acos(a.v), -slope, a);
            Push(Piecewise(result, a.v == 1 || a.v == -1, Moves(a)));
            return;
        }
        case kArctan: Push(Chain(std::atan(a.v), 1 / (1 + a.v * a.v), a)); return;
        case kExp: {
            const long double e = op::Checked(std::exp(a.v));
            Push(Chain(e, e, a));
            return;
        }
        case kSqrt: {
            if (a.v < 0) return refuse();
            const long double s = std::sqrt(a.v);
            // The slope reuses the root: at 4, s = 2 and the slope is 1 / 4. At 0 the tangent is
            // vertical, so a moving operand loses its derivative.
            Push(Piecewise(Chain(s, 1 / (2 * s), a), a.v == 0, Moves(a)));
            return;
        }
        case kSqr: Push(Chain(op::Checked(a.v * a.v), 2 * a.v, a)); return;
        case kInt:
            // Zero is left out because trunc gives 0 on both sides of it; ceil and floor below do
            // jump there.
            Push(Piecewise(Constant(std::trunc(a.v)), Whole(a.v) && a.v != 0, Moves(a)));
            return;
        case kFrac:
            Push(Piecewise({a.v - std::trunc(a.v), a.d, a.m, a.smooth}, Whole(a.v) && a.v != 0,
                           Moves(a)));
            return;
        case kCeil: Push(Piecewise(Constant(std::ceil(a.v)), Whole(a.v), Moves(a))); return;
        case kFloor: Push(Piecewise(Constant(std::floor(a.v)), Whole(a.v), Moves(a))); return;
        case kAbs:
            // The slope of 1 chosen at 0 is a placeholder: Piecewise withdraws it when the operand
            // moves.
            Push(Piecewise(Chain(std::fabs(a.v), a.v < 0 ? -1 : 1, a), a.v == 0, Moves(a)));
            return;
        case kSign:
            Push(Piecewise(Constant(a.v > 0 ? 1 : a.v < 0 ? -1 : 0), a.v == 0, Moves(a)));
            return;
        case kLnxp1:
            // log1p keeps the digits of a small operand that forming 1 + a first would lose.
            if (a.v <= -1) return refuse();
            Push(Chain(std::log1p(a.v), 1 / (1 + a.v), a));
            return;
        default: error_ = kErrTooFewOperands; return;  // no other unary operation
    }
}
}  // namespace

// Errors come back in the result and ErrorCode is not written here; EvaluateSlope copies it over.
// Each call builds its own machine, so nothing carries over between runs.
SlopeEnd RunWithSlope(const TProgram& program, const long double* const* names,
                      std::int32_t variable) {
    return SlopeMachine(program, names, variable).Run();
}

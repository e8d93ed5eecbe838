// A plain evaluator of a postfix token list, for the differential fuzz
// target: one stack, one switch over the operation codes, the same operation
// rules, none of the compiled program's fusing, binding or register tricks.
// Whatever the engine's evaluator computes, this must compute too.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "UExpressions.h"
#include "operations.h"

// Runs a postfix token list on a stack of long doubles and gives either the first error or the
// stack that is left. ReferenceEvaluate walks the tokens, pushes numbers and the values of names,
// and passes each operation's operands to ReferenceOperation, which reports a refusal through its
// error argument. A result can be read from the top of the stack only when error is 0, and an
// empty list ends with error 0 and an empty stack.
struct ReferenceResult {
    std::int32_t error = 0;
    std::vector<long double> stack;
};

// ORDER OP
inline long double ReferenceOperation(std::uint8_t code, long double l, long double r,
                                      std::int32_t& error) {
    namespace op = operations;
    // A refused operand sets the error and gives 0, which the caller drops. A NaN makes tests such
    // as r <= 0 false, so it goes on to the function.
    const auto guarded = [&](bool refused, long double (*f)(long double)) {
        if (refused) {
            error = kErrOutOfDomain;
            return 0.0L;
        }
        return f(r);
    };
    switch (code) {
        case kPower: return op::Power(l, r, error);
        case kTimes: return op::Checked(l * r);
        case kDivide:
            // The zero test comes first, so l / r is not computed for a divisor of either zero; 0
            // / 0 gives the same error as 1 / 0.
            if (r == 0) error = kErrDivisionByZero;
            return r == 0 ? 0 : op::Checked(l / r);
        case kPlus: return op::Checked(l + r);
        case kMinus: return op::Checked(l - r);
        case kRemainder: return op::Remainder(l, r, error);
        case kNeg: return -r;
        case kCos: return op::Cosine(r);
        case kSin: return op::Sine(r);
        case kTan: return op::Tangent(r);
        case kLog: return guarded(r <= 0, [](long double x) { return std::log10(x); });
        case kLn: return guarded(r <= 0, [](long double x) { return std::log(x); });
        case kArcsin: return guarded(r < -1 || r > 1, [](long double x) { return std::asin(x); });
        case kArccos: return guarded(r < -1 || r > 1, [](long double x) { return std::acos(x); });
        case kArctan: return std::atan(r);
        case kExp: return op::Checked(std::exp(r));
        case kSqrt: return guarded(r < 0, [](long double x) { return std::sqrt(x); });
        case kSqr: return op::Checked(r * r);
        case kLogn: return op::Logn(l, r, error);
        case kInt: return std::trunc(r);
        case kFrac: return r - std::trunc(r);
        case kAbs: return std::fabs(r);
        case kCeil: return std::ceil(r);
        case kFloor: return std::floor(r);
        case kLdexp: return op::Ldexp(l, r);
        case kLnxp1: return guarded(r <= -1, [](long double x) { return std::log1p(x); });
        // With a NaN on either side the comparison is false and r is the result; kMin behaves the
        // same way.
        case kMax: return l > r ? l : r;
        case kMin: return l < r ? l : r;
        case kRoundTo: return op::RoundTo(l, r, error);
        case kSign: return r > 0 ? 1 : r < 0 ? -1 : 0;
        default:
            // An operation added to the catalogue without a rule here: the
            // fuzzer must stop on it, not compare against a made-up 0.
            std::fprintf(stderr, "reference evaluator: no rule for operation code %d\n", code);
            std::abort();
    }
}

inline ReferenceResult ReferenceEvaluate(const TPile& postfix, const TConstante& constants) {
    ReferenceResult result;
    std::vector<long double>& stack = result.stack;
    for (std::int32_t i = 0; i < postfix.Count && result.error == 0; ++i) {
        // A token of another kind, or an operation whose code is 0 or from kOpCodeEnd up, leaves
        // the stack as it is.
        const TNiveau& token = postfix[i];
        if (token.Kind == tkNumber) {
            stack.push_back(token.Value);
        } else if (token.Kind == tkIdentifier) {
            long double value = 0;
            if (constants.Find(token.Name, value))
                stack.push_back(value);
            else
                result.error = kErrUnknownName;
        } else if ((token.Kind == tkOperator || token.Kind == tkFunction) && token.Code != 0 &&
                   token.Code < kOpCodeEnd) {
            const std::size_t arity = Arity(token.Code);
            if (stack.size() < arity) {
                result.error = kErrTooFewOperands;
                break;
            }
            // The right operand was pushed last, so it comes off first: 7 2 - gives r = 2, l = 7
            // and the value 5.
            const long double r = stack.back();
            stack.pop_back();
            long double l = 0;
            if (arity == 2) {
                l = stack.back();
                stack.pop_back();
            }
            const long double value = ReferenceOperation(token.Code, l, r, result.error);
            if (result.error == 0) stack.push_back(value);
        }
    }
    // Two numbers with no operation leave two values, which is an error; an empty stack is not
    // one.
    if (result.error == 0 && stack.size() > 1) result.error = kErrTooManyOperands;
    return result;
}

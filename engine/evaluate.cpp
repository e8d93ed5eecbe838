// Postfix evaluation over a value stack. The postfix list is first turned
// into a compact program: numbers and names moved out of the steps, each
// arithmetic operator fused with a number or name pushed just before it, and
// the stack depth known at every step, so the loop that runs 401 times per
// plotted line touches no strings and needs no bounds checks. Names are
// looked up in Constants as it stands at the run, again only when entries
// were added or removed since the last one. Guards set error
// codes 100 to 103; a missing name sets 4 when its step is reached, an
// operation short of operands 10, and values left over at the end 14.
#include <algorithm>
#include <unordered_map>

#include "UExpressions.h"
#include "operations.h"

namespace {
constexpr std::int32_t kLargestSmallPower = 64;

bool IsPush(const TProgram::Step& step) {
    return step.op == TProgram::PushNumber || step.op == TProgram::PushName;
}

// The fused form of `code` applied to the value the step before pushed, or 0
// when there is none.
std::uint8_t FusedOp(std::uint8_t code, const TProgram::Step& push, const TProgram& program) {
    const bool isNumber = push.op == TProgram::PushNumber;
    const long double number = isNumber ? program.numbers[push.operand] : 0;
    switch (code) {
        case 1:
            return isNumber && number >= 1 && number <= kLargestSmallPower &&
                           std::trunc(number) == number
                       ? TProgram::PowerSmall
                       : 0;
        case 2: return isNumber ? TProgram::MulNumber : TProgram::MulName;
        case 3:  // a division by the number 0 keeps its own step, with its guard
            return isNumber ? (number != 0 ? TProgram::DivNumber : 0) : TProgram::DivName;
        case 4: return isNumber ? TProgram::AddNumber : TProgram::AddName;
        case 5: return isNumber ? TProgram::SubNumber : TProgram::SubName;
        default: return 0;
    }
}
}  // namespace

void TExpression::BuildProgram() {
    program_ = TProgram{};
    program_.builtFrom = Tokens.Version();
    std::unordered_map<std::string, std::int32_t> nameIndex;
    std::vector<TProgram::Step>& steps = program_.steps;
    std::int32_t depth = 0;
    for (std::int32_t i = 0; i < Tokens.Count; ++i) {
        const TNiveau& token = Tokens[i];
        if (token.Kind == tkNumber) {
            steps.push_back(
                {TProgram::PushNumber, static_cast<std::int32_t>(program_.numbers.size())});
            program_.numbers.push_back(token.Value);
        } else if (token.Kind == tkIdentifier) {
            const auto [at, added] =
                nameIndex.try_emplace(token.Name, static_cast<std::int32_t>(nameIndex.size()));
            if (added) program_.names.push_back(token.Name);
            steps.push_back({TProgram::PushName, at->second});
        } else if (token.Kind == tkOperator || token.Kind == tkFunction) {
            const std::int32_t arity = Arity(token.Code);
            if (depth < arity) {  // the run can go no further than this step
                steps.push_back({TProgram::TooFewOperands, 0});
                break;
            }
            depth += 1 - arity;
            const std::uint8_t fused = arity == 2 && !steps.empty() && IsPush(steps.back())
                                           ? FusedOp(token.Code, steps.back(), program_)
                                           : 0;
            if (fused == TProgram::PowerSmall)
                steps.back() = {fused,
                                static_cast<std::int32_t>(program_.numbers[steps.back().operand])};
            else if (fused != 0)
                steps.back().op = fused;
            else
                steps.push_back({token.Code, 0});
            continue;
        } else {
            continue;
        }
        program_.maxDepth = std::max(program_.maxDepth, ++depth);
    }
    stack_.assign(static_cast<std::size_t>(program_.maxDepth) + 2, 0);
    nameValues_.assign(program_.names.size(), nullptr);
    resolvedIn_ = nullptr;
}

// Names are looked up again only when the table has gained or lost entries
// since the last run: setting a value moves nothing.
void TExpression::ResolveNames() {
    if (resolvedIn_ == &Constants && resolvedLayout_ == Constants.Layout()) return;
    resolvedIn_ = &Constants;
    resolvedLayout_ = Constants.Layout();
    for (std::size_t i = 0; i < program_.names.size(); ++i) {
        const std::int32_t index = Constants.IndexOf(program_.names[i]);
        nameValues_[i] = index < 0 ? nullptr : &Constants.Values[index];
    }
}

// Runs the program and returns the number of values it leaves, which stand
// at RunValues(). The two topmost values live in locals, `top` and `next`, so
// that an operation reads no operand it has just written to memory (an
// extended value stored and at once loaded again stalls the pipeline); the
// values under them are in below[0 .. depth - 3].
std::int32_t TExpression::RunProgram() {
    namespace op = operations;
    if (program_.builtFrom != Tokens.Version()) BuildProgram();
    ResolveNames();
    long double* const below = stack_.data() + 2;  // below[-2] and below[-1] are spare slots
    const long double* const numbers = program_.numbers.data();
    const long double* const* const names = nameValues_.data();
    std::int32_t depth = 0;
    long double top = 0, next = 0;
    std::int32_t error = 0;

    const auto push = [&](long double value) {
        below[depth - 2] = next;
        next = top;
        top = value;
        ++depth;
    };
    const auto binary = [&](long double value) {
        top = value;
        next = below[depth - 3];
        --depth;
    };
    const auto dropOne = [&] {
        top = next;
        next = below[depth - 3];
        --depth;
    };
    const auto dropTwo = [&] {
        top = below[depth - 3];
        next = below[depth - 4];
        depth -= 2;
    };
    // A guarded operation has taken its operands whether it pushes or not.
    const auto guardedBinary = [&](long double value) {
        if (error == 0)
            binary(value);
        else
            dropTwo();
    };
    const auto guardedUnary = [&](bool refused, auto compute) {
        if (refused) {
            error = 103;
            dropOne();
        } else {
            top = compute(top);
        }
    };
    const auto name = [&](std::int32_t index) -> const long double* {
        if (names[index] == nullptr) error = 4;
        return names[index];
    };
    const auto left = [&] { return next; };

    for (const TProgram::Step& step : program_.steps) {
        switch (step.op) {
            case TProgram::PushNumber: push(numbers[step.operand]); break;
            case TProgram::PushName:
                if (const long double* v = name(step.operand)) push(*v);
                break;
            case TProgram::TooFewOperands: error = 10; break;
            case TProgram::AddNumber: top = op::Checked(top + numbers[step.operand]); break;
            case TProgram::SubNumber: top = op::Checked(top - numbers[step.operand]); break;
            case TProgram::MulNumber: top = op::Checked(top * numbers[step.operand]); break;
            case TProgram::DivNumber: top = op::Checked(top / numbers[step.operand]); break;
            case TProgram::AddName:
                if (const long double* v = name(step.operand)) top = op::Checked(top + *v);
                break;
            case TProgram::SubName:
                if (const long double* v = name(step.operand)) top = op::Checked(top - *v);
                break;
            case TProgram::MulName:
                if (const long double* v = name(step.operand)) top = op::Checked(top * *v);
                break;
            case TProgram::DivName:
                if (const long double* v = name(step.operand)) {
                    if (*v == 0)
                        error = 100, dropOne();
                    else
                        top = op::Checked(top / *v);
                }
                break;
            case TProgram::PowerSmall:
                top = op::PowerSmall(top, static_cast<std::uint32_t>(step.operand));
                break;
            case 1: guardedBinary(op::Power(left(), top, error)); break;
            case 2: binary(op::Checked(left() * top)); break;
            case 3:
                if (top == 0)
                    error = 100, dropTwo();
                else
                    binary(op::Checked(left() / top));
                break;
            case 4: binary(op::Checked(left() + top)); break;
            case 5: binary(op::Checked(left() - top)); break;
            case 6: guardedBinary(op::Remainder(left(), top, error)); break;
            case 7: top = -top; break;
            case 8: top = op::Cosine(top); break;
            case 9: top = op::Sine(top); break;
            case 10: top = op::Tangent(top); break;
            case 11: guardedUnary(top <= 0, [](long double x) { return std::log10(x); }); break;
            case 12: guardedUnary(top <= 0, [](long double x) { return std::log(x); }); break;
            case 13:
                guardedUnary(top < -1 || top > 1, [](long double x) { return std::asin(x); });
                break;
            case 14:
                guardedUnary(top < -1 || top > 1, [](long double x) { return std::acos(x); });
                break;
            case 15: top = std::atan(top); break;
            case 16: top = op::Checked(std::exp(top)); break;
            case 17: guardedUnary(top < 0, [](long double x) { return std::sqrt(x); }); break;
            case 18: top = op::Checked(top * top); break;
            case 19: guardedBinary(op::Logn(left(), top, error)); break;
            case 20: top = std::trunc(top); break;
            case 21: top = top - std::trunc(top); break;
            case 22: top = std::fabs(top); break;
            case 23: top = std::ceil(top); break;
            case 24: top = std::floor(top); break;
            case 25: binary(op::Ldexp(left(), top)); break;
            case 26: guardedUnary(top <= -1, [](long double x) { return std::log1p(x); }); break;
            case 27: binary(left() > top ? left() : top); break;
            case 28: binary(left() < top ? left() : top); break;
            case 29: guardedBinary(op::RoundTo(left(), top, error)); break;
            case 30: top = top > 0 ? 1 : top < 0 ? -1 : 0; break;
            default: break;
        }
        if (error != 0) break;
    }
    below[depth - 2] = next;
    below[depth - 1] = top;
    if (error == 0 && depth > 1) error = 14;
    ErrorCode = error;
    return depth;
}

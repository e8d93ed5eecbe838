// Postfix evaluation over a value stack. The postfix list is first turned
// into a compact program (numbers and names moved out of the steps, the
// stack depth known at every step), so the loop that runs 401 times per
// plotted line touches no strings. Names are looked up in Constants when
// their step is reached, through a cached index checked against the table's
// generation. Guards set error codes 100 to 103; a missing name sets 4, an
// operation short of operands 10, and values left over at the end 14.
#include <algorithm>

#include "UExpressions.h"
#include "operations.h"

void TExpression::BuildProgram() {
    program_ = TProgram{};
    program_.builtFrom = Tokens.Version();
    std::int32_t depth = 0;
    for (std::int32_t i = 0; i < Tokens.Count; ++i) {
        const TNiveau& token = Tokens[i];
        if (token.Kind == tkNumber || token.Kind == tkIdentifier) {
            if (token.Kind == tkNumber) {
                program_.steps.push_back({TProgram::PushNumber, static_cast<std::int32_t>(program_.numbers.size())});
                program_.numbers.push_back(token.Value);
            } else {
                program_.steps.push_back({TProgram::PushName, static_cast<std::int32_t>(program_.names.size())});
                program_.names.push_back({token.Name});
            }
            program_.maxDepth = std::max(program_.maxDepth, ++depth);
        } else if (token.Kind == tkOperator || token.Kind == tkFunction) {
            const std::int32_t arity = Arity(token.Code);
            if (depth < arity) {  // the run can go no further than this step
                program_.steps.push_back({TProgram::TooFewOperands, 0});
                break;
            }
            program_.steps.push_back({token.Code, 0});
            depth += 1 - arity;
            program_.maxDepth = std::max(program_.maxDepth, depth);
        }
    }
    if (stack_.size() < static_cast<std::size_t>(program_.maxDepth)) stack_.resize(program_.maxDepth);
}

long double TExpression::LookUp(TProgram::NameSlot& slot, bool& found) const {
    if (slot.index < 0 || slot.generation != Constants.Generation()) {
        slot.index = Constants.IndexOf(slot.name);
        slot.generation = Constants.Generation();
    }
    found = slot.index >= 0;
    return found ? Constants.Values[slot.index] : 0;
}

// Runs the program on stack_ and returns the number of values left on it.
std::int32_t TExpression::RunProgram() {
    namespace op = operations;
    if (program_.builtFrom != Tokens.Version()) BuildProgram();
    long double* const base = stack_.data();
    long double* top = base - 1;  // the last value pushed
    std::int32_t& error = ErrorCode;
    // Operands are taken off the stack before a guard is tested, so a failed
    // guard leaves the stack without them and pushes nothing.
    const auto unary = [&top](long double value) { *top = value; };
    const auto dropUnary = [&top] { --top; };
    const auto binary = [&top](long double value) { *--top = value; };
    const auto dropBinary = [&top] { top -= 2; };
    const auto guarded = [&](long double value) {
        if (error == 0) binary(value);
        else dropBinary();
    };
    for (const TProgram::Step& step : program_.steps) {
        switch (step.op) {
            case TProgram::PushNumber: *++top = program_.numbers[step.operand]; break;
            case TProgram::PushName: {
                bool found = false;
                const long double value = LookUp(program_.names[step.operand], found);
                if (found) *++top = value;
                else error = 4;
                break;
            }
            case TProgram::TooFewOperands: error = 10; break;
            case 1: guarded(op::Power(top[-1], top[0], error)); break;
            case 2: binary(op::Checked(top[-1] * top[0])); break;
            case 3:
                if (top[0] == 0) error = 100, dropBinary();
                else binary(op::Checked(top[-1] / top[0]));
                break;
            case 4: binary(op::Checked(top[-1] + top[0])); break;
            case 5: binary(op::Checked(top[-1] - top[0])); break;
            case 6: guarded(op::Remainder(top[-1], top[0], error)); break;
            case 7: unary(-*top); break;
            case 8: unary(op::Cosine(*top)); break;
            case 9: unary(op::Sine(*top)); break;
            case 10: unary(op::Tangent(*top)); break;
            case 11:
                if (*top <= 0) error = 103, dropUnary();
                else unary(std::log10(*top));
                break;
            case 12:
                if (*top <= 0) error = 103, dropUnary();
                else unary(std::log(*top));
                break;
            case 13:
                if (*top < -1 || *top > 1) error = 103, dropUnary();
                else unary(std::asin(*top));
                break;
            case 14:
                if (*top < -1 || *top > 1) error = 103, dropUnary();
                else unary(std::acos(*top));
                break;
            case 15: unary(std::atan(*top)); break;
            case 16: unary(op::Checked(std::exp(*top))); break;
            case 17:
                if (*top < 0) error = 103, dropUnary();
                else unary(std::sqrt(*top));
                break;
            case 18: unary(op::Checked(*top * *top)); break;
            case 19: guarded(op::Logn(top[-1], top[0], error)); break;
            case 20: unary(std::trunc(*top)); break;
            case 21: unary(*top - std::trunc(*top)); break;
            case 22: unary(std::fabs(*top)); break;
            case 23: unary(std::ceil(*top)); break;
            case 24: unary(std::floor(*top)); break;
            case 25: binary(op::Ldexp(top[-1], top[0])); break;
            case 26:
                if (*top <= -1) error = 103, dropUnary();
                else unary(std::log1p(*top));
                break;
            case 27: binary(top[-1] > top[0] ? top[-1] : top[0]); break;
            case 28: binary(top[-1] < top[0] ? top[-1] : top[0]); break;
            case 29: guarded(op::RoundTo(top[-1], top[0], error)); break;
            case 30: unary(*top > 0 ? 1 : *top < 0 ? -1 : 0); break;
            default: break;
        }
        if (error != 0) break;
    }
    const auto depth = static_cast<std::int32_t>(top + 1 - base);
    if (error == 0 && depth > 1) error = 14;
    return depth;
}

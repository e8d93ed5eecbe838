// Postfix list to program. Each operand is pushed by a step of its own unless
// the operator right after it takes it directly (a fused step); an operation
// the stack cannot feed ends the program with a stop step, since the run
// could go no further there.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Program.h"
#include "SeriesCode.h"
#include "operations.h"

namespace {

bool IsOperation(const TNiveau& token) {
    return (token.Kind == tkOperator || token.Kind == tkFunction) && token.Code != kNoOperation &&
           token.Code < kOpCodeEnd;
}

bool IsPush(const TProgram::Step& step) {
    return step.op == kPushNumber || step.op == kPushName;
}

bool IsSmallPower(long double number) {
    return number >= 1 && number <= operations::kLargestSquaredPower &&
           std::trunc(number) == number;
}

// The fused form of `code` applied to the value `push` pushed, or 0 when
// there is none.
std::uint8_t FusedStep(std::uint8_t code, const TProgram::Step& push, const TProgram& program) {
    const bool isNumber = push.op == kPushNumber;
    const long double number = isNumber ? program.numbers[push.operand] : 0;
    switch (code) {
        case kPower: return isNumber && IsSmallPower(number) ? kPowerSmall : 0;
        case kTimes: return isNumber ? kMulNumber : kMulName;
        case kDivide:  // a division by the number 0 keeps its own step, with its guard
            return isNumber ? (number != 0 ? kDivNumber : 0) : kDivName;
        case kPlus: return isNumber ? kAddNumber : kAddName;
        case kMinus: return isNumber ? kSubNumber : kSubName;
        default: return 0;
    }
}

class ProgramBuilder {
public:
    explicit ProgramBuilder(std::vector<StepOrigin>* origins) : origins_(origins) {}

    TProgram Run(const TPile& postfix) {
        for (std::int32_t i = 0; i < postfix.Count && !stopped_; ++i) {
            token_ = i;
            Take(postfix[i]);
        }
        return std::move(program_);
    }

private:
    void Take(const TNiveau& token) {
        if (token.Kind == tkNumber) {
            Push(kPushNumber, static_cast<std::int32_t>(program_.numbers.size()));
            program_.numbers.push_back(token.Value);
        } else if (token.Kind == tkIdentifier) {
            Push(kPushName, NameIndex(token.Name));
        } else if (IsOperation(token)) {
            Operation(token.Code);
        }
    }

    // The origin of a new step, or of the last step when it took the
    // current operation in; a name pushed keeps its token as its name.
    void NoteStep(bool fusedIntoLast) {
        if (origins_ == nullptr) return;
        if (fusedIntoLast) {
            origins_->back().operation = token_;
        } else {
            const bool name = program_.steps.back().op == kPushName;
            origins_->push_back({token_, name ? token_ : -1});
        }
    }

    // The index of the name in the program's names, added at the end when
    // new. A line names few things, so they are scanned; a hash index is
    // built only for a line that names many.
    std::int32_t NameIndex(const std::string& name) {
        std::vector<std::string>& names = program_.names;
        const auto next = static_cast<std::int32_t>(names.size());
        if (names.size() <= kScannedNames) {
            for (std::int32_t i = 0; i < next; ++i)
                if (names[static_cast<std::size_t>(i)] == name) return i;
        } else {
            if (nameIndex_.empty())
                for (std::int32_t i = 0; i < next; ++i)
                    nameIndex_.emplace(names[static_cast<std::size_t>(i)], i);
            const auto [at, added] = nameIndex_.try_emplace(name, next);
            if (!added) return at->second;
        }
        names.push_back(name);
        return next;
    }

    void Push(std::uint8_t op, std::int32_t operand) {
        program_.steps.push_back({op, operand});
        NoteStep(false);
        program_.maxDepth = std::max(program_.maxDepth, ++depth_);
    }

    void Operation(std::uint8_t code) {
        std::vector<TProgram::Step>& steps = program_.steps;
        const std::int32_t arity = Arity(code);
        if (depth_ < arity) {
            steps.push_back({kStopTooFewOperands, 0});
            NoteStep(false);
            stopped_ = true;
            return;
        }
        depth_ += 1 - arity;
        const std::uint8_t fused = arity == 2 && !steps.empty() && IsPush(steps.back())
                                       ? FusedStep(code, steps.back(), program_)
                                       : 0;
        if (fused == kPowerSmall)
            steps.back() = {fused,
                            static_cast<std::int32_t>(program_.numbers[steps.back().operand])};
        else if (fused != 0)
            steps.back().op = fused;
        else
            steps.push_back({code, 0});
        NoteStep(fused != 0);
        if (fused != 0) FuseWithNameBefore();
    }

    // "x+1", "x*2", "x^3": a name pushed just before a number step takes it
    // along, one step instead of two, when both indexes fit in 16 bits.
    void FuseWithNameBefore() {
        std::vector<TProgram::Step>& steps = program_.steps;
        if (steps.size() < 2) return;
        const TProgram::Step& name = steps[steps.size() - 2];
        const TProgram::Step& number = steps.back();
        const std::uint8_t merged = NameFused(number.op);
        if (name.op != kPushName || merged == 0 || name.operand >= kPackLimit ||
            number.operand >= kPackLimit)
            return;
        const TProgram::Step step{merged, name.operand << 16 | number.operand};
        steps.pop_back();
        steps.back() = step;
        if (origins_ != nullptr) {
            const std::int32_t operation = origins_->back().operation;
            origins_->pop_back();
            origins_->back().operation = operation;
        }
    }

    static std::uint8_t NameFused(std::uint8_t op) {
        switch (op) {
            case kAddNumber: return kNameAddNumber;
            case kSubNumber: return kNameSubNumber;
            case kMulNumber: return kNameMulNumber;
            case kDivNumber: return kNameDivNumber;
            case kPowerSmall: return kNamePowerSmall;
            default: return 0;
        }
    }

    static constexpr std::int32_t kPackLimit = 1 << 15;
    static constexpr std::size_t kScannedNames = 16;

    std::vector<StepOrigin>* origins_;
    std::int32_t token_ = 0;  // the postfix token being taken
    TProgram program_;
    std::unordered_map<std::string, std::int32_t> nameIndex_;
    std::int32_t depth_ = 0;
    bool stopped_ = false;
};
}  // namespace

namespace {
// The steps whose result the checked run tests for a fault.
bool ChecksItsResult(const TProgram::Step& step) {
    switch (step.op) {
        case kAddNumber:
        case kSubNumber:
        case kMulNumber:
        case kDivNumber:
        case kAddName:
        case kSubName:
        case kMulName:
        case kDivName:
        case kPowerSmall:
        case kNameAddNumber:
        case kNameSubNumber:
        case kNameMulNumber:
        case kNameDivNumber:
        case kNamePowerSmall:
        case kTimes:
        case kDivide:
        case kPlus:
        case kMinus:
        case kSqr: return true;
        default: return false;
    }
}

// The steps generated code covers make a value that is not finite only
// from one that is not (which no name or number then is), or by raising a
// fault flag; generated code relies on the same.
bool FaultsRaiseFlags(const TProgram& program) {
    return floating_point::kFaultFlagsReadable &&
           std::ranges::any_of(program.steps, ChecksItsResult) && GeneratorCoversSteps(program) &&
           std::ranges::all_of(program.numbers, [](long double n) { return std::isfinite(n); });
}
}  // namespace

TProgram BuildProgram(const TPile& postfix, std::vector<StepOrigin>* origins) {
    TProgram program = ProgramBuilder(origins).Run(postfix);
    program.faultsRaiseFlags = FaultsRaiseFlags(program);
    return program;
}

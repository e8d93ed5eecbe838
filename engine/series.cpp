// Series evaluation: one program at many values of one name, as a curve is
// plotted. Generated code runs the whole series when the program has it (a
// program seen before, that the generator covers); a pass that raised a
// fault flag, and every other program, runs in the interpreter, one
// EvaluateResult per value.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "FloatingPoint.h"
#include "UExpressions.h"

SeriesOutcome TExpression::EvaluateSeries(std::int32_t slot, std::span<const long double> xs,
                                          long double* values, std::int32_t* codes,
                                          bool allowGeneratedCode) {
    if (allowGeneratedCode && !xs.empty() && Tokens.Count != 0) {
        const SeriesCode* code = SeriesCodeFor(slot);
        if (code != nullptr && code->Run(xs.data(), xs.size(), nameValues_.data(), values, codes)) {
            ErrorCode = codes[xs.size() - 1];
            return {{xs.size(), true}, std::nullopt};
        }
    }
    return InterpretSeries(slot, xs, values, codes);
}

SeriesOutcome TExpression::InterpretSeries(std::int32_t slot, std::span<const long double> xs,
                                           long double* values, std::int32_t* codes) {
    const bool inTable = slot >= 0 && slot < Constants.Entries();
    const long double saved = inTable ? Constants.Values[static_cast<std::size_t>(slot)] : 0;
    SeriesOutcome outcome;
    std::size_t& i = outcome.end.evaluated;
    const floating_point::Pass pass;
    try {
        for (; i < xs.size(); ++i) {
            Constants.SetValueAt(slot, xs[i]);
            try {
                values[i] = Tokens.Count == 0 ? 0 : InterpretResult();
            } catch (const EMathError&) {
                outcome.fault = CurrentFault(i);
                break;
            }
            codes[i] = ErrorCode;
            if (ErrorCode != kErrNone && ErrorCode < kErrFirstDomainError) {
                ++i;
                break;
            }
        }
    } catch (...) {
        Constants.SetValueAt(slot, saved);
        throw;  // not a fault of the arithmetic: the caller's boundary reports it
    }
    Constants.SetValueAt(slot, saved);
    return outcome;
}

// The generated code for the program as it stands, with the program name
// bound to `slot` taking the series' values; null when there is none or a
// name is missing from the table (the interpreter reports that). The names
// are bound here, so nameValues_ is ready for the run.
const SeriesCode* TExpression::SeriesCodeFor(std::int32_t slot) {
    if (!SeriesCodeEnabled()) return nullptr;
    PrepareRun();
    std::int32_t seriesName = -1;
    if (!NamesSuitGeneratedCode(slot, seriesName)) return nullptr;
    if (seriesCodeVersion_ != programVersion_ || seriesCodeName_ != seriesName || !seriesCode_) {
        seriesCode_ = CachedSeriesCode(program_, seriesName);
        seriesCodeVersion_ = programVersion_;
        seriesCodeName_ = seriesName;
    }
    return seriesCode_.get();
}

// Whether the names just bound can be given to generated code, with the one
// in `slot` (if any) as its series name: none missing (the interpreter
// reports that), and the others finite, since operations on an infinity or
// a NaN raise no fault flag (the code checks the series' own values).
bool TExpression::NamesSuitGeneratedCode(std::int32_t slot, std::int32_t& seriesName) const {
    for (std::size_t i = 0; i < nameSlots_.size(); ++i) {
        if (nameValues_[i] == nullptr) return false;
        if (nameSlots_[i] == slot) {
            seriesName = static_cast<std::int32_t>(i);
            continue;
        }
        if (!floating_point::HasFiniteExponent(*nameValues_[i])) return false;
    }
    return true;
}

// Whether the names just bound can be read by code made without a series
// name: every one there, and finite. NamesSuitGeneratedCode(-1) in a shorter
// loop, for EvaluateResult's every run.
bool TExpression::NamesSuitSingleValueCode() const {
    for (const long double* value : nameValues_)
        if (value == nullptr || !floating_point::HasFiniteExponent(*value)) return false;
    return true;
}

namespace {
// Whether generated code runs one value of the program faster than the
// interpreter. Entering it costs about what the interpreter's first steps
// do, and its end waits for every x87 operation to finish before it reads
// the fault flags: a program of a few steps is done sooner by the
// interpreter, and one whose time goes into sin, cos or tan (the same
// kernel on both paths) gains nothing.
bool SingleValueCodePays(const TProgram& program) {
    constexpr std::size_t kFewestSteps = 4;
    return program.steps.size() >= kFewestSteps &&
           std::ranges::none_of(program.steps, [](const TProgram::Step& step) {
               return step.op == kSin || step.op == kCos || step.op == kTan;
           });
}
}  // namespace

// EvaluateResult's generated code, once the program has run often enough to
// be worth it (a sheet line runs once a pass: it never comes to this), for
// names bound by PrepareRun; null before then and wherever there is none.
const SeriesCode* TExpression::SingleValueCode() {
    if (resultRunsVersion_ != Tokens.Version()) {
        resultRunsVersion_ = Tokens.Version();
        resultRuns_ = 0;
    }
    if (resultRuns_ < kRunsBeforeGeneratedCode) {
        ++resultRuns_;
        return nullptr;
    }
    if (singleCodeVersion_ != programVersion_) SettleSingleValueCode();
    return singleCode_ && NamesSuitSingleValueCode() ? singleCode_.get() : nullptr;
}

// Asks the cache for the program's code without a series name, if any is
// worth having: it gives null the first time a program is asked for, and
// the code (or null for good) the second.
void TExpression::SettleSingleValueCode() {
    if (!SeriesCodeEnabled() || !SingleValueCodePays(program_)) {
        singleCode_.reset();
        singleCodeVersion_ = programVersion_;
        return;
    }
    if (singleCodeAsksVersion_ != programVersion_) {
        singleCodeAsksVersion_ = programVersion_;
        singleCodeAsks_ = 0;
    }
    singleCode_ = CachedSeriesCode(program_, -1);
    if (singleCode_ || ++singleCodeAsks_ >= 2) singleCodeVersion_ = programVersion_;
}

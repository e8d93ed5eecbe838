// Series evaluation: one program at many values of one name, as a curve is
// plotted. Generated code runs the whole series when the program has it (a
// program seen before, that the generator covers); a pass that raised a
// fault flag, and every other program, runs in the interpreter, one
// EvaluateResult per value.
#include <cmath>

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
    try {
        for (; i < xs.size(); ++i) {
            Constants.SetValueAt(slot, xs[i]);
            try {
                values[i] = EvaluateResult();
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
    for (std::size_t i = 0; i < nameSlots_.size(); ++i) {
        if (nameValues_[i] == nullptr) return nullptr;
        // Operations on an infinity or a NaN raise no fault flag, so the
        // generated code is only given finite values (it checks the series'
        // own as it goes).
        if (nameSlots_[i] != slot && !std::isfinite(*nameValues_[i])) return nullptr;
        if (nameSlots_[i] == slot) seriesName = static_cast<std::int32_t>(i);
    }
    if (seriesCodeVersion_ != programVersion_ || seriesCodeName_ != seriesName || !seriesCode_) {
        seriesCode_ = CachedSeriesCode(program_, seriesName);
        seriesCodeVersion_ = programVersion_;
        seriesCodeName_ = seriesName;
    }
    return seriesCode_.get();
}

/*
 * Evaluates one compiled curve at any x by varying the slot that holds its parameter. At goes to
 * Slope for a derivative curve and to Value for others, and both report to Note, which builds up
 * the state behind FirstFault and EngineError. Those answers therefore depend on which x's have
 * been asked for so far.
 */
#include "CurveFunction.h"

#include <span>

SlopeSample SlopeSampleAt(TExpression& expression, std::int32_t slot, long double x) {
    expression.Constants.SetValueAt(slot, x);
    SlopeSample sample;
    try {
        const SlopeEnd end = expression.EvaluateSlope(slot);
        // An engine error takes precedence; a value without a slope gets the domain code, so a
        // code of kErrNone means that slope is set.
        sample.code = end.error != kErrNone ? end.error
                      : end.hasSlope        ? kErrNone
                                            : kErrFirstDomainError;
        if (sample.code == kErrNone) sample.slope = end.slope;
    } catch (const EMathError&) {
        sample.fault = CurrentFault();
        sample.code = kErrFirstDomainError;
    }
    return sample;
}

CurveFunction::CurveFunction(const Curve& curve) {
    const CurveRelation& relation = curve.relation;
    slot_ = expression_.Constants.Add(relation.parameter, 0);
    compiled_ = expression_.Compile(relation.components.front());
    if (compiled_)
        BindSheetNames(expression_.Constants, expression_.Tokens, curve.names.get(),
                       relation.parameter);
    derivative_ = relation.kind == CurveKind::SlopeOfX;
    if (!compiled_) engineError_ = ErrorCode;
}

std::optional<long double> CurveFunction::At(long double x) {
    if (!compiled_) return std::nullopt;
    return derivative_ ? Slope(x) : Value(x);
}

std::optional<long double> CurveFunction::SlopeAt(long double x) {
    // Unlike At, this does not go through Note, so a fault met here leaves FirstFault and
    // EngineError as they were.
    if (!compiled_ || derivative_) return std::nullopt;
    const SlopeSample sample = SlopeSampleAt(expression_, slot_, x);
    return sample.slope;
}

std::optional<long double> CurveFunction::Value(long double x) {
    long double y = 0;
    std::int32_t code = kErrNone;
    // A series of one point: the span covers just x.
    const SeriesOutcome outcome =
        expression_.EvaluateSeries(slot_, std::span(&x, 1), &y, &code, false);
    Note(outcome.fault, code, x);
    if (outcome.fault || code != kErrNone) return std::nullopt;
    return y;
}

std::optional<long double> CurveFunction::Slope(long double x) {
    const SlopeSample sample = SlopeSampleAt(expression_, slot_, x);
    Note(sample.fault, sample.code, x);
    return sample.slope;
}

void CurveFunction::Note(const std::optional<Fault>& fault, std::int32_t code, long double x) {
    // The first fault is kept with its x, and later ones are ignored.
    if (fault && !fault_) {
        fault_ = fault;
        faultX_ = x;
    }
    // Codes from kErrFirstDomainError up concern this x alone. A lower one is an error of the
    // curve as a whole, and the latest such code is kept.
    if (code != kErrNone && code < kErrFirstDomainError) engineError_ = code;
}

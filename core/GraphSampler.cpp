#include "GraphSampler.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "ColumnBands.h"
#include "CurveFunction.h"
#include "FormatResult.h"
#include "UExpressions.h"

namespace {
constexpr double kTolerancePixels = 1;     // neighbours closer than this need nothing between
constexpr int kDeepestRefinement = 12;     // halvings of a column, at most
constexpr double kJumpPixels = 2;          // still this far apart at the deepest: a jump
constexpr int kRefinementsPerColumn = 16;  // the budget, on average

class CurveSampler {
public:
    CurveSampler(const GraphMapping& mapping, const SampleGrid& grid, SampledCurve& curve)
        : mapping_(mapping), grid_(grid), curve_(curve) {
        slot_ = expression_.Constants.Add(CurveVariable(curve.curve.kind), 0);
    }

    void Run() {
        if (!expression_.Compile(curve_.curve.text)) {
            curve_.error = ErrorText(ErrorCode);
            return;
        }
        const std::size_t count = static_cast<std::size_t>(grid_.last - grid_.first) + 1;
        std::vector<long double> xs(count), ys(count);
        std::vector<std::int32_t> codes(count, kErrNone);
        for (std::size_t i = 0; i < count; ++i)
            xs[i] = grid_.At(static_cast<long double>(grid_.first + static_cast<long>(i)));
        if (!EvaluateAll(xs, ys, codes)) return;
        budget_ = kRefinementsPerColumn * static_cast<long>(count);
        Connect(xs, ys, codes);
        curve_.pieces = KeepWhatColumnsShow(curve_.pieces, mapping_, grid_);
    }

private:
    // The series in as few calls as the faults allow: each fault ends a
    // call, and the next starts after it. False when an engine error ended
    // it (the same at every x): the curve is not drawn.
    bool EvaluateAll(const std::vector<long double>& xs, std::vector<long double>& ys,
                     std::vector<std::int32_t>& codes) {
        if (curve_.curve.kind == CurveKind::SlopeOfX) return SlopeAll(xs, ys, codes);
        std::size_t start = 0;
        while (start < xs.size()) {
            const SeriesOutcome outcome = expression_.EvaluateSeries(
                slot_, std::span(xs).subspan(start), ys.data() + start, codes.data() + start);
            const std::size_t end = start + outcome.end.evaluated;
            if (end > start && codes[end - 1] != kErrNone &&
                codes[end - 1] < kErrFirstDomainError) {
                curve_.error = ErrorText(codes[end - 1]);
                return false;
            }
            if (!outcome.fault) break;
            NoteFault(*outcome.fault, xs[end]);
            codes[end] = kErrFirstDomainError;  // no value there
            start = end + 1;
        }
        return true;
    }

    // A derivative has no series path: its slope, one x at a time.
    bool SlopeAll(const std::vector<long double>& xs, std::vector<long double>& ys,
                  std::vector<std::int32_t>& codes) {
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const SlopeSample sample = SlopeSampleAt(expression_, slot_, xs[i]);
            if (sample.code != kErrNone && sample.code < kErrFirstDomainError) {
                curve_.error = ErrorText(sample.code);
                return false;
            }
            if (sample.fault) NoteFault(*sample.fault, xs[i]);
            codes[i] = sample.code;
            ys[i] = sample.slope.value_or(0);
        }
        return true;
    }

    void NoteFault(Fault fault, long double x) {
        if (!curve_.fault || x < curve_.faultX) {
            fault.line = curve_.line;
            curve_.fault = std::move(fault);
            curve_.faultX = x;
        }
    }

    // The point halfway between a and b (halfway as the mapping measures
    // it), or none where the curve has no value there.
    std::optional<GraphPoint> PointBetween(const GraphPoint& a, const GraphPoint& b) {
        long double x = mapping_.MiddleX(a.x, b.x);
        if (curve_.curve.kind == CurveKind::SlopeOfX) {
            const SlopeSample sample = SlopeSampleAt(expression_, slot_, x);
            if (sample.fault) NoteFault(*sample.fault, x);
            if (!sample.slope) return std::nullopt;
            return GraphPoint{x, *sample.slope};
        }
        long double y = 0;
        std::int32_t code = kErrNone;
        const SeriesOutcome outcome =
            expression_.EvaluateSeries(slot_, std::span(&x, 1), &y, &code, false);
        if (outcome.fault) {
            NoteFault(*outcome.fault, x);
            return std::nullopt;
        }
        if (code != kErrNone) return std::nullopt;
        return GraphPoint{x, y};
    }

    // Whether any of the segment can be seen: not both ends off one side.
    bool Visible(const GraphPoint& a, const GraphPoint& b) const {
        const double ra = mapping_.ClampedRow(a.y), rb = mapping_.ClampedRow(b.y);
        return !(ra < 0 && rb < 0) && !(ra > mapping_.Height() && rb > mapping_.Height());
    }

    void Connect(const std::vector<long double>& xs, const std::vector<long double>& ys,
                 const std::vector<std::int32_t>& codes) {
        piece_.clear();
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if (codes[i] != kErrNone) {
                if (!piece_.empty()) ApproachEdge(GraphPoint{xs[i], 0});
                EndPiece();
                continue;
            }
            const GraphPoint sample{xs[i], ys[i]};
            if (!piece_.empty()) {
                Join(last_, sample, 0);
            } else {
                if (i > 0) ApproachEdge(GraphPoint{xs[i - 1], 0}, sample);
                Add(sample);
            }
        }
        EndPiece();
    }

    // The x halfway between two points, where a curve has no value.
    GraphPoint Middle(const GraphPoint& a, const GraphPoint& b) const {
        return {mapping_.MiddleX(a.x, b.x), 0};
    }

    void Add(const GraphPoint& point) {
        piece_.push_back(point);
        last_ = point;
    }

    // Where a curve stops having a value between two samples (sqrt(x) at 0,
    // logn(2;x) going down towards 0, a fault), the edge is sought by
    // halving, so the curve is drawn up to it rather than to the last whole
    // column. This one goes from the piece's last sample to place `gone`,
    // which has no value, adding the samples found. They lie on the curve
    // up to its edge, however steep it grows there, so they are joined as
    // they are.
    void ApproachEdge(GraphPoint gone) {
        GraphPoint kept = last_;
        for (int depth = 0; depth < kDeepestRefinement && budget_ > 0; ++depth, --budget_) {
            if (const std::optional<GraphPoint> found = PointBetween(kept, gone)) {
                Add(*found);
                kept = *found;
            } else {
                gone = Middle(kept, gone);
            }
        }
    }
    // The same from place `gone` to `first`, the first sample of a piece to
    // come: the samples found are put in the piece, in order, before it.
    void ApproachEdge(GraphPoint gone, GraphPoint first) {
        std::vector<GraphPoint> found;
        for (int depth = 0; depth < kDeepestRefinement && budget_ > 0; ++depth, --budget_) {
            if (const std::optional<GraphPoint> sample = PointBetween(gone, first)) {
                first = *sample;
                found.push_back(first);
            } else {
                gone = Middle(gone, first);
            }
        }
        for (auto it = found.rbegin(); it != found.rend(); ++it) Add(*it);
    }

    void EndPiece() {
        if (!piece_.empty()) curve_.pieces.push_back(std::move(piece_));
        piece_.clear();
    }

    // Adds the samples after a (the piece's last) up to b: b itself, after
    // any found between them, or a break where the curve jumps or has no
    // value.
    void Join(GraphPoint a, GraphPoint b, int depth) {
        const double apart = std::fabs(mapping_.ClampedRow(a.y) - mapping_.ClampedRow(b.y));
        if (apart <= kTolerancePixels || !Visible(a, b) || budget_ <= 0) {
            Add(b);
            return;
        }
        if (depth == kDeepestRefinement) {
            if (apart > kJumpPixels) EndPiece();
            Add(b);
            return;
        }
        --budget_;
        const std::optional<GraphPoint> middle = PointBetween(a, b);
        if (!middle) {
            EndPiece();
            Add(b);
            return;
        }
        Join(a, *middle, depth + 1);
        Join(last_, b, depth + 1);
    }

    const GraphMapping& mapping_;
    const SampleGrid& grid_;
    SampledCurve& curve_;
    TExpression expression_;
    std::int32_t slot_ = 0;
    long budget_ = 0;
    std::vector<GraphPoint> piece_;  // the piece being built
    GraphPoint last_;                // its last point
};
}  // namespace

std::vector<SampledCurve> SampleCurves(const std::vector<Curve>& curves,
                                       const GraphMapping& mapping, const SampleGrid& grid,
                                       const std::vector<std::size_t>& lines,
                                       const WorkStopped& stopped) {
    std::vector<SampledCurve> sampled(curves.size());
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (stopped && stopped()) {
            sampled.resize(i);
            break;
        }
        sampled[i].curve = curves[i];
        sampled[i].line = i < lines.size() ? lines[i] : i;
        CurveSampler(mapping, grid, sampled[i]).Run();
    }
    return sampled;
}

std::string LegendNote(const SampledCurve& curve) {
    if (curve.error) return *curve.error;
    if (curve.fault) return FaultText(*curve.fault) + " from x = " + FormatResult(curve.faultX);
    return {};
}

std::optional<long double> CurveValueAt(const Curve& curve, long double x) {
    return CurveFunction(curve).At(x);
}

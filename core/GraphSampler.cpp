#include "GraphSampler.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "FormatResult.h"
#include "UExpressions.h"

namespace {
constexpr double kTolerancePixels = 1;  // neighbours closer than this need nothing between
constexpr int kDeepestRefinement = 12;  // halvings of a column, at most
constexpr double kJumpPixels = 2;       // still this far apart at the deepest: a jump
constexpr int kRefinementsPerColumn = 16;  // the budget, on average

class CurveSampler {
public:
    CurveSampler(const GraphMapping& mapping, SampledCurve& curve)
        : mapping_(mapping), curve_(curve) {
        slot_ = expression_.Constants.Add("x", 0);
    }

    void Run(int columns) {
        if (!expression_.Compile(curve_.text)) {
            curve_.error = ErrorText(ErrorCode);
            return;
        }
        const std::size_t count = static_cast<std::size_t>(std::max(columns, 1)) + 1;
        std::vector<long double> xs(count), ys(count);
        std::vector<std::int32_t> codes(count, kErrNone);
        for (std::size_t i = 0; i < count; ++i)
            xs[i] = mapping_.FromPixelX(mapping_.Width() * static_cast<double>(i) / (count - 1));
        if (!EvaluateAll(xs, ys, codes)) return;
        budget_ = kRefinementsPerColumn * static_cast<long>(count);
        Connect(xs, ys, codes);
    }

private:
    // The series in as few calls as the faults allow: each fault ends a
    // call, and the next starts after it. False when an engine error ended
    // it (the same at every x): the curve is not drawn.
    bool EvaluateAll(const std::vector<long double>& xs, std::vector<long double>& ys,
                     std::vector<std::int32_t>& codes) {
        std::size_t start = 0;
        while (start < xs.size()) {
            const SeriesOutcome outcome =
                expression_.EvaluateSeries(slot_, std::span(xs).subspan(start), ys.data() + start,
                                           codes.data() + start);
            const std::size_t end = start + outcome.end.evaluated;
            if (end > start && codes[end - 1] != kErrNone && codes[end - 1] < kErrFirstDomainError) {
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

    void NoteFault(const Fault& fault, long double x) {
        if (!curve_.fault || x < curve_.faultX) {
            curve_.fault = fault;
            curve_.faultX = x;
        }
    }

    std::optional<long double> ValueAt(long double x) {
        long double y = 0;
        std::int32_t code = kErrNone;
        const SeriesOutcome outcome =
            expression_.EvaluateSeries(slot_, std::span(&x, 1), &y, &code, false);
        if (outcome.fault) {
            NoteFault(*outcome.fault, x);
            return std::nullopt;
        }
        if (code != kErrNone) return std::nullopt;
        return y;
    }

    double Row(long double y) const {
        const double row = mapping_.ToPixelY(y);
        const double far = 1e9;
        return std::isfinite(row) ? std::clamp(row, -far, far) : (y > 0 ? -far : far);
    }

    // Whether any of the segment can be seen: not both ends off one side.
    bool Visible(const GraphPoint& a, const GraphPoint& b) const {
        const double ra = Row(a.y), rb = Row(b.y);
        return !(ra < 0 && rb < 0) && !(ra > mapping_.Height() && rb > mapping_.Height());
    }

    void Connect(const std::vector<long double>& xs, const std::vector<long double>& ys,
                 const std::vector<std::int32_t>& codes) {
        std::vector<GraphPoint> piece;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if (codes[i] != kErrNone) {
                if (!piece.empty()) ApproachEdge(piece, xs[i]);
                EndPiece(piece);
                continue;
            }
            const GraphPoint point{xs[i], ys[i]};
            if (!piece.empty()) {
                Join(piece.back(), point, 0, piece);
            } else {
                if (i > 0) ApproachEdge(piece, xs[i - 1], point);
                piece.push_back(point);
            }
        }
        EndPiece(piece);
    }

    // Where a curve stops having a value between two samples (sqrt(x) at 0,
    // logn(2;x) going down towards 0, a fault), the edge is sought by
    // halving, so the curve is drawn up to it rather than to the last whole
    // column. This one goes from the piece's last point to `gone`, a sample
    // without a value, adding the points found. They lie on the curve up to
    // its edge, however steep it grows there, so they are joined as they are.
    void ApproachEdge(std::vector<GraphPoint>& piece, long double gone) {
        GraphPoint last = piece.back();
        for (int depth = 0; depth < kDeepestRefinement && budget_ > 0; ++depth, --budget_) {
            const long double middle = last.x / 2 + gone / 2;
            if (const std::optional<long double> y = ValueAt(middle)) {
                last = {middle, *y};
                piece.push_back(last);
            } else {
                gone = middle;
            }
        }
    }
    // The same from `gone` to `first`, the first point of a piece to come:
    // the points found are put in the piece, in order, before it.
    void ApproachEdge(std::vector<GraphPoint>& piece, long double gone, GraphPoint first) {
        std::vector<GraphPoint> found;
        for (int depth = 0; depth < kDeepestRefinement && budget_ > 0; ++depth, --budget_) {
            const long double middle = gone / 2 + first.x / 2;
            if (const std::optional<long double> y = ValueAt(middle)) {
                first = {middle, *y};
                found.push_back(first);
            } else {
                gone = middle;
            }
        }
        piece.insert(piece.end(), found.rbegin(), found.rend());
    }

    void EndPiece(std::vector<GraphPoint>& piece) {
        if (!piece.empty()) curve_.pieces.push_back(std::move(piece));
        piece.clear();
    }

    // Adds the points from a (already in `piece`) to b: b itself, after any
    // found between them, or a break where the curve jumps or has no value.
    void Join(GraphPoint a, GraphPoint b, int depth, std::vector<GraphPoint>& piece) {
        const double apart = std::fabs(Row(a.y) - Row(b.y));
        if (apart <= kTolerancePixels || !Visible(a, b) || budget_ <= 0) {
            piece.push_back(b);
            return;
        }
        if (depth == kDeepestRefinement) {
            if (apart > kJumpPixels) EndPiece(piece);
            piece.push_back(b);
            return;
        }
        --budget_;
        const long double middle = a.x / 2 + b.x / 2;
        const std::optional<long double> y = ValueAt(middle);
        if (!y) {
            EndPiece(piece);
            piece.push_back(b);
            return;
        }
        const GraphPoint m{middle, *y};
        Join(a, m, depth + 1, piece);
        Join(piece.back(), b, depth + 1, piece);
    }

    const GraphMapping& mapping_;
    SampledCurve& curve_;
    TExpression expression_;
    std::int32_t slot_ = 0;
    long budget_ = 0;
};
}  // namespace

std::vector<SampledCurve> SampleCurves(const std::vector<std::string>& lines,
                                       const GraphMapping& mapping, int columns) {
    std::vector<SampledCurve> curves(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        curves[i].text = lines[i];
        CurveSampler(mapping, curves[i]).Run(std::max(columns, 2));
    }
    return curves;
}

std::string LegendNote(const SampledCurve& curve) {
    if (curve.error) return *curve.error;
    if (curve.fault) return FaultText(*curve.fault) + " from x = " + FormatResult(curve.faultX);
    return {};
}

std::optional<long double> CurveValueAt(const std::string& line, long double x) {
    TExpression expression;
    const std::int32_t slot = expression.Constants.Add("x", x);
    if (!expression.Compile(line)) return std::nullopt;
    long double y = 0;
    std::int32_t code = kErrNone;
    const SeriesOutcome outcome =
        expression.EvaluateSeries(slot, std::span(&x, 1), &y, &code, false);
    if (outcome.fault || code != kErrNone) return std::nullopt;
    return y;
}

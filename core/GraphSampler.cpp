#include "GraphSampler.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <span>
#include <thread>

#include "ColumnBands.h"
#include "CurveFunction.h"
#include "FloatingPoint.h"
#include "FormatResult.h"
#include "UExpressions.h"

namespace {
constexpr double kTolerancePixels = 1;     // neighbours closer than this need nothing between
constexpr int kDeepestRefinement = 12;     // halvings of a column, at most
constexpr double kJumpPixels = 2;          // still this far apart at the deepest: a jump
constexpr int kRefinementsPerColumn = 16;  // each column adds this to the budget
// A column the refinement could not resolve within the budget turns faster
// than the pixels show: it is sampled at this many evenly spaced x instead,
// so that what it shows (its lowest and highest points) is found all along
// it, not only where the halving went first.
constexpr int kEvenSamples = 24;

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
        BindSheetNames(expression_.Constants, expression_.Tokens, curve_.curve.names.get(),
                       CurveVariable(curve_.curve.kind));
        const std::size_t count = static_cast<std::size_t>(grid_.last - grid_.first) + 1;
        std::vector<long double> xs(count), ys(count);
        std::vector<std::int32_t> codes(count, kErrNone);
        for (std::size_t i = 0; i < count; ++i)
            xs[i] = grid_.At(static_cast<long double>(grid_.first + static_cast<long>(i)));
        if (!EvaluateAll(xs, ys, codes)) return;
        for (std::size_t i = 0; i < count; ++i)
            if (codes[i] == kErrNone && !OnAxis(ys[i])) codes[i] = kErrFirstDomainError;
        // Enough for the first column to reach the deepest refinement; each
        // column then adds its share, and what one leaves goes to the next.
        budget_ = 2 * kDeepestRefinement;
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
            if (!sample.slope || !OnAxis(*sample.slope)) return std::nullopt;
            return GraphPoint{x, *sample.slope};
        }
        // One value at a time, as the halving needs them: after the
        // curve's first few, by generated code where that pays, with the
        // interpreter's bits.
        expression_.Constants.SetValueAt(slot_, x);
        long double y = 0;
        try {
            y = expression_.EvaluateResult();
        } catch (const EMathError&) {
            NoteFault(CurrentFault(), x);
            return std::nullopt;
        }
        if (ErrorCode != kErrNone || !OnAxis(y)) return std::nullopt;
        return GraphPoint{x, y};
    }

    // Whether a value has a place on the y axis: on a logarithmic one, only
    // above 0; the rest is a gap, as where the curve has no value.
    bool OnAxis(long double y) const { return !mapping_.Range().logY || y > 0; }

    // Whether any of the segment can be seen: not both ends off one side.
    bool Visible(const GraphPoint& a, const GraphPoint& b) const {
        const double ra = mapping_.ClampedRow(a.y), rb = mapping_.ClampedRow(b.y);
        return !(ra < 0 && rb < 0) && !(ra > mapping_.Height() && rb > mapping_.Height());
    }

    void Connect(const std::vector<long double>& xs, const std::vector<long double>& ys,
                 const std::vector<std::int32_t>& codes) {
        piece_.clear();
        for (std::size_t i = 0; i < xs.size(); ++i) {
            if (i > 0) budget_ += kRefinementsPerColumn;
            if (codes[i] != kErrNone) {
                if (!piece_.empty()) ApproachEdge(GraphPoint{xs[i], 0});
                EndPiece();
                continue;
            }
            const GraphPoint sample{xs[i], ys[i]};
            if (!piece_.empty()) {
                JoinColumn(last_, sample);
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

    // Joins two neighbouring grid samples, a (the piece's last) and b. A
    // column the halving leaves unresolved, or one after such a column
    // while the curve goes on turning, is sampled evenly instead.
    void JoinColumn(GraphPoint a, GraphPoint b) {  // copies: Add moves last_
        if (!turning_) {
            const std::size_t pieces = curve_.pieces.size(), kept = piece_.size();
            unresolved_ = false;
            Join(a, b, 0);
            if (!unresolved_) return;
            // What the halving added after a goes.
            if (curve_.pieces.size() > pieces) {
                piece_ = std::move(curve_.pieces[pieces]);
                curve_.pieces.resize(pieces);
            }
            piece_.resize(kept);
            last_ = a;
        }
        turning_ = SampleEvenly(a, b);
        Add(b);
    }

    // Adds kEvenSamples points evenly spaced between a and b, a break
    // where the curve has no value; returns whether the column is still
    // crowded (the curve turns twice or more, breaks, or moves more than a
    // few pixels from one sample to the next, which a curve aliased by the
    // even steps does), so that the next column is sampled evenly too,
    // without trying the halving first.
    bool SampleEvenly(const GraphPoint& a, const GraphPoint& b) {
        std::vector<long double> xs(kEvenSamples), ys(kEvenSamples);
        std::vector<std::int32_t> codes(kEvenSamples, kErrNone);
        // Each sample lies at its own fraction of its step (the golden
        // ratio's multiples, spread evenly and never repeating), so that a
        // period the steps divide evenly does not show the same few phases:
        // the curve's values are met at phases spread all over its period.
        for (int k = 0; k < kEvenSamples; ++k) {
            shift_ += 0.6180339887498949L;
            if (shift_ >= 1) shift_ -= 1;
            xs[static_cast<std::size_t>(k)] = a.x + (b.x - a.x) * (k + shift_) / kEvenSamples;
        }
        // The grid's own samples met no engine error: none can come here.
        if (!EvaluateAll(xs, ys, codes)) return false;
        int turns = 0;
        double leap = 0;  // the most rows between two neighbouring samples
        GraphPoint previous = a;
        long double step = 0;
        for (std::size_t k = 0; k <= xs.size(); ++k) {
            if (k < xs.size() && codes[k] != kErrNone) {
                EndPiece();
                turns += 2;
                continue;
            }
            const GraphPoint point = k < xs.size() ? GraphPoint{xs[k], ys[k]} : b;
            const long double change = point.y - previous.y;
            if (change != 0 && step != 0 && std::signbit(change) != std::signbit(step)) ++turns;
            if (change != 0) step = change;
            leap = std::max(
                leap, std::fabs(mapping_.ClampedRow(point.y) - mapping_.ClampedRow(previous.y)));
            previous = point;
            if (k < xs.size()) Add(point);
        }
        return turns >= 2 || leap > 2 * kJumpPixels;
    }

    // Adds the samples after a (the piece's last) up to b: b itself, after
    // any found between them, or a break where the curve jumps or has no
    // value.
    void Join(GraphPoint a, GraphPoint b, int depth) {
        const double apart = std::fabs(mapping_.ClampedRow(a.y) - mapping_.ClampedRow(b.y));
        if (apart <= kTolerancePixels || !Visible(a, b) || budget_ <= 0) {
            unresolved_ = unresolved_ || (apart > kTolerancePixels && Visible(a, b));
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
    bool unresolved_ = false;        // the halving ran out of budget in this column
    bool turning_ = false;           // the column before turned faster than the pixels show
    long double shift_ = 0;          // the last even sample's place within its step
    std::vector<GraphPoint> piece_;  // the piece being built
    GraphPoint last_;                // its last point
};
}  // namespace

std::vector<SampledCurve> SampleCurves(const std::vector<Curve>& curves,
                                       const GraphMapping& mapping, const SampleGrid& grid,
                                       const std::vector<std::size_t>& lines,
                                       const WorkStopped& stopped) {
    std::vector<SampledCurve> sampled(curves.size());
    // Set by the thread that sampled the curve; read once both are done.
    std::vector<char> done(curves.size(), 0);
    std::atomic<std::size_t> next{0};
    // Each thread takes the next curve not yet taken, so that a heavy curve
    // on one leaves the other free for the rest. Every curve is sampled by
    // engine objects of its own (CurveSampler's), whichever thread it is on.
    const auto sample = [&] {
        floating_point::Ensure();
        for (std::size_t i = next++; i < curves.size(); i = next++) {
            if (stopped && stopped()) return;
            sampled[i].curve = curves[i];
            sampled[i].line = i < lines.size() ? lines[i] : i;
            CurveSampler(mapping, grid, sampled[i]).Run();
            done[i] = 1;
        }
    };
    if (curves.size() > 1 && std::thread::hardware_concurrency() > 1) {
        const std::jthread helper(sample);
        sample();
    } else {
        sample();
    }
    // Stopped: what was sampled before the first curve left out.
    sampled.resize(static_cast<std::size_t>(std::find(done.begin(), done.end(), 0) - done.begin()));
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

#include "FunctionSampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "ColumnBands.h"
#include "CurveFunction.h"
#include "FloatingPoint.h"
#include "UExpressions.h"

namespace {
constexpr double kTolerancePixels = 1;     // neighbours closer than this need nothing between
constexpr int kDeepestRefinement = 12;     // halvings of a column, at most
constexpr double kJumpPixels = 2;          // still this far apart at the deepest: a jump
constexpr int kRefinementsPerColumn = 16;  // each column adds this to the budget
// What one column leaves of its share goes to the next, up to this much:
// enough for a pole (tan's branches are refined to the pixel all the way up
// the drawing, a few hundred halvings), and little enough that after a few
// dozen quiet columns every sampling of a stretch holds the same budget, so
// that a pan's new columns soon hand on the state the columns it keeps
// were sampled from.
constexpr long kMostBudget = 1024;
// A column the refinement could not resolve within the budget turns faster
// than the pixels show: it is sampled at this many evenly spaced x instead,
// so that what it shows (its lowest and highest points) is found all along
// it, not only where the halving went first.
constexpr int kEvenSamples = 24;

// The place of the kth even sample of a column within its step: the golden
// ratio's multiples, spread evenly and never repeating, so that a period
// the steps divide evenly does not show the same few phases. Numbered from
// the column's place on the grid, so that a column is sampled at the same
// x whatever was sampled before it.
long double EvenSampleShift(long column, int k) {
    const long double turns =
        static_cast<long double>(column * kEvenSamples + k + 1) * 0.6180339887498949L;
    return turns - std::floor(turns);
}

// Copies a value as its bytes: the x87's load and store of an 80-bit value
// cost far more than a move of 16 bytes, and a pan copies thousands.
void CopyValue(long double& to, const long double& from) {
    std::memcpy(&to, &from, sizeof to);
}

class CurveSampler {
public:
    CurveSampler(const GraphMapping& mapping, const SampleGrid& grid, SampledCurve& curve,
                 const CurveColumns* before, KeepColumns keep)
        : mapping_(mapping), grid_(grid), curve_(curve), before_(before), keep_(keep) {
        slot_ = expression_.Constants.Add(curve.curve.relation.parameter, 0);
    }

    void Run() {
        const CurveRelation& relation = curve_.curve.relation;
        if (!expression_.Compile(relation.components.front())) {
            curve_.error = ErrorText(ErrorCode);
            return;
        }
        BindSheetNames(expression_.Constants, expression_.Tokens, curve_.curve.names.get(),
                       relation.parameter);
        if (before_ != nullptr && !before_->Fit(curve_.curve, mapping_, grid_)) before_ = nullptr;
        if (!SampleTheGrid()) return;
        StartColumns();
        Connect();
        curve_.pieces = KeepWhatColumnsShow(out_->steps, mapping_, grid_, xs_);
        KeepLeftmostFault();
        if (keep_ == KeepColumns::ForAPan &&
            out_->steps.size() <= kMostStepsKept * out_->columns.size() + kStepsKeptBeyond)
            curve_.columns = std::move(out_);
    }

private:
    // The grid's samples: those `before` holds, and the rest evaluated.
    bool SampleTheGrid() {
        const std::size_t count = static_cast<std::size_t>(grid_.last - grid_.first) + 1;
        xs_.resize(count);
        ys_.assign(count, 0);
        codes_.assign(count, kErrNone);
        sampleFaults_.clear();
        if (before_ == nullptr) {
            for (std::size_t i = 0; i < count; ++i)
                xs_[i] = grid_.At(static_cast<long double>(grid_.first + static_cast<long>(i)));
            if (!EvaluateAll(xs_, ys_, codes_, sampleFaults_)) return false;
            for (std::size_t i = 0; i < count; ++i)
                if (codes_[i] == kErrNone && !OnAxis(ys_[i])) codes_[i] = kErrFirstDomainError;
            return true;
        }
        std::vector<std::size_t> missing;
        const bool anyFault = !before_->faults.empty();
        for (std::size_t i = 0; i < count; ++i) {
            const long column = grid_.first + static_cast<long>(i);
            const SampledColumn* kept = before_->Find(column);
            if (kept == nullptr) {
                xs_[i] = grid_.At(static_cast<long double>(column));
                missing.push_back(i);
                continue;
            }
            CopyValue(xs_[i], kept->x);  // the same grid: the same x
            CopyValue(ys_[i], kept->y);
            codes_[i] = kept->code;
            if (!anyFault) continue;
            for (std::size_t f = kept->faultsBegin; f < before_->FaultsEnd(*kept); ++f)
                if (before_->faults[f].atSample)
                    sampleFaults_.push_back({i, before_->faults[f].fault});
        }
        std::vector<long double> xs(missing.size()), ys(missing.size());
        std::vector<std::int32_t> codes(missing.size(), kErrNone);
        std::vector<IndexedFault> faults;
        for (std::size_t m = 0; m < missing.size(); ++m) xs[m] = xs_[missing[m]];
        if (!EvaluateAll(xs, ys, codes, faults)) return false;
        for (std::size_t m = 0; m < missing.size(); ++m) {
            const std::size_t i = missing[m];
            ys_[i] = ys[m];
            codes_[i] = codes[m] == kErrNone && !OnAxis(ys[m]) ? kErrFirstDomainError : codes[m];
        }
        for (IndexedFault& fault : faults)
            sampleFaults_.push_back({missing[fault.index], std::move(fault.fault)});
        std::sort(sampleFaults_.begin(), sampleFaults_.end(),
                  [](const IndexedFault& a, const IndexedFault& b) { return a.index < b.index; });
        return true;
    }

    // A fault at one of the x values evaluated together.
    struct IndexedFault {
        std::size_t index = 0;
        Fault fault;
    };

    // The series in as few calls as the faults allow: each fault ends a
    // call, and the next starts after it; the faults are added to `faults`
    // in order. False when an engine error ended it (the same at every x):
    // the curve is not drawn.
    bool EvaluateAll(const std::vector<long double>& xs, std::vector<long double>& ys,
                     std::vector<std::int32_t>& codes, std::vector<IndexedFault>& faults) {
        if (Slope()) return SlopeAll(xs, ys, codes, faults);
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
            faults.push_back({end, *outcome.fault});
            codes[end] = kErrFirstDomainError;  // no value there
            start = end + 1;
        }
        return true;
    }

    // A derivative has no series path: its slope, one x at a time.
    bool SlopeAll(const std::vector<long double>& xs, std::vector<long double>& ys,
                  std::vector<std::int32_t>& codes, std::vector<IndexedFault>& faults) {
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const SlopeSample sample = SlopeSampleAt(expression_, slot_, xs[i]);
            if (sample.code != kErrNone && sample.code < kErrFirstDomainError) {
                curve_.error = ErrorText(sample.code);
                return false;
            }
            if (sample.fault) faults.push_back({i, *sample.fault});
            codes[i] = sample.code;
            ys[i] = sample.slope.value_or(0);
        }
        return true;
    }

    void StartColumns() {
        out_ = std::make_shared<CurveColumns>();
        out_->relation = curve_.curve.relation;
        out_->names = curve_.curve.names;
        out_->grid = GridAnchor::Of(grid_);
        const GraphRange& range = mapping_.Range();
        out_->yMin = range.yMin;
        out_->yMax = range.yMax;
        out_->logY = range.logY;
        out_->height = mapping_.Height();
        out_->first = grid_.first;
        out_->columns.reserve(xs_.size());
    }

    // Column by column, left to right: each one copied from `before` where
    // it would be sampled from the state it was sampled from there, and
    // sampled otherwise. Once one is copied, so are the rest `before` holds
    // (each then meets the state it was sampled from).
    void Connect() {
        // Enough for the first column to reach the deepest refinement.
        SamplerState state{2 * kDeepestRefinement, false};
        for (std::size_t i = 0; i < xs_.size(); ++i) {
            const long column = grid_.first + static_cast<long>(i);
            const SampledColumn* kept = before_ != nullptr ? before_->Find(column) : nullptr;
            // The first column has no sample on its left: it is sampled
            // alone, as it was only if it was first then too.
            if (kept != nullptr && kept->before == state &&
                (column == before_->first) == (i == 0)) {
                const std::size_t last = std::min(
                    xs_.size() - 1, i + static_cast<std::size_t>(&before_->columns.back() - kept));
                state = CopyColumns(*kept, last - i + 1);
                out_->copiedFirst = column;
                out_->copiedEnd = column + static_cast<long>(last - i + 1);
                i = last;
            } else {
                state = SampleColumn(i, state);
            }
        }
        out_->after = state;
    }

    // Copies `count` columns of `before` from `from` on, with their steps
    // and faults.
    // The columns go over in one copy and are then moved to where their
    // steps and faults land (sizes wrap around, so the shift may be down).
    SamplerState CopyColumns(const SampledColumn& from, std::size_t count) {
        const SampledColumn& to = (&from)[count - 1];
        const std::size_t stepsShift = out_->steps.size() - from.stepsBegin;
        const std::size_t faultsShift = out_->faults.size() - from.faultsBegin;
        const std::size_t first = out_->columns.size();
        out_->columns.insert(out_->columns.end(), &from, &to + 1);
        for (auto copy = out_->columns.begin() + static_cast<std::ptrdiff_t>(first);
             copy != out_->columns.end(); ++copy) {
            copy->stepsBegin += stepsShift;
            copy->faultsBegin += faultsShift;
        }
        out_->steps.insert(out_->steps.end(), before_->steps.begin() + from.stepsBegin,
                           before_->steps.begin() + before_->StepsEnd(to));
        out_->faults.insert(out_->faults.end(), before_->faults.begin() + from.faultsBegin,
                            before_->faults.begin() + before_->FaultsEnd(to));
        return before_->StateAfter(to);
    }

    // Joins grid sample i to the one before (none for the first), each
    // column adding its share to the budget.
    SamplerState SampleColumn(std::size_t i, SamplerState state) {
        column_ = grid_.first + static_cast<long>(i);
        ++out_->sampled;
        out_->columns.push_back(
            {xs_[i], ys_[i], codes_[i], state, out_->steps.size(), out_->faults.size()});
        while (nextSampleFault_ < sampleFaults_.size() && sampleFaults_[nextSampleFault_].index < i)
            ++nextSampleFault_;
        if (nextSampleFault_ < sampleFaults_.size() && sampleFaults_[nextSampleFault_].index == i)
            out_->faults.push_back({true, xs_[i], sampleFaults_[nextSampleFault_].fault});
        budget_ = state.budget;
        turning_ = state.turning;
        if (Open()) last_ = out_->steps.back();
        if (i > 0) budget_ = std::min(budget_ + kRefinementsPerColumn, kMostBudget);
        if (codes_[i] != kErrNone) {
            if (Open()) ApproachEdge(GraphPoint{xs_[i], 0});
            EndPiece();
        } else {
            const GraphPoint sample{xs_[i], ys_[i]};
            if (Open()) {
                JoinColumn(last_, sample);
            } else {
                if (i > 0) ApproachEdge(GraphPoint{xs_[i - 1], 0}, sample);
                Add(sample);
            }
        }
        return {budget_, turning_};
    }

    void NoteFault(Fault fault, long double x) {
        out_->faults.push_back({false, x, std::move(fault)});
    }

    // The leftmost of the faults the columns met, on the curve's line.
    void KeepLeftmostFault() {
        const ColumnFault* leftmost = nullptr;
        for (const ColumnFault& fault : out_->faults)
            if (leftmost == nullptr || fault.x < leftmost->x) leftmost = &fault;
        if (leftmost == nullptr) return;
        curve_.fault = leftmost->fault;
        curve_.fault->line = curve_.line;
        curve_.faultX = leftmost->x;
    }

    // The point halfway between a and b (halfway as the mapping measures
    // it), or none where the curve has no value there.
    std::optional<GraphPoint> PointBetween(const GraphPoint& a, const GraphPoint& b) {
        long double x = mapping_.MiddleX(a.x, b.x);
        if (Slope()) {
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

    // Whether the curve drawn is the function's derivative.
    bool Slope() const { return curve_.curve.relation.kind == CurveKind::SlopeOfX; }

    // Whether a value has a place on the y axis: on a logarithmic one, only
    // above 0; the rest is a gap, as where the curve has no value.
    bool OnAxis(long double y) const { return !mapping_.Range().logY || y > 0; }

    // Whether any of the segment between rows ra and rb can be seen: not
    // both ends off one side.
    bool RowsVisible(double ra, double rb) const {
        return !(ra < 0 && rb < 0) && !(ra > mapping_.Height() && rb > mapping_.Height());
    }

    // The x halfway between two points, where a curve has no value.
    GraphPoint Middle(const GraphPoint& a, const GraphPoint& b) const {
        return {mapping_.MiddleX(a.x, b.x), 0};
    }

    // Whether a piece is being drawn: the last step is a point.
    bool Open() const { return !out_->steps.empty() && !EndsPiece(out_->steps.back()); }

    void Add(const GraphPoint& point) {
        out_->steps.push_back(point);
        last_ = point;
    }

    void EndPiece() {
        if (Open()) out_->steps.push_back(PieceEnd());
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

    // Joins two neighbouring grid samples, a (the piece's last) and b. A
    // column the halving leaves unresolved, or one after such a column
    // while the curve goes on turning, is sampled evenly instead.
    void JoinColumn(GraphPoint a, GraphPoint b) {  // copies: Add changes last_
        if (!turning_) {
            const std::size_t kept = out_->steps.size();
            unresolved_ = false;
            Join(a, b, 0);
            if (!unresolved_) return;
            // What the halving added after a goes.
            out_->steps.resize(kept);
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
        std::vector<IndexedFault> faults;
        // Each sample lies at its own fraction of its step, so that the
        // curve's values are met at phases spread all over its period.
        for (int k = 0; k < kEvenSamples; ++k)
            xs[static_cast<std::size_t>(k)] =
                a.x + (b.x - a.x) * (k + EvenSampleShift(column_, k)) / kEvenSamples;
        // The grid's own samples met no engine error: none can come here.
        if (!EvaluateAll(xs, ys, codes, faults)) return false;
        for (IndexedFault& fault : faults) NoteFault(std::move(fault.fault), xs[fault.index]);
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
        // Each row once: placing a value on the axis divides in 80 bits.
        const double ra = mapping_.ClampedRow(a.y), rb = mapping_.ClampedRow(b.y);
        const double apart = std::fabs(ra - rb);
        const bool visible = RowsVisible(ra, rb);
        if (apart <= kTolerancePixels || !visible || budget_ <= 0) {
            unresolved_ = unresolved_ || (apart > kTolerancePixels && visible);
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
    const CurveColumns* before_;  // the frame before's columns of this curve, if they fit
    KeepColumns keep_;
    TExpression expression_;
    std::int32_t slot_ = 0;
    // The grid's samples, by column from the grid's first.
    std::vector<long double> xs_, ys_;
    std::vector<std::int32_t> codes_;
    std::vector<IndexedFault> sampleFaults_;  // by index, in order
    std::size_t nextSampleFault_ = 0;         // the first not behind the column sampled
    std::shared_ptr<CurveColumns> out_;       // the columns as sampled now
    long column_ = 0;                         // the grid column being sampled
    long budget_ = 0;
    bool unresolved_ = false;  // the halving ran out of budget in this column
    bool turning_ = false;     // the column before turned faster than the pixels show
    GraphPoint last_;          // the last point added
};
}  // namespace

void SampleFunctionOfX(const GraphMapping& mapping, const SampleGrid& grid, SampledCurve& curve,
                       const CurveColumns* before, KeepColumns keep) {
    CurveSampler(mapping, grid, curve, before, keep).Run();
}

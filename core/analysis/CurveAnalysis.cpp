/*
 * Samples the curves on a fixed pixel grid, finds their points of interest there, and merges those
 * with enclosures proved separately over the same x range. AnalyseCurves samples first, because
 * Analysis reads the sampled curves from the result it also fills. Run then computes all the
 * proofs, possibly on two threads, before it merges any of them on the calling thread alone. The
 * proofs are tied to curves and pairs purely by position, so Prove and Run must walk the curves
 * without an error in the same order.
 */
#include "CurveAnalysis.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string_view>
#include <thread>

#include "CurveArea.h"
#include "CurveFunction.h"
#include "CurveKinds.h"
#include "EndpointArea.h"
#include "GraphCurves.h"
#include "GraphPoints.h"
#include "HelperThread.h"

namespace {
constexpr int kColumns = 1600;
constexpr int kRows = 1000;

// otherLine counts from 0 and is printed from 1, so 2 gives "intersection 3"; the other kinds
// ignore it.
std::string KindName(PointKind kind, std::size_t otherLine) {
    switch (kind) {
        case PointKind::Root: return "root";
        case PointKind::Minimum: return "minimum";
        case PointKind::Maximum: return "maximum";
        case PointKind::YAxis: return "y-axis";
        case PointKind::Intersection: return "intersection " + std::to_string(otherLine + 1);
    }
    return {};
}

// Puts proven points in the terms of the pixels' points so that Merge can compare the two. It
// never yields YAxis, so those points cannot go through Merge.
PointKind KindOf(ProvenPoint::Kind kind) {
    switch (kind) {
        case ProvenPoint::Kind::Root: return PointKind::Root;
        case ProvenPoint::Kind::Minimum: return PointKind::Minimum;
        case ProvenPoint::Kind::Maximum: return PointKind::Maximum;
        case ProvenPoint::Kind::Crossing: return PointKind::Intersection;
    }
    return PointKind::Root;
}

// A few 80-bit steps around an enclosure: a point the pixels found there
// is the same point.
bool Near(long double x, const Proof& proof) {
    // The slack grows with the larger bound: for an enclosure around 1 it is 2^-58, or 32 steps of
    // the 80-bit format there. For an enclosure of exactly 0 it is 0, and only an equal x matches.
    const long double slack = std::max(std::fabs(proof.low), std::fabs(proof.high)) * 0x1p-58L;
    return x >= proof.low - slack && x <= proof.high + slack;
}

// Both ends count as inside, and the first matching stretch wins. The pointer leads into the
// caller's vector.
const Stretch* UndecidedAt(const std::vector<Stretch>& stretches, long double x) {
    for (const Stretch& s : stretches)
        if (x >= s.low && x <= s.high) return &s;
    return nullptr;
}

// The points the pixels found for one curve, of one kind (and one other
// curve, for meetings), and those the enclosures proved: each proven point
// once, at its nearest 80-bit value where that is known and else where the
// pixels put it; a pixel's point the enclosures did not prove is kept only
// inside a stretch they could not decide, with its reason.
class Merge {
public:
    // proven is kept by reference and must outlive the Merge. used_ takes its size from pixels_,
    // which is declared before it and so already holds the moved points.
    Merge(std::vector<PointOfInterest> pixels, const ProvenAnswers& proven)
        : pixels_(std::move(pixels)), proven_(proven), used_(pixels_.size(), false) {}

    // The points of kind `kind`, x and the proof; y is set by the caller.
    std::vector<std::pair<long double, Proof>> Points(PointKind kind) {
        std::vector<std::pair<long double, Proof>> points;
        for (const ProvenPoint& p : proven_.points) {
            if (KindOf(p.kind) != kind) continue;
            // Looked up even when the nearest value is known, because the call also marks the
            // pixel's point as used. Otherwise the second loop could list the same point again.
            const std::optional<std::size_t> pixel = PixelNear(kind, p.proof);
            // The middle is the last resort, after the nearest value and the pixel's x. Halving
            // each bound first keeps the sum from overflowing.
            long double x = p.proof.low / 2 + p.proof.high / 2;
            if (p.nearest)
                x = *p.nearest;
            else if (pixel)
                x = pixels_[*pixel].x;
            points.emplace_back(x, p.proof);
        }
        // What is left are the pixels' points that no proof claimed. Without usable proofs they
        // all stay, with an empty Proof; with usable ones, a point outside every undecided stretch
        // is dropped.
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            if (used_[i] || pixels_[i].kind != kind) continue;
            const Stretch* undecided = UndecidedAt(proven_.undecided, pixels_[i].x);
            if (!proven_.usable)
                points.emplace_back(pixels_[i].x, Proof{});
            else if (undecided != nullptr)
                points.emplace_back(pixels_[i].x, Proof{false, 0, 0, undecided->reason});
        }
        return points;
    }

    // Compares x exactly, so it finds a pixel's point when Points passed its x on unchanged. Null
    // tells the caller that the pixel's y does not belong to this x.
    const PointOfInterest* Pixel(long double x, PointKind kind) const {
        for (const PointOfInterest& p : pixels_)
            if (p.kind == kind && p.x == x) return &p;
        return nullptr;
    }

private:
    // Claims the first free match, so two proven points with touching enclosures cannot both take
    // one pixel's point.
    std::optional<std::size_t> PixelNear(PointKind kind, const Proof& proof) {
        for (std::size_t i = 0; i < pixels_.size(); ++i)
            if (!used_[i] && pixels_[i].kind == kind && Near(pixels_[i].x, proof)) {
                used_[i] = true;
                return i;
            }
        return std::nullopt;
    }

    std::vector<PointOfInterest> pixels_;
    const ProvenAnswers& proven_;
    std::vector<bool> used_;
};

class Analysis {
public:
    Analysis(const GraphRange& range, CurveAnalysis& out) : range_(range), out_(out) {}

    void Run(const std::vector<PointOfInterest>& pixels) {
        const std::vector<SampledCurve>& curves = out_.curves;
        // Must come first: it builds pairs_ and fills the three proof lists that the loops below
        // read.
        Prove();
        // Counts only curves without an error, as shown does in Prove. If the second of three
        // curves has one, jobs 0 and 1 are the first and third curves, and job ends at 2, where
        // the pairs' slots in crossings_ begin.
        std::size_t job = 0;
        for (const SampledCurve& curve : curves) {
            if (curve.error) continue;
            OwnPoints(curve, Of(pixels, curve.line, nullptr), proofs_[job]);
            Area(curve, areas_[job]);
            ++job;
        }
        const bool proved = pairs_.size() <= kMostProvenPairs;
        for (std::size_t i = 0; i < pairs_.size(); ++i) {
            const SampledCurve& a = curves[pairs_[i].first];
            const SampledCurve& b = curves[pairs_[i].second];
            Meetings(a, b, Of(pixels, a.line, &b), proved, crossings_[job + i]);
        }
        // Stable, so points of one line at the same x stay in the order they were added: root,
        // minimum, maximum, y-axis, then intersections.
        std::stable_sort(out_.points.begin(), out_.points.end(),
                         [](const AnalysedPoint& a, const AnalysedPoint& b) {
                             return a.line != b.line ? a.line < b.line : a.x < b.x;
                         });
    }

private:
    // Every proof, before any answer is merged: each curve's points and
    // area, then each pair's meetings, shared between this thread and its
    // helper (each proof has engine objects of its own).
    void Prove() {
        const std::vector<SampledCurve>& curves = out_.curves;
        std::vector<std::size_t> shown;
        for (std::size_t i = 0; i < curves.size(); ++i)
            if (!curves[i].error) shown.push_back(i);
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                pairs_.emplace_back(shown[i], shown[j]);
        // All pairs are proved or none: 16 shown curves make 120 pairs and still pass, 17 make 136
        // and do not.
        const bool provePairs = pairs_.size() <= kMostProvenPairs;
        const std::size_t jobs = shown.size() + (provePairs ? pairs_.size() : 0);
        proofs_.resize(shown.size());
        areas_.resize(shown.size());
        // Indexed by job number, so the first shown.size() slots stay unused. It has room for
        // every pair even when none is proved, because Run reads a slot for each.
        crossings_.resize(shown.size() + pairs_.size());
        // Each thread draws its next job from this counter, so no job runs twice. Each job writes
        // only its own slot, and the vectors are not resized from here on, so the slots need no
        // lock.
        std::atomic<std::size_t> next{0};
        const auto work = [&] {
            for (std::size_t k = next++; k < jobs; k = next++) {
                if (k < shown.size()) {
                    const Curve& curve = curves[shown[k]].curve;
                    proofs_[k] = ProveCurve(curve, range_.xMin, range_.xMax);
                    areas_[k] = ProveArea(curve, range_.xMin, range_.xMax);
                } else {
                    // With 3 shown curves, jobs 0 to 2 are the curves and job 3 is pairs_[0].
                    const auto [i, j] = pairs_[k - shown.size()];
                    crossings_[k] =
                        ProveCrossings(curves[i].curve, curves[j].curve, range_.xMin, range_.xMax);
                }
            }
        };
        if (jobs > 1 && std::thread::hardware_concurrency() > 1) {
            const auto workOrEndBoth = [&] {
                try {
                    work();
                } catch (...) {
                    // Leaves no job to draw, so the other thread stops after the proof it is
                    // working on.
                    next = jobs;
                    throw;
                }
            };
            // The work refers to locals of Prove by reference, so both calls have to end before
            // Prove returns.
            HelperThread::OfThisThread().Together(workOrEndBoth, workOrEndBoth);
        } else {
            work();
        }
    }

    // Without other, gives the line's points except its intersections; with other, only its
    // intersections with that curve.
    static std::vector<PointOfInterest> Of(const std::vector<PointOfInterest>& all,
                                           std::size_t line, const SampledCurve* other) {
        std::vector<PointOfInterest> some;
        for (const PointOfInterest& p : all)
            if (p.line == line && (other == nullptr) == (p.kind != PointKind::Intersection) &&
                (other == nullptr || p.otherLine == other->line))
                some.push_back(p);
        return some;
    }

    void Add(const SampledCurve& curve, PointKind kind, std::size_t otherLine, long double x,
             std::optional<long double> y, const Proof& proof) {
        if (!y) y = CurveFunction(curve.curve).At(x);
        if (!y) return;  // no value where the exact curve has its point: nothing to print
        out_.points.push_back({curve.line, KindName(kind, otherLine), x, *y, proof});
    }

    void OwnPoints(const SampledCurve& curve, std::vector<PointOfInterest> pixels,
                   const ProvenAnswers& proven) {
        // Merge gets a copy, since the y-axis loop below still needs pixels.
        Merge merge(pixels, proven);
        for (const PointKind kind : {PointKind::Root, PointKind::Minimum, PointKind::Maximum})
            for (const auto& [x, proof] : merge.Points(kind)) {
                // The pixel's y is reused only when x is still the pixel's. For an x taken from
                // the proof, Add evaluates the curve there.
                const PointOfInterest* pixel = merge.Pixel(x, kind);
                Add(curve, kind, 0, x, pixel ? std::optional(pixel->y) : std::nullopt, proof);
            }
        // These points keep the pixels' x and y; the proof encloses the curve's value at 0.
        for (const PointOfInterest& p : pixels)
            if (p.kind == PointKind::YAxis)
                Add(curve, PointKind::YAxis, 0, p.x, p.y, ProveValueAt(curve.curve, 0));
        for (const Stretch& s : proven.zeros) out_.stretches.push_back({curve.line, s});
        for (const Stretch& s : proven.undecided) out_.stretches.push_back({curve.line, s});
        // Sorts the whole list again after each curve. At equal line and low, a zero stretch stays
        // ahead of an undecided one.
        std::stable_sort(out_.stretches.begin(), out_.stretches.end(),
                         [](const AnalysedStretch& a, const AnalysedStretch& b) {
                             return a.line != b.line ? a.line < b.line
                                                     : a.stretch.low < b.stretch.low;
                         });
    }

    void Meetings(const SampledCurve& a, const SampledCurve& b, std::vector<PointOfInterest> pixels,
                  bool prove, const ProvenAnswers& proven) {
        Merge merge(pixels, proven);
        for (auto [x, proof] : merge.Points(PointKind::Intersection)) {
            // Marks the point as unproven because there were too many pairs, not because a proof
            // was tried and failed.
            if (!prove) proof.reason = "budget";
            const PointOfInterest* pixel = merge.Pixel(x, PointKind::Intersection);
            Add(a, PointKind::Intersection, b.line, x,
                pixel ? std::optional(pixel->y) : std::nullopt, proof);
            // The meeting is listed under both curves. The pixel's y goes with a, while b is
            // always evaluated itself; if b has no value at x, only a's entry remains.
            Add(b, PointKind::Intersection, a.line, x, std::nullopt, proof);
        }
    }

    // The area by Gauss–Kronrod in 80 bits where it converges within the
    // proven enclosure, else the enclosure's middle; unproven where the
    // integrand is not continuous over the range; else why there is none.
    void Area(const SampledCurve& curve, const ProvenArea& proven) {
        if (!HasAnswer(curve.curve.relation.kind, CurveAnswer::Area)) return;
        // The "::" is needed because the method Area hides the type of that name inside this
        // class.
        const ::Area area = AreaUnder(curve.curve, range_.xMin, range_.xMax);
        if (proven.proof.proven) {
            const bool within =
                area.value && *area.value >= proven.proof.low && *area.value <= proven.proof.high;
            out_.areas.push_back(
                {curve.line, within ? *area.value : proven.value, "", {}, 0, proven.proof});
            return;
        }
        // Where the enclosures cornered the break, they say what and where;
        // at an end of the range the break may still leave an area, which
        // the tanh-sinh rule estimates.
        const std::string_view why = proven.proof.reason;
        const bool located = why == "pole" || why == "jump" || why == "gap";
        // A break this close to an end counts as being at it: over -10 to 10 the margin is
        // 20·2^-40, about 1.8e-11.
        const long double edge = (range_.xMax - range_.xMin) * 0x1p-40L;
        const bool atAnEnd =
            proven.where <= range_.xMin + edge || proven.where >= range_.xMax - edge;
        // A curve such as 1/sqrt(x) from 0 to 1 is unbounded at an end and still has the area 2.
        // The estimate goes out with the unproven proof; if there is none, the refusal below
        // applies.
        if (!area.value && located && atAnEnd) {
            if (const std::optional<EndpointArea> estimate =
                    DoubleExponentialArea(curve.curve, range_.xMin, range_.xMax)) {
                out_.areas.push_back({curve.line, estimate->value, "", {}, 0, proven.proof});
                return;
            }
        }
        if (!area.value && located) {
            const char* sentence =
                why == "gap" ? "the curve has no value" : "the curve breaks or has no value";
            out_.areas.push_back({curve.line, std::nullopt, proven.proof.reason, sentence,
                                  proven.where, proven.proof});
            return;
        }
        // Either a value that could not be proved or a refusal without a located break; both pass
        // on as AreaUnder gave them.
        out_.areas.push_back(
            {curve.line, area.value, area.reason, area.problem, area.problemX, proven.proof});
    }

    const GraphRange& range_;
    CurveAnalysis& out_;
    std::vector<std::pair<std::size_t, std::size_t>> pairs_;  // the curves that may meet
    std::vector<ProvenAnswers> proofs_;                       // by shown curve
    std::vector<ProvenArea> areas_;
    std::vector<ProvenAnswers> crossings_;  // by job: after the curves, the pairs
};
}  // namespace

CurveAnalysis AnalyseCurves(const std::vector<std::string>& lines, const GraphRange& range,
                            const SharedSheetNames& names) {
    CurveAnalysis analysis;
    const GraphMapping mapping(range, kColumns, kRows);
    const SampleGrid grid = mapping.Grid(kColumns);
    CurveSet curves(lines);
    // Has to precede the sampling, which evaluates the curves with these names.
    curves.SetNames(names);
    analysis.curves = SampleCurves(curves.Curves(), mapping, grid);
    Analysis(range, analysis).Run(FindPointsOfInterest(analysis.curves, mapping, grid));
    return analysis;
}

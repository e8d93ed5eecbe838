/*
 * Integrates a curve over an x range by adaptive Gauss–Kronrod quadrature, or says why and where
 * it could not. AreaUnder first samples the curve and refuses a range with a break, since the
 * rule's few points could step over one. It then applies the rule to the whole range and keeps
 * halving the piece with the largest error until the summed error is small enough or a limit is
 * reached. One Integrator serves the whole run and remembers the x at which the rule last found no
 * value.
 */
#include "CurveArea.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CurveRoots.h"
#include "GraphSampler.h"

namespace {
// The 15 Kronrod points on [-1; 1] (the nodes from the outside in, then 0)
// and their weights; the odd ones are the 7 Gauss points, with theirs.
constexpr long double kNodes[8] = {
    0.991455371120812639206854697526329L, 0.949107912342758524526189684047851L,
    0.864864423359769072789712788640926L, 0.741531185599394439863864773280788L,
    0.586087235467691130294144845693013L, 0.405845151377397166906606412076961L,
    0.207784955007898467600689403773245L, 0.0L};
// Indexed like kNodes, each weight serving both signs of its node. Twice the first seven plus the
// last gives 2, the length of [-1; 1]; the same holds for the Gauss weights with their first
// three.
constexpr long double kKronrodWeights[8] = {
    0.022935322010529224963732008058970L, 0.063092092629978553290700663189204L,
    0.104790010322250183839876322541518L, 0.140653259715525918745189590510238L,
    0.169004726639267902826583426598550L, 0.190350578064785409913256402421014L,
    0.204432940075298892414161999234649L, 0.209482141084727828012999174891714L};
constexpr long double kGaussWeights[4] = {
    0.129484966168869693270611432679082L, 0.279705391489276667901467771423780L,
    0.381830050505118944950369775488975L, 0.417959183673469387755102040816327L};

constexpr long double kRelativeTolerance = 1e-19L;  // per piece, of the whole estimate
constexpr long double kAbsoluteTolerance = 1e-21L;  // per unit of x, for areas near 0
constexpr int kMostPieces = 4000;
constexpr int kSamples = 2048;  // to find breaks before integrating

struct Piece {
    long double a = 0, b = 0, kronrod = 0, error = 0;
};

class Integrator {
public:
    explicit Integrator(const Curve& curve) : function_(curve) {}

    // The rule on [a; b], or none with the x that had no value.
    bool Rule(long double a, long double b, Piece& piece) {
        const long double middle = a / 2 + b / 2, half = b / 2 - a / 2;
        long double kronrod = 0, gauss = 0;
        for (int i = 0; i < 8; ++i) {
            const long double offset = half * kNodes[i];
            const long double xs[2] = {middle - offset, middle + offset};
            // Node 7 is 0, where both sides are the middle, so it is counted once: 15 evaluations
            // in all.
            for (int side = 0; side < (i == 7 ? 1 : 2); ++side) {
                const std::optional<long double> y = function_.At(xs[side]);
                // On failure piece is left untouched and MissingAt() tells where.
                if (!y) {
                    missingAt_ = xs[side];
                    return false;
                }
                kronrod += kKronrodWeights[i] * *y;
                // Odd nodes 1, 3, 5 and 7 take Gauss weights 0, 1, 2 and 3, so the second estimate
                // costs no further evaluation.
                if (i % 2 == 1) gauss += kGaussWeights[i / 2] * *y;
            }
        }
        // Scales from [-1; 1] to [a; b]: for the constant 1 on [0; 4] the sum 2 times half = 2
        // gives 4. The gap between the two rules serves as the error estimate.
        piece = {a, b, kronrod * half, std::fabs((kronrod - gauss) * half)};
        return true;
    }

    long double MissingAt() const { return missingAt_; }

private:
    CurveFunction function_;
    long double missingAt_ = 0;
};

// The first place in [low; high] where the sampled curve breaks or has no
// value, if any.
std::optional<long double> FirstBreak(const Curve& curve, long double low, long double high) {
    const GraphMapping mapping({low, high, -1, 1}, kSamples, kSamples);
    const std::vector<SampledCurve> sampled =
        SampleCurves({curve}, mapping, mapping.Grid(kSamples));
    const SampledCurve& s = sampled.front();
    // A curve that is missing at low is reported at low; otherwise the break is where the first
    // piece ends. Over 0 to 10, pieces [0; 3] and [4; 10] give 3.
    if (s.pieces.empty()) return low;
    if (s.pieces.front().front().x > low) return low;
    if (s.pieces.size() > 1 || s.pieces.front().back().x < high) return s.pieces.front().back().x;
    return std::nullopt;
}
}  // namespace

Area AreaUnder(const Curve& curve, long double from, long double to) {
    Area area;
    // The work is done from left to right and the sign put back at the end, so from 3 to 1 gives
    // minus the area from 1 to 3.
    const long double low = std::min(from, to), high = std::max(from, to);
    const long double sign = from <= to ? 1 : -1;
    // Returns before the curve is evaluated, so an empty range has area 0 even where the curve has
    // no value.
    if (low == high) return {0.0L, 0, {}, "", 0};
    if (const std::optional<long double> at = FirstBreak(curve, low, high)) {
        area.problem = "the curve breaks or has no value";
        // FirstBreak does not tell a jump from a missing value, so this word covers both.
        area.reason = "jump";
        area.problemX = *at;
        return area;
    }
    Integrator integrator(curve);
    std::vector<Piece> pieces(1);
    if (!integrator.Rule(low, high, pieces[0])) {
        area.problem = "the curve has no value";
        area.reason = "gap";
        area.problemX = integrator.MissingAt();
        return area;
    }
    // Split the piece with the largest error until every piece is within
    // its share of the tolerance.
    for (;;) {
        long double total = 0, error = 0;
        // Summed afresh each round, so no rounding error builds up from updating a running total.
        for (const Piece& p : pieces) total += p.kronrod, error += p.error;
        const auto worst =
            std::max_element(pieces.begin(), pieces.end(),
                             [](const Piece& x, const Piece& y) { return x.error < y.error; });
        // The limit for the summed error of all pieces. Over a width of 20, a total of 2 allows
        // 2e-19, while a total of 0 still allows 2e-20.
        const long double allowed =
            std::max(kRelativeTolerance * std::fabs(total), kAbsoluteTolerance * (high - low));
        if (error <= allowed) {
            area.value = sign * total;
            area.error = error;
            return area;
        }
        // The second test stops at pieces too narrow to split usefully: 1e-15 wide at a = 100. For
        // a piece that starts at 0 that limit is 0, so only the count ends the loop.
        if (static_cast<int>(pieces.size()) >= kMostPieces ||
            worst->b - worst->a <= std::fabs(worst->a) * 1e-17L) {
            area.problem = "the area does not converge";
            area.reason = "no-convergence";
            area.problemX = worst->a / 2 + worst->b / 2;
            return area;
        }
        const Piece split = *worst;
        const long double middle = split.a / 2 + split.b / 2;
        Piece left, right;
        // Halving brings new points, so a missing value can still turn up here after the first
        // checks passed.
        if (!integrator.Rule(split.a, middle, left) || !integrator.Rule(middle, split.b, right)) {
            area.problem = "the curve has no value";
            area.reason = "gap";
            area.problemX = integrator.MissingAt();
            return area;
        }
        *worst = left;
        // push_back may reallocate and invalidate worst, so the left half is stored through it
        // first.
        pieces.push_back(right);
    }
}

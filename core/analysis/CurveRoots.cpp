#include "CurveRoots.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>

#include "FloatOrder.h"

namespace {
using Pieces = std::vector<std::vector<GraphPoint>>;
using Function = std::function<std::optional<long double>(long double)>;

// The zeros of a function given its samples in unbroken pieces.
class RootFinder {
public:
    RootFinder(Function function, const GraphMapping& mapping)
        : function_(std::move(function)), mapping_(mapping) {
        const GraphRange& r = mapping.Range();
        column_ = (r.xMax - r.xMin) / mapping.Width();
        row_ = (r.yMax - r.yMin) / mapping.Height();
    }

    std::vector<CurvePoint> Run(const Pieces& pieces) {
        for (const std::vector<GraphPoint>& piece : pieces) Scan(piece);
        TryZero(pieces);
        std::sort(roots_.begin(), roots_.end(),
                  [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
        roots_.erase(
            std::unique(roots_.begin(), roots_.end(),
                        [](const CurvePoint& a, const CurvePoint& b) { return a.x == b.x; }),
            roots_.end());
        return roots_;
    }

private:
    void Scan(const std::vector<GraphPoint>& piece) {
        for (std::size_t i = 0; i < piece.size(); ++i) {
            const GraphPoint& p = piece[i];
            if (p.y == 0) {
                // The samples of this run of zeros, and the points around it.
                std::size_t last = i;
                while (last + 1 < piece.size() && piece[last + 1].y == 0) ++last;
                const GraphPoint* left = i > 0 ? &piece[i - 1] : nullptr;
                const GraphPoint* right = last + 1 < piece.size() ? &piece[last + 1] : nullptr;
                ZeroRun(p.x, piece[last].x, left, right);
                i = last;
                continue;
            }
            if (i + 1 < piece.size() && piece[i + 1].y != 0 &&
                std::signbit(p.y) != std::signbit(piece[i + 1].y))
                Bracket(p, piece[i + 1]);
        }
    }

    // Narrows a sign change to two neighbouring values, trying x = 0 first
    // when the bracket holds it.
    void Bracket(GraphPoint low, GraphPoint high) {
        bool zeroTried = false;
        while (!Neighbours(low.x, high.x)) {
            const bool holdsZero = low.x < 0 && high.x > 0 && !zeroTried;
            zeroTried = zeroTried || holdsZero;
            const long double middle = holdsZero ? 0 : MiddleInOrder(low.x, high.x);
            const std::optional<long double> y = function_(middle);
            if (!y) return;  // a gap the samples did not show: no root
            if (*y == 0) {
                ZeroRun(middle, middle, &low, &high);
                return;
            }
            (std::signbit(*y) == std::signbit(low.y) ? low : high) = {middle, *y};
        }
        const GraphPoint& best = std::fabs(low.y) <= std::fabs(high.y) ? low : high;
        if (std::fabs(best.y) <= row_) roots_.push_back({best.x, best.y});
    }

    // The zeros from `firstZero` to `lastZero` and on to `left` and
    // `right` (points with a value other than 0, or none at a piece's end):
    // one root at the x of least magnitude when they span less than a pixel
    // column, none for a plateau.
    void ZeroRun(long double firstZero, long double lastZero, const GraphPoint* left,
                 const GraphPoint* right) {
        const long double first = left != nullptr ? EdgeOfZeros(left->x, firstZero) : firstZero;
        const long double last = right != nullptr ? EdgeOfZeros(right->x, lastZero) : lastZero;
        if (last - first > column_) return;
        const long double x =
            first <= 0 && last >= 0 ? 0 : (std::fabs(first) < std::fabs(last) ? first : last);
        roots_.push_back({x, function_(x).value_or(0)});
    }

    // The zero nearest `outside` (where the value is not 0) on the way from
    // `zero`, by halving the values between them.
    long double EdgeOfZeros(long double outside, long double zero) {
        while (!Neighbours(outside, zero)) {
            const long double middle = MiddleInOrder(outside, zero);
            const std::optional<long double> y = function_(middle);
            (y && *y == 0 ? zero : outside) = middle;
        }
        return zero;
    }

    // x = 0 is always tried: a curve that only touches 0 there (x^2, x^4)
    // changes no sign, and no sample need fall on it.
    void TryZero(const Pieces& pieces) {
        const GraphRange& r = mapping_.Range();
        if (!(r.xMin <= 0 && r.xMax >= 0)) return;
        for (const CurvePoint& root : roots_)
            if (root.x == 0) return;
        const std::optional<long double> y = function_(0);
        if (!y || *y != 0) return;
        const GraphPoint *left = nullptr, *right = nullptr;
        for (const std::vector<GraphPoint>& piece : pieces)
            for (const GraphPoint& p : piece) {
                if (p.y == 0) continue;
                if (p.x < 0 && (left == nullptr || p.x > left->x)) left = &p;
                if (p.x > 0 && (right == nullptr || p.x < right->x)) right = &p;
            }
        ZeroRun(0, 0, left, right);
    }

    Function function_;
    const GraphMapping& mapping_;
    long double column_ = 0;  // the x span of one pixel column
    long double row_ = 0;     // the y span of one pixel row
    std::vector<CurvePoint> roots_;
};
}  // namespace

std::vector<CurvePoint> FindRoots(const SampledCurve& sampled, const GraphMapping& mapping) {
    if (sampled.error) return {};
    CurveFunction function(sampled.curve);
    return RootFinder([&](long double x) { return function.At(x); }, mapping).Run(sampled.pieces);
}

namespace {
// A sampled curve on the grid's columns: its value at each and the piece
// it lies in (-1 where it has none), read from its samples, so that the
// curves met by many others are not evaluated again at every column.
struct ColumnSamples {
    std::vector<long double> y;
    std::vector<int> piece;
};

ColumnSamples OnColumns(const SampledCurve& curve, const SampleGrid& grid) {
    const auto count = static_cast<std::size_t>(grid.last - grid.first + 1);
    ColumnSamples columns{std::vector<long double>(count), std::vector<int>(count, -1)};
    // The samples go left to right, so the columns are walked once; a
    // refinement between two columns is no column's.
    std::size_t i = 0;
    long double column = grid.At(static_cast<long double>(grid.first));
    for (std::size_t p = 0; p < curve.pieces.size(); ++p)
        for (const GraphPoint& point : curve.pieces[p]) {
            while (i < count && column < point.x)
                column = grid.At(static_cast<long double>(grid.first + static_cast<long>(++i)));
            if (i == count) return columns;
            if (column != point.x) continue;
            columns.y[i] = point.y;
            columns.piece[i] = static_cast<int>(p);
        }
    return columns;
}

// The difference of two curves on the grid, in pieces where both are
// unbroken.
Pieces DifferencePieces(const SampledCurve& a, const SampledCurve& b, const SampleGrid& grid) {
    const ColumnSamples ca = OnColumns(a, grid), cb = OnColumns(b, grid);
    Pieces pieces;
    std::vector<GraphPoint> piece;
    std::size_t previous = 0;
    for (std::size_t i = 0; i < ca.y.size(); ++i) {
        const bool both = ca.piece[i] >= 0 && cb.piece[i] >= 0;
        const bool joined = both && !piece.empty() && ca.piece[i] == ca.piece[previous] &&
                            cb.piece[i] == cb.piece[previous];
        if (!joined && !piece.empty()) pieces.push_back(std::move(piece)), piece.clear();
        if (both) {
            piece.push_back({grid.At(static_cast<long double>(grid.first + static_cast<long>(i))),
                             ca.y[i] - cb.y[i]});
            previous = i;
        }
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}
}  // namespace

std::vector<CurvePoint> FindIntersections(const SampledCurve& a, const SampledCurve& b,
                                          const GraphMapping& mapping, const SampleGrid& grid) {
    if (a.error || b.error) return {};
    CurveFunction fa(a.curve), fb(b.curve);
    const auto difference = [&](long double x) -> std::optional<long double> {
        const std::optional<long double> ya = fa.At(x), yb = fb.At(x);
        if (!ya || !yb) return std::nullopt;
        return *ya - *yb;
    };
    std::vector<CurvePoint> points =
        RootFinder(difference, mapping).Run(DifferencePieces(a, b, grid));
    for (CurvePoint& point : points) point.y = fa.At(point.x).value_or(point.y);
    return points;
}

std::optional<CurvePoint> YAxisPoint(const Curve& curve, const GraphRange& range) {
    if (!(range.xMin <= 0 && range.xMax >= 0)) return std::nullopt;
    CurveFunction function(curve);
    const std::optional<long double> y = function.At(0);
    if (!y) return std::nullopt;
    return CurvePoint{0, *y};
}

namespace {
// The extrema of one curve: the sign changes of its slope along each piece.
class ExtremumFinder {
public:
    ExtremumFinder(const Curve& curve, const GraphMapping& mapping) : function_(curve) {
        const GraphRange& r = mapping.Range();
        column_ = (r.xMax - r.xMin) / mapping.Width();
    }

    std::vector<Extremum> Run(const Pieces& pieces) {
        for (const std::vector<GraphPoint>& piece : pieces) Scan(piece);
        return found_;
    }

private:
    struct Slope {
        long double x = 0;
        std::optional<long double> s;
    };

    void Scan(const std::vector<GraphPoint>& piece) {
        // The slope at each sample, those that are 0 or missing set aside:
        // a sign change between two slopes that have one is narrowed.
        std::vector<Slope> slopes;
        for (const GraphPoint& p : piece) slopes.push_back({p.x, function_.SlopeAt(p.x)});
        std::size_t last = slopes.size();  // the last sample with a slope other than 0
        for (std::size_t i = 0; i < slopes.size(); ++i) {
            if (!slopes[i].s || *slopes[i].s == 0) continue;
            if (last < slopes.size() && std::signbit(*slopes[last].s) != std::signbit(*slopes[i].s))
                Narrow(slopes[last], slopes[i]);
            last = i;
        }
    }

    // Narrows a sign change of the slope to two neighbouring values, or to
    // a point where the slope is 0 or missing.
    void Narrow(Slope low, Slope high) {
        const bool maximum = *low.s > 0;
        const long double left = low.x, right = high.x;
        while (!Neighbours(low.x, high.x)) {
            const long double middle = MiddleInOrder(low.x, high.x);
            const std::optional<long double> s = function_.SlopeAt(middle);
            if (!s || *s == 0) return Flat(middle, left, right, maximum);
            (std::signbit(*s) == std::signbit(*low.s) ? low : high) = {middle, s};
        }
        Report(std::fabs(*low.s) <= std::fabs(*high.s) ? low.x : high.x, maximum);
    }

    // The slope is 0 or missing at `at`: the stretch around it where it is
    // so, within (left; right). Wider than a pixel column, it is flat: no
    // extremum; else the extremum is at its x of least magnitude.
    void Flat(long double at, long double left, long double right, bool maximum) {
        const long double first = Edge(left, at), last = Edge(right, at);
        if (last - first > column_) return;
        Report(first <= 0 && last >= 0 ? 0 : (std::fabs(first) < std::fabs(last) ? first : last),
               maximum);
    }

    long double Edge(long double outside, long double flat) {
        while (!Neighbours(outside, flat)) {
            const long double middle = MiddleInOrder(outside, flat);
            const std::optional<long double> s = function_.SlopeAt(middle);
            (!s || *s == 0 ? flat : outside) = middle;
        }
        return flat;
    }

    void Report(long double x, bool maximum) {
        if (const std::optional<long double> y = function_.At(x))
            found_.push_back({{x, *y}, maximum});
    }

    CurveFunction function_;
    long double column_ = 0;
    std::vector<Extremum> found_;
};
}  // namespace

std::vector<Extremum> FindExtrema(const SampledCurve& sampled, const GraphMapping& mapping) {
    if (sampled.error) return {};
    return ExtremumFinder(sampled.curve, mapping).Run(sampled.pieces);
}

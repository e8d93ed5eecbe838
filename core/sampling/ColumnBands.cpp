#include "ColumnBands.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CurveColumns.h"

namespace {
using Pieces = std::vector<std::vector<GraphPoint>>;

// A point, the piece it came from, and its row on the drawing (set where
// rows are compared).
struct Tagged {
    GraphPoint point;
    long piece = 0;
    double row = 0;
};

// Puts points into pieces: a new piece wherever the tag changes, unless
// the point is joined to the one before whatever its tag.
class PieceBuilder {
public:
    void Add(const Tagged& t, bool joined = false) {
        if (pieces_.empty() || (t.piece != lastPiece_ && !joined)) pieces_.emplace_back();
        pieces_.back().push_back(t.point);
        lastPiece_ = t.piece;
    }
    Pieces Take() { return std::move(pieces_); }

private:
    Pieces pieces_;
    long lastPiece_ = 0;
};

// A run of points of one piece between two grid samples, by index.
struct Group {
    std::size_t begin = 0;
    std::size_t end = 0;
};

class ColumnReducer {
public:
    explicit ColumnReducer(const GraphMapping& mapping) : mapping_(mapping) {}

    // Adds the points strictly between two grid samples, `left` and
    // `right` (none where the curve has no value there), then `right`.
    // The points are those of the curve, in place (their rows are set
    // here, where they are compared), so that none is copied on the way.
    void AddBetween(Tagged* left, std::span<Tagged> inside, Tagged* right) {
        inside_ = inside;
        banded_ = false;
        if (inside.size() <= kMostPointsBetweenSamples) {
            for (const Tagged& t : inside) out_.Add(t);
        } else {
            // Rows only where they are compared: most columns keep all.
            for (Tagged& t : inside) t.row = mapping_.ClampedRow(t.point.y);
            for (Tagged* sample : {left, right})
                if (sample != nullptr) sample->row = mapping_.ClampedRow(sample->point.y);
            Reduce(left, right);
        }
        if (right != nullptr) out_.Add(*right, banded_);
    }

    Pieces Take() { return out_.Take(); }

private:
    double Row(std::size_t i) const { return inside_[i].row; }

    std::vector<Group> Groups() const {
        std::vector<Group> groups;
        const std::span<const Tagged> inside = inside_;
        for (std::size_t i = 0; i < inside.size(); ++i)
            if (groups.empty() || inside[i].piece != inside[groups.back().begin].piece)
                groups.push_back({i, i + 1});
            else
                groups.back().end = i + 1;
        return groups;
    }

    void Reduce(const Tagged* left, const Tagged* right) {
        const std::vector<Group> groups = Groups();
        const auto piece = [&](const Group& g) { return inside_[g.begin].piece; };
        const bool leftJoined = left != nullptr && piece(groups.front()) == left->piece;
        const bool rightJoined = right != nullptr && piece(groups.back()) == right->piece;
        if (groups.size() == 1 && leftJoined && rightJoined) {
            AddInOrder(Extremes(groups.front()), piece(groups.front()));
        } else if (groups.size() == 1 && (leftJoined || rightJoined)) {
            AddBroken({{groups.front(), leftJoined ? *left : *right, leftJoined}});
        } else if (groups.size() == 2 && leftJoined && rightJoined) {
            AddBroken({{groups[0], *left, true}, {groups[1], *right, false}});
        } else {
            // The band joins the samples on both sides: the column is drawn
            // whole, breaks and all.
            banded_ = true;
            AddInOrder(Extremes({0, inside_.size()}), left != nullptr ? left->piece : --bands_,
                       left != nullptr);
        }
    }

    // The lowest and the highest point of a group, by index.
    std::vector<std::size_t> Extremes(const Group& g) const {
        std::size_t low = g.begin, high = g.begin;
        for (std::size_t i = g.begin; i < g.end; ++i) {
            if (Row(i) > Row(low)) low = i;  // rows grow downwards
            if (Row(i) < Row(high)) high = i;
        }
        return {low, high};
    }

    void AddInOrder(std::vector<std::size_t> kept, long piece, bool joined = false) {
        std::sort(kept.begin(), kept.end());
        kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
        for (const std::size_t i : kept) out_.Add({inside_[i].point, piece, 0}, joined);
    }

    // A group of points joined to a grid sample on one side and broken on
    // the other.
    struct Side {
        Group group;
        Tagged sample;
        bool sampleOnLeft = true;
    };

    // Each side keeps its point at the break; then, while there is room,
    // the points lying farthest beyond the rows between that point and the
    // grid sample.
    void AddBroken(const std::vector<Side>& sides) {
        struct Extra {
            std::size_t index;
            double beyond;
        };
        std::vector<std::size_t> kept;
        std::vector<Extra> extras;
        for (const Side& side : sides) {
            const std::size_t edge = side.sampleOnLeft ? side.group.end - 1 : side.group.begin;
            kept.push_back(edge);
            const double sampleRow = side.sample.row;
            const double top = std::min(sampleRow, Row(edge)),
                         bottom = std::max(sampleRow, Row(edge));
            for (const std::size_t i : Extremes(side.group)) {
                const double beyond = std::max(top - Row(i), Row(i) - bottom);
                if (beyond > 0) extras.push_back({i, beyond});
            }
        }
        std::sort(extras.begin(), extras.end(),
                  [](const Extra& a, const Extra& b) { return a.beyond > b.beyond; });
        for (const Extra& extra : extras)
            if (kept.size() < kMostPointsBetweenSamples) kept.push_back(extra.index);
        std::sort(kept.begin(), kept.end());
        for (const std::size_t i : kept) out_.Add(inside_[i]);
    }

    const GraphMapping& mapping_;
    std::span<const Tagged> inside_;
    PieceBuilder out_;
    bool banded_ = false;  // the points between the samples were drawn as a band
    long bands_ = 0;       // the bands with no sample on their left, numbered -1, -2...
};
}  // namespace

namespace {
// The grid sample's x at `column`, as the sampler holds it where it does;
// past the grid's last column, whatever is left lies between it and nothing.
long double SampleX(const SampleGrid& grid, std::span<const long double> gridXs, long column) {
    const std::size_t held = static_cast<std::size_t>(column - grid.first);
    if (held < gridXs.size()) return gridXs[held];
    return column <= grid.last ? grid.At(static_cast<long double>(column))
                               : std::numeric_limits<long double>::infinity();
}

// Reduces each column of the curve's points, tagged with their pieces.
Pieces ReduceColumns(std::vector<Tagged>& all, const GraphMapping& mapping, const SampleGrid& grid,
                     std::span<const long double> gridXs) {
    ColumnReducer reducer(mapping);
    Tagged* left = nullptr;
    std::size_t k = 0;
    for (long column = grid.first; k < all.size(); ++column) {
        const long double sampleX = SampleX(grid, gridXs, column);
        const std::size_t begin = k;
        while (k < all.size() && all[k].point.x < sampleX) ++k;
        const std::span<Tagged> inside(all.data() + begin, k - begin);
        Tagged* right = k < all.size() && all[k].point.x == sampleX ? &all[k++] : nullptr;
        reducer.AddBetween(left, inside, right);
        left = right;
    }
    return reducer.Take();
}
}  // namespace

Pieces KeepWhatColumnsShow(const Pieces& pieces, const GraphMapping& mapping,
                           const SampleGrid& grid) {
    std::vector<Tagged> all;
    for (std::size_t p = 0; p < pieces.size(); ++p)
        for (const GraphPoint& point : pieces[p])
            all.push_back({point, static_cast<long>(p), 0});  // rows: when compared
    return ReduceColumns(all, mapping, grid, {});
}

namespace {
// Whether no two grid samples hold more points between them than are kept
// there: then every point is kept, and the pieces are the steps as they
// come. The columns are walked as ReduceColumns walks them.
bool NothingToReduce(std::span<const GraphPoint> steps, const SampleGrid& grid,
                     std::span<const long double> gridXs) {
    std::size_t k = 0;
    const auto next = [&] {
        while (k < steps.size() && EndsPiece(steps[k])) ++k;
    };
    next();
    for (long column = grid.first; k < steps.size(); ++column) {
        const long double sampleX = SampleX(grid, gridXs, column);
        int inside = 0;
        while (k < steps.size() && steps[k].x < sampleX) {
            if (++inside > kMostPointsBetweenSamples) return false;
            ++k;
            next();
        }
        if (k < steps.size() && steps[k].x == sampleX) {
            ++k;
            next();
        }
    }
    return true;
}

// Each run of steps between piece ends, copied whole into its piece.
Pieces PiecesOf(std::span<const GraphPoint> steps) {
    Pieces pieces;
    for (auto at = steps.begin(); at != steps.end();) {
        const auto begin = std::find_if_not(at, steps.end(), EndsPiece);
        at = std::find_if(begin, steps.end(), EndsPiece);
        if (begin != at) pieces.emplace_back(begin, at);
    }
    return pieces;
}
}  // namespace

Pieces KeepWhatColumnsShow(std::span<const GraphPoint> steps, const GraphMapping& mapping,
                           const SampleGrid& grid, std::span<const long double> gridXs) {
    if (NothingToReduce(steps, grid, gridXs)) return PiecesOf(steps);
    std::vector<Tagged> all;
    all.reserve(steps.size());
    long piece = 0;
    for (const GraphPoint& step : steps) {
        if (EndsPiece(step)) {
            ++piece;  // the next point starts a piece
            continue;
        }
        all.push_back({step, piece, 0});
    }
    return ReduceColumns(all, mapping, grid, gridXs);
}

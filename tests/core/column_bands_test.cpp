// Curves cut down to what their pixel columns show: bounded, and drawn
// over the same rows as the samples they come from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "ColumnBands.h"
#include "CurveColumns.h"
#include "GraphModel.h"

namespace {
using Pieces = std::vector<std::vector<GraphPoint>>;

constexpr int kColumns = 60;
const GraphRange kRange{-3, 3, -4, 4};
const GraphMapping kMapping(kRange, kColumns, 48);
const SampleGrid kGrid = kMapping.Grid(kColumns);

long double GridX(long column) {
    return kGrid.At(static_cast<long double>(column));
}

// A function sampled densely by hand: the grid samples and `between`
// more in each column, a new piece wherever `broken` says the function
// has a pole or an edge between two of them.
Pieces DenseSamples(const std::function<long double(long double)>& f, int between,
                    const std::function<bool(long double, long double)>& broken) {
    Pieces pieces(1);
    long double previous = GridX(kGrid.first);
    for (long column = kGrid.first; column <= kGrid.last; ++column)
        for (int k = column == kGrid.first ? between : 0; k <= between; ++k) {
            const long double x = k == between
                                      ? GridX(column)
                                      : GridX(column - 1) + (GridX(column) - GridX(column - 1)) *
                                                                (k + 1) / (between + 1);
            if (broken(previous, x) && !pieces.back().empty()) pieces.emplace_back();
            pieces.back().push_back({x, f(x)});
            previous = x;
        }
    return pieces;
}

// For each column interval [x of the sample before; x of its sample], the
// highest and lowest rows of the points in it.
struct Extent {
    double top = 1e300;
    double bottom = -1e300;
};
std::vector<Extent> ColumnExtents(const Pieces& pieces) {
    std::vector<Extent> extents(static_cast<std::size_t>(kGrid.last - kGrid.first + 1));
    for (const auto& piece : pieces)
        for (const GraphPoint& p : piece)
            for (long column = kGrid.first + 1; column <= kGrid.last; ++column) {
                if (p.x < GridX(column - 1) || p.x > GridX(column)) continue;
                Extent& e = extents[static_cast<std::size_t>(column - kGrid.first)];
                e.top = std::min(e.top, kMapping.ClampedRow(p.y));
                e.bottom = std::max(e.bottom, kMapping.ClampedRow(p.y));
            }
    return extents;
}

std::size_t MostPointsInAColumn(const Pieces& pieces, const SampleGrid& grid) {
    std::size_t most = 0, count = 0;
    long column = grid.first;
    for (const auto& piece : pieces)
        for (const GraphPoint& p : piece) {
            while (column < grid.last && p.x > grid.At(static_cast<long double>(column)))
                ++column, count = 0;
            most = std::max(most, ++count);
        }
    return most;
}

bool NoBreak(long double, long double) {
    return false;
}
}  // namespace

TEST(ColumnBands, ColumnsShowTheSameRowsAsTheDenseSamples) {
    const auto tanBroken = [](long double a, long double b) {
        return std::floor(a / std::acos(-1.0L) + 0.5L) != std::floor(b / std::acos(-1.0L) + 0.5L);
    };
    const auto denseTanBroken = [](long double a, long double b) {
        const long double period = std::acos(-1.0L) / 40;
        return std::floor(a / period + 0.5L) != std::floor(b / period + 0.5L);
    };
    struct Case {
        const char* name;
        std::function<long double(long double)> f;
        std::function<bool(long double, long double)> broken;
    };
    const Case cases[] = {
        {"x^2", [](long double x) { return x * x; }, NoBreak},
        {"sin(x*40)", [](long double x) { return std::sin(x * 40); }, NoBreak},
        {"tan(x)", [](long double x) { return std::tan(x); }, tanBroken},
        {"tan(x*40)", [](long double x) { return std::tan(x * 40); }, denseTanBroken},
    };
    for (const Case& c : cases) {
        const Pieces dense = DenseSamples(c.f, 50, c.broken);
        const Pieces kept = KeepWhatColumnsShow(dense, kMapping, kGrid);
        EXPECT_LE(MostPointsInAColumn(kept, kGrid), 4U) << c.name;
        const std::vector<Extent> before = ColumnExtents(dense), after = ColumnExtents(kept);
        for (std::size_t i = 1; i < before.size(); ++i) {
            EXPECT_EQ(before[i].top, after[i].top) << c.name << " column " << i;
            EXPECT_EQ(before[i].bottom, after[i].bottom) << c.name << " column " << i;
        }
        for (long column = kGrid.first; column <= kGrid.last; ++column) {
            bool found = false;
            for (const auto& piece : kept)
                for (const GraphPoint& p : piece) found = found || p.x == GridX(column);
            EXPECT_TRUE(found) << c.name << ": the grid sample of column " << column;
        }
    }
}

// A single pole keeps its two sides apart and each drawn up to the pole;
// a column with many poles is one band across it.
TEST(ColumnBands, BreaksStayWhereTheColumnCanShowThem) {
    const Pieces single =
        DenseSamples([](long double x) { return std::tan(x); }, 50,
                     [](long double a, long double b) {
                         return (a < std::acos(-1.0L) / 2) != (b < std::acos(-1.0L) / 2);
                     });
    const Pieces kept = KeepWhatColumnsShow(single, kMapping, kGrid);
    ASSERT_EQ(kept.size(), single.size());
    EXPECT_EQ(kept.front().back().x, single.front().back().x) << "drawn up to the pole";
    EXPECT_EQ(kept.back().front().x, single.back().front().x);

    const long double period = std::acos(-1.0L) / 400;  // ten poles per column
    const Pieces many =
        DenseSamples([&](long double x) { return std::tan(x * 400); }, 200,
                     [&](long double a, long double b) {
                         return std::floor(a / period + 0.5L) != std::floor(b / period + 0.5L);
                     });
    const Pieces banded = KeepWhatColumnsShow(many, kMapping, kGrid);
    EXPECT_LE(MostPointsInAColumn(banded, kGrid), 4U);
    for (const auto& piece : banded)
        for (std::size_t i = 1; i < piece.size(); ++i) {
            const double rise =
                std::fabs(kMapping.ClampedRow(piece[i].y) - kMapping.ClampedRow(piece[i - 1].y));
            const double run = kMapping.ToPixelX(piece[i].x) - kMapping.ToPixelX(piece[i - 1].x);
            if (rise > 100) {
                EXPECT_LT(run, 1.0) << "a stroke across the drawing spans no more than a column";
            }
        }
}

// Through the sampler: the bound holds for curves that refine the most.
TEST(ColumnBands, SampledCurvesHoldAtMostFourPointsPerColumn) {
    const GraphRange range{-10, 10, -10, 10};
    const GraphMapping mapping(range, 400, 300);
    const SampleGrid grid = mapping.Grid(400);
    for (const std::string line :
         {"sin(x*1000)", "tan(x*1000+1)", "1/sin(x*1000)", "sqrt(sin(x*1000))", "x"}) {
        const std::vector<SampledCurve> sampled =
            SampleCurves(CurveSet({line}).Curves(), mapping, grid);
        ASSERT_EQ(sampled.size(), 1U);
        EXPECT_FALSE(sampled.front().pieces.empty()) << line;
        EXPECT_LE(MostPointsInAColumn(sampled.front().pieces, grid), 4U) << line;
    }
}

// The sampler's steps go through a shortcut where no two grid samples hold
// more points between them than are kept: the pieces are then the steps as
// they come. Whichever way a curve goes, the pieces are those the reducer
// makes of the same points.
TEST(ColumnBands, TheSamplersStepsAreCutAsTheirPiecesAre) {
    GraphViewState state;
    state.range = {-10, 10, -6, 6};
    const GraphScene scene = BuildScene(
        CurveSet({"sin(x)", "x^2/4-3", "sqrt(x)", "tan(x)", "sin(1/x)", "abs(x)/x", "ln(x)"}),
        state, {400, 300}, 1, HiddenCurves::LeftOut, {}, nullptr, KeepColumns::ForAPan);
    const GraphMapping mapping(state.range, 400, 300);
    std::vector<long double> xs;
    for (long column = scene.grid.first; column <= scene.grid.last; ++column)
        xs.push_back(scene.grid.At(static_cast<long double>(column)));
    for (const SampledCurve& curve : scene.curves) {
        ASSERT_TRUE(curve.columns) << curve.curve.text;
        const std::vector<GraphPoint>& steps = curve.columns->steps;
        Pieces pieces(1);
        for (const GraphPoint& step : steps) {
            if (!std::isnan(step.x))
                pieces.back().push_back(step);
            else if (!pieces.back().empty())
                pieces.emplace_back();
        }
        if (pieces.back().empty()) pieces.pop_back();
        const Pieces shortcut = KeepWhatColumnsShow(steps, mapping, scene.grid, xs);
        const Pieces reduced = KeepWhatColumnsShow(pieces, mapping, scene.grid);
        ASSERT_EQ(shortcut.size(), reduced.size()) << curve.curve.text;
        for (std::size_t p = 0; p < reduced.size(); ++p) {
            ASSERT_EQ(shortcut[p].size(), reduced[p].size()) << curve.curve.text << " piece " << p;
            for (std::size_t i = 0; i < reduced[p].size(); ++i) {
                EXPECT_EQ(shortcut[p][i].x, reduced[p][i].x) << curve.curve.text;
                EXPECT_EQ(shortcut[p][i].y, reduced[p][i].y) << curve.curve.text;
            }
        }
    }
}

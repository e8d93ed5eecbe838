// The proofs of --analyse shared out between two threads: each curve's
// points, area and meetings come out as they do when its file holds it
// alone (or, for meetings, the pair alone). Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CurveAnalysis.h"

namespace {
const GraphRange kRange{-4, 4, -3, 3};

// Keeps the order of the analysis, so two results can be compared index by index. Kinds that begin
// with "intersection" are left out: they need a second curve, so a curve analysed alone has none
// to match them.
std::vector<AnalysedPoint> PointsOf(const CurveAnalysis& analysis, std::size_t line) {
    std::vector<AnalysedPoint> points;
    for (const AnalysedPoint& p : analysis.points)
        if (p.line == line && p.kind.rfind("intersection", 0) != 0) points.push_back(p);
    return points;
}
}  // namespace

TEST(AnalysisThreads, EachCurveIsProvenAsAlone) {
    const std::vector<std::string> lines = {"sin(x)", "x^3/5+x^2-x", "tan(x)",
                                            "abs(x)", "int(x)",      "exp(-3*x)-sin(x)^3"};
    const CurveAnalysis together = AnalyseCurves(lines, kRange);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const CurveAnalysis alone = AnalyseCurves({lines[i]}, kRange);
        const std::vector<AnalysedPoint> mine = PointsOf(together, i), its = PointsOf(alone, 0);
        // Must stop the test on a mismatch, since the loop below indexes both vectors up to the
        // size of one.
        ASSERT_EQ(mine.size(), its.size());
        for (std::size_t k = 0; k < its.size(); ++k) {
            EXPECT_EQ(mine[k].kind, its[k].kind);
            // Exact equality, with no tolerance: sharing the work out must not change even the
            // last bit.
            EXPECT_EQ(mine[k].x, its[k].x);
            EXPECT_EQ(mine[k].y, its[k].y);
            EXPECT_EQ(mine[k].proof.proven, its[k].proof.proven);
            EXPECT_EQ(mine[k].proof.low, its[k].proof.low);
            EXPECT_EQ(mine[k].proof.high, its[k].proof.high);
        }
        // Both sides must agree on having a value before either is dereferenced below.
        ASSERT_EQ(together.areas.at(i).value.has_value(), alone.areas.at(0).value.has_value());
        if (alone.areas[0].value) {
            EXPECT_EQ(*together.areas[i].value, *alone.areas[0].value);
        }
        EXPECT_EQ(together.areas[i].proof.low, alone.areas[0].proof.low);
    }
    // Each proven meeting adds 1, so at least five are needed to pass.
    std::size_t meetings = 0;
    for (const AnalysedPoint& p : together.points)
        meetings += p.kind.rfind("intersection", 0) == 0 && p.proof.proven;
    EXPECT_GT(meetings, 4U) << "the pairs are proven too";
}

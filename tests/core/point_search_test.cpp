// The points of interest sought on a worker thread: the same points as the
// search on the caller's thread, only the latest search reported, and the
// caller's engine state untouched. Run under ThreadSanitizer too
// (make test-thread), with the caller evaluating while the worker does.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "GraphPoints.h"
#include "PointSearch.h"
#include "Sheet.h"
#include "UExpressions.h"

namespace {
const std::vector<std::string> kCurves = {"sin(x)", "x^3/5+x^2-x", "tan(x)", "1/x", "2*("};

struct Drawing {
    GraphMapping mapping{kFirstGraphRange, 800, 500};
    SampleGrid grid = mapping.Grid(800);
    std::vector<SampledCurve> curves;

    explicit Drawing(const std::vector<std::string>& lines) {
        std::vector<Curve> list;
        for (std::size_t i = 0; i < lines.size(); ++i)
            list.push_back(MakeCurve(i + 1, lines[i], i));
        curves = SampleCurves(list, mapping, grid);
    }
};

// Collects what the worker reports, for the test's thread to wait on.
class Reports {
public:
    void Add(PointSearch::Result result) {
        const std::lock_guard<std::mutex> lock(mutex_);
        results_.push_back(std::move(result));
        arrived_.notify_all();
    }
    // The report of `generation`, once it has come (a minute at most, so a
    // lost report fails rather than hangs).
    std::optional<PointSearch::Result> WaitFor(std::uint64_t generation) {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto has = [&] {
            for (const auto& r : results_)
                if (r.generation == generation) return true;
            return false;
        };
        if (!arrived_.wait_for(lock, std::chrono::minutes(1), has)) return std::nullopt;
        for (const auto& r : results_)
            if (r.generation == generation) return r;
        return std::nullopt;
    }
    std::vector<std::uint64_t> Generations() {
        const std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::uint64_t> generations;
        for (const auto& r : results_) generations.push_back(r.generation);
        return generations;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<PointSearch::Result> results_;
};

void ExpectSamePoints(const std::vector<PointOfInterest>& a,
                      const std::vector<PointOfInterest>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].curve, b[i].curve);
        EXPECT_EQ(a[i].kind, b[i].kind);
        EXPECT_EQ(a[i].other, b[i].other);
        EXPECT_EQ(a[i].x, b[i].x);  // bit for bit: the same search
        EXPECT_EQ(a[i].y, b[i].y);
    }
}
}  // namespace

TEST(PointSearch, FindsWhatTheCallersThreadFinds) {
    const Drawing drawing(kCurves);
    const std::vector<PointOfInterest> expected =
        FindPointsOfInterest(drawing.curves, drawing.mapping, drawing.grid);
    ASSERT_GT(expected.size(), 20U);
    Reports reports;
    PointSearch search([&](PointSearch::Result r) { reports.Add(std::move(r)); });
    const std::uint64_t generation = search.Start(drawing.curves, drawing.mapping, drawing.grid);
    const std::optional<PointSearch::Result> result = reports.WaitFor(generation);
    ASSERT_TRUE(result);
    ExpectSamePoints(result->points, expected);
}

// Searches started one after another, while this thread compiles and
// evaluates a sheet: the last one's points come, nothing later than it, and
// this thread's error code is what its own evaluations left.
TEST(PointSearch, ReportsTheLatestAndLeavesTheCallersErrorCode) {
    const Drawing first(kCurves), last({"sin(x)", "x^2-1"});
    Reports reports;
    PointSearch search([&](PointSearch::Result r) { reports.Add(std::move(r)); });
    std::uint64_t generation = 0;
    for (int i = 0; i < 20; ++i) {
        generation = search.Start(i % 2 ? first.curves : last.curves, last.mapping, last.grid);
        std::vector<std::string> results;
        RunSheet({"a=10", "b=ln(a)", "c=sqrt(-a)"},
                 [&](const std::string& line) { results.push_back(line); });
        ASSERT_EQ(results.size(), 3U);
        EXPECT_EQ(results[1], "b=2,30258509299405");  // ln(10)
    }
    ErrorCode = kErrUnknownName;
    generation = search.Start(last.curves, last.mapping, last.grid);
    const std::optional<PointSearch::Result> result = reports.WaitFor(generation);
    ASSERT_TRUE(result);
    EXPECT_EQ(ErrorCode, kErrUnknownName) << "the worker's compiles set its own code";
    ExpectSamePoints(result->points, FindPointsOfInterest(last.curves, last.mapping, last.grid));
    for (const std::uint64_t g : reports.Generations()) EXPECT_LE(g, generation);
}

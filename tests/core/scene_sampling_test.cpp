// Scenes sampled on a worker thread: the same scene as sampled in place,
// only the latest one to take, and an abandoned one never shown. Run under
// ThreadSanitizer too (make test-thread).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "SceneSampling.h"

namespace {
using namespace std::chrono_literals;

SceneSampling::Request RequestFor(const std::vector<std::string>& lines) {
    SceneSampling::Request request{CurveSet(lines), {}, {800, 600}, 1, HiddenCurves::InLegend, {}};
    request.state.hidden.insert(request.curves.Curves().back().id);
    return request;
}

// Many curves that refine in every column: far more than a wait's worth.
std::vector<std::string> HeavyCurves() {
    std::vector<std::string> lines;
    for (int i = 1; i <= 400; ++i) lines.push_back("tan(x*1000+" + std::to_string(i) + ")");
    return lines;
}
}  // namespace

TEST(SceneSampling, SamplesWhatTheCallersThreadSamples) {
    SceneSampling::Request request =
        RequestFor({"sin(x)", "tan(x)", "sqrt(x)", "exp(x*1000)", "2*(", "x^2"});
    request.render = [](const GraphScene& scene, const std::any&) {
        return std::any(scene.curves.size());
    };
    const GraphScene expected =
        BuildScene(request.curves, request.state, request.size, request.pixelRatio, request.hidden);
    SceneSampling sampling([] {});
    const std::uint64_t ticket = sampling.Start(request);
    const std::optional<SceneSampling::Result> result = sampling.TakeLatest(60s);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->ticket, ticket);
    ASSERT_TRUE(result->frame.has_value()) << "drawn on the worker, and sent with the scene";
    EXPECT_EQ(std::any_cast<std::size_t>(result->frame), 6U);
    const GraphScene& scene = result->scene;
    ASSERT_EQ(scene.curves.size(), expected.curves.size());
    EXPECT_EQ(scene.hidden, expected.hidden);
    for (std::size_t i = 0; i < scene.curves.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scene.curves[i].error, expected.curves[i].error);
        EXPECT_EQ(scene.curves[i].fault.has_value(), expected.curves[i].fault.has_value());
        ASSERT_EQ(scene.curves[i].pieces.size(), expected.curves[i].pieces.size());
        for (std::size_t p = 0; p < scene.curves[i].pieces.size(); ++p) {
            const auto &a = scene.curves[i].pieces[p], &b = expected.curves[i].pieces[p];
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t k = 0; k < a.size(); ++k) {
                EXPECT_EQ(a[k].x, b[k].x);  // bit for bit
                EXPECT_EQ(a[k].y, b[k].y);
            }
        }
    }
    EXPECT_FALSE(sampling.TakeLatest()) << "a scene is taken once";
}

// A heavy scene asked for, then a light one at once: the heavy one is
// abandoned, only the light one is there to take, and `ready` was called
// for it alone.
TEST(SceneSampling, ANewRequestAbandonsTheOneBefore) {
    std::atomic<int> readies = 0;
    SceneSampling sampling([&] { ++readies; });
    const std::uint64_t heavy = sampling.Start(RequestFor(HeavyCurves()));
    const std::uint64_t light = sampling.Start(RequestFor({"x", "x^2"}));
    EXPECT_GT(light, heavy);
    const std::optional<SceneSampling::Result> result = sampling.TakeLatest(60s);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->ticket, light);
    EXPECT_EQ(result->scene.curves.size(), 2U);
    EXPECT_FALSE(sampling.TakeLatest(50ms)) << "nothing comes after the latest";
    EXPECT_EQ(readies.load(), 1);
}

// Going away while a heavy scene is sampled reports nothing.
TEST(SceneSampling, GoingAwayWhileSamplingReportsNothing) {
    std::atomic<int> readies = 0;
    {
        SceneSampling sampling([&] { ++readies; });
        sampling.Start(RequestFor(HeavyCurves()));
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(readies.load(), 0);
}

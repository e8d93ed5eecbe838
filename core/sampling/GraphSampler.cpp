#include "GraphSampler.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "FloatingPoint.h"
#include "FormatResult.h"
#include "FunctionSampler.h"
#include "HelperThread.h"

namespace {
// Each kind's sampler, from its relation to what the painter draws.
void SampleOne(const GraphMapping& mapping, const SampleGrid& grid, SampledCurve& curve,
               const CurveColumns* before, KeepColumns keep) {
    switch (curve.curve.relation.kind) {
        case CurveKind::FunctionOfX:
        case CurveKind::SlopeOfX: return SampleFunctionOfX(mapping, grid, curve, before, keep);
    }
}

// The columns a curve had in the frame before, if any.
const CurveColumns* ColumnsBefore(const std::vector<SampledCurve>& before, const Curve& curve) {
    for (const SampledCurve& sampled : before)
        if (sampled.curve.id == curve.id && sampled.columns) return sampled.columns.get();
    return nullptr;
}
}  // namespace

std::vector<SampledCurve> SampleCurves(const std::vector<Curve>& curves,
                                       const GraphMapping& mapping, const SampleGrid& grid,
                                       const std::vector<std::size_t>& lines,
                                       const WorkStopped& stopped,
                                       const std::vector<SampledCurve>& before, KeepColumns keep) {
    if (curves.size() > kMostCurvesKept) keep = KeepColumns::No;
    std::vector<SampledCurve> sampled(curves.size());
    // Set by the thread that sampled the curve; read once both are done.
    std::vector<char> done(curves.size(), 0);
    std::atomic<std::size_t> next{0};
    // Each thread takes the next curve not yet taken, so that a heavy curve
    // on one leaves the other free for the rest. Every curve is sampled by
    // engine objects of its own (its sampler's), whichever thread it is on.
    const auto sample = [&] {
        const floating_point::Pass pass;
        for (std::size_t i = next++; i < curves.size(); i = next++) {
            if (stopped && stopped()) return;
            sampled[i].curve = curves[i];
            sampled[i].line = i < lines.size() ? lines[i] : i;
            SampleOne(mapping, grid, sampled[i], ColumnsBefore(before, curves[i]), keep);
            done[i] = 1;
        }
    };
    if (curves.size() > 1 && std::thread::hardware_concurrency() > 1) {
        // What either thread throws (memory running out) ends both, and is
        // thrown here once both have ended.
        const auto sampleOrEndBoth = [&] {
            try {
                sample();
            } catch (...) {
                next = curves.size();
                throw;
            }
        };
        HelperThread::OfThisThread().Together(sampleOrEndBoth, sampleOrEndBoth);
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

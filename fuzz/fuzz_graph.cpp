// The graph view's sampler over arbitrary lines and ranges: the first line
// of the input gives the range (four numbers), the next two the curves.
// Whatever the input, every piece runs left to right within the range,
// holds only finite values, and a curve with an error has no piece; a
// fault's x lies within the range. A pan along x by a few columns, reusing
// that sampling, draws what a sampling from nothing draws, to the bit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "GraphSampler.h"
#include "fuzz_input.h"

namespace {
bool SameCurves(const std::vector<SampledCurve>& a, const std::vector<SampledCurve>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t c = 0; c < a.size(); ++c) {
        if (a[c].error != b[c].error || a[c].fault.has_value() != b[c].fault.has_value() ||
            a[c].pieces.size() != b[c].pieces.size())
            return false;
        if (a[c].fault &&
            (a[c].fault->message != b[c].fault->message || a[c].faultX != b[c].faultX))
            return false;
        for (std::size_t p = 0; p < a[c].pieces.size(); ++p) {
            const auto &pa = a[c].pieces[p], &pb = b[c].pieces[p];
            if (pa.size() != pb.size()) return false;
            for (std::size_t k = 0; k < pa.size(); ++k)
                if (pa[k].x != pb[k].x || pa[k].y != pb[k].y) return false;
        }
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GraphRange range;
    const std::vector<std::string> lines = CurvesOf(text, 2, range);
    if (lines.empty()) return 0;
    const GraphMapping mapping(range, 160, 100);
    // The last sample is xMin plus the span, which may round an ulp past xMax.
    const long double slack = (range.xMax - range.xMin) * 1e-15L;
    const std::vector<Curve> curves = CurveSet(lines).Curves();
    const SampleGrid grid = mapping.Grid(160);
    const std::vector<SampledCurve> sampled =
        SampleCurves(curves, mapping, grid, {}, {}, {}, KeepColumns::ForAPan);
    for (const SampledCurve& curve : sampled) {
        Check(!curve.error || curve.pieces.empty());
        if (curve.fault)
            Check(curve.faultX >= range.xMin - slack && curve.faultX <= range.xMax + slack);
        long double previous = range.xMin - slack;
        for (const auto& piece : curve.pieces) {
            Check(!piece.empty());
            for (const GraphPoint& point : piece) {
                Check(std::isfinite(point.x) && std::isfinite(point.y));
                Check(point.x >= previous && point.x <= range.xMax + slack);
                previous = point.x;
            }
        }
        (void)LegendNote(curve);
    }
    const GridAnchor anchor = GridAnchor::Of(grid);
    const GraphMapping panned(PanByPixels(mapping, static_cast<double>(size % 9) - 4, 0), 160, 100);
    const SampleGrid moved = panned.Grid(160, &anchor);
    Check(SameCurves(SampleCurves(curves, panned, moved, {}, {}, sampled),
                     SampleCurves(curves, panned, moved)));
    return 0;
}

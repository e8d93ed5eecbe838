// The graph view's sampler over arbitrary lines and ranges: the first line
// of the input gives the range (four numbers), the next two the curves.
// Whatever the input, every piece runs left to right within the range,
// holds only finite values, and a curve with an error has no piece; a
// fault's x lies within the range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "GraphSampler.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GraphRange range;
    const std::vector<std::string> lines = CurvesOf(text, 2, range);
    if (lines.empty()) return 0;
    const GraphMapping mapping(range, 160, 100);
    // The last sample is xMin plus the span, which may round an ulp past xMax.
    const long double slack = (range.xMax - range.xMin) * 1e-15L;
    for (const SampledCurve& curve :
         SampleCurves(CurveSet(lines).Curves(), mapping, mapping.Grid(160))) {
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
    return 0;
}

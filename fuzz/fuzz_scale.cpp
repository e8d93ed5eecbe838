// The graph's scale under any range and any sequence of moves: zooms about
// any pixel, pans, zooms to rectangles and equal scales, with the ticks and
// sample grid of each range. The input is a start range (four 80-bit
// values, used when drawable) and then moves of 9 bytes: a kind and two
// floats. Every range reached is drawable (finite, ordered, no narrower
// than its centre allows), ticks are bounded and finite, and the grid is
// finite: libFuzzer's timeout catches work that does not end.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "GraphScale.h"

namespace {
void Check(bool condition) {
    if (!condition) std::abort();
}

template <class T>
bool Take(const std::uint8_t*& data, std::size_t& size, T& value, std::size_t bytes = sizeof(T)) {
    if (size < bytes) return false;
    value = T{};
    std::memcpy(&value, data, bytes);
    data += bytes;
    size -= bytes;
    return true;
}

void CheckTicks(long double min, long double max, double pixels) {
    const long double step = TickStep(max - min, pixels, 40);
    Check(std::isfinite(step) && step > 0);
    const std::vector<long double> ticks = TickValues(min, max, step);
    Check(ticks.size() <= static_cast<std::size_t>(kMostTicks) + 1);
    for (const long double tick : ticks) Check(std::isfinite(tick));
}

void CheckRange(const GraphRange& range, const GraphMapping& mapping) {
    Check(DrawableSpan(range.xMin, range.xMax) && DrawableSpan(range.yMin, range.yMax));
    CheckTicks(range.xMin, range.xMax, mapping.Width());
    CheckTicks(range.yMin, range.yMax, mapping.Height());
    const SampleGrid grid = mapping.Grid(static_cast<int>(mapping.Width()));
    Check(std::isfinite(grid.At(static_cast<long double>(grid.first))));
    Check(std::isfinite(grid.At(static_cast<long double>(grid.last))));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GraphRange range = kFirstGraphRange;
    long double start[4] = {};
    bool whole = true;
    for (long double& value : start) whole = whole && Take(data, size, value, 10);
    if (whole && DrawableSpan(start[0], start[1]) && DrawableSpan(start[2], start[3]))
        range = {start[0], start[1], start[2], start[3]};
    const double width = 800, height = 600;
    for (int move = 0; move < 64; ++move) {
        std::uint8_t kind = 0;
        float a = 0, b = 0;
        if (!Take(data, size, kind) || !Take(data, size, a) || !Take(data, size, b)) break;
        if (!std::isfinite(a) || !std::isfinite(b)) continue;
        const GraphMapping mapping(range, width, height);
        switch (kind % 4) {
            case 0: {
                const long double factor = std::exp2(static_cast<long double>(std::fmod(a, 64.0f)));
                range = ZoomAround(mapping, factor, std::fmod(b, 1000.0f), height / 2);
                break;
            }
            case 1: range = PanByPixels(mapping, std::fmod(a, 1e4f), std::fmod(b, 1e4f)); break;
            case 2:
                range = ZoomToPixelRect(mapping, 0, 0, std::fmod(a, 1e4f), std::fmod(b, 1e4f));
                break;
            case 3: range = WithEqualScales(mapping); break;
        }
        CheckRange(range, GraphMapping(range, width, height));
    }
    return 0;
}

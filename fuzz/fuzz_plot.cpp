// One redraw of arbitrary lines on the in-memory raster.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Exceptions.h"
#include "Lines.h"
#include "Plotter.h"
#include "Raster.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Raster raster;
    try {
        Redraw(SplitLines(text), raster);
    } catch (const EMathError&) {
    }
    return 0;
}

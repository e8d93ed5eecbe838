// One redraw of arbitrary lines, on a canvas that checks what the plotter
// asks of it instead of filling pixels: every point in a column of x from
// -20 to 20 (those right of the raster are the canvas's to clip) and on one
// of its rows, every colour one of the plot's three. The raster's own drawing is tested on its
// own; leaving it out here makes each input cheap, so the fuzzer goes deep.
// A redraw evaluates each line 401 times, so the first four lines are taken.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Exceptions.h"
#include "Lines.h"
#include "Plotter.h"
#include "Raster.h"

namespace {
void Check(bool condition) {
    if (!condition) std::abort();
}

class CheckingCanvas : public PlotCanvas {
public:
    void Rectangle(int left, int top, int right, int bottom) override {
        Check(left <= right && top <= bottom);
    }
    void SetPenColor(TColor color) override { Check(color == clBlack || color == clGray); }
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void SetPixel(int x, int y, TColor color) override {
        Check(x >= 0 && x <= 400 && y >= 0 && y < Raster::Height);
        Check(color == clBlack);
    }
    void TextOut(int x, int y, std::string_view text) override {
        Check(x == 0 && (y == 0 || y == 16) && !text.empty());
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines = SplitLines(text);
    if (lines.size() > 4) lines.resize(4);
    CheckingCanvas canvas;
    const PlotOutcome outcome = Redraw(lines, canvas);
    Check(!outcome.fault || outcome.fault->line < lines.size());
    return 0;
}

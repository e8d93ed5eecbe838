// What one keystroke costs: a sheet pass, a redraw (raster only, and with the
// window's text rendering), and the window's whole handler up to the image
// ready to paint.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "Plotter.h"
#include "QtTextRenderer.h"
#include "Sheet.h"
#include "Unit1.h"

namespace {
const std::vector<std::string> kDefaultSheet = {"a=10",     "b=5^0.3",  "c=a+ln(b)",
                                                "x=cos(c)", "y=sin(c)", "total=x^2+y^2"};
const std::vector<std::string> kDefaultFunctions = {"sin(x)", "x^3/5+x^2-x", "logn(2,0;x)",
                                                    "abs(x)"};

std::vector<std::string> LongSheet() {  // 200 lines, each using the ones above
    std::vector<std::string> lines = kDefaultSheet;
    for (int i = 0; lines.size() < 200; ++i)
        lines.push_back("v" + std::to_string(i) + "=sqrt(abs(total*" + std::to_string(i) +
                        "))+ln(b)*c/" + std::to_string(i + 1));
    return lines;
}

std::vector<std::string> TwentyFunctions() {
    std::vector<std::string> lines;
    for (int i = 0; i < 5; ++i)
        for (const std::string& f : kDefaultFunctions) lines.push_back(f + "+" + std::to_string(i));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

void SheetPass(benchmark::State& state, const std::vector<std::string>& lines) {
    for (auto _ : state)
        RunSheet(lines, [](const std::string& line) { benchmark::DoNotOptimize(line.data()); });
}
BENCHMARK_CAPTURE(SheetPass, default_sheet, kDefaultSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SheetPass, sheet_of_200_lines, LongSheet())->Unit(benchmark::kMicrosecond);

void RedrawRaster(benchmark::State& state, const std::vector<std::string>& lines, bool withText) {
    QtTextRenderer text;
    Raster raster(withText ? &text : nullptr);
    for (auto _ : state) Redraw(lines, raster);
}
BENCHMARK_CAPTURE(RedrawRaster, default_4_lines, kDefaultFunctions, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RedrawRaster, 20_lines, TwentyFunctions(), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(
    RedrawRaster, 20_lines_then_syntax_error_text,
    [] {
        auto l = TwentyFunctions();
        l.push_back("a*x");
        return l;
    }(),
    true)
    ->Unit(benchmark::kMicrosecond);

void WindowKeystroke(benchmark::State& state, bool sheet) {
    TForm1 form;
    (sheet ? form.Memo1 : form.Memo3)
        ->setPlainText(QString::fromStdString(Joined(sheet ? LongSheet() : TwentyFunctions())));
    for (auto _ : state) {
        if (sheet)
            form.Memo1Change();
        else
            form.Memo3Change();
    }
}
BENCHMARK_CAPTURE(WindowKeystroke, sheet_of_200_lines, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WindowKeystroke, plot_of_20_lines, false)->Unit(benchmark::kMicrosecond);
}  // namespace

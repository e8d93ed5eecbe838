#include "TableCommand.h"

#include <cmath>
#include <memory>
#include <vector>

#include "CurveRoots.h"
#include "ExitStatus.h"
#include "FormatResult.h"
#include "Io.h"
#include "Lines.h"

namespace {
// A CSV field: quoted, its quotes doubled, when it holds a comma, a quote
// or a line break.
std::string Field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string Cell(const std::optional<long double>& value) {
    return value ? ExactText(*value) : std::string();
}
}  // namespace

int RunTableCommand(const std::string& input, const TableRange& range) {
    std::string text;
    if (!ReadInput(input, text)) return exit_status::Usage;
    const std::vector<std::string> lines = SplitLines(text);
    std::vector<std::unique_ptr<CurveFunction>> curves;
    std::string out = "x";
    for (const std::string& line : lines) {
        curves.push_back(
            std::make_unique<CurveFunction>(Curve{0, line, CurveKind::FunctionOfX, 0}));
        out += "," + Field(line);
    }
    if (range.derivative)
        for (const std::string& line : lines) out += "," + Field("d/dx " + line);
    out += "\r\n";
    const long double rows = std::round((range.max - range.min) / range.step);
    for (long double i = 0; i <= rows; ++i) {
        const long double x = range.min + i * range.step;
        out += ExactText(x);
        for (const auto& curve : curves) out += "," + Cell(curve->At(x));
        if (range.derivative)
            for (const auto& curve : curves) out += "," + Cell(curve->SlopeAt(x));
        out += "\r\n";
    }
    if (!WriteStandardOutput(out)) return exit_status::Usage;
    int status = exit_status::Ok;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        if (const std::optional<Fault>& fault = curves[i]->FirstFault()) {
            Complain(where + FaultText(*fault) +
                     " at x = " + FormatResult(curves[i]->FirstFaultX()));
            status = ExitStatusOf(*fault);
        } else if (curves[i]->EngineError() != kErrNone) {
            Complain(where + ErrorText(curves[i]->EngineError()));
            if (status == exit_status::Ok) status = exit_status::Message;
        }
    }
    return status;
}

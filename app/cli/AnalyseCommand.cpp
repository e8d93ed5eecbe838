#include "AnalyseCommand.h"

#include "CurveAnalysis.h"
#include "ExitStatus.h"
#include "FormatResult.h"
#include "Io.h"
#include "Lines.h"
#include "Messages.h"

namespace {
std::string Report(const CurveAnalysis& analysis, const GraphRange& range) {
    std::string out;
    std::size_t nextArea = 0;
    const auto areasUpTo = [&](std::size_t line) {
        for (; nextArea < analysis.areas.size() && analysis.areas[nextArea].line <= line;
             ++nextArea) {
            const AnalysedArea& area = analysis.areas[nextArea];
            out += std::to_string(area.line + 1) + "\tarea\t" + ExactText(range.xMin) + ":" +
                   ExactText(range.xMax) + "\t" + ExactText(area.value) + "\n";
        }
    };
    for (const AnalysedPoint& p : analysis.points) {
        if (p.line > 0) areasUpTo(p.line - 1);
        out += std::to_string(p.line + 1) + "\t" + p.kind + "\t" + ExactText(p.x) + "\t" +
               ExactText(p.y) + "\n";
    }
    areasUpTo(analysis.curves.size());
    return out;
}

// Each line's error or fault on standard error; the status they give.
int Status(const CurveAnalysis& analysis) {
    int status = exit_status::Ok;
    for (const SampledCurve& curve : analysis.curves) {
        if (curve.fault) {
            Complain(Say("line %1: %2", {std::to_string(curve.line + 1), CurveNote(curve)}));
            status = ExitStatusOf(*curve.fault);
        } else if (curve.error) {
            Complain(Say("line %1: %2", {std::to_string(curve.line + 1), *curve.error}));
            if (status == exit_status::Ok) status = exit_status::Message;
        }
    }
    return status;
}
}  // namespace

int RunAnalyseCommand(const std::string& input, const GraphRange& range, const char* names,
                      bool /*enclose*/) {
    std::string text;
    SharedSheetNames sheetNames;
    if (!ReadSheetNames(names, sheetNames) || !ReadInput(input, text)) return exit_status::Usage;
    const CurveAnalysis analysis = AnalyseCurves(SplitLines(text), range, sheetNames);
    if (!WriteStandardOutput(Report(analysis, range))) return exit_status::Usage;
    return Status(analysis);
}

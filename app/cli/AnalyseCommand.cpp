/*
 * Turns the analysis of a file's curves into tab-separated rows on standard output, messages on
 * standard error and an exit status. RunAnalyseCommand passes one analysis first to Report, which
 * builds the whole text in memory, then to Status. Report merges points and stretches through two
 * cursors that only move forward, so it relies on both lists being grouped by ascending line and
 * sorted by x.
 */
#include "AnalyseCommand.h"

#include <cmath>

#include "CurveAnalysis.h"
#include "ExitStatus.h"
#include "FormatResult.h"
#include "Io.h"
#include "Lines.h"
#include "Messages.h"

namespace {
std::string Range(long double low, long double high) {
    return ExactText(low) + ":" + ExactText(high);
}

// Both forms add three fields, so a row keeps its column count whether proven or not.
std::string ProofFields(const Proof& proof) {
    if (proof.proven) return "\tproven\t" + ExactText(proof.low) + "\t" + ExactText(proof.high);
    return std::string("\tunproven\t-\t") + proof.reason;
}

// One line's entries in order: its points and stretches by x (a stretch at
// its low end), then its area or why it has none.
class Report {
public:
    Report(const CurveAnalysis& analysis, const GraphRange& range, bool enclose)
        : analysis_(analysis), range_(range), enclose_(enclose) {}

    // Good for one call: the cursors are used up and the text is moved out.
    std::string Text() {
        for (std::size_t line = 0; line < analysis_.curves.size(); ++line) Line(line);
        return std::move(out_);
    }

private:
    void Line(std::size_t line) {
        const std::string number = std::to_string(line + 1);
        while (point_ < analysis_.points.size() && analysis_.points[point_].line == line) {
            const AnalysedPoint& p = analysis_.points[point_];
            StretchesBefore(line, p.x);
            out_ += number + "\t" + p.kind + "\t" + ExactText(p.x) + "\t" + ExactText(p.y);
            if (enclose_) out_ += ProofFields(p.proof);
            out_ += "\n";
            ++point_;
        }
        // Infinity flushes the stretches after the last point, or all of them on a line without
        // points; one left behind would hold the cursor and block those of later lines.
        StretchesBefore(line, INFINITY);
        for (const AnalysedArea& area : analysis_.areas)
            if (area.line == line) Area(number, area);
    }

    // The bound is inclusive: before a point at x = 2, a stretch from 2 to 3 is printed and one
    // from 2.5 waits.
    void StretchesBefore(std::size_t line, long double x) {
        const std::vector<AnalysedStretch>& all = analysis_.stretches;
        for (;
             stretch_ < all.size() && all[stretch_].line == line && all[stretch_].stretch.low <= x;
             ++stretch_) {
            const Stretch& s = all[stretch_].stretch;
            const bool zero = s.kind == Stretch::Kind::Zero;
            out_ += std::to_string(line + 1) + (zero ? "\tzero\t" : "\tundecided\t") +
                    Range(s.low, s.high) + "\t" + (zero ? "0" : s.reason) + "\n";
        }
    }

    void Area(const std::string& number, const AnalysedArea& area) {
        const std::string span = Range(range_.xMin, range_.xMax);
        if (area.value) {
            out_ += number + "\tarea\t" + span + "\t" + ExactText(*area.value);
            if (enclose_) out_ += ProofFields(area.proof);
            out_ += "\n";
            return;
        }
        out_ += number + "\tno area\t" + span + "\t" + area.reason + "\t" +
                ExactText(area.problemX) + "\n";
    }

    const CurveAnalysis& analysis_;
    const GraphRange& range_;
    bool enclose_;
    std::size_t point_ = 0;
    std::size_t stretch_ = 0;
    std::string out_;
};

// Each line's error or fault on standard error; the status they give.
int Status(const CurveAnalysis& analysis, const GraphRange& range) {
    // An area without a value is reported but leaves the status as it is.
    int status = exit_status::Ok;
    for (const AnalysedArea& area : analysis.areas)
        if (!area.value)
            Complain(Say("line %1: no area from %2 to %3: %4 at x = %5",
                         {std::to_string(area.line + 1), ExactText(range.xMin),
                          ExactText(range.xMax), Say(area.problem), ExactText(area.problemX)}));
    for (const SampledCurve& curve : analysis.curves) {
        if (curve.fault) {
            Complain(Say("line %1: %2", {std::to_string(curve.line + 1), CurveNote(curve)}));
            // The last fault decides, and an error counts only while the status is still Ok: error
            // then fault, or fault then error, both end with the fault's status.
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
                      bool enclose) {
    std::string text;
    SharedSheetNames sheetNames;
    if (!ReadSheetNames(names, sheetNames) || !ReadInput(input, text)) return exit_status::Usage;
    const CurveAnalysis analysis = AnalyseCurves(SplitLines(text), range, sheetNames);
    // The rows go out before any curve's message; a failed write returns at once, so those
    // messages are not printed.
    if (!WriteStandardOutput(Report(analysis, range, enclose).Text())) return exit_status::Usage;
    return Status(analysis, range);
}

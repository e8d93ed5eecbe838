// Marks are computed only once a pass or a redraw has failed: the line is
// evaluated again with the stages keeping where each token came from.
#include "ErrorMarks.h"

#include <string_view>

#include "ErrorLocation.h"
#include "Sheet.h"
#include "SheetLine.h"
#include "UExpressions.h"

namespace {
std::optional<ErrorMark> Located(std::string_view text, const TConstante& names,
                                 std::size_t offset) {
    const std::optional<ErrorLocation> located = LocateError(text, names);
    if (!located) return std::nullopt;
    const std::string message =
        located->fault ? FaultText(*located->fault) : ErrorText(located->code);
    return ErrorMark{0, offset + located->start, located->length, message, located->code};
}

// The name before "=" without the blanks around it, or the "=" itself.
ErrorMark InvalidName(std::string_view line, const SheetLineParts& parts) {
    if (parts.name.empty()) return {0, parts.equals, 1, kInvalidNameMessage};
    const auto start = static_cast<std::size_t>(parts.name.data() - line.data());
    return {0, start, parts.name.size(), kInvalidNameMessage};
}

}  // namespace

std::optional<ErrorMark> SheetLineErrorMark(const std::string& line, const TConstante& names) {
    const SheetLineParts parts = SplitSheetLine(line);
    if (RefusesName(parts)) return InvalidName(line, parts);
    return Located(parts.expression, names, parts.expressionStart);
}

std::optional<ErrorMark> CurveErrorMark(const std::vector<std::string>& lines,
                                        const PlotStop& stop) {
    if (stop.line >= lines.size() || stop.sample >= kSamples) return std::nullopt;
    TConstante names;
    AddPlotNames(names, SampleXs()[stop.sample]);
    std::optional<ErrorMark> mark = Located(lines[stop.line], names, 0);
    if (mark) mark->line = stop.line;
    return mark;
}

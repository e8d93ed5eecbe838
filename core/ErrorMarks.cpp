// Marks are computed only once a pass or a redraw has failed: the line is
// evaluated again with the stages keeping where each token came from.
#include "ErrorMarks.h"

#include <string_view>

#include "ErrorLocation.h"
#include "Sheet.h"
#include "UExpressions.h"

namespace {
std::optional<ErrorMark> Located(std::string_view text, const TConstante& names,
                                 std::size_t offset) {
    const std::optional<ErrorLocation> located = LocateError(text, names);
    if (!located) return std::nullopt;
    const std::string message =
        located->fault ? FaultText(*located->fault) : ErrorText(located->code);
    return ErrorMark{0, offset + located->start, located->length, message};
}

// The name before "=" without the blanks around it, or the "=" itself.
ErrorMark InvalidName(std::string_view line, std::size_t equals) {
    std::size_t first = 0, end = equals;
    while (first < end && static_cast<unsigned char>(line[first]) <= ' ') ++first;
    while (end > first && static_cast<unsigned char>(line[end - 1]) <= ' ') --end;
    if (first == end) return {0, equals, 1, kInvalidNameMessage};
    return {0, first, end - first, kInvalidNameMessage};
}

}  // namespace

std::optional<ErrorMark> SheetLineErrorMark(const std::string& line, const TConstante& names) {
    const std::string_view text = line;
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return Located(text, names, 0);
    if (!IsValidName(TrimControls(text.substr(0, equals)))) return InvalidName(text, equals);
    return Located(text.substr(equals + 1), names, equals + 1);
}

std::optional<ErrorMark> CurveErrorMark(const std::vector<std::string>& lines, const PlotStop& stop) {
    if (stop.line >= lines.size() || stop.sample >= kSamples) return std::nullopt;
    TConstante names;  // as Redraw's: pi, then x
    names.Add("x", SampleXs()[stop.sample]);
    std::optional<ErrorMark> mark = Located(lines[stop.line], names, 0);
    if (mark) mark->line = stop.line;
    return mark;
}

// Marks are computed only once a pass or a redraw has failed: the line is
// evaluated again with the stages keeping where each token came from.
#include "ErrorMarks.h"

#include <string_view>

#include "ErrorLocation.h"
#include "Plotter.h"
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

// The first sample of a compiled curve that ends the redraw, if any.
std::optional<std::size_t> FailingSample(TExpression& expression, std::int32_t xSlot) {
    std::array<long double, kSamples> ys;
    std::array<std::int32_t, kSamples> codes;
    const SeriesOutcome series =
        expression.EvaluateSeries(xSlot, SampleXs(), ys.data(), codes.data());
    for (std::size_t i = 0; i < series.end.evaluated; ++i)
        if (codes[i] != kErrNone && codes[i] < kErrFirstDomainError) return i;
    if (series.fault) return series.end.evaluated;
    return std::nullopt;
}
}  // namespace

std::optional<ErrorMark> SheetLineErrorMark(const std::string& line, const TConstante& names) {
    const std::string_view text = line;
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return Located(text, names, 0);
    if (!IsValidName(TrimControls(text.substr(0, equals)))) return InvalidName(text, equals);
    return Located(text.substr(equals + 1), names, equals + 1);
}

std::optional<ErrorMark> CurveErrorMark(const std::vector<std::string>& lines) {
    TExpression expression;
    const std::int32_t xSlot = expression.Constants.Add("x", 0);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::optional<std::size_t> sample = 0;
        if (expression.Compile(lines[index])) sample = FailingSample(expression, xSlot);
        if (!sample) continue;
        TConstante names = expression.Constants;
        names.SetValueAt(xSlot, SampleXs()[*sample]);
        std::optional<ErrorMark> mark = Located(lines[index], names, 0);
        if (mark) mark->line = index;
        return mark;
    }
    return std::nullopt;
}

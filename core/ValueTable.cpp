/*
 * Checks a table's steps, works out each curve at one shared list of x, and writes the result as
 * CSV or TSV. CheckTableSteps has to pass before Tabulate runs, since Tabulate divides by the step
 * and sizes its rows with no check of its own. Each column gets one entry per x, which lets
 * TableText index the columns by row.
 */
#include "ValueTable.h"

#include <cmath>

#include "CurveFunction.h"
#include "FormatResult.h"

TableStepsProblem CheckTableSteps(const TableSteps& steps) {
    // The tests are negated comparisons so that NaN, which fails every ordered comparison, is
    // refused too: a NaN step gives StepNotAboveZero.
    if (!(steps.from <= steps.to)) return TableStepsProblem::FromAboveTo;
    if (!(steps.step > 0)) return TableStepsProblem::StepNotAboveZero;
    if (!((steps.to - steps.from) / steps.step <= kMostTableRows))
        return TableStepsProblem::TooManyRows;
    return TableStepsProblem::None;
}

ValueTable Tabulate(const std::vector<Curve>& curves, const TableSteps& steps) {
    ValueTable table;
    // Rounding keeps the last row when the quotient falls just short of a whole number. From 0 to
    // 1 by 0.3, 3.33 becomes 3, so i runs from 0 to 3 and x ends at 0.9.
    const auto rows = static_cast<std::size_t>(std::round((steps.to - steps.from) / steps.step));
    for (std::size_t i = 0; i <= rows; ++i)
        table.xs.push_back(steps.from + static_cast<long double>(i) * steps.step);
    for (const Curve& curve : curves) {
        CurveFunction function(curve);
        TableColumn column{curve, {}, std::nullopt, 0, 0};
        column.values.reserve(table.xs.size());
        for (const long double x : table.xs) column.values.push_back(function.At(x));
        column.fault = function.FirstFault();
        column.faultX = function.FirstFaultX();
        column.engineError = function.EngineError();
        table.columns.push_back(std::move(column));
    }
    return table;
}

namespace {
// A CSV field: quoted, its quotes doubled, when it holds a comma, a quote
// or a line break. A TSV field cannot hold a tab or a line break: those
// become spaces.
std::string Field(const std::string& text, TableFormat format) {
    if (format == TableFormat::Tsv) {
        std::string field = text;
        for (char& c : field)
            if (c == '\t' || c == '\r' || c == '\n') c = ' ';
        return field;
    }
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}
}  // namespace

std::string TableText(const ValueTable& table, TableFormat format) {
    const char* separator = format == TableFormat::Csv ? "," : "\t";
    const char* end = format == TableFormat::Csv ? "\r\n" : "\n";
    std::string out = "x";
    for (const TableColumn& column : table.columns) {
        out += separator;
        out += Field(CurveLabel(column.curve), format);
    }
    out += end;
    for (std::size_t row = 0; row < table.xs.size(); ++row) {
        out += ExactText(table.xs[row]);
        for (const TableColumn& column : table.columns) {
            // Written before the value is looked at, so an empty cell still holds its place in the
            // row.
            out += separator;
            if (const std::optional<long double>& value = column.values[row])
                out += ExactText(*value);
        }
        out += end;
    }
    return out;
}

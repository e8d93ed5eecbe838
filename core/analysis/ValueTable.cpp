/*
 * Makes tables of curve values by two routes that yield the same text. Tabulate fills a whole
 * table in memory, a column at a time, and TableText writes it out; WriteTable computes and writes
 * a row at a time through a sink. Both take their x's from RowX and their lines from AppendHeader
 * and AppendRow, so a change to the layout belongs there. CheckTableSteps has to accept the steps
 * first, since the row count is a bare cast.
 */
#include "ValueTable.h"

#include <cmath>

#include "CurveFunction.h"
#include "FormatResult.h"

TableStepsProblem CheckTableSteps(const TableSteps& steps) {
    // The comparisons are negated so that a NaN fails them: a NaN bound is reported as FromAboveTo
    // and a NaN step as StepNotAboveZero. An infinite end makes the quotient below infinite, which
    // is TooManyRows.
    if (!(steps.from <= steps.to)) return TableStepsProblem::FromAboveTo;
    if (!(steps.step > 0)) return TableStepsProblem::StepNotAboveZero;
    if (!((steps.to - steps.from) / steps.step < kMostTableCells))
        return TableStepsProblem::TooManyRows;
    return TableStepsProblem::None;
}

std::size_t TableRows(const TableSteps& steps) {
    // Rounding keeps the last row when the quotient falls just short of a whole number. It also
    // means the last x may miss `to`: from 0 to 1 by 0.3 gives 4 rows ending at 0.9, and by 0.35
    // gives 4 rows ending at 1.05.
    return static_cast<std::size_t>(std::round((steps.to - steps.from) / steps.step)) + 1;
}

// The count is a long double so that the product cannot wrap round; 100 rows of 3 curves make 400
// cells.
long double TableCells(const TableSteps& steps, std::size_t curves) {
    return static_cast<long double>(TableRows(steps)) * (static_cast<long double>(curves) + 1);
}

namespace {
long double RowX(const TableSteps& steps, std::size_t row) {
    // Multiplied from the start rather than added up row by row, so rounding errors do not pile up
    // down the table.
    return steps.from + static_cast<long double>(row) * steps.step;
}

// Call it after the values have been asked for: the function gathers its fault and engine error as
// At runs.
TableColumn ColumnOf(const Curve& curve, const CurveFunction& function) {
    return {curve, {}, function.FirstFault(), function.FirstFaultX(), function.EngineError()};
}
}  // namespace

ValueTable Tabulate(const std::vector<Curve>& curves, const TableSteps& steps) {
    ValueTable table;
    const std::size_t rows = TableRows(steps);
    for (std::size_t i = 0; i < rows; ++i) table.xs.push_back(RowX(steps, i));
    for (const Curve& curve : curves) {
        CurveFunction function(curve);
        std::vector<std::optional<long double>> values;
        values.reserve(table.xs.size());
        for (const long double x : table.xs) values.push_back(function.At(x));
        table.columns.push_back(ColumnOf(curve, function));
        table.columns.back().values = std::move(values);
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
        // The text a"b becomes "a""b" with its outer quotes.
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}
}  // namespace

namespace {
struct Separators {
    const char* cell;
    const char* line;
};
Separators SeparatorsOf(TableFormat format) {
    return format == TableFormat::Csv ? Separators{",", "\r\n"} : Separators{"\t", "\n"};
}

void AppendHeader(std::string& out, const std::vector<Curve>& curves, TableFormat format) {
    const Separators separators = SeparatorsOf(format);
    out += "x";
    for (const Curve& curve : curves) {
        out += separators.cell;
        out += Field(CurveLabel(curve), format);
    }
    out += separators.line;
}

// One row: x, then each value or an empty cell.
template <typename ValueAt>
void AppendRow(std::string& out, long double x, std::size_t columns, const ValueAt& valueAt,
               TableFormat format) {
    const Separators separators = SeparatorsOf(format);
    out += ExactText(x);
    for (std::size_t column = 0; column < columns; ++column) {
        // The separator is written even when no value follows, so later columns stay in their
        // places.
        out += separators.cell;
        if (const std::optional<long double> value = valueAt(column)) out += ExactText(*value);
    }
    out += separators.line;
}

std::vector<Curve> CurvesOf(const ValueTable& table) {
    std::vector<Curve> curves;
    for (const TableColumn& column : table.columns) curves.push_back(column.curve);
    return curves;
}
}  // namespace

std::string TableText(const ValueTable& table, TableFormat format) {
    std::string out;
    AppendHeader(out, CurvesOf(table), format);
    for (std::size_t row = 0; row < table.xs.size(); ++row)
        AppendRow(
            out, table.xs[row], table.columns.size(),
            [&](std::size_t column) { return table.columns[column].values[row]; }, format);
    return out;
}

StreamedTable WriteTable(const std::vector<Curve>& curves, const TableSteps& steps,
                         TableFormat format, const TableSink& write) {
    constexpr std::size_t kPiece = 64 * 1024;
    // One compiled function for each curve, in the curves' order, kept for all rows so that the
    // first fault of a column is remembered.
    std::vector<CurveFunction> functions(curves.begin(), curves.end());
    std::string out;
    // A piece is handed over once a row takes it past kPiece, so the second half of the room holds
    // that last row without a reallocation unless the row is very long.
    out.reserve(2 * kPiece);
    AppendHeader(out, curves, format);
    StreamedTable streamed;
    const std::size_t rows = TableRows(steps);
    bool writing = true;
    for (std::size_t row = 0; row < rows && writing; ++row) {
        const long double x = RowX(steps, row);
        AppendRow(
            out, x, functions.size(), [&](std::size_t column) { return functions[column].At(x); },
            format);
        if (out.size() >= kPiece) {
            // The sink sees a view of `out`, which is cleared right after, so it must use or copy
            // the text before it returns. Pieces end at a line's end because the size is tested
            // between rows.
            writing = write(out);
            out.clear();
        }
    }
    // After a failed write nothing more is sent. What is left in the buffer goes out here, and an
    // empty buffer is not written.
    streamed.written = writing && (out.empty() || write(out));
    for (std::size_t i = 0; i < curves.size(); ++i)
        streamed.columns.push_back(ColumnOf(curves[i], functions[i]));
    return streamed;
}

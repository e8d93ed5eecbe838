// A table of the curves' values at evenly spaced x: what `tessaly --table`
// prints and the graph view's "Table of values…" shows, copies and saves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Fault.h"
#include "GraphCurves.h"

// x = from + i·step for i from 0 to the whole number nearest
// (to − from)/step; from = to gives one row.
struct TableSteps {
    long double from = 0;
    long double to = 0;
    long double step = 1;
};

enum class TableStepsProblem {
    None,
    FromAboveTo,
    StepNotAboveZero,
    TooManyRows,  // more than kMostTableCells, even with no curve
};
// A table holds at most this many cells, x's included.
inline constexpr long double kMostTableCells = 1e8L;
TableStepsProblem CheckTableSteps(const TableSteps& steps);
// The rows the steps make (at least 1) and the cells of a table of
// `curves` columns beside x's; the steps must pass CheckTableSteps.
std::size_t TableRows(const TableSteps& steps);
long double TableCells(const TableSteps& steps, std::size_t curves);

struct TableColumn {
    Curve curve;
    std::vector<std::optional<long double>> values;  // one per row; none where it has no value
    std::optional<Fault> fault;                      // the first fault met, and where
    long double faultX = 0;
    std::int32_t engineError = 0;  // an error that leaves it without any value
};

struct ValueTable {
    std::vector<long double> xs;
    std::vector<TableColumn> columns;
};

// The curves' values (a derivative curve's slope) at the steps' x; the
// steps must pass CheckTableSteps.
ValueTable Tabulate(const std::vector<Curve>& curves, const TableSteps& steps);

enum class TableFormat {
    Csv,  // RFC 4180: fields quoted where needed, lines ended by CR LF
    Tsv,  // tab-separated, lines ended by LF, for pasting
};
// The header ("x", then each curve's label) and the rows, every number as
// "Copy exact value" writes it, an empty cell where a curve has no value.
std::string TableText(const ValueTable& table, TableFormat format);

// The same text made a row at a time and handed to `write` in pieces of
// about 64 KiB, so that a table of any length takes the memory of one
// piece. Stops at the first write that fails (false). The columns come
// back with no values: what each curve met.
struct StreamedTable {
    bool written = false;
    std::vector<TableColumn> columns;
};
using TableSink = std::function<bool(std::string_view)>;
StreamedTable WriteTable(const std::vector<Curve>& curves, const TableSteps& steps,
                         TableFormat format, const TableSink& write);

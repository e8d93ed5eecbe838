// A table of the curves' values at evenly spaced x: what `tessaly --table`
// prints and the graph view's "Table of values…" shows, copies and saves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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
    TooManyRows,  // more than kMostTableRows
};
inline constexpr long double kMostTableRows = 1e7L;
TableStepsProblem CheckTableSteps(const TableSteps& steps);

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

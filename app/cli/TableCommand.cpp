/*
 * Tabulates the curves of the input as CSV on standard output, then reports what went wrong line
 * by line. Names, input and table size are dealt with before the first row is written, so a
 * refusal there leaves standard output empty.
 */
#include "TableCommand.h"

#include <vector>

#include "ExitStatus.h"
#include "FormatResult.h"
#include "Io.h"
#include "Lines.h"
#include "Messages.h"
#include "UExpressions.h"
#include "ValueTable.h"

int RunTableCommand(const std::string& input, const TableRange& range, const char* names) {
    std::string text;
    SharedSheetNames sheetNames;
    if (!ReadSheetNames(names, sheetNames) || !ReadInput(input, text)) return exit_status::Usage;
    const std::vector<std::string> lines = SplitLines(text);
    std::vector<Curve> columns;
    for (const std::string& line : lines) columns.push_back(MakeCurve(0, line, 0, sheetNames));
    // The slopes follow all the curves: three lines give curves in columns 0 to 2 and slopes in 3
    // to 5. Column i thus stays the curve of line i + 1, which the report below relies on.
    if (range.derivative)
        for (std::size_t i = 0; i < lines.size(); ++i) columns.push_back(DerivativeOf(columns[i]));
    const TableSteps steps{range.min, range.max, range.step};
    if (TableCells(steps, columns.size()) > kMostTableCells) {
        Complain(Say("--table: more than 100000000 cells (%1 rows of %2 columns)",
                     {std::to_string(TableRows(steps)), std::to_string(columns.size() + 1)}));
        return exit_status::Usage;
    }
    // Each row is written as it is made: a table of any length takes little memory.
    const StreamedTable table = WriteTable(columns, steps, TableFormat::Csv, WriteStandardOutput);
    if (!table.written) return exit_status::Usage;
    int status = exit_status::Ok;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TableColumn& column = table.columns[i];
        const std::string line = std::to_string(i + 1);
        if (column.fault) {
            Complain(Say("line %1: %2",
                         {line, Say("%1 at x = %2",
                                    {FaultText(*column.fault), FormatResult(column.faultX)})}));
            // A fault replaces an earlier status, while an engine error sets one only if none is
            // set, so a fault outranks it in either order.
            status = ExitStatusOf(*column.fault);
        } else if (column.engineError != kErrNone) {
            Complain(Say("line %1: %2", {line, ErrorText(column.engineError)}));
            if (status == exit_status::Ok) status = exit_status::Message;
        }
    }
    return status;
}

/*
 * Makes one curve of each input line, tabulates them all over the range, prints the CSV, then
 * reports what went wrong line by line. The table is written before the reports, so a faulty curve
 * does not hold back the others' values, while a failed write ends the command without them.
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
    for (const std::string& line : lines)
        columns.push_back({0, line, CurveKind::FunctionOfX, 0, sheetNames});
    // Slopes go after all the curves, so two lines give f, g, f', g' and columns[i] still belongs
    // to line i below.
    if (range.derivative)
        for (std::size_t i = 0; i < lines.size(); ++i) columns.push_back(DerivativeOf(columns[i]));
    const ValueTable table = Tabulate(columns, {range.min, range.max, range.step});
    if (!WriteStandardOutput(TableText(table, TableFormat::Csv))) return exit_status::Usage;
    int status = exit_status::Ok;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TableColumn& column = table.columns[i];
        const std::string line = std::to_string(i + 1);
        if (column.fault) {
            Complain(Say("line %1: %2",
                         {line, Say("%1 at x = %2",
                                    {FaultText(*column.fault), FormatResult(column.faultX)})}));
            status = ExitStatusOf(*column.fault);
        } else if (column.engineError != kErrNone) {
            Complain(Say("line %1: %2", {line, ErrorText(column.engineError)}));
            // An engine error never replaces a fault's status, whichever line comes first.
            if (status == exit_status::Ok) status = exit_status::Message;
        }
    }
    return status;
}

// The sheet as the window keeps it between keystrokes. Names only flow
// down, so the lines above the first one that changed give the same results
// as before: a pass starts there, with the table as the last pass left it
// after the line above, and only the result lines from there on are made
// again. The results, the end and any fault are exactly those of a whole
// pass over the same lines.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ErrorMarks.h"
#include "Sheet.h"
#include "UExpressions.h"

class SheetSession {
public:
    // One pass over `lines`, starting where they first differ from the last
    // pass's lines. Results() then holds every result line. A floating-point
    // fault ends the pass after the result lines made before it, and the
    // outcome's fault names the line that raised it.
    SheetOutcome Run(const std::vector<std::string>& lines);

    // Reads the lines from a given one on, for a caller that holds the text.
    using LinesFrom = std::function<std::vector<std::string>(std::size_t first)>;
    // Run, for an editor that knows the first line an edit may have touched
    // (none known: every line may have changed): only the lines from there
    // on are read, through `linesFrom`; the lines above are those of the
    // last pass. If reading fails, the kept sheet is forgotten, so that the
    // next pass reads everything, and the failure leaves as an exception.
    SheetOutcome RunEdited(std::optional<std::size_t> firstEdited, const LinesFrom& linesFrom);

    // The lines of the last pass.
    const std::vector<std::string>& Lines() const { return lines_; }

    // The names the last pass defined, with their values after it.
    const TConstante& Table() const { return expression_.Constants; }

    // Every result line of the last pass.
    const std::vector<std::string>& Results() const { return results_; }
    // The value of result line `line`, or none for a message line or a line
    // past the results.
    std::optional<long double> ValueOf(std::size_t line) const {
        if (line >= changes_.size()) return std::nullopt;
        return changes_[line].value;
    }
    // The line that ended the last pass early, if one did.
    std::optional<std::size_t> StoppedAt() const { return stoppedAt_; }
    // Where the line that ended the last pass early failed, if one did.
    std::optional<ErrorMark> StopMark() const;
    // The first result line the last pass made anew; those before it are
    // the same as after the pass before.
    std::size_t FirstNewResult() const { return firstNewResult_; }

private:
    // What a line that gave its value did to the table, so that it can be
    // undone: nothing, an entry added, or an entry's old value replaced.
    struct Change {
        std::int32_t entriesBefore = 0;
        std::int32_t replacedIndex = -1;
        long double replacedValue = 0;
        long double value = 0;  // the line's own value, as its result shows it
    };

    SheetOutcome RunChangedFrom(std::size_t firstChanged, std::vector<std::string> rest);
    std::size_t FirstLineToRun(std::size_t firstChanged,
                               const std::vector<std::string>& rest) const;
    void RestoreBefore(std::size_t line);
    SheetOutcome RunFrom(std::size_t first);
    // Runs one line; false when it ended the pass with a message.
    bool RunLine(const std::string& line);

    TExpression expression_;
    std::vector<std::string> lines_;    // the lines of the last pass
    std::vector<Change> changes_;       // one per line that gave its value
    std::vector<std::string> results_;  // one per such line, then the message, if any
    // The line that ended the last pass early (message or fault), if any.
    std::optional<std::size_t> stoppedAt_;
    std::size_t firstNewResult_ = 0;
};

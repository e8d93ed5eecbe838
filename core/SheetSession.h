// The sheet as the window keeps it between keystrokes. Names only flow
// down, so the lines above the first one that changed give the same results
// as before: a pass starts there, with the table as the last pass left it
// after the line above, and only the result lines from there on are made
// again. The results, the end and any fault are exactly those of a whole
// pass over the same lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Sheet.h"
#include "UExpressions.h"

class SheetSession {
public:
    // One pass over `lines`, starting where they first differ from the last
    // pass's lines. Results() then holds every result line, as RunSheet
    // would have handed them to append. A floating-point fault leaves as an
    // exception, after the result lines made before it; `lineReached`, when
    // given, then holds the index of the line that raised it.
    SheetEnd Run(const std::vector<std::string>& lines, std::size_t* lineReached = nullptr);
    // Run, for a caller that knows the lines above `firstChanged` are those of
    // the last pass and hands over only the lines from there on. At most
    // Lines().size() (a larger index is taken as that).
    SheetEnd RunChangedFrom(std::size_t firstChanged, std::vector<std::string> rest,
                            std::size_t* lineReached = nullptr);

    // The lines of the last pass.
    const std::vector<std::string>& Lines() const { return lines_; }

    // Every result line of the last pass.
    const std::vector<std::string>& Results() const { return results_; }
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
    };

    std::size_t FirstLineToRun(std::size_t firstChanged, const std::vector<std::string>& rest) const;
    void RestoreBefore(std::size_t line);
    SheetEnd RunFrom(const std::vector<std::string>& lines, std::size_t first,
                     std::size_t* lineReached);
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

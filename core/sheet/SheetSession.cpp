// The kept sheet: the undo record of each line's change to the table, and a
// pass from the first line that differs.
#include "SheetSession.h"

#include <algorithm>
#include <iterator>

#include "SheetLine.h"

SheetOutcome SheetSession::Run(const std::vector<std::string>& lines) {
    return RunChangedFrom(0, lines);
}

// The whole first-changed-line rule lives here and in FirstLineToRun: the
// editor only says which line its edits reached first.
SheetOutcome SheetSession::RunEdited(std::optional<std::size_t> firstEdited,
                                     const LinesFrom& linesFrom) {
    const std::size_t first = std::min(firstEdited.value_or(0), lines_.size());
    std::vector<std::string> rest;
    try {
        rest = linesFrom(first);
    } catch (...) {
        *this = SheetSession();
        throw;
    }
    return RunChangedFrom(first, std::move(rest));
}

SheetOutcome SheetSession::RunChangedFrom(std::size_t firstChanged, std::vector<std::string> rest) {
    firstChanged = std::min(firstChanged, lines_.size());
    const std::size_t first = FirstLineToRun(firstChanged, rest);
    try {
        RestoreBefore(first);
        lines_.resize(firstChanged);
        lines_.insert(lines_.end(), std::make_move_iterator(rest.begin()),
                      std::make_move_iterator(rest.end()));
    } catch (...) {
        *this = SheetSession();  // out of memory half way: the next pass starts afresh
        throw;
    }
    firstNewResult_ = first;
    return RunFrom(first);
}

// The first line that differs from the last pass's, or the line that ended
// that pass early, whichever comes first: that line must run again to end
// this pass the same way.
std::size_t SheetSession::FirstLineToRun(std::size_t firstChanged,
                                         const std::vector<std::string>& rest) const {
    std::size_t first = firstChanged;
    while (first < lines_.size() && first - firstChanged < rest.size() &&
           rest[first - firstChanged] == lines_[first])
        ++first;
    if (stoppedAt_) first = std::min(first, *stoppedAt_);
    return std::min(first, changes_.size());
}

// Undoes the table changes of lines `line` and below, the latest first, and
// drops their results.
void SheetSession::RestoreBefore(std::size_t line) {
    TConstante& table = expression_.Constants;
    for (std::size_t i = changes_.size(); i > line; --i) {
        const Change& change = changes_[i - 1];
        if (change.replacedIndex >= 0)
            table.SetValueAt(change.replacedIndex, change.replacedValue);
        else
            table.TruncateTo(change.entriesBefore);
    }
    changes_.resize(line);
    results_.resize(line);
    stoppedAt_.reset();
}

SheetOutcome SheetSession::RunFrom(std::size_t first) {
    for (std::size_t index = first; index < lines_.size(); ++index) {
        stoppedAt_ = index;  // until the line has given its value
        try {
            if (!RunLine(lines_[index])) return {SheetEnd::Message, std::nullopt};
        } catch (const EMathError&) {
            // The table is untouched: the fault came before any change.
            return {SheetEnd::AllValues, CurrentFault(index)};
        } catch (...) {
            // Anything else may have left the table half changed: the next
            // pass starts from the top.
            *this = SheetSession();
            throw;
        }
        stoppedAt_.reset();
    }
    return {SheetEnd::AllValues, std::nullopt};
}

bool SheetSession::RunLine(const std::string& line) {
    TConstante& table = expression_.Constants;
    Change change;
    change.entriesBefore = table.Entries();
    const SheetLineResult result = EvaluateSheetLine(expression_, line);
    if (!result.value) {
        results_.push_back(result.text);
        return false;
    }
    if (!result.name.empty()) {
        change.replacedIndex = table.IndexOf(result.name);
        if (change.replacedIndex >= 0) change.replacedValue = table.Values[change.replacedIndex];
        table.SetValue(result.name, *result.value);
    }
    change.value = *result.value;
    changes_.push_back(change);
    results_.push_back(result.text);
    return true;
}

// The table holds what the lines above the stopped one left, as when it ran.
std::optional<ErrorMark> SheetSession::StopMark() const {
    if (!stoppedAt_ || *stoppedAt_ >= lines_.size()) return std::nullopt;
    std::optional<ErrorMark> mark = SheetLineErrorMark(lines_[*stoppedAt_], expression_.Constants);
    if (mark) mark->line = *stoppedAt_;
    return mark;
}

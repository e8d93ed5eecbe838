// The whole pass is the kept sheet's pass from the first line, so that the
// two can never differ.
#include "Sheet.h"

#include "SheetSession.h"

SheetOutcome RunSheet(const std::vector<std::string>& lines,
                      const std::function<void(const std::string&)>& append) {
    SheetSession session;
    const SheetOutcome outcome = session.Run(lines);
    for (const std::string& result : session.Results()) append(result);
    return outcome;
}

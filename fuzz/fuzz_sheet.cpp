// One pass of the sheet over arbitrary lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Lines.h"
#include "Sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = SplitLines(text);
    std::size_t shown = 0;
    const SheetOutcome outcome = RunSheet(lines, [&](const std::string&) { ++shown; });
    // A pass shows one line per line it ran; a fault's line is the one after them.
    if (outcome.fault && (outcome.fault->line != shown || shown >= lines.size())) std::abort();
    return 0;
}

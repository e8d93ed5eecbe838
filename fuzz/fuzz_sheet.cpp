// One pass of the sheet over arbitrary lines.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Exceptions.h"
#include "Lines.h"
#include "Sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t shown = 0;
    try {
        RunSheet(SplitLines(text), [&](const std::string& line) { shown += line.size(); });
    } catch (const EMathError&) {
    }
    return 0;
}

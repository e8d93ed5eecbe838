// A session file of any bytes: read without a crash, and whatever is read
// is written and read back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "SessionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Session session;
    std::string error;
    if (!DecodeSession(bytes, session, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    Session again;
    if (!DecodeSession(EncodeSession(session), again, error) || !(again == session)) std::abort();
    return 0;
}

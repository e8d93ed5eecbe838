// Builds without the x87 code generator: every series runs in the
// interpreter.
#include "SeriesCode.h"

// Empty but complete, since destroying buffer_, a std::unique_ptr, needs the full type.
struct SeriesCode::Buffer {};

std::shared_ptr<const SeriesCode> SeriesCode::Generate(const TProgram&, std::int32_t) {
    return nullptr;
}

SeriesCode::SeriesCode(std::unique_ptr<Buffer> buffer, Kernel kernel, OnceKernel once)
    : buffer_(std::move(buffer)), kernel_(kernel), once_(once) {}

SeriesCode::~SeriesCode() = default;

bool SeriesCode::Run(const long double*, std::size_t, const long double* const*, long double*,
                     std::int32_t*) const {
    return false;
}

long double SeriesCode::RunOnce(const long double* const*, std::int32_t& code) const {
    // Marks the returned 0 as no result, as the x87 version does when a fault flag is set.
    code = kRunOnceFaulted;
    return 0;
}

// With false, CachedSeriesCode returns null before it builds a key or takes the cache's lock.
bool SeriesCodeEnabled() {
    return false;
}

/*
 * Hands out whole pages for machine code from one address range reserved when the shared instance
 * is first used. Place finds a free run of pages, makes it writable, copies the code in, then
 * makes it executable, so a page is not writable and executable at once. A failed step gives the
 * pages back and returns nothing. Release returns a run to the free marks. Both hold the mutex,
 * which guards the marks that TakeFree reads and sets.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "CodePages.h"

namespace {
// Address space only: pages cost memory once code is placed in them.
constexpr std::size_t kRegionBytes = std::size_t{16} << 20;
}  // namespace

// Never destroyed: code held by other statics is given back during exit.
CodePages& CodePages::Shared() {
    static CodePages* const pages = new CodePages;
    return *pages;
}

CodePages::CodePages() : pageSize_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
    void* region =
        mmap(nullptr, kRegionBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED || pageSize_ == 0) return;
    region_ = static_cast<std::uint8_t*>(region);
    used_.assign(kRegionBytes / pageSize_, false);
}

// First fit: programs are small, nearly always one page.
std::optional<std::size_t> CodePages::TakeFree(std::size_t pages) {
    std::size_t runStart = 0, runLength = 0;
    for (std::size_t i = 0; i < used_.size(); ++i) {
        if (used_[i]) {
            runLength = 0;
            continue;
        }
        // The start is recorded only when a run begins: with marks used, free, free and two pages
        // wanted, it is 1.
        if (runLength++ == 0) runStart = i;
        if (runLength == pages) {
            for (std::size_t j = runStart; j < runStart + pages; ++j) used_[j] = true;
            return runStart;
        }
    }
    return std::nullopt;
}

std::optional<CodePages::Run> CodePages::Place(const std::uint8_t* code, std::size_t size) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (region_ == nullptr || size == 0) return std::nullopt;
    // Rounds up: with pages of 4096 bytes, 5000 bytes take 9095 / 4096 = 2 pages.
    const std::size_t pages = (size + pageSize_ - 1) / pageSize_;
    const std::optional<std::size_t> first = TakeFree(pages);
    if (!first) return std::nullopt;
    const Run run{region_ + *first * pageSize_, pages};
    const std::size_t bytes = pages * pageSize_;
    if (mprotect(run.address, bytes, PROT_READ | PROT_WRITE) != 0) {
        for (std::size_t j = *first; j < *first + pages; ++j) used_[j] = false;
        return std::nullopt;
    }
    std::memcpy(run.address, code, size);
    if (mprotect(run.address, bytes, PROT_READ | PROT_EXEC) != 0) {
        // Not executable: never run, never left writable.
        mprotect(run.address, bytes, PROT_NONE);
        for (std::size_t j = *first; j < *first + pages; ++j) used_[j] = false;
        return std::nullopt;
    }
    return run;
}

// The run must be one that Place returned and that no thread still executes, since its pages may
// be overwritten by the next Place.
void CodePages::Release(Run run) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto first = static_cast<std::size_t>(run.address - region_) / pageSize_;
    for (std::size_t j = first; j < first + run.pages; ++j) used_[j] = false;
}

// Pages for generated code, taken from one reserved region and given back
// for reuse, so that making a program's code costs two protection changes
// and no mapping, unmapping or fresh page faults. A run of pages is
// writable only while code is copied in, then read and execute only: no
// page is ever writable and executable at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

class CodePages {
public:
    struct Run {
        std::uint8_t* address;
        std::size_t pages;
    };

    // The one region of the process.
    static CodePages& Shared();

    // A run of pages holding a copy of `code`, read and execute only; none
    // when the region is full or the system refuses.
    std::optional<Run> Place(const std::uint8_t* code, std::size_t size);
    // Gives a run back; its pages stay read and execute only until reused.
    void Release(Run run);

    CodePages(const CodePages&) = delete;
    CodePages& operator=(const CodePages&) = delete;

private:
    CodePages();
    std::optional<std::size_t> TakeFree(std::size_t pages);

    std::mutex mutex_;
    std::uint8_t* region_ = nullptr;
    std::size_t pageSize_ = 0;
    std::vector<bool> used_;  // one flag per page of the region
};

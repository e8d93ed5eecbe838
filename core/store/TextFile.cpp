#include "TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

void SkipByteOrderMark(std::string& text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (text.compare(0, kMark.size(), kMark) == 0) text.erase(0, kMark.size());
}

// Plain POSIX calls: a directory opens but fails to read with EISDIR, and
// every read error is seen, where a stream would take it for the end.
bool ReadTextStream(int fd, std::string& text, std::string& error) {
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return false;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    SkipByteOrderMark(content);
    text = std::move(content);
    return true;
}

namespace {
// Checks the open file against the rules; an empty result is a pass.
std::string Refusal(int fd, const ReadRules& rules) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return std::strerror(errno);
    if (rules.regularFilesOnly && !S_ISREG(status.st_mode))
        return S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    if (rules.largestFile != 0 && static_cast<std::uint64_t>(status.st_size) > rules.largestFile)
        return "the file is too large (" + std::to_string(status.st_size >> 20) + " MB; at most " +
               std::to_string(rules.largestFile >> 20) + " MB open here)";
    return {};
}
}  // namespace

// A reader of regular files only opens without blocking, so that a FIFO
// is seen for what it is instead of waiting for a writer.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error,
                  const ReadRules& rules) {
    const int flags = O_RDONLY | O_CLOEXEC | (rules.regularFilesOnly ? O_NONBLOCK : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool read = false;
    try {
        error = Refusal(fd, rules);
        if (error.empty()) {
            if (rules.regularFilesOnly) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            read = ReadTextStream(fd, text, error);
        }
    } catch (const std::bad_alloc&) {
        error = "the file is too large for the memory available";
    }
    ::close(fd);
    return read;
}

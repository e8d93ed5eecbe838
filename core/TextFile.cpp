#include "TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool read = ReadTextStream(fd, text, error);
    ::close(fd);
    return read;
}

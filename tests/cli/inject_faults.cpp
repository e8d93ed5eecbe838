// Preloaded into the program under test (LD_PRELOAD) to make the system
// fail where a test needs it to, without root:
//   TESSALY_INJECT_READ_EIO_AFTER=N   reads of standard input fail with EIO
//                                     once N bytes have been read
//   TESSALY_INJECT_WRITE_ENOSPC=1     writes to regular files fail with ENOSPC
//   TESSALY_INJECT_WRITE_DELAY_MS=N   each write to a regular file waits N ms
//                                     first, so that a test can signal it
//   TESSALY_INJECT_NEW_FAIL_AT=N      the Nth call of operator new in the
//                                     shared libraries (the Qt part and Qt)
//                                     throws std::bad_alloc, as memory
//                                     running out there would
//   TESSALY_INJECT_NEW_COUNT=1        prints how many calls there were to
//                                     standard error at exit, to choose N
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

long ReadLimit() {
    const char* limit = std::getenv("TESSALY_INJECT_READ_EIO_AFTER");
    return limit == nullptr ? -1 : std::atol(limit);
}

bool IsRegularFile(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

long bytesReadFromStdin = 0;
}  // namespace

extern "C" ssize_t read(int fd, void* buffer, size_t count) {
    static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
    static const long limit = ReadLimit();
    if (fd == 0 && limit >= 0) {
        if (bytesReadFromStdin >= limit) {
            errno = EIO;
            return -1;
        }
        if (static_cast<long>(count) > limit - bytesReadFromStdin)
            count = static_cast<size_t>(limit - bytesReadFromStdin);
    }
    const ssize_t got = next(fd, buffer, count);
    if (fd == 0 && got > 0) bytesReadFromStdin += got;
    return got;
}

extern "C" ssize_t write(int fd, const void* buffer, size_t count) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    static const bool failFiles = std::getenv("TESSALY_INJECT_WRITE_ENOSPC") != nullptr;
    static const char* delay = std::getenv("TESSALY_INJECT_WRITE_DELAY_MS");
    if (fd > 2 && (failFiles || delay != nullptr) && IsRegularFile(fd)) {
        if (failFiles) {
            errno = ENOSPC;
            return -1;
        }
        ::usleep(static_cast<useconds_t>(std::atol(delay)) * 1000);
    }
    return next(fd, buffer, count);
}

namespace {
long newCalls = 0;

long NewFailAt() {
    const char* at = std::getenv("TESSALY_INJECT_NEW_FAIL_AT");
    return at == nullptr ? -1 : std::atol(at);
}

void PrintNewCount() {
    std::fprintf(stderr, "inject_faults: %ld calls of operator new\n", newCalls);
}

void* Allocate(std::size_t size) {
    static const long failAt = NewFailAt();
    static const bool count = [] {
        if (std::getenv("TESSALY_INJECT_NEW_COUNT") != nullptr) std::atexit(PrintNewCount);
        return true;
    }();
    (void)count;
    if (++newCalls == failAt) throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

/*
 * Reads a shared object's ELF header and program headers with plain file reads and gives the first
 * inconsistency as text, an empty string meaning that none was found. The public function opens
 * the file, hands the descriptor down and closes it whatever the result. The header is checked
 * first, because the loop over the segments relies on the entry size and table bounds established
 * there.
 */
#include "ModuleCheck.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
#if defined(__x86_64__)
constexpr Elf64_Half kThisMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr Elf64_Half kThisMachine = EM_AARCH64;
#else
constexpr Elf64_Half kThisMachine = EM_NONE;  // not checked
#endif

// A short read counts as failure, so a file that ends inside the structure is refused.
bool ReadAt(int fd, void* buffer, std::size_t size, off_t offset) {
    return ::pread(fd, buffer, size, offset) == static_cast<ssize_t>(size);
}

// True when [offset, offset + count * size) lies within a file of `fileSize` bytes.
bool Within(std::uint64_t offset, std::uint64_t count, std::uint64_t size, std::uint64_t fileSize) {
    // Dividing first keeps the product below from wrapping: past this line count * size is at most
    // fileSize.
    if (count != 0 && size > fileSize / count) return false;
    // Subtracting avoids a sum that could overflow: offset 90 and 20 bytes in a file of 100 gives
    // 20 <= 10, so false.
    return offset <= fileSize && count * size <= fileSize - offset;
}

std::string CheckHeader(const Elf64_Ehdr& header, std::uint64_t fileSize) {
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "not an ELF file";
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_type != ET_DYN || header.e_phentsize != sizeof(Elf64_Phdr))
        return "not a 64-bit shared object";
    if (kThisMachine != EM_NONE && header.e_machine != kThisMachine)
        return "built for another machine";
    if (!Within(header.e_phoff, header.e_phnum, header.e_phentsize, fileSize) ||
        !Within(header.e_shoff, header.e_shnum, header.e_shentsize, fileSize))
        return "truncated (its tables end past the file)";
    return {};
}

std::string Check(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return std::strerror(errno);
    if (!S_ISREG(status.st_mode)) return "not a regular file";
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
    Elf64_Ehdr header{};
    if (!ReadAt(fd, &header, sizeof header, 0)) return "truncated (no whole ELF header)";
    if (std::string problem = CheckHeader(header, fileSize); !problem.empty()) return problem;
    for (Elf64_Half i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        if (!ReadAt(fd, &segment, sizeof segment,
                    static_cast<off_t>(header.e_phoff + i * sizeof segment)))
            return "truncated (its program headers cannot be read)";
        // p_filesz is compared and not p_memsz, since the memory beyond p_filesz is zero-filled
        // and has no bytes in the file.
        if (segment.p_type == PT_LOAD && !Within(segment.p_offset, 1, segment.p_filesz, fileSize))
            return "truncated (a segment ends past the file)";
    }
    return {};
}
}  // namespace

bool IsWholeSharedObject(const std::string& path, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    reason = Check(fd);
    ::close(fd);
    return reason.empty();
}

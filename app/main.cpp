// Tessaly: with arguments, the command line; without, the window. This
// program has no toolkit in it: --sheet, --help and --version start as fast
// as any small tool, and the window, --plot and --graph load the Qt part.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <variant>

#include "CommandLine.h"
#include "HeapReuse.h"
#include "Io.h"
#include "QtModuleLoader.h"

namespace {
// A standard descriptor closed by whoever started the program would be the
// next file opened (Qt's eventfd, an image being written) and get what was
// meant for the stream. Each closed one is held on /dev/null, opened the
// other way, so that reads or writes on it still fail with EBADF, as they
// would have.
void HoldClosedStandardDescriptors() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = ::open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY));
        if (held != fd && held >= 0) ::close(held);  // a lower one was free: not ours to take
    }
}
}  // namespace

int main(int argc, char** argv) {
    HoldClosedStandardDescriptors();
    KeepFreedMemoryForReuse();
    try {
        const std::variant<int, QtRequest> command = RunCommandLine(argc, argv);
        if (const int* status = std::get_if<int>(&command)) return *status;
        return RunQtModule(std::get<QtRequest>(command));
    } catch (...) {
        const Fault fault = CurrentFault();
        ComplainOfFault(fault);
        return ExitStatusOf(fault);
    }
}

// Tessaly: with arguments, the command line; without, the window. This
// program has no toolkit in it: --sheet, --help and --version start as fast
// as any small tool, and the window and --plot load the Qt part.
#include <new>

#include "CommandLine.h"
#include "Io.h"
#include "QtPart.h"

int main(int argc, char** argv) {
    try {
        if (const std::optional<int> status = RunCommandLine(argc, argv)) return *status;
    } catch (const std::bad_alloc&) {
        Complain("out of memory");
        return exit_status::Usage;
    }
    return RunQtPart(argc, argv);
}

// Tessaly: with arguments, the command line; without, the window. This
// program has no toolkit in it: --sheet, --help and --version start as fast
// as any small tool, and the window, --plot and --graph load the Qt part.
#include <variant>

#include "CommandLine.h"
#include "Io.h"
#include "QtModuleLoader.h"

int main(int argc, char** argv) {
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

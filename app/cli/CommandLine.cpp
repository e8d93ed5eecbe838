#include "CommandLine.h"

#include <string>
#include <vector>

#include "Io.h"
#include "Lines.h"
#include "Sheet.h"

namespace {
const char* const kUsage =
    "Usage: tessaly                          open the calculator window\n"
    "       tessaly --sheet [FILE]           evaluate a sheet, print its results\n"
    "       tessaly --plot OUT [FILE]        plot the expressions in x of FILE\n"
    "       tessaly --help | --version\n"
    "FILE absent or \"-\" reads standard input; OUT \"-\" writes the image (PNG)\n"
    "to standard output, else its extension chooses the format (png, bmp, jpg...).\n"
    "Exit status: 0 done, 1 ended with an error message, 2 usage, file, output\n"
    "or memory error, 3 a floating-point fault.\n";

int UsageError(const std::string& problem) {
    Complain(problem);
    std::fputs(kUsage, stderr);
    return exit_status::Usage;
}

// The results are printed once the pass is over, so that a fault's message
// on standard error follows the lines made before it.
int RunSheetCommand(const std::string& input) {
    std::string text;
    if (!ReadInput(input, text)) return exit_status::Usage;
    std::string results;
    const SheetOutcome outcome = RunSheet(SplitLines(text), [&](const std::string& line) {
        results += line;
        results += '\n';
    });
    if (!WriteStandardOutput(results)) return exit_status::Usage;
    if (outcome.fault) {
        ComplainOfFault(*outcome.fault);
        return ExitStatusOf(*outcome.fault);
    }
    return outcome.end == SheetEnd::Message ? exit_status::Message : exit_status::Ok;
}

QtRequest PlotRequest(int argc, char** argv) {
    QtRequest request;
    request.task = QtTask::Plot;
    request.argc = 1;  // Qt needs the program's name only
    request.argv = argv;
    request.output = argv[2];
    request.input = argc > 3 ? argv[3] : "-";
    return request;
}
}  // namespace

std::variant<int, QtRequest> RunCommandLine(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return QtRequest{kQtModuleVersion, QtTask::Window, argc, argv, nullptr, nullptr};
    const std::string& command = args[0];
    if (command == "--help" || command == "-h")
        return WriteStandardOutput(kUsage) ? exit_status::Ok : exit_status::Usage;
    if (command == "--version")
        return WriteStandardOutput("tessaly " TESSALY_VERSION "\n") ? exit_status::Ok
                                                                    : exit_status::Usage;
    if (command == "--sheet") {
        if (args.size() > 2) return UsageError("--sheet takes at most one file");
        return RunSheetCommand(args.size() == 2 ? args[1] : "-");
    }
    if (command == "--plot") {
        if (args.size() < 2 || args.size() > 3)
            return UsageError("--plot takes OUT and at most one file");
        return PlotRequest(argc, argv);
    }
    return UsageError("unknown option " + command);
}

#include "CommandLine.h"

#include <QGuiApplication>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Exceptions.h"
#include "FaultText.h"
#include "ImageExport.h"
#include "Lines.h"
#include "Plotter.h"
#include "QtTextRenderer.h"
#include "Sheet.h"

namespace {
const char* const kUsage =
    "Usage: tessaly                          open the calculator window\n"
    "       tessaly --sheet [FILE]           evaluate a sheet, print its results\n"
    "       tessaly --plot OUT.png [FILE]    plot the expressions in x of FILE\n"
    "       tessaly --help | --version\n"
    "FILE absent or \"-\" reads standard input.\n"
    "Exit status: 0 done, 1 ended with an error message, 2 usage or file error,\n"
    "3 a floating-point fault.\n";

int UsageError(const std::string& problem) {
    std::cerr << "tessaly: " << problem << "\n" << kUsage;
    return exit_status::Usage;
}

bool ReadInput(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
        if (!std::cin.bad()) return true;
        std::cerr << "tessaly: cannot read standard input\n";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (file) {
        std::ostringstream content;
        content << file.rdbuf();
        if (!file.bad()) {
            text = content.str();
            return true;
        }
    }
    std::cerr << "tessaly: cannot read " << path << ": " << std::strerror(errno) << "\n";
    return false;
}

int RunSheetCommand(const std::string& input) {
    std::string text;
    if (!ReadInput(input, text)) return exit_status::Usage;
    try {
        const SheetEnd end =
            RunSheet(SplitLines(text), [](const std::string& line) { std::cout << line << '\n'; });
        std::cout.flush();
        return end == SheetEnd::AllValues ? exit_status::Ok : exit_status::Message;
    } catch (const Exception& fault) {
        std::cout.flush();
        std::cerr << FaultText(fault.Message()) << "\n";
        return exit_status::Fault;
    }
}

// Qt warns when it has no per-user runtime directory, which a headless run
// has no use for; every other message goes through.
void QuietRuntimeDirWarning(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR"))) return;
    std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << "\n";
}

int RunPlotCommand(const std::string& output, const std::string& input, int argc, char** argv) {
    std::string text;
    if (!ReadInput(input, text)) return exit_status::Usage;
    qputenv("QT_QPA_PLATFORM", "offscreen");  // text rendering needs no display
    qInstallMessageHandler(QuietRuntimeDirWarning);
    QGuiApplication application(argc, argv);
    QtTextRenderer textRenderer;
    Raster raster(&textRenderer);
    int status = exit_status::Ok;
    try {
        if (Redraw(SplitLines(text), raster) == PlotEnd::SyntaxError) status = exit_status::Message;
    } catch (const Exception& fault) {
        std::cerr << FaultText(fault.Message()) << "\n";
        status = exit_status::Fault;
    }
    QString error;
    if (!SaveRasterPng(raster, QString::fromLocal8Bit(output.c_str()), error)) {
        std::cerr << "tessaly: cannot write " << output << ": " << error.toStdString() << "\n";
        return exit_status::Usage;
    }
    return status;
}
}  // namespace

std::optional<int> RunCommandLine(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return std::nullopt;
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") {
        std::cout << kUsage;
        return exit_status::Ok;
    }
    if (command == "--version") {
        std::cout << "tessaly " << TESSALY_VERSION << "\n";
        return exit_status::Ok;
    }
    if (command == "--sheet") {
        if (args.size() > 2) return UsageError("--sheet takes at most one file");
        return RunSheetCommand(args.size() == 2 ? args[1] : "-");
    }
    if (command == "--plot") {
        if (args.size() < 2 || args.size() > 3)
            return UsageError("--plot takes OUT.png and at most one file");
        int qtArgc = 1;
        return RunPlotCommand(args[1], args.size() == 3 ? args[2] : "-", qtArgc, argv);
    }
    return UsageError("unknown option " + command);
}

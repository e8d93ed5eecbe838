#include "PlotCommand.h"

#include <sys/stat.h>

#include <QFile>
#include <QGuiApplication>
#include <string>

#include "ExitStatus.h"
#include "ImageExport.h"
#include "Io.h"
#include "Lines.h"
#include "Plotter.h"
#include "QtTextRenderer.h"
#include "WriteFile.h"

namespace {
// Qt warns when it has no per-user runtime directory, which a headless run
// has no use for; every other message goes through.
void QuietRuntimeDirWarning(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR"))) return;
    Complain(qFormatLogMessage(type, context, message).toStdString());
}

// The output is checked before any work: it must be a file WriteFile may
// replace, and not the input itself, which the plot is read from.
bool MayWriteOver(const std::string& output, const std::string& input) {
    if (output == "-") return true;
    std::string error;
    if (!CheckWritable(output, error)) {
        Complain("cannot write " + output + ": " + error + " (use - for standard output)");
        return false;
    }
    struct stat target {};
    struct stat source {};
    if (input != "-" && ::stat(output.c_str(), &target) == 0 &&
        ::stat(input.c_str(), &source) == 0 && source.st_dev == target.st_dev &&
        source.st_ino == target.st_ino) {
        Complain("cannot write " + output + ": it is the input file");
        return false;
    }
    return true;
}

bool WriteImage(const std::string& output, const QByteArray& bytes) {
    if (output == "-")
        return WriteStandardOutput(std::string_view(bytes.constData(), bytes.size()));
    // The name's own bytes, never a decoded and re-encoded copy of them.
    std::string error;
    if (WriteFile(output, std::string_view(bytes.constData(), bytes.size()), error))
        return true;
    Complain("cannot write " + output + ": " + error);
    return false;
}
}  // namespace

int RunPlotCommand(const char* outputName, const char* inputName, char** argv) {
    const std::string output = outputName;
    const std::string input = inputName;
    qputenv("QT_QPA_PLATFORM", "offscreen");  // text rendering needs no display
    qInstallMessageHandler(QuietRuntimeDirWarning);
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);

    const ImageFormat format = ImageFormatFor(output == "-" ? QString() : QFile::decodeName(output.c_str()));
    if (!format.writable) {
        Complain("cannot write " + output + ": " + format.problem.toStdString());
        return exit_status::Usage;
    }
    if (!MayWriteOver(output, input)) return exit_status::Usage;
    std::string text;
    if (!ReadInput(input, text)) return exit_status::Usage;

    QtTextRenderer textRenderer;
    Raster raster(&textRenderer);
    const PlotOutcome outcome = Redraw(SplitLines(text), raster);
    QByteArray bytes;
    QString error;
    if (!EncodeRaster(raster, format.name, bytes, error)) {
        Complain("cannot encode the image as " + format.name.toStdString() + ": " +
                 error.toStdString());
        return exit_status::Usage;
    }
    if (!WriteImage(output, bytes)) return exit_status::Usage;
    if (outcome.fault) {
        ComplainOfFault(*outcome.fault);
        return ExitStatusOf(*outcome.fault);
    }
    return outcome.end == PlotEnd::SyntaxError ? exit_status::Message : exit_status::Ok;
}

#include "PlotCommand.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <string>

#include "CommandLine.h"
#include "Exceptions.h"
#include "ImageExport.h"
#include "Io.h"
#include "Lines.h"
#include "Plotter.h"
#include "QtTextRenderer.h"
#include "TextFile.h"

namespace {
// Qt warns when it has no per-user runtime directory, which a headless run
// has no use for; every other message goes through.
void QuietRuntimeDirWarning(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR"))) return;
    Complain(qFormatLogMessage(type, context, message).toStdString());
}

// The format of OUT: PNG for standard output and for a name without an
// extension, else the extension's, which must be one Qt can write.
bool ChooseFormat(const std::string& output, QString& format) {
    const QString suffix =
        output == "-" ? QString() : QFileInfo(QFile::decodeName(output.c_str())).suffix().toLower();
    format = suffix.isEmpty() ? QStringLiteral("png") : suffix;
    const QStringList writable = WritableImageFormats();
    if (writable.contains(format)) return true;
    Complain("cannot write " + output + ": no image format for \"." + suffix.toStdString() +
             "\" (supported: " + writable.join(QStringLiteral(", ")).toStdString() + ")");
    return false;
}

// An output that exists must be a regular file, and not the input itself:
// writing goes through a new file renamed over the old one, which would
// replace a device, a FIFO or the very text being plotted.
bool MayWriteOver(const std::string& output, const std::string& input) {
    if (output == "-") return true;
    struct stat target {};
    if (::stat(output.c_str(), &target) != 0) return true;  // a new file
    if (!S_ISREG(target.st_mode)) {
        Complain("cannot write " + output + ": not a regular file (use - for standard output)");
        return false;
    }
    struct stat source {};
    if (input != "-" && ::stat(input.c_str(), &source) == 0 && source.st_dev == target.st_dev &&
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
    if (WriteFileAtomically(output, std::string_view(bytes.constData(), bytes.size()), error))
        return true;
    Complain("cannot write " + output + ": " + error);
    return false;
}
}  // namespace

int RunPlotCommand(int argc, char** argv) {
    const std::string output = argv[2];
    const std::string input = argc > 3 ? argv[3] : "-";
    qputenv("QT_QPA_PLATFORM", "offscreen");  // text rendering needs no display
    qInstallMessageHandler(QuietRuntimeDirWarning);
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);

    QString format;
    if (!ChooseFormat(output, format) || !MayWriteOver(output, input)) return exit_status::Usage;
    std::string text;
    if (!ReadInput(input, text)) return exit_status::Usage;

    QtTextRenderer textRenderer;
    Raster raster(&textRenderer);
    int status = exit_status::Ok;
    std::string fault;
    std::size_t reached = 0;
    try {
        if (Redraw(SplitLines(text), raster, &reached) == PlotEnd::SyntaxError)
            status = exit_status::Message;
    } catch (const Exception& e) {
        status = exit_status::Fault;
        fault = FaultReport(reached, e.Message());
    }
    QByteArray bytes;
    QString error;
    if (!EncodeRaster(raster, format, bytes, error)) {
        Complain("cannot encode the image as " + format.toStdString() + ": " + error.toStdString());
        return exit_status::Usage;
    }
    if (!WriteImage(output, bytes)) return exit_status::Usage;
    if (!fault.empty()) Complain(fault);
    return status;
}

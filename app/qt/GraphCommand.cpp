#include "GraphCommand.h"

#include <QFile>
#include <QGuiApplication>
#include <string>

#include "ExitStatus.h"
#include "FormatResult.h"
#include "GraphExport.h"
#include "Headless.h"
#include "Io.h"
#include "Lines.h"
#include "OutputFile.h"

namespace {
GraphRequest DrawingOf(const QtGraphOptions& options, std::vector<std::string> lines) {
    GraphRequest drawing;
    drawing.lines = std::move(lines);
    drawing.range = {options.xMin, options.xMax, options.yMin, options.yMax};
    drawing.size = QSize(options.width, options.height);
    drawing.dark = options.dark;
    return drawing;
}

// Every curve's fault on standard error; the status the drawing ends with:
// a fault's, else an engine error's, else 0.
int Report(const std::vector<SampledCurve>& curves) {
    int status = exit_status::Ok;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (curves[i].fault) {
            Complain("line " + std::to_string(i + 1) + ": " + LegendNote(curves[i]));
            status = ExitStatusOf(*curves[i].fault);
        } else if (curves[i].error && status == exit_status::Ok) {
            status = exit_status::Message;
        }
    }
    return status;
}
}  // namespace

int RunGraphCommand(const QtRequest& request) {
    const std::string output = request.output;
    const std::string input = request.input;
    PrepareHeadlessQt();
    int qtArgc = 1;
    QGuiApplication application(qtArgc, request.argv);

    const ImageFormat format =
        GraphFormatFor(output == "-" ? QString() : QFile::decodeName(output.c_str()));
    std::string text;
    if (!CheckOutputAndRead(output, format, input, text)) return exit_status::Usage;

    QByteArray bytes;
    QString error;
    std::vector<SampledCurve> curves;
    if (!EncodeGraph(DrawingOf(request.graph, SplitLines(text)), format.name, bytes, error, &curves)) {
        Complain("cannot draw the graph as " + format.name.toStdString() + ": " + error.toStdString());
        return exit_status::Usage;
    }
    if (!WriteOutput(output, bytes)) return exit_status::Usage;
    return Report(curves);
}

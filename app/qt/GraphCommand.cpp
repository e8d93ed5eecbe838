#include "GraphCommand.h"

#include <QFile>
#include <QGuiApplication>
#include <QThreadPool>
#include <string>

#include "ExitStatus.h"
#include "FormatResult.h"
#include "GraphExport.h"
#include "Headless.h"
#include "Io.h"
#include "Lines.h"
#include "Messages.h"
#include "OutputFile.h"

namespace {
GraphFigure FigureOf(const QtGraphOptions& options, const std::vector<std::string>& lines,
                     const SharedSheetNames& names) {
    GraphFigure figure{CurveSet(lines), {}, options.size, 1};
    figure.curves.SetNames(names);
    figure.state.range = options.range;
    figure.state.dark = options.dark;
    FigureStyle& style = figure.state.style;
    style.title = options.title != nullptr ? options.title : "";
    style.xLabel = options.xLabel != nullptr ? options.xLabel : "";
    style.yLabel = options.yLabel != nullptr ? options.yLabel : "";
    style.legend = options.legend;
    style.lineWidth = options.lineWidth;
    style.decimalPoint = options.decimalPoint;
    style.piTicks = options.piTicks;
    return figure;
}

// Every curve's fault on standard error; the status the drawing ends with:
// a fault's, else an engine error's, else 0.
int Report(const std::vector<SampledCurve>& curves) {
    int status = exit_status::Ok;
    for (const SampledCurve& curve : curves) {
        if (curve.fault) {
            Complain(Say("line %1: %2", {std::to_string(curve.line + 1), CurveNote(curve)}));
            status = ExitStatusOf(*curve.fault);
        } else if (curve.error && status == exit_status::Ok) {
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
    // The raster engine makes Qt's thread pool on first use, and its
    // constructor does not survive an allocation that fails; made here, it
    // is not made in the middle of drawing.
    QThreadPool::globalInstance();
    try {
        const ImageFormat format =
            GraphFormatFor(output == "-" ? QString() : QFile::decodeName(output.c_str()));
        std::string text;
        SharedSheetNames names;
        if (!ReadSheetNames(request.graph.namesFile, names) ||
            !CheckOutputAndRead(output, format, input, text))
            return exit_status::Usage;

        QByteArray bytes;
        QString error;
        std::vector<SampledCurve> curves;
        if (!EncodeGraph(FigureOf(request.graph, SplitLines(text), names), format.name, bytes,
                         error, &curves)) {
            Complain(Say("cannot draw the graph as %1: %2",
                         {format.name.toStdString(), error.toStdString()}));
            return exit_status::Usage;
        }
        if (!WriteOutput(output, bytes)) return exit_status::Usage;
        return Report(curves);
    } catch (...) {
        EndAfterFailedWork();  // never through the application's destructor
    }
}

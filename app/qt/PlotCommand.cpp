/*
 * Draws the input's plot into a raster in memory, encodes it as an image and writes that out.
 * Format, output and input are checked first, and the redraw's own result decides the exit status
 * last.
 */
#include "PlotCommand.h"

#include <QFile>
#include <QGuiApplication>
#include <string>

#include "ExitStatus.h"
#include "Headless.h"
#include "ImageExport.h"
#include "Io.h"
#include "Lines.h"
#include "Messages.h"
#include "OutputFile.h"
#include "Plotter.h"
#include "QtTextRenderer.h"

int RunPlotCommand(const char* outputName, const char* inputName, char** argv) {
    const std::string output = outputName;
    const std::string input = inputName;
    // Must come before the application object, which picks its platform from the environment as it
    // is built.
    PrepareHeadlessQt();
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);

    const ImageFormat format =
        ImageFormatFor(output == "-" ? QString() : QFile::decodeName(output.c_str()));
    std::string text;
    if (!CheckOutputAndRead(output, format, input, text)) return exit_status::Usage;

    QtTextRenderer textRenderer;
    // Declared after the renderer it points to, so it is destroyed first.
    Raster raster(&textRenderer);
    const PlotOutcome outcome = Redraw(SplitLines(text), raster);
    QByteArray bytes;
    QString error;
    if (!EncodeRaster(raster, format.name, bytes, error)) {
        Complain(Say("cannot encode the image as %1: %2",
                     {format.name.toStdString(), error.toStdString()}));
        return exit_status::Usage;
    }
    if (!WriteOutput(output, bytes)) return exit_status::Usage;
    // Looked at only after writing, so a redraw ended by a fault still leaves its image.
    if (outcome.fault) {
        ComplainOfFault(*outcome.fault);
        return ExitStatusOf(*outcome.fault);
    }
    return outcome.end == PlotEnd::SyntaxError ? exit_status::Message : exit_status::Ok;
}

#include "GraphExport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>

#include "GraphPainter.h"

namespace {
// Vector formats are sampled as a screen twice as dense would be, so that
// a curve stays smooth when the file is enlarged.
constexpr double kVectorSampling = 2;

QSize SizeOf(const GraphFigure& figure) {
    return {figure.size.width, figure.size.height};
}

GraphScene SceneFor(const GraphFigure& figure, double pixelRatio) {
    GraphViewState state = figure.state;
    state.traceX.reset();
    return BuildScene(figure.curves, state, figure.size, pixelRatio, HiddenCurves::LeftOut);
}

bool EncodeSvg(const GraphFigure& figure, const GraphScene& scene, QByteArray& bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(SizeOf(figure));
    generator.setViewBox(QRect(QPoint(0, 0), SizeOf(figure)));
    generator.setTitle(QStringLiteral("Tessaly graph"));
    QPainter painter(&generator);
    PaintGraph(painter, QSizeF(SizeOf(figure)), scene);
    return painter.end();
}

bool EncodePdf(const GraphFigure& figure, const GraphScene& scene, QByteArray& bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);  // one unit of the drawing is one point
    writer.setPageSize(QPageSize(QSizeF(SizeOf(figure)), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QStringLiteral("Tessaly graph"));
    writer.setCreator(QStringLiteral("Tessaly"));
    QPainter painter(&writer);
    PaintGraph(painter, QSizeF(SizeOf(figure)), scene);
    return painter.end();
}

bool EncodeRasterGraph(const GraphFigure& figure, const GraphScene& scene, const QString& format,
                       QByteArray& bytes, QString& error) {
    const QSize pixels(static_cast<int>(std::ceil(figure.size.width * figure.pixelRatio)),
                       static_cast<int>(std::ceil(figure.size.height * figure.pixelRatio)));
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull()) {
        error = QStringLiteral("not enough memory for a %1 × %2 image")
                    .arg(pixels.width())
                    .arg(pixels.height());
        return false;
    }
    image.setDevicePixelRatio(figure.pixelRatio);
    {
        QPainter painter(&image);
        PaintGraph(painter, QSizeF(SizeOf(figure)), scene);
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format.toLatin1());
    if (writer.write(image)) return true;
    error = writer.errorString();
    return false;
}
}  // namespace

ImageFormat GraphFormatFor(const QString& fileName) {
    const QString suffix =
        fileName.isEmpty() ? QStringLiteral("svg") : QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("svg") || suffix == QLatin1String("pdf")) return {suffix, true, {}};
    ImageFormat format = ImageFormatFor(fileName);
    if (!format.writable)
        format.problem = QStringLiteral("no format for \"%1\" (supported: svg, pdf, %2)")
                             .arg(suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix,
                                  WritableImageFormats().join(QStringLiteral(", ")));
    return format;
}

bool EncodeGraph(const GraphFigure& figure, const QString& format, QByteArray& bytes,
                 QString& error, std::vector<SampledCurve>* curves) {
    const bool vector = format == QLatin1String("svg") || format == QLatin1String("pdf");
    const GraphScene scene = SceneFor(figure, vector ? kVectorSampling : figure.pixelRatio);
    if (curves != nullptr) *curves = scene.curves;
    if (!vector) return EncodeRasterGraph(figure, scene, format, bytes, error);
    if (format == QLatin1String("svg") ? EncodeSvg(figure, scene, bytes)
                                       : EncodePdf(figure, scene, bytes))
        return true;
    error = format.toUpper() + QStringLiteral(" output failed");
    return false;
}

#include "GraphExport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>
#include <memory>

#include "GraphPainter.h"

namespace {
// Qt maps a PNG quality q to zlib level (100 - q) * 9 / 91: 50 is level 4.
constexpr int kPngQuality = 50;

// Vector formats are sampled as a screen twice as dense would be, so that
// a curve stays smooth when the file is enlarged; where a curve crowds its
// pixel columns, it is then cut down to what each column shows.
constexpr double kVectorSampling = 2;

QSize SizeOf(const GraphFigure& figure) {
    return {figure.size.width, figure.size.height};
}

GraphScene SceneFor(const GraphFigure& figure, bool vector) {
    GraphViewState state = figure.state;
    state.traceX.reset();
    GraphScene scene =
        BuildScene(figure.curves, state, figure.size, vector ? kVectorSampling : figure.pixelRatio,
                   HiddenCurves::LeftOut);
    if (vector) KeepWhatPixelsShow(scene, state, figure.size);
    return scene;
}

// Paints the scene through a painter that is ended here, never by its
// destructor: ending writes out what was painted, which allocates, and a
// destructor that throws while memory has run out ends the program. When
// painting or ending throws, the painter is set aside, never destroyed (one
// painter's memory, once), and the exception goes on to the caller, whose
// device then goes unused.
QPainter* abandonedPainter = nullptr;

bool PaintAndEnd(QPaintDevice& device, QSizeF size, const GraphScene& scene) {
    auto painter = std::make_unique<QPainter>();
    try {
        // A begin or an end that failed half way would be ended again by
        // the destructor, on what was never set up.
        if (painter->begin(&device)) {
            PaintGraph(*painter, size, scene);
            if (painter->end()) return true;
        }
        abandonedPainter = painter.release();
        return false;
    } catch (...) {
        abandonedPainter = painter.release();
        throw;
    }
}

// A vector drawing's device and the buffer it writes to; when painting
// fails they are set aside with the painter, as their destructors would
// flush what the painter left.
template <class Device>
struct VectorDrawing {
    explicit VectorDrawing(QByteArray& bytes) : buffer(&bytes), device(&buffer) {
        buffer.open(QIODevice::WriteOnly);
    }
    QBuffer buffer;
    Device device;
};

template <class Device, class Setup>
bool PaintVector(QByteArray& bytes, QSizeF size, const GraphScene& scene, Setup setup) {
    auto drawing = std::make_unique<VectorDrawing<Device>>(bytes);
    setup(drawing->device);
    try {
        if (PaintAndEnd(drawing->device, size, scene)) return true;
    } catch (...) {
        (void)drawing.release();
        throw;
    }
    (void)drawing.release();  // its painter was set aside: the device stays with it
    return false;
}

// QSvgGenerator takes its device by a setter.
struct SvgDevice : QSvgGenerator {
    explicit SvgDevice(QIODevice* output) { setOutputDevice(output); }
};

bool EncodeSvg(const GraphFigure& figure, const GraphScene& scene, QByteArray& bytes) {
    return PaintVector<SvgDevice>(bytes, QSizeF(SizeOf(figure)), scene, [&](SvgDevice& svg) {
        svg.setSize(SizeOf(figure));
        svg.setViewBox(QRect(QPoint(0, 0), SizeOf(figure)));
        svg.setTitle(QStringLiteral("Tessaly graph"));
    });
}

bool EncodePdf(const GraphFigure& figure, const GraphScene& scene, QByteArray& bytes) {
    return PaintVector<QPdfWriter>(bytes, QSizeF(SizeOf(figure)), scene, [&](QPdfWriter& pdf) {
        pdf.setResolution(72);  // one unit of the drawing is one point
        pdf.setPageSize(QPageSize(QSizeF(SizeOf(figure)), QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(QStringLiteral("Tessaly graph"));
        pdf.setCreator(QStringLiteral("Tessaly"));
    });
}

bool EncodeRasterGraph(const GraphFigure& figure, const GraphScene& scene, const QString& format,
                       QByteArray& bytes, QString& error) {
    const QSize pixels(static_cast<int>(std::ceil(figure.size.width * figure.pixelRatio)),
                       static_cast<int>(std::ceil(figure.size.height * figure.pixelRatio)));
    auto image = std::make_unique<QImage>(pixels, QImage::Format_RGB32);
    if (image->isNull()) {
        error = QStringLiteral("not enough memory for a %1 × %2 image")
                    .arg(pixels.width())
                    .arg(pixels.height());
        return false;
    }
    image->setDevicePixelRatio(figure.pixelRatio);
    // As with a vector drawing, an image whose painting failed stays with
    // its painter, set aside.
    bool painted = false;
    try {
        painted = PaintAndEnd(*image, QSizeF(SizeOf(figure)), scene);
    } catch (...) {
        (void)image.release();
        throw;
    }
    if (!painted) {
        (void)image.release();
        error = QStringLiteral("cannot paint the image");
        return false;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format.toLatin1());
    // zlib's level 4 rather than its default 6: on graphs of 4 and 20
    // curves, light and dark, 9-22% less time for 0.7-1.4% more bytes
    // (level 3 grows them 5-7%).
    if (format == QLatin1String("png")) writer.setQuality(kPngQuality);
    if (writer.write(*image)) return true;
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
    const GraphScene scene = SceneFor(figure, vector);
    if (curves != nullptr) *curves = scene.curves;
    if (!vector) return EncodeRasterGraph(figure, scene, format, bytes, error);
    if (format == QLatin1String("svg") ? EncodeSvg(figure, scene, bytes)
                                       : EncodePdf(figure, scene, bytes))
        return true;
    error = format.toUpper() + QStringLiteral(" output failed");
    return false;
}

/*
 * Draws plot labels straight into the raster's own pixels through a QImage that wraps them, and
 * saves the raster as PNG through the same wrapper. Nothing is copied between raster and image, so
 * what a painter changes is changed in the raster.
 */
#include "QtTextRenderer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSaveFile>

QFont PlotFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);  // 8 points at 96 pixels per inch
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QImage RasterImage(Raster& raster) {
    // The pointer must stay non-const: QImage copies const data before writing to it, and Render
    // would then paint into the copy.
    return QImage(reinterpret_cast<uchar*>(raster.Data()), Raster::Width, Raster::Height,
                  Raster::Width * 4, QImage::Format_RGB32);
}

void QtTextRenderer::Render(Raster& raster, int x, int y, std::string_view text) {
    QImage image = RasterImage(raster);
    QPainter painter(&image);
    const QFont font = PlotFont();
    painter.setFont(font);
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics(font);
    painter.fillRect(QRect(x, y, metrics.horizontalAdvance(string), metrics.height()), Qt::white);
    painter.setPen(Qt::black);
    // drawText takes the baseline, so the ascent is added to make y the top of the cell.
    painter.drawText(x, y + metrics.ascent(), string);
}

bool SaveRasterPng(Raster& raster, const QString& path, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    if (!RasterImage(raster).save(&file, "PNG")) {
        error = file.errorString().isEmpty() ? QStringLiteral("cannot encode the image")
                                             : file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

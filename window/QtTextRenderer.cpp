/*
 * Draws text as black glyphs on a white cell, either through a caller's painter or onto a raster
 * in the form's font without smoothing.
 */
#include "QtTextRenderer.h"

#include <QFontMetrics>

#include "Fonts.h"
#include "ImageExport.h"

namespace {
// Without antialiasing, so that the plot keeps its three colours.
QFont PlotFont() {
    QFont font = FormFont();
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}
}  // namespace

void DrawTextCell(QPainter& painter, const QFont& font, int x, int y, std::string_view text) {
    painter.setFont(font);
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics(font);
    painter.fillRect(QRect(x, y, metrics.horizontalAdvance(string), metrics.height()), Qt::white);
    painter.setPen(Qt::black);
    // drawText takes the baseline, so the ascent is added to make y the cell's top edge.
    painter.drawText(x, y + metrics.ascent(), string);
}

void QtTextRenderer::Render(Raster& raster, int x, int y, std::string_view text) {
    QImage image = RasterImage(raster);
    QPainter painter(&image);
    DrawTextCell(painter, PlotFont(), x, y, text);
}

#include "ScaledCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Fonts.h"
#include "QtTextRenderer.h"

namespace {
QColor ToQColor(TColor c) {
    return QColor(c.r, c.g, c.b);
}
}  // namespace

// A point one raster pixel wide would be 1 or 2 device pixels at 1.5,
// depending on where it falls; an even size drawn round the middle is the
// same everywhere.
ScaledCanvas::ScaledCanvas(qreal ratio)
    : ratio_(ratio),
      pointSize_(std::max(2, 2 * static_cast<int>(std::lround(ratio / 2)))),
      image_(static_cast<int>(std::ceil(Raster::Width * ratio)),
             static_cast<int>(std::ceil(Raster::Height * ratio)), QImage::Format_RGB32) {
    image_.fill(Qt::white);
}

int ScaledCanvas::Middle(int pixel) const {
    return static_cast<int>(std::floor((pixel + 0.5) * ratio_));
}

// The outline on the outermost device pixels of the rectangle's edge pixels,
// so that the frame still closes the picture.
void ScaledCanvas::Rectangle(int left, int top, int right, int bottom) {
    const int x0 = static_cast<int>(std::floor(left * ratio_));
    const int y0 = static_cast<int>(std::floor(top * ratio_));
    const int x1 = static_cast<int>(std::ceil(right * ratio_)) - 1;
    const int y1 = static_cast<int>(std::ceil(bottom * ratio_)) - 1;
    QPainter painter(&image_);
    painter.fillRect(QRect(QPoint(x0, y0), QPoint(x1, y1)), Qt::white);
    painter.setPen(QPen(pen_, 0));
    painter.drawRect(QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)));
}

void ScaledCanvas::SetPenColor(TColor color) {
    pen_ = ToQColor(color);
}

void ScaledCanvas::MoveTo(int x, int y) {
    at_ = QPoint(x, y);
}

// The end point is not drawn, as on the raster: the line stops one device
// pixel short of the end pixel's middle.
void ScaledCanvas::LineTo(int x, int y) {
    const QPoint from(Middle(at_.x()), Middle(at_.y()));
    const QPoint to(Middle(x), Middle(y));
    at_ = QPoint(x, y);
    if (from == to) return;
    QPainter painter(&image_);
    painter.setPen(QPen(pen_, 0));
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                      (to.y() > from.y()) - (to.y() < from.y()));
    painter.drawLine(from, to - step);
}

void ScaledCanvas::SetPixel(int x, int y, TColor color) {
    const qreal half = pointSize_ / 2.0;
    const int left = static_cast<int>(std::lround((x + 0.5) * ratio_ - half));
    const int top = static_cast<int>(std::lround((y + 0.5) * ratio_ - half));
    QPainter painter(&image_);
    painter.fillRect(QRect(left, top, pointSize_, pointSize_), ToQColor(color));
}

void ScaledCanvas::TextOut(int x, int y, std::string_view text) {
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(ratio_, ratio_);
    DrawTextCell(painter, FormFont(), x, y, text);
}

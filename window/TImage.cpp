/*
 * Gives each redraw a place to draw and then shows the result. Canvas() creates the raster on
 * first use and, above ratio 1, adds a second picture fed through the tee, while painting only
 * copies whichever picture fits the screen. Mouse moves become coordinate tooltips, and
 * right-clicks open a menu of shared actions.
 */
#include "TImage.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "FormatResult.h"
#include "ImageExport.h"
#include "Plotter.h"

TImage::TImage(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(QString::fromLatin1(name));
    setMouseTracking(true);
}

Raster& TImage::Picture() {
    if (!picture_) picture_ = std::make_unique<Raster>(&textRenderer_);
    return *picture_;
}

PlotCanvas& TImage::Canvas() {
    Raster& raster = Picture();
    const qreal ratio = devicePixelRatioF();
    if (ratio <= 1) {
        // Otherwise a picture made for an earlier, denser screen would stay behind and
        // ScaledPicture() would still hand it out.
        scaled_.reset();
        tee_.reset();
        return raster;
    }
    // The tee is built over this very scaled picture, so a new ratio replaces both together; the
    // raster is kept.
    if (!scaled_ || scaled_->Ratio() != ratio) {
        scaled_ = std::make_unique<ScaledCanvas>(ratio);
        tee_ = std::make_unique<TeeCanvas>(raster, *scaled_);
    }
    return *tee_;
}

// The screen's picture only when it was made for this screen; a window moved
// to a screen of another ratio shows the raster scaled until the next redraw.
void TImage::paintEvent(QPaintEvent*) {
    if (!picture_) return;
    QPainter painter(this);
    if (scaled_ && scaled_->Ratio() == devicePixelRatioF()) {
        QImage image = scaled_->Image();
        // At ratio 2, two image pixels then cover one widget unit each way, so the picture keeps
        // its size.
        image.setDevicePixelRatio(scaled_->Ratio());
        painter.drawImage(0, 0, image);
    } else {
        painter.drawImage(0, 0, RasterImage(*picture_));
    }
}

// The plot's own mapping, in the result memo's number display.
QString TImage::CoordinatesAt(QPointF position) {
    using namespace plot_mapping;
    const auto column = static_cast<long double>(std::floor(position.x()));
    const auto row = static_cast<long double>(std::floor(position.y()));
    return QStringLiteral("x = %1   y = %2")
        .arg(QString::fromStdString(FormatResult((column - kOriginColumn) / kPixelsPerUnit)),
             QString::fromStdString(FormatResult((kOriginRow - row) / kPixelsPerUnit)));
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
    const QPointF position = event->position();
    if (!QRectF(0, 0, Raster::Width, Raster::Height).contains(position)) {
        setToolTip({});
        QToolTip::hideText();
        return;
    }
    setToolTip(CoordinatesAt(position));
    QToolTip::showText(event->globalPosition().toPoint(), toolTip(), this);
}

QMenu* TImage::MakeContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->addActions(menuActions_);
    return menu;
}

void TImage::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = MakeContextMenu(this);
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

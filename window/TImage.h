// TImage: the control that shows the plot's raster.
#pragma once

#include <QList>
#include <QMenu>
#include <QString>
#include <QWidget>
#include <memory>

#include "QtTextRenderer.h"
#include "Raster.h"
#include "ScaledCanvas.h"

class QAction;

// Shows its picture at its top-left corner; it has none until the first
// redraw creates it, and keeps it from then on. The picture is the raster; on
// a screen whose device pixel ratio is above 1 the same redraw also makes a
// picture at the screen's resolution, and that one is shown.
class TImage : public QWidget {
public:
    TImage(QWidget* parent, const char* name);
    // The raster: what exports and copies use.
    Raster& Picture();
    bool HasPicture() const { return picture_ != nullptr; }
    // Where a redraw draws: the raster, and the screen's picture when the
    // screen needs one.
    PlotCanvas& Canvas();
    // The picture at the screen's resolution, if the last redraw made one.
    const ScaledCanvas* ScaledPicture() const { return scaled_.get(); }

    // The plot's own coordinates at a point of the widget.
    static QString CoordinatesAt(QPointF position);
    // The right-click menu: the window's actions for the plot, in order.
    void SetMenuActions(QList<QAction*> actions) { menuActions_ = std::move(actions); }
    QMenu* MakeContextMenu(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QtTextRenderer textRenderer_;
    std::unique_ptr<Raster> picture_;
    std::unique_ptr<ScaledCanvas> scaled_;
    std::unique_ptr<TeeCanvas> tee_;
    QList<QAction*> menuActions_;
};

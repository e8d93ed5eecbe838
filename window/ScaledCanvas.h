// The plot at a screen's own resolution, for device pixel ratios above 1:
// the same drawing calls as the raster, with the same coordinates, drawn so
// that points are squares of one even size, lines one device pixel wide and
// text in the scaled, smoothed font. At a ratio of 1 the raster itself is
// shown, pixel for pixel.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>

#include "PlotCanvas.h"
#include "Raster.h"

class ScaledCanvas : public PlotCanvas {
public:
    explicit ScaledCanvas(qreal ratio);

    const QImage& Image() const { return image_; }
    qreal Ratio() const { return ratio_; }

    void Rectangle(int left, int top, int right, int bottom) override;
    void SetPenColor(TColor color) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetPixel(int x, int y, TColor color) override;
    void TextOut(int x, int y, std::string_view text) override;

    // The side of a point, in device pixels.
    int PointSize() const { return pointSize_; }

private:
    // The device pixel that stands for the middle of a raster pixel.
    int Middle(int pixel) const;

    qreal ratio_;
    int pointSize_;
    QImage image_;
    QColor pen_ = Qt::black;
    QPoint at_;
};

// Hands every drawing call to two canvases: the raster (what exports and
// copies use) and the picture the screen shows.
class TeeCanvas : public PlotCanvas {
public:
    TeeCanvas(PlotCanvas& first, PlotCanvas& second) : first_(first), second_(second) {}

    void Rectangle(int left, int top, int right, int bottom) override {
        first_.Rectangle(left, top, right, bottom);
        second_.Rectangle(left, top, right, bottom);
    }
    void SetPenColor(TColor color) override {
        first_.SetPenColor(color);
        second_.SetPenColor(color);
    }
    void MoveTo(int x, int y) override {
        first_.MoveTo(x, y);
        second_.MoveTo(x, y);
    }
    void LineTo(int x, int y) override {
        first_.LineTo(x, y);
        second_.LineTo(x, y);
    }
    void SetPixel(int x, int y, TColor color) override {
        first_.SetPixel(x, y, color);
        second_.SetPixel(x, y, color);
    }
    void TextOut(int x, int y, std::string_view text) override {
        first_.TextOut(x, y, text);
        second_.TextOut(x, y, text);
    }

private:
    PlotCanvas& first_;
    PlotCanvas& second_;
};

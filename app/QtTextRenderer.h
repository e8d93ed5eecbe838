// Text rendering on the raster with Qt: the window's font (MS Sans Serif
// where the system has it, else its sans-serif), 11 pixels high, black on a
// white cell, without antialiasing so the plot keeps its three colours.
// Needs a QGuiApplication.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include "Raster.h"

QFont PlotFont();

class QtTextRenderer : public TextRenderer {
public:
    void Render(Raster& raster, int x, int y, std::string_view text) override;
};

// A view of the raster's pixels as an image; valid while the raster lives.
QImage RasterImage(Raster& raster);

// Writes the raster as a PNG file, replacing the file only once the whole
// image is written. On failure returns false with the reason in `error`.
bool SaveRasterPng(Raster& raster, const QString& path, QString& error);

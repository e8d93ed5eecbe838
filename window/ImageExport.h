// The plot's raster as a Qt image: for painting it and for writing it as PNG.
#pragma once

#include <QImage>
#include <QString>

#include "Raster.h"

// A view of the raster's pixels as an image; valid while the raster lives.
QImage RasterImage(Raster& raster);

// Writes the raster as a PNG file, replacing the file only once the whole
// image is written. On failure returns false with the reason in `error`.
bool SaveRasterPng(Raster& raster, const QString& path, QString& error);

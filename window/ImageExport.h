// The plot's raster as a Qt image: for painting it and for writing it as PNG.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include "Raster.h"

// A view of the raster's pixels as an image; valid while the raster lives.
QImage RasterImage(Raster& raster);

// The image formats Qt can write here, lower case and sorted ("bmp", "png"...).
QStringList WritableImageFormats();

// The raster encoded in one of those formats.
bool EncodeRaster(Raster& raster, const QString& format, QByteArray& bytes, QString& error);

// Writes bytes to the file at path, replacing it only once all of them are
// written; on failure the old file stays and `error` says why.
bool SaveBytes(const QString& path, const QByteArray& bytes, QString& error);

// Writes the raster as a PNG file, as SaveBytes does.
bool SaveRasterPng(Raster& raster, const QString& path, QString& error);

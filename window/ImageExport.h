// The plot's raster as a Qt image: for painting it and for writing it in the
// format its file name asks for, the same for --plot and the window.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include "Raster.h"

// A view of the raster's pixels as an image; valid while the raster lives.
QImage RasterImage(Raster& raster);

// The image formats Qt can write here, lower case and sorted ("bmp", "png"...).
QStringList WritableImageFormats();

// The format a file name asks for: its extension's, lower case, and PNG for
// a name without one (and for an empty name, which stands for standard
// output). Not writable, with the reason, when Qt cannot write that format.
struct ImageFormat {
    QString name;
    bool writable = false;
    QString problem;  // `no image format for ".xyz" (supported: bmp, ...)`
};
ImageFormat ImageFormatFor(const QString& fileName);

// The raster encoded in one of those formats.
bool EncodeRaster(Raster& raster, const QString& format, QByteArray& bytes, QString& error);

// Writes bytes to the file at path through WriteFile, the program's one
// write routine; on failure the old file stays and `error` says why.
bool SaveBytes(const QString& path, const QByteArray& bytes, QString& error);

// Writes the raster to the file at path in the format its name asks for, as
// SaveBytes does.
bool SaveRasterImage(Raster& raster, const QString& path, QString& error);

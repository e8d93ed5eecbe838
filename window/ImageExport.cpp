#include "ImageExport.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>

QImage RasterImage(Raster& raster) {
    return QImage(reinterpret_cast<uchar*>(raster.Data()), Raster::Width, Raster::Height,
                  Raster::Width * 4, QImage::Format_RGB32);
}

QStringList WritableImageFormats() {
    QStringList formats;
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        formats.push_back(QString::fromLatin1(format).toLower());
    formats.removeDuplicates();
    formats.sort();
    return formats;
}

bool EncodeRaster(Raster& raster, const QString& format, QByteArray& bytes, QString& error) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format.toLatin1());
    if (writer.write(RasterImage(raster))) return true;
    error = writer.errorString();
    return false;
}

// Every write, the flush and the commit are checked, and any failure cancels
// the save: the file that was there stays as it was.
bool SaveBytes(const QString& path, const QByteArray& bytes, QString& error) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
        file.commit())
        return true;
    error = file.errorString();
    file.cancelWriting();
    return false;
}

bool SaveRasterPng(Raster& raster, const QString& path, QString& error) {
    QByteArray bytes;
    return EncodeRaster(raster, QStringLiteral("png"), bytes, error) &&
           SaveBytes(path, bytes, error);
}

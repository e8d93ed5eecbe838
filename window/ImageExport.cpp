#include "ImageExport.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <string>

#include "TextFile.h"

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

bool SaveBytes(const QString& path, const QByteArray& bytes, QString& error) {
    std::string reason;
    if (WriteFileAtomically(
            QFile::encodeName(path).toStdString(),
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), reason))
        return true;
    error = QString::fromLocal8Bit(reason.c_str());
    return false;
}

bool SaveRasterPng(Raster& raster, const QString& path, QString& error) {
    QByteArray bytes;
    return EncodeRaster(raster, QStringLiteral("png"), bytes, error) &&
           SaveBytes(path, bytes, error);
}

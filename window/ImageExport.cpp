/*
 * Turns the raster into image-file bytes and puts them on disk. SaveRasterImage takes the format
 * from the path, encodes into memory and only then hands the bytes to SaveBytes, so a failed
 * encoding never reaches the file. A step that fails leaves its reason in the caller's error
 * string and ends the chain.
 */
#include "ImageExport.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <string>

#include "WriteFile.h"

QImage RasterImage(Raster& raster) {
    // No pixels are copied. A row is Width * 4 bytes, four to a pixel, with no padding between
    // rows.
    return QImage(reinterpret_cast<uchar*>(raster.Data()), Raster::Width, Raster::Height,
                  Raster::Width * 4, QImage::Format_RGB32);
}

QStringList WritableImageFormats() {
    QStringList formats;
    for (const QByteArray& format : QImageWriter::supportedImageFormats())
        formats.push_back(QString::fromLatin1(format).toLower());
    // Lower-casing comes first, so that names differing only in case fall together here.
    formats.removeDuplicates();
    formats.sort();
    return formats;
}

ImageFormat ImageFormatFor(const QString& fileName) {
    // Only the part after the last dot counts: "a.b.PNG" gives "png".
    const QString suffix = fileName.isEmpty() ? QString() : QFileInfo(fileName).suffix().toLower();
    ImageFormat format;
    format.name = suffix.isEmpty() ? QStringLiteral("png") : suffix;
    const QStringList writable = WritableImageFormats();
    format.writable = writable.contains(format.name);
    if (!format.writable)
        format.problem = QStringLiteral("no image format for \".%1\" (supported: %2)")
                             .arg(suffix, writable.join(QStringLiteral(", ")));
    return format;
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
    if (WriteFile(QFile::encodeName(path).toStdString(),
                  std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                  reason))
        return true;
    error = QString::fromLocal8Bit(reason.c_str());
    return false;
}

bool SaveRasterImage(Raster& raster, const QString& path, QString& error) {
    const ImageFormat format = ImageFormatFor(path);
    if (!format.writable) {
        error = format.problem;
        return false;
    }
    QByteArray bytes;
    return EncodeRaster(raster, format.name, bytes, error) && SaveBytes(path, bytes, error);
}

#include "ImageExport.h"

#include <QSaveFile>

QImage RasterImage(Raster& raster) {
    return QImage(reinterpret_cast<uchar*>(raster.Data()), Raster::Width, Raster::Height,
                  Raster::Width * 4, QImage::Format_RGB32);
}

bool SaveRasterPng(Raster& raster, const QString& path, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    if (!RasterImage(raster).save(&file, "PNG")) {
        error = file.errorString().isEmpty() ? QStringLiteral("cannot encode the image")
                                             : file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

#include "MemoFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <new>

#include "ImageExport.h"
#include "TextFile.h"

MemoFiles::MemoFiles(QWidget* window) : window_(window), dialogs_(MakeQtDialogs()) {}

QString MemoFiles::PathOf(const TMemo* memo) const {
    const auto found = paths_.find(memo);
    return found == paths_.end() ? QString() : found->second;
}

void MemoFiles::Open(TMemo* memo) {
    const QString path =
        dialogs_->OpenFileName(window_, QCoreApplication::translate("Files", "Open"));
    if (!path.isEmpty()) OpenPath(memo, path);
}

bool MemoFiles::OpenPath(TMemo* memo, const QString& path) {
    if (!MayReplace(memo)) return false;
    std::string bytes, error;
    const ReadRules rules{true, kLargestMemoFile};
    bool opened = false;
    try {
        opened = ReadTextFile(QFile::encodeName(path).toStdString(), bytes, error, rules);
        if (opened) {
            memo->ReplaceText(
                QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
            memo->moveCursor(QTextCursor::Start);  // a file opens at its top, as in an editor
            memo->document()->setModified(false);
            paths_[memo] = path;
            if (FilesChanged) FilesChanged();
        }
    } catch (const std::bad_alloc&) {
        opened = false;
        error = "the file is too large for the memory available";
    }
    if (!opened)
        dialogs_->ShowError(window_, QCoreApplication::translate("Files", "Cannot open %1: %2")
                                         .arg(QDir::toNativeSeparators(path),
                                              QString::fromLocal8Bit(error.c_str())));
    return opened;
}

bool MemoFiles::Save(TMemo* memo, bool askName) {
    QString path = PathOf(memo);
    if (path.isEmpty() || askName) {
        path = dialogs_->SaveFileName(window_, QCoreApplication::translate("Files", "Save as"),
                                      path, TextFileFilter());
        if (path.isEmpty()) return false;
    }
    if (!Write(memo, path)) return false;
    memo->document()->setModified(false);
    paths_[memo] = path;
    if (FilesChanged) FilesChanged();
    return true;
}

// SaveBytes checks every write and the commit: on any failure the file that
// was there stays as it was.
bool MemoFiles::Write(TMemo* memo, const QString& path) {
    QString error;
    if (SaveBytes(path, memo->Text().toUtf8(), error)) return true;
    dialogs_->ShowError(window_, QCoreApplication::translate("Files", "Cannot save %1: %2")
                                     .arg(QDir::toNativeSeparators(path), error));
    return false;
}

bool MemoFiles::SaveImage(Raster& raster) {
    const QString path = dialogs_->SaveFileName(
        window_, QCoreApplication::translate("Files", "Save image as"), QStringLiteral("plot.png"),
        QCoreApplication::translate("Files", "PNG images (*.png);;All files (*)"));
    if (path.isEmpty()) return false;
    QString error;
    if (SaveRasterImage(raster, path, error)) return true;
    dialogs_->ShowError(window_, QCoreApplication::translate("Files", "Cannot save %1: %2")
                                     .arg(QDir::toNativeSeparators(path), error));
    return false;
}

bool MemoFiles::SaveGraph(const GraphFigure& graph) {
    const QString path = dialogs_->SaveFileName(
        window_, QCoreApplication::translate("Files", "Save graph as"), QStringLiteral("graph.svg"),
        QCoreApplication::translate(
            "Files",
            "SVG drawings (*.svg);;PDF documents (*.pdf);;PNG images (*.png);;All files (*)"));
    if (path.isEmpty()) return false;
    ImageFormat format = GraphFormatFor(path);
    if (QFileInfo(path).suffix().isEmpty()) format = {QStringLiteral("png"), true, {}};
    QByteArray bytes;
    QString error = format.problem;
    if (format.writable && EncodeGraph(graph, format.name, bytes, error) &&
        SaveBytes(path, bytes, error))
        return true;
    dialogs_->ShowError(window_, QCoreApplication::translate("Files", "Cannot save %1: %2")
                                     .arg(QDir::toNativeSeparators(path), error));
    return false;
}

bool MemoFiles::SaveTable(const std::string& csv) {
    const QString path = dialogs_->SaveFileName(
        window_, QCoreApplication::translate("Files", "Save table as"), QStringLiteral("table.csv"),
        QCoreApplication::translate("Files", "CSV tables (*.csv);;All files (*)"));
    if (path.isEmpty()) return false;
    QString error;
    if (SaveBytes(path, QByteArray::fromStdString(csv), error)) return true;
    dialogs_->ShowError(window_, QCoreApplication::translate("Files", "Cannot save %1: %2")
                                     .arg(QDir::toNativeSeparators(path), error));
    return false;
}

// Only text that came from a file, or went to one, is offered: the default
// start text never asks.
bool MemoFiles::MayReplace(TMemo* memo) {
    const QString path = PathOf(memo);
    if (path.isEmpty() || !memo->document()->isModified()) return true;
    switch (dialogs_->AskToSave(window_, QFileInfo(path).fileName())) {
        case Dialogs::SaveChoice::Save: return Save(memo, false);
        case Dialogs::SaveChoice::Discard: return true;
        case Dialogs::SaveChoice::Cancel: return false;
    }
    return false;
}

bool MemoFiles::MayClose(const std::vector<Closing>& memos) {
    QSettings settings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly"));
    const QString askKey = QStringLiteral("closing/askToSave");
    for (const Closing& closing : memos) {
        const QString path = PathOf(closing.memo);
        const bool unsaved = path.isEmpty() ? closing.memo->Text() != closing.startText
                                            : closing.memo->document()->isModified();
        if (!unsaved || !settings.value(askKey, true).toBool()) continue;
        bool dontAskAgain = false;
        const QString what = path.isEmpty() ? closing.name : QFileInfo(path).fileName();
        const Dialogs::SaveChoice choice = dialogs_->AskToSave(window_, what, &dontAskAgain);
        if (dontAskAgain && choice != Dialogs::SaveChoice::Cancel) settings.setValue(askKey, false);
        if (choice == Dialogs::SaveChoice::Cancel) return false;
        if (choice == Dialogs::SaveChoice::Save && !Save(closing.memo, path.isEmpty()))
            return false;
    }
    return true;
}

/*
 * Moves text, plots, graphs and tables between the window and files, and keeps for each memo its
 * path, the stamp of its file and its role in the save dialog. The maps are keyed by the memo's
 * address, and a memo without an entry reads as one with no file. Opening passes through
 * MayReplace, then reads; saving passes through MayWriteOver, then Write. Both end by clearing the
 * document's modified flag and calling Remember, which takes a fresh stamp for the next save to
 * compare with. Paths come from the dialogs, where an empty one means the user cancelled.
 */
#include "MemoFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <new>

#include "ImageExport.h"
#include "RecentFiles.h"
#include "TextFile.h"
#include "UserSettings.h"

MemoFiles::MemoFiles(QWidget* window) : window_(window), dialogs_(MakeQtDialogs()) {}

QString MemoFiles::PathOf(const TMemo* memo) const {
    // A lookup with find adds no entry for an unknown memo, which operator[] would do and a const
    // method could not.
    const auto found = paths_.find(memo);
    return found == paths_.end() ? QString() : found->second;
}

FileStamp MemoFiles::StampOf(const TMemo* memo) const {
    const auto found = stamps_.find(memo);
    return found == stamps_.end() ? FileStamp{} : found->second;
}

void MemoFiles::SetRole(const TMemo* memo, const QString& saveTitle, const QString& suggestedName) {
    roles_[memo] = {saveTitle, suggestedName};
}

void MemoFiles::Adopt(TMemo* memo, const QString& path, const FileStamp& stamp) {
    paths_[memo] = path;
    // The given stamp is kept even when the file now has another: MayWriteOver needs that
    // difference to ask at the next save. Taking the current stamp here would hide the change.
    stamps_[memo] = stamp;
    if (StampOfFile(QFile::encodeName(path).toStdString()) != stamp)
        memo->document()->setModified(true);
    if (FilesChanged) FilesChanged();
}

// The settings are written only when a file has gone: the menu asks at
// every right-click.
QStringList MemoFiles::RecentFiles() {
    const QStringList stored = user_settings::RecentFiles();
    std::vector<std::string> list;
    for (const QString& path : stored) list.push_back(path.toStdString());
    list = WithoutMissingFiles(list, [](const std::string& path) {
        return QFileInfo::exists(QString::fromStdString(path));
    });
    QStringList files;
    for (const std::string& path : list) files << QString::fromStdString(path);
    // Compared in order as well as content, so an unchanged list causes no write.
    if (files != stored) user_settings::SetRecentFiles(files);
    return files;
}

// A file opened or saved: its stamp, its folder for the next dialog, and
// the first place in the recent files.
void MemoFiles::Remember(const TMemo* memo, const QString& path) {
    paths_[memo] = path;
    // The stamp is taken from the disk at this moment, so this must run after the read or write it
    // records.
    stamps_[memo] = StampOfFile(QFile::encodeName(path).toStdString());
    // The memo keeps the path as it was given, while the recent files get the absolute one, which
    // still holds when the program starts in another folder.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    user_settings::SetLastFolder(QFileInfo(absolute).absolutePath());
    std::vector<std::string> list;
    for (const QString& file : user_settings::RecentFiles()) list.push_back(file.toStdString());
    QStringList files;
    for (const std::string& file : WithRecentFile(list, absolute.toStdString()))
        files << QString::fromStdString(file);
    user_settings::SetRecentFiles(files);
    if (FilesChanged) FilesChanged();
}

// The memo's own file comes first, then its role's name in the last folder: "/work" and
// "sheet.txt" give "/work/sheet.txt". A memo with neither gets an empty proposal.
QString MemoFiles::SuggestedPath(const TMemo* memo) const {
    const QString path = PathOf(memo);
    if (!path.isEmpty()) return path;
    const auto role = roles_.find(memo);
    if (role == roles_.end()) return {};
    return QDir(user_settings::LastFolder()).filePath(role->second.suggestedName);
}

void MemoFiles::Open(TMemo* memo) {
    const QString path =
        dialogs_->OpenFileName(window_, QCoreApplication::translate("Files", "Open"));
    if (!path.isEmpty()) OpenPath(memo, path);
}

bool MemoFiles::OpenPath(TMemo* memo, const QString& path) {
    // Asked before anything is read. A refusal, or a save that fails here, leaves the memo alone
    // and shows no message about opening.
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
            // Replacing the text marks the document as changed, so the flag is cleared only
            // afterwards.
            memo->document()->setModified(false);
            Remember(memo, path);
        }
    } catch (const std::bad_alloc&) {
        // Memory can run out after the read has succeeded, while the text is converted or put in
        // the memo. The flag is then already true and has to be taken back for the error to show.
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
        const auto role = roles_.find(memo);
        const QString title = role == roles_.end() ? QCoreApplication::translate("Files", "Save as")
                                                   : role->second.saveTitle;
        path = dialogs_->SaveFileName(window_, title, SuggestedPath(memo), TextFileFilter());
        // Cancelling the name leaves the memo's path, stamp and modified flag as they were.
        if (path.isEmpty()) return false;
    }
    // The question comes before the write, and a refusal skips the write. Either way out leaves
    // the memo marked as changed.
    if (!MayWriteOver(memo, path) || !Write(memo, path)) return false;
    memo->document()->setModified(false);
    // Without the new stamp, the next save would take this very write for a change made by someone
    // else.
    Remember(memo, path);
    return true;
}

// The memo's own file changed by someone else since the memo read or wrote
// it is not written over without asking.
bool MemoFiles::MayWriteOver(const TMemo* memo, const QString& path) {
    // A stamp belongs to the remembered path only, so for another name there is nothing to
    // compare.
    if (path != PathOf(memo)) return true;
    const FileStamp now = StampOfFile(QFile::encodeName(path).toStdString());
    // A negative size or an unchanged stamp lets the write go ahead without a question.
    if (now.size < 0 || now == StampOf(memo)) return true;
    return dialogs_->AskToOverwrite(window_, QFileInfo(path).fileName());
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
    // The format follows the name typed, not the filter chosen in the dialog: "plot.bmp" asks for
    // BMP.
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
    // A name without an extension is settled here, whatever GraphFormatFor said: "graph" is
    // written as PNG, under just that name.
    if (QFileInfo(path).suffix().isEmpty()) format = {QStringLiteral("png"), true, {}};
    QByteArray bytes;
    // Starting from the format's problem gives the message its reason when the format is not
    // writable and EncodeGraph is never called.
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
    // The bytes go out as they were given; the extension changes nothing here.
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
        // The path is known here, so no name is asked for. A failed save, or a refusal to
        // overwrite, returns false and so stops the replacement too.
        case Dialogs::SaveChoice::Save: return Save(memo, false);
        case Dialogs::SaveChoice::Discard: return true;
        case Dialogs::SaveChoice::Cancel: return false;
    }
    return false;
}

bool MemoFiles::MayClose(const std::vector<Closing>& memos) {
    if (!user_settings::AskToSaveOnClose()) return true;
    std::vector<const Closing*> unsaved;
    QStringList names;
    for (const Closing& closing : memos) {
        const QString path = PathOf(closing.memo);
        // Without a file the texts themselves are compared, so typing something and deleting it
        // again does not count as work. With a file the modified flag decides, which Adopt also
        // sets for a file that changed on disk.
        const bool changed = path.isEmpty() ? closing.memo->Text() != closing.startText
                                            : closing.memo->document()->isModified();
        if (!changed) continue;
        // The pointers lead into the caller's vector, which stays in place during this call.
        unsaved.push_back(&closing);
        names << (path.isEmpty() ? closing.name : QFileInfo(path).fileName());
    }
    if (unsaved.empty()) return true;
    // The prompt goes in with the present settings and comes back with the user's answers, which
    // are read below.
    Dialogs::ClosePrompt prompt{false, user_settings::ReopenAtStart()};
    const Dialogs::SaveChoice choice = dialogs_->AskToClose(window_, names, prompt);
    // Leaving before the settings are stored means that a cancelled close changes none of them.
    if (choice == Dialogs::SaveChoice::Cancel) return false;
    if (prompt.dontAskAgain) user_settings::SetAskToSaveOnClose(false);
    user_settings::SetReopenAtStart(prompt.reopenAtStart);
    if (choice == Dialogs::SaveChoice::Discard) return true;
    // The first save that fails or is cancelled keeps the window open; memos saved before it stay
    // saved. A memo without a file is asked for a name.
    for (const Closing* closing : unsaved)
        if (!Save(closing->memo, PathOf(closing->memo).isEmpty())) return false;
    return true;
}

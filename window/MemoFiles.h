// Files in and out of the window: each input memo remembers the file its text
// came from or was last saved to, and whether it has changed since. The
// files are the plain UTF-8 text that the command line reads.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "Dialogs.h"
#include "GraphExport.h"
#include "Raster.h"
#include "SessionFile.h"
#include "TMemo.h"

class MemoFiles {
public:
    explicit MemoFiles(QWidget* window);

    // Replaces the dialogs (the tests answer them).
    void SetDialogs(std::unique_ptr<Dialogs> dialogs) { dialogs_ = std::move(dialogs); }
    Dialogs& Ask() { return *dialogs_; }

    // Asks for a file and opens it into the memo.
    void Open(TMemo* memo);
    // Opens the file into the memo as one step Undo takes back. A file that
    // cannot be read is reported and the memo keeps its text. A memo whose
    // own file has changed is offered for saving first.
    bool OpenPath(TMemo* memo, const QString& path);
    // Saves the memo's text to its file, asking for a name when it has none
    // or when `askName`. False when cancelled or failed (failure reported).
    bool Save(TMemo* memo, bool askName);
    // Asks for a name and writes the raster there, in the format the name's
    // extension asks for (PNG without one), as --plot does.
    bool SaveImage(Raster& raster);
    // Asks for a name and writes the graph there: SVG, PDF, or an image
    // format, as the name's extension asks (PNG without one).
    bool SaveGraph(const GraphFigure& graph);
    // Asks for a file name and writes a table of values there as CSV.
    bool SaveTable(const std::string& csv);
    // A memo, what the close prompt calls it when it has no file, and the
    // text it started with, which never asks.
    struct Closing {
        TMemo* memo;
        QString name;
        QString startText;
    };
    // Offers the memos with work in no file for saving, in one question:
    // text changed since its file was opened or saved, or, without a file,
    // text other than the start text. False when the user cancelled or a
    // save failed, and the window should stay. "Don't ask again" is kept in
    // the user's settings, and from then on closing asks nothing; the
    // question also holds the "Reopen the last session at start" option.
    bool MayClose(const std::vector<Closing>& memos);

    // The memo's file, or empty when its text came from no file.
    QString PathOf(const TMemo* memo) const;
    // What the memo's file was when the memo last read or wrote it.
    FileStamp StampOf(const TMemo* memo) const;
    // What the save dialog's title calls the memo ("Save the sheet as") and
    // the name it proposes, in the last folder used, when it has no file.
    void SetRole(const TMemo* memo, const QString& saveTitle, const QString& suggestedName);
    // Takes `path` as the memo's file, as the memo last knew it (`stamp`):
    // a restored session's. A file that has changed since marks the memo
    // changed, and its next Save asks before writing over it.
    void Adopt(TMemo* memo, const QString& path, const FileStamp& stamp);
    // The files opened and saved lately, newest first, those gone removed.
    QStringList RecentFiles();

    // Called whenever a memo's file changes (opened, saved under a name).
    std::function<void()> FilesChanged;

private:
    struct Role {
        QString saveTitle;
        QString suggestedName;
    };
    bool MayReplace(TMemo* memo);
    bool Write(TMemo* memo, const QString& path);
    bool MayWriteOver(const TMemo* memo, const QString& path);
    QString SuggestedPath(const TMemo* memo) const;
    void Remember(const TMemo* memo, const QString& path);

    QWidget* window_;
    std::unique_ptr<Dialogs> dialogs_;
    std::map<const TMemo*, QString> paths_;
    std::map<const TMemo*, FileStamp> stamps_;
    std::map<const TMemo*, Role> roles_;
};

// What the window remembers for its user between runs, in Qt's settings
// (~/.config/Tessaly/Tessaly.conf): one place for the keys.
#pragma once

#include <QString>
#include <QStringList>

namespace user_settings {
// Whether closing asks about unsaved work ("Don't ask again" turns it off).
bool AskToSaveOnClose();
void SetAskToSaveOnClose(bool ask);
// Whether a start after a clean quit reopens the last session; off at first.
bool ReopenAtStart();
void SetReopenAtStart(bool reopen);
// The folder of the last file opened or saved; the home folder at first.
QString LastFolder();
void SetLastFolder(const QString& folder);
// The memos' recent files, newest first.
QStringList RecentFiles();
void SetRecentFiles(const QStringList& files);
}  // namespace user_settings

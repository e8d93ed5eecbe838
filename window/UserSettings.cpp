/*
 * Each getter and setter pair shares one key string, so both must change together or saved values
 * are lost.
 */
#include "UserSettings.h"

#include <QDir>
#include <QSettings>

namespace user_settings {
namespace {
// Built anew per call: QSettings objects with the same names share pending changes within the
// process, so a getter sees a preceding setter's value at once.
QSettings Settings() {
    return QSettings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly"));
}
}  // namespace

bool AskToSaveOnClose() {
    return Settings().value(QStringLiteral("closing/askToSave"), true).toBool();
}
void SetAskToSaveOnClose(bool ask) {
    Settings().setValue(QStringLiteral("closing/askToSave"), ask);
}
bool ReopenAtStart() {
    return Settings().value(QStringLiteral("session/reopenAtStart"), false).toBool();
}
void SetReopenAtStart(bool reopen) {
    Settings().setValue(QStringLiteral("session/reopenAtStart"), reopen);
}
QString LastFolder() {
    return Settings().value(QStringLiteral("files/lastFolder"), QDir::homePath()).toString();
}
void SetLastFolder(const QString& folder) {
    Settings().setValue(QStringLiteral("files/lastFolder"), folder);
}
QStringList RecentFiles() {
    // Without a stored list, value() gives an invalid QVariant, which toStringList() turns into an
    // empty list.
    return Settings().value(QStringLiteral("files/recent")).toStringList();
}
void SetRecentFiles(const QStringList& files) {
    Settings().setValue(QStringLiteral("files/recent"), files);
}
}  // namespace user_settings

#include "SessionKeeper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QScrollBar>
#include <QTextCursor>
#include <cstdio>
#include <ctime>

#include "GraphScale.h"
#include "UserSettings.h"

namespace {
constexpr int kLongestUnwrittenMs = 1000;
// Above this many characters, a memo's copy waits for a pause of typing this
// long. The wait and the write after it stay within kLargeMemoLossMs of
// typing, with a margin for a write slower than the last: the wait is at
// most kLongestWaitMs, less the time the last write took.
constexpr int kLargeMemo = 1 << 20;
constexpr int kPauseMs = 150;
constexpr int kLargeMemoLossMs = 3000;
constexpr int kLongestWaitMs = 2000;
constexpr int kWriteMarginMs = 500;

// A memo as the snapshot holds it: the document's characters, one copy,
// made the memo's text and UTF-8 on the writer's thread.
struct MemoCopy {
    QString documentText;
    QString path;
    bool modified = false;
    FileStamp stamp;
    std::int64_t caret = 0;
    std::int64_t anchor = 0;
    std::int64_t scroll = 0;

    MemoState State() const {
        return {TMemo::TextOfDocument(documentText).toStdString(),
                QFile::encodeName(path).toStdString(),
                modified,
                stamp,
                caret,
                anchor,
                scroll};
    }
};

MemoCopy CopyOf(const TMemo* memo, const MemoFiles& files, QString documentText) {
    const QTextCursor cursor = memo->textCursor();
    return {std::move(documentText),
            files.PathOf(memo),
            memo->document()->isModified(),
            files.StampOf(memo),
            cursor.position(),
            cursor.anchor(),
            memo->verticalScrollBar()->value()};
}

// "HH:MM" of a saved time, or empty for one no clock shows (a damaged or
// hand-made session's).
QString ClockTime(std::int64_t savedAt) {
    const QDateTime time = QDateTime::fromSecsSinceEpoch(savedAt);
    return time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString();
}

// Why the folder was refused, in the user's language; other failures as
// the store gives them.
QString RefusalText(FolderRefusal refusal, const std::string& folder, const std::string& error) {
    const QString path = QString::fromStdString(folder);
    switch (refusal) {
        case FolderRefusal::Link:
            return QCoreApplication::translate("Window", "%1 is a symbolic link").arg(path);
        case FolderRefusal::NotAFolder:
            return QCoreApplication::translate("Window", "%1 is not a folder").arg(path);
        case FolderRefusal::OtherOwner:
            return QCoreApplication::translate("Window", "%1 belongs to another user").arg(path);
        case FolderRefusal::OthersMayWrite:
            return QCoreApplication::translate("Window", "%1 can be written by other users")
                .arg(path);
        case FolderRefusal::None: break;
    }
    return QString::fromStdString(error);
}

int Clamped(std::int64_t position, int largest) {
    return static_cast<int>(std::clamp<std::int64_t>(position, 0, largest));
}
}  // namespace

SessionKeeper::SessionKeeper(Parts parts, const std::string& folder, QObject* parent)
    : QObject(parent), parts_(std::move(parts)), store_(folder) {
    std::string error;
    if (!store_.Start(error)) {
        std::fprintf(stderr, "tessaly: the session is not kept: %s\n", error.c_str());
        if (parts_.notify)
            parts_.notify(
                QCoreApplication::translate("Window", "The session is not kept in this window: %1.")
                    .arg(RefusalText(store_.Refusal(), folder, error)),
                true);
        return;
    }
    // The writer tells from its thread; the window hears on its own.
    writer_ = std::make_unique<SessionWriter>(
        store_.OwnSessionPath(), [this](const std::string& failure) {
            QMetaObject::invokeMethod(
                this, [this, failure = QString::fromStdString(failure)] { WriteOutcome(failure); },
                Qt::QueuedConnection);
        });
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { WriteWhenIdle(); });
    for (TMemo* memo : {parts_.sheet, parts_.curves})
        connect(memo, &QPlainTextEdit::textChanged, this, [this] { Changed(); });
}

// The writer's thread ends before the object it tells.
SessionKeeper::~SessionKeeper() {
    writer_.reset();
}

void SessionKeeper::WriteOutcome(const QString& error) {
    if (sinceSubmit_.isValid()) lastWriteMs_ = sinceSubmit_.elapsed();
    if (error == failing_ || !parts_.notify) {
        failing_ = error;
        return;
    }
    const QString where = QString::fromStdString(store_.OwnSessionPath());
    if (!error.isEmpty() && failing_.isEmpty())
        parts_.notify(QCoreApplication::translate("Window",
                                                  "The session could not be written to %1: %2. "
                                                  "What you type is not kept; the next change "
                                                  "tries again.")
                          .arg(where, error),
                      true);
    else if (error.isEmpty())
        parts_.notify(
            QCoreApplication::translate("Window", "The session is written again to %1.").arg(where),
            false);
    failing_ = error;
}

// The first change after a write starts the clock; later ones ride on it,
// so a steady typist's work is written every second, not only at a pause.
void SessionKeeper::Changed() {
    if (writer_ == nullptr) return;
    sinceChange_.start();
    if (timer_.isActive()) return;
    sinceFirstChange_.start();
    timer_.start(kLongestUnwrittenMs);
}

// A large memo is copied in a pause of typing, so that the copy delays no
// keystroke; small ones at once.
void SessionKeeper::WriteWhenIdle() {
    const bool large = std::max(parts_.sheet->document()->characterCount(),
                                parts_.curves->document()->characterCount()) > kLargeMemo;
    const qint64 longestWait = std::clamp<qint64>(kLargeMemoLossMs - kWriteMarginMs - lastWriteMs_,
                                                  kPauseMs, kLongestWaitMs);
    if (large && sinceChange_.elapsed() < kPauseMs && sinceFirstChange_.elapsed() < longestWait) {
        timer_.start(kPauseMs);
        return;
    }
    SubmitSnapshot();
}

QString SessionKeeper::DocumentTextOf(const TMemo* memo) {
    CopiedText& copy = copies_[memo];
    const int revision = memo->document()->revision();
    if (copy.revision != revision) copy = {revision, memo->DocumentText()};
    return copy.text;
}

void SessionKeeper::SubmitSnapshot() {
    try {
        writer_->Submit(TakeSnapshot(false));
        sinceSubmit_.start();
    } catch (...) {  // no memory for a snapshot: the next change tries again
    }
}

SessionWriter::Snapshot SessionKeeper::TakeSnapshot(bool cleanQuit) {
    GraphState graph;
    if (const GraphView* view = parts_.openGraph ? parts_.openGraph() : nullptr)
        graph = {view->isVisible(), view->Range(), view->State().style.piTicks};
    return [sheet = CopyOf(parts_.sheet, *parts_.files, DocumentTextOf(parts_.sheet)),
            curves = CopyOf(parts_.curves, *parts_.files, DocumentTextOf(parts_.curves)), graph,
            cleanQuit] {
        return Session{static_cast<std::int64_t>(std::time(nullptr)), cleanQuit, sheet.State(),
                       curves.State(), graph};
    };
}

void SessionKeeper::WriteOnQuit() {
    if (writer_ == nullptr) return;
    timer_.stop();
    std::string error;
    try {
        if (!writer_->WriteNow(TakeSnapshot(true)(), error))
            std::fprintf(stderr, "tessaly: the session was not written: %s\n", error.c_str());
    } catch (...) {
    }
}

void SessionKeeper::Flush() {
    if (writer_ == nullptr) return;
    if (timer_.isActive()) {
        timer_.stop();
        SubmitSnapshot();
    }
    writer_->Flush();
}

void SessionKeeper::OfferBack() {
    if (writer_ == nullptr) return;
    FoundSessions found = store_.FindOrphans();
    Dialogs& ask = parts_.files->Ask();
    QWidget* window = parts_.sheet->window();
    for (const std::string& problem : found.unreadable)
        ask.ShowError(window,
                      QCoreApplication::translate("Window",
                                                  "The last session could not be read, and was set "
                                                  "aside; the window starts afresh.\n%1")
                          .arg(QString::fromStdString(problem)));
    if (!found.newest) return;
    OrphanSession& orphan = *found.newest;
    const bool restore = orphan.session.cleanQuit
                             ? user_settings::ReopenAtStart()
                             : ask.AskToRestore(window, ClockTime(orphan.session.savedAt));
    if (!restore && !orphan.session.cleanQuit) {
        std::string error;
        if (!store_.Discard(orphan, error)) ask.ShowError(window, QString::fromStdString(error));
        return;
    }
    if (restore) {
        Restore(orphan.session);
        // Its work is in this window's own session before the old one goes.
        std::string error;
        const bool written = writer_->WriteNow(TakeSnapshot(false)(), error);
        WriteOutcome(QString::fromStdString(written ? std::string() : error));
        if (!written) return;
    }
    store_.Retire(orphan);
}

void SessionKeeper::Restore(const Session& session) {
    RestoreMemo(parts_.curves, session.curves);
    RestoreMemo(parts_.sheet, session.sheet);
    if (session.graph.open && parts_.showGraph) {
        GraphView* view = parts_.showGraph();
        view->Commands().logX->setChecked(session.graph.range.logX);
        view->Commands().logY->setChecked(session.graph.range.logY);
        view->Commands().piTicks->setChecked(session.graph.piTicks);
        if (DrawableRange(session.graph.range)) view->SetRange(session.graph.range);
        parts_.sheet->window()->activateWindow();
    }
    parts_.sheet->setFocus();
}

// The text comes back as an edit (the sheet's pass and the redraw follow,
// and Undo takes it back), then its file, caret and scroll position.
void SessionKeeper::RestoreMemo(TMemo* memo, const MemoState& state) {
    memo->ReplaceText(QString::fromStdString(state.text));
    memo->document()->setModified(state.modified);
    if (!state.path.empty())
        parts_.files->Adopt(memo, QFile::decodeName(state.path.c_str()), state.stamp);
    QTextCursor cursor(memo->document());
    const int last = memo->document()->characterCount() - 1;
    cursor.setPosition(Clamped(state.anchor, last));
    cursor.setPosition(Clamped(state.caret, last), QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    memo->verticalScrollBar()->setValue(
        Clamped(state.scroll, memo->verticalScrollBar()->maximum()));
}

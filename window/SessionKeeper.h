// Keeps the window's session on disk while it runs, and offers it back at
// the next start: written within a second of each change, made and written
// off the window's thread, so typing never waits for it. A kill loses at
// most the last second of typing. Copying a memo of megabytes out of its
// document takes tens of milliseconds, so that copy waits for a pause of
// typing (2 s at most, less when writes are slow, so that a kill loses
// less than 3 s), and a memo unchanged since the last copy is not copied
// again.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "GraphView.h"
#include "MemoFiles.h"
#include "SessionStore.h"
#include "TMemo.h"

class SessionKeeper : public QObject {
public:
    // What of the window the session holds and restores.
    struct Parts {
        TMemo* sheet;
        TMemo* curves;
        MemoFiles* files;
        std::function<GraphView*()> openGraph;  // the view when open, else null
        std::function<GraphView*()> showGraph;  // opens the view
        // Shows a message about the session that takes no focus: a problem,
        // or that writing works again.
        std::function<void(const QString& text, bool problem)> notify;
    };
    // Starts this window's own session in `folder`; a folder that cannot be
    // used is reported once in the window and on the standard error, and no
    // session is kept. A write that fails is reported once, until one works
    // again; each change tries again.
    SessionKeeper(Parts parts, const std::string& folder, QObject* parent);
    ~SessionKeeper() override;

    bool Keeping() const { return writer_ != nullptr; }
    // Looks for the work of windows that are gone: asks whether to restore
    // one left without a clean quit, reopens one left by a clean quit when
    // the option says so, and sets aside (with a message) any it cannot
    // read.
    void OfferBack();
    // A change: the session is written within a second.
    void Changed();
    // The clean quit's last write, on this thread.
    void WriteOnQuit();
    // Hands the writer a snapshot of the window now: the part of a write
    // that runs on the window's thread.
    void SubmitSnapshot();
    // Waits for the writes submitted (tests).
    void Flush();
    const std::string& OwnSessionPath() const { return store_.OwnSessionPath(); }

private:
    SessionWriter::Snapshot TakeSnapshot(bool cleanQuit);
    // After each write: says so when writing starts to fail or works again.
    void WriteOutcome(const QString& error);
    void WriteWhenIdle();
    // A memo's document text, copied again only when it has changed.
    QString DocumentTextOf(const TMemo* memo);
    void Restore(const Session& session);
    void RestoreMemo(TMemo* memo, const MemoState& state);

    Parts parts_;
    SessionStore store_;
    std::unique_ptr<SessionWriter> writer_;
    QTimer timer_;
    QElapsedTimer sinceChange_;       // since the last keystroke
    QElapsedTimer sinceFirstChange_;  // since the first change not written
    QElapsedTimer sinceSubmit_;       // since the last snapshot went to the writer
    qint64 lastWriteMs_ = 0;          // from its submission to its outcome
    struct CopiedText {
        int revision = -1;
        QString text;
    };
    std::map<const TMemo*, CopiedText> copies_;
    QString failing_;  // why the writes fail, since the last that worked
};

// Keeps the window's session on disk while it runs, and offers it back at
// the next start: written within a second of each change, made and written
// off the window's thread, so typing never waits for it. A kill loses at
// most the last second of typing.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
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
    };
    // Starts this window's own session in `folder`; a folder that cannot be
    // used is reported on the standard error, and no session is kept.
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
    // Waits for the writes submitted (tests).
    void Flush();
    const std::string& OwnSessionPath() const { return store_.OwnSessionPath(); }

private:
    void WriteSoon();
    SessionWriter::Snapshot TakeSnapshot(bool cleanQuit);
    void Restore(const Session& session);
    void RestoreMemo(TMemo* memo, const MemoState& state);

    Parts parts_;
    SessionStore store_;
    std::unique_ptr<SessionWriter> writer_;
    QTimer timer_;
};

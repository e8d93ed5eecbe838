// What a kill loses of steady typing beside a large memo. The window keeps
// its session in a folder of its own while a key comes every 100 ms at the
// end of a sheet of 8 or 16 MB; a thread reads each session that lands on
// the disk and notes how many of the keys it holds. A kill at any moment
// loses what was typed since the first key the session on the disk lacks:
// the worst of that over the run, and its median just before each write
// lands, are printed.
// Usage: session_loss [SECONDS]   (under QT_QPA_PLATFORM=offscreen)
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SessionFile.h"
#include "TextFile.h"
#include "Unit1.h"

namespace {
using Clock = std::chrono::steady_clock;

// A sheet of short lines, `megabytes` long: each keystroke's pass reads only
// the line typed in.
QString LargeSheet(int megabytes) {
    std::string text;
    for (int i = 0; text.size() < static_cast<std::size_t>(megabytes) * 1000000; ++i)
        text.append(1, 'v')
            .append(std::to_string(i))
            .append(1, '=')
            .append(std::to_string(i % 1000))
            .append(1, '\n');
    return QString::fromStdString(text.append("z="));
}

struct Landed {
    Clock::time_point at;
    std::size_t keys;  // how many of the typed keys the session holds
};

// Reads the session each time a new one is renamed into place.
class Watcher {
public:
    Watcher(std::string path, std::size_t before) : path_(std::move(path)), before_(before) {
        thread_ = std::thread([this] { Watch(); });
    }
    ~Watcher() {
        stop_ = true;
        thread_.join();
    }
    std::vector<Landed> Sessions() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return landed_;
    }

private:
    void Watch() {
        ino_t seen = 0;
        while (!stop_) {
            struct stat status {};
            if (::stat(path_.c_str(), &status) == 0 && status.st_ino != seen) {
                const Clock::time_point at = Clock::now();
                seen = status.st_ino;
                std::string bytes, error;
                Session session;
                if (ReadTextFile(path_, bytes, error, {true, 64 << 20}) &&
                    DecodeSession(bytes, session, error)) {
                    const std::lock_guard<std::mutex> lock(mutex_);
                    landed_.push_back({at, session.sheet.text.size() - before_});
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::string path_;
    std::size_t before_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<Landed> landed_;
    std::thread thread_;
};

void Measure(int megabytes, int seconds) {
    QTemporaryDir state;
    TForm1 form;
    form.show();
    const QString sheet = LargeSheet(megabytes);
    form.Memo1->setPlainText(sheet);
    form.Memo1->setFocus();
    form.Memo1->moveCursor(QTextCursor::End);
    form.KeepSession(QDir(state.path()).filePath(QStringLiteral("tessaly")).toStdString(), false);
    const std::size_t before = sheet.toStdString().size();
    std::vector<Clock::time_point> keys;
    {
        Watcher watcher(form.Session()->OwnSessionPath(), before);
        QTimer typing;
        typing.setInterval(100);
        QObject::connect(&typing, &QTimer::timeout, [&] {
            keys.push_back(Clock::now());
            QTest::keyClick(form.Memo1, static_cast<char>('0' + keys.size() % 10));
        });
        typing.start();
        const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        typing.stop();
        const std::vector<Landed> landed = watcher.Sessions();
        std::vector<double> losses;
        for (std::size_t i = 1; i < landed.size(); ++i)
            if (landed[i - 1].keys < keys.size() && keys[landed[i - 1].keys] < landed[i].at)
                losses.push_back(
                    std::chrono::duration<double>(landed[i].at - keys[landed[i - 1].keys]).count());
        std::sort(losses.begin(), losses.end());
        if (losses.empty()) {
            std::printf("%d MB sheet: no session landed while typing\n", megabytes);
        } else {
            std::printf(
                "%d MB sheet, a key every 100 ms for %d s: %zu writes landed; a kill loses at "
                "most %.2f s of typing (median %.2f s before a write lands)\n",
                megabytes, seconds, landed.size(), losses.back(), losses[losses.size() / 2]);
        }
    }
    form.Memo1->document()->setModified(false);
    form.Memo3->document()->setModified(false);
}
}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 20;
    for (const int megabytes : {8, 16}) Measure(megabytes, seconds);
    return 0;
}

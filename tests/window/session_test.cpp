// The window's session: work typed in no file survives a kill and is
// offered back at the next start; a clean quit starts afresh unless the
// option says otherwise; a damaged session never stops a start. Each
// "window" is a TForm1 with a session folder of the test's own; a kill is
// the form destroyed without closing, its lock let go as a dead process's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QThread>
#include <cstdint>
#include <limits>

#include "Dialogs.h"
#include "FakeDialogs.h"
#include "ImageExport.h"
#include "SessionStore.h"
#include "TextFile.h"
#include "Unit1.h"
#include "Waits.h"

namespace {
class Sessions : public ::testing::Test {
protected:
    QTemporaryDir state_;
    QTemporaryDir files_;
    std::unique_ptr<TForm1> form_;
    FakeDialogs* dialogs_ = nullptr;

    void SetUp() override {
        QSettings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly")).clear();
    }
    void TearDown() override {
        if (form_) Kill();
        QSettings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly")).clear();
    }

    std::string Folder() const {
        return QDir(state_.path()).filePath(QStringLiteral("tessaly")).toStdString();
    }

    // A window started as the program starts it; `answers` set up its dialogs.
    void Start(bool offerBack, const std::function<void(FakeDialogs&)>& answers = {}) {
        form_ = std::make_unique<TForm1>();
        auto dialogs = std::make_unique<FakeDialogs>();
        dialogs_ = dialogs.get();
        if (answers) answers(*dialogs_);
        form_->Files().SetDialogs(std::move(dialogs));
        Form1 = form_.get();
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        form_->KeepSession(Folder(), offerBack);
        QTest::qWait(0);  // the offer comes once the window is up
        QCoreApplication::processEvents();
    }
    // The process ends with no close: what was written stays.
    void Kill() {
        form_->Memo1->document()->setModified(false);
        form_->Memo3->document()->setModified(false);
        form_.reset();
        Form1 = nullptr;
    }
    // Ctrl+Q, the close prompt answered Discard.
    void Quit() {
        dialogs_->askAnswers = {Dialogs::SaveChoice::Discard};
        ASSERT_TRUE(form_->close());
        Kill();
    }

    static void TypeAtEnd(TMemo* memo, const QString& text) {
        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, lines[i]);
        }
    }
    QString WriteText(const QString& name, const QByteArray& bytes) {
        const QString path = files_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The window's own session as it is on the disk now.
    Session OnDisk() const {
        std::string bytes, error;
        Session session;
        if (ReadTextFile(form_->Session()->OwnSessionPath(), bytes, error))
            DecodeSession(bytes, session, error);
        return session;
    }
};
}  // namespace

TEST_F(Sessions, AKilledWindowsWorkIsOfferedBackAndRestoredWhole) {
    Start(true);
    const QString sheet = WriteText(QStringLiteral("s.txt"), "a=1\nb=2");
    ASSERT_TRUE(form_->Files().OpenPath(form_->Memo1, sheet));
    TypeAtEnd(form_->Memo1, "\nc=a+b");
    TypeAtEnd(form_->Memo3, "\nx^2");
    form_->Commands().graphView->trigger();
    GraphView* view = form_->Graph()->View();
    view->Commands().logY->setChecked(true);
    GraphRange range = view->Range();
    range.xMin = -3;
    range.xMax = 4.5L;
    view->SetRange(range);
    form_->activateWindow();
    QTextCursor caret = form_->Memo1->textCursor();
    caret.setPosition(2);
    form_->Memo1->setTextCursor(caret);
    // Written within a second, with no help.
    for (int i = 0; i < 300 && OnDisk().sheet.text != "a=1\nb=2\nc=a+b"; ++i) QTest::qWait(10);
    EXPECT_EQ(OnDisk().sheet.text, "a=1\nb=2\nc=a+b");
    form_->Session()->Flush();
    Kill();

    Start(true);
    ASSERT_EQ(dialogs_->restoreAsked.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$"))
                    .match(dialogs_->restoreAsked[0])
                    .hasMatch())
        << dialogs_->restoreAsked[0].toStdString();
    EXPECT_EQ(form_->Memo1->Text(), "a=1\nb=2\nc=a+b");
    EXPECT_TRUE(form_->Memo3->Text().endsWith("\nx^2"));
    EXPECT_EQ(form_->Files().PathOf(form_->Memo1), sheet);
    EXPECT_TRUE(form_->Memo1->document()->isModified()) << "its typing is still in no file";
    EXPECT_EQ(form_->Memo1->textCursor().position(), 2);
    EXPECT_EQ(form_->Memo2->toPlainText(), "a=1\nb=2\nc=3") << "the sheet ran as after an edit";
    EXPECT_EQ(form_->focusWidget(), form_->Memo1);
    EXPECT_TRUE(form_->windowTitle().startsWith("s.txt*"));
    ASSERT_NE(form_->Graph(), nullptr) << "the graph view was open";
    EXPECT_TRUE(form_->Graph()->isVisible());
    EXPECT_EQ(form_->Graph()->View()->Range(), range);
    EXPECT_TRUE(form_->Graph()->View()->Commands().logY->isChecked());
    // Taken into this window's own session, the old one gone.
    EXPECT_EQ(
        QDir(QString::fromStdString(Folder()))
            .entryList({QStringLiteral("*.session")}, QDir::Files),
        QStringList(
            {QFileInfo(QString::fromStdString(form_->Session()->OwnSessionPath())).fileName()}));
    EXPECT_EQ(OnDisk().sheet.text, "a=1\nb=2\nc=a+b");
}

TEST_F(Sessions, DiscardSetsTheWorkAsideAndStartsAsSpecified) {
    Start(true);
    TypeAtEnd(form_->Memo1, "\nd=4");
    form_->Session()->Flush();
    Kill();
    Start(true, [](FakeDialogs& d) { d.restoreAnswers = {false}; });
    EXPECT_EQ(dialogs_->restoreAsked.size(), 1);
    EXPECT_FALSE(form_->Memo1->Text().contains("d=4"));
    std::string bytes, error;
    Session aside;
    ASSERT_TRUE(ReadTextFile(Folder() + "/discarded.session", bytes, error)) << error;
    ASSERT_TRUE(DecodeSession(bytes, aside, error)) << error;
    EXPECT_TRUE(QString::fromStdString(aside.sheet.text).endsWith("\nd=4"));
}

// After a clean quit the start is the first start's, to the pixel: the
// same texts, results, plot and title as a window that keeps no session.
TEST_F(Sessions, ACleanQuitStartsAsSpecifiedUnlessTheOptionIsOn) {
    Start(true);
    TypeAtEnd(form_->Memo1, "\ne=5");
    Quit();
    Start(true);
    EXPECT_TRUE(dialogs_->restoreAsked.isEmpty());
    const QImage restarted = RasterImage(form_->Image1->Picture()).copy();
    const QString results = form_->Memo2->toPlainText();
    const QString sheet = form_->Memo1->Text();
    Kill();
    TForm1 plain;
    EXPECT_EQ(sheet, plain.Memo1->Text());
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    EXPECT_EQ(results, plain.Memo2->toPlainText());
    EXPECT_EQ(restarted, RasterImage(plain.Image1->Picture()));

    // The option, left on in the close prompt: the next start reopens.
    Start(true);
    TypeAtEnd(form_->Memo1, "\nf=6");
    dialogs_->reopenAnswer = true;
    Quit();
    EXPECT_TRUE(QSettings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly"))
                    .value(QStringLiteral("session/reopenAtStart"))
                    .toBool());
    Start(true);
    EXPECT_TRUE(dialogs_->restoreAsked.isEmpty()) << "reopened without a question";
    EXPECT_TRUE(form_->Memo1->Text().endsWith("\nf=6"));
    // A start with files to open offers nothing back, whatever the option.
    TypeAtEnd(form_->Memo1, "\ng=7");
    form_->Session()->Flush();
    Kill();
    Start(false);
    EXPECT_FALSE(form_->Memo1->Text().contains("g=7"));
    EXPECT_TRUE(dialogs_->restoreAsked.isEmpty());
}

TEST_F(Sessions, ADamagedSessionIsSetAsideWithAMessage) {
    QDir().mkpath(QString::fromStdString(Folder()));
    QFile damaged(QString::fromStdString(Folder() + "/12345678.session"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("tessaly session 1\nsaved 5\n\xff\xfe cut");
    damaged.close();
    Start(true);
    ASSERT_EQ(dialogs_->errors.size(), 1);
    EXPECT_TRUE(dialogs_->errors[0].contains("12345678.session"))
        << dialogs_->errors[0].toStdString();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(Folder() + "/unreadable-12345678.session")));
    EXPECT_EQ(form_->Memo1->Text(), "a=10\nb=5^0.3\nc=a+ln(b)\nx=cos(c)\ny=sin(c)\ntotal=x^2+y^2");
}

// A file changed on disk after the session was written: the memo comes
// back as typed, marked changed, and Save asks before writing over it.
TEST_F(Sessions, AFileChangedOnDiskIsNotWrittenOverWithoutAsking) {
    Start(true);
    const QString curves = WriteText(QStringLiteral("c.txt"), "sin(x)");
    ASSERT_TRUE(form_->Files().OpenPath(form_->Memo3, curves));
    form_->Memo3->document()->setModified(false);
    form_->Session()->Changed();
    form_->Session()->Flush();
    Kill();
    QThread::msleep(20);  // a later modification time, on any file system's clock
    WriteText(QStringLiteral("c.txt"), "cos(x) from another editor");

    Start(true);
    EXPECT_EQ(form_->Memo3->Text(), "sin(x)");
    EXPECT_TRUE(form_->Memo3->document()->isModified());
    form_->Memo3->setFocus();
    dialogs_->overwriteAnswer = false;
    EXPECT_FALSE(form_->Files().Save(form_->Memo3, false));
    EXPECT_EQ(dialogs_->overwriteAsked, QStringList({"c.txt"}));
    QFile file(curves);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "cos(x) from another editor");
    file.close();
    dialogs_->overwriteAnswer = true;
    EXPECT_TRUE(form_->Files().Save(form_->Memo3, false));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "sin(x)");
}

namespace {
QString NoticeText(TForm1* form) {
    const QMessageBox* box = form->SessionNotice().Box();
    return box != nullptr && box->isVisible() ? box->text() : QString();
}
}  // namespace

// A write that fails is said once, with the file and why; the next change
// tries again, and the window says when writing works again.
TEST_F(Sessions, AFailedWriteIsShownOnceUntilWritingWorksAgain) {
    Start(false);
    ASSERT_TRUE(form_->Session()->Keeping());
    const QString path = QString::fromStdString(form_->Session()->OwnSessionPath());
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkdir(path)) << "a folder in the session's place: no write can work";
    TypeAtEnd(form_->Memo1, "\nq=1");
    form_->Session()->Flush();
    QTest::qWait(0);
    QCoreApplication::processEvents();
    const QString failed = NoticeText(form_.get());
    EXPECT_TRUE(failed.contains(path)) << failed.toStdString();
    EXPECT_TRUE(failed.contains(QStringLiteral("not a regular file"))) << failed.toStdString();
    form_->SessionNotice().Dismiss();
    TypeAtEnd(form_->Memo1, "2");
    form_->Session()->Flush();
    QCoreApplication::processEvents();
    EXPECT_EQ(NoticeText(form_.get()), QString()) << "said once";
    ASSERT_TRUE(QDir().rmdir(path));
    TypeAtEnd(form_->Memo1, "3");
    form_->Session()->Flush();
    QCoreApplication::processEvents();
    EXPECT_TRUE(NoticeText(form_.get()).contains(QStringLiteral("written again")));
    EXPECT_EQ(OnDisk().sheet.text.substr(OnDisk().sheet.text.size() - 6), "\nq=123");
}

// A state folder another user could write in keeps no session, and the
// window says so.
TEST_F(Sessions, AFolderOthersCanWriteInKeepsNoSession) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Folder())));
    ASSERT_EQ(::chmod(Folder().c_str(), 0777), 0);
    Start(true);
    EXPECT_FALSE(form_->Session()->Keeping());
    EXPECT_TRUE(NoticeText(form_.get()).contains(QStringLiteral("can be written by other users")))
        << NoticeText(form_.get()).toStdString();
    EXPECT_TRUE(QDir(QString::fromStdString(Folder())).isEmpty());
}

// A saved time no clock shows (a damaged or hand-made session's) leaves
// the time out of the question, not a blank in it.
TEST_F(Sessions, AnImpossibleSavedTimeLeavesTheQuestionWhole) {
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Folder())));
    Session session;
    session.savedAt = std::numeric_limits<std::int64_t>::max();
    session.sheet.text = "kept=1";
    QFile file(QString::fromStdString(Folder() + "/0badc0de.session"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string bytes = EncodeSession(session);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.close();
    Start(true);
    ASSERT_EQ(dialogs_->restoreAsked.size(), 1);
    EXPECT_EQ(dialogs_->restoreAsked[0], QString());
    EXPECT_EQ(form_->Memo1->Text(), "kept=1");
    EXPECT_EQ(RestoreQuestion(QString()), "Restore the work of the last session?");
    EXPECT_EQ(RestoreQuestion(QStringLiteral("09:41")), "Restore the work from 09:41?");
}

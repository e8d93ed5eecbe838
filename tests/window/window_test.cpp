// The window under Qt's offscreen platform: found by object names, driven by
// simulated keystrokes, the exception box intercepted so nothing blocks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>
#include <QtMath>

#include "ApplicationTitle.h"
#include "FakeDialogs.h"
#include "GraphDialogs.h"
#include "GraphView.h"
#include "ImageExport.h"
#include "KindAnswers.h"
#include "Lines.h"
#include "Plotter.h"
#include "ScaledCanvas.h"
#include "Sheet.h"
#include "SyntaxColours.h"
#include "TApplication.h"
#include "TextFile.h"
#include "UExpressions.h"
#include "Unit1.h"
#include "Waits.h"

namespace {
class Window : public ::testing::Test {
protected:
    std::unique_ptr<TForm1> form_;
    FakeDialogs* dialogs_ = nullptr;
    QTemporaryDir dir_;

    void SetUp() override {
        QSettings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly"))
            .remove(QStringLiteral("closing"));
        form_ = std::make_unique<TForm1>();
        auto dialogs = std::make_unique<FakeDialogs>();
        dialogs_ = dialogs.get();
        form_->Files().SetDialogs(std::move(dialogs));
        Form1 = form_.get();
        form_->show();
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        ASSERT_TRUE(WaitForFocus(form_.get()));
        form_->Memo1->setFocus();
    }
    void TearDown() override {
        form_->Memo1->document()->setModified(false);  // no question on the way out
        form_->Memo3->document()->setModified(false);
        Form1 = nullptr;
    }

    template <typename T>
    T* Find(const char* name) {
        return form_->findChild<T*>(QString::fromLatin1(name));
    }

    static void TypeAtEnd(TMemo* memo, const QString& text) {
        memo->setFocus();
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, text);
    }

    // What a user does in a slider's end: the text replaced, then Enter.
    static void TypeEnd(QLineEdit* end, const QString& text) {
        end->selectAll();
        QTest::keyClicks(end, text);
        QTest::keyClick(end, Qt::Key_Return);
    }

    QStringList Results() const { return form_->Memo2->toPlainText().split(QLatin1Char('\n')); }
    QRgb Pixel(int x, int y) { return RasterImage(form_->Image1->Picture()).pixel(x, y); }

    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
};
}  // namespace

TEST_F(Window, StartsWithItsDefaultsAndRunsNoHandler) {
    EXPECT_EQ(form_->windowTitle(), "Tessaly");
    EXPECT_EQ(form_->size(), QSize(566, 412));
    EXPECT_EQ(form_->minimumSize(), form_->maximumSize());
    EXPECT_FALSE(form_->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form_->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(Find<TMemo>("Memo1")->toPlainText(),
              "a=10\nb=5^0.3\nc=a+ln(b)\nx=cos(c)\ny=sin(c)\ntotal=x^2+y^2");
    EXPECT_EQ(Find<TMemo>("Memo3")->toPlainText(), "sin(x)\nx^3/5+x^2-x\nlogn(2,0;x)\nabs(x)");
    EXPECT_TRUE(Find<TMemo>("Memo2")->toPlainText().isEmpty());
    EXPECT_FALSE(Find<TImage>("Image1")->HasPicture());
    EXPECT_EQ(Find<QLabel>("Label1")->text(), "Expression:");
    EXPECT_EQ(Find<QLabel>("Label2")->text(), "F(x) =");
    EXPECT_EQ(Find<QLabel>("Label3")->text(), "Result:");
    EXPECT_NE(Find<TBevel>("Bevel1"), nullptr);
    EXPECT_EQ(Find<TMemo>("Memo1")->geometry(), QRect(7, 26, 215, 176));
    EXPECT_EQ(Find<TMemo>("Memo2")->geometry(), QRect(7, 228, 215, 176));
    EXPECT_EQ(Find<TMemo>("Memo3")->geometry(), QRect(234, 26, 326, 85));
    EXPECT_EQ(Find<TImage>("Image1")->geometry(), QRect(234, 117, 327, 268));
    EXPECT_EQ(QApplication::focusWidget(), form_->Memo1);
}

TEST_F(Window, TypingInTheSheetEvaluatesIt) {
    TypeAtEnd(form_->Memo1, " ");
    EXPECT_EQ(Results(), QStringList({"a=10", "b=1,62065659669276", "c=10,4828313737302",
                                      "x=-0,490569270446552", "y=-0,871402198122967", "total=1"}));
    EXPECT_FALSE(form_->Image1->HasPicture()) << "editing the sheet leaves the plot alone";

    QTest::keyClick(form_->Memo1, Qt::Key_Return);
    EXPECT_EQ(Results().size(), 6) << "an empty last line is no line";
    QTest::keyClicks(form_->Memo1, "total*2");
    EXPECT_EQ(Results().back(), "2");
}

// Results are rewritten only from the first line that changed; what Memo2
// shows must still be the whole pass's results after every kind of edit.
TEST_F(Window, ResultsAfterEachEditAreTheWholePasss) {
    const auto wholePass = [this] {
        QStringList lines;
        try {
            RunSheet(form_->Memo1->Lines(),
                     [&](const std::string& line) { lines << QString::fromStdString(line); });
        } catch (const EMathError&) {
            // the lines before the fault stand
        }
        return lines.join(QLatin1Char('\n'));
    };
    const auto expectWholePass = [&](const char* step) {
        EXPECT_EQ(form_->Memo2->toPlainText(), wholePass()) << step;
        EXPECT_FALSE(form_->Memo2->document()->isUndoAvailable()) << step;
    };
    const auto typeLinesAtEnd = [this](const QString& text) {
        TypeAtEnd(form_->Memo1, QString());
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            QTest::keyClick(form_->Memo1, Qt::Key_Return);
            QTest::keyClicks(form_->Memo1, line);
        }
    };
    typeLinesAtEnd("d=total+1");
    expectWholePass("typed at the end");
    QTextCursor cursor(form_->Memo1->document());
    cursor.movePosition(QTextCursor::Down);
    cursor.movePosition(QTextCursor::EndOfBlock);
    form_->Memo1->setTextCursor(cursor);
    QTest::keyClicks(form_->Memo1, "+1");  // b=5^0.3+1: every line below changes
    expectWholePass("typed in the second line");
    QTest::keyClicks(form_->Memo1, "+");  // a message ends the pass there
    expectWholePass("a message in the second line");
    QTest::keyClick(form_->Memo1, Qt::Key_Backspace);
    expectWholePass("the message taken back");
    typeLinesAtEnd("huge=1e4000\nhuge*huge\nafter=1");  // a fault, then more
    expectWholePass("a fault");
    ASSERT_NE(form_->SheetFault().Box(), nullptr);
    EXPECT_TRUE(form_->SheetFault().Box()->isVisible());
    TypeAtEnd(form_->Memo1, "2");
    expectWholePass("typed below the fault");
    // The user types into the results: the next pass writes them all again.
    form_->Memo2->moveCursor(QTextCursor::Start);
    QTest::keyClicks(form_->Memo2, "typed by hand");
    TypeAtEnd(form_->Memo1, "3");
    expectWholePass("after the results were edited by hand");
    form_->Memo1->SetText("a=1");
    expectWholePass("the whole text replaced");
}

// The window shows the plotter's raster of its lines; what the plotter draws
// is tested with the plotter.
TEST_F(Window, TypingInThePlotDrawsIt) {
    TypeAtEnd(form_->Memo3, " ");
    ASSERT_TRUE(form_->Image1->HasPicture());
    Raster expected;
    Redraw(form_->Memo3->Lines(), expected);
    EXPECT_EQ(RasterImage(form_->Image1->Picture()), RasterImage(expected));
    Raster axesOnly;
    Redraw({}, axesOnly);
    EXPECT_NE(RasterImage(expected), RasterImage(axesOnly)) << "the default curves draw something";
    EXPECT_TRUE(form_->Memo2->toPlainText().isEmpty()) << "editing the plot leaves the sheet alone";
}

// An input method's event that brings no text (Wayland's send one with a
// cursor attribute when the focus leaves a memo) edits nothing: the sheet
// is not run for it, and a real keystroke after it still is.
TEST_F(Window, AnInputMethodEventWithoutTextIsNoEdit) {
    QInputMethodEvent textless(
        QString(), {QInputMethodEvent::Attribute(QInputMethodEvent::Selection, 4, 0, QVariant())});
    QApplication::sendEvent(form_->Memo1, &textless);
    EXPECT_EQ(form_->Memo1->textCursor().position(), 4) << "the attribute is applied";
    EXPECT_TRUE(form_->Memo2->toPlainText().isEmpty()) << "no pass for it";
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("0"));
    QApplication::sendEvent(form_->Memo1, &committed);
    EXPECT_EQ(Results().value(0), "a=100");
}

TEST_F(Window, LongWrappedLinesAreEvaluatedWhole) {
    QString sum = "s=1";
    for (int i = 1; i < 120; ++i) sum += "+1";
    form_->Memo1->setPlainText(sum);
    QApplication::processEvents();
    EXPECT_GT(form_->Memo1->document()->firstBlock().lineCount(), 1)
        << "the line is displayed wrapped";
    EXPECT_EQ(Results(), QStringList({"s=120"}));
}

TEST_F(Window, FaultsAreShownInTheMemosBoxAndTheWindowGoesOn) {
    form_->Memo1->setPlainText("a=2\nexp(20000)");
    QMessageBox* box = form_->SheetFault().Box();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    const Qt::WindowFlags flags = box->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        << "a message box's frame";
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    const QString title = QString::fromStdString(
        ApplicationTitle(QCoreApplication::applicationFilePath().toStdString()));
    EXPECT_EQ(title, "window_tests");
    EXPECT_EQ(box->windowTitle(), title);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->text(), "Floating point overflow.");
    EXPECT_EQ(box->informativeText(), "line 2: exp(20000)");
    EXPECT_EQ(Results(), QStringList({"a=2"})) << "the lines before the fault stay";

    form_->Memo3->setPlainText("sin(x)\nexp(x*1000)");
    ASSERT_NE(form_->PlotFault().Box(), nullptr);
    EXPECT_NE(form_->PlotFault().Box(), box) << "each memo has its own box";
    EXPECT_FALSE(box->geometry().intersects(form_->PlotFault().Box()->geometry()))
        << "the two boxes never hide each other";
    EXPECT_EQ(form_->PlotFault().Box()->text(), "Floating point overflow.");
    EXPECT_EQ(form_->PlotFault().Box()->informativeText(), "line 2: exp(x*1000)");
    EXPECT_EQ(Pixel(200, 150), qRgb(0, 0, 0)) << "what was drawn before the fault stays";

    form_->Memo1->setPlainText("a=3");
    EXPECT_FALSE(box->isVisible()) << "a pass without a fault closes the box";
    EXPECT_TRUE(form_->PlotFault().Box()->isVisible()) << "the other memo's box stays";
    form_->Memo3->setPlainText("x^20\nabs(x)");
    EXPECT_FALSE(form_->PlotFault().Box()->isVisible());
    EXPECT_EQ(Results(), QStringList({"a=3"}));
}

// The keys typed after a fault go on into the memo: the box neither takes
// the focus nor blocks, and a new fault only replaces its text.
TEST_F(Window, TypingGoesOnAfterAFault) {
    TypeAtEnd(form_->Memo3, "");
    QTest::keyClick(form_->Memo3, Qt::Key_Return);
    QTest::keyClicks(form_->Memo3, "exp(x*1000)");
    QMessageBox* box = form_->PlotFault().Box();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "cos(x)");
    EXPECT_EQ(QApplication::focusWidget(), form_->Memo3);
    EXPECT_TRUE(form_->Memo3->Text().endsWith("exp(x*1000)\ncos(x)"));
    EXPECT_EQ(form_->findChildren<QMessageBox*>().size(), 1) << "one box per memo";
    EXPECT_EQ(box->informativeText(), "line 5: exp(x*1000)");

    form_->Memo1->setPlainText("big=10^4000");
    TypeAtEnd(form_->Memo1, "");
    QTest::keyClick(form_->Memo1, Qt::Key_Return);
    QTest::keyClicks(form_->Memo1, "huge=big*big");
    ASSERT_NE(form_->SheetFault().Box(), nullptr);
    EXPECT_EQ(form_->SheetFault().Box()->informativeText(), "line 2: huge=big*big");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "1+1");
    EXPECT_EQ(form_->Memo1->Text(), "big=10^4000\nhuge=big*big\n1+1");
}

// Memo2 shows the results of the lines Memo1 shows.
TEST_F(Window, ResultsFollowTheirLines) {
    QStringList sheet;
    for (int i = 1; i <= 60; ++i) sheet << QStringLiteral("v%1=%1").arg(i);
    form_->Memo1->setPlainText(sheet.join('\n'));
    form_->Memo1->setFocus();
    form_->Memo1->moveCursor(QTextCursor::End);
    QApplication::processEvents();
    ASSERT_GT(form_->Memo1->FirstVisibleLine(), 40) << "the caret's line is in view";
    EXPECT_EQ(form_->Memo2->FirstVisibleLine(), form_->Memo1->FirstVisibleLine());

    form_->Memo1->moveCursor(QTextCursor::Start);
    QApplication::processEvents();
    EXPECT_EQ(form_->Memo1->FirstVisibleLine(), 0);
    EXPECT_EQ(form_->Memo2->FirstVisibleLine(), 0);

    sheet[29] = "v30=nothing";  // the pass ends at line 30 with a message
    form_->Memo1->setPlainText(sheet.join('\n'));
    form_->Memo1->moveCursor(QTextCursor::End);
    QApplication::processEvents();
    ASSERT_EQ(form_->Memo2->blockCount(), 30);
    const QScrollBar* bar = form_->Memo2->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "as far down as it goes: its last line, the message";
}

TEST_F(Window, TabMovesTheFocusThroughTheMemos) {
    QTest::keyClick(form_->Memo1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form_->Memo2);
    QTest::keyClick(form_->Memo2, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form_->Memo3);
    EXPECT_FALSE(form_->Memo1->toPlainText().contains('\t'));
}

TEST_F(Window, OpenAndSaveTheFocusedMemo) {
    const QString sheet = WriteFile("sheet.txt",
                                    "\xef\xbb\xbf"
                                    "a=2\nb=a*3\n");
    dialogs_->openAnswers << sheet;
    form_->Memo1->setFocus();
    QTest::keyClick(form_->Memo1, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(form_->Memo1->Text(), "a=2\nb=a*3\n") << "the byte-order mark is skipped";
    EXPECT_EQ(Results(), QStringList({"a=2", "b=6"}));
    EXPECT_EQ(form_->Files().PathOf(form_->Memo1), sheet);

    TypeAtEnd(form_->Memo1, "c=b+1");
    QTest::keyClick(form_->Memo1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs_->asked.isEmpty());
    EXPECT_EQ(ReadFile(sheet), "a=2\nb=a*3\nc=b+1") << "saved to the file it came from";

    const QString copy = dir_.filePath("copy.txt");
    dialogs_->saveAnswers << copy;
    QTest::keyClick(form_->Memo1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ReadFile(copy), "a=2\nb=a*3\nc=b+1");
    EXPECT_EQ(form_->Files().PathOf(form_->Memo1), copy);

    const QString curves = dir_.filePath("curves.txt");
    dialogs_->saveAnswers << curves;
    form_->Memo3->setFocus();
    QTest::keyClick(form_->Memo3, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(curves), "sin(x)\nx^3/5+x^2-x\nlogn(2,0;x)\nabs(x)")
        << "a memo without a file asks for a name";
    EXPECT_TRUE(dialogs_->errors.isEmpty()) << dialogs_->errors.join('\n').toStdString();
}

TEST_F(Window, FilesThatFailLoseNothing) {
    form_->Memo1->setPlainText("a=1");
    dialogs_->openAnswers << dir_.path() << dir_.filePath("missing.txt");
    form_->Files().Open(form_->Memo1);
    form_->Files().Open(form_->Memo1);
    ASSERT_EQ(dialogs_->errors.size(), 2);
    EXPECT_TRUE(dialogs_->errors[0].contains("Is a directory"))
        << dialogs_->errors[0].toStdString();
    EXPECT_TRUE(dialogs_->errors[1].contains("No such file")) << dialogs_->errors[1].toStdString();
    EXPECT_EQ(form_->Memo1->Text(), "a=1");

    const QString good = WriteFile("good.txt", "old contents");
    dialogs_->saveAnswers << dir_.filePath("no-such-dir/x.txt");
    EXPECT_FALSE(form_->Files().Save(form_->Memo1, true));
    EXPECT_EQ(dialogs_->errors.size(), 3);
    EXPECT_EQ(form_->Memo1->Text(), "a=1");
    EXPECT_EQ(ReadFile(good), "old contents");

    const QString opened = WriteFile("opened.txt", "b=5");
    ASSERT_TRUE(form_->Files().OpenPath(form_->Memo1, opened));
    form_->Memo1->undo();
    EXPECT_EQ(form_->Memo1->Text(), "a=1") << "opening is one step Undo takes back";
}

// The window opens regular files of a size a memo can hold, and never
// hangs on a FIFO; it saves through the one write routine, which refuses
// to replace a FIFO.
TEST_F(Window, OpensOnlyWhatAMemoCanHoldAndSavesOnlyOverFiles) {
    const QString fifo = dir_.filePath(QStringLiteral("fifo.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = dir_.filePath(QStringLiteral("huge.txt"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(static_cast<qint64>(kLargestMemoFile) + 1));  // sparse: no disk
    }
    form_->Memo1->SetText(QStringLiteral("a=1"));
    EXPECT_FALSE(form_->Files().OpenPath(form_->Memo1, fifo));
    EXPECT_FALSE(form_->Files().OpenPath(form_->Memo1, huge));
    ASSERT_EQ(dialogs_->errors.size(), 2);
    EXPECT_TRUE(dialogs_->errors[0].contains("not a regular file"))
        << dialogs_->errors[0].toStdString();
    EXPECT_TRUE(dialogs_->errors[1].contains("too large")) << dialogs_->errors[1].toStdString();
    EXPECT_EQ(form_->Memo1->Text(), "a=1");

    dialogs_->saveAnswers << fifo;
    EXPECT_FALSE(form_->Files().Save(form_->Memo1, true));
    ASSERT_EQ(dialogs_->errors.size(), 3);
    EXPECT_TRUE(dialogs_->errors[2].contains("a FIFO, not a regular file"))
        << dialogs_->errors[2].toStdString();
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// Closing asks about work that is in no file: a changed start text, or a
// file changed since it was opened; the start text unchanged never asks.
TEST_F(Window, ClosingAsksForWorkInNoFile) {
    EXPECT_TRUE(form_->close()) << "the start text never asks";
    EXPECT_TRUE(dialogs_->asked.isEmpty());
    form_->show();
    TypeAtEnd(form_->Memo1, "+1");
    dialogs_->askAnswers = {Dialogs::SaveChoice::Cancel};
    EXPECT_FALSE(form_->close()) << "the changed start text asks";
    EXPECT_EQ(dialogs_->asked, QStringList({"The sheet"}));
    const QString saved = dir_.filePath(QStringLiteral("typed.txt"));
    dialogs_->askAnswers = {Dialogs::SaveChoice::Save};
    dialogs_->saveAnswers << saved;
    EXPECT_TRUE(form_->close()) << "saved under a name asked for";
    EXPECT_TRUE(ReadFile(saved).startsWith("a=10\n"));

    form_->show();
    const QString path = WriteFile("s.txt", "a=1");
    ASSERT_TRUE(form_->Files().OpenPath(form_->Memo1, path));
    dialogs_->asked.clear();
    EXPECT_TRUE(form_->close()) << "unchanged since it was opened";
    EXPECT_TRUE(dialogs_->asked.isEmpty());
    form_->show();
    TypeAtEnd(form_->Memo1, "0");
    dialogs_->askAnswers = {Dialogs::SaveChoice::Cancel};
    EXPECT_FALSE(form_->close());
    EXPECT_EQ(dialogs_->asked, QStringList({"s.txt"}));
    dialogs_->askAnswers = {Dialogs::SaveChoice::Save};
    EXPECT_TRUE(form_->close());
    EXPECT_EQ(ReadFile(path), "a=10");
}

// "Don't ask again" is kept: the next close asks nothing.
TEST_F(Window, DontAskAgainIsKept) {
    TypeAtEnd(form_->Memo3, "+1");
    dialogs_->dontAskAgain = true;
    dialogs_->askAnswers = {Dialogs::SaveChoice::Discard};
    EXPECT_TRUE(form_->close());
    EXPECT_EQ(dialogs_->asked.size(), 1);
    form_->show();
    TypeAtEnd(form_->Memo3, "+2");
    EXPECT_TRUE(form_->close());
    EXPECT_EQ(dialogs_->asked.size(), 1) << "not asked again";
    EXPECT_FALSE(QSettings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly"))
                     .value(QStringLiteral("closing/askToSave"), true)
                     .toBool());
    QSettings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly"))
        .remove(QStringLiteral("closing"));
}

// Both memos changed: one question names both; Save all asks each for a
// name, with a title that says which, proposing sheet.txt or curves.txt in
// the folder last used.
TEST_F(Window, OnePromptNamesEveryMemoWithUnsavedWork) {
    const QString opened = WriteFile("old.txt", "a=1");
    ASSERT_TRUE(form_->Files().OpenPath(form_->Memo1, opened));
    TypeAtEnd(form_->Memo1, "0");
    TypeAtEnd(form_->Memo3, "+1");
    dialogs_->askAnswers = {Dialogs::SaveChoice::Cancel};
    EXPECT_FALSE(form_->close());
    ASSERT_EQ(dialogs_->closeAsked.size(), 1);
    EXPECT_EQ(dialogs_->closeAsked[0], QStringList({"old.txt", "The curves"}));

    const QString curves = dir_.filePath(QStringLiteral("mine.txt"));
    dialogs_->askAnswers = {Dialogs::SaveChoice::Save};
    dialogs_->saveAnswers << curves;
    EXPECT_TRUE(form_->close());
    EXPECT_EQ(dialogs_->closeAsked.size(), 2);
    EXPECT_EQ(ReadFile(opened), "a=10");
    EXPECT_TRUE(ReadFile(curves).endsWith("+1"));
    EXPECT_EQ(dialogs_->saveTitles, QStringList({"Save the curves as"}));
    EXPECT_EQ(dialogs_->saveSuggested, QStringList({QDir(dir_.path()).filePath("curves.txt")}))
        << "in the folder of the last file opened";

    form_->show();
    form_->Memo1->setFocus();
    dialogs_->saveAnswers << dir_.filePath(QStringLiteral("s2.txt"));
    form_->Commands().saveAs->trigger();
    EXPECT_EQ(dialogs_->saveTitles.last(), "Save the sheet as");
    EXPECT_EQ(dialogs_->saveSuggested.last(), opened) << "a memo with a file proposes its file";
}

// Each memo's menu lists the last files opened or saved, newest first,
// without those that are gone; an entry opens into that memo.
TEST_F(Window, RecentFilesInEachMemosMenu) {
    const auto recentEntries = [this](TMemo* memo) {
        std::unique_ptr<QMenu> menu(form_->InputMenu(memo));
        QStringList entries;
        for (QAction* action : menu->actions())
            if (action->menu() != nullptr && action->text() == "Recent files")
                for (QAction* file : action->menu()->actions()) entries << file->text();
        return entries;
    };
    QStringList paths;
    for (int i = 0; i < 10; ++i) {
        paths << WriteFile(QStringLiteral("f%1.txt").arg(i),
                           QByteArray("a=") + QByteArray::number(i));
        ASSERT_TRUE(form_->Files().OpenPath(form_->Memo1, paths.last()));
    }
    QStringList expected;
    for (int i = 9; i >= 2; --i) expected << paths[i];
    EXPECT_EQ(recentEntries(form_->Memo1), expected);
    EXPECT_EQ(recentEntries(form_->Memo3), expected) << "one list for both memos";

    QFile::remove(paths[8]);
    expected.removeOne(paths[8]);
    EXPECT_EQ(recentEntries(form_->Memo3), expected);

    std::unique_ptr<QMenu> menu(form_->InputMenu(form_->Memo3));
    for (QAction* action : menu->actions())
        if (action->menu() != nullptr) action->menu()->actions()[2]->trigger();  // f6.txt
    EXPECT_EQ(form_->Memo3->Text(), "a=6");
    EXPECT_EQ(form_->Files().PathOf(form_->Memo3), paths[6]);
    QSettings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly")).remove(QStringLiteral("files"));
}

TEST_F(Window, ADroppedFileOpensInItsMemo) {
    const QString path = WriteFile("dropped.txt", "cos(x)\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_->Memo3->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_->Memo3->viewport(), &move);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_->Memo3->viewport(), &drop);
    EXPECT_EQ(form_->Memo3->Text(), "cos(x)\n");
    EXPECT_EQ(form_->Files().PathOf(form_->Memo3), path);
    ASSERT_TRUE(form_->Image1->HasPicture()) << "the opened curves are drawn";
}

TEST_F(Window, ThePlotMenuCopiesAndSavesTheImage) {
    std::unique_ptr<QMenu> before(form_->Image1->MakeContextMenu(nullptr));
    ASSERT_EQ(before->actions().size(), 3);
    EXPECT_EQ(before->actions()[0]->text(), "Copy image");
    EXPECT_EQ(before->actions()[1]->text(), QString::fromUtf8("Save image as\u2026"));
    EXPECT_EQ(before->actions()[2]->text(), "Graph view");
    EXPECT_FALSE(before->actions()[0]->isEnabled()) << "nothing to copy before the first plot";

    TypeAtEnd(form_->Memo3, " ");
    std::unique_ptr<QMenu> menu(form_->Image1->MakeContextMenu(nullptr));
    menu->actions()[0]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              RasterImage(form_->Image1->Picture()));

    const QString png = dir_.filePath("plot.png");
    dialogs_->saveAnswers << png;
    menu->actions()[1]->trigger();
    Raster same;
    Redraw(form_->Memo3->Lines(), same);
    EXPECT_EQ(QImage(png).convertToFormat(QImage::Format_RGB32), RasterImage(same));
}

// "Save image as…" writes the format the name's extension asks for, as
// --plot does, and refuses an extension nothing can write.
TEST_F(Window, SavedImagesHaveTheFormatOfTheirName) {
    TypeAtEnd(form_->Memo3, " ");
    const struct {
        const char* name;
        QByteArray magic;  // the file's first bytes
    } cases[] = {
        {"plot.jpg", QByteArray("\xFF\xD8\xFF", 3)},
        {"plot.JPEG", QByteArray("\xFF\xD8\xFF", 3)},
        {"plot.bmp", QByteArray("BM")},
        {"plot.png", QByteArray("\x89PNG", 4)},
        {"plot", QByteArray("\x89PNG", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir_.filePath(QString::fromLatin1(c.name));
        dialogs_->saveAnswers << path;
        form_->Commands().saveImage->trigger();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith(c.magic));
    }
    const QString unknown = dir_.filePath(QStringLiteral("plot.xyz"));
    dialogs_->saveAnswers << unknown;
    form_->Commands().saveImage->trigger();
    EXPECT_FALSE(QFile::exists(unknown));
    ASSERT_EQ(dialogs_->errors.size(), 1);
    EXPECT_TRUE(dialogs_->errors[0].contains(QStringLiteral("no image format for \".xyz\"")))
        << dialogs_->errors[0].toStdString();
}

// What the handlers read is exactly what was typed or pasted, as the command
// line reads it from a file: the results must be the same.
TEST_F(Window, TheWindowAndTheCommandLineReadTheSameCharacters) {
    const char* const inputs[] = {"1\u00a0+\u00a02", "a\u00a0=1",      "1\u2028+2",
                                  "1\u2029+2",       "1\ufdd0+2",      "1\ufdd1+2",
                                  "a=1\rb=a+1",      "a=1\r\nb=a+1",   "1+2\n3\r",
                                  "a=1\n\u00a0",     "x\u00a0\u00a0=1"};
    for (const char* input : inputs) {
        SCOPED_TRACE(QString::fromUtf8(input).toUtf8().toPercentEncoding().toStdString());
        std::vector<std::string> expected;
        RunSheet(SplitLines(input), [&](const std::string& line) { expected.push_back(line); });
        const auto shown = [&] {
            std::vector<std::string> lines;
            for (const QString& line : Results()) lines.push_back(line.toStdString());
            if (lines == std::vector<std::string>{""}) lines.clear();
            return lines;
        };

        // A line break keeps its place but not its form: CRLF and CR read back as LF.
        const QString text = QString::fromUtf8(input).replace("\r\n", "\n").replace('\r', '\n');
        form_->Memo1->SetText(QString::fromUtf8(input));
        EXPECT_EQ(shown(), expected) << "set as a file's text";
        EXPECT_EQ(form_->Memo1->Text(), text);

        form_->Memo1->clear();
        auto* data = new QMimeData;
        data->setText(QString::fromUtf8(input));
        QGuiApplication::clipboard()->setMimeData(data);
        form_->Memo1->paste();
        EXPECT_EQ(shown(), expected) << "pasted";
        EXPECT_EQ(form_->Memo1->Text(), text);
    }
}

// QTest::keyClicks takes ASCII only; a key event carries any text.
TEST_F(Window, TypedCharactersReachTheSheetAsTheyAre) {
    for (const char* typed : {"1\u00a0+2", "1\u2029+2", "a\u00a0=1"}) {
        SCOPED_TRACE(typed);
        form_->Memo1->clear();
        for (const QChar c : QString::fromUtf8(typed)) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(form_->Memo1, &press);
        }
        EXPECT_EQ(form_->Memo1->Text(), QString::fromUtf8(typed));
        EXPECT_EQ(Results(),
                  QStringList({QString::fromUtf8(typed[0] == 'a' ? "Nom de constante invalide"
                                                                 : "Caractère inconnu")}));
    }
}

// The window's icon is the one the desktop entry installs, drawn the same.
TEST_F(Window, ItsIconIsTessalys) {
    const QImage installed =
        QIcon(QStringLiteral(TESSALY_SOURCE_DIR "/app/tessaly.svg")).pixmap(32).toImage();
    ASSERT_FALSE(installed.isNull());
    EXPECT_EQ(form_->windowIcon().pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32),
              installed.convertToFormat(QImage::Format_ARGB32));
}

TEST_F(Window, HoveringThePlotShowsItsCoordinates) {
    EXPECT_EQ(TImage::CoordinatesAt(QPointF(215.4, 140.9)), "x = 1,5   y = 1");
    EXPECT_EQ(TImage::CoordinatesAt(QPointF(0, 267)), "x = -20   y = -11,7");
    // Sent as it comes: QTest's would move the pointer, which Wayland
    // leaves to the user.
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 150),
                     form_->Image1->mapToGlobal(QPointF(200, 150)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(form_->Image1, &move);
    EXPECT_EQ(form_->Image1->toolTip(), "x = 0   y = 0");
}

// At a device pixel ratio of 1 the window shows the raster itself; above 1
// (this test runs again under QT_SCALE_FACTOR=2) a picture at the screen's
// resolution drawn by the same redraw.
TEST_F(Window, HighDensityScreensGetAPictureOfTheirOwn) {
    TypeAtEnd(form_->Memo3, " ");
    const qreal ratio = form_->Image1->devicePixelRatioF();
    const ScaledCanvas* scaled = form_->Image1->ScaledPicture();
    if (ratio == 1) {
        EXPECT_EQ(scaled, nullptr);
        QImage shown = form_->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, RasterImage(form_->Image1->Picture()));
        return;
    }
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->Image().size(), QSize(qCeil(327 * ratio), qCeil(268 * ratio)));
    ScaledCanvas same(ratio);
    Redraw(form_->Memo3->Lines(), same);
    EXPECT_EQ(scaled->Image(), same.Image());
}

TEST(ScaledCanvas, PointsAreEvenSquaresAndLinesOneDevicePixel) {
    for (const qreal ratio : {1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        ScaledCanvas canvas(ratio);
        Redraw({}, canvas);
        const QImage& image = canvas.Image();
        const auto black = [&](int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); };
        EXPECT_TRUE(black(0, 100) && !black(1, 100)) << "the frame is one device pixel";
        EXPECT_TRUE(black(image.width() - 1, 100) && !black(image.width() - 2, 100));
        int grayRows = 0;
        for (int y = 0; y < image.height(); ++y)
            grayRows += image.pixel(50, y) == qRgb(128, 128, 128);
        EXPECT_EQ(grayRows, 1) << "the axis is one device pixel";

        for (int x : {10, 11, 12, 100, 101}) {
            SCOPED_TRACE(x);
            ScaledCanvas points(ratio);
            points.SetPixel(x, 20, clBlack);
            int count = 0;
            for (int y = 0; y < points.Image().height(); ++y)
                for (int column = 0; column < points.Image().width(); ++column)
                    count += points.Image().pixel(column, y) == qRgb(0, 0, 0);
            EXPECT_EQ(count, 4) << "every point is 2 by 2 device pixels";
        }
    }
}

namespace {
class ThrowingObject : public QObject {
public:
    bool event(QEvent*) override { throw std::runtime_error("escaped a handler"); }
};

QStringList loggedMessages;

void RecordMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg) loggedMessages << message;
}
}  // namespace

TEST(TApplication, LogsAnExceptionThatReachesTheEventLoop) {
    loggedMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(RecordMessage);
    ThrowingObject object;
    QEvent event(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&object, &event));
    QEvent again(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&object, &again)) << "the application goes on";
    qInstallMessageHandler(previous);
    ASSERT_EQ(loggedMessages.size(), 2);
    EXPECT_TRUE(loggedMessages[0].startsWith("tessaly: exception during event handling: "))
        << loggedMessages[0].toStdString();
    EXPECT_TRUE(loggedMessages[0].contains("escaped a handler")) << "the exception's own words";
}

// A result line's menu copies its value as shown, and its exact value as
// text that reads back to the same 80 bits; a message line has neither.
TEST_F(Window, TheResultsMenuCopiesTheValueAndTheExactValue) {
    TypeAtEnd(form_->Memo1, " ");
    std::unique_ptr<QMenu> menu(form_->ResultsMenu(1));  // b=5^0.3
    ASSERT_GE(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[0]->text(), "Copy value");
    EXPECT_EQ(menu->actions()[1]->text(), "Copy exact value");
    menu->actions()[0]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1,62065659669276");
    menu->actions()[1]->trigger();
    const std::string exact = QGuiApplication::clipboard()->text().toStdString();
    TExpression expression;
    ASSERT_TRUE(expression.Compile("5^0.3"));
    EXPECT_EQ(std::strtold(exact.c_str(), nullptr), expression.Evaluate()) << exact;
    EXPECT_NE(exact.find('.'), std::string::npos);
    EXPECT_GT(exact.size(), 17U) << "more digits than shown";

    TypeAtEnd(form_->Memo1, "+");  // the last line now ends the pass with a message
    std::unique_ptr<QMenu> message(form_->ResultsMenu(5));
    EXPECT_FALSE(message->actions()[0]->isEnabled());
    EXPECT_FALSE(message->actions()[1]->isEnabled());
}

// Every context menu opens from the keyboard, Shift+F10 or the Menu key;
// the curves memo's menu also holds the plot's commands.
TEST_F(Window, ContextMenusOpenFromTheKeyboard) {
    TypeAtEnd(form_->Memo3, " ");
    for (TMemo* memo : {form_->Memo1, form_->Memo2, form_->Memo3}) {
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
            SCOPED_TRACE(memo->objectName().toStdString());
            memo->setFocus();
            QTest::keyClick(memo, key, modifiers);
            QMenu* menu = nullptr;
            for (QMenu* open : memo->findChildren<QMenu*>())
                if (open->isVisible()) menu = open;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* open = qobject_cast<QMenu*>(top);
                    menu == nullptr && open && open->isVisible())
                    menu = open;
            }
            ASSERT_NE(menu, nullptr) << "no menu for key " << key;
            QStringList texts;
            for (const QAction* action : menu->actions()) texts << action->text();
            if (memo == form_->Memo3) {
                EXPECT_TRUE(texts.contains("Copy image"));
                EXPECT_TRUE(texts.contains("Graph view"));
            }
            if (memo == form_->Memo2) {
                EXPECT_TRUE(texts.contains("Copy value"));
            }
            menu->close();
            QApplication::processEvents();
        }
    }
}

// The memos and the plot have accessible names, and each label names its memo.
TEST_F(Window, MemosAndPlotHaveAccessibleNames) {
    EXPECT_FALSE(form_->Memo1->accessibleName().isEmpty());
    EXPECT_FALSE(form_->Memo2->accessibleName().isEmpty());
    EXPECT_FALSE(form_->Memo3->accessibleName().isEmpty());
    EXPECT_FALSE(form_->Image1->accessibleName().isEmpty());
    EXPECT_FALSE(form_->Image1->accessibleDescription().isEmpty());
    EXPECT_EQ(form_->Label1->buddy(), form_->Memo1);
    EXPECT_EQ(form_->Label3->buddy(), form_->Memo2);
    EXPECT_EQ(form_->Label2->buddy(), form_->Memo3);
}

// Each part of a line is coloured by what the engine reads it as; the text
// is untouched.
TEST_F(Window, LinesAreColouredByKind) {
    form_->Memo1->SetText(QStringLiteral("ab=sin(2,5)+x1*2e3#1"));
    form_->Memo3->SetText(QStringLiteral("logn(2;x)"));
    QApplication::processEvents();
    const auto colourAt = [](TMemo* memo, int position) {
        const QTextBlock block = memo->document()->begin();
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (position >= range.start && position < range.start + range.length)
                return range.format.foreground().color();
        return QColor();
    };
    const SyntaxPalette& palette = SyntaxColours::Palette();
    const struct {
        int position;
        QColor colour;
    } sheet[] = {{0, palette.name},    {2, palette.bracket},    {3, palette.function},
                 {6, palette.bracket}, {7, palette.number},     {11, palette.operation},
                 {12, palette.name},   {14, palette.operation}, {15, palette.number},
                 {16, palette.number}, {17, palette.number},    {18, palette.unreadable},
                 {19, palette.number}};
    for (const auto& c : sheet)
        EXPECT_EQ(colourAt(form_->Memo1, c.position), c.colour) << c.position;
    EXPECT_EQ(colourAt(form_->Memo3, 0), palette.function);
    EXPECT_EQ(colourAt(form_->Memo3, 6), palette.bracket) << "the separator";
    EXPECT_EQ(colourAt(form_->Memo3, 7), palette.name);
    EXPECT_EQ(form_->Memo1->Text(), "ab=sin(2,5)+x1*2e3#1");
    EXPECT_FALSE(form_->Memo1->document()->isUndoAvailable());
}

// Hovering over a name shows its value as the lines above left it; over a
// function, its arguments and what it does.
TEST_F(Window, HoverShowsValuesAndFunctionHelp) {
    form_->Memo1->SetText(QStringLiteral("a=10\nb=5^0.3\nc=a+ln(b)\na=2\nd=a*pi+zz"));
    const struct {
        int line, column;
        QString text;
    } cases[] = {
        {2, 8, "b = 1,62065659669276"},
        {2, 2, "a = 10"},
        {4, 2, "a = 2"},  // redefined on the line above
        {2, 5, "ln(x): the natural logarithm of x, for x > 0"},
        {4, 5, "pi = 3,14159265358979"},
        {4, 9, "zz: not defined above this line"},
        {0, 0, ""},  // the name being defined
        {1, 3, ""},  // a number
    };
    for (const auto& c : cases)
        EXPECT_EQ(form_->SheetHelp()->HoverText(c.line, c.column), c.text)
            << c.line << ":" << c.column;
    EXPECT_EQ(form_->CurvesHelp()->HoverText(1, 1), "x: the variable the curves are drawn over");
    EXPECT_EQ(form_->CurvesHelp()->HoverText(2, 1), "logn(base;x): the logarithm of x to the base");
}

// The line that stopped the pass, and the curve that ended the redraw, are
// underlined where their error lies; hovering there shows the message. The
// underline changes neither the text, nor what Undo takes back, nor the
// results; it follows the text as it is mended.
TEST_F(Window, ErrorsAreUnderlinedWhereTheyLie) {
    TypeAtEnd(form_->Memo1, "");
    QTest::keyClick(form_->Memo1, Qt::Key_Return);
    QTest::keyClicks(form_->Memo1, "q=a/(b-b)+1");
    ASSERT_TRUE(form_->Memo1->Underline().has_value());
    TMemo::ErrorUnderline underline = *form_->Memo1->Underline();
    EXPECT_EQ(underline.line, 6);
    EXPECT_EQ(underline.column, 3);
    EXPECT_EQ(underline.length, 1) << "the \"/\" whose divisor is 0";
    EXPECT_EQ(Results().back(), underline.message);
    EXPECT_EQ(form_->SheetHelp()->HoverText(6, 3),
              underline.message + "\nA value was divided by zero.\na = 10")
        << "the message first and why, then the name the caret position touches";
    EXPECT_EQ(form_->SheetHelp()->HoverText(6, 2), "a = 10") << "beside the underline";
    EXPECT_EQ(form_->SheetHelp()->HoverText(6, 1), "") << "the name being defined";
    const QList<QTextEdit::ExtraSelection> marks = form_->Memo1->extraSelections();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].format.underlineStyle(), QTextCharFormat::WaveUnderline);
    EXPECT_EQ(marks[0].cursor.selectedText(), "/");
    // Drawn: red below the "/", none below the "a" before it.
    const auto redBelow = [this](int column) {
        QTextCursor at(form_->Memo1->document()->findBlockByNumber(6));
        at.setPosition(at.position() + column);
        const QRect left = form_->Memo1->cursorRect(at);
        at.movePosition(QTextCursor::NextCharacter);
        const QRect right = form_->Memo1->cursorRect(at);
        const QImage shot = form_->Memo1->viewport()->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();  // 2 on a high-density screen
        int red = 0;
        for (int x = qRound(left.x() * ratio); x < qRound(right.x() * ratio); ++x)
            for (int y = qRound(left.center().y() * ratio);
                 y <= qRound((left.bottom() + 2) * ratio) && y < shot.height(); ++y) {
                const QColor c = shot.pixelColor(x, y);
                red += c.red() > 180 && c.green() < 120 && c.blue() < 120;
            }
        return red;
    };
    EXPECT_GT(redBelow(3), 0);
    EXPECT_EQ(redBelow(2), 0);

    form_->Memo1->moveCursor(QTextCursor::StartOfBlock);
    const QString text = form_->Memo1->Text();
    const int revision = form_->Memo1->document()->revision();
    form_->Memo1->SetErrorUnderline(std::nullopt);
    form_->Memo1->SetErrorUnderline(underline);
    EXPECT_EQ(form_->Memo1->document()->revision(), revision) << "a decoration, not an edit";
    EXPECT_EQ(form_->Memo1->Text(), text);

    // Mended, the mark goes.
    form_->Memo1->moveCursor(QTextCursor::EndOfBlock);
    for (int i = 0; i < 5; ++i) QTest::keyClick(form_->Memo1, Qt::Key_Backspace);
    EXPECT_EQ(form_->Memo1->Text().section('\n', 6), "q=a/(b");
    ASSERT_TRUE(form_->Memo1->Underline().has_value());
    EXPECT_EQ(form_->Memo1->Underline()->column, 4) << "now the \"(\" that does not close";
    QTest::keyClicks(form_->Memo1, ")");
    EXPECT_FALSE(form_->Memo1->Underline().has_value());
    for (const QTextEdit::ExtraSelection& mark : form_->Memo1->extraSelections())
        EXPECT_NE(mark.format.underlineStyle(), QTextCharFormat::WaveUnderline);

    // The curves: the line whose error the plot shows.
    TypeAtEnd(form_->Memo3, "");
    QTest::keyClick(form_->Memo3, Qt::Key_Return);
    QTest::keyClicks(form_->Memo3, "x+sinn(x)");
    ASSERT_TRUE(form_->Memo3->Underline().has_value());
    underline = *form_->Memo3->Underline();
    EXPECT_EQ(underline.line, 4);
    EXPECT_EQ(underline.column, 2);
    EXPECT_EQ(underline.length, 4);
    EXPECT_EQ(underline.message, QString::fromStdString(ErrorText(kErrUnknownName)));
    EXPECT_EQ(form_->CurvesHelp()->HoverText(4, 4),
              "sinn: not defined for the curves\ndid you mean sign or sin?")
        << "a missing name's own text says it: "
        << form_->CurvesHelp()->HoverText(4, 4).toStdString();
    for (int i = 0; i < 9; ++i) QTest::keyClick(form_->Memo3, Qt::Key_Backspace);
    EXPECT_FALSE(form_->Memo3->Underline().has_value());
}

// Ctrl+Space lists what can come at the caret, and inserts the choice in
// place of the word typed; it never opens by itself.
TEST_F(Window, CompletionListsAndInserts) {
    TypeAtEnd(form_->Memo1, "");
    QTest::keyClick(form_->Memo1, Qt::Key_Return);
    QTest::keyClicks(form_->Memo1, "lo");
    EXPECT_TRUE(form_->SheetHelp()->Completer() == nullptr ||
                !form_->SheetHelp()->Completer()->popup()->isVisible())
        << "typing opens nothing";
    QStringList shown;
    for (const auto& c : form_->SheetHelp()->Completions()) shown << c.shown;
    EXPECT_EQ(shown, QStringList({"\u0192 log(x)", "\u0192 logn(base;x)"}));
    QTest::keyClick(form_->Memo1, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_NE(form_->SheetHelp()->Completer(), nullptr);
    EXPECT_TRUE(form_->SheetHelp()->Completer()->popup()->isVisible());
    form_->SheetHelp()->Completer()->popup()->hide();
    form_->SheetHelp()->InsertCompletion(QStringLiteral("logn("));
    EXPECT_TRUE(form_->Memo1->Text().endsWith("\nlogn("));

    QTest::keyClick(form_->Memo1, Qt::Key_Return);
    QTest::keyClicks(form_->Memo1, "t");
    shown.clear();
    for (const auto& c : form_->SheetHelp()->Completions()) shown << c.shown;
    EXPECT_EQ(shown, QStringList({"\u0192 tan(x)", "\u00b7 total = 1"}))
        << "names defined above, with values";

    form_->Memo3->setFocus();
    form_->Memo3->moveCursor(QTextCursor::End);
    QTest::keyClick(form_->Memo3, Qt::Key_Return);
    QTest::keyClicks(form_->Memo3, "x");
    shown.clear();
    for (const auto& c : form_->CurvesHelp()->Completions()) shown << c.shown;
    EXPECT_EQ(shown, QStringList({"\u00b7 x"}));
}

// The bracket beside the caret and its match are marked: brackets of any
// shape pair with each other, as the engine reads them ("(" ... "]").
// Nothing is marked away from brackets, and the text is untouched.
TEST_F(Window, TheMatchingBracketIsMarked) {
    form_->Memo3->setFocus();
    form_->Memo3->SetText(QStringLiteral("2*(x+[1;2)]"));
    QTextCursor cursor = form_->Memo3->textCursor();
    const struct {
        int caret;
        std::vector<int> marked;
    } cases[] = {{2, {2, 10}}, {3, {2, 10}}, {6, {5, 9}}, {11, {2, 10}}, {1, {}}, {4, {}}};
    for (const auto& c : cases) {
        cursor.setPosition(c.caret);
        form_->Memo3->setTextCursor(cursor);
        EXPECT_EQ(form_->Memo3->MarkedBrackets(), c.marked) << c.caret;
    }
    EXPECT_EQ(form_->Memo3->Text(), "2*(x+[1;2)]");
}

// A fault box moves with the window, keeping its place beside it.
TEST_F(Window, TheFaultBoxFollowsTheWindow) {
    TypeAtEnd(form_->Memo3, "");
    QTest::keyClick(form_->Memo3, Qt::Key_Return);
    QTest::keyClicks(form_->Memo3, "exp(x*1000)");
    QMessageBox* box = form_->PlotFault().Box();
    ASSERT_NE(box, nullptr);
    const QPoint before = box->pos();
    form_->move(form_->pos() + QPoint(40, 25));
    QTRY_COMPARE(box->pos(), before + QPoint(40, 25));
}

// The results follow the lines shown: after a long file is opened, and
// after the sheet is scrolled with the wheel away from the caret.
TEST_F(Window, ResultsFollowTheirLinesAfterOpenAndWheel) {
    QString text;
    for (int i = 1; i <= 200; ++i) text += QStringLiteral("v%1=%1\n").arg(i);
    ASSERT_TRUE(form_->Files().OpenPath(form_->Memo1, WriteFile("long.txt", text.toUtf8())));
    EXPECT_EQ(form_->Memo1->FirstVisibleLine(), 0);
    EXPECT_EQ(form_->Memo2->FirstVisibleLine(), 0) << "v1 beside v1, not v188";
    QWheelEvent wheel(QPointF(20, 20), form_->Memo1->viewport()->mapToGlobal(QPointF(20, 20)),
                      QPoint(), QPoint(0, -120 * 10), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(form_->Memo1->viewport(), &wheel);
    const int top = form_->Memo1->FirstVisibleLine();
    ASSERT_GT(top, 10);
    EXPECT_EQ(form_->Memo2->FirstVisibleLine(), top) << "the caret's line is out of view";
}

// The title is "Tessaly" until a memo has a file, then shows its name, with
// a mark while it has unsaved changes.
TEST_F(Window, TheTitleNamesTheFilesAndMarksChanges) {
    EXPECT_EQ(form_->windowTitle(), "Tessaly");
    TypeAtEnd(form_->Memo1, "+1");
    EXPECT_EQ(form_->windowTitle(), "Tessaly") << "no file yet";
    const QString sheet = WriteFile("sheet.txt", "a=1");
    ASSERT_TRUE(form_->Files().OpenPath(form_->Memo1, sheet));
    EXPECT_EQ(form_->windowTitle(), QString::fromUtf8("sheet.txt \u2014 Tessaly"));
    TypeAtEnd(form_->Memo1, "0");
    EXPECT_EQ(form_->windowTitle(), QString::fromUtf8("sheet.txt* \u2014 Tessaly"));
    ASSERT_TRUE(form_->Files().Save(form_->Memo1, false));
    EXPECT_EQ(form_->windowTitle(), QString::fromUtf8("sheet.txt \u2014 Tessaly"));
    ASSERT_TRUE(form_->Files().OpenPath(form_->Memo3, WriteFile("curves.txt", "x")));
    EXPECT_EQ(form_->windowTitle(), QString::fromUtf8("sheet.txt, curves.txt \u2014 Tessaly"));
}

// tessaly FILE --curves FILE: both open once the window is up; one that
// cannot be read is reported, and the window stays.
TEST_F(Window, FilesGivenAtStartOpenInTheirMemos) {
    const QString sheet = WriteFile("s.txt", "a=2\nb=a*21");
    const QString curves = WriteFile("c.txt", "x*2");
    form_->OpenAtStart(sheet, curves);
    QTRY_COMPARE(form_->Memo3->Text(), QStringLiteral("x*2"));
    EXPECT_EQ(form_->Memo1->Text(), "a=2\nb=a*21");
    EXPECT_EQ(Results(), QStringList({"a=2", "b=42"}));
    EXPECT_EQ(form_->Files().PathOf(form_->Memo1), sheet);
    form_->OpenAtStart(dir_.filePath(QStringLiteral("absent.txt")), QString());
    QTRY_COMPARE(dialogs_->errors.size(), 1);
    EXPECT_TRUE(dialogs_->errors[0].contains("No such file"));
    EXPECT_TRUE(form_->isVisible());
}

// Ctrl+G opens the graph view on the curves memo's lines, and typing in the
// memo redraws it.
TEST_F(Window, CtrlGOpensTheGraphViewWhichFollowsTheCurves) {
    EXPECT_EQ(form_->Graph(), nullptr);
    QTest::keyClick(form_->Memo3, Qt::Key_G, Qt::ControlModifier);
    ASSERT_NE(form_->Graph(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Graph()));
    GraphView* view = form_->Graph()->View();
    ASSERT_EQ(ShownScene(view).curves.size(), 4U);
    EXPECT_EQ(ShownScene(view).curves[2].curve.text, "logn(2,0;x)");
    EXPECT_EQ(view->Range(), kFirstGraphRange);
    TypeAtEnd(form_->Memo3, "");
    QTest::keyClick(form_->Memo3, Qt::Key_Return);
    QTest::keyClicks(form_->Memo3, "tan(x)");
    ASSERT_EQ(ShownScene(view).curves.size(), 5U);
    EXPECT_EQ(ShownScene(view).curves[4].curve.text, "tan(x)");
    EXPECT_GT(ShownScene(view).curves[4].pieces.size(), 5U);
    QTest::keyClick(form_->Memo3, Qt::Key_Return);
    QTest::keyClicks(form_->Memo3, "exp(x*1000)");
    EXPECT_TRUE(ShownScene(view).curves[5].fault) << "the fault is the curve's own";
    EXPECT_EQ(form_->PlotFault().Box()->isVisible(), true) << "the plot's box, as always";
    EXPECT_EQ(view->findChildren<QMessageBox*>().size(), 0) << "the view opens no box";
}

// A wheel step zooms around the pointer, which keeps its coordinates; Home
// returns to the first view; a click on the legend hides a curve.
TEST_F(Window, TheGraphViewZoomsAroundThePointerAndGoesHome) {
    form_->Commands().graphView->trigger();
    GraphView* view = form_->Graph()->View();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Graph()));
    ASSERT_TRUE(WaitForFocus(form_->Graph()));
    const QPointF at(view->width() * 0.3, view->height() * 0.6);
    const GraphMapping before(view->Range(), view->width(), view->height());
    QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    const GraphMapping after(view->Range(), view->width(), view->height());
    EXPECT_NEAR(static_cast<double>(after.FromPixelX(at.x())),
                static_cast<double>(before.FromPixelX(at.x())), 1e-9);
    EXPECT_NEAR(static_cast<double>(after.FromPixelY(at.y())),
                static_cast<double>(before.FromPixelY(at.y())), 1e-9);
    EXPECT_NEAR(static_cast<double>(view->Range().xMax - view->Range().xMin), 32.7 * 0.85, 1e-9);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_NE(view->Range(), kFirstGraphRange);
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(view->Range(), kFirstGraphRange);

    const std::vector<QRectF> legend = LegendEntries(view->size(), ShownScene(view));
    ASSERT_EQ(legend.size(), 4U);
    const auto hasOrange = [](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == CurveColour(1, false)) return true;
        return false;
    };
    const auto exported = [view] {
        QByteArray bytes;
        QString error;
        EXPECT_TRUE(EncodeGraph(view->Export(), QStringLiteral("png"), bytes, error))
            << error.toStdString();
        return QImage::fromData(bytes);
    };
    EXPECT_TRUE(hasOrange(exported())) << "the cubic is drawn";
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, legend[1].center().toPoint());
    const CurveId cubic = ShownScene(view).curves[1].curve.id;
    EXPECT_EQ(ShownScene(view).hidden, std::set<CurveId>{cubic});
    EXPECT_FALSE(hasOrange(exported())) << "a hidden curve is out of the export and its legend";
    EXPECT_FALSE(hasOrange(view->Image())) << "and out of the copied image";
    EXPECT_EQ(LegendEntries(view->size(), ShownScene(view)).size(), 4U)
        << "the view keeps its entry";

    // A new first line moves every curve down: the hidden state and the
    // colours go with them.
    form_->Memo3->moveCursor(QTextCursor::Start);
    QTest::keyClick(form_->Memo3, Qt::Key_Return);
    form_->Memo3->moveCursor(QTextCursor::Start);
    QTest::keyClicks(form_->Memo3, "tan(x)");
    ASSERT_EQ(ShownScene(view).curves.size(), 5U);
    EXPECT_EQ(ShownScene(view).curves[2].curve.id, cubic);
    EXPECT_EQ(ShownScene(view).hidden, std::set<CurveId>{cubic});
    EXPECT_EQ(ShownScene(view).curves[1].curve.colour, 0U) << "sin(x) keeps its blue";
    EXPECT_EQ(ShownScene(view).curves[2].curve.colour, 1U);
}

// Under a dark palette the view is dark; what it exports stays light.
TEST_F(Window, TheGraphViewFollowsADarkPaletteButExportsLight) {
    form_->Commands().graphView->trigger();
    GraphView* view = form_->Graph()->View();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Graph()));
    EXPECT_FALSE(ShownScene(view).dark);
    QPalette dark = view->palette();
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    view->setPalette(dark);
    EXPECT_TRUE(ShownScene(view).dark);
    EXPECT_GT(QColor(view->Image().pixel(2, 2)).lightness(), 200) << "the copied image is light";
    QByteArray bytes;
    QString error;
    ASSERT_TRUE(EncodeGraph(view->Export(), QStringLiteral("png"), bytes, error));
    EXPECT_GT(QColor(QImage::fromData(bytes).pixel(2, 2)).lightness(), 200) << "so is a saved one";
    QImage shown(view->size() * view->devicePixelRatioF(), QImage::Format_RGB32);
    shown.setDevicePixelRatio(view->devicePixelRatioF());
    view->render(&shown);
    EXPECT_LT(QColor(shown.pixel(2, 2)).lightness(), 60) << "the view itself is dark";
}

// The view shows its frame from layers drawn on the worker (the curves,
// and the legend apart, set on whole device pixels): the same pixels as the
// frame drawn at once, at any scale factor.
TEST_F(Window, TheGraphViewsLayersShowTheFrameDrawnAtOnce) {
    form_->Memo3->setPlainText(QStringLiteral("sin(x)\nx^2/4-3\ntan(x)"));
    form_->Commands().graphView->trigger();
    GraphView* view = form_->Graph()->View();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Graph()));
    ASSERT_EQ(ShownScene(view).curves.size(), 3U);
    const double ratio = view->devicePixelRatioF();
    QImage shown(view->size() * ratio, QImage::Format_RGB32);
    shown.setDevicePixelRatio(ratio);
    view->render(&shown);
    const QImage whole = view->Image().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), whole.size());
    int worst = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y), b = whole.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 2) << "at a scale factor of " << ratio;
}

// A pointer move repaints only where the pointer's marks were and are now:
// what the screen then holds is what a whole repaint shows, with no trace,
// panel or dot left behind.
TEST_F(Window, APointerMoveLeavesNoMarkBehind) {
    form_->Memo3->setPlainText(QStringLiteral("sin(x)\nx^2/4-3"));
    form_->Commands().graphView->trigger();
    GraphView* view = form_->Graph()->View();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Graph()));
    ShownScene(view);
    for (int i = 0; i < 6000 && !view->PointsFound(); ++i) QTest::qWait(10);
    ASSERT_TRUE(view->PointsFound());
    const GraphMapping mapping(view->Range(), view->width(), view->height());
    // On sin's maximum (snapped, its points shown), on the parabola, then
    // across the view and out of it.
    const QPoint stops[] = {
        QPointF(mapping.ToPixelX(1.5707963267948966L), mapping.ToPixelY(1)).toPoint(),
        QPointF(mapping.ToPixelX(0), mapping.ToPixelY(-3)).toPoint(), QPoint(view->width() - 5, 5),
        QPoint(5, view->height() / 2)};
    for (const QPoint& at : stops) {
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QApplication::processEvents();
        EXPECT_TRUE(view->Scene().traceX.has_value());
        if (&at == &stops[0]) {
            EXPECT_TRUE(view->Scene().snapped) << "sin's maximum";
        }
    }
    const double ratio = view->devicePixelRatioF();
    // What the window holds (offscreen, the screen's grab reads its backing
    // store), not a fresh repaint.
    const QImage screen = form_->Graph()
                              ->screen()
                              ->grabWindow(form_->Graph()->winId())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    const QPoint origin = view->mapTo(form_->Graph(), QPoint(0, 0)) * ratio;
    QImage whole(view->size() * ratio, QImage::Format_RGB32);
    whole.setDevicePixelRatio(ratio);
    view->render(&whole);
    // Only the offscreen platform at scale 1 hands its windows' pixels back
    // as they are (at 2 it halves them; Wayland gives none).
    if (screen.width() < origin.x() + whole.width() ||
        screen.height() < origin.y() + whole.height())
        GTEST_SKIP() << "the platform's grab is not the window's device pixels";
    int worst = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            const QRgb a = screen.pixel(origin.x() + x, origin.y() + y), b = whole.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(worst, 2);
}

// "Save as…" writes the format the name asks for, through the write routine.
TEST_F(Window, TheGraphViewSavesSvgPdfAndPng) {
    form_->Commands().graphView->trigger();
    GraphView* view = form_->Graph()->View();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Graph()));
    const struct {
        const char* name;
        QByteArray start;
    } cases[] = {{"g.svg", "<?xml"}, {"g.pdf", "%PDF-"}, {"g.png", "\x89PNG"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir_.filePath(QString::fromLatin1(c.name));
        dialogs_->saveAnswers << path;
        view->SaveRequested(view->Export());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith(c.start));
    }
    const QImage png(dir_.filePath(QStringLiteral("g.png")));
    EXPECT_EQ(png.size(), (QSizeF(view->size()) * view->devicePixelRatioF()).toSize())
        << "the view's size on screen, in device pixels";
    EXPECT_TRUE(dialogs_->errors.isEmpty());
}

// The view's keys, its right-click menu and Shift+F10 all come from one
// list of actions: Ctrl+C copies the image, Ctrl+S saves, + zooms, Escape
// closes.
TEST_F(Window, TheGraphViewsKeysAndMenuAreOneListOfActions) {
    form_->Commands().graphView->trigger();
    GraphWindow* window = form_->Graph();
    GraphView* view = window->View();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::setActiveWindow(window);  // the offscreen platform activates no second window
    view->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), view);

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), view->Image().size());

    // Ctrl+S asks for the figure's texts and look, then the file; the
    // choices are there again the next time.
    const QString path = dir_.filePath(QStringLiteral("keys.svg"));
    dialogs_->saveAnswers << path;
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    FigureDialog* figure = view->findChild<FigureDialog*>();
    ASSERT_NE(figure, nullptr);
    figure->Title()->setText(QStringLiteral("Report"));
    figure->Decimal()->setCurrentIndex(1);
    figure->accept();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(ReadFile(path).contains(">Report<"));
    EXPECT_TRUE(view->Scene().style.title.empty()) << "the view itself is unchanged";
    QTest::qWait(0);  // the first dialog goes
    QApplication::setActiveWindow(window);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    figure = view->findChild<FigureDialog*>();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->Title()->text(), "Report");
    EXPECT_EQ(figure->Decimal()->currentIndex(), 1);
    figure->reject();
    FigureDialog::Remember({});

    QTest::keyClick(view, Qt::Key_Plus);
    EXPECT_NEAR(static_cast<double>(view->Range().xMax - view->Range().xMin), 32.7 * 0.8, 1e-9);

    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
        QTest::keyClick(view, key, modifiers);
        QMenu* menu = nullptr;
        for (QMenu* open : view->findChildren<QMenu*>())
            if (open->isVisible()) menu = open;
        ASSERT_NE(menu, nullptr) << "no menu for key " << key;
        const QList<QAction*> entries = menu->actions();
        for (QAction* action : {view->Commands().copyImage, view->Commands().saveAs,
                                view->Commands().home, view->Commands().close})
            EXPECT_TRUE(entries.contains(action)) << action->text().toStdString();
        menu->close();
    }

    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

int main(int argc, char** argv) {
    // Offscreen unless a platform is named (the Wayland stage names one).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings of this process's own: ctest runs test processes side by side,
    // and one's "Don't ask again" must not reach another.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    TApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace {
// The view's trace value of its first curve at x, once the scene is shown.
std::optional<long double> FirstCurveAt(GraphView* view, long double x) {
    const GraphScene& scene = ShownScene(view);
    if (scene.curves.empty()) return std::nullopt;
    return TraceCurve(scene.curves.front().curve, x);
}
}  // namespace

// k=2 in the sheet: the graph view draws k*x with it, the plot beside the
// sheet does not (an unknown name there, whose tooltip says where it is
// read), and a change of the sheet redraws the view.
TEST_F(Window, TheGraphViewsCurvesReadTheSheetsNames) {
    form_->Memo1->setPlainText(QStringLiteral("k=2\nx=100"));
    form_->Memo3->setPlainText(QStringLiteral("k*x"));
    ASSERT_TRUE(form_->Memo3->Underline());
    EXPECT_EQ(form_->Memo3->Underline()->code, kErrUnknownName);
    EXPECT_EQ(form_->CurvesHelp()->HoverText(0, 0),
              "k: not defined for the plot; the graph view (Ctrl+G) reads the sheet's names");
    form_->Commands().graphView->trigger();
    GraphView* view = form_->Graph()->View();
    const GraphScene& scene = ShownScene(view);
    ASSERT_EQ(scene.curves.size(), 1U);
    EXPECT_FALSE(scene.curves[0].error);
    EXPECT_FALSE(scene.curves[0].pieces.empty());
    EXPECT_EQ(FirstCurveAt(view, 3), 6) << "the sheet's x is not the curve's";
    form_->Memo1->setPlainText(QStringLiteral("k=5"));
    EXPECT_EQ(FirstCurveAt(view, 3), 15);
    form_->Graph()->close();  // closed, it skips the sheet's passes; reopened, it reads them
    form_->Memo1->setPlainText(QStringLiteral("k=7"));
    form_->Commands().graphView->trigger();
    EXPECT_EQ(FirstCurveAt(view, 3), 21);
    view->Commands().useSheetNames->trigger();
    EXPECT_TRUE(ShownScene(view).curves[0].error) << "without the option, k is unknown";
    EXPECT_FALSE(form_->Graph()->Sliders()->isVisibleTo(form_->Graph()));
}

// Dragging k's slider rewrites its sheet line at each move; the whole drag
// is one undo step, and the view follows the sheet.
TEST_F(Window, ASliderRewritesItsSheetLineInOneUndoStep) {
    form_->Memo1->setPlainText(QStringLiteral("a=1\nk=2\nb=k*3"));
    form_->Memo3->setPlainText(QStringLiteral("k*x\nsin(x)"));
    form_->Commands().graphView->trigger();
    GraphWindow* graph = form_->Graph();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));
    ASSERT_TRUE(graph->Sliders()->isVisible());
    EXPECT_EQ(graph->Sliders()->SliderOf(QStringLiteral("a")), nullptr) << "no curve reads a";
    QSlider* slider = graph->Sliders()->SliderOf(QStringLiteral("k"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 60) << "2 on -10 … 10";
    slider->setSliderDown(true);
    slider->setValue(65);
    slider->setValue(70);
    slider->setSliderDown(false);
    EXPECT_EQ(form_->Memo1->toPlainText(), "a=1\nk=4\nb=k*3");
    EXPECT_EQ(Results().at(2), "b=12");
    EXPECT_EQ(FirstCurveAt(graph->View(), 1), 4);
    form_->Memo1->undo();
    EXPECT_EQ(form_->Memo1->toPlainText(), "a=1\nk=2\nb=k*3") << "the drag is one step";
    EXPECT_EQ(FirstCurveAt(graph->View(), 1), 2);
    EXPECT_EQ(slider->value(), 60) << "the slider follows the sheet";
    // A range's end edited: the step is a hundredth of the new range.
    QLineEdit* high = graph->Sliders()->HighEndOf(QStringLiteral("k"));
    TypeEnd(high, QStringLiteral("0"));
    slider->setValue(99);
    EXPECT_EQ(form_->Memo1->toPlainText(), "a=1\nk=-0,1\nb=k*3");
}

// The view's window, sliders and frame included, lies within the screen's
// free area at every scale (at scale 2 the offscreen screen is small).
TEST_F(Window, TheGraphViewOpensInsideTheScreen) {
    form_->Memo1->setPlainText(QStringLiteral("k=2"));
    form_->Memo3->setPlainText(QStringLiteral("k*x"));
    form_->Commands().graphView->trigger();
    GraphWindow* graph = form_->Graph();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));
    QTest::qWait(50);
    const QRect room = graph->screen()->availableGeometry();
    EXPECT_TRUE(room.contains(graph->frameGeometry()))
        << room.width() << "x" << room.height() << " holds no " << graph->frameGeometry().width()
        << "x" << graph->frameGeometry().height() << " at " << graph->frameGeometry().x() << ","
        << graph->frameGeometry().y();
    EXPECT_TRUE(graph->Sliders()->isVisible());
}

namespace {
// Each slider of the graph view pulled across its whole range, by the
// pointer's path (sliderDown, then every position) and by the keys, which
// go on in the slider's own code after the move has rewritten the sheet.
void DragEverySlider(GraphWindow* graph, TMemo* sheet, const QStringList& names) {
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QSlider* slider = graph->Sliders()->SliderOf(name);
        ASSERT_NE(slider, nullptr);
        slider->setSliderDown(true);
        for (int position = 0; position <= kSliderPositions; ++position) {
            slider = graph->Sliders()->SliderOf(name);
            if (slider == nullptr) break;  // its line stopped being a number: no crash
            slider->setValue(position);
            const QString text = sheet->toPlainText();
            ASSERT_FALSE(text.contains(QStringLiteral("nan"), Qt::CaseInsensitive) ||
                         text.contains(QStringLiteral("inf"), Qt::CaseInsensitive))
                << text.left(200).toStdString();
        }
        if (slider != nullptr) slider->setSliderDown(false);
        QCoreApplication::processEvents();
        for (int key : {Qt::Key_Home, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Down}) {
            slider = graph->Sliders()->SliderOf(name);
            if (slider == nullptr) break;
            QTest::keyClick(slider, static_cast<Qt::Key>(key));
            QCoreApplication::processEvents();
        }
    }
}
}  // namespace

// A move that rewrites the sheet runs its pass inside the slider's handler,
// and the pass can take rows away (here m's, while k is 0 and the pass stops
// at 1/k): no handler outlives its row, at any magnitude of value.
TEST_F(Window, SlidersSurviveMovesThatTakeTheirRowsAway) {
    const QString zeros(4950, QLatin1Char('0'));
    struct Case {
        QString sheet, curves;
        QStringList names;
        QString low = {}, high = {};  // k's ends typed, if any
    };
    const std::vector<Case> cases = {
        {QStringLiteral("k=2\nr=1/k\nm=3"), QStringLiteral("k*x+m"), {"k", "m"}},
        {QStringLiteral("k=1e4932"), QStringLiteral("k*x"), {"k"}},
        {QStringLiteral("k=0,") + zeros + QStringLiteral("4"), QStringLiteral("k*x"), {"k"}},
        {QStringLiteral("k=1,5e100\nm=1/k\nn=2"), QStringLiteral("k*x+n"), {"k", "n"}},
        {QStringLiteral("k=0"), QStringLiteral("k*x"), {"k"}},
        {QStringLiteral("k=1\nr=1/(k-1)\nm=2"),
         QStringLiteral("k*x+m"),
         {"k", "m"},
         QStringLiteral("1"),
         QStringLiteral("1,0000000000000001")},
    };
    form_->Commands().graphView->trigger();
    GraphWindow* graph = form_->Graph();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet.left(40).toStdString());
        form_->Memo3->setPlainText(QStringLiteral("x"));  // no rows: each case's own ranges
        QCoreApplication::processEvents();
        form_->Memo1->setPlainText(c.sheet);
        form_->Memo3->setPlainText(c.curves);
        if (!c.low.isEmpty()) {
            TypeEnd(graph->Sliders()->LowEndOf(QStringLiteral("k")), c.low);
            TypeEnd(graph->Sliders()->HighEndOf(QStringLiteral("k")), c.high);
        }
        DragEverySlider(graph, form_->Memo1, c.names);
        QCoreApplication::processEvents();
        ASSERT_NE(graph->Sliders()->SliderOf(QStringLiteral("k")), nullptr);
    }
}

// A dragged slider writes the number the sheet reads back to its value,
// at any magnitude; a range of width 1e-16 writes the digits its step needs.
TEST_F(Window, SlidersWriteNumbersTheSheetReadsBack) {
    form_->Memo1->setPlainText(QStringLiteral("k=1,5e100"));
    form_->Memo3->setPlainText(QStringLiteral("k*x"));
    form_->Commands().graphView->trigger();
    GraphWindow* graph = form_->Graph();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));
    QSlider* slider = graph->Sliders()->SliderOf(QStringLiteral("k"));
    ASSERT_NE(slider, nullptr);
    slider->setValue(30);  // −3e100 + 30 × 6e98
    EXPECT_EQ(form_->Memo1->toPlainText(), "k=-1,2e100");
    EXPECT_EQ(Results().at(0), "k=-1,2E100");
    QLineEdit* high = graph->Sliders()->HighEndOf(QStringLiteral("k"));
    QLineEdit* low = graph->Sliders()->LowEndOf(QStringLiteral("k"));
    TypeEnd(low, QStringLiteral("1"));
    TypeEnd(high, QStringLiteral("1,0000000000000001"));
    slider->setValue(50);
    EXPECT_EQ(form_->Memo1->toPlainText(), "k=1,00000000000000005");
    EXPECT_EQ(slider->value(), 50);
}

// The sweep moves k through 0 and back: its rows come and go on the way.
TEST_F(Window, ASweepSurvivesThePassesItStops) {
    form_->Memo1->setPlainText(QStringLiteral("k=2\nr=1/k\nm=3"));
    form_->Memo3->setPlainText(QStringLiteral("k*x+m"));
    form_->Commands().graphView->trigger();
    GraphWindow* graph = form_->Graph();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));
    graph->Sliders()->PlayButtonOf(QStringLiteral("k"))->click();
    QTest::qWait(5300);
    EXPECT_EQ(form_->Memo1->toPlainText(), "k=-10\nr=1/k\nm=3") << "up and back down";
    ASSERT_NE(graph->Sliders()->SliderOf(QStringLiteral("m")), nullptr);
    EXPECT_FALSE(graph->Sliders()->PlayButtonOf(QStringLiteral("k"))->isChecked());
}

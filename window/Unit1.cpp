#include "Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QIcon>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <algorithm>
#include <new>

#include "ApplicationTitle.h"
#include "Exceptions.h"
#include "FaultText.h"
#include "Fonts.h"
#include "ImageExport.h"
#include "Plotter.h"
#include "Sheet.h"

TForm1* Form1 = nullptr;

namespace {
QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int left, int top) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

const char* const kDefaultSheet = "a=10\nb=5^0.3\nc=a+ln(b)\nx=cos(c)\ny=sin(c)\ntotal=x^2+y^2";
const char* const kDefaultFunctions = "sin(x)\nx^3/5+x^2-x\nlogn(2,0;x)\nabs(x)";
}  // namespace

TForm1::TForm1()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      sheetFault_(this, QStringLiteral("SheetFault")),
      plotFault_(this, QStringLiteral("PlotFault")),
      files_(this) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tessaly"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tessaly.svg")));
    setFont(FormFont());
    setFixedSize(566, 412);

    Label1 = MakeLabel(this, "Label1", "Expression:", 7, 7);
    Image1 = new TImage(this, "Image1");
    Image1->setGeometry(234, 117, 327, 268);
    Label3 = MakeLabel(this, "Label3", "Result:", 7, 208);
    Memo1 = new TMemo(this, "Memo1");
    Memo1->setGeometry(7, 26, 215, 176);
    Label2 = MakeLabel(this, "Label2", "F(x) =", 234, 7);
    Memo2 = new TMemo(this, "Memo2");
    Memo2->setGeometry(7, 228, 215, 176);
    Memo3 = new TMemo(this, "Memo3");
    Memo3->setGeometry(234, 26, 326, 85);
    Bevel1 = new TBevel(this, "Bevel1");
    Bevel1->setGeometry(228, 7, 7, 397);

    setTabOrder(Memo1, Memo2);
    setTabOrder(Memo2, Memo3);

    // The default lines are stored before the handlers are connected, so no
    // handler runs at start-up.
    Memo1->SetText(QString::fromUtf8(kDefaultSheet));
    Memo3->SetText(QString::fromUtf8(kDefaultFunctions));
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Memo1Change(); });
    connect(Memo3, &QPlainTextEdit::textChanged, this, [this] { Memo3Change(); });
    connect(Memo1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FollowSheet(); });
    connect(Memo1, &QPlainTextEdit::cursorPositionChanged, this, [this] { FollowSheet(); });
    for (TMemo* memo : {Memo1, Memo3})
        memo->FileDropped = [this, memo](const QString& path) { files_.OpenPath(memo, path); };
    Image1->CopyRequested = [this] { CopyImage(); };
    Image1->SaveRequested = [this] { files_.SaveImage(Image1->Picture()); };
    sheetFault_.AnchorTo(Memo2, FaultBox::Placement::Bottom);  // below the results made
    plotFault_.AnchorTo(Image1, FaultBox::Placement::Centre);
    AddShortcuts();
    Memo1->setFocus();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TForm1::AddShortcuts() {
    const auto add = [this](QKeySequence keys, std::function<void()> action) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, std::move(action));
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { files_.Open(FocusedInput()); });
    add(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { files_.Save(FocusedInput(), false); });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        [this] { files_.Save(FocusedInput(), true); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
}

TMemo* TForm1::FocusedInput() const {
    return Memo3->hasFocus() ? Memo3 : Memo1;
}

void TForm1::CopyImage() {
    if (Image1->HasPicture())
        QGuiApplication::clipboard()->setImage(RasterImage(Image1->Picture()).copy());
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (files_.MayClose({Memo1, Memo3}))
        event->accept();
    else
        event->ignore();
}

namespace {
// "line 2: huge=big*big": the line that raised a fault, counted from 1.
QString LineReached(const std::vector<std::string>& lines, std::size_t index) {
    if (index >= lines.size()) return {};
    return QStringLiteral("line %1: %2").arg(index + 1).arg(QString::fromStdString(lines[index]));
}
}  // namespace

// The result lines are gathered as the pass makes them and handed to Memo2
// in one edit when the pass ends, however it ends: nothing is painted while
// the handler runs, so the memo shows the same lines, without relaying out
// the document once per line (seconds for a pasted sheet of 100,000 lines).
void TForm1::Memo1Change() {
    std::size_t reached = 0;
    HandleExceptions(
        sheetFault_,
        [&] {
            // Only the lines from the first one changed are read again. If
            // they cannot be, the change is forgotten with the kept sheet,
            // so the next pass reads everything.
            const std::optional<int> changed = Memo1->TakeFirstChangedLine();
            const int first = std::min(changed.value_or(0), static_cast<int>(sheet_.Lines().size()));
            std::vector<std::string> rest;
            try {
                rest = Memo1->LinesFrom(first);
            } catch (...) {
                sheet_ = SheetSession();
                throw;
            }
            sheet_.RunChangedFrom(static_cast<std::size_t>(first), std::move(rest), &reached);
        },
        [&] {
            ShowResults();
            FollowSheet();
        },
        [&] { return LineReached(sheet_.Lines(), reached); });
}

// Only the result lines the pass made anew are written, unless the user has
// edited Memo2 since it was last written.
void TForm1::ShowResults() {
    const std::vector<std::string>& results = sheet_.Results();
    const bool untouched = Memo2->document()->revision() == shownRevision_;
    const std::size_t first = untouched ? sheet_.FirstNewResult() : 0;
    QString text;
    for (std::size_t i = first; i < results.size(); ++i) {
        if (i > first) text += QLatin1Char('\n');
        text += QString::fromStdString(results[i]);
    }
    if (first == 0)
        Memo2->setPlainText(text);
    else
        Memo2->ReplaceLinesFrom(static_cast<int>(first), text);
    shownRevision_ = Memo2->document()->revision();
}

void TForm1::Memo3Change() {
    std::vector<std::string> lines;
    std::size_t reached = 0;
    HandleExceptions(
        plotFault_,
        [&] {
            lines = Memo3->Lines();
            Redraw(lines, Image1->Canvas(), &reached);
        },
        [this] { Image1->update(); }, [&] { return LineReached(lines, reached); });
}

// Memo2's first line is the result of Memo1's first visible line (or its
// last line, when the pass ended above it), and the result of the line with
// the caret is always in view.
void TForm1::FollowSheet() {
    const int last = std::max(Memo2->blockCount() - 1, 0);
    Memo2->ShowLines(std::min(Memo1->FirstVisibleLine(), last), std::min(Memo1->CaretLine(), last));
}

// Nothing may leave a handler into Qt's event loop: the fault is shown in
// the memo's box, after `show` has put on screen what the handler produced
// before it. A pass without a fault closes the box.
void TForm1::HandleExceptions(FaultBox& box, const std::function<void()>& handler,
                              const std::function<void()>& show,
                              const std::function<QString()>& where) {
    QString message;
    try {
        handler();
        show();
        box.Dismiss();
        return;
    } catch (const Exception& e) {
        message = QString::fromStdString(e.Message());
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown exception");
    }
    QString line;
    try {
        show();
        line = where();
    } catch (...) {  // nothing more can be shown; the message still is
    }
    const QString caption = QString::fromStdString(
        ApplicationTitle(QCoreApplication::applicationFilePath().toStdString()));
    box.Show(caption, QString::fromStdString(FaultText(message.toStdString())), line);
}

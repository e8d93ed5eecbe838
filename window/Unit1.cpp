#include "Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QMoveEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>

#include "ApplicationTitle.h"
#include "Fonts.h"
#include "FormatResult.h"
#include "ImageExport.h"
#include "Plotter.h"
#include "SyntaxColours.h"
#include "TextColumns.h"
#include "UExpressions.h"
#include "UserSettings.h"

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

// Runs `work` and gives back the fault it returned or the one it threw:
// nothing leaves a handler into Qt's event loop.
template <class Work>
std::optional<Fault> Catching(Work&& work) noexcept {
    try {
        return work();
    } catch (...) {
        try {
            return CurrentFault();
        } catch (...) {  // no memory even for the message
            return Fault{0, FaultKind::OutOfMemory, "Out of memory"};
        }
    }
}

// "line 2: huge=big*big": the line that raised a fault, counted from 1.
QString LineReached(const std::vector<std::string>& lines, std::size_t index) {
    if (index >= lines.size()) return {};
    return QCoreApplication::translate("Window", "line %1: %2")
        .arg(index + 1)
        .arg(QString::fromStdString(lines[index]));
}
}  // namespace

TForm1::TForm1()
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      sheetFault_(this, QStringLiteral("SheetFault")),
      plotFault_(this, QStringLiteral("PlotFault")),
      sessionNotice_(this, QStringLiteral("SessionNotice")),
      files_(this) {
    CreateControls();
    SetDefaults();
    CreateActions();
    Connect();
    PlaceOnScreen();
}

void TForm1::CreateControls() {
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
    DescribeForAccessibility();
    new SyntaxColours(Memo1->document(), true);
    new SyntaxColours(Memo3->document(), false);
    sheetFault_.AnchorTo(Memo2, FaultBox::Placement::Bottom);  // below the results made
    plotFault_.AnchorTo(Image1, FaultBox::Placement::Centre);
    sessionNotice_.AnchorTo(Memo3, FaultBox::Placement::Bottom);
}

// Names and descriptions for screen readers; each label names its memo.
void TForm1::DescribeForAccessibility() {
    Memo1->setAccessibleName(QCoreApplication::translate("Window", "Sheet"));
    Memo1->setAccessibleDescription(QCoreApplication::translate(
        "Window", "Lines such as a=10 or c=a+ln(b), evaluated at every keystroke"));
    Memo2->setAccessibleName(QCoreApplication::translate("Window", "Results"));
    Memo2->setAccessibleDescription(
        QCoreApplication::translate("Window", "The result of each line of the sheet"));
    Memo3->setAccessibleName(QCoreApplication::translate("Window", "Curves"));
    Memo3->setAccessibleDescription(
        QCoreApplication::translate("Window", "Expressions in x, plotted at every keystroke"));
    Image1->setAccessibleName(QCoreApplication::translate("Window", "Plot"));
    Image1->setAccessibleDescription(QCoreApplication::translate(
        "Window", "The curves plotted for x from -20 to 20; Ctrl+G opens the graph view"));
    Label1->setBuddy(Memo1);
    Label3->setBuddy(Memo2);
    Label2->setBuddy(Memo3);
}

// The default lines are stored before the handlers are connected, so no
// handler runs at start-up.
void TForm1::SetDefaults() {
    Memo1->SetText(QString::fromUtf8(kDefaultSheet));
    Memo3->SetText(QString::fromUtf8(kDefaultFunctions));
}

QAction* TForm1::AddAction(const QString& text, QKeySequence keys, void (TForm1::*command)()) {
    auto* action = new QAction(text, this);
    action->setShortcut(keys);
    addAction(action);  // the keys work anywhere in the window
    connect(action, &QAction::triggered, this, [this, command] { (this->*command)(); });
    return action;
}

void TForm1::CreateActions() {
    actions_.open = AddAction(QCoreApplication::translate("Window", "Open\u2026"),
                              QKeySequence(Qt::CTRL | Qt::Key_O), &TForm1::OpenFile);
    actions_.save = AddAction(QCoreApplication::translate("Window", "Save"),
                              QKeySequence(Qt::CTRL | Qt::Key_S), &TForm1::SaveFile);
    actions_.saveAs =
        AddAction(QCoreApplication::translate("Window", "Save as\u2026"),
                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TForm1::SaveFileAs);
    actions_.quit = AddAction(QCoreApplication::translate("Window", "Quit"),
                              QKeySequence(Qt::CTRL | Qt::Key_Q), &TForm1::Quit);
    actions_.copyImage =
        AddAction(QCoreApplication::translate("Window", "Copy image"), {}, &TForm1::CopyImage);
    actions_.saveImage = AddAction(QCoreApplication::translate("Window", "Save image as\u2026"), {},
                                   &TForm1::SaveImage);
    actions_.graphView = AddAction(QCoreApplication::translate("Window", "Graph view"),
                                   QKeySequence(Qt::CTRL | Qt::Key_G), &TForm1::OpenGraphView);
    actions_.complete = AddAction(QCoreApplication::translate("Window", "Complete"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Space), &TForm1::OpenCompletion);
    actions_.fix = AddAction(QCoreApplication::translate("Window", "Apply the fix"),
                             QKeySequence(Qt::CTRL | Qt::Key_Period), &TForm1::ApplyFix);
    actions_.reopenAtStart = new QAction(
        QCoreApplication::translate("Window", "Reopen the last session at start"), this);
    actions_.reopenAtStart->setCheckable(true);
    connect(actions_.reopenAtStart, &QAction::toggled, this,
            [](bool on) { user_settings::SetReopenAtStart(on); });
    actions_.copyImage->setEnabled(false);  // nothing to copy before the first plot
    actions_.saveImage->setEnabled(false);
    Image1->SetMenuActions({actions_.copyImage, actions_.saveImage, actions_.graphView});
}

void TForm1::Connect() {
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { Memo1Change(); });
    connect(Memo3, &QPlainTextEdit::textChanged, this, [this] { Memo3Change(); });
    connect(Memo1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FollowSheet(); });
    connect(Memo1, &QPlainTextEdit::cursorPositionChanged, this, [this] { FollowSheet(); });
    for (TMemo* memo : {Memo1, Memo3}) {
        memo->FileDropped = [this, memo](const QString& path) { files_.OpenPath(memo, path); };
        connect(memo->document(), &QTextDocument::modificationChanged, this,
                [this] { UpdateTitle(); });
    }
    files_.FilesChanged = [this] { UpdateTitle(); };
    for (TMemo* memo : {Memo1, Memo3})
        connect(memo, &QPlainTextEdit::cursorPositionChanged, memo,
                [memo] { memo->MarkMatchingBracket(); });
    sheetHelp_ = new MemoHelp(Memo1, MemoKind::Sheet, sheet_);
    curvesHelp_ = new MemoHelp(Memo3, MemoKind::Curves, sheet_);
    files_.SetRole(Memo1, QCoreApplication::translate("Files", "Save the sheet as"),
                   QStringLiteral("sheet.txt"));
    files_.SetRole(Memo3, QCoreApplication::translate("Files", "Save the curves as"),
                   QStringLiteral("curves.txt"));
    for (TMemo* memo : {Memo1, Memo3}) {
        memo->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(memo, &QWidget::customContextMenuRequested, this, [this, memo](QPoint at) {
            memo->setFocus();  // the files' commands act on the memo with the focus
            QMenu* menu = InputMenu(memo);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(memo->viewport()->mapToGlobal(at));
        });
    }
    Memo2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo2, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        QMenu* menu = ResultsMenu(Memo2->cursorForPosition(at).blockNumber());
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(Memo2->viewport()->mapToGlobal(at));
    });
}

// Ctrl+Space: the list for the input memo the user is in.
void TForm1::OpenCompletion() {
    (FocusedInput() == Memo3 ? curvesHelp_ : sheetHelp_)->OpenCompletion();
}

// The curves' menu also holds the plot's commands, for the keyboard.
QMenu* TForm1::InputMenu(TMemo* memo) {
    QMenu* menu = memo->createStandardContextMenu();
    menu->addSeparator();
    menu->addActions({actions_.open, actions_.save, actions_.saveAs});
    QMenu* recent = menu->addMenu(QCoreApplication::translate("Window", "Recent files"));
    for (const QString& path : files_.RecentFiles())
        connect(recent->addAction(QDir::toNativeSeparators(path)), &QAction::triggered, this,
                [this, memo, path] { files_.OpenPath(memo, path); });
    recent->setEnabled(!recent->isEmpty());
    const QSignalBlocker quiet(actions_.reopenAtStart);
    actions_.reopenAtStart->setChecked(user_settings::ReopenAtStart());
    menu->addAction(actions_.reopenAtStart);
    if (memo == Memo3) {
        menu->addSeparator();
        menu->addActions({actions_.copyImage, actions_.saveImage, actions_.graphView});
    }
    return menu;
}

void TForm1::KeepSession(const std::string& folder, bool offerBack) {
    if (session_ != nullptr) return;
    SessionKeeper::Parts parts{Memo1,
                               Memo3,
                               &files_,
                               [this]() -> GraphView* { return graph_ ? graph_->View() : nullptr; },
                               [this] {
                                   OpenGraphView();
                                   return graph_->View();
                               },
                               [this](const QString& text, bool problem) {
                                   sessionNotice_.Show(
                                       QCoreApplication::translate("Window", "Session"), text, {},
                                       problem ? QMessageBox::Warning : QMessageBox::Information);
                               }};
    session_ = new SessionKeeper(std::move(parts), folder, this);
    if (offerBack)
        QTimer::singleShot(0, this, [this] {
            try {
                session_->OfferBack();
            } catch (...) {  // the window goes on as it started
            }
        });
}

void TForm1::ApplyFix() {
    (FocusedInput() == Memo3 ? curvesHelp_ : sheetHelp_)->ApplyFix();
}

QMenu* TForm1::ResultsMenu(int line) {
    QMenu* menu = Memo2->createStandardContextMenu();
    const std::optional<long double> value =
        line < 0 ? std::nullopt : sheet_.ValueOf(static_cast<std::size_t>(line));
    auto* copyValue = new QAction(QCoreApplication::translate("Window", "Copy value"), menu);
    auto* copyExact = new QAction(QCoreApplication::translate("Window", "Copy exact value"), menu);
    copyValue->setEnabled(value.has_value());
    copyExact->setEnabled(value.has_value());
    if (value) {
        const QString shown = QString::fromStdString(FormatResult(*value));
        const QString exact = QString::fromStdString(ExactText(*value));
        connect(copyValue, &QAction::triggered, this,
                [shown] { QGuiApplication::clipboard()->setText(shown); });
        connect(copyExact, &QAction::triggered, this,
                [exact] { QGuiApplication::clipboard()->setText(exact); });
    }
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    menu->insertAction(first, copyValue);
    menu->insertAction(first, copyExact);
    menu->insertSeparator(first);
    return menu;
}

// "Tessaly" until a memo has a file; then the files' names, each with a
// "*" while its memo has changes not saved, before the program's name.
void TForm1::UpdateTitle() {
    QStringList names;
    for (const TMemo* memo : {Memo1, Memo3}) {
        const QString path = files_.PathOf(memo);
        if (path.isEmpty()) continue;
        names << QFileInfo(path).fileName() +
                     (memo->document()->isModified() ? QStringLiteral("*") : QString());
    }
    setWindowTitle(names.isEmpty()
                       ? QStringLiteral("Tessaly")
                       : names.join(QStringLiteral(", ")) + QStringLiteral(" \u2014 Tessaly"));
}

void TForm1::PlaceOnScreen() {
    Memo1->setFocus();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The window's focus child, which it keeps while another window is active
// (a dialog, the graph view, or a compositor that has not yet activated it).
TMemo* TForm1::FocusedInput() const {
    return focusWidget() == Memo3 ? Memo3 : Memo1;
}

void TForm1::OpenFile() {
    files_.Open(FocusedInput());
}
void TForm1::SaveFile() {
    files_.Save(FocusedInput(), false);
}
void TForm1::SaveFileAs() {
    files_.Save(FocusedInput(), true);
}
void TForm1::Quit() {
    close();
}

void TForm1::CopyImage() {
    if (Image1->HasPicture())
        QGuiApplication::clipboard()->setImage(RasterImage(Image1->Picture()).copy());
}

void TForm1::SaveImage() {
    if (Image1->HasPicture()) files_.SaveImage(Image1->Picture());
}

void TForm1::OpenAtStart(const QString& sheetFile, const QString& curvesFile) {
    QTimer::singleShot(0, this, [this, sheetFile, curvesFile] {
        if (!sheetFile.isEmpty()) files_.OpenPath(Memo1, sheetFile);
        if (!curvesFile.isEmpty()) files_.OpenPath(Memo3, curvesFile);
    });
}

// The view draws the memo's lines as they stand, and follows every change.
void TForm1::OpenGraphView() {
    if (graph_ == nullptr) {
        graph_ = new GraphWindow(this);
        graph_->setAttribute(Qt::WA_DeleteOnClose, false);
        graph_->View()->SaveRequested = [this](const GraphFigure& g) { files_.SaveGraph(g); };
        graph_->View()->TableSaveRequested = [this](const std::string& csv) {
            files_.SaveTable(csv);
        };
        graph_->SheetLineEdited = [this](std::size_t line, const std::string& text,
                                         bool continuing) {
            RewriteSheetLine(line, text, continuing);
        };
        graph_->View()->SetLines(Memo3->Lines());
        graph_->FollowSheet(&sheet_);
    }
    graph_->show();
    graph_->raise();
    graph_->activateWindow();
}

// The fault boxes stand beside their parts of the window, and move with it.
void TForm1::moveEvent(QMoveEvent* event) {
    const QPoint delta = event->pos() - event->oldPos();
    sheetFault_.MoveBy(delta);
    plotFault_.MoveBy(delta);
    sessionNotice_.MoveBy(delta);
    QWidget::moveEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (files_.MayClose({{Memo1, QCoreApplication::translate("Window", "The sheet"),
                          QString::fromUtf8(kDefaultSheet)},
                         {Memo3, QCoreApplication::translate("Window", "The curves"),
                          QString::fromUtf8(kDefaultFunctions)}})) {
        event->accept();
        if (session_ != nullptr) session_->WriteOnQuit();
    } else
        event->ignore();
}

// The result lines are gathered as the pass makes them and handed to Memo2
// in one edit when the pass ends, however it ends: nothing is painted while
// the handler runs, so the memo shows the same lines, without relaying out
// the document once per line (seconds for a pasted sheet of 100,000 lines).
void TForm1::Memo1Change() {
    std::optional<Fault> fault = Catching([this] { return RunSheetPass(); });
    const std::optional<Fault> notShown = Catching([this] {
        ShowResults();
        FollowSheet();
        return std::optional<Fault>();
    });
    if (!fault) fault = notShown;
    ShowFault(sheetFault_, fault, sheet_.Lines());
    Catching([this] {
        ShowErrorMark(Memo1, sheet_.StopMark(), sheet_.Lines());
        return std::optional<Fault>();
    });
    // The graph view's curves read the sheet's names.
    if (graph_ != nullptr)
        Catching([this] {
            graph_->SheetChanged();
            return std::optional<Fault>();
        });
}

// A slider's new number on its sheet line: an edit of the sheet like any
// other, the moves of one drag making one undo step.
void TForm1::RewriteSheetLine(std::size_t line, const std::string& text, bool continuing) {
    const QTextBlock block = Memo1->document()->findBlockByNumber(static_cast<int>(line));
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    if (continuing)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(QString::fromStdString(text));
    cursor.endEditBlock();
}

// Only the lines from the first one an edit touched are read again.
std::optional<Fault> TForm1::RunSheetPass() {
    return sheet_
        .RunEdited(Memo1->TakeFirstChangedLine(),
                   [this](std::size_t first) { return Memo1->LinesFrom(static_cast<int>(first)); })
        .fault;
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
    std::optional<PlotStop> stop;
    const std::optional<Fault> fault = Catching([this, &stop] {
        curves_ = Memo3->Lines();
        PlotStop at;
        const PlotOutcome outcome = Redraw(curves_, Image1->Canvas(), &at);
        if (outcome.end != PlotEnd::AllLines || outcome.fault) stop = at;
        return outcome.fault;
    });
    Catching([this, &stop] {
        ShowErrorMark(Memo3, stop ? CurveErrorMark(curves_, *stop) : std::nullopt, curves_);
        return std::optional<Fault>();
    });
    Image1->update();
    // The view shows its curves' faults in its own legend; if even that
    // cannot be drawn (memory), it keeps its last drawing.
    if (graph_ != nullptr)
        Catching([this] {
            graph_->View()->SetLines(curves_);
            return std::optional<Fault>();
        });
    actions_.copyImage->setEnabled(Image1->HasPicture());
    actions_.saveImage->setEnabled(Image1->HasPicture());
    ShowFault(plotFault_, fault, curves_);
}

// Memo2's first line is the result of Memo1's first visible line (or its
// last line, when the pass ended above it), and the result of the line with
// the caret is in view while that line is: scrolled away from the caret (the
// wheel, a file just opened), the results follow the lines shown.
void TForm1::FollowSheet() {
    const int last = std::max(Memo2->blockCount() - 1, 0);
    const int first = std::min(Memo1->FirstVisibleLine(), last);
    Memo2->ShowLines(first, Memo1->CaretInView() ? std::min(Memo1->CaretLine(), last) : first);
}

// The mark's bytes of its line as the memo's characters.
void TForm1::ShowErrorMark(TMemo* memo, const std::optional<ErrorMark>& mark,
                           const std::vector<std::string>& lines) {
    if (!mark || mark->line >= lines.size()) {
        memo->SetErrorUnderline(std::nullopt);
        return;
    }
    const TextColumns columns(QString::fromStdString(lines[mark->line]));
    const int first = columns.ColumnOf(mark->start);
    memo->SetErrorUnderline(TMemo::ErrorUnderline{
        static_cast<int>(mark->line), first, columns.ColumnOf(mark->start + mark->length) - first,
        QString::fromStdString(mark->message), mark->code});
}

// A floating-point fault is shown with the line that raised it; anything
// else a handler met (memory running out) with no line. No fault closes the
// box.
void TForm1::ShowFault(FaultBox& box, const std::optional<Fault>& fault,
                       const std::vector<std::string>& lines) {
    try {
        if (!fault) {
            box.Dismiss();
            return;
        }
        const QString where =
            IsFloatingPointFault(fault->kind) ? LineReached(lines, fault->line) : QString();
        const QString caption = QString::fromStdString(
            ApplicationTitle(QCoreApplication::applicationFilePath().toStdString()));
        box.Show(caption, QString::fromStdString(FaultText(*fault)), where);
    } catch (...) {  // nothing more can be shown
    }
}

// What one keystroke costs: a sheet pass, a redraw (raster only, and with the
// window's text rendering), and the window's whole handler up to the image
// ready to paint.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QMouseEvent>
#include <QSlider>
#include <QTemporaryDir>
#include <QTextCursor>

#include "GraphView.h"
#include "MemoHelp.h"
#include "Plotter.h"
#include "QtTextRenderer.h"
#include "Sheet.h"
#include "SheetSession.h"
#include "TextFile.h"
#include "Unit1.h"

namespace {
const std::vector<std::string> kDefaultSheet = {"a=10",     "b=5^0.3",  "c=a+ln(b)",
                                                "x=cos(c)", "y=sin(c)", "total=x^2+y^2"};
const std::vector<std::string> kDefaultFunctions = {"sin(x)", "x^3/5+x^2-x", "logn(2,0;x)",
                                                    "abs(x)"};

std::vector<std::string> LongSheet() {  // 200 lines, each using the ones above
    std::vector<std::string> lines = kDefaultSheet;
    for (int i = 0; lines.size() < 200; ++i)
        lines.push_back(std::string("v")
                            .append(std::to_string(i))
                            .append("=sqrt(abs(total*")
                            .append(std::to_string(i))
                            .append("))+ln(b)*c/")
                            .append(std::to_string(i + 1)));
    return lines;
}

std::vector<std::string> TwentyFunctions() {
    std::vector<std::string> lines;
    for (int i = 0; i < 5; ++i)
        for (const std::string& f : kDefaultFunctions) lines.push_back(f + "+" + std::to_string(i));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

void SheetPass(benchmark::State& state, const std::vector<std::string>& lines) {
    for (auto _ : state)
        RunSheet(lines, [](const std::string& line) { benchmark::DoNotOptimize(line.data()); });
}
BENCHMARK_CAPTURE(SheetPass, default_sheet, kDefaultSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SheetPass, sheet_of_200_lines, LongSheet())->Unit(benchmark::kMicrosecond);

void RedrawRaster(benchmark::State& state, const std::vector<std::string>& lines, bool withText) {
    QtTextRenderer text;
    Raster raster(withText ? &text : nullptr);
    for (auto _ : state) Redraw(lines, raster);
}
BENCHMARK_CAPTURE(RedrawRaster, default_4_lines, kDefaultFunctions, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RedrawRaster, 20_lines, TwentyFunctions(), false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(
    RedrawRaster, 20_lines_then_syntax_error_text,
    [] {
        auto l = TwentyFunctions();
        l.push_back("a*x");
        return l;
    }(),
    true)
    ->Unit(benchmark::kMicrosecond);

// 100,000 lines, each defining a name from the one above.
std::vector<std::string> HugeSheet() {
    std::vector<std::string> lines{"v0=1"};
    for (int i = 1; i < 100000; ++i)
        lines.push_back(std::string("v")
                            .append(std::to_string(i))
                            .append("=v")
                            .append(std::to_string(i - 1))
                            .append("+1"));
    return lines;
}

enum class Where { FirstLine, LastLine };

// One keystroke: a digit typed at the cursor, or the last one taken back.
void TypeOrTakeBack(QTextCursor& cursor, bool& typed) {
    if (typed)
        cursor.deletePreviousChar();
    else
        cursor.insertText(QStringLiteral("1"));
    typed = !typed;
}

// Keystrokes as a user makes them in the shown window: a digit typed at the
// end of the first or the last line, then taken back with Backspace, in
// turn, the caret there and in view. Each iteration is one keystroke, from
// the memo's change to the results shown or the image ready.
void WindowKeystroke(benchmark::State& state, bool sheet, const std::vector<std::string>& lines,
                     Where where) {
    TForm1 form;
    form.show();
    TMemo* memo = sheet ? form.Memo1 : form.Memo3;
    memo->setPlainText(QString::fromStdString(Joined(lines)));
    QTextCursor cursor(memo->document());
    if (where == Where::FirstLine)
        cursor.movePosition(QTextCursor::EndOfBlock);
    else
        cursor.movePosition(QTextCursor::End);
    memo->setTextCursor(cursor);
    memo->ensureCursorVisible();
    QApplication::processEvents();
    bool typed = false;
    for (auto _ : state) TypeOrTakeBack(cursor, typed);
    // Where the view stood: the work a keystroke costs depends on it.
    state.counters["top_line"] = memo->FirstVisibleLine();
}
BENCHMARK_CAPTURE(WindowKeystroke, sheet_of_200_lines_first_line, true, LongSheet(),
                  Where::FirstLine)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WindowKeystroke, plot_of_20_lines, false, TwentyFunctions(), Where::LastLine)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WindowKeystroke, sheet_of_100000_lines_last_line, true, HugeSheet(),
                  Where::LastLine)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowKeystroke, sheet_of_100000_lines_first_line, true, HugeSheet(),
                  Where::FirstLine)
    ->Unit(benchmark::kMillisecond);

// Twenty curves that turn faster than the pixels show: tan(x*100*i).
std::vector<std::string> TwentyCrowdedTangents() {
    std::vector<std::string> lines;
    for (int i = 1; i <= 20; ++i) lines.push_back("tan(x*100*" + std::to_string(i) + ")");
    return lines;
}

enum class Until { EventHandled, FrameShown };

// A digit typed at the end of the curves and taken back, in turn, with the
// graph view open at 800 × 600. EventHandled: what the keystroke's event
// costs, up to the view painted with what it has (the plot redrawn, the
// scene asked for and waited for briefly); the longest any event waits.
// FrameShown: on to the new scene sampled and painted.
void KeystrokeWithGraphViewOpen(benchmark::State& state, const std::vector<std::string>& lines,
                                Until until) {
    TForm1 form;
    form.show();
    form.Memo3->setPlainText(QString::fromStdString(Joined(lines)));
    form.Commands().graphView->trigger();
    GraphView* view = form.Graph()->View();
    form.Graph()->resize(800, 600);
    QApplication::processEvents();
    QTextCursor cursor(form.Memo3->document());
    cursor.movePosition(QTextCursor::End);
    bool typed = false;
    for (auto _ : state) {
        TypeOrTakeBack(cursor, typed);
        view->repaint();
        if (until == Until::FrameShown) {
            while (!view->SceneReady())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
            view->repaint();
        }
    }
}
BENCHMARK_CAPTURE(KeystrokeWithGraphViewOpen, default_4_curves, kDefaultFunctions,
                  Until::EventHandled)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(KeystrokeWithGraphViewOpen, crowded_20_tan, TwentyCrowdedTangents(),
                  Until::EventHandled)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(KeystrokeWithGraphViewOpen, 20_curves_until_frame, TwentyFunctions(),
                  Until::FrameShown)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(KeystrokeWithGraphViewOpen, crowded_20_tan_until_frame, TwentyCrowdedTangents(),
                  Until::FrameShown)
    ->Unit(benchmark::kMillisecond);
// One step of k's slider with the default curves and two that read k: the
// sheet line rewritten, the sheet's pass, the view's curves sampled again,
// and the view painted with the new frame.
void SliderStep(benchmark::State& state) {
    TForm1 form;
    form.show();
    form.Memo1->setPlainText(QStringLiteral("a=10\nk=2"));
    form.Memo3->setPlainText(QString::fromStdString(Joined(kDefaultFunctions)) +
                             QStringLiteral("\nk*sin(x)\nx^2/k"));
    form.Commands().graphView->trigger();
    GraphView* view = form.Graph()->View();
    form.Graph()->resize(800, 700);
    QApplication::processEvents();
    QSlider* slider = form.Graph()->Sliders()->SliderOf(QStringLiteral("k"));
    if (slider == nullptr) {
        state.SkipWithError("no slider for k");
        return;
    }
    slider->setSliderDown(true);
    int position = slider->value();
    for (auto _ : state) {
        position = position == 70 ? 71 : 70;
        slider->setValue(position);
        while (!view->SceneReady()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
        view->repaint();
    }
    slider->setSliderDown(false);
    state.SetLabel(form.Memo1->toPlainText().toStdString());
}
BENCHMARK(SliderStep)->Unit(benchmark::kMillisecond);

// The editor's help on the 100,000-line sheet, the caret at the end of its
// last line after "+w+" was typed there (w is defined nowhere): Ctrl+Space's
// list (every name the lines above define, and the functions) built and
// opened, and the tooltip over w, which reads every line above for it.
void HugeSheetHelp(benchmark::State& state, bool completion) {
    TForm1 form;
    form.show();
    form.Memo1->setPlainText(QString::fromStdString(Joined(HugeSheet())));
    QTextCursor cursor(form.Memo1->document());
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::PreviousCharacter);  // the end of the last line
    form.Memo1->setTextCursor(cursor);
    form.Memo1->ensureCursorVisible();
    cursor.insertText(QStringLiteral("+w+"));  // keystrokes: the sheet runs
    form.Memo1->setTextCursor(cursor);
    QApplication::processEvents();
    const int last = cursor.blockNumber();
    const int w = cursor.positionInBlock() - 2;
    for (auto _ : state) {
        if (completion) {
            form.SheetHelp()->OpenCompletion();
            form.SheetHelp()->Completer()->popup()->hide();
        } else {
            benchmark::DoNotOptimize(form.SheetHelp()->HoverText(last, w));
        }
    }
    if (completion) state.counters["names"] = form.SheetHelp()->Completer()->model()->rowCount();
    if (!completion) state.SetLabel(form.SheetHelp()->HoverText(last, w).toStdString());
}
BENCHMARK_CAPTURE(HugeSheetHelp, completion, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HugeSheetHelp, hover, false)->Unit(benchmark::kMillisecond);

// The sheet alone: the whole pass against the kept sheet's pass after an
// edit of the last line.
void WholePassOfHugeSheet(benchmark::State& state) {
    const std::vector<std::string> lines = HugeSheet();
    for (auto _ : state)
        RunSheet(lines, [](const std::string& line) { benchmark::DoNotOptimize(line.data()); });
}
BENCHMARK(WholePassOfHugeSheet)->Unit(benchmark::kMillisecond);

void KeptPassOfHugeSheetAfterAnEditAtTheEnd(benchmark::State& state) {
    std::vector<std::string> lines = HugeSheet();
    SheetSession session;
    session.Run(lines);
    const std::string last = lines.back();
    bool typed = false;
    for (auto _ : state) {
        lines.back() = typed ? last : last + "1";
        typed = !typed;
        session.Run(lines);
    }
}
BENCHMARK(KeptPassOfHugeSheetAfterAnEditAtTheEnd)->Unit(benchmark::kMillisecond);
}  // namespace

// The part of a session write that runs on the window's thread, with a
// sheet of 16 MB changed since the last write: the snapshot handed to the
// writer, which makes the bytes and writes them on its own thread. It is
// taken in a pause of typing.
void SessionSnapshotOf16MB(benchmark::State& state) {
    TForm1 form;
    form.show();
    std::string text;
    for (int i = 0; text.size() < kLargestMemoFile - 64; ++i)
        text.append("v").append(std::to_string(i)).append("=1+2*3\n");
    form.Memo1->setPlainText(QString::fromStdString(text));
    QTemporaryDir state_folder;
    form.KeepSession(QDir(state_folder.path()).filePath(QStringLiteral("s")).toStdString(), false);
    QApplication::processEvents();
    QTextCursor cursor(form.Memo1->document());
    cursor.movePosition(QTextCursor::End);
    bool typed = false;
    for (auto _ : state) {
        state.PauseTiming();
        TypeOrTakeBack(cursor, typed);  // changed since the last copy
        state.ResumeTiming();
        form.Session()->SubmitSnapshot();
    }
    form.Session()->Flush();
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(SessionSnapshotOf16MB)->Unit(benchmark::kMillisecond);

namespace {
// The graph view's frames at 1600 × 1000, measured from the event to the
// frame painted, the sampling and the curves' layer done on the view's
// worker (and its helper) as in use: a whole new frame (a zoom, which
// samples everything), a pan by one pixel of a drag, and a pointer move that
// only traces.
enum class Frame { Full, Pan, Hover };

void SendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The scene on show, then the view painted where the event made it dirty,
// as the event loop does.
void WaitForTheFrame(GraphView* view) {
    while (!view->SceneReady()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void GraphViewFrame(benchmark::State& state, const std::vector<std::string>& lines, Frame frame) {
    TForm1 form;
    form.show();
    form.Memo3->setPlainText(QString::fromStdString(Joined(lines)));
    form.Commands().graphView->trigger();
    GraphView* view = form.Graph()->View();
    QApplication::processEvents();
    const QSize extra = form.Graph()->size() - view->size();
    form.Graph()->resize(QSize(1600, 1000) + extra);
    QApplication::processEvents();
    WaitForTheFrame(view);
    const QPointF middle(800, 500);
    if (frame == Frame::Pan)
        SendMouse(view, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
    const GraphRange home = view->Range();
    GraphRange zoomed = home;
    zoomed.xMax = home.xMax * 0.9L;
    bool flip = false;
    double step = 0;
    for (auto _ : state) {
        flip = !flip;
        switch (frame) {
            case Frame::Full: view->SetRange(flip ? zoomed : home); break;
            case Frame::Pan:
                step += 1;  // past the drag's threshold at once, then a pixel at a time
                SendMouse(view, QEvent::MouseMove, middle + QPointF(10 + step, 0), Qt::NoButton,
                          Qt::LeftButton);
                break;
            case Frame::Hover:
                SendMouse(view, QEvent::MouseMove, middle + QPointF(flip ? 7 : 0, 0), Qt::NoButton,
                          Qt::NoButton);
                break;
        }
        WaitForTheFrame(view);
    }
    state.counters["width"] = view->width();
    state.counters["height"] = view->height();
}
BENCHMARK_CAPTURE(GraphViewFrame, full_20_curves, TwentyFunctions(), Frame::Full)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GraphViewFrame, full_4_curves, kDefaultFunctions, Frame::Full)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GraphViewFrame, pan_20_curves, TwentyFunctions(), Frame::Pan)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GraphViewFrame, hover_20_curves, TwentyFunctions(), Frame::Hover)
    ->Unit(benchmark::kMillisecond);
}  // namespace

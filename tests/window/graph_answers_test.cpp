// The graph view's answers as a user gets them: the points found after the
// frame, the trace snapping to one near the pointer, a click pinning its
// label and the label's menu copying it; a legend entry's derivative and
// area; the table of values copied and saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <cmath>
#include <set>

#include "GraphDialogs.h"
#include "GraphView.h"
#include "Waits.h"

namespace {
class GraphAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        window_.resize(800, 600);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        view_ = window_.View();
    }

    // The lines drawn, once their points are found (a minute at most).
    void Draw(const std::vector<std::string>& lines) {
        view_->SetLines(lines);
        for (int i = 0; i < 6000 && !view_->PointsFound(); ++i) QTest::qWait(10);
        ASSERT_TRUE(view_->PointsFound());
    }

    QPoint PixelOf(long double x, long double y) const {
        const GraphMapping mapping(view_->Range(), view_->width(), view_->height());
        return QPoint(static_cast<int>(std::lround(mapping.ToPixelX(x))),
                      static_cast<int>(std::lround(mapping.ToPixelY(y))));
    }

    // The pointer's events, sent as they come (QTest's go through the
    // screen, whose scale moves them).
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QMouseEvent event(type, QPointF(at), view_->mapToGlobal(QPointF(at)), button,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view_, &event);
    }
    void Move(QPoint at) { Send(QEvent::MouseMove, at, Qt::NoButton); }
    void Click(QPoint at) {
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton);
    }

    QAction* Entry(QMenu* menu, const char* text) const {
        for (QAction* action : menu->actions())
            if (action->text() == QString::fromUtf8(text)) return action;
        ADD_FAILURE() << "no entry " << text;
        return nullptr;
    }

    GraphWindow window_;
    GraphView* view_ = nullptr;
};
}  // namespace

// x^2-1: roots at -1 and 1, its minimum and y-axis point at (0; -1). The
// pointer 5 px from the root at 1 snaps the trace to it; a click pins it.
TEST_F(GraphAnswers, ThePointerSnapsToAPointAndAClickPinsIt) {
    Draw({"x^2-1"});
    const std::vector<PointOfInterest>& points = ShownScene(view_).points;
    ASSERT_EQ(points.size(), 4U);
    EXPECT_EQ(points[0].kind, PointKind::Root);
    EXPECT_EQ(points[0].x, -1);
    EXPECT_EQ(points[1].x, 1);
    EXPECT_EQ(points[2].kind, PointKind::Minimum);
    EXPECT_EQ(points[2].x, 0);
    EXPECT_EQ(points[2].y, -1);
    EXPECT_EQ(points[3].kind, PointKind::YAxis);

    const QPoint near = PixelOf(1, 0) + QPoint(4, 3);
    Move(near);
    ASSERT_TRUE(ShownScene(view_).snapped);
    EXPECT_EQ(ShownScene(view_).snapped->x, 1);
    EXPECT_EQ(view_->State().traceX, 1.0L) << "the trace reads the point itself";
    EXPECT_EQ(ShownScene(view_).nearCurve, ShownScene(view_).curves[0].curve.id);
    Move(PixelOf(1, 0) + QPoint(9, 0));
    EXPECT_FALSE(ShownScene(view_).snapped) << "9 px away";

    Move(near);
    Click(near);
    ASSERT_EQ(view_->State().pins.size(), 1U);
    EXPECT_EQ(view_->State().pins[0].x, 1);
    EXPECT_EQ(view_->Range(), kFirstGraphRange) << "a click is not a pan";

    QMenu* menu = view_->PinMenu(0);
    Entry(menu, "Copy value")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("(1; 0)"));
    Entry(menu, "Copy exact value")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("(1; 0)"));
    view_->Commands().clearLabels->trigger();
    EXPECT_TRUE(view_->State().pins.empty());
    menu->close();

    // Hidden from the legend, the curve has no points to snap to.
    const QRectF entry = LegendEntries(view_->size(), ShownScene(view_)).at(0);
    Click(entry.center().toPoint());
    ASSERT_TRUE(ShownScene(view_).IsHidden(ShownScene(view_).curves[0].curve.id));
    EXPECT_TRUE(ShownScene(view_).points.empty());
    Move(near);
    EXPECT_FALSE(ShownScene(view_).snapped);
}

// The labels write numbers as the results do, and the exact copy reads
// back to the same 80-bit values: sqrt(2)'s root of x^2-2.
TEST_F(GraphAnswers, ALabelsExactCopyReadsBackToItsValue) {
    Draw({"x^2-2"});
    const PointOfInterest root = ShownScene(view_).points.at(1);
    ASSERT_EQ(root.kind, PointKind::Root);
    const QPoint at = PixelOf(root.x, 0);
    Move(at);
    Click(at);
    ASSERT_EQ(view_->State().pins.size(), 1U);
    QMenu* menu = view_->PinMenu(0);
    Entry(menu, "Copy value")->trigger();
    const QString shown = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("(1,4142135623731; "))) << shown.toStdString();
    Entry(menu, "Copy exact value")->trigger();
    const QStringList exact =
        QGuiApplication::clipboard()->text().mid(1).chopped(1).split(QStringLiteral("; "));
    ASSERT_EQ(exact.size(), 2);
    EXPECT_EQ(std::strtold(exact[0].toStdString().c_str(), nullptr), root.x);
    EXPECT_EQ(std::strtold(exact[1].toStdString().c_str(), nullptr), root.y);
    menu->close();
}

// A legend entry's menu draws the derivative, dashed in the curve's colour,
// and its roots are the curve's extrema.
TEST_F(GraphAnswers, ALegendEntryDrawsTheDerivative) {
    Draw({"x^3/5+x^2-x"});
    const CurveId cubic = ShownScene(view_).curves[0].curve.id;
    QMenu* menu = view_->CurveMenu(cubic);
    Entry(menu, "Derivative")->trigger();
    menu->close();
    ASSERT_EQ(ShownScene(view_).curves.size(), 2U);
    EXPECT_EQ(ShownScene(view_).curves[1].curve.relation.kind, CurveKind::SlopeOfX);
    for (int i = 0; i < 6000 && !view_->PointsFound(); ++i) QTest::qWait(10);
    std::vector<long double> extrema, slopeRoots;
    for (const PointOfInterest& p : ShownScene(view_).points) {
        if (p.curve == cubic && (p.kind == PointKind::Minimum || p.kind == PointKind::Maximum))
            extrema.push_back(p.x);
        if (p.curve != cubic && p.kind == PointKind::Root) slopeRoots.push_back(p.x);
    }
    ASSERT_EQ(extrema.size(), 2U);
    EXPECT_EQ(slopeRoots, extrema);

    // Dashed: along f'(x) = 3x²/5+2x-1 some pixels are the curve's colour and some are not.
    const QImage image = view_->Image().convertToFormat(QImage::Format_RGB32);
    const QColor colour = CurveColour(ShownScene(view_).curves[0].curve.colour, false);
    int on = 0, off = 0;
    for (long double x = -6; x < 3; x += 0.02L) {  // f' within the view
        const QPoint p = PixelOf(x, 3 * x * x / 5 + 2 * x - 1) * view_->devicePixelRatioF();
        const QColor seen = image.pixelColor(p);
        const bool near = std::abs(seen.red() - colour.red()) +
                              std::abs(seen.green() - colour.green()) +
                              std::abs(seen.blue() - colour.blue()) <
                          60;
        (near ? on : off) += 1;
    }
    EXPECT_GT(on, 50);
    EXPECT_GT(off, 50) << "a dashed line";
    view_->ToggleDerivative(cubic);
    EXPECT_EQ(ShownScene(view_).curves.size(), 1U);
}

// "Area under the curve…", typed as a sheet's expressions: sin from 0 to
// pi is 2, and the panel says so; an area across a pole is refused.
TEST_F(GraphAnswers, AreasAreTypedShadedAndRefusedAcrossAPole) {
    Draw({"sin(x)", "1/x"});
    const CurveId sine = ShownScene(view_).curves[0].curve.id;
    view_->AskArea(sine);
    AreaDialog* dialog = view_->findChild<AreaDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->From()->setText(QStringLiteral("0"));
    dialog->To()->setText(QStringLiteral("pi"));
    dialog->accept();
    ASSERT_TRUE(ShownScene(view_).area);
    ASSERT_TRUE(ShownScene(view_).area->area.value);
    EXPECT_NEAR(static_cast<double>(*ShownScene(view_).area->area.value), 2, 1e-17);
    EXPECT_TRUE(AreaText(*ShownScene(view_).area).contains(QStringLiteral("= 2 \u00b1")));

    const QImage image = view_->Image();
    const QColor shade = image.pixelColor(PixelOf(1.5L, 0.3L) * view_->devicePixelRatioF());
    EXPECT_NE(shade, QColor(Qt::white)) << "shaded under sin";
    EXPECT_GT(shade.blue(), shade.red()) << "in sin's blue";

    // Its right edge dragged from pi to 2 pi: sin's area there is 0.
    const long double pi = 3.14159265358979323846264338327950288L;
    Send(QEvent::MouseButtonPress, PixelOf(pi, 5), Qt::LeftButton);
    Send(QEvent::MouseMove, PixelOf(2, 5), Qt::NoButton);
    Send(QEvent::MouseMove, PixelOf(2 * pi, 5), Qt::NoButton);
    Send(QEvent::MouseButtonRelease, PixelOf(2 * pi, 5), Qt::LeftButton);
    EXPECT_EQ(view_->State().area->from, 0);
    EXPECT_NEAR(static_cast<double>(view_->State().area->to), 2 * M_PI, 0.05) << "to a pixel";
    EXPECT_EQ(view_->Range(), kFirstGraphRange) << "an edge's drag is not a pan";

    view_->ShowArea(ShownScene(view_).curves[1].curve.id, -1, 1);
    ASSERT_TRUE(ShownScene(view_).area);
    EXPECT_FALSE(ShownScene(view_).area->area.value);
    EXPECT_NEAR(static_cast<double>(ShownScene(view_).area->area.problemX), 0, 1e-6) << "the pole";
}

// Ctrl+T: the table of the shown curves, copied as TSV and saved as CSV;
// steps that make no table are refused with the reason.
TEST_F(GraphAnswers, TheTableOfValuesIsCopiedAndSaved) {
    Draw({"x^2", "sqrt(x)"});
    QApplication::setActiveWindow(&window_);
    view_->setFocus();
    QTest::keyClick(view_, Qt::Key_T, Qt::ControlModifier);
    TableDialog* table = view_->findChild<TableDialog*>();
    ASSERT_NE(table, nullptr);
    table->From()->setText(QStringLiteral("-1"));
    table->To()->setText(QStringLiteral("1"));
    table->Step()->setText(QStringLiteral("0,5"));
    ASSERT_TRUE(table->Refill());
    EXPECT_EQ(table->Table()->model()->rowCount(), 5);
    EXPECT_EQ(table->Table()->model()->index(3, 1).data().toString(), QStringLiteral("0,25"))
        << "shown as the results are";
    table->Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("x\tx^2\tsqrt(x)\n-1\t1\t\n-0.5\t0.25\t\n0\t0\t0\n0.5\t0.25\t"
                             "0.7071067811865475244\n1\t1\t1\n"));
    std::string saved;
    view_->TableSaveRequested = [&](const std::string& csv) { saved = csv; };
    table->SaveRequested(TableText(table->Values(), TableFormat::Csv));
    EXPECT_EQ(saved.substr(0, 16), "x,x^2,sqrt(x)\r\n-");

    table->Step()->setText(QStringLiteral("0"));
    EXPECT_FALSE(table->Refill());
    table->Step()->setText(QStringLiteral("1E-9"));
    EXPECT_FALSE(table->Refill()) << "two billion rows";
    table->close();
}

// A stored size larger than the screen, or no size at all, still opens a
// view that fits on it.
TEST(GraphWindowSize, AStoredSizeIsKeptWithinTheScreen) {
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    for (const QVariant& stored : {QVariant(QSize(100000, 100000)),
                                   QVariant(QStringLiteral("junk")), QVariant(QSize(-5, 3))}) {
        QSettings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly"))
            .setValue(QStringLiteral("graph/size"), stored);
        GraphWindow window;
        EXPECT_LE(window.width(), room.width());
        EXPECT_LE(window.height(), room.height());
        EXPECT_GE(window.width(), 200);
    }
    QSettings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly"))
        .remove(QStringLiteral("graph/size"));
}

// Curves that take long to sample do not hold the view: the drawing before
// stays on show while they are sampled on the worker, the trace still
// answers, and the next lines abandon them.
TEST_F(GraphAnswers, HeavyCurvesAreSampledWhileTheViewGoesOn) {
    Draw({"x^2"});
    std::vector<std::string> heavy;
    for (int i = 1; i <= 400; ++i) heavy.push_back("tan(x*1000+" + std::to_string(i) + ")");
    view_->SetLines(heavy);
    ASSERT_FALSE(view_->SceneReady()) << "400 crowded curves sampled within the wait";
    ASSERT_EQ(view_->Scene().curves.size(), 1U) << "the drawing before, still on show";
    Move(PixelOf(2, 4));
    ASSERT_EQ(view_->Scene().trace.size(), 1U);
    ASSERT_TRUE(view_->Scene().traceX);
    const long double x = *view_->Scene().traceX;
    EXPECT_EQ(view_->Scene().trace[0].y, x * x);
    view_->SetLines({"x^3", "x"});
    const GraphScene& scene = ShownScene(view_);
    ASSERT_EQ(scene.curves.size(), 2U);
    EXPECT_EQ(scene.curves[0].curve.text, "x^3");
}

// Keys 1 to 9 hide and show the legend's entries, as clicks on them do; a
// digit past the last entry, or with Ctrl, does nothing.
TEST_F(GraphAnswers, DigitKeysHideAndShowTheLegendsEntries) {
    Draw({"sin(x)", "x^2", "x"});
    ASSERT_TRUE(WaitForFocus(&window_));
    const CurveId square = ShownScene(view_).curves[1].curve.id;
    QTest::keyClick(view_, Qt::Key_2);
    EXPECT_EQ(ShownScene(view_).hidden, std::set<CurveId>{square});
    EXPECT_EQ(view_->State().hidden, std::set<CurveId>{square});
    QTest::keyClick(view_, Qt::Key_9);
    QTest::keyClick(view_, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(ShownScene(view_).hidden, std::set<CurveId>{square});
    QTest::keyClick(view_, Qt::Key_2);
    EXPECT_TRUE(ShownScene(view_).hidden.empty());
}

// The keyboard traces as the pointer does: T starts at the middle column
// on the first curve, the arrows move it a column (ten with Shift) or to
// the next curve, Page Down jumps to the curve's next point, Enter pins
// it, and Escape ends the trace without closing the view.
TEST_F(GraphAnswers, TheKeyboardTracesTheCurves) {
    Draw({"x^2-1", "x"});
    ASSERT_TRUE(WaitForFocus(&window_));
    const GraphScene& scene = ShownScene(view_);
    const CurveId square = scene.curves[0].curve.id, line = scene.curves[1].curve.id;
    const GraphMapping mapping(view_->Range(), view_->width(), view_->height());
    const auto column = [&] { return mapping.ToPixelX(*view_->State().traceX); };
    EXPECT_EQ(view_->accessibleDescription(), "Legend: x^2-1; x") << "read out, not painted";
    QTest::keyClick(view_, Qt::Key_T);
    ASSERT_EQ(view_->KeyboardTrace(), square);
    ASSERT_TRUE(view_->State().traceX);
    EXPECT_NEAR(column(), std::round(view_->width() / 2.0), 1e-6);
    const double start = column();
    QTest::keyClick(view_, Qt::Key_Right);
    EXPECT_NEAR(column(), start + 1, 1e-6);
    QTest::keyClick(view_, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_NEAR(column(), start - 9, 1e-6);
    EXPECT_EQ(view_->Range(), kFirstGraphRange) << "the arrows trace; they do not pan";
    QTest::keyClick(view_, Qt::Key_Down);
    EXPECT_EQ(view_->KeyboardTrace(), line);
    QTest::keyClick(view_, Qt::Key_Down);
    EXPECT_EQ(view_->KeyboardTrace(), square) << "round and round";
    QTest::keyClick(view_, Qt::Key_PageDown);  // from about -3,9: the root at -1
    ASSERT_TRUE(view_->Scene().snapped);
    EXPECT_EQ(*view_->State().traceX, -1);
    QTest::keyClick(view_, Qt::Key_PageDown);  // then where it meets x
    EXPECT_NEAR(static_cast<double>(*view_->State().traceX), (1 - std::sqrt(5.0)) / 2, 1e-15);
    QTest::keyClick(view_, Qt::Key_PageUp);
    EXPECT_EQ(*view_->State().traceX, -1);
    QTest::keyClick(view_, Qt::Key_Return);
    ASSERT_EQ(view_->State().pins.size(), 1U);
    EXPECT_EQ(view_->State().pins[0].x, -1);
    QTest::keyClick(view_, Qt::Key_Escape);
    EXPECT_FALSE(view_->KeyboardTrace());
    EXPECT_FALSE(view_->State().traceX);
    EXPECT_TRUE(window_.isVisible()) << "the first Escape ends the trace";
    QTest::keyClick(view_, Qt::Key_Escape);
    EXPECT_FALSE(window_.isVisible());
}

// Switching y to a log scale keeps the positive part of the range, draws
// 10^x straight, and Home keeps the scale; π's ticks label the x axis.
TEST_F(GraphAnswers, TheAxesOptionsSwitchToLogAndPi) {
    Draw({"10^x"});
    view_->Commands().logY->trigger();
    EXPECT_TRUE(view_->Range().logY);
    EXPECT_EQ(view_->Range().yMax, 15);
    EXPECT_GT(view_->Range().yMin, 0);
    const GraphScene& scene = ShownScene(view_);
    ASSERT_FALSE(scene.curves[0].pieces.empty());
    const GraphMapping mapping(view_->Range(), view_->width(), view_->height());
    const auto& piece = scene.curves[0].pieces.front();
    const double slope = (mapping.ToPixelY(piece.back().y) - mapping.ToPixelY(piece.front().y)) /
                         (mapping.ToPixelX(piece.back().x) - mapping.ToPixelX(piece.front().x));
    for (const GraphPoint& p : piece)
        EXPECT_NEAR(mapping.ToPixelY(p.y),
                    mapping.ToPixelY(piece.front().y) +
                        slope * (mapping.ToPixelX(p.x) - mapping.ToPixelX(piece.front().x)),
                    1e-6);
    view_->Commands().home->trigger();
    EXPECT_TRUE(view_->Range().logY) << "Home keeps the scale";
    view_->Commands().logY->trigger();
    view_->Commands().piTicks->trigger();
    QStringList labels;
    for (const TickLabel& label : TickLabels(QSizeF(view_->size()), ShownScene(view_)))
        labels << label.text;
    EXPECT_TRUE(labels.contains(QString::fromUtf8("-2\u03c0"))) << labels.join(' ').toStdString();
}

// A legend entry cut short shows its whole text in its tooltip: the
// trimmed line, the fault and where it arose.
TEST_F(GraphAnswers, ALongLegendEntryShowsWholeInItsTooltip) {
    const std::string long_line = "  exp(x*1000)" + std::string(" +0*x") + std::string(80, ' ') +
                                  "+0*sin(x)+0*cos(x)+0*tan(x)+0*sqrt(abs(x))+0*x^2+0*x^3";
    Draw({long_line});
    const std::vector<QRectF> entries = LegendEntries(QSizeF(view_->size()), view_->Scene());
    ASSERT_EQ(entries.size(), 1U);
    const QPoint at = entries[0].center().toPoint();
    QHelpEvent help(QEvent::ToolTip, at, view_->mapToGlobal(at));
    QApplication::sendEvent(view_, &help);
    const QString tip = QToolTip::text();
    EXPECT_TRUE(tip.startsWith(QStringLiteral("exp(x*1000) +0*x"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("+0*x^3   Floating point overflow. from x = ")))
        << tip.toStdString();
}

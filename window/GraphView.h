// The graph view: a separate window that draws the curves memo's lines with
// axes, a grid, a legend, and a free scale, and follows the memo as it is
// typed in. The wheel zooms around the pointer, Shift+drag or a right-button
// drag zooms to a rectangle, a left drag pans; hovering traces every shown
// curve at the pointer's x; a click on a legend entry hides or shows its
// curve, and keys 1 to 9 do the same for the first nine entries. Near a
// curve, its roots, extrema, y-axis point and meetings with the other
// curves show as small dots (sought on a worker thread after the frame);
// the trace snaps to one within 8 px and a click pins its label. A legend
// entry's menu draws the curve's derivative or shades an area. Every other
// command is one of the view's actions, with its key. Nothing here opens a
// fault box: each curve's fault is in the legend.
#pragma once

#include <QAction>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CurvesLayer.h"
#include "GraphExport.h"
#include "GraphModel.h"
#include "GraphPainter.h"
#include "PointSearch.h"
#include "SceneSampling.h"
#include "SheetSession.h"
#include "SliderPanel.h"

class TableDialog;

class GraphView : public QWidget {
public:
    explicit GraphView(QWidget* parent = nullptr);
    ~GraphView() override;

    // The curves to draw, as the memo's lines; redraws. Curves keep their
    // identity, colour and hidden state across edits (CurveSet::Follow).
    void SetLines(const std::vector<std::string>& lines);
    // The names the sheet defines, which the curves read while the option
    // "Use the sheet's names" is on (as it is at first); redraws.
    void SetSheetNames(SharedSheetNames names);
    bool UsesSheetNames() const;
    const CurveSet& Curves() const { return curves_; }
    const GraphRange& Range() const { return state_.range; }
    void SetRange(const GraphRange& range);
    // Back to the first view.
    void Home();
    // Whether a unit of y is kept as long as a unit of x.
    void SetEqualScales(bool equal);
    const GraphScene& Scene() const { return scene_; }
    const GraphViewState& State() const { return state_; }

    // Draws a curve's derivative, or stops drawing it.
    void ToggleDerivative(CurveId id);
    // Shades the area under a curve from `from` to `to` and shows its value.
    void ShowArea(CurveId id, long double from, long double to);
    // Opens "Area under the curve…" for a curve.
    void AskArea(CurveId id);
    // Opens "Table of values…" for the shown curves; returns the dialog.
    TableDialog* OpenTable();
    // Whether the scene shown is the latest asked for (a heavy one is
    // sampled on a worker, the one before shown meanwhile).
    bool SceneReady() const { return shownTicket_ == sceneTicket_; }
    // Whether the points of the latest drawing have all been found.
    bool PointsFound() const {
        return SceneReady() && !searchDelay_->isActive() && pointsGeneration_ == searchGeneration_;
    }
    // The curve the keyboard's trace follows (T or Enter starts it), or none.
    std::optional<CurveId> KeyboardTrace() const { return keyTrace_; }

    // The drawing as a figure to export: the view's curves, size and range,
    // always light, without the trace; its hidden curves are left out.
    GraphFigure Export() const;
    // The drawing at the screen's resolution, as exported.
    QImage Image() const;

    // Every command of the view, each one QAction with its keys, shared by
    // the keys and the context menu (right click, Shift+F10, Menu).
    struct Actions {
        QAction* copyImage;  // Ctrl+C
        QAction* saveAs;     // Ctrl+S
        QAction* zoomIn;     // +
        QAction* zoomOut;    // −
        QAction* home;       // Home
        QAction* equalScales;
        QAction* useSheetNames;
        QAction* logX;     // a logarithmic x axis
        QAction* logY;     // a logarithmic y axis
        QAction* piTicks;  // x ticks at multiples of π
        QAction* panLeft;
        QAction* panRight;
        QAction* panUp;
        QAction* panDown;
        QAction* table;        // Table of values…
        QAction* clearLabels;  // Clear labels
        QAction* close;        // Escape, Ctrl+W
    };
    const Actions& Commands() const { return actions_; }
    // The context menu, built from the actions.
    QMenu* Menu();

    // The menus of a legend entry and of a pinned label, as right-clicking
    // them opens them.
    QMenu* CurveMenu(CurveId id);
    QMenu* PinMenu(std::size_t pin);

    // Called when the curves, which of them are shown, or the names they
    // read change: what the sliders follow.
    std::function<void()> CurvesChanged;
    // Called for "Save as…".
    std::function<void(const GraphFigure&)> SaveRequested;
    // Called for the table's "Save as…", with its CSV text.
    std::function<void(const std::string& csv)> TableSaveRequested;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Drag { None, Pan, Rectangle, AreaFrom, AreaTo };

    void CreateActions();
    QAction* AddAction(const QString& text, const QList<QKeySequence>& keys,
                       std::function<void()> command);
    GraphMapping Mapping() const;
    GraphSize Size() const;
    int Columns() const;
    bool Dark() const;
    void Resample();
    void TakeScene();
    void ShowScene(SceneSampling::Result result);
    void DescribeLegend();
    void ZoomAt(long double factor, QPointF at);
    void Pan(double dx, double dy);
    void Trace(std::optional<long double> x);
    void SetTrace(std::optional<long double> x);
    void RepaintMarks();
    void Hover(QPointF at);
    bool ToggleLegendEntry(QPointF at);
    void ToggleEntry(std::size_t entry);
    bool TraceKey(const QKeyEvent& key);
    void StartKeyboardTrace();
    void MoveTraceBy(int columns);
    void TraceNextCurve(int step);
    void TraceNextPoint(int step);
    void SearchPoints();
    void TakePoints(PointSearch::Result result);
    void PopUpAt(QPointF at, QPoint global);
    std::optional<Drag> AreaEdgeAt(QPointF at) const;

    void NamesChanged();
    void AskFigure();
    void FollowAxesOptions();

    CurveSet curves_;
    std::optional<CurveId> keyTrace_;  // the curve the keyboard traces
    SharedSheetNames sheetNames_;
    GraphViewState state_;
    GraphScene scene_;
    // What the worker draws with each scene: its curves, grid and axes, and
    // its legend apart (at legendAt), drawn for the curves hidden then.
    struct Layers {
        CurvesLayer curves;
        QImage legend;
        QPointF legendAt;
        std::set<CurveId> legendHidden;
        QString legendDrawn;  // what the legend shows, told apart (LegendKey)
    };
    Layers layers_;
    Actions actions_{};
    Drag drag_ = Drag::None;
    QPointF pressedAt_;
    QPointF lastAt_;
    bool moved_ = false;
    std::uint64_t sceneTicket_ = 0;       // of the latest scene asked for
    std::uint64_t shownTicket_ = 0;       // of the scene shown
    std::uint64_t searchGeneration_ = 0;  // of the latest search started
    std::uint64_t pointsGeneration_ = 0;  // of the points the scene holds
    QRegion marksShown_;                  // where the pointer's marks were last painted
    QTimer* searchDelay_ = nullptr;       // the search waits for the frames to rest
    std::unique_ptr<SceneSampling> sampling_;
    std::unique_ptr<PointSearch> search_;  // last: stopped before the rest goes
};

// The view's window: resizable, its size remembered between sessions; the
// sliders of the sheet's numbers under the view.
class GraphWindow : public QWidget {
public:
    explicit GraphWindow(QWidget* parent = nullptr);
    ~GraphWindow() override;
    GraphView* View() const { return view_; }
    SliderPanel* Sliders() const { return sliders_; }

    // The sheet whose names the curves read (it must outlive the window),
    // and each pass over it: the view redraws, the sliders follow.
    void FollowSheet(const SheetSession* sheet);
    void SheetChanged();
    // Called when a slider rewrites one of the sheet's lines: the line, its
    // new text, and whether it goes on with the edit before (one undo step).
    std::function<void(std::size_t line, const std::string& text, bool continuing)> SheetLineEdited;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void RememberSize() const;
    void KeepInsideScreen();
    void UpdateSliders();

    GraphView* view_;
    SliderPanel* sliders_;
    const SheetSession* sheet_ = nullptr;
};

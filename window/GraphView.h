// The graph view: a separate window that draws the curves memo's lines with
// axes, a grid, a legend, and a free scale, and follows the memo as it is
// typed in. The wheel zooms around the pointer, Shift+drag or a right-button
// drag zooms to a rectangle, a left drag pans; hovering traces every shown
// curve at the pointer's x; a click on a legend entry hides or shows its
// curve. Every other command is one of the view's actions, with its key.
// Nothing here opens a fault box: each curve's fault is in the legend.
#pragma once

#include <QAction>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "GraphExport.h"
#include "GraphModel.h"
#include "GraphPainter.h"

class GraphView : public QWidget {
public:
    explicit GraphView(QWidget* parent = nullptr);

    // The curves to draw, as the memo's lines; redraws. Curves keep their
    // identity, colour and hidden state across edits (CurveSet::Follow).
    void SetLines(const std::vector<std::string>& lines);
    const GraphRange& Range() const { return state_.range; }
    void SetRange(const GraphRange& range);
    // Back to the first view.
    void Home();
    // Whether a unit of y is kept as long as a unit of x.
    void SetEqualScales(bool equal);
    const GraphScene& Scene() const { return scene_; }
    const GraphViewState& State() const { return state_; }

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
        QAction* panLeft;
        QAction* panRight;
        QAction* panUp;
        QAction* panDown;
        QAction* close;  // Escape, Ctrl+W
    };
    const Actions& Commands() const { return actions_; }
    // The context menu, built from the actions.
    QMenu* Menu();

    // Called for "Save as…".
    std::function<void(const GraphFigure&)> SaveRequested;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Drag { None, Pan, Rectangle };

    void CreateActions();
    QAction* AddAction(const QString& text, const QList<QKeySequence>& keys,
                       std::function<void()> command);
    GraphMapping Mapping() const;
    GraphSize Size() const;
    int Columns() const;
    bool Dark() const;
    void Resample();
    void ZoomAt(long double factor, QPointF at);
    void Pan(double dx, double dy);
    void Trace(std::optional<long double> x);
    bool ToggleLegendEntry(QPointF at);

    CurveSet curves_;
    GraphViewState state_;
    GraphScene scene_;
    Actions actions_{};
    Drag drag_ = Drag::None;
    QPointF pressedAt_;
    QPointF lastAt_;
    bool moved_ = false;
};

// The view's window: resizable, its size remembered between sessions.
class GraphWindow : public QWidget {
public:
    explicit GraphWindow(QWidget* parent = nullptr);
    ~GraphWindow() override;
    GraphView* View() const { return view_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void RememberSize() const;

    GraphView* view_;
};

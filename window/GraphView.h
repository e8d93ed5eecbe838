// The graph view: a separate window that draws the lines of the curves memo
// with axes, a grid, a legend, and a free scale, and follows the memo as it
// is typed in. The wheel zooms around the pointer, + and − around the
// centre, Shift+drag or a right-button drag to a rectangle; a left drag and
// the arrow keys pan; Home returns to the first view; hovering traces every
// visible curve at the pointer's x; a click on a legend entry hides or
// shows its curve. Nothing here opens a fault box: each curve's fault is in
// the legend.
#pragma once

#include <QAction>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GraphExport.h"
#include "GraphPainter.h"

class GraphView : public QWidget {
public:
    explicit GraphView(QWidget* parent = nullptr);

    // The curves to draw, as the memo's lines; redraws.
    void SetLines(std::vector<std::string> lines);
    const GraphRange& Range() const { return range_; }
    void SetRange(const GraphRange& range);
    // Back to the first view.
    void Home();
    // Whether a unit of y is kept as long as a unit of x.
    void SetEqualScales(bool equal);
    const GraphScene& Scene() const { return scene_; }

    // The drawing as a request for an export: the view's size and range,
    // its hidden curves, always light.
    GraphRequest Export() const;
    // The drawing at the screen's resolution.
    QImage Image() const;

    // Called for "Save as…" from the view's menu.
    std::function<void(const GraphRequest&)> SaveRequested;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Drag { None, Pan, Rectangle };

    GraphMapping Mapping() const;
    bool Dark() const;
    void Resample();
    void ZoomAt(long double factor, QPointF at);
    bool ToggleLegendEntry(QPointF at);
    void ShowMenu(QPoint globalPosition);

    std::vector<std::string> lines_;
    std::vector<bool> hidden_;
    GraphRange range_ = kFirstGraphRange;
    bool equalScales_ = false;
    GraphScene scene_;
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

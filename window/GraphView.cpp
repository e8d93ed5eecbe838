#include "GraphView.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace {
constexpr long double kWheelStep = 0.85L;  // the span kept by one notch of the wheel
constexpr long double kKeyZoom = 0.8L;
constexpr double kKeyPanShare = 0.1;  // of the view's width or height
constexpr double kDragThreshold = 3;
}  // namespace

GraphView::GraphView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GraphView"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
    CreateActions();
}

QAction* GraphView::AddAction(const QString& text, const QList<QKeySequence>& keys,
                              std::function<void()> command) {
    auto* action = new QAction(text, this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, [command = std::move(command)] { command(); });
    addAction(action);
    return action;
}

void GraphView::CreateActions() {
    const auto centre = [this] { return QPointF(width() / 2.0, height() / 2.0); };
    actions_.copyImage =
        AddAction(QCoreApplication::translate("GraphView", "Copy image"), {QKeySequence::Copy},
                  [this] { QGuiApplication::clipboard()->setImage(Image()); });
    actions_.saveAs = AddAction(QCoreApplication::translate("GraphView", "Save as\u2026"),
                                {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] {
                                    if (SaveRequested) SaveRequested(Export());
                                });
    actions_.zoomIn = AddAction(QCoreApplication::translate("GraphView", "Zoom in"),
                                {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)},
                                [this, centre] { ZoomAt(kKeyZoom, centre()); });
    actions_.zoomOut = AddAction(QCoreApplication::translate("GraphView", "Zoom out"),
                                 {QKeySequence(Qt::Key_Minus)},
                                 [this, centre] { ZoomAt(1 / kKeyZoom, centre()); });
    actions_.home = AddAction(QCoreApplication::translate("GraphView", "Home"),
                              {QKeySequence(Qt::Key_Home)}, [this] { Home(); });
    actions_.equalScales =
        AddAction(QCoreApplication::translate("GraphView", "Same scale on both axes"), {}, [] {});
    actions_.equalScales->setCheckable(true);
    connect(actions_.equalScales, &QAction::toggled, this, [this](bool on) { SetEqualScales(on); });
    actions_.panLeft =
        AddAction(QCoreApplication::translate("GraphView", "Left"), {QKeySequence(Qt::Key_Left)},
                  [this] { Pan(width() * kKeyPanShare, 0); });
    actions_.panRight =
        AddAction(QCoreApplication::translate("GraphView", "Right"), {QKeySequence(Qt::Key_Right)},
                  [this] { Pan(-width() * kKeyPanShare, 0); });
    actions_.panUp =
        AddAction(QCoreApplication::translate("GraphView", "Up"), {QKeySequence(Qt::Key_Up)},
                  [this] { Pan(0, height() * kKeyPanShare); });
    actions_.panDown =
        AddAction(QCoreApplication::translate("GraphView", "Down"), {QKeySequence(Qt::Key_Down)},
                  [this] { Pan(0, -height() * kKeyPanShare); });
    actions_.close = AddAction(QCoreApplication::translate("GraphView", "Close"),
                               {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)},
                               [this] { window()->close(); });
}

QMenu* GraphView::Menu() {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addActions({actions_.copyImage, actions_.saveAs});
    menu->addSeparator();
    menu->addActions({actions_.zoomIn, actions_.zoomOut, actions_.home, actions_.equalScales});
    QMenu* move = menu->addMenu(QCoreApplication::translate("GraphView", "Move"));
    move->addActions({actions_.panLeft, actions_.panRight, actions_.panUp, actions_.panDown});
    menu->addSeparator();
    menu->addAction(actions_.close);
    return menu;
}

GraphMapping GraphView::Mapping() const {
    return GraphMapping(state_.range, width(), height());
}

GraphSize GraphView::Size() const {
    return {width(), height()};
}

int GraphView::Columns() const {
    return std::max(static_cast<int>(std::ceil(width() * devicePixelRatioF())), 2);
}

bool GraphView::Dark() const {
    return palette().color(QPalette::Window).lightness() < 128;
}

void GraphView::SetLines(const std::vector<std::string>& lines) {
    curves_.Follow(lines);
    state_.KeepOnly(curves_);
    Resample();
}

void GraphView::SetRange(const GraphRange& range) {
    state_.range = range;
    state_.gridOrigin.reset();
    if (state_.equalScales) state_.range = WithEqualScales(Mapping());
    Resample();
}

void GraphView::Home() {
    SetRange(kFirstGraphRange);
}

void GraphView::SetEqualScales(bool equal) {
    state_.equalScales = equal;
    actions_.equalScales->setChecked(equal);
    SetRange(state_.range);
}

void GraphView::Resample() {
    state_.dark = Dark();
    scene_ = BuildScene(curves_, state_, Size(), devicePixelRatioF(), HiddenCurves::InLegend);
    update();
}

void GraphView::Trace(std::optional<long double> x) {
    state_.traceX = x;
    scene_.traceX = x;
    scene_.trace = x ? ReadTrace(scene_, *x) : std::vector<TraceValue>{};
    update();
}

GraphFigure GraphView::Export() const {
    GraphFigure figure{curves_, state_, Size(), devicePixelRatioF()};
    figure.state.dark = false;
    figure.state.traceX.reset();
    return figure;
}

QImage GraphView::Image() const {
    QImage image((QSizeF(size()) * devicePixelRatioF()).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatioF());
    GraphScene light = scene_;
    light.dark = false;
    light.traceX.reset();
    // As exported: hidden curves leave the legend too.
    std::erase_if(light.curves, [&](const SampledCurve& c) { return light.IsHidden(c.curve.id); });
    QPainter painter(&image);
    PaintGraph(painter, size(), light);
    return image;
}

void GraphView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintGraph(painter, size(), scene_);
    if (drag_ == Drag::Rectangle && moved_) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(pressedAt_, lastAt_).normalized());
    }
}

void GraphView::resizeEvent(QResizeEvent*) {
    state_.gridOrigin.reset();
    if (state_.equalScales) state_.range = WithEqualScales(Mapping());
    Resample();
}

void GraphView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) Resample();
    QWidget::changeEvent(event);
}

void GraphView::ZoomAt(long double factor, QPointF at) {
    SetRange(ZoomAround(Mapping(), factor, at.x(), at.y()));
}

// The grid's origin is kept, so that a pan by whole device pixels samples
// the x values it sampled before.
void GraphView::Pan(double dx, double dy) {
    if (!state_.gridOrigin) state_.gridOrigin = Mapping().Grid(Columns()).origin;
    state_.range = PanByPixels(Mapping(), dx, dy);
    Resample();
}

void GraphView::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) return;
    ZoomAt(std::pow(kWheelStep, static_cast<long double>(notches)), event->position());
    event->accept();
}

bool GraphView::ToggleLegendEntry(QPointF at) {
    const std::vector<QRectF> entries = LegendEntries(size(), scene_);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].contains(at)) continue;
        const CurveId id = scene_.curves[i].curve.id;
        state_.ToggleHidden(id);
        if (!scene_.hidden.erase(id)) scene_.hidden.insert(id);
        Trace(state_.traceX);
        return true;
    }
    return false;
}

void GraphView::mousePressEvent(QMouseEvent* event) {
    pressedAt_ = lastAt_ = event->position();
    moved_ = false;
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier) &&
        ToggleLegendEntry(event->position()))
        return;
    const bool rectangle =
        event->button() == Qt::RightButton ||
        (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
    drag_ = rectangle                           ? Drag::Rectangle
            : event->button() == Qt::LeftButton ? Drag::Pan
                                                : Drag::None;
}

void GraphView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    moved_ = moved_ || (at - pressedAt_).manhattanLength() > kDragThreshold;
    if (drag_ == Drag::Pan && moved_) {
        const QPointF step = at - lastAt_;
        state_.traceX.reset();
        Pan(step.x(), step.y());
    }
    lastAt_ = at;
    if (drag_ == Drag::None) Trace(Mapping().FromPixelX(at.x()));
    update();
}

void GraphView::mouseReleaseEvent(QMouseEvent* event) {
    const Drag drag = std::exchange(drag_, Drag::None);
    if (drag == Drag::Rectangle && moved_) {
        SetRange(ZoomToPixelRect(Mapping(), pressedAt_.x(), pressedAt_.y(), event->position().x(),
                                 event->position().y()));
    } else if (event->button() == Qt::RightButton) {
        Menu()->popup(event->globalPosition().toPoint());
    }
    update();
}

// The right button's menu opens on release, after a drag could have been
// a rectangle; the keyboard's (Shift+F10, Menu) opens at the view's centre.
void GraphView::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Mouse) return;
    Menu()->popup(mapToGlobal(QPoint(width() / 2, height() / 2)));
    event->accept();
}

void GraphView::keyPressEvent(QKeyEvent* event) {
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (!menuKey) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QPoint centre(width() / 2, height() / 2);
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, centre, mapToGlobal(centre));
    contextMenuEvent(&menu);
}

void GraphView::leaveEvent(QEvent*) {
    Trace(std::nullopt);
}

GraphWindow::GraphWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("GraphWindow"));
    setWindowTitle(QCoreApplication::translate("GraphView", "Tessaly \u2014 graph"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new GraphView(this);
    layout->addWidget(view_);
    const QSettings settings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly"));
    const QSize first(kFirstGraphSize.width, kFirstGraphSize.height);
    resize(settings.value(QStringLiteral("graph/size"), first).toSize());
}

GraphWindow::~GraphWindow() {
    RememberSize();
}

void GraphWindow::RememberSize() const {
    QSettings settings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly"));
    settings.setValue(QStringLiteral("graph/size"), size());
}

void GraphWindow::closeEvent(QCloseEvent* event) {
    RememberSize();
    event->accept();
}

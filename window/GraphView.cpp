#include "GraphView.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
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
}

GraphMapping GraphView::Mapping() const {
    return GraphMapping(range_, width(), height());
}

bool GraphView::Dark() const {
    return palette().color(QPalette::Window).lightness() < 128;
}

void GraphView::SetLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    hidden_.resize(lines_.size(), false);
    Resample();
}

void GraphView::SetRange(const GraphRange& range) {
    range_ = range;
    if (equalScales_) range_ = WithEqualScales(Mapping());
    Resample();
}

void GraphView::Home() {
    SetRange(kFirstGraphRange);
}

void GraphView::SetEqualScales(bool equal) {
    equalScales_ = equal;
    SetRange(range_);
}

void GraphView::Resample() {
    const std::optional<long double> trace = scene_.traceX;
    scene_ = SampleScene(lines_, range_, size(), devicePixelRatioF(), Dark());
    scene_.hidden = hidden_;
    scene_.traceX = trace;
    update();
}

GraphRequest GraphView::Export() const {
    GraphRequest request;
    request.lines = lines_;
    request.range = range_;
    request.size = size();
    request.pixelRatio = devicePixelRatioF();
    request.hidden = hidden_;
    return request;
}

QImage GraphView::Image() const {
    QImage image((QSizeF(size()) * devicePixelRatioF()).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatioF());
    GraphScene light = scene_;
    light.dark = false;
    light.traceX.reset();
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
    if (equalScales_) range_ = WithEqualScales(Mapping());
    Resample();
}

void GraphView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) Resample();
    QWidget::changeEvent(event);
}

void GraphView::ZoomAt(long double factor, QPointF at) {
    const GraphMapping mapping = Mapping();
    SetRange(ZoomAround(range_, factor, mapping.FromPixelX(at.x()), mapping.FromPixelY(at.y())));
}

void GraphView::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0) return;
    ZoomAt(std::pow(kWheelStep, static_cast<long double>(notches)), event->position());
    event->accept();
}

void GraphView::keyPressEvent(QKeyEvent* event) {
    const QPointF centre(width() / 2.0, height() / 2.0);
    switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal: ZoomAt(kKeyZoom, centre); break;
        case Qt::Key_Minus: ZoomAt(1 / kKeyZoom, centre); break;
        case Qt::Key_Home: Home(); break;
        case Qt::Key_Left: SetRange(PanByPixels(Mapping(), width() * kKeyPanShare, 0)); break;
        case Qt::Key_Right: SetRange(PanByPixels(Mapping(), -width() * kKeyPanShare, 0)); break;
        case Qt::Key_Up: SetRange(PanByPixels(Mapping(), 0, height() * kKeyPanShare)); break;
        case Qt::Key_Down: SetRange(PanByPixels(Mapping(), 0, -height() * kKeyPanShare)); break;
        default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

bool GraphView::ToggleLegendEntry(QPointF at) {
    const std::vector<QRectF> entries = LegendEntries(size(), scene_);
    for (std::size_t i = 0; i < entries.size() && i < hidden_.size(); ++i) {
        if (!entries[i].contains(at)) continue;
        hidden_[i] = !hidden_[i];
        scene_.hidden = hidden_;
        update();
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
    const bool rectangle = event->button() == Qt::RightButton ||
                           (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
    drag_ = rectangle ? Drag::Rectangle : event->button() == Qt::LeftButton ? Drag::Pan : Drag::None;
}

void GraphView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    moved_ = moved_ || (at - pressedAt_).manhattanLength() > kDragThreshold;
    if (drag_ == Drag::Pan && moved_) {
        const QPointF step = at - lastAt_;
        range_ = PanByPixels(Mapping(), step.x(), step.y());
        scene_.traceX.reset();
        Resample();
    }
    lastAt_ = at;
    if (drag_ == Drag::None) scene_.traceX = Mapping().FromPixelX(at.x());
    update();
}

void GraphView::mouseReleaseEvent(QMouseEvent* event) {
    const Drag drag = std::exchange(drag_, Drag::None);
    if (drag == Drag::Rectangle && moved_) {
        SetRange(ZoomToPixelRect(Mapping(), pressedAt_.x(), pressedAt_.y(), event->position().x(),
                                 event->position().y()));
    } else if (event->button() == Qt::RightButton) {
        ShowMenu(event->globalPosition().toPoint());
    }
    update();
}

void GraphView::leaveEvent(QEvent*) {
    scene_.traceX.reset();
    update();
}

void GraphView::ShowMenu(QPoint globalPosition) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(QCoreApplication::translate("GraphView", "Copy image")),
            &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setImage(Image()); });
    connect(menu->addAction(QCoreApplication::translate("GraphView", "Save as\u2026")),
            &QAction::triggered, this, [this] {
                if (SaveRequested) SaveRequested(Export());
            });
    menu->addSeparator();
    QAction* equal =
        menu->addAction(QCoreApplication::translate("GraphView", "Same scale on both axes"));
    equal->setCheckable(true);
    equal->setChecked(equalScales_);
    connect(equal, &QAction::toggled, this, [this](bool on) { SetEqualScales(on); });
    connect(menu->addAction(QCoreApplication::translate("GraphView", "Home")), &QAction::triggered,
            this, [this] { Home(); });
    menu->popup(globalPosition);
}

GraphWindow::GraphWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("GraphWindow"));
    setWindowTitle(QCoreApplication::translate("GraphView", "Tessaly \u2014 graph"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new GraphView(this);
    layout->addWidget(view_);
    const QSettings settings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly"));
    resize(settings.value(QStringLiteral("graph/size"), QSize(800, 600)).toSize());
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

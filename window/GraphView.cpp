#include "GraphView.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "FormatResult.h"
#include "GraphDialogs.h"

namespace {
// All the legend's image depends on: two scenes with the same key draw
// the same legend, so a pan's frame keeps the one before's.
QString LegendKey(QSizeF size, double ratio, const GraphScene& scene) {
    const QRectF box = LegendBox(size, scene);
    QString key;
    for (const double number :
         {box.x(), box.y(), box.width(), box.height(), ratio, scene.style.lineWidth})
        key += QString::number(number, 'g', 17) + QLatin1Char(' ');
    key += scene.dark ? QLatin1Char('d') : QLatin1Char('l');
    for (const SampledCurve& curve : scene.curves)
        key += QStringLiteral("\n%1 %2 %3 ")
                   .arg(curve.curve.colour)
                   .arg(static_cast<int>(curve.curve.relation.kind))
                   .arg(scene.IsHidden(curve.curve.id)) +
               LegendText(curve, scene.style);
    return key;
}

// The scene's legend on an image of its own, set on whole device pixels
// (`at`, in the view's units) so that it shows exactly as drawn in place;
// null when there is no legend.
QImage LegendLayer(QSizeF size, double ratio, const GraphScene& scene, QPointF& at) {
    const QRectF box = LegendBox(size, scene);
    if (box.isEmpty()) return {};
    // Its border's pen reaches past the box: a margin of two device pixels.
    const QPoint first(static_cast<int>(std::floor(box.left() * ratio)) - 2,
                       static_cast<int>(std::floor(box.top() * ratio)) - 2);
    const QPoint last(static_cast<int>(std::ceil(box.right() * ratio)) + 2,
                      static_cast<int>(std::ceil(box.bottom() * ratio)) + 2);
    QImage image(QSize(last.x() - first.x(), last.y() - first.y()),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    at = QPointF(first) / ratio;
    QPainter painter(&image);
    painter.translate(-at);
    PaintGraphLegend(painter, size, scene);
    return image;
}
constexpr long double kWheelStep = 0.85L;  // the span kept by one notch of the wheel
constexpr long double kKeyZoom = 0.8L;
constexpr double kKeyPanShare = 0.1;  // of the view's width or height
constexpr double kDragThreshold = 3;
constexpr double kSnapPixels = 8;   // the trace snaps to a point this near
constexpr double kNearPixels = 16;  // a curve this near shows its points
constexpr double kEdgePixels = 5;   // an area's edge is taken this near
// How long a redraw waits for its scene before it leaves the one before on
// show: short enough that, painting included, no event waits 50 ms.
constexpr std::chrono::milliseconds kSceneWait{25};
constexpr std::chrono::milliseconds kSearchDelay{60};  // a frame without a next one within it rests
// Room left around the graph window for the window manager's frame.
constexpr QSize kFrameAllowance{16, 48};
}  // namespace

GraphView::GraphView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GraphView"));
    setAccessibleName(QCoreApplication::translate("GraphView", "Graph"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
    // paintEvent covers every pixel: no background filled before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    CreateActions();
    // The worker's report comes back to this thread as a queued call, which
    // Qt drops if the view is gone by then.
    search_ = std::make_unique<PointSearch>([this](PointSearch::Result result) {
        auto shared = std::make_shared<PointSearch::Result>(std::move(result));
        QMetaObject::invokeMethod(
            this, [this, shared] { TakePoints(std::move(*shared)); }, Qt::QueuedConnection);
    });
    // While frames follow each other (a drag, the wheel), the search for
    // their points would take a core from the next one: it starts once
    // they rest, on the scene then shown, if it is the latest.
    searchDelay_ = new QTimer(this);
    searchDelay_->setSingleShot(true);
    searchDelay_->setInterval(kSearchDelay);
    connect(searchDelay_, &QTimer::timeout, this, [this] {
        if (SceneReady()) SearchPoints();
    });
    sampling_ = std::make_unique<SceneSampling>([this] {
        QMetaObject::invokeMethod(
            this, [this] { TakeScene(); }, Qt::QueuedConnection);
    });
}

GraphView::~GraphView() {
    // The workers stop before the view's parts go.
    sampling_.reset();
    search_.reset();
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
                                {QKeySequence(Qt::CTRL | Qt::Key_S)}, [this] { AskFigure(); });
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
    actions_.useSheetNames =
        AddAction(QCoreApplication::translate("GraphView", "Use the sheet's names"), {}, [] {});
    actions_.useSheetNames->setCheckable(true);
    actions_.useSheetNames->setChecked(true);
    connect(actions_.useSheetNames, &QAction::toggled, this, [this] { NamesChanged(); });
    actions_.logX = AddAction(QCoreApplication::translate("GraphView", "Logarithmic x"), {}, [] {});
    actions_.logY = AddAction(QCoreApplication::translate("GraphView", "Logarithmic y"), {}, [] {});
    actions_.piTicks = AddAction(
        QCoreApplication::translate("GraphView", "x ticks at multiples of \u03c0"), {}, [] {});
    for (QAction* option : {actions_.logX, actions_.logY, actions_.piTicks}) {
        option->setCheckable(true);
        connect(option, &QAction::toggled, this, [this] { FollowAxesOptions(); });
    }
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
    actions_.table = AddAction(QCoreApplication::translate("GraphView", "Table of values\u2026"),
                               {QKeySequence(Qt::CTRL | Qt::Key_T)}, [this] { OpenTable(); });
    actions_.clearLabels =
        AddAction(QCoreApplication::translate("GraphView", "Clear labels"), {}, [this] {
            state_.pins.clear();
            scene_.pins.clear();
            update();
        });
    actions_.close = AddAction(QCoreApplication::translate("GraphView", "Close"),
                               {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)},
                               [this] { window()->close(); });
}

QMenu* GraphView::Menu() {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addActions({actions_.copyImage, actions_.saveAs});
    menu->addSeparator();
    menu->addActions({actions_.zoomIn, actions_.zoomOut, actions_.home, actions_.equalScales,
                      actions_.useSheetNames});
    QMenu* axes = menu->addMenu(QCoreApplication::translate("GraphView", "Axes"));
    axes->addActions({actions_.logX, actions_.logY, actions_.piTicks});
    QMenu* move = menu->addMenu(QCoreApplication::translate("GraphView", "Move"));
    move->addActions({actions_.panLeft, actions_.panRight, actions_.panUp, actions_.panDown});
    menu->addSeparator();
    menu->addActions({actions_.table, actions_.clearLabels});
    actions_.clearLabels->setEnabled(!state_.pins.empty());
    menu->addSeparator();
    menu->addAction(actions_.close);
    return menu;
}

QMenu* GraphView::CurveMenu(CurveId id) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (BaseCurve(id) == id) {
        QAction* derivative =
            menu->addAction(QCoreApplication::translate("GraphView", "Derivative"));
        derivative->setCheckable(true);
        derivative->setChecked(state_.derivatives.count(id) != 0);
        connect(derivative, &QAction::triggered, this, [this, id] { ToggleDerivative(id); });
    }
    QAction* area =
        menu->addAction(QCoreApplication::translate("GraphView", "Area under the curve\u2026"));
    connect(area, &QAction::triggered, this, [this, id] { AskArea(id); });
    if (state_.area && state_.area->curve == id) {
        QAction* clear =
            menu->addAction(QCoreApplication::translate("GraphView", "Clear the area"));
        connect(clear, &QAction::triggered, this, [this] {
            state_.area.reset();
            scene_.area.reset();
            update();
        });
    }
    menu->addSeparator();
    menu->addAction(actions_.table);
    return menu;
}

QMenu* GraphView::PinMenu(std::size_t pin) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const PinnedPoint point = scene_.pins.at(pin);
    const QString shown = PointLabel(point.x, point.y);
    const QString exact = QStringLiteral("(%1; %2)")
                              .arg(QString::fromStdString(ExactText(point.x)),
                                   QString::fromStdString(ExactText(point.y)));
    connect(menu->addAction(QCoreApplication::translate("Window", "Copy value")),
            &QAction::triggered, this, [shown] { QGuiApplication::clipboard()->setText(shown); });
    connect(menu->addAction(QCoreApplication::translate("Window", "Copy exact value")),
            &QAction::triggered, this, [exact] { QGuiApplication::clipboard()->setText(exact); });
    menu->addSeparator();
    menu->addAction(actions_.clearLabels);
    actions_.clearLabels->setEnabled(true);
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
    scene_.points.clear();  // the curves' values changed: their points are sought again
    Resample();
    if (CurvesChanged) CurvesChanged();
}

void GraphView::SetSheetNames(SharedSheetNames names) {
    sheetNames_ = std::move(names);
    NamesChanged();
}

bool GraphView::UsesSheetNames() const {
    return actions_.useSheetNames->isChecked();
}

// The curves' values change with the names they read: they are drawn and
// their points sought again.
void GraphView::NamesChanged() {
    curves_.SetNames(UsesSheetNames() ? sheetNames_ : nullptr);
    scene_.points.clear();
    Resample();
    if (CurvesChanged) CurvesChanged();
}

void GraphView::ToggleDerivative(CurveId id) {
    state_.ToggleDerivative(id);
    Resample();
}

void GraphView::ShowArea(CurveId id, long double from, long double to) {
    state_.area = AreaSpan{id, from, to};
    Resample();
}

void GraphView::AskArea(CurveId id) {
    QString label;
    for (const SampledCurve& c : scene_.curves)
        if (c.curve.id == id) label = QString::fromStdString(CurveLabel(c.curve));
    const bool same = state_.area && state_.area->curve == id;
    const GraphRange& r = state_.range;
    auto* dialog = new AreaDialog(label, same ? state_.area->from : r.xMin,
                                  same ? state_.area->to : r.xMax, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->Chosen = [this, id](long double from, long double to) { ShowArea(id, from, to); };
    dialog->open();
}

TableDialog* GraphView::OpenTable() {
    std::vector<Curve> shown;
    for (const SampledCurve& c : scene_.curves)
        if (!scene_.IsHidden(c.curve.id)) shown.push_back(c.curve);
    auto* dialog =
        new TableDialog(shown, FirstTableSteps(state_.range.xMin, state_.range.xMax), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->SaveRequested = [this](const std::string& csv) {
        if (TableSaveRequested) TableSaveRequested(csv);
    };
    dialog->show();
    return dialog;
}

void GraphView::SetRange(const GraphRange& range) {
    state_.range = range;
    state_.gridAnchor.reset();
    if (state_.equalScales) state_.range = WithEqualScales(Mapping());
    Resample();
}

// The first view, on the axes' scales as they are.
void GraphView::Home() {
    SetRange(WithLogAxes(kFirstGraphRange, state_.range.logX, state_.range.logY));
}

// An axis switched to log keeps its positive part; π's ticks are for a
// linear x axis.
void GraphView::FollowAxesOptions() {
    state_.style.piTicks = actions_.piTicks->isChecked();
    SetRange(WithLogAxes(state_.range, actions_.logX->isChecked(), actions_.logY->isChecked()));
}

void GraphView::SetEqualScales(bool equal) {
    state_.equalScales = equal;
    actions_.equalScales->setChecked(equal);
    SetRange(state_.range);
}

// The scene is sampled on the worker; a light one is ready within the
// wait and shown at once, a heavy one when it comes (TakeScene), the scene
// before staying on show until then.
void GraphView::Resample() {
    state_.dark = Dark();
    const QSizeF size = this->size();
    const double ratio = devicePixelRatioF();
    // The curves' layer is drawn on the worker too: for crowded curves it
    // costs more than the sampling.
    const auto render = [size, ratio](GraphScene& scene, const std::any& before) {
        Layers layers;
        const Layers* was = std::any_cast<Layers>(&before);
        // The legend's corner is chosen while a pan's layer is moved.
        layers.curves = DrawCurvesLayer(size, ratio, scene, was ? &was->curves : nullptr,
                                        [&] { PlaceLegend(size, scene); });
        layers.legendDrawn = LegendKey(size, ratio, scene);
        if (was != nullptr && was->legendDrawn == layers.legendDrawn) {
            layers.legend = was->legend;
            layers.legendAt = was->legendAt;
        } else {
            layers.legend = LegendLayer(size, ratio, scene, layers.legendAt);
        }
        layers.legendHidden = scene.hidden;
        return std::any(std::move(layers));
    };
    sceneTicket_ =
        sampling_->Start({curves_, state_, Size(), ratio, HiddenCurves::InLegend, render});
    if (std::optional<SceneSampling::Result> result = sampling_->TakeLatest(kSceneWait))
        ShowScene(std::move(*result));
    update();
}

void GraphView::TakeScene() {
    if (std::optional<SceneSampling::Result> result = sampling_->TakeLatest()) {
        ShowScene(std::move(*result));
        update();
    }
}

void GraphView::ShowScene(SceneSampling::Result result) {
    shownTicket_ = result.ticket;
    layers_ = std::any_cast<Layers>(std::move(result.frame));
    GraphScene& scene = result.scene;
    // What the view did while the scene was sampled.
    FollowViewState(scene, state_);
    scene.nearCurve = scene_.nearCurve;
    scene.snapped = scene_.snapped;
    // Until the new search reports, the points found before stay where they
    // are (they are values, not pixels), those of curves no longer shown
    // left out.
    scene.points = std::move(scene_.points);
    std::erase_if(scene.points, [&](const PointOfInterest& p) {
        return scene.IsHidden(p.curve) ||
               std::none_of(scene.curves.begin(), scene.curves.end(),
                            [&](const SampledCurve& c) { return c.curve.id == p.curve; });
    });
    scene_ = std::move(scene);
    DescribeLegend();
    searchDelay_->start();
}

// The legend is painted: a screen reader reads its entries here.
void GraphView::DescribeLegend() {
    QStringList entries;
    for (const SampledCurve& curve : scene_.curves) {
        QString entry = QString::fromStdString(CurveLabel(curve.curve));
        if (scene_.IsHidden(curve.curve.id))
            entry += QCoreApplication::translate("GraphView", " (hidden)");
        entries << entry;
    }
    setAccessibleDescription(QCoreApplication::translate("GraphView", "Legend: %1")
                                 .arg(entries.join(QStringLiteral("; "))));
}

// After the frame: the worker seeks the points of what was just sampled.
void GraphView::SearchPoints() {
    const GraphMapping mapping = Mapping();
    const GridAnchor* anchor = state_.gridAnchor ? &*state_.gridAnchor : nullptr;
    searchGeneration_ =
        search_->Start(ShownCurves(scene_), mapping, mapping.Grid(Columns(), anchor));
}

void GraphView::TakePoints(PointSearch::Result result) {
    if (result.generation != searchGeneration_) return;  // a newer search is running
    pointsGeneration_ = result.generation;
    scene_.points = std::move(result.points);
    update();
}

void GraphView::Trace(std::optional<long double> x) {
    SetTrace(x);
    RepaintMarks();
}

void GraphView::SetTrace(std::optional<long double> x) {
    state_.traceX = x;
    scene_.traceX = x;
    scene_.trace = x ? ReadTrace(scene_, *x) : std::vector<TraceValue>{};
}

// Only where the pointer's marks were and are now: a pointer move then
// copies a few strips of the kept layers, not the whole view.
void GraphView::RepaintMarks() {
    const QRegion now = PointerMarksRegion(size(), scene_);
    const QRegion region = marksShown_ + now;
    marksShown_ = now;
    if (!region.isEmpty()) update(region);
}

// "Save as…": the figure's texts and look first, as chosen last time, then
// the file.
void GraphView::AskFigure() {
    auto* dialog = new FigureDialog(FigureDialog::Remembered(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        const FigureStyle style = dialog->Style();
        FigureDialog::Remember(style);
        GraphFigure figure = Export();
        const bool pi = figure.state.style.piTicks;
        figure.state.style = style;
        figure.state.style.piTicks = pi;
        if (SaveRequested) SaveRequested(figure);
    });
    dialog->open();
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
    light.nearCurve.reset();  // the pointer's marks are the view's, not the figure's
    light.snapped.reset();
    // As exported: hidden curves leave the legend too.
    std::erase_if(light.curves, [&](const SampledCurve& c) { return light.IsHidden(c.curve.id); });
    QPainter painter(&image);
    PaintGraph(painter, size(), light);
    return image;
}

void GraphView::paintEvent(QPaintEvent* event) {
    // A whole repaint shows the pointer's marks as they are now.
    if (event->region().contains(rect())) marksShown_ = PointerMarksRegion(size(), scene_);
    QPainter painter(this);
    // Until the first scene comes, and beyond a layer drawn for a smaller
    // view, the background.
    const QImage& curves = layers_.curves.image;
    const QRect layer(QPoint(0, 0), curves.deviceIndependentSize().toSize());
    if (!layer.contains(rect())) painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.drawImage(QPointF(0, 0), curves);
    PaintGraphPointerMarks(painter, size(), scene_);
    // The legend as drawn with the scene, unless an entry was clicked since.
    if (layers_.legendHidden == scene_.hidden)
        painter.drawImage(layers_.legendAt, layers_.legend);
    else
        PaintGraphLegend(painter, size(), scene_);
    if (drag_ == Drag::Rectangle && moved_) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(pressedAt_, lastAt_).normalized());
    }
}

void GraphView::resizeEvent(QResizeEvent*) {
    state_.gridAnchor.reset();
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
    if (!state_.gridAnchor) state_.gridAnchor = GridAnchor::Of(Mapping().Grid(Columns()));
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
        ToggleEntry(i);
        return true;
    }
    return false;
}

void GraphView::ToggleEntry(std::size_t entry) {
    if (entry >= scene_.curves.size()) return;
    const CurveId id = scene_.curves[entry].curve.id;
    state_.ToggleHidden(id);
    if (!scene_.hidden.erase(id)) scene_.hidden.insert(id);
    // A hidden curve has no points, and the others meet one curve less.
    std::erase_if(scene_.points, [&](const PointOfInterest& p) {
        return scene_.IsHidden(p.curve) || scene_.IsHidden(p.other);
    });
    Trace(state_.traceX);
    Resample();  // the curves' layer, without it or with it again
    if (CurvesChanged) CurvesChanged();
}

void GraphView::Hover(QPointF at) {
    const GraphMapping mapping = Mapping();
    const std::optional<std::size_t> snap =
        NearestPoint(scene_.points, mapping, at.x(), at.y(), kSnapPixels);
    scene_.snapped.reset();
    if (snap) scene_.snapped = scene_.points[*snap];
    SetTrace(snap ? scene_.points[*snap].x : mapping.FromPixelX(at.x()));
    // The curve nearest the pointer along its column shows its points.
    scene_.nearCurve.reset();
    double nearest = kNearPixels;
    for (const TraceValue& value : scene_.trace) {
        if (!value.y) continue;
        const double distance = std::fabs(mapping.ToPixelY(*value.y) - at.y());
        if (distance <= nearest) {
            nearest = distance;
            scene_.nearCurve = value.id;
        }
    }
    if (snap) scene_.nearCurve = scene_.snapped->curve;
    RepaintMarks();
}

std::optional<GraphView::Drag> GraphView::AreaEdgeAt(QPointF at) const {
    if (!scene_.area) return std::nullopt;
    const GraphMapping mapping = Mapping();
    if (std::fabs(mapping.ToPixelX(state_.area->from) - at.x()) <= kEdgePixels)
        return Drag::AreaFrom;
    if (std::fabs(mapping.ToPixelX(state_.area->to) - at.x()) <= kEdgePixels) return Drag::AreaTo;
    return std::nullopt;
}

void GraphView::mousePressEvent(QMouseEvent* event) {
    pressedAt_ = lastAt_ = event->position();
    moved_ = false;
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier) &&
        ToggleLegendEntry(event->position()))
        return;
    if (event->button() == Qt::LeftButton) {
        if (const std::optional<Drag> edge = AreaEdgeAt(event->position())) {
            drag_ = *edge;
            return;
        }
    }
    const bool rectangle =
        event->button() == Qt::RightButton ||
        (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier));
    drag_ = rectangle                           ? Drag::Rectangle
            : event->button() == Qt::LeftButton ? Drag::Pan
                                                : Drag::None;
}

void GraphView::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    keyTrace_.reset();  // the pointer takes the trace back
    moved_ = moved_ || (at - pressedAt_).manhattanLength() > kDragThreshold;
    if (drag_ == Drag::Pan && moved_) {
        const QPointF step = at - lastAt_;
        state_.traceX.reset();
        Pan(step.x(), step.y());
    }
    if ((drag_ == Drag::AreaFrom || drag_ == Drag::AreaTo) && moved_ && state_.area) {
        (drag_ == Drag::AreaFrom ? state_.area->from : state_.area->to) =
            Mapping().FromPixelX(at.x());
        Resample();
    }
    lastAt_ = at;
    if (drag_ == Drag::None)
        Hover(at);  // repaints what it changed
    else
        update();
}

void GraphView::mouseReleaseEvent(QMouseEvent* event) {
    const Drag drag = std::exchange(drag_, Drag::None);
    if (drag == Drag::Rectangle && moved_) {
        SetRange(ZoomToPixelRect(Mapping(), pressedAt_.x(), pressedAt_.y(), event->position().x(),
                                 event->position().y()));
    } else if (event->button() == Qt::RightButton) {
        PopUpAt(event->position(), event->globalPosition().toPoint());
    } else if (drag == Drag::Pan && !moved_ && scene_.snapped) {
        const PinnedPoint pin{scene_.snapped->curve, scene_.snapped->x, scene_.snapped->y};
        state_.Pin(pin);
        scene_.pins = state_.pins;
    }
    update();
}

// A right click's menu: a pinned label's, a legend entry's or the view's.
void GraphView::PopUpAt(QPointF at, QPoint global) {
    const std::vector<QRectF> pins = PinBoxes(size(), scene_);
    for (std::size_t i = pins.size(); i-- > 0;)
        if (pins[i].contains(at)) return PinMenu(i)->popup(global);
    const std::vector<QRectF> entries = LegendEntries(size(), scene_);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].contains(at)) return CurveMenu(scene_.curves[i].curve.id)->popup(global);
    Menu()->popup(global);
}

// The right button's menu opens on release, after a drag could have been
// a rectangle; the keyboard's (Shift+F10, Menu) opens at the view's centre.
void GraphView::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() == QContextMenuEvent::Mouse) return;
    Menu()->popup(mapToGlobal(QPoint(width() / 2, height() / 2)));
    event->accept();
}

// While the keyboard traces, the arrows, Page Up and Down, Enter and Escape
// are its own, before the view's shortcuts (which pan and close).
bool GraphView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && keyTrace_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (const int traceKey : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                                   Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Escape})
            if (key == traceKey) {
                event->accept();
                return true;
            }
    }
    // A legend entry cut short shows whole in its tooltip.
    if (event->type() == QEvent::ToolTip) {
        const QPointF at = static_cast<QHelpEvent*>(event)->pos();
        const std::vector<QRectF> entries = LegendEntries(size(), scene_);
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].contains(at)) {
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                                   LegendText(scene_.curves[i], scene_.style), this);
                return true;
            }
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

// T or Enter: the trace at the middle column (or where it is), on the
// first shown curve with a value there. Left and Right move it a column
// (ten with Shift), Up and Down go to the next curve, Page Up and Page Down
// to the curve's previous or next point, Enter pins the point it is on,
// Escape ends it.
bool GraphView::TraceKey(const QKeyEvent& key) {
    const int columns = key.modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (key.key()) {
        case Qt::Key_T: StartKeyboardTrace(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!keyTrace_) {
                StartKeyboardTrace();
            } else if (scene_.snapped) {
                state_.Pin({scene_.snapped->curve, scene_.snapped->x, scene_.snapped->y});
                scene_.pins = state_.pins;
                update();
            }
            return true;
        default: break;
    }
    if (!keyTrace_) return false;
    switch (key.key()) {
        case Qt::Key_Left: MoveTraceBy(-columns); return true;
        case Qt::Key_Right: MoveTraceBy(columns); return true;
        case Qt::Key_Up: TraceNextCurve(-1); return true;
        case Qt::Key_Down: TraceNextCurve(1); return true;
        case Qt::Key_PageUp: TraceNextPoint(-1); return true;
        case Qt::Key_PageDown: TraceNextPoint(1); return true;
        case Qt::Key_Escape:
            keyTrace_.reset();
            scene_.nearCurve.reset();
            scene_.snapped.reset();
            Trace(std::nullopt);
            return true;
        default: return false;
    }
}

void GraphView::StartKeyboardTrace() {
    const GraphMapping mapping = Mapping();
    Trace(state_.traceX.value_or(mapping.FromPixelX(std::round(width() / 2.0))));
    keyTrace_.reset();
    scene_.snapped.reset();
    TraceNextCurve(1);
    if (!keyTrace_) Trace(std::nullopt);  // nothing shown to trace
}

void GraphView::MoveTraceBy(int columns) {
    const GraphMapping mapping = Mapping();
    const double column = std::round(mapping.ToPixelX(state_.traceX.value_or(0))) + columns;
    scene_.snapped.reset();
    Trace(mapping.FromPixelX(std::clamp(column, 0.0, static_cast<double>(width()))));
}

// The next shown curve in the legend's order that has a value where the
// trace is, round and round; the same one when no other has.
void GraphView::TraceNextCurve(int step) {
    const std::vector<TraceValue>& values = scene_.trace;
    if (values.empty()) return;
    const auto at = std::find_if(values.begin(), values.end(),
                                 [&](const TraceValue& v) { return keyTrace_ == v.id; });
    const auto count = static_cast<long>(values.size());
    long index = at == values.end() ? (step > 0 ? -1 : count) : at - values.begin();
    for (long tried = 0; tried < count; ++tried) {
        index = ((index + step) % count + count) % count;
        if (values[static_cast<std::size_t>(index)].y) break;
    }
    keyTrace_ = values[static_cast<std::size_t>(index)].id;
    scene_.nearCurve = keyTrace_;
    scene_.snapped.reset();
    update();
}

// The traced curve's nearest point of interest before or after the trace.
void GraphView::TraceNextPoint(int step) {
    const long double here = state_.traceX.value_or(0);
    std::optional<PointOfInterest> next;
    for (const PointOfInterest& point : scene_.points) {
        if (point.curve != *keyTrace_ && point.other != *keyTrace_) continue;
        const bool ahead = step > 0 ? point.x > here : point.x < here;
        if (ahead && (!next || (step > 0 ? point.x < next->x : point.x > next->x))) next = point;
    }
    if (!next) return;
    Trace(next->x);
    scene_.snapped = next;
}

void GraphView::keyPressEvent(QKeyEvent* event) {
    if (TraceKey(*event)) return;
    // 1 to 9 hide and show the legend's entries, as a click on them does.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && event->key() >= Qt::Key_1 && event->key() <= Qt::Key_9) {
        ToggleEntry(static_cast<std::size_t>(event->key() - Qt::Key_1));
        return;
    }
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
    if (keyTrace_) return;  // the keyboard's trace is not the pointer's
    scene_.nearCurve.reset();
    scene_.snapped.reset();
    Trace(std::nullopt);
}

GraphWindow::GraphWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("GraphWindow"));
    setWindowTitle(QCoreApplication::translate("GraphView", "Tessaly \u2014 graph"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new GraphView(this);
    layout->addWidget(view_, 1);
    sliders_ = new SliderPanel(this);
    layout->addWidget(sliders_);
    view_->CurvesChanged = [this] { UpdateSliders(); };
    sliders_->Moved = [this](const SliderParameter& parameter, const std::string& number,
                             bool continuing) {
        if (sheet_ == nullptr || parameter.line >= sheet_->Lines().size() || !SheetLineEdited)
            return;
        SheetLineEdited(parameter.line,
                        WithNumber(sheet_->Lines()[parameter.line], parameter, number), continuing);
    };
    const QSettings settings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly"));
    const QSize first(kFirstGraphSize.width, kFirstGraphSize.height);
    QSize stored = settings.value(QStringLiteral("graph/size"), first).toSize();
    if (!stored.isValid()) stored = first;
    // A size remembered on a larger screen, or written by hand, is kept
    // within this one.
    // The frame the window manager adds is not known before the window is
    // shown (and on Wayland the window cannot move itself): room is left
    // for a title bar and borders from the start.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        stored = stored.boundedTo(screen->availableGeometry().size() - kFrameAllowance);
    resize(stored);
}

GraphWindow::~GraphWindow() {
    RememberSize();
}

void GraphWindow::FollowSheet(const SheetSession* sheet) {
    sheet_ = sheet;
    SheetChanged();
}

// A closed view does no work on the sheet's keystrokes: it reads the
// sheet's names again when it is shown.
void GraphWindow::SheetChanged() {
    if (sheet_ == nullptr || !isVisible()) return;
    view_->SetSheetNames(std::make_shared<const SheetNames>(sheet_->Table()));
}

// Sliders for the sheet's numbers that the shown curves read, while the
// curves read the sheet's names.
void GraphWindow::UpdateSliders() {
    if (sheet_ == nullptr || !view_->UsesSheetNames()) {
        sliders_->Show({});
        return;
    }
    const std::vector<std::string>& lines = sheet_->Lines();
    const std::vector<std::string> used =
        NamesShownCurvesUse(view_->Curves().Curves(), view_->State().hidden);
    sliders_->Show(FindSliderParameters(lines, sheet_->StoppedAt().value_or(lines.size()), used));
}

void GraphWindow::RememberSize() const {
    QSettings settings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly"));
    settings.setValue(QStringLiteral("graph/size"), size());
}

// Once shown, and again once the window manager has framed it, the whole
// window, frame included, is moved and shrunk into the screen's free area.
void GraphWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    SheetChanged();
    KeepInsideScreen();
    QTimer::singleShot(0, this, [this] { KeepInsideScreen(); });
}

void GraphWindow::KeepInsideScreen() {
    const QScreen* screen =
        this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect room = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const QSize margins = frame.size() - size();
    const QSize inner = size().boundedTo(room.size() - margins).expandedTo(minimumSizeHint());
    if (inner != size()) resize(inner);
    const QSize outer = inner + margins;
    const int x = std::max(room.left(), std::min(frame.left(), room.right() + 1 - outer.width()));
    const int y = std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != frame.topLeft()) move(x, y);
}

void GraphWindow::closeEvent(QCloseEvent* event) {
    RememberSize();
    event->accept();
}

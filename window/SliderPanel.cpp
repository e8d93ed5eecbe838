/*
 * Keeps one row of widgets per sheet parameter and turns slider moves, range edits and timed
 * sweeps into new values for the sheet. Show matches the parameters it is given to the rows by
 * lower-cased name, so a row survives from one call to the next with its range and drag state.
 * Values go out through the Moved callback and come back through Show, which may run before Moved
 * returns and take away the very row that is moving. That is why rows are retired rather than
 * deleted at once, and why the sweep checks playing_ again after each move.
 */
#include "SliderPanel.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "FormatResult.h"
#include "TypedValue.h"
#include "UOperateur.h"

namespace {
// A double, so that dividing the elapsed milliseconds by it gives a fraction and not a whole
// number.
constexpr double kSweepMs = 5000;
constexpr int kPlayTickMs = 40;

QString Shown(long double value) {
    return QString::fromStdString(FormatResult(value));
}
}  // namespace

// The widgets are children of the panel, not owned by the row: destroying a Row alone leaves them
// alive. Handlers capture the Row's address, so rows are held by unique_ptr and keep that address
// when the vectors are rebuilt.
struct SliderPanel::Row {
    SliderParameter parameter;
    SliderRange range;
    QLabel* name = nullptr;
    QSlider* slider = nullptr;
    QLabel* value = nullptr;
    QLineEdit* low = nullptr;
    QLineEdit* high = nullptr;
    QToolButton* play = nullptr;
    bool dragging = false;  // a press has moved it: the next moves go on with it

    std::string Key() const { return LowerAscii(parameter.name); }
    // In the grid's order of columns.
    std::array<QWidget*, 6> Parts() const { return {name, low, slider, high, value, play}; }
};

SliderPanel::SliderPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SliderPanel"));
    setAccessibleName(QCoreApplication::translate("GraphView", "Sliders"));
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(6, 4, 6, 4);
    // Column 2 is the slider in the order of Parts(), so it takes the spare width.
    grid_->setColumnStretch(2, 1);
    playTimer_ = new QTimer(this);
    playTimer_->setInterval(kPlayTickMs);
    connect(playTimer_, &QTimer::timeout, this, [this] { PlayStep(); });
    hide();
}

SliderPanel::~SliderPanel() = default;

void SliderPanel::Show(const std::vector<SliderParameter>& parameters) {
    std::vector<std::unique_ptr<Row>> kept;
    bool moved = parameters.size() != rows_.size();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string key = LowerAscii(parameters[i].name);
        // A row already moved into `kept` leaves a null behind, hence the test; a second parameter
        // with the same key therefore gets a new row.
        const auto old = std::find_if(rows_.begin(), rows_.end(),
                                      [&](const auto& row) { return row && row->Key() == key; });
        if (old == rows_.end()) {
            kept.push_back(MakeRow(parameters[i]));
            moved = true;
            continue;
        }
        // Equal sizes are not enough to skip the new layout: going from a, b to b, a finds b at
        // index 1 for i = 0, so the grid is laid again.
        moved = moved || old - rows_.begin() != static_cast<std::ptrdiff_t>(i);
        kept.push_back(std::move(*old));
        // Only the parameter is refreshed; the row keeps its range even when the new value lies
        // outside it.
        kept.back()->parameter = parameters[i];
    }
    // What is left in rows_ matched no parameter. It must be retired before the assignment below,
    // which would destroy the rows but not their widgets.
    for (auto& row : rows_)
        if (row) Retire(std::move(row));
    rows_ = std::move(kept);
    if (moved) Lay();
    for (const auto& row : rows_) Place(*row);
    setVisible(!rows_.empty());
}

std::unique_ptr<SliderPanel::Row> SliderPanel::MakeRow(const SliderParameter& parameter) {
    auto row = std::make_unique<Row>();
    row->parameter = parameter;
    // ranges_ outlives the rows, so a parameter that disappears and returns gets back the range
    // last accepted for it.
    const auto stored = ranges_.find(row->Key());
    row->range = stored != ranges_.end() ? stored->second : DefaultSliderRange(parameter.value);
    const QString name = QString::fromStdString(parameter.name);
    row->name = new QLabel(name, this);
    row->low = new QLineEdit(this);
    row->slider = new QSlider(Qt::Horizontal, this);
    row->high = new QLineEdit(this);
    row->value = new QLabel(this);
    row->play = new QToolButton(this);
    // Set before valueChanged is connected, so that preparing the slider writes nothing to the
    // sheet.
    row->slider->setRange(0, kSliderPositions);
    row->slider->setAccessibleName(name);
    row->low->setAccessibleName(QCoreApplication::translate("GraphView", "%1 from").arg(name));
    row->high->setAccessibleName(QCoreApplication::translate("GraphView", "%1 to").arg(name));
    for (QLineEdit* end : {row->low, row->high}) end->setMaximumWidth(70);
    row->value->setMinimumWidth(
        row->value->fontMetrics().horizontalAdvance(QStringLiteral("-0,000000")));
    row->play->setText(QStringLiteral("\u25B6"));
    row->play->setCheckable(true);
    row->play->setToolTip(QCoreApplication::translate("GraphView", "Sweep %1").arg(name));
    row->play->setAccessibleName(row->play->toolTip());
    Row* raw = row.get();
    connect(row->slider, &QSlider::sliderPressed, this, [raw] { raw->dragging = false; });
    connect(row->slider, &QSlider::valueChanged, this, [this, raw](int position) {
        // The first move after a press passes false and later ones true. Moves without the slider
        // held, as from the keyboard, each pass false.
        MoveTo(*raw, position, raw->slider->isSliderDown() && raw->dragging);
        // The move may have retired this row; `raw` is still valid because deletion waits for the
        // event loop.
        if (raw->slider->isSliderDown()) raw->dragging = true;
    });
    connect(row->low, &QLineEdit::editingFinished, this, [this, raw] { EditRange(*raw); });
    connect(row->high, &QLineEdit::editingFinished, this, [this, raw] { EditRange(*raw); });
    connect(row->play, &QToolButton::clicked, this, [this, raw] { TogglePlay(*raw); });
    return row;
}

// A row that goes may be the one whose handler is running: it is taken out
// of the panel and silenced now, and deleted once that handler has returned.
void SliderPanel::Retire(std::unique_ptr<Row> row) {
    if (playing_ == row.get()) {
        playTimer_->stop();
        playing_ = nullptr;
    }
    for (QWidget* part : row->Parts()) {
        // Disconnected before it is hidden, since a line edit losing focus can emit
        // editingFinished.
        part->disconnect(this);
        grid_->removeWidget(part);
        part->hide();
    }
    retired_.push_back(std::move(row));
    if (retired_.size() > 1) return;  // the deletion is already queued
    QTimer::singleShot(0, this, [this] {
        for (const auto& gone : retired_)
            for (QWidget* part : gone->Parts()) delete part;
        retired_.clear();
    });
}

// The rows in the grid in their order.
void SliderPanel::Lay() {
    for (const auto& row : rows_)
        for (QWidget* part : row->Parts()) grid_->removeWidget(part);
    int gridRow = 0;
    for (const auto& row : rows_) {
        int column = 0;
        for (QWidget* part : row->Parts()) grid_->addWidget(part, gridRow, column++);
        ++gridRow;
    }
}

// Shows the row's range and the sheet's value; the slider goes to the
// nearest position, unless the user holds it.
void SliderPanel::Place(Row& row) {
    row.low->setText(Shown(row.range.low));
    row.high->setText(Shown(row.range.high));
    row.value->setText(Shown(row.parameter.value));
    const bool usable = row.range.Usable();
    row.slider->setEnabled(usable);
    row.play->setEnabled(usable);
    row.slider->setToolTip(
        usable ? QString()
               : QCoreApplication::translate("GraphView", "No slider: %1's range has no steps")
                     .arg(QString::fromStdString(row.parameter.name)));
    if (row.slider->isSliderDown() || &row == playing_) return;
    if (const std::optional<int> position = row.range.PositionOf(row.parameter.value)) {
        // Without the blocker, setValue would emit valueChanged and write the rounded slider
        // position back over the sheet's exact value.
        const QSignalBlocker quiet(row.slider);
        row.slider->setValue(*position);
    }
}

// A value the sheet could not read back (not finite) is never written.
void SliderPanel::MoveTo(Row& row, int position, bool continuing) {
    if (!row.range.Usable() || !Moved) return;
    const std::optional<std::string> number =
        SliderNumberText(row.range.ValueAt(position), row.range.Step());
    if (number) Moved(row.parameter, *number, continuing);
}

// An end the user changed is read; one that is not a number, or that would
// leave no range, is put back. An end left as shown keeps its exact value
// (the text shows 15 digits, and a denormal as 0).
void SliderPanel::EditRange(Row& row) {
    // Both ends are read into a copy, so one bad end leaves the row's range untouched.
    SliderRange range = row.range;
    const auto read = [](QLineEdit* end, long double& value) {
        if (!end->isModified()) return true;
        const auto typed = ValueOfTypedText(end->text().toStdString());
        if (typed) value = *typed;
        return typed.has_value();
    };
    const bool low = read(row.low, range.low);
    const bool high = read(row.high, range.high);
    if (low && high && range.Usable()) {
        row.range = range;
        ranges_[row.Key()] = range;
    }
    row.low->setModified(false);
    row.high->setModified(false);
    Place(row);
}

void SliderPanel::TogglePlay(Row& row) {
    if (playing_ != nullptr) {
        playing_->play->setChecked(false);
        // Clicking the playing row only stops it; clicking another stops the first and starts that
        // one.
        const bool same = playing_ == &row;
        playing_ = nullptr;
        playTimer_->stop();
        if (same) return;
    }
    playing_ = &row;
    row.dragging = false;
    row.play->setChecked(true);
    playClock_.start();
    PlayStep();
    // The first step may already have retired the row, and then the timer must not start.
    if (playing_ == &row) playTimer_->start();
}

// Up across the range in the first half of the sweep, down in the second.
void SliderPanel::PlayStep() {
    if (playing_ == nullptr) return;
    // The position follows the clock, not a count of ticks, so slow passes skip positions instead
    // of lengthening the sweep. At 1250 ms the phase is 0.25 and the slider is halfway up; at 3750
    // ms it is halfway down. A late last tick is capped at 1, which ends on position 0.
    const double phase = std::min(playClock_.elapsed() / kSweepMs, 1.0);
    const double there = phase < 0.5 ? phase * 2 : 2 - phase * 2;
    const int position = static_cast<int>(std::lround(there * kSliderPositions));
    Row& row = *playing_;
    {
        // The move is made explicitly below, with its own continuing flag; an unblocked
        // valueChanged would make it twice.
        const QSignalBlocker quiet(row.slider);
        row.slider->setValue(position);
    }
    MoveTo(row, position, row.dragging);  // the whole sweep is one undo step
    if (playing_ != &row) return;         // the move's pass took the row away
    row.dragging = true;
    if (phase >= 1) {
        row.dragging = false;
        TogglePlay(row);
    }
}

// Ignores ASCII case, and gives null when no row has the name, which the four lookups below pass
// on. The pointers they return last only until the row is retired and deleted.
SliderPanel::Row* SliderPanel::RowOf(const QString& name) const {
    const std::string key = LowerAscii(name.toStdString());
    for (const auto& row : rows_)
        if (row->Key() == key) return row.get();
    return nullptr;
}

QSlider* SliderPanel::SliderOf(const QString& name) const {
    const Row* row = RowOf(name);
    return row != nullptr ? row->slider : nullptr;
}

QToolButton* SliderPanel::PlayButtonOf(const QString& name) const {
    const Row* row = RowOf(name);
    return row != nullptr ? row->play : nullptr;
}

QLineEdit* SliderPanel::LowEndOf(const QString& name) const {
    const Row* row = RowOf(name);
    return row != nullptr ? row->low : nullptr;
}

QLineEdit* SliderPanel::HighEndOf(const QString& name) const {
    const Row* row = RowOf(name);
    return row != nullptr ? row->high : nullptr;
}

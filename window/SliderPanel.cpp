/*
 * Builds one row of widgets per parameter and turns slider moves and timed sweeps into calls of
 * Moved. Show either refreshes the rows in place or, when the names differ, rebuilds them. A drag
 * and a sweep both end in MoveTo, which only reports the new number; the value label changes when
 * Show brings the parameters back. Accepted ranges outlive their rows in ranges_, and playing_
 * names the one row being swept.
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
#include <cmath>

#include "FormatResult.h"
#include "TypedValue.h"
#include "UOperateur.h"

namespace {
constexpr int kPositions = 100;  // the step is 1/100 of the range
constexpr double kSweepMs = 5000;
// At this tick the handle moves 40 / 5000 * 2 * 100 = 1.6 positions a time, so a sweep skips some
// positions.
constexpr int kPlayTickMs = 40;

QString Shown(long double value) {
    return QString::fromStdString(FormatResult(value));
}
}  // namespace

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

    // Lowercase, so that a name typed in another case finds the same row and the same stored
    // range.
    std::string Key() const { return LowerAscii(parameter.name); }
    long double ValueAt(int position) const { return range.low + position * range.Step(); }
};

SliderPanel::SliderPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SliderPanel"));
    setAccessibleName(QCoreApplication::translate("GraphView", "Sliders"));
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(6, 4, 6, 4);
    grid_->setColumnStretch(2, 1);
    playTimer_ = new QTimer(this);
    playTimer_->setInterval(kPlayTickMs);
    connect(playTimer_, &QTimer::timeout, this, [this] { PlayStep(); });
    hide();
}

SliderPanel::~SliderPanel() = default;

void SliderPanel::Show(const std::vector<SliderParameter>& parameters) {
    bool same = parameters.size() == rows_.size();
    // Names are compared in order, so a reordered list rebuilds too. When they all match, the
    // widgets stay, and with them a drag or a sweep in progress.
    for (std::size_t i = 0; same && i < rows_.size(); ++i)
        same = LowerAscii(parameters[i].name) == rows_[i]->Key();
    if (!same) {
        Rebuild(parameters);
    } else {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            rows_[i]->parameter = parameters[i];
            Place(*rows_[i]);
        }
    }
    setVisible(!rows_.empty());
}

void SliderPanel::Rebuild(const std::vector<SliderParameter>& parameters) {
    // The sweep must end before the rows go: playing_ points into one of them.
    playTimer_->stop();
    playing_ = nullptr;
    // A Row holds plain pointers and the panel is the widgets' parent, so clearing rows_ alone
    // would leave them on screen.
    for (const auto& row : rows_)
        for (QWidget* part : std::initializer_list<QWidget*>{row->name, row->slider, row->value,
                                                             row->low, row->high, row->play})
            delete part;
    rows_.clear();
    int gridRow = 0;
    for (const SliderParameter& parameter : parameters) {
        auto row = std::make_unique<Row>();
        row->parameter = parameter;
        const auto stored = ranges_.find(row->Key());
        // Only ranges accepted by EditRange are stored; any other is derived again from the
        // current value at each rebuild.
        row->range = stored != ranges_.end() ? stored->second : DefaultSliderRange(parameter.value);
        const QString name = QString::fromStdString(parameter.name);
        row->name = new QLabel(name, this);
        row->low = new QLineEdit(this);
        row->slider = new QSlider(Qt::Horizontal, this);
        row->high = new QLineEdit(this);
        row->value = new QLabel(this);
        row->play = new QToolButton(this);
        row->slider->setRange(0, kPositions);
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
        // The lambdas may keep this pointer, since moving the unique_ptr into rows_ leaves the Row
        // itself where it is.
        Row* raw = row.get();
        connect(row->slider, &QSlider::sliderPressed, this, [raw] { raw->dragging = false; });
        // The first move after a press is passed as a new step and the later ones as continuing. A
        // move by keyboard finds the slider not down, so each is a step of its own.
        connect(row->slider, &QSlider::valueChanged, this, [this, raw](int position) {
            MoveTo(*raw, position, raw->slider->isSliderDown() && raw->dragging);
            if (raw->slider->isSliderDown()) raw->dragging = true;
        });
        connect(row->low, &QLineEdit::editingFinished, this, [this, raw] { EditRange(*raw); });
        connect(row->high, &QLineEdit::editingFinished, this, [this, raw] { EditRange(*raw); });
        connect(row->play, &QToolButton::clicked, this, [this, raw] { TogglePlay(*raw); });
        grid_->addWidget(row->name, gridRow, 0);
        grid_->addWidget(row->low, gridRow, 1);
        grid_->addWidget(row->slider, gridRow, 2);
        grid_->addWidget(row->high, gridRow, 3);
        grid_->addWidget(row->value, gridRow, 4);
        grid_->addWidget(row->play, gridRow, 5);
        ++gridRow;
        Place(*row);
        rows_.push_back(std::move(row));
    }
}

// Shows the row's range and the sheet's value; the slider goes to the
// nearest position, unless the user holds it.
void SliderPanel::Place(Row& row) {
    row.low->setText(Shown(row.range.low));
    row.high->setText(Shown(row.range.high));
    row.value->setText(Shown(row.parameter.value));
    // A sweep sets its own position in PlayStep, so its row is left alone here as well.
    if (row.slider->isSliderDown() || &row == playing_) return;
    // With a range of 0 to 10 and a step of 0.1, the value 3.14 gives 31.4 and the handle goes to
    // 31. A value outside the range is clamped to the nearer end.
    const long double position = (row.parameter.value - row.range.low) / row.range.Step();
    // Without the blocker, setValue would reach MoveTo and write the rounded position back to the
    // sheet: 3.14 would become 3.1.
    const QSignalBlocker quiet(row.slider);
    row.slider->setValue(static_cast<int>(
        std::lround(std::clamp(position, 0.0L, static_cast<long double>(kPositions)))));
}

void SliderPanel::MoveTo(Row& row, int position, bool continuing) {
    const long double value = row.ValueAt(position);
    if (Moved) Moved(row.parameter, SliderNumberText(value, row.range.Step()), continuing);
}

// An end that is not a number, or that would leave no range, is put back.
void SliderPanel::EditRange(Row& row) {
    const auto low = ValueOfTypedText(row.low->text().toStdString());
    const auto high = ValueOfTypedText(row.high->text().toStdString());
    // Two finite ends can still lie so far apart that their difference overflows, hence the test
    // on the width.
    if (low && high && *low < *high && std::isfinite(*high - *low)) {
        row.range = {*low, *high};
        ranges_[row.Key()] = row.range;
    }
    // Runs for accepted and refused input alike: it rewrites both ends from row.range. The sheet's
    // value stays as it is, even outside the new range.
    Place(row);
}

// Any running sweep is stopped first. Pressing its own button does no more than that; pressing
// another row's goes on to start that one. setChecked does not emit clicked, so this is not
// entered again.
void SliderPanel::TogglePlay(Row& row) {
    if (playing_ != nullptr) {
        playing_->play->setChecked(false);
        const bool same = playing_ == &row;
        playing_ = nullptr;
        playTimer_->stop();
        if (same) return;
    }
    playing_ = &row;
    // Makes the first step of the sweep open a new undo step.
    row.dragging = false;
    row.play->setChecked(true);
    playClock_.start();
    PlayStep();
    playTimer_->start();
}

// Up across the range in the first half of the sweep, down in the second.
void SliderPanel::PlayStep() {
    if (playing_ == nullptr) return;
    // Position follows the clock, not a count of ticks, so late ticks do not lengthen the sweep.
    // 1250 ms gives phase 0.25 and position 50 going up; 3750 ms gives 0.75 and 50 again coming
    // down. The cap makes the last step land on position 0, the low end.
    const double phase = std::min(playClock_.elapsed() / kSweepMs, 1.0);
    const double there = phase < 0.5 ? phase * 2 : 2 - phase * 2;
    const int position = static_cast<int>(std::lround(there * kPositions));
    Row& row = *playing_;
    {
        // Blocked because MoveTo is called directly below; valueChanged would report the same move
        // twice.
        const QSignalBlocker quiet(row.slider);
        row.slider->setValue(position);
    }
    MoveTo(row, position, row.dragging);  // the whole sweep is one undo step
    row.dragging = true;
    if (phase >= 1) {
        row.dragging = false;
        // The row is still playing_, so this toggle stops the sweep and releases the button.
        TogglePlay(row);
    }
}

// Null when no row has the name. The row and its widgets last only until the next Rebuild.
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

QLineEdit* SliderPanel::HighEndOf(const QString& name) const {
    const Row* row = RowOf(name);
    return row != nullptr ? row->high : nullptr;
}

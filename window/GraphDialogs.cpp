/*
 * Takes typed numbers and figure settings from the user and passes them back to the graph view.
 * The area and table dialogs read their fields through one parser and show a problem line while
 * the input cannot be used. The area's ends and the table's CSV leave through callbacks that the
 * creator sets, and an unset callback is skipped. The table dialog owns its values, and its model
 * only refers to them, so each refill must be followed by a model reset. The figure dialog saves
 * nothing itself: the caller reads the style and stores it in the settings.
 */
#include "GraphDialogs.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

#include "FormatResult.h"
#include "GraphScale.h"
#include "TypedValue.h"

namespace {
QString Text(long double value) {
    return QString::fromStdString(FormatResult(value));
}

// Nothing when the text gives no number, so callers must test the result before using it.
std::optional<long double> Typed(const QLineEdit* field) {
    return ValueOfTypedText(field->text().toStdString());
}

// The value passes through text here: Typed later reads back what the field shows, not the long
// double given, even if the user changes nothing.
QLineEdit* NumberField(long double value, QWidget* parent) {
    auto* field = new QLineEdit(Text(value), parent);
    field->setMinimumWidth(180);
    return field;
}

// The "From x =" and "To x =" rows both dialogs start with, and below the
// form a hidden line for what is wrong with the fields.
QLabel* AddEnds(QDialog* dialog, QVBoxLayout* layout, QFormLayout* form, long double from,
                long double to, QLineEdit*& fromField, QLineEdit*& toField) {
    fromField = NumberField(from, dialog);
    toField = NumberField(to, dialog);
    form->addRow(QCoreApplication::translate("GraphView", "From x ="), fromField);
    form->addRow(QCoreApplication::translate("GraphView", "To x ="), toField);
    // The form goes in before the problem line, so a row added to it afterwards, such as the
    // table's step, still stands above that line.
    layout->addLayout(form);
    auto* problem = new QLabel(dialog);
    problem->hide();
    layout->addWidget(problem);
    return problem;
}

// What keeps the steps from making a table the dialog shows, or nothing.
QString StepsProblem(const TableSteps& steps, long double mostRows) {
    // The dialog's own row limit is tested last, after a step that is not above zero has returned,
    // so the division has a usable divisor. From 0 to 1000 by 0.001 is 1000000 steps, above
    // 100000, and is refused. The message spells out the limit, so it must change together with
    // kMostRows.
    const TableStepsProblem problem = CheckTableSteps(steps);
    if (problem == TableStepsProblem::FromAboveTo)
        return QCoreApplication::translate("GraphView", "From must not be above to.");
    if (problem == TableStepsProblem::StepNotAboveZero)
        return QCoreApplication::translate("GraphView", "The step must be above 0.");
    if (problem == TableStepsProblem::TooManyRows ||
        (steps.to - steps.from) / steps.step > mostRows)
        return QCoreApplication::translate("GraphView",
                                           "More than 100000 rows: take a wider step.");
    return {};
}

// The table as the results write numbers; a read-only model over the
// dialog's ValueTable, so a long table costs nothing until it is seen.
class ValueModel : public QAbstractTableModel {
public:
    // Keeps a reference, not a copy: the table must stay at the same address while the model is in
    // use. Refill therefore assigns into the dialog's member instead of replacing the object.
    explicit ValueModel(const ValueTable& table, QObject* parent)
        : QAbstractTableModel(parent), table_(table) {}
    // Makes the view ask again for counts, headers and cells; a refill can change the number of
    // rows without any row signals.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    // A valid parent is a cell, and cells of a flat table have no children, hence 0.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(table_.xs.size());
    }
    // One more than the curves, for x in column 0: with three curves there are four columns, and
    // curve k of the table is in column k + 1.
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(table_.columns.size()) + 1;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole) return {};
        const auto row = static_cast<std::size_t>(index.row());
        if (index.column() == 0) return Text(table_.xs[row]);
        const std::optional<long double>& value =
            table_.columns[static_cast<std::size_t>(index.column() - 1)].values[row];
        // A curve without a value at this x leaves its cell blank, so that it cannot be taken for
        // a zero.
        return value ? Text(*value) : QString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
        if (section == 0) return QStringLiteral("x");
        return QString::fromStdString(
            CurveLabel(table_.columns[static_cast<std::size_t>(section - 1)].curve));
    }

private:
    const ValueTable& table_;
};
}  // namespace

AreaDialog::AreaDialog(const QString& curve, long double from, long double to, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QCoreApplication::translate("GraphView", "Area under the curve"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(curve, this));
    problem_ = AddEnds(this, layout, new QFormLayout, from, to, from_, to_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so OK runs AreaDialog::accept, which can refuse to close.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Returning before QDialog::accept keeps the dialog open with the fields as typed. The order of
// the ends is not checked here, so Chosen must cope with a from above its to. It runs before the
// dialog closes.
void AreaDialog::accept() {
    const std::optional<long double> from = Typed(from_), to = Typed(to_);
    if (!from || !to) {
        problem_->setText(QCoreApplication::translate("GraphView", "Type a number in each field."));
        problem_->show();
        return;
    }
    if (Chosen) Chosen(*from, *to);
    QDialog::accept();
}

// Rounds both ends inwards to multiples of the step, so the rows fall on round values inside the
// range. With a step of 0.5, 0.3 to 9.7 becomes 0.5 to 9.5: ceil(0.6) is 1 and floor(19.4) is 19.
TableSteps FirstTableSteps(long double from, long double to) {
    const long double step = TickStep(to - from, 20, 1);
    return {std::ceil(from / step) * step, std::floor(to / step) * step, step};
}

TableDialog::TableDialog(std::vector<Curve> curves, const TableSteps& steps, QWidget* parent)
    : QDialog(parent), curves_(std::move(curves)) {
    setWindowTitle(QCoreApplication::translate("GraphView", "Table of values"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    problem_ = AddEnds(this, layout, form, steps.from, steps.to, from_, to_);
    step_ = NumberField(steps.step, this);
    form->addRow(QCoreApplication::translate("GraphView", "Step"), step_);
    view_ = new QTableView(this);
    // The table is still empty here; the Refill that ends the constructor fills it and resets the
    // model. The view is the model's parent and deletes it.
    view_->setModel(new ValueModel(table_, view_));
    view_->verticalHeader()->hide();
    layout->addWidget(view_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* copy = buttons->addButton(QCoreApplication::translate("GraphView", "Copy"),
                                           QDialogButtonBox::ActionRole);
    QPushButton* save = buttons->addButton(
        QCoreApplication::translate("GraphView", "Save as\u2026"), QDialogButtonBox::ActionRole);
    connect(copy, &QPushButton::clicked, this, [this] { Copy(); });
    // Saves the table as last made, without reading the fields again.
    connect(save, &QPushButton::clicked, this, [this] {
        if (SaveRequested) SaveRequested(TableText(table_, TableFormat::Csv));
    });
    // Close has the reject role, so it arrives as rejected; Copy and Save as… have the action role
    // and leave the dialog open.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // editingFinished comes on Return or when the field loses focus, so a half-typed number is not
    // tabulated at every key.
    for (QLineEdit* field : {from_, to_, step_})
        connect(field, &QLineEdit::editingFinished, this, [this] { Refill(); });
    resize(560, 480);
    Refill();
}

// Checks the fields before touching the table: on a problem the last good table stays in view, and
// Copy and Save as… go on using it. A successful pass clears the problem line.
bool TableDialog::Refill() {
    const std::optional<long double> from = Typed(from_), to = Typed(to_), step = Typed(step_);
    QString problem;
    if (!from || !to || !step) {
        problem = QCoreApplication::translate("GraphView", "Type a number in each field.");
    } else {
        const TableSteps steps{*from, *to, *step};
        problem = StepsProblem(steps, kMostRows);
        if (problem.isEmpty()) table_ = Tabulate(curves_, steps);
    }
    problem_->setText(problem);
    problem_->setVisible(!problem.isEmpty());
    // The cast holds because the constructor gives the view a ValueModel; putting a proxy model
    // between them would break it.
    static_cast<ValueModel*>(view_->model())->Reset();
    return problem.isEmpty();
}

// Tabs between the cells let a spreadsheet paste them into separate columns.
void TableDialog::Copy() const {
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(TableText(table_, TableFormat::Tsv)));
}

namespace {
// The width shown for a style whose lineWidth is 0, meaning the default. It must agree with the
// width CurvePen falls back to in GraphPainter.cpp.
constexpr double kDefaultLineWidth = 2;
// The legend's places in the order the list shows them.
constexpr LegendPlace kPlaces[] = {LegendPlace::Auto,      LegendPlace::NorthEast,
                                   LegendPlace::NorthWest, LegendPlace::SouthEast,
                                   LegendPlace::SouthWest, LegendPlace::Off};
// Parallel to kPlaces, index by index. These names are what the settings store, so renaming one
// makes a remembered choice unreadable.
const char* const kPlaceNames[] = {"auto", "ne", "nw", "se", "sw", "off"};

// QSettings cannot be copied; returning the temporary directly builds it in the caller's variable.
QSettings Settings() {
    return QSettings(QStringLiteral("Tessaly"), QStringLiteral("Tessaly"));
}
}  // namespace

FigureDialog::FigureDialog(const FigureStyle& style, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QCoreApplication::translate("GraphView", "Figure"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    title_ = new QLineEdit(QString::fromStdString(style.title), this);
    xLabel_ = new QLineEdit(QString::fromStdString(style.xLabel), this);
    yLabel_ = new QLineEdit(QString::fromStdString(style.yLabel), this);
    legend_ = new QComboBox(this);
    // The texts must keep the order of kPlaces, as the list's index is used to look up the place.
    // QT_TRANSLATE_NOOP only marks them for the translators; the loop does the translating.
    for (const char* text :
         {QT_TRANSLATE_NOOP("GraphView", "Where it covers least"),
          QT_TRANSLATE_NOOP("GraphView", "Top right"), QT_TRANSLATE_NOOP("GraphView", "Top left"),
          QT_TRANSLATE_NOOP("GraphView", "Bottom right"),
          QT_TRANSLATE_NOOP("GraphView", "Bottom left"), QT_TRANSLATE_NOOP("GraphView", "None")})
        legend_->addItem(QCoreApplication::translate("GraphView", text));
    for (std::size_t i = 0; i < std::size(kPlaces); ++i)
        if (kPlaces[i] == style.legend) legend_->setCurrentIndex(static_cast<int>(i));
    lineWidth_ = new QDoubleSpinBox(this);
    // The range is set before the value because setValue clamps to it: a style's width of 0.2
    // would show as 0.5.
    lineWidth_->setRange(0.5, 50);
    lineWidth_->setSingleStep(0.5);
    lineWidth_->setValue(style.lineWidth > 0 ? style.lineWidth : kDefaultLineWidth);
    decimal_ = new QComboBox(this);
    decimal_->addItems({QCoreApplication::translate("GraphView", "Comma (1,5)"),
                        QCoreApplication::translate("GraphView", "Point (1.5)")});
    decimal_->setCurrentIndex(style.decimalPoint ? 1 : 0);
    form->addRow(QCoreApplication::translate("GraphView", "Title:"), title_);
    form->addRow(QCoreApplication::translate("GraphView", "x axis:"), xLabel_);
    form->addRow(QCoreApplication::translate("GraphView", "y axis:"), yLabel_);
    form->addRow(QCoreApplication::translate("GraphView", "Legend:"), legend_);
    form->addRow(QCoreApplication::translate("GraphView", "Line width:"), lineWidth_);
    form->addRow(QCoreApplication::translate("GraphView", "Decimal mark:"), decimal_);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Only the label changes: the button keeps its accept role, and the caller does the saving
    // once the dialog is accepted.
    buttons->button(QDialogButtonBox::Ok)
        ->setText(QCoreApplication::translate("GraphView", "Save as\u2026"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

FigureStyle FigureDialog::Style() const {
    FigureStyle style;
    style.title = title_->text().toStdString();
    style.xLabel = xLabel_->text().toStdString();
    style.yLabel = yLabel_->text().toStdString();
    // With nothing selected currentIndex is -1, which the clamp turns into 0, the automatic place.
    style.legend =
        kPlaces[std::clamp(legend_->currentIndex(), 0, static_cast<int>(std::size(kPlaces)) - 1)];
    // Turns the default back into 0, so an untouched width stays "default" instead of becoming a
    // fixed 2. The exact comparison works because 2 has an exact double value.
    style.lineWidth = lineWidth_->value() == kDefaultLineWidth ? 0 : lineWidth_->value();
    style.decimalPoint = decimal_->currentIndex() == 1;
    return style;
}

// Reads the keys Remember writes, and falls back to a default for a legend or width it cannot use.
FigureStyle FigureDialog::Remembered() {
    const QSettings settings = Settings();
    FigureStyle style;
    style.title = settings.value(QStringLiteral("figure/title")).toString().toStdString();
    style.xLabel = settings.value(QStringLiteral("figure/xlabel")).toString().toStdString();
    style.yLabel = settings.value(QStringLiteral("figure/ylabel")).toString().toStdString();
    const std::string legend =
        settings.value(QStringLiteral("figure/legend")).toString().toStdString();
    style.legend = LegendPlaceNamed(legend).value_or(LegendPlace::Auto);
    // Text that is no number reads as 0, and 80 is above the spin box's limit of 50; both end as
    // 0, the default width.
    const double width = settings.value(QStringLiteral("figure/linewidth"), 0).toDouble();
    style.lineWidth = width > 0 && width <= 50 ? width : 0;  // a hand-written value is checked
    // Anything but "point", including a missing entry, means the comma.
    style.decimalPoint =
        settings.value(QStringLiteral("figure/decimal")).toString() == QStringLiteral("point");
    return style;
}

// Keys and value names must match those in Remembered. The settings object writes out pending
// changes when it is destroyed at the end.
void FigureDialog::Remember(const FigureStyle& style) {
    QSettings settings = Settings();
    settings.setValue(QStringLiteral("figure/title"), QString::fromStdString(style.title));
    settings.setValue(QStringLiteral("figure/xlabel"), QString::fromStdString(style.xLabel));
    settings.setValue(QStringLiteral("figure/ylabel"), QString::fromStdString(style.yLabel));
    for (std::size_t i = 0; i < std::size(kPlaces); ++i)
        if (kPlaces[i] == style.legend)
            settings.setValue(QStringLiteral("figure/legend"), QString::fromLatin1(kPlaceNames[i]));
    settings.setValue(QStringLiteral("figure/linewidth"), style.lineWidth);
    settings.setValue(QStringLiteral("figure/decimal"),
                      style.decimalPoint ? QStringLiteral("point") : QStringLiteral("comma"));
}

#include "GraphDialogs.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

std::optional<long double> Typed(const QLineEdit* field) {
    return ValueOfTypedText(field->text().toStdString());
}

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
    layout->addLayout(form);
    auto* problem = new QLabel(dialog);
    problem->hide();
    layout->addWidget(problem);
    return problem;
}

// What keeps the steps from making a table the dialog shows, or nothing.
QString StepsProblem(const TableSteps& steps, long double mostRows) {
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
    explicit ValueModel(const ValueTable& table, QObject* parent)
        : QAbstractTableModel(parent), table_(table) {}
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(table_.xs.size());
    }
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
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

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
    view_->setModel(new ValueModel(table_, view_));
    view_->verticalHeader()->hide();
    layout->addWidget(view_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* copy = buttons->addButton(QCoreApplication::translate("GraphView", "Copy"),
                                           QDialogButtonBox::ActionRole);
    QPushButton* save = buttons->addButton(
        QCoreApplication::translate("GraphView", "Save as\u2026"), QDialogButtonBox::ActionRole);
    connect(copy, &QPushButton::clicked, this, [this] { Copy(); });
    connect(save, &QPushButton::clicked, this, [this] {
        if (SaveRequested) SaveRequested(TableText(table_, TableFormat::Csv));
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    for (QLineEdit* field : {from_, to_, step_})
        connect(field, &QLineEdit::editingFinished, this, [this] { Refill(); });
    resize(560, 480);
    Refill();
}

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
    static_cast<ValueModel*>(view_->model())->Reset();
    return problem.isEmpty();
}

void TableDialog::Copy() const {
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(TableText(table_, TableFormat::Tsv)));
}

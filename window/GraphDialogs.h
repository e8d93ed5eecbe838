// The graph view's dialogs: the ends of an area, a table of values, and a
// saved figure's texts and look.
// Numbers are typed as a sheet line's right-hand side is ("2*pi", "0,5").
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GraphCurves.h"
#include "GraphModel.h"
#include "ValueTable.h"

class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QTableView;

// "Area under the curve…": from and to, typed.
class AreaDialog : public QDialog {
public:
    AreaDialog(const QString& curve, long double from, long double to, QWidget* parent);
    // Called with the ends when the user accepts them.
    std::function<void(long double from, long double to)> Chosen;

    QLineEdit* From() const { return from_; }
    QLineEdit* To() const { return to_; }
    void accept() override;

private:
    QLineEdit* from_;
    QLineEdit* to_;
    QLabel* problem_;
};

// "Table of values…": from, to and step, and a column for each curve; Copy
// puts the table on the clipboard as TSV, Save as… writes it as CSV.
class TableDialog : public QDialog {
public:
    // The most rows the dialog tabulates; --table goes further.
    static constexpr long double kMostRows = 100000;

    TableDialog(std::vector<Curve> curves, const TableSteps& steps, QWidget* parent);
    // Called by Save as… with the CSV text.
    std::function<void(const std::string& csv)> SaveRequested;

    QLineEdit* From() const { return from_; }
    QLineEdit* To() const { return to_; }
    QLineEdit* Step() const { return step_; }
    QTableView* Table() const { return view_; }
    const ValueTable& Values() const { return table_; }
    // Tabulates again from the fields; false (the reason shown) when they
    // make no table.
    bool Refill();
    void Copy() const;

private:
    std::vector<Curve> curves_;
    ValueTable table_;
    QLineEdit* from_;
    QLineEdit* to_;
    QLineEdit* step_;
    QLabel* problem_;
    QTableView* view_;
};

// The step a table starts with: a round step giving about 20 rows of the
// range, starting from a multiple of it.
TableSteps FirstTableSteps(long double from, long double to);

// "Save as…"'s first step: a figure's title, axis names, legend place,
// line width and decimal mark, as --graph takes them; remembered between
// uses (Remembered, Remember).
class FigureDialog : public QDialog {
public:
    FigureDialog(const FigureStyle& style, QWidget* parent);
    // The choices as they stand in the fields.
    FigureStyle Style() const;

    // The choices saved last, and saving them.
    static FigureStyle Remembered();
    static void Remember(const FigureStyle& style);

    QLineEdit* Title() const { return title_; }
    QComboBox* Legend() const { return legend_; }
    QComboBox* Decimal() const { return decimal_; }

private:
    QLineEdit* title_;
    QLineEdit* xLabel_;
    QLineEdit* yLabel_;
    QComboBox* legend_;
    QDoubleSpinBox* lineWidth_;
    QComboBox* decimal_;
};

// The graph view's sliders: one row under the plot for each number of the
// sheet that a shown curve reads (SheetSliders.h), with its name, its
// value, the ends of its range (which can be edited) and a play button that
// sweeps it across the range and back in 5 s. A slider never holds a value
// of its own: moving it asks for the sheet's line to be rewritten, and the
// row shows the value the sheet then gives.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SheetSliders.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QSlider;
class QTimer;
class QToolButton;

class SliderPanel : public QWidget {
public:
    explicit SliderPanel(QWidget* parent = nullptr);
    ~SliderPanel() override;

    // One row per parameter, in their order; hidden when there are none. A
    // row whose name stays is kept, with its range, and its slider is left
    // alone while it is dragged. Rows that go are deleted once control is
    // back in the event loop: Show is called from inside a row's own
    // handlers (a move rewrites the sheet, whose pass calls Show).
    void Show(const std::vector<SliderParameter>& parameters);

    // Called as a slider moves: its parameter, the number to write on its
    // line, and whether this move goes on with the one before (a drag or a
    // sweep: one undo step in the sheet).
    std::function<void(const SliderParameter&, const std::string& number, bool continuing)> Moved;

    // The slider of a name (any case), or null: for tests and accessibility.
    QSlider* SliderOf(const QString& name) const;
    QToolButton* PlayButtonOf(const QString& name) const;
    QLineEdit* LowEndOf(const QString& name) const;
    QLineEdit* HighEndOf(const QString& name) const;

private:
    struct Row;

    std::unique_ptr<Row> MakeRow(const SliderParameter& parameter);
    void Retire(std::unique_ptr<Row> row);
    void Lay();
    void Place(Row& row);
    void MoveTo(Row& row, int position, bool continuing);
    void EditRange(Row& row);
    void TogglePlay(Row& row);
    void PlayStep();
    Row* RowOf(const QString& name) const;

    QGridLayout* grid_;
    std::vector<std::unique_ptr<Row>> rows_;
    std::vector<std::unique_ptr<Row>> retired_;  // hidden, silent, deleted from the event loop
    std::map<std::string, SliderRange> ranges_;  // by lowercase name, kept across rebuilds
    QTimer* playTimer_;
    QElapsedTimer playClock_;
    Row* playing_ = nullptr;
};

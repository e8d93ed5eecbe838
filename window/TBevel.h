// TBevel: the divider between the sheet and the plot.
#pragma once

#include <QFrame>

// A divider: a lowered line along its left edge.
class TBevel : public QFrame {
public:
    TBevel(QWidget* parent, const char* name);

protected:
    void paintEvent(QPaintEvent* event) override;
};

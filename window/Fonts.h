// The one font of the window and of the text on the plot.
#pragma once

#include <QFont>

// MS Sans Serif where the system has it, else its sans-serif, 11 pixels high
// (8 points at 96 pixels per inch).
QFont FormFont();

// tessaly --plot OUT [FILE]: one redraw, written as an image. Needs Qt for
// the text on the plot and the image writers.
#pragma once

// argv[1] is "--plot"; the command line has checked the count of arguments.
int RunPlotCommand(int argc, char** argv);

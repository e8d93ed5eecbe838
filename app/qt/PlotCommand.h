// tessaly --plot OUT [FILE]: one redraw, written as an image. Needs Qt for
// the text on the plot and the image writers.
#pragma once

// `output` and `input` as the command line gave them ("-" for the standard
// streams); `argv` gives Qt the program's name.
int RunPlotCommand(const char* output, const char* input, char** argv);

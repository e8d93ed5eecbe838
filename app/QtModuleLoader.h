// Loading the Qt part of the program (the window, --plot and --graph) at run
// time, so that the toolkit-free commands start without loading Qt at all.
#pragma once

#include "QtModule.h"

// Loads the Qt part and hands it the request; returns its exit status, or
// exit_status::Usage with a message when it cannot be loaded.
int RunQtModule(const QtRequest& request);

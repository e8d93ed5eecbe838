// tessaly --graph [OPTIONS] OUT [FILE]: the curves of FILE drawn as the
// graph view draws them, without a display.
#pragma once

#include "QtModule.h"

int RunGraphCommand(const QtRequest& request);

// What --plot and --graph need before any Qt call: no display (text is
// rendered offscreen) and none of Qt's warnings about a missing per-user
// runtime folder, which a command has no use for.
#pragma once

void PrepareHeadlessQt();

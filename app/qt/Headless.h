// What --plot and --graph need before any Qt call: no display (text is
// rendered offscreen) and none of Qt's warnings about a missing per-user
// runtime folder, which a command has no use for.
#pragma once

void PrepareHeadlessQt();

// Ends a command whose work threw (memory ran out while Qt painted or
// encoded): the fault is reported ("Out of memory.") and the process ends
// at once with its status. Most of Qt is built without exceptions, so one
// that crossed it can leave it half set up (a static begun and never
// finished), and tearing the application down would then abort. Nothing
// has been written by then: the output is written last, from bytes already
// whole. Call it only inside a catch block.
[[noreturn]] void EndAfterFailedWork();

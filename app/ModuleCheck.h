// A look at a shared object's file before the dynamic loader maps it: a
// truncated or foreign file would otherwise crash the program (SIGBUS on a
// page past the file's end) instead of being reported.
#pragma once

#include <string>

// True when the file at path is a whole ELF shared object for this machine:
// its header, and every segment and table the header points at, lie within
// the file. Otherwise false, with the reason in `reason`.
bool IsWholeSharedObject(const std::string& path, std::string& reason);

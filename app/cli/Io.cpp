/*
 * Carries text between the command line and its files or standard streams, and words what went
 * wrong. The readers and the writer return false once a failure has been dealt with, so the caller
 * only picks an exit status. Every message here leaves through Complain, which adds the program's
 * name.
 */
#include "Io.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "FormatResult.h"
#include "Lines.h"
#include "Messages.h"
#include "TextFile.h"
#include "WriteFile.h"

void Complain(const std::string& text) {
    const std::string line = "tessaly: " + text + "\n";
    // Written by length and not as a format, so a % in a file name prints as it is.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

bool ReadInput(const std::string& path, std::string& text) {
    std::string error;
    const bool read =
        path == "-" ? ReadTextStream(STDIN_FILENO, text, error) : ReadTextFile(path, text, error);
    if (!read)
        Complain(Say("cannot read %1: %2", {path == "-" ? Say("standard input") : path, error}));
    return read;
}

// A reader that stopped early (EPIPE, when SIGPIPE is ignored) ends the
// program without a word, as it would have by the signal.
bool ReadSheetNames(const char* path, SharedSheetNames& names) {
    // No sheet asked for counts as success and leaves names as the caller had it.
    if (path == nullptr) return true;
    std::string text;
    if (!ReadInput(path, text)) return false;
    names = NamesOfSheet(SplitLines(text));
    return true;
}

bool WriteStandardOutput(std::string_view bytes) {
    if (WriteAll(STDOUT_FILENO, bytes)) return true;
    // errno must still be the one WriteAll left, so no other call may come between.
    if (errno != EPIPE) Complain(Say("cannot write standard output: %1", {std::strerror(errno)}));
    return false;
}

std::string CurveNote(const SampledCurve& curve) {
    if (curve.error) return *curve.error;
    if (curve.fault)
        return Say("%1 from x = %2", {FaultText(*curve.fault), FormatResult(curve.faultX)});
    return {};
}

void ComplainOfFault(const Fault& fault) {
    if (IsFloatingPointFault(fault.kind))
        Complain(Say("line %1: %2", {std::to_string(fault.line + 1), FaultText(fault)}));
    else
        Complain(FaultText(fault));
}

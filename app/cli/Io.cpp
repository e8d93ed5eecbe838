#include "Io.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "FaultText.h"
#include "TextFile.h"

void Complain(const std::string& text) {
    const std::string line = "tessaly: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

bool ReadInput(const std::string& path, std::string& text) {
    std::string error;
    const bool read =
        path == "-" ? ReadTextStream(STDIN_FILENO, text, error) : ReadTextFile(path, text, error);
    if (!read) Complain("cannot read " + (path == "-" ? "standard input" : path) + ": " + error);
    return read;
}

// A reader that stopped early (EPIPE, when SIGPIPE is ignored) ends the
// program without a word, as it would have by the signal.
bool WriteStandardOutput(std::string_view bytes) {
    if (WriteAll(STDOUT_FILENO, bytes)) return true;
    if (errno != EPIPE)
        Complain(std::string("cannot write standard output: ") + std::strerror(errno));
    return false;
}

std::string FaultReport(std::size_t lineIndex, const std::string& message) {
    return "line " + std::to_string(lineIndex + 1) + ": " + FaultText(message);
}

#include "OutputFile.h"

#include <sys/stat.h>

#include "Io.h"
#include "Messages.h"
#include "WriteFile.h"

// The output is checked before any work: it must be a file WriteFile may
// replace, and not the input itself, which the plot is read from.
bool MayWriteOver(const std::string& output, const std::string& input) {
    if (output == "-") return true;
    std::string error;
    if (!CheckWritable(output, error)) {
        Complain(Say("cannot write %1: %2 (use - for standard output)", {output, error}));
        return false;
    }
    struct stat target {};
    struct stat source {};
    if (input != "-" && ::stat(output.c_str(), &target) == 0 &&
        ::stat(input.c_str(), &source) == 0 && source.st_dev == target.st_dev &&
        source.st_ino == target.st_ino) {
        Complain(Say("cannot write %1: it is the input file", {output}));
        return false;
    }
    return true;
}

bool WriteOutput(const std::string& output, const QByteArray& bytes) {
    if (output == "-")
        return WriteStandardOutput(std::string_view(bytes.constData(), bytes.size()));
    // The name's own bytes, never a decoded and re-encoded copy of them.
    std::string error;
    if (WriteFile(output, std::string_view(bytes.constData(), bytes.size()), error)) return true;
    Complain(Say("cannot write %1: %2", {output, error}));
    return false;
}

bool CheckOutputAndRead(const std::string& output, const ImageFormat& format,
                        const std::string& input, std::string& text) {
    if (!format.writable) {
        Complain(Say("cannot write %1: %2", {output, format.problem.toStdString()}));
        return false;
    }
    return MayWriteOver(output, input) && ReadInput(input, text);
}

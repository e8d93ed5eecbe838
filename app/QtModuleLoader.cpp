// The loader: finds the module for the task (tessaly-qt.so, or
// tessaly-proofs.so for --analyse), resolves its one entry and calls it. No
// Qt here: this is the toolkit-free program's side of the contract.
#include "QtModuleLoader.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ExitStatus.h"
#include "Io.h"
#include "Messages.h"
#include "ModuleCheck.h"

namespace {
// The directory of this executable, from the kernel rather than argv[0],
// which any caller can set; empty without /proc.
std::string ExecutableDirectory() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    const std::string executable(path, static_cast<std::size_t>(length));
    return executable.substr(0, executable.rfind('/'));
}

// Beside the executable (the build tree), then where the installation puts
// it relative to the binary's directory; without /proc, where this build
// installs it. Never a path from the environment or the working folder.
std::vector<std::string> ModuleCandidates(const std::string& module) {
    const std::string directory = ExecutableDirectory();
    if (directory.empty()) return {TESSALY_MODULE_DIR_INSTALLED "/" + module};
    return {directory + "/" + module, directory + "/" TESSALY_QT_MODULE_FROM_BIN "/" + module};
}

// The window needs a display; without one Qt would abort the program.
bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}
}  // namespace

int RunQtModule(const QtRequest& request) {
    if (request.task == QtTask::Window && !HasDisplay()) {
        Complain(Say(kNoDisplayMessage));
        return exit_status::Usage;
    }
    const bool proofs = request.task == QtTask::Analyse;
    std::string reasons;
    for (const std::string& candidate :
         ModuleCandidates(proofs ? TESSALY_PROOFS_MODULE : TESSALY_QT_MODULE)) {
        if (::access(candidate.c_str(), F_OK) != 0) {
            reasons += "\n  " + candidate + ": " + std::strerror(errno);
            continue;
        }
        // A damaged module is reported, never mapped: a page past the end
        // of a truncated file would kill the program.
        if (std::string problem; !IsWholeSharedObject(candidate, problem)) {
            reasons += "\n  " + candidate + ": " + problem;
            continue;
        }
        void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            reasons += std::string("\n  ") + ::dlerror();
            continue;
        }
        const auto entry = reinterpret_cast<QtEntry>(::dlsym(module, TESSALY_QT_ENTRY));
        if (entry == nullptr) {
            reasons += std::string("\n  ") + ::dlerror();
            continue;
        }
        return entry(&request);
    }
    Complain(proofs ? Say("cannot load the proofs part:%1", {reasons})
                    : Say("cannot load the window and plot part:%1", {reasons}));
    return exit_status::Usage;
}

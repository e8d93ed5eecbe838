// The loader: finds tessaly-qt.so, resolves its one entry and calls it. No Qt
// here: this is the toolkit-free program's side of the contract.
#include "QtModuleLoader.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <string>

#include "ExitStatus.h"
#include "Io.h"

namespace {
// The directory of this executable, from the kernel rather than argv[0],
// which any caller can set.
std::string ExecutableDirectory() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    const std::string executable(path, static_cast<std::size_t>(length));
    return executable.substr(0, executable.rfind('/'));
}
}  // namespace

// The module is looked for beside the executable (the build tree), then where
// the installation puts it relative to the binary's directory; never on a
// search path that the environment could change.
int RunQtModule(const QtRequest& request) {
    const std::string directory = ExecutableDirectory();
    std::string reasons;
    for (const std::string& candidate :
         {directory + "/" TESSALY_QT_MODULE,
          directory + "/" TESSALY_QT_MODULE_FROM_BIN "/" TESSALY_QT_MODULE}) {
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
    Complain("cannot load the window and plot part:" + reasons);
    return exit_status::Usage;
}

// The Qt part of the program, loaded by the small toolkit-free `tessaly` only
// when it is needed: the window, and --plot.
#include <cstring>
#include <exception>
#include <new>

#include "CommandLine.h"
#include "Io.h"
#include "PlotCommand.h"
#include "TApplication.h"
#include "Unit1.h"

namespace {
int RunWindow(int argc, char** argv) {
    TApplication application(argc, argv);
    TForm1 form;
    Form1 = &form;
    form.show();
    form.Memo1->setFocus();
    const int status = application.exec();
    Form1 = nullptr;
    return status;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int tessaly_qt_main(int argc, char** argv) {
    try {
        if (argc > 1 && std::strcmp(argv[1], "--plot") == 0) return RunPlotCommand(argc, argv);
        return RunWindow(argc, argv);
    } catch (const std::bad_alloc&) {
        Complain("out of memory");
    } catch (const std::exception& e) {  // nothing may cross into the program that loaded us
        Complain(e.what());
    } catch (...) {
        Complain("unknown exception");
    }
    return exit_status::Usage;
}

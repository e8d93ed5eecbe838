// Tessaly: with arguments, the command line; without, the window.
#include "CommandLine.h"
#include "TApplication.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status = RunCommandLine(argc, argv)) return *status;
    TApplication application(argc, argv);
    TForm1 form;
    Form1 = &form;
    form.show();
    form.Memo1->setFocus();
    const int status = application.exec();
    Form1 = nullptr;
    return status;
}

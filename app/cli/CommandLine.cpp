#include "CommandLine.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GraphScale.h"
#include "Io.h"
#include "Lines.h"
#include "Messages.h"
#include "Options.h"
#include "Sheet.h"
#include "TableCommand.h"
#include "ValueTable.h"

namespace {
// The usage in the user's language, as the window's texts are: the locale
// is read as the C library reads it, LC_ALL first, then LC_MESSAGES, then
// LANG; a language without its own text gets English.
std::string Usage() {
    return HelpText();
}

int UsageError(const std::string& problem) {
    Complain(problem);
    std::fputs(Usage().c_str(), stderr);
    return exit_status::Usage;
}

// The results are printed once the pass is over, so that a fault's message
// on standard error follows the lines made before it.
int RunSheetCommand(const std::string& input) {
    std::string text;
    if (!ReadInput(input, text)) return exit_status::Usage;
    std::string results;
    // The lambda gathers the result lines with their line ends, so those made before a fault are
    // kept and still printed.
    const SheetOutcome outcome = RunSheet(SplitLines(text), [&](const std::string& line) {
        results += line;
        results += '\n';
    });
    // A failed write returns before the fault is looked at, so the usage status takes precedence
    // over a fault's.
    if (!WriteStandardOutput(results)) return exit_status::Usage;
    // Tested before outcome.end, so a fault's own status wins over the one for an error message.
    if (outcome.fault) {
        ComplainOfFault(*outcome.fault);
        return ExitStatusOf(*outcome.fault);
    }
    return outcome.end == SheetEnd::Message ? exit_status::Message : exit_status::Ok;
}

// A decimal number with "." or "," as its mark, whole: nothing else around it.
bool ParseNumber(std::string text, long double& value) {
    for (char& c : text)
        if (c == ',') c = '.';
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Below the normal range, from_chars gives no value; the nearest is a
    // denormal or 0, as the sheet reads it.
    if (error == std::errc::result_out_of_range && stop == end) {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        const long double near = strtold_l(text.c_str(), nullptr, c);
        if (!(std::fabs(near) < std::numeric_limits<long double>::min())) return false;
        value = near;
        return true;
    }
    return error == std::errc() && stop == end && std::isfinite(value);
}

// "--x=MIN:MAX": a range whose MIN is below MAX, whose span is finite and
// holds enough 80-bit values for its ticks to be told apart.
std::optional<std::string> ParseRange(const std::string& option, long double& min,
                                      long double& max) {
    // "--x=-1:2,5" leaves "-1:2,5" with its colon at index 2, so min becomes -1 and max 2.5. A
    // second colon would stay in the last part, where ParseNumber refuses it.
    const std::string value = option.substr(option.find('=') + 1);
    const std::size_t colon = value.find(':');
    if (colon == std::string::npos || !ParseNumber(value.substr(0, colon), min) ||
        !ParseNumber(value.substr(colon + 1), max))
        return Say("%1: expected MIN:MAX", {option});
    // min and max are already written at this point, so a refused range leaves them changed; both
    // callers give up on a problem and drop them.
    if (!(min < max)) return Say("%1: MIN must be below MAX", {option});
    // Two finite ends can lie so far apart that their difference overflows to infinity; the
    // comparison then fails and the range is refused here.
    if (!(max - min <= kLargestSpan)) return Say("%1: MAX - MIN is above 1E4900", {option});
    if (!DrawableSpan(min, max))
        return Say("%1: the range must hold at least 16777216 80-bit values at its centre",
                   {option});
    return std::nullopt;
}

// "--size=WxH", each a whole number from 1 to 16384 in digits alone: no
// sign, space or anything after, as strictly as --x reads its numbers.
std::optional<std::string> ParseSize(const std::string& option, int& width, int& height) {
    constexpr int kLargest = 16384;
    const std::string value = option.substr(option.find('=') + 1);
    // from_chars would accept a minus sign, so the characters are checked first. A number too
    // large for int comes back as an error and not as a wrapped value.
    const auto whole = [](std::string_view digits, int& number) {
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        return error == std::errc() && end == digits.data() + digits.size() && number >= 1 &&
               number <= kLargest;
    };
    const std::size_t x = value.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !whole(std::string_view(value).substr(0, x), w) ||
        !whole(std::string_view(value).substr(x + 1), h))
        return Say("%1: expected WxH, each from 1 to 16384", {option});
    // Assigned only once both parts are good, so a refused option leaves the caller's size as it
    // was. "640x480" splits at index 3; in "640x480x2" the second part is "480x2", which fails the
    // digit test.
    width = w;
    height = h;
    return std::nullopt;
}

// --title=, --xlabel=, --ylabel=, --legend=, --line-width= and --decimal=:
// true when `arg` is one of them, with `problem` set when its value is bad.
// The texts point into argv, which outlives the request.
bool ParseFigureOption(const std::string& arg, const char* raw, QtGraphOptions& graph,
                       std::optional<std::string>& problem) {
    // An argument without '=' is left to the caller, where a bare "--title" ends up as an unknown
    // option.
    if (arg.find('=') == std::string::npos) return false;
    const std::string name = arg.substr(0, arg.find('='));
    const std::string value = arg.substr(arg.find('=') + 1);
    // raw must be the same argument as arg. The first '=' alone separates: in "--title=a=b" the
    // name has 7 characters, so text starts at raw + 8 and reads "a=b".
    const char* text = raw + name.size() + 1;
    if (name == "--title") {
        graph.title = text;
    } else if (name == "--xlabel") {
        graph.xLabel = text;
    } else if (name == "--ylabel") {
        graph.yLabel = text;
    } else if (name == "--legend") {
        const std::optional<LegendPlace> place = LegendPlaceNamed(value);
        if (!place)
            problem = Say("%1: expected auto, off, ne, nw, se or sw", {arg});
        else
            graph.legend = *place;
    } else if (name == "--line-width") {
        long double width = 0;
        // "0,5" passes as 0.5 and "50" is still allowed, while "0" and negative widths are
        // refused.
        if (!ParseNumber(value, width) || !(width > 0) || width > 50)
            problem = Say("%1: expected a width in pixels, above 0 and at most 50", {arg});
        else
            graph.lineWidth = static_cast<double>(width);
    } else if (name == "--decimal") {
        if (value != "comma" && value != "point")
            problem = Say("%1: expected comma or point", {arg});
        // A bad value gets here too and stores false; the caller returns on the problem before the
        // graph options are used.
        graph.decimalPoint = value == "point";
    } else {
        // Options such as --x= and --size= also have an '=' and come this far; false sends them on
        // to the caller's own tests.
        return false;
    }
    return true;
}

// --log=x, y or xy: which axes are logarithmic.
std::optional<std::string> ParseLogAxes(const std::string& arg, GraphRange& range,
                                        std::string& option) {
    const std::string axes = arg.substr(std::strlen("--log="));
    if (axes != "x" && axes != "y" && axes != "xy") return Say("%1: expected x, y or xy", {arg});
    // With the three spellings checked above, "not y" means x or xy and "not x" means y or xy:
    // "xy" sets both flags, "x" sets logX alone.
    range.logX = axes != "y";
    range.logY = axes != "x";
    // Kept for the caller's range check, whose message quotes it; a non-empty string there also
    // tells that --log was given.
    option = arg;
    return std::nullopt;
}

// Why a log axis of the range cannot be drawn, or nothing.
std::optional<std::string> LogRangeProblem(const GraphRange& range, const std::string& option) {
    const std::pair<long double, long double> axes[] = {{range.xMin, range.xMax},
                                                        {range.yMin, range.yMax}};
    const bool logs[] = {range.logX, range.logY};
    for (int i = 0; i < 2; ++i) {
        const auto [min, max] = axes[i];
        if (!logs[i] || DrawableLogSpan(min, max)) continue;
        if (!(min > 0)) return Say("%1: a log axis needs a range above 0", {option});
        if (std::log10(max) - std::log10(min) > kMostDecades)
            return Say("%1: a log axis shows at most 600 decades", {option});
        return Say("%1: a log axis needs MAX above MIN by more than 1E-12 of MIN", {option});
    }
    return std::nullopt;
}

// A --names file and the curves' FILE cannot both be standard input.
std::optional<std::string> CheckNamesFile(const char* names, const std::string& input) {
    if (names == nullptr) return std::nullopt;
    // "--names=" with nothing after it gives a pointer to the terminating zero and not null, which
    // tells it apart from an option that was not given.
    if (*names == '\0') return Say("%1 takes a file", {"--names"});
    if (std::string(names) == "-" && input == "-")
        return Say("--names and FILE cannot both read standard input");
    return std::nullopt;
}

// --graph's options and its OUT and FILE, in any order of options.
std::variant<int, QtRequest> GraphTaskRequest(const std::vector<std::string>& args, char** argv) {
    QtRequest request;
    request.task = QtTask::Graph;
    request.argc = 1;
    request.argv = argv;
    std::vector<std::size_t> positional;
    std::string logOption;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::optional<std::string> problem;
        if (ParseFigureOption(arg, argv[i + 1], request.graph, problem)) {
            if (problem) return UsageError(*problem);
            continue;
        }
        if (arg.rfind("--x=", 0) == 0)
            problem = ParseRange(arg, request.graph.range.xMin, request.graph.range.xMax);
        else if (arg.rfind("--y=", 0) == 0)
            problem = ParseRange(arg, request.graph.range.yMin, request.graph.range.yMax);
        else if (arg.rfind("--size=", 0) == 0)
            problem = ParseSize(arg, request.graph.size.width, request.graph.size.height);
        else if (arg == "--dark")
            request.graph.dark = true;
        else if (arg == "--pi")
            request.graph.piTicks = true;
        else if (arg.rfind("--log=", 0) == 0)
            problem = ParseLogAxes(arg, request.graph.range, logOption);
        else if (arg.rfind("--names=", 0) == 0)
            request.graph.namesFile = argv[i + 1] + std::strlen("--names=");
        else if (arg.size() > 1 && arg[0] == '-' && arg != "-")
            problem = Say("unknown option %1 for %2", {arg, "--graph"});
        else
            positional.push_back(i);
        if (problem) return UsageError(*problem);
    }
    if (positional.empty() || positional.size() > 2)
        return UsageError(Say("%1 takes OUT and at most one file", {"--graph"}));
    // Checked once every range is known: the default ones are not positive.
    if (const auto problem = LogRangeProblem(request.graph.range, logOption))
        return UsageError(*problem);
    request.output = argv[positional[0] + 1];
    request.input = positional.size() == 2 ? argv[positional[1] + 1] : "-";
    if (const auto problem = CheckNamesFile(request.graph.namesFile, request.input))
        return UsageError(*problem);
    return request;
}

// --analyse [--x=MIN:MAX] [--enclose] [--names=SHEET] [FILE], checked here
// and run by the module, where Arb's libraries are.
std::variant<int, QtRequest> AnalyseTaskRequest(int argc, char** argv) {
    QtRequest request;
    request.task = QtTask::Analyse;
    request.argc = argc;
    request.argv = argv;
    std::vector<const char*> files;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.rfind("--x=", 0) == 0) {
            GraphRange& range = request.graph.range;
            if (const std::optional<std::string> problem =
                    ParseRange(std::string(arg), range.xMin, range.xMax))
                return UsageError(*problem);
        } else if (arg.rfind("--names=", 0) == 0) {
            request.graph.namesFile = argv[i] + std::strlen("--names=");
        } else if (arg == "--enclose") {
            request.enclose = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError(Say("unknown option %1 for %2", {std::string(arg), "--analyse"}));
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.size() > 1) return UsageError(Say("%1 takes at most one file", {"--analyse"}));
    request.input = files.empty() ? "-" : files[0];
    if (const auto problem = CheckNamesFile(request.graph.namesFile, request.input))
        return UsageError(*problem);
    return request;
}

// "--x=MIN:MAX:STEP", MIN at most MAX, STEP above 0, and no more rows than
// a table can sensibly hold.
std::optional<std::string> ParseTableRange(const std::string& option, TableRange& range) {
    const std::string value = option.substr(option.find('=') + 1);
    const std::size_t first = value.find(':'), second = value.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos ||
        !ParseNumber(value.substr(0, first), range.min) ||
        !ParseNumber(value.substr(first + 1, second - first - 1), range.max) ||
        !ParseNumber(value.substr(second + 1), range.step))
        return Say("%1: expected MIN:MAX:STEP", {option});
    switch (CheckTableSteps({range.min, range.max, range.step})) {
        case TableStepsProblem::None: return std::nullopt;
        case TableStepsProblem::FromAboveTo: return Say("%1: MIN must not be above MAX", {option});
        case TableStepsProblem::StepNotAboveZero: return Say("%1: STEP must be above 0", {option});
        case TableStepsProblem::TooManyRows: return Say("%1: more than 100000000 cells", {option});
    }
    return std::nullopt;
}

// --table --x=MIN:MAX:STEP [--derivative] [FILE], run here: no toolkit.
int TableCommand(const std::vector<std::string>& args) {
    TableRange range;
    bool ranged = false;
    const char* names = nullptr;
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--x=", 0) == 0) {
            if (const std::optional<std::string> problem = ParseTableRange(arg, range))
                return UsageError(*problem);
            // A repeated --x overwrites the numbers of the one before, so the last one counts.
            ranged = true;
        } else if (arg == "--derivative") {
            // Kept in the same struct as the numbers, but ParseTableRange leaves it alone, so
            // --derivative may stand before or after --x.
            range.derivative = true;
        } else if (arg.rfind("--names=", 0) == 0) {
            names = arg.c_str() + std::strlen("--names=");
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError(Say("unknown option %1 for %2", {arg, "--table"}));
        } else {
            files.push_back(arg);
        }
    }
    // Unlike --analyse, which starts from a default range, a table has no range to fall back on.
    if (!ranged) return UsageError(Say("--table needs --x=MIN:MAX:STEP"));
    if (files.size() > 1) return UsageError(Say("%1 takes at most one file", {"--table"}));
    const std::string input = files.empty() ? "-" : files[0];
    if (const auto problem = CheckNamesFile(names, input)) return UsageError(*problem);
    return RunTableCommand(input, range, names);
}

// Needs the caller to have checked that one or two arguments follow --plot, as argv[2] is read
// here without a test.
QtRequest PlotTaskRequest(int argc, char** argv) {
    QtRequest request;
    request.task = QtTask::Plot;
    request.argc = 1;  // Qt needs the program's name only
    request.argv = argv;
    request.output = argv[2];
    request.input = argc > 3 ? argv[3] : "-";
    return request;
}

// The window, with a file for the sheet and one for the curves, in either
// order: "tessaly FILE", "tessaly --curves FILE", or both.
std::variant<int, QtRequest> WindowTaskRequest(const std::vector<std::string>& args, char** argv) {
    // task is not set in this function, so it stays as QtRequest initialises it.
    QtRequest window;
    window.argc = 1;  // Qt sees the program's name only: the files are ours
    window.argv = argv;
    // Starts at 0 and not 1, as the window has no command word: args[0] may already be a file.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--curves") {
            if (i + 1 == args.size()) return UsageError(Say("%1 takes a file", {"--curves"}));
            if (window.curvesFile != nullptr) return UsageError(Say("--curves given twice"));
            // ++i steps over the file's name, so that the loop does not take it for the sheet.
            // With args "--curves" and "c.txt", i goes from 0 to 1 and argv[2] is stored.
            window.curvesFile = argv[++i + 1];
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            return UsageError(Say("unknown option %1", {args[i]}));
        } else if (window.sheetFile != nullptr) {
            return UsageError(Say("the window takes one file for the sheet"));
        } else {
            window.sheetFile = argv[i + 1];
        }
    }
    return window;
}
}  // namespace

std::variant<int, QtRequest> RunCommandLine(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return WindowTaskRequest(args, argv);
    const std::string& command = args[0];
    if (command == "--help" || command == "-h")
        return WriteStandardOutput(Usage()) ? exit_status::Ok : exit_status::Usage;
    if (command == "--version")
        return WriteStandardOutput(std::string("tessaly ") + kTessalyVersion + "\n")
                   ? exit_status::Ok
                   : exit_status::Usage;
    if (command == "--sheet") {
        if (args.size() > 2) return UsageError(Say("%1 takes at most one file", {"--sheet"}));
        return RunSheetCommand(args.size() == 2 ? args[1] : "-");
    }
    if (command == "--plot") {
        if (args.size() < 2 || args.size() > 3)
            return UsageError(Say("%1 takes OUT and at most one file", {"--plot"}));
        return PlotTaskRequest(argc, argv);
    }
    if (command == "--graph") return GraphTaskRequest(args, argv);
    if (command == "--analyse") return AnalyseTaskRequest(argc, argv);
    if (command == "--table") return TableCommand(args);
    return WindowTaskRequest(args, argv);
}

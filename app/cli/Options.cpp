/*
 * Holds the tables of command forms and options and lays them out as the --help text. HelpText
 * passes each entry to AppendEntry, which translates both of its texts through Say and aligns and
 * wraps them by Width, so the layout follows the translated lengths. The tables stay in English,
 * and that is how CommandForms and CommandOptions hand them out.
 */
#include "Options.h"

#include "Messages.h"

namespace {
// Each text here is also the key of its translation, so rewording one without its row in
// Messages.cpp makes it appear in English under a French locale.
constexpr CommandLineEntry kForms[] = {
    {"[FILE] [--curves FILE]", "open the calculator window, with files for the sheet and curves"},
    {"--sheet [FILE]", "evaluate a sheet, print its results"},
    {"--plot OUT [FILE]", "plot the expressions in x of FILE"},
    {"--graph [OPTION...] OUT [FILE]", "draw them as the graph view does (svg, pdf, png...)"},
    {"--analyse [--x=MIN:MAX] [--enclose] [--names=SHEET] [FILE]",
     "print their roots, extrema, crossings and areas"},
    {"--table --x=MIN:MAX:STEP [--derivative] [--names=SHEET] [FILE]",
     "print their values (and slopes) as CSV"},
    {"--help | --version", "print this help, or the version"},
};

constexpr CommandLineEntry kOptions[] = {
    {"--curves FILE", "the window's file for the curves"},
    {"--x=MIN:MAX", "--graph, --analyse: the range of x"},
    {"--x=MIN:MAX:STEP", "--table: x from MIN to MAX by STEP"},
    {"--y=MIN:MAX", "--graph: the range of y"},
    {"--size=WxH", "--graph: the figure's size in pixels, each from 1 to 16384"},
    {"--dark", "--graph: the view's dark colours"},
    {"--title=TEXT", "--graph: a title at the top of the figure"},
    {"--xlabel=TEXT", "--graph: a name for the x axis"},
    {"--ylabel=TEXT", "--graph: a name for the y axis"},
    {"--legend=auto|off|ne|nw|se|sw", "--graph: the legend's corner, or none"},
    {"--line-width=PX", "--graph: the curves' width, above 0 and at most 50"},
    {"--decimal=comma|point", "--graph: the figure's decimal mark"},
    {"--log=x|y|xy", "--graph: logarithmic axes (a positive range)"},
    {"--pi", "--graph: x ticks at multiples of pi"},
    {"--enclose", "--analyse: each point's proven enclosure, or why it has none"},
    {"--derivative", "--table: a column of slopes for each curve"},
    {"--names=SHEET", "--graph, --analyse, --table: the curves read the names SHEET defines"},
};

// The columns a UTF-8 text takes: one per character.
std::size_t Width(std::string_view text) {
    std::size_t width = 0;
    // Bytes of the form 10xxxxxx continue a character and are not counted: "é" is C3 A9, and only
    // C3 adds to the width.
    for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return width;
}

// The form, then its summary at a column of its own (on the next line when
// the form reaches it), its words wrapped within 80 columns.
void AppendEntry(std::string& out, std::string_view lead, const CommandLineEntry& entry,
                 std::size_t column) {
    constexpr std::size_t kLineWidth = 79;
    const std::string form = std::string(lead) + Say(entry.form);
    out += form;
    std::size_t at = Width(form);
    // At least two spaces must separate the form from its summary. With column 32, "
    // --decimal=comma|point" is 23 wide and stays on the line with 9 spaces after it; "
    // --legend=auto|off|ne|nw|se|sw" is 31 wide, so its summary starts on the next line. The test
    // also keeps the unsigned subtraction below from wrapping round.
    if (at + 2 > column) {
        out.append("\n");
        at = 0;
    }
    out.append(column - at, ' ');
    at = column;
    const std::string summary = Say(entry.summary);
    std::size_t start = 0;
    while (start < summary.size()) {
        // Only a plain space splits words, so a no-break space keeps a French colon on the line of
        // the word before it.
        std::size_t end = summary.find(' ', start);
        if (end == std::string::npos) end = summary.size();
        const std::string_view word(summary.data() + start, end - start);
        // Being past the column means the line already holds a word. The first word is therefore
        // placed without a test, and one too long for the line overruns it instead of wrapping for
        // ever.
        if (at > column && at + 1 + Width(word) > kLineWidth) {
            out.append("\n").append(column, ' ');
            at = column;
        } else if (at > column) {
            out += ' ';
            ++at;
        }
        out += word;
        at += Width(word);
        start = end + 1;
    }
    out += '\n';
}
}  // namespace

std::span<const CommandLineEntry> CommandForms() {
    return kForms;
}

std::span<const CommandLineEntry> CommandOptions() {
    return kOptions;
}

std::string HelpText() {
    constexpr std::size_t kFormColumn = 40, kOptionColumn = 32;
    const std::string usage = Say("Usage: ");
    std::string out;
    // Only the first form finds the output empty and gets "Usage: "; the later ones get blanks of
    // the same width, so the program's name lines up in either language.
    for (const CommandLineEntry& form : kForms)
        AppendEntry(out, (out.empty() ? usage : std::string(Width(usage), ' ')) + "tessaly ", form,
                    kFormColumn);
    out += Say("Options:") + "\n";
    for (const CommandLineEntry& option : kOptions) AppendEntry(out, "  ", option, kOptionColumn);
    // This text brings its own line breaks and does not go through AppendEntry, so each language's
    // wording must be broken by hand.
    out +=
        Say("FILE absent or \"-\" reads standard input; OUT \"-\" writes the image (PNG for\n"
            "--plot, SVG for --graph) to standard output, else its extension chooses the format.\n"
            "Exit status: 0 done, 1 ended with an error message, 2 usage, file, output\n"
            "or memory error, 3 a floating-point fault.\n");
    return out;
}

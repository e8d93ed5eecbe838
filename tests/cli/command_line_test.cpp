// Runs the real tessaly binary, as a user or a script would.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>
#include <variant>

#include "CommandLine.h"
#include "ImageExport.h"
#include "Lines.h"
#include "Options.h"
#include "Plotter.h"
#include "QtModule.h"
#include "ScratchFolder.h"

namespace {
namespace fs = std::filesystem;

// The CommandLine tests start the binary through a shell and compare its exit status, its output,
// its messages and the files it writes with what is expected. The fixture gives each test a folder
// of its own: Run makes one redirected call, and Shell runs a whole script inside that folder with
// T and INJECT set. In these tests status 0 is success, 1 an engine message, 2 a usage, reading,
// writing or memory failure, and 3 a floating-point fault. The last tests work in this process
// instead, calling the argument parser directly and loading the Qt part with dlopen.
struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

// Gives the bytes unchanged. A file that cannot be opened gives an empty string, so comparing with
// "" does not tell an empty file from an absent one.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Each element of an SVG with the stroke it is drawn with: Qt's SVG writer
// puts the pen on a group around its paths. False when it is no XML.
bool WalkSvg(const std::string& bytes,
             const std::function<void(QXmlStreamReader&, const QString& stroke)>& element) {
    QStringList strokes{QString()};
    QXmlStreamReader svg(QByteArray::fromStdString(bytes));
    while (!svg.atEnd()) {
        const QXmlStreamReader::TokenType token = svg.readNext();
        if (token == QXmlStreamReader::EndElement && svg.name() == QLatin1String("g"))
            strokes.removeLast();
        if (token != QXmlStreamReader::StartElement) continue;
        if (svg.name() == QLatin1String("g")) {
            const QString stroke = svg.attributes().value(QStringLiteral("stroke")).toString();
            strokes << (stroke.isEmpty() ? strokes.last() : stroke.toLower());
        }
        element(svg, strokes.last());
    }
    return !svg.hasError();
}

class CommandLine : public ::testing::Test {
protected:
    ScratchFolder scratch_{"cli"};
    const fs::path dir_ = scratch_.Path();

    fs::path Write(const std::string& name, const std::string& content) {
        const fs::path path = dir_ / name;
        // The stream is a temporary, destroyed at the end of this statement, so the content is
        // flushed and closed before a command reads the file. An existing file of that name is
        // replaced.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Runs tessaly with the arguments (already shell-quoted) and, when given,
    // the text on standard input.
    ProgramRun Run(const std::string& arguments, const std::string* input = nullptr) {
        // The command runs in the test process's own working folder, not in dir_, so callers pass
        // full paths. Without an input text the program inherits the test's standard input.
        std::string command = std::string("'") + TESSALY_BINARY + "' " + arguments;
        if (input != nullptr) command += " < '" + Write("stdin.txt", *input).string() + "'";
        command +=
            " > '" + (dir_ / "out.txt").string() + "' 2> '" + (dir_ / "err.txt").string() + "'";
        const int raw = std::system(command.c_str());
        // std::system gives a wait status, not an exit code: WEXITSTATUS means something only
        // after a normal exit, and -1 stands for any other end. Both files are complete by now,
        // since the call returns only when the command has ended.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(dir_ / "out.txt"),
                ReadFile(dir_ / "err.txt")};
    }
};
}  // namespace

TEST_F(CommandLine, SheetFromAFileAndFromStandardInput) {
    // Line ends are mixed on purpose, CRLF then LF. Numbers are typed with a point and printed
    // with a comma, and total is 1 because cos² + sin² = 1, which needs a, b and c carried from
    // line to line.
    const std::string sheet = "a=10\r\nb=5^0.3\r\nc=a+ln(b)\nx=cos(c)\ny=sin(c)\ntotal=x^2+y^2\n";
    const std::string expected =
        "a=10\nb=1,62065659669276\nc=10,4828313737302\nx=-0,490569270446552\n"
        "y=-0,871402198122967\ntotal=1\n";
    const ProgramRun fromFile = Run("--sheet '" + Write("sheet.txt", sheet).string() + "'");
    EXPECT_EQ(fromFile.status, 0);
    EXPECT_EQ(fromFile.out, expected);
    const ProgramRun fromStdin = Run("--sheet", &sheet);
    EXPECT_EQ(fromStdin.status, 0);
    EXPECT_EQ(fromStdin.out, expected);
    const ProgramRun dash = Run("--sheet -", &sheet);
    EXPECT_EQ(dash.out, expected);
}

TEST_F(CommandLine, SheetExitStatuses) {
    // The empty second line prints 0. The third uses b, which has no value, so the pass ends there
    // with the message on standard output, and c=2 prints nothing.
    const std::string message = "a=1\n\nb+1\nc=2\n";
    const ProgramRun ended = Run("--sheet", &message);
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.out, "a=1\n0\nFonction ou constante inconnue\n");

    // exp(20000) is about 10^8686, beyond the largest 80-bit value of about 1.19 × 10^4932. Unlike
    // an engine message, a fault goes to standard error, and standard output keeps just the lines
    // before it.
    const std::string fault = "a=2\nexp(20000)\nb=1\n";
    const ProgramRun faulted = Run("--sheet", &fault);
    EXPECT_EQ(faulted.status, 3);
    EXPECT_EQ(faulted.out, "a=2\n");
    EXPECT_EQ(faulted.err, "tessaly: line 2: Floating point overflow.\n");

    const ProgramRun missing = Run("--sheet '" + (dir_ / "absent.txt").string() + "'");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("absent.txt"), std::string::npos);
    EXPECT_NE(missing.err.find("No such file"), std::string::npos);
}

// Each hostile line after a good one, so that each is evaluated: a pass
// stops at its first message.
TEST_F(CommandLine, AnyBytesAreAccepted) {
    std::string sum;
    // Repeating "1+" 2^19 times gives 1,048,576 characters; with the closing 1 the sum has 524,288
    // + 1 = 524,289 terms, the value expected below.
    for (int i = 0; i < (1 << 19); ++i) sum += "1+";
    // The zero byte is built with an explicit length, because a string made from the literal "\0"
    // would be empty, and an empty line is valid and prints 0.
    const struct {
        std::string line;
        std::string result;
        int status;
    } cases[] = {
        {std::string(1, '\0'), "Caractère inconnu", 1},
        {"\xFF\xFE", "Caractère inconnu", 1},
        {std::string(1 << 20, '1'), "Format de nombre incorrect", 1},
        {sum + "1", "524289", 0},  // a line of a megabyte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        const std::string bytes = "1+1\n" + c.line + "\n";
        const ProgramRun outcome = Run("--sheet", &bytes);
        EXPECT_EQ(outcome.status, c.status);
        // The leading 2 shows that the good first line ran, so the message or value after it
        // belongs to the second line.
        EXPECT_EQ(outcome.out, "2\n" + c.result + "\n");
    }
}

TEST_F(CommandLine, HostileInput) {
    // One line sets a to 0 and 99,999 lines add 1, so 100,000 lines end with a=99999.
    std::string manyLines = "a=0\n";
    for (int i = 1; i < 100000; ++i) manyLines += "a=a+1\n";
    const struct {
        const char* name;
        std::string input;
        int status;
        std::string lastLine;
    } cases[] = {
        {"100,000 lines", manyLines, 0, "a=99999"},
        {"nested brackets", std::string(100000, '(') + "2" + std::string(100000, ')') + "\n", 0,
         "2"},
        {"a megabyte line",
         [] {
             std::string line;
             for (int i = 0; i < (1 << 19); ++i) line += "1+";
             return line + "1";
         }(),
         0, "524289"},
        {"control characters", "\x01\x02\x1b[31m\n", 1, "Caractère inconnu"},
        {"a fault then a clean line", "exp(20000)\n1\n", 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun outcome = Run("--sheet", &c.input);
        EXPECT_EQ(outcome.status, c.status);
        std::string last = outcome.out;
        // Without dropping the final newline, the text after the last newline would be empty. When
        // no newline is left, rfind gives npos, and npos + 1 wraps to 0, so a single line is kept
        // whole.
        if (!last.empty()) last.pop_back();
        last = last.substr(last.rfind('\n') + 1);
        EXPECT_EQ(last, c.lastLine);
    }
}

TEST_F(CommandLine, UsageHelpAndVersion) {
    EXPECT_EQ(Run("--help").status, 0);
    EXPECT_NE(Run("--help").out.find("--sheet"), std::string::npos);
    const ProgramRun version = Run("--version");
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 can match only at the start, so this is a test for a prefix; the
    // version number after it is left open.
    EXPECT_EQ(version.out.rfind("tessaly ", 0), 0U);
    // An unknown option, one file too many for --sheet, --plot without its output and --plot with
    // a third name are usage errors: each must give status 2 and also say something.
    for (const char* wrong : {"--bogus", "--sheet a b", "--plot", "--plot a b c"}) {
        const ProgramRun outcome = Run(wrong);
        EXPECT_EQ(outcome.status, 2) << wrong;
        EXPECT_FALSE(outcome.err.empty()) << wrong;
    }
}

// The image is the plotter's raster, pixel for pixel; what the plotter draws
// is tested with the plotter.
TEST_F(CommandLine, PlotWritesThePng) {
    const std::string lines = "sin(x)\nabs(x)\n";
    const fs::path png = dir_ / "plot.png";
    const ProgramRun outcome = Run("--plot '" + png.string() + "'", &lines);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const QImage image(QString::fromStdString(png.string()));
    ASSERT_EQ(image.size(), QSize(327, 268));
    // The expected picture is drawn here by the same Redraw the program uses, from the same lines,
    // so the test covers the path from standard input to the file and not the look of the curves.
    Raster expected;
    ASSERT_EQ(Redraw(SplitLines(lines), expected).end, PlotEnd::AllLines);
    // QImage's comparison also takes the pixel format into account, and a loaded PNG may have
    // another one, so the image is converted before it is compared.
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), RasterImage(expected));
}

TEST_F(CommandLine, PlotExitStatuses) {
    const fs::path png = dir_ / "plot.png";
    // The second line lacks its closing bracket. The program must still write the image, with the
    // message drawn in it, and report the error through status 1.
    const std::string syntax = "sin(x)\nsin(x\n";
    const ProgramRun ended =
        Run("--plot '" + png.string() + "' '" + Write("f.txt", syntax).string() + "'");
    EXPECT_EQ(ended.status, 1);
    const QImage written(QString::fromStdString(png.string()));
    ASSERT_FALSE(written.isNull());
    int black = 0;  // "Erreur de syntaxe" is written in the top-left corner
    // Counts black pixels in a box 79 wide and 13 high, leaving out row 0 and column 0. The count
    // shows that text is there without fixing the exact shape of its letters.
    for (int y = 1; y < 14; ++y)
        for (int x = 1; x < 80; ++x) black += written.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_GT(black, 40);

    // e^y leaves the 80-bit range for y above about 11356.5, so exp(x*1000) overflows once x
    // passes about 11.36, well inside the plotted range.
    const std::string fault = "sin(x)\nexp(x*1000)\n";
    const ProgramRun faulted = Run("--plot '" + png.string() + "'", &fault);
    EXPECT_EQ(faulted.status, 3);
    EXPECT_EQ(faulted.err, "tessaly: line 2: Floating point overflow.\n");
    EXPECT_EQ(QImage(QString::fromStdString(png.string())).pixel(200, 150), qRgb(0, 0, 0));

    // The curves still hold the syntax error that gave status 1 above; a failed write takes
    // precedence and gives 2. The folder that does not exist is named in the message and must not
    // be created.
    const fs::path unwritable = dir_ / "no-such-dir" / "plot.png";
    const ProgramRun failed = Run("--plot '" + unwritable.string() + "'", &syntax);
    EXPECT_EQ(failed.status, 2);
    EXPECT_NE(failed.err.find("no-such-dir"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "no-such-dir"));
}

namespace {
// Runs a whole shell command line (for pipes and redirections the fixture's
// Run does not make) and gives its exit status and standard error.
ProgramRun Shell(const std::string& script, const fs::path& dir) {
    // Under AddressSanitizer the fault injector is preloaded ahead of its
    // runtime, which it allows when asked.
    std::ofstream(dir / "script.sh")
        << "T='" << TESSALY_BINARY << "'\nINJECT='" << TESSALY_INJECT_FAULTS << "'\n"
        << "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"\n"
        << script << "\n";
    // Relative names in a script refer to the test's folder because of the cd. Standard error is
    // kept in err.txt, while standard output is not captured: out stays empty, and a script that
    // needs the output redirects it to a file.
    const std::string command = "cd '" + dir.string() + "' && bash script.sh 2> err.txt";
    const int raw = std::system(command.c_str());
    // This is the status of the script's last command, or of its exit. Bash reports a command
    // ended by a signal as 128 plus the signal's number, so an abort shows up as 134 and not as
    // -1.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", ReadFile(dir / "err.txt")};
}
}  // namespace

// Memory running out anywhere in drawing and encoding a figure (the
// injector makes one call of operator new in Qt or the Qt part fail, at 25
// points through the second half of the run, where the export is) ends in
// "Out of memory." and status 2 with the old file whole, or, where Qt
// recovered by itself, in the same file a plain run writes; never an abort.
TEST_F(CommandLine, MemoryRunningOutWhileDrawingIsAMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the injector's operator new would stand in for AddressSanitizer's";
#else
    Write("c.txt", "sin(x)\nx^3/5+x^2-x\n");
    for (const std::string format : {"svg", "pdf", "png"}) {
        SCOPED_TRACE(format);
        const std::string out = "g." + format, good = "good." + format;
        // A run without the injector makes the reference file with which the runs that recover are
        // compared.
        ASSERT_EQ(Shell("$T --graph " + good + " c.txt", dir_).status, 0);
        const ProgramRun counted = Shell(
            "TESSALY_INJECT_NEW_COUNT=1 LD_PRELOAD=\"$INJECT\" $T --graph " + out + " c.txt", dir_);
        ASSERT_EQ(counted.status, 0) << counted.err;
        // The counting run prints its total on standard error after ": ", and atol reads the
        // digits from there. An unreadable count would give 0 and be stopped by the next check.
        const long calls = std::atol(counted.err.substr(counted.err.find(": ") + 2).c_str());
        // With more than 100 calls the second half has at least 50, so the 25 points below are all
        // different.
        ASSERT_GT(calls, 100) << counted.err;
        for (int i = 0; i < 25; ++i) {
            // Multiplying by i before dividing by 25 keeps the rounding small. With 1,000 calls
            // the points run from 500 + 500 * 0 / 25 = 500 to 500 + 500 * 24 / 25 = 980, in steps
            // of 20.
            const long at = calls / 2 + calls / 2 * i / 25;
            SCOPED_TRACE(at);
            // The old content is put back before each run, because a run that recovered has
            // replaced it with a full figure.
            Write(out, "old");
            const ProgramRun run = Shell("TESSALY_INJECT_NEW_FAIL_AT=" + std::to_string(at) +
                                             " LD_PRELOAD=\"$INJECT\" $T --graph " + out + " c.txt",
                                         dir_);
            // An abort or a crash would give a status above 128, so these two values are the whole
            // of what is allowed.
            ASSERT_TRUE(run.status == 0 || run.status == 2) << run.status << run.err;
            if (run.status == 2) {
                EXPECT_EQ(run.err, "tessaly: Out of memory.\n");
                EXPECT_EQ(ReadFile(dir_ / out), "old");
            } else {
                EXPECT_EQ(ReadFile(dir_ / out), ReadFile(dir_ / good));
            }
        }
    }
#endif
}

TEST_F(CommandLine, UnreadableInputIsAFailure) {
    // On Linux a directory can be opened for reading, and the error comes only with the first
    // read, so a program that checks just the opening would treat it as an empty sheet.
    const std::string directory = dir_.string();
    const ProgramRun sheet = Run("--sheet '" + directory + "'");
    EXPECT_EQ(sheet.status, 2);
    EXPECT_EQ(sheet.out, "");
    EXPECT_EQ(sheet.err, "tessaly: cannot read " + directory + ": Is a directory\n");

    const fs::path png = dir_ / "plot.png";
    const ProgramRun plot = Run("--plot '" + png.string() + "' '" + directory + "'");
    EXPECT_EQ(plot.status, 2);
    EXPECT_EQ(plot.err, "tessaly: cannot read " + directory + ": Is a directory\n");
    EXPECT_FALSE(fs::exists(png)) << "no image from an input that was not read";

    // "< ." makes the folder itself standard input, and "<&-" closes descriptor 0 before the
    // program starts, so the two reads fail for different reasons and each reason must reach the
    // message.
    const ProgramRun stdinDirectory = Shell("$T --sheet < .", dir_);
    EXPECT_EQ(stdinDirectory.status, 2);
    EXPECT_EQ(stdinDirectory.err, "tessaly: cannot read standard input: Is a directory\n");
    const ProgramRun closedStdin = Shell("$T --sheet <&-", dir_);
    EXPECT_EQ(closedStdin.status, 2);
    EXPECT_EQ(closedStdin.err, "tessaly: cannot read standard input: Bad file descriptor\n");
}

TEST_F(CommandLine, OutputThatCannotBeWrittenIsAFailure) {
    // /dev/full can be opened but refuses each write with "No space left on device", and ">&-"
    // starts the program with descriptor 1 closed. Output this short can sit in a buffer until the
    // end, so the failure may show only when the buffer is flushed.
    const struct {
        const char* script;
        const char* err;
    } cases[] = {
        {"echo 1+1 | $T --sheet > /dev/full",
         "tessaly: cannot write standard output: No space left on device\n"},
        {"echo 1+1 | $T --sheet >&-",
         "tessaly: cannot write standard output: Bad file descriptor\n"},
        {"$T --version > /dev/full",
         "tessaly: cannot write standard output: No space left on device\n"},
        {"$T --help >&-", "tessaly: cannot write standard output: Bad file descriptor\n"},
        {"echo 'sin(x)' | $T --plot - > /dev/full",
         "tessaly: cannot write standard output: No space left on device\n"},
        // Qt's own descriptors must not take the closed number 1.
        {"echo 'sin(x)' | $T --graph - >&-",
         "tessaly: cannot write standard output: Bad file descriptor\n"},
        {"echo 'sin(x)' | $T --plot - >&-",
         "tessaly: cannot write standard output: Bad file descriptor\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const ProgramRun outcome = Shell(c.script, dir_);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, c.err);
    }
}

// As other tools do, the program ends without a word when its reader has
// gone, whether the pipe's signal ends it or is ignored.
TEST_F(CommandLine, AReaderThatStopsEarlyEndsItQuietly) {
    std::string big;
    // These lines make about 1.7 million bytes, far more than a Linux pipe holds by default (64
    // KiB), so the program is still writing when head has taken its line and left.
    for (int i = 0; i < 200000; ++i) big += "a=" + std::to_string(i) + "\n";
    Write("big.txt", big);
    const ProgramRun piped = Shell("$T --sheet big.txt | head -1 > first.txt", dir_);
    // A pipeline's status is that of its last command, here head, so this line says nothing of the
    // program's own status; the second run reads that one.
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(ReadFile(dir_ / "first.txt"), "a=0\n");
    // An ignored signal stays ignored in the programs the shell starts, so the write fails with an
    // error instead of ending the process. PIPESTATUS[0] is the status of the first command in the
    // pipe, the program itself.
    const ProgramRun ignored = Shell(
        "trap '' PIPE; $T --sheet big.txt | head -1 > first.txt; exit ${PIPESTATUS[0]}", dir_);
    EXPECT_EQ(ignored.err, "");
    EXPECT_EQ(ignored.status, 2) << "the output was not all written";
}

TEST_F(CommandLine, AByteOrderMarkAtTheStartIsSkipped) {
    // The literal is split because a hexadecimal escape takes every hex digit that follows:
    // "\xBFa" would be read as one escape, too large for a char. The same goes for the b further
    // down.
    const std::string marked =
        "\xEF\xBB\xBF"
        "a=2\nb=a+1\n";
    const ProgramRun fromStdin = Run("--sheet", &marked);
    EXPECT_EQ(fromStdin.status, 0);
    EXPECT_EQ(fromStdin.out, "a=2\nb=3\n");
    const ProgramRun fromFile = Run("--sheet '" + Write("bom.txt", marked).string() + "'");
    EXPECT_EQ(fromFile.out, "a=2\nb=3\n");
    const std::string later =
        "a=2\n\xEF\xBB\xBF"
        "b=3\n";
    // Only the very first bytes of the input count as a mark. At the start of the second line the
    // same three bytes become part of the name, and the pass stops there.
    const ProgramRun elsewhere = Run("--sheet", &later);
    EXPECT_EQ(elsewhere.status, 1);
    EXPECT_EQ(elsewhere.out, "a=2\nNom de constante invalide\n") << "anywhere else it is no name";
}

TEST_F(CommandLine, PlotsGoWhereTheyAreSent) {
    const std::string lines = "sin(x)\n";
    const ProgramRun piped = Shell("echo 'sin(x)' | $T --plot - > piped.png", dir_);
    EXPECT_EQ(piped.status, 0) << piped.err;
    // A PNG begins with these eight bytes, so nothing else was written to standard output ahead of
    // the image.
    EXPECT_EQ(ReadFile(dir_ / "piped.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_FALSE(fs::exists(dir_ / "-")) << "no file named -";
    Raster expected;
    Redraw(SplitLines(lines), expected);

    // The extension chooses the format whatever its case, and a name without one gives a PNG. The
    // first bytes are compared because a loader that goes by content would also accept a PNG named
    // p.bmp.
    const struct {
        const char* name;
        std::string magic;
    } formats[] = {
        {"p.bmp", "BM"}, {"p.ppm", "P6"}, {"p.PNG", "\x89PNG"}, {"noextension", "\x89PNG"}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        const ProgramRun outcome = Run("--plot '" + (dir_ / f.name).string() + "'", &lines);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(ReadFile(dir_ / f.name).substr(0, f.magic.size()), f.magic);
        const QImage image(QString::fromStdString((dir_ / f.name).string()));
        // None of these formats loses pixels, so each file must give back exactly the raster drawn
        // above.
        EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), RasterImage(expected));
    }

    // --plot writes pixel images only, so SVG is refused here although --graph offers it, and no
    // file is made for the refused name.
    const ProgramRun svg = Run("--plot '" + (dir_ / "p.svg").string() + "'", &lines);
    EXPECT_EQ(svg.status, 2);
    EXPECT_NE(svg.err.find("no image format for \".svg\""), std::string::npos) << svg.err;
    EXPECT_NE(svg.err.find("png"), std::string::npos) << "the message lists what can be written";
    EXPECT_NE(svg.err.find("bmp"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "p.svg"));
}

// A write that fails part way leaves the old image as it was: every write,
// the flush and the commit are checked, and the save is cancelled.
TEST_F(CommandLine, AFailedWriteKeepsTheOldFile) {
    Write("plot.png", "the old image");
    Write("f.txt", "sin(x)\n");
    // The injector makes the write fail as a full disk would. The message must carry the system's
    // reason, and the old image must still have its own bytes.
    const ProgramRun full =
        Shell("LD_PRELOAD=$INJECT TESSALY_INJECT_WRITE_ENOSPC=1 $T --plot plot.png f.txt", dir_);
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "tessaly: cannot write plot.png: No space left on device\n");
    EXPECT_EQ(ReadFile(dir_ / "plot.png"), "the old image");

    // "ulimit -f 1" limits files to one block of 1,024 bytes, less than the image needs. Passing
    // the limit raises XFSZ, which would end the program, so the signal is ignored and the write
    // returns an error instead.
    const ProgramRun tooLarge = Shell("trap '' XFSZ; ulimit -f 1; $T --plot plot.png f.txt", dir_);
    EXPECT_EQ(tooLarge.status, 2);
    EXPECT_NE(tooLarge.err.find("File too large"), std::string::npos) << tooLarge.err;
    EXPECT_EQ(ReadFile(dir_ / "plot.png"), "the old image");
    std::size_t leftovers = 0;
    // find gives 0 only for names that start with "plot.png.", so plot.png itself is not counted,
    // having nothing after its extension.
    for (const auto& entry : fs::directory_iterator(dir_))
        leftovers += entry.path().filename().string().find("plot.png.") == 0;
    EXPECT_EQ(leftovers, 0U) << "no temporary file left behind";
}

// No result line from an input that was not read to its end: a value made
// from a cut line would be wrong and look right.
TEST_F(CommandLine, AReadErrorPrintsNothing) {
    // Each value is the one before plus 1, and the text is several times longer than the 4,096
    // bytes after which reading fails. A cut can leave a line that still looks valid: "v300=v29"
    // in place of "v300=v299+1" would give 29 instead of 300.
    std::string sheet = "v0=0\n";
    for (int i = 1; i <= 2000; ++i)
        sheet.append("v")
            .append(std::to_string(i))
            .append("=v")
            .append(std::to_string(i - 1))
            .append("+1\n");
    Write("sheet.txt", sheet);
    const ProgramRun cut = Shell(
        "LD_PRELOAD=$INJECT TESSALY_INJECT_READ_EIO_AFTER=4096 $T --sheet < sheet.txt > out.txt",
        dir_);
    EXPECT_EQ(cut.status, 2);
    EXPECT_EQ(cut.err, "tessaly: cannot read standard input: Input/output error\n");
    // Even the lines that were read whole before the error must not be printed, so results can
    // appear only after the reading has succeeded.
    EXPECT_EQ(ReadFile(dir_ / "out.txt"), "");

    // On Linux this file opens, but a read at its start fails because nothing is mapped at address
    // 0. It gives a true read error without the injector.
    const ProgramRun memory = Run("--sheet /proc/self/mem");
    EXPECT_EQ(memory.status, 2);
    EXPECT_EQ(memory.out, "");
    EXPECT_EQ(memory.err, "tessaly: cannot read /proc/self/mem: Input/output error\n");
}

TEST_F(CommandLine, APlotNeverReplacesWhatIsNotItsOwnFile) {
    Write("funcs.txt", "sin(x)\n");
    // Opening a FIFO for writing waits until someone reads from it, so the kind of file has to be
    // checked before it is opened, or this test would hang.
    ASSERT_EQ(::mkfifo((dir_ / "fifo.png").c_str(), 0600), 0);
    fs::create_directory(dir_ / "folder.png");
    const struct {
        std::string arguments;
        std::string err;
    } cases[] = {
        {"--plot /dev/null funcs.txt",
         "tessaly: cannot write /dev/null: a device, not a regular file (use - for standard "
         "output)\n"},
        {"--plot fifo.png funcs.txt",
         "tessaly: cannot write fifo.png: a FIFO, not a regular file (use - for standard "
         "output)\n"},
        {"--plot folder.png funcs.txt",
         "tessaly: cannot write folder.png: a directory, not a regular file (use - for "
         "standard output)\n"},
        {"--plot funcs.txt funcs.txt", "no image format"},  // the arguments swapped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun outcome = Shell("$T " + c.arguments, dir_);
        EXPECT_EQ(outcome.status, 2);
        // Only a part of the message is looked for, because the case with the arguments swapped
        // gives just the start of its text.
        EXPECT_NE(outcome.err.find(c.err), std::string::npos) << outcome.err;
    }
    // Replacing a file by renaming another over it would turn the device or the FIFO into a
    // regular file, so both are checked to be what they were.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_fifo(dir_ / "fifo.png"));
    EXPECT_EQ(ReadFile(dir_ / "funcs.txt"), "sin(x)\n");

    // The copy has an image extension, so the refusal can come only from comparing output with
    // input, not from an unknown format as in the case above.
    fs::copy_file(dir_ / "funcs.txt", dir_ / "same.png");
    const ProgramRun same = Shell("$T --plot same.png same.png", dir_);
    EXPECT_EQ(same.status, 2);
    EXPECT_EQ(same.err, "tessaly: cannot write same.png: it is the input file\n");
    EXPECT_EQ(ReadFile(dir_ / "same.png"), "sin(x)\n");

    // The byte FF never occurs in UTF-8, so a name passed through a text type on its way would be
    // changed. In the script it is bash that turns \xff into that byte.
    const std::string odd = "plot\xff.png";
    const ProgramRun named = Shell("$T --plot $'plot\\xff.png' funcs.txt", dir_);
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_TRUE(fs::exists(dir_ / odd)) << "the name is kept byte for byte";
}

// A signal that ends the program during a write first removes the new file
// it was writing; the old one is whole, and the exit is the signal's.
TEST_F(CommandLine, ASignalDuringAWriteLeavesNothingBehind) {
    Write("f.txt", "sin(x)\n");
    for (const char* signal : {"INT", "TERM", "HUP"}) {
        SCOPED_TRACE(signal);
        // The injector holds the write for three seconds, and the script looks for the temporary
        // file up to 100 times, 0.05 seconds apart, before it sends the signal. The signal thus
        // arrives while the file is being written, not before it exists.
        Write("plot.png", "old image");
        // Job control on, so that the background job does not start with
        // SIGINT ignored, as a shell script's jobs otherwise do.
        const ProgramRun run =
            Shell(std::string(
                      "set -m\n"
                      "LD_PRELOAD=$INJECT TESSALY_INJECT_WRITE_DELAY_MS=3000 $T --plot plot.png "
                      "f.txt & pid=$!\n"
                      "for i in $(seq 100); do ls -a | grep -q '^.tessaly-' && break; sleep 0.05; "
                      "done\n"
                      "kill -") +
                      signal +
                      " $pid\nwait $pid\nstatus=$?\nls -a > listing.txt\n"
                      "exit $status",
                  dir_);
        // wait gives 128 plus the signal's number: 129 for HUP, 130 for INT and 143 for TERM. A
        // program that cleaned up and then called exit(2) would fail here.
        EXPECT_GT(run.status, 128) << "ended by the signal: " << run.err;
        EXPECT_EQ(ReadFile(dir_ / "plot.png"), "old image");
        // The listing is made with ls -a because the temporary file's name starts with a dot and
        // would otherwise be hidden.
        EXPECT_EQ(ReadFile(dir_ / "listing.txt").find(".tessaly-"), std::string::npos)
            << ReadFile(dir_ / "listing.txt");
    }
}

// Under a memory cap, running out is a message and status 2, not an abort.
TEST_F(CommandLine, RunningOutOfMemoryIsAFailure) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the cap allows";
#else
    // /dev/zero never ends, so the text grows until an allocation fails. The limit is in KiB,
    // about 390 MiB of address space, which makes that happen soon and without using up the
    // machine's memory.
    const ProgramRun zeros = Shell("ulimit -v 400000; $T --sheet /dev/zero", dir_);
    EXPECT_EQ(zeros.status, 2);
    EXPECT_EQ(zeros.err,
              "tessaly: cannot read /dev/zero: the file is too large for the memory "
              "available\n");
#endif
}

// A damaged module is reported, never mapped: a copy of the program beside a
// truncated copy of its Qt part.
TEST_F(CommandLine, ATruncatedModuleIsReportedNotRun) {
    fs::copy_file(TESSALY_BINARY, dir_ / "tessaly");
    fs::copy_file(TESSALY_QT_MODULE, dir_ / "tessaly-qt.so");
    // Half a module can still have a valid header. Mapped as it is, pages beyond the end of the
    // file would raise a bus error when touched, so the program has to notice the cut before
    // loading.
    fs::resize_file(dir_ / "tessaly-qt.so", fs::file_size(dir_ / "tessaly-qt.so") / 2);
    Write("f.txt", "sin(x)\n");
    const ProgramRun run = Shell("./tessaly --plot plot.png f.txt", dir_);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("tessaly-qt.so: truncated"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "plot.png"));
}

// Without /proc the program cannot see where it lies, and looks for its Qt
// part where this build installs it, never at the root or in the folder.
TEST_F(CommandLine, WithoutProcTheModuleIsLookedForWhereItIsInstalled) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's runtime cannot start without /proc";
#endif
    Write("f.txt", "sin(x)\n");
    // The first command only tries whether a mount is allowed here, and status 99 reports that it
    // is not. The second covers /proc and then becomes the program: "$0" stands in single quotes,
    // so the inner sh expands it, to the path given as its last argument.
    const ProgramRun run = Shell(
        "unshare -m --propagation private sh -c 'mount -t tmpfs none /proc' || exit 99\n"
        "unshare -m --propagation private sh -c 'mount -t tmpfs none /proc && exec \"$0\" --plot "
        "plot.png f.txt' \"$T\"",
        dir_);
    if (run.status == 99) GTEST_SKIP() << "no mount namespace here: " << run.err;
    // The space before the slash matters: it matches a path that starts at the root, which is what
    // an empty folder name would give, and not the same file name inside a longer path.
    EXPECT_EQ(run.err.find(" /tessaly-qt.so"), std::string::npos) << run.err;
    // Both outcomes are accepted, since the module may or may not be installed on the machine that
    // runs the tests. When it is not, the message must name the place where it was looked for.
    if (run.status != 0) {  // not installed on this machine
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(TESSALY_QT_MODULE_INSTALLED), std::string::npos) << run.err;
    }
}

// The window needs a display: without one the program says so and exits 2,
// whether none is named or the one named cannot be reached.
TEST_F(CommandLine, TheWindowWithoutADisplayIsAFailure) {
    // QT_QPA_PLATFORM is removed too, because a value such as offscreen would let Qt start without
    // any display. The second case names a display on which no server is expected.
    for (const char* environment : {"env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM",
                                    "env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:999"}) {
        SCOPED_TRACE(environment);
        const ProgramRun run = Shell(std::string(environment) + " $T", dir_);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("tessaly: no display to open the window on; use --sheet or --plot "
                               "without one\n"),
                  std::string::npos)
            << run.err;
    }
}

// --graph's SVG, parsed back: one path per curve, in the curve's colour,
// and the axis labels as text.
TEST_F(CommandLine, GraphSvgHasOnePathPerCurveAndItsLabels) {
    const std::string curves = "sin(x)\nx^3/5+x^2-x\nlogn(2,0;x)\nabs(x)\n";
    const ProgramRun run = Run("--graph -", &curves);
    ASSERT_EQ(run.status, 0) << run.err;
    std::map<QString, int> pathsByStroke;
    QStringList texts;
    ASSERT_TRUE(WalkSvg(run.out, [&](QXmlStreamReader& svg, const QString& stroke) {
        if (svg.name() == QLatin1String("path")) ++pathsByStroke[stroke];
        if (svg.name() == QLatin1String("text")) texts << svg.readElementText().trimmed();
    }));
    for (const char* colour : {"#0072b2", "#d55e00", "#009e73", "#cc79a7"})
        EXPECT_EQ(pathsByStroke[QString::fromLatin1(colour)], 1) << colour;
    for (const char* label : {"-10", "10", "-2", "4", "sin(x)", "abs(x)"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(label))) << label;
}

TEST_F(CommandLine, GraphFormatsAndSizes) {
    Write("f.txt", "sin(x)\n");
    const ProgramRun pdf = Run("--graph --size=400x300 '" + (dir_ / "g.pdf").string() + "' f.txt");
    ASSERT_EQ(pdf.status, 2) << "f.txt is in the test's folder, not the working one";
    // Shell changes to the test's folder first, so the same relative names work here. With && the
    // second drawing is made only if the first succeeded, and the status covers both.
    const ProgramRun inFolder = Shell(
        "$T --graph --size=400x300 g.pdf f.txt && "
        "$T --graph --size=300x200 --x=-1:1 --dark g.png f.txt",
        dir_);
    ASSERT_EQ(inFolder.status, 0) << inFolder.err;
    const std::string bytes = ReadFile(dir_ / "g.pdf");
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0U);
    EXPECT_NE(bytes.find("/MediaBox [0 0 400.000000 300.000000]"), std::string::npos)
        << "one page the drawing's size";
    const QImage png(QString::fromStdString((dir_ / "g.png").string()));
    EXPECT_EQ(png.size(), QSize(300, 200));
    // Lightness runs from 0 to 255, so a value below 100 near the corner means a dark background,
    // without fixing its exact colour.
    EXPECT_LT(QColor(png.pixel(5, 5)).lightness(), 100) << "--dark";
}

// Bad options end the program before anything is read or written; an
// engine error is status 1 with the other curves drawn, a fault status 3.
TEST_F(CommandLine, GraphOptionsAndStatuses) {
    // Except where the file is left out, the cases name absent.txt, so a program that read its
    // input before checking its options would complain about the file instead. Near 1, 80-bit
    // values lie 2^-63 apart, about 1.08 × 10^-19, so the range from 1 to 1 + 10^-18 holds only
    // about nine. The sizes with a sign, a space, a hexadecimal look or something after the
    // numbers are ones a lenient number reader would let through.
    const struct {
        std::string arguments;
        std::string err;
    } bad[] = {
        {"--graph --x=5:1 g.svg absent.txt", "--x=5:1: MIN must be below MAX"},
        {"--graph --y=a:b g.svg absent.txt", "--y=a:b: expected MIN:MAX"},
        {"--graph --y=1:1.000000000000000001 g.svg absent.txt",
         "--y=1:1.000000000000000001: the range must hold at least 16777216 80-bit values"},
        {"--graph --x=1e300:1.0000000000000000001e300 g.svg absent.txt", "at least 16777216"},
        {"--graph --x=-1e4932:1e4932 g.svg absent.txt",
         "--x=-1e4932:1e4932: MAX - MIN is above 1E4900"},
        {"--graph --size=0x10 g.svg absent.txt", "--size=0x10: expected WxH, each from 1 to 16384"},
        {"--graph --size=16385x10 g.svg absent.txt", "each from 1 to 16384"},
        {"--graph --size=+10x10 g.svg absent.txt", "--size=+10x10: expected WxH"},
        {"'--graph' '--size= 10x10' g.svg absent.txt", "expected WxH"},
        {"'--graph' '--size=10x 10' g.svg absent.txt", "expected WxH"},
        {"--graph --size=10x10x g.svg absent.txt", "expected WxH"},
        {"--graph --size=0010x99999999999 g.svg absent.txt", "expected WxH"},
        {"--graph --frob g.svg absent.txt", "unknown option --frob for --graph"},
        {"--graph", "--graph takes OUT and at most one file"},
        {"--graph g.svg absent.txt third", "--graph takes OUT and at most one file"},
        {"--graph g.xyz absent.txt",
         "cannot write g.xyz: no format for \".xyz\" (supported: svg, pdf,"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.arguments);
        // With /dev/null as standard input, a case that names no file cannot wait for someone to
        // type.
        const ProgramRun run = Shell("$T " + c.arguments + " < /dev/null", dir_);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("cannot read"), std::string::npos) << "nothing read: " << run.err;
        EXPECT_FALSE(fs::exists(dir_ / "g.svg"));
    }
    Write("errors.txt", "sin(x)\ny+1\n");
    const ProgramRun error = Shell("$T --graph g.svg errors.txt", dir_);
    EXPECT_EQ(error.status, 1) << error.err;
    // y has no value in a graph, so the second line is an error. Its message is written in the
    // drawing itself, as text that can be found in the SVG.
    EXPECT_NE(ReadFile(dir_ / "g.svg").find("Fonction ou constante inconnue"), std::string::npos);
    Write("fault.txt", "sin(x)\nexp(x*1000)\n");
    const ProgramRun fault = Shell("$T --graph g.png fault.txt", dir_);
    EXPECT_EQ(fault.status, 3);
    // Only the first digits of x are compared. The overflow begins at ln(1.19 × 10^4932) / 1000,
    // about 11.357, and the digits after 11,3 are left open.
    EXPECT_EQ(fault.err.rfind("tessaly: line 2: Floating point overflow. from x = 11,3", 0), 0U)
        << fault.err;
    EXPECT_TRUE(fs::exists(dir_ / "g.png")) << "the image is whole";
}

// --analyse: one tab-separated line per point, by line then x, numbers as
// "Copy exact value" writes them (read back exactly), intersections under
// both lines, an area line per curve; errors and faults named, with their
// statuses, the other lines analysed.
TEST_F(CommandLine, AnalyseListsThePointsOfEachCurve) {
    const std::string curves = "x^2-1\ntan(x)\n";
    const ProgramRun run = Run("--analyse --x=-1,5:1,5", &curves);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        // getline gives no cell for an empty text after the last tab, so four fields also mean
        // that the Y column is not empty.
        ASSERT_EQ(fields.size(), 4U) << line;
        rows.push_back(fields);
    }
    // An empty string means that the value is not compared in the loop; the ones that matter are
    // checked after it. Within a line the points are ordered by x, with the area last. The area of
    // tan(x) is 0 because its two halves cancel over a symmetric range.
    const std::vector<std::vector<std::string>> expected = {
        {"1", "root", "-1", "0"},        {"1", "intersection 2", "", ""},
        {"1", "minimum", "0", "-1"},     {"1", "y-axis", "0", "-1"},
        {"1", "root", "1", "0"},         {"1", "area", "-1.5:1.5", ""},
        {"2", "intersection 1", "", ""}, {"2", "root", "0", "0"},
        {"2", "y-axis", "0", "0"},       {"2", "area", "-1.5:1.5", "0"},
    };
    ASSERT_EQ(rows.size(), expected.size()) << run.out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(run.out);
        EXPECT_EQ(rows[i][0], expected[i][0]) << i;
        EXPECT_EQ(rows[i][1], expected[i][1]) << i;
        for (const std::size_t field : {2U, 3U}) {
            if (!expected[i][field].empty()) {
                EXPECT_EQ(rows[i][field], expected[i][field]) << i;
            }
        }
    }
    // x^2-1 = tan(x) where both meet: the same X under both lines, read back
    // exactly; the area of x^2-1 over [-1,5; 1,5] is -0,75.
    EXPECT_EQ(rows[1][2], rows[6][2]);
    // The printed number is read back and put into both curves, so the test needs no decimal
    // constant of its own for the crossing.
    const long double x = std::strtold(rows[1][2].c_str(), nullptr);
    EXPECT_LT(std::fabs(x * x - 1 - std::tan(x)), 1e-18L);
    // The integral of x² - 1 from -1.5 to 1.5 is 2 × (1.5³ / 3 - 1.5) = 2 × (1.125 - 1.5) = -0.75,
    // and adding 0.75 should leave almost nothing.
    EXPECT_LT(std::fabs(std::strtold(rows[5][3].c_str(), nullptr) + 0.75L), 1e-18L);

    const std::string broken = "y+1\nexp(x*1000)\nx\n";
    const ProgramRun fault = Run("--analyse", &broken);
    EXPECT_EQ(fault.status, 3);
    EXPECT_NE(fault.err.find("tessaly: line 1: Fonction ou constante inconnue"), std::string::npos)
        << fault.err;
    EXPECT_NE(fault.err.find("tessaly: line 2: Floating point overflow. from x = 11,3"),
              std::string::npos);
    EXPECT_NE(fault.out.find("3\troot\t0\t0\n"), std::string::npos) << "the other lines analysed";
    const std::string unknown = "y+1\nx\n";
    EXPECT_EQ(Run("--analyse", &unknown).status, 1);
    // A range in the wrong order, an option --analyse does not take and a file that is not there
    // all give status 2, as with the other commands.
    EXPECT_EQ(Run("--analyse --x=2:1 f.txt").status, 2);
    EXPECT_EQ(Run("--analyse --y=1:2").status, 2);
    EXPECT_EQ(Run("--analyse absent.txt").status, 2);
}

// What could not be had is said, never left out: a stretch left undecided
// or 0 all along, an area's absence with its reason and place; --enclose
// gives each point and area its proof or the reason it has none.
TEST_F(CommandLine, AnalyseSaysWhatItProvesAndWhatItCannot) {
    const std::string curves = "1/x\nint(x)\nroundto(x;1)\nx^2-2\n";
    const ProgramRun run = Run("--analyse --enclose --x=-1:2", &curves);
    EXPECT_EQ(run.status, 0) << run.err;
    std::map<std::string, std::vector<std::string>> first;  // "LINE KIND" -> its fields
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        ASSERT_GE(fields.size(), 4U) << line;
        first.emplace(fields[0] + " " + fields[1], fields);
    }
    const auto at = [&](const std::string& key) {
        const auto found = first.find(key);
        return found == first.end() ? std::vector<std::string>{} : found->second;
    };
    const std::vector<std::string> pole = at("1 no area");
    ASSERT_EQ(pole.size(), 5U) << run.out;
    EXPECT_EQ(pole[3], "pole");
    EXPECT_LT(std::fabs(std::strtold(pole[4].c_str(), nullptr)), 1e-6L);
    EXPECT_NE(run.err.find("line 1: no area from -1 to 2: the curve breaks or has no value"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(at("1 undecided").at(3), "pole");
    EXPECT_EQ(at("2 zero").at(3), "0") << "int(x) is 0 from above -1 to below 1";
    EXPECT_EQ(at("3 undecided").at(3), "language-rule");
    EXPECT_EQ(at("3 root").at(4), "unproven");
    EXPECT_EQ(at("3 root").at(6), "language-rule");
    const std::vector<std::string> root = at("4 root");
    ASSERT_EQ(root.size(), 7U) << run.out;
    EXPECT_EQ(root[2], "1.4142135623730950488") << "the 80-bit value nearest sqrt(2)";
    EXPECT_EQ(root[4], "proven");
    EXPECT_LE(std::strtold(root[5].c_str(), nullptr), 1.41421356237309504880168872L);
    EXPECT_GE(std::strtold(root[6].c_str(), nullptr), 1.41421356237309504880168872L);
    const std::vector<std::string> area = at("4 area");
    ASSERT_EQ(area.size(), 7U);
    EXPECT_EQ(area[4], "proven");
    EXPECT_LE(std::strtold(area[5].c_str(), nullptr), -3.0L);  // ∫ from -1 to 2 of x^2-2 is -3
    EXPECT_GE(std::strtold(area[6].c_str(), nullptr), -3.0L);

    const ProgramRun plain = Run("--analyse --x=-1:2", &curves);
    EXPECT_EQ(plain.out.find("proven"), std::string::npos) << "the proofs only with --enclose";
}

// --table: CSV with CRLF rows, texts quoted where they hold a comma, numbers
// that read back exactly, an empty cell where a curve has no value, the
// derivative's columns after the values'.
TEST_F(CommandLine, TableWritesCsv) {
    const std::string curves = "x^2\nlogn(2,0;x)\n";
    const ProgramRun run = Run("--table --x=-1:1:0,5 --derivative", &curves);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "x,x^2,\"logn(2,0;x)\",d/dx x^2,\"d/dx logn(2,0;x)\"\r\n"
              "-1,1,,-2,\r\n"
              "-0.5,0.25,,-1,\r\n"
              "0,0,,0,\r\n"
              "0.5,0.25,-1,1,2.8853900817779268148\r\n"
              "1,1,0,2,1.4426950408889634074\r\n");
    EXPECT_EQ(std::strtold("2.8853900817779268148", nullptr), 1 / (0.5L * std::log(2.0L)))
        << "read back exactly";
    const std::string one = "x\n";
    EXPECT_EQ(Run("--table --x=2:2:1", &one).out, "x,x\r\n2,2\r\n") << "MIN = MAX: one row";
    EXPECT_EQ(Run("--table --x=0:0,9:0,25", &one).out,
              "x,x\r\n0,0\r\n0.25,0.25\r\n0.5,0.5\r\n0.75,0.75\r\n1,1\r\n")
        << "n is the whole number nearest (MAX - MIN)/STEP: 4 for 3,6";

    const std::string broken = "y+1\nexp(x*1000)\n";
    const ProgramRun fault = Run("--table --x=11:12:1", &broken);
    EXPECT_EQ(fault.status, 3);
    EXPECT_EQ(fault.out, "x,y+1,exp(x*1000)\r\n11,,1.7350058192777385096e+4777\r\n12,,\r\n");
    EXPECT_NE(fault.err.find("tessaly: line 1: Fonction ou constante inconnue"), std::string::npos)
        << fault.err;
    EXPECT_NE(fault.err.find("tessaly: line 2: Floating point overflow. at x = 12"),
              std::string::npos)
        << fault.err;
    for (const char* bad : {"--table", "--table --x=1:0:1", "--table --x=0:1:0", "--table --x=0:1",
                            "--table --x=0:1e9:1e-3", "--table --x=0:1:1 --dark"})
        EXPECT_EQ(Run(std::string(bad) + " < /dev/null").status, 2) << bad;
    // The cap counts cells, x's included: 5·10^7 rows of x and two curves
    // are refused before any row.
    const std::string two = "x\nx^2\n";
    const ProgramRun wide = Run("--table --x=1:50000000:1", &two);
    EXPECT_EQ(wide.status, 2);
    EXPECT_EQ(wide.out, "");
    EXPECT_NE(wide.err.find("more than 100000000 cells (50000000 rows of 3 columns)"),
              std::string::npos)
        << wide.err;
}

// --names=SHEET: the curves of --table, --analyse and --graph read the
// names a sheet defines (a pass that stops keeps those above), as the graph
// view's do; the sheet's x is not theirs.
TEST_F(CommandLine, CurvesReadTheNamesOfASheet) {
    // c=1/0 stops the pass, so the curves know k = 3 and b = 3 - 2 = 1 but not d. With x from the
    // table and not the sheet's 50, k*x+b gives 1, 4 and 7 for x = 0, 1 and 2.
    const std::string names =
        "--names='" + Write("sheet.txt", "k=3\nx=50\nb=k-2\nc=1/0\nd=4\n").string() + "'";
    const std::string curves = "k*x+b\n";
    const ProgramRun table = Run("--table --x=0:2:1 " + names, &curves);
    EXPECT_EQ(table.status, 0) << table.err;
    EXPECT_EQ(table.out, "x,k*x+b\r\n0,1\r\n1,4\r\n2,7\r\n");
    const ProgramRun analysis = Run("--analyse " + names, &curves);
    EXPECT_EQ(analysis.status, 0) << analysis.err;
    // 3x + 1 = 0 at x = -1/3, printed with as many digits as it takes to read the 80-bit value
    // back.
    EXPECT_NE(analysis.out.find("1\troot\t-0.33333333333333333334\t0\n"), std::string::npos)
        << analysis.out;
    const ProgramRun graph = Run("--graph " + names + " -", &curves);
    EXPECT_EQ(graph.status, 0) << graph.err;
    const std::string below = "d*x\n";
    EXPECT_EQ(Run("--table --x=0:0:1 " + names, &below).status, 1)
        << "d is below the line that stopped the pass";
    EXPECT_EQ(Run("--table --x=0:0:1", &curves).status, 1) << "without --names, k is unknown";
    // A sheet named "-", an empty name and a file that does not exist are refused with status 2,
    // whichever command asks.
    for (const char* bad : {"--table --x=0:1:1 --names=-", "--analyse --names=",
                            "--graph --names=- -", "--table --x=0:1:1 --names=/no/such/sheet"})
        EXPECT_EQ(Run(std::string(bad) + " < /dev/null").status, 2) << bad;
}

namespace {
// The texts of an SVG, and the widths its strokes are drawn with.
struct SvgContent {
    QStringList texts;
    std::set<QString> strokeWidths;
};
SvgContent ReadSvg(const std::string& bytes) {
    SvgContent content;
    QXmlStreamReader svg(QByteArray::fromStdString(bytes));
    while (!svg.atEnd()) {
        if (svg.readNext() != QXmlStreamReader::StartElement) continue;
        // The attributes are read before the text, because readElementText moves the reader on and
        // the element's attributes are then gone.
        const QString width = svg.attributes().value(QStringLiteral("stroke-width")).toString();
        if (!width.isEmpty()) content.strokeWidths.insert(width);
        if (svg.name() == QLatin1String("text")) content.texts << svg.readElementText().trimmed();
    }
    // A parse error is reported as a failure of the calling test, but does not stop it: the caller
    // still gets what was read up to the error.
    EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    return content;
}
}  // namespace

namespace {
// The points of the paths stroked in `colour`, in the SVG's pixels.
std::vector<QPointF> StrokedPoints(const std::string& bytes, const QString& colour) {
    std::vector<QPointF> points;
    static const QRegularExpression steps(QStringLiteral("[ML]"));
    WalkSvg(bytes, [&](QXmlStreamReader& svg, const QString& stroke) {
        if (svg.name() != QLatin1String("path") || stroke != colour) return;
        const QString d = svg.attributes().value(QStringLiteral("d")).toString();
        for (const QString& step : d.split(steps, Qt::SkipEmptyParts))
            points.emplace_back(step.section(QLatin1Char(','), 0, 0).toDouble(),
                                step.section(QLatin1Char(','), 1, 1).toDouble());
    });
    return points;
}

// Whether every point lies within a pixel of the line through (0, y0) and
// (800, y1), ignoring those the painter puts beyond the drawing's edges.
void ExpectStraight(const std::vector<QPointF>& points, double y0, double y1) {
    std::size_t inside = 0;
    for (const QPointF& p : points) {
        if (p.y() < 0 || p.y() > 600) continue;
        // The expected height is interpolated across a width of 800: from y0 = 600 to y1 = 0, a
        // point at x = 200 should lie at 600 - 600 × 200 / 800 = 450.
        EXPECT_NEAR(p.y(), y0 + (y1 - y0) * p.x() / 800, 1.0) << p.x();
        ++inside;
    }
    // An empty list of points would pass the loop without a single check, and one point does not
    // show a line, so at least two must lie inside the drawing.
    EXPECT_GT(inside, 1U);
}
}  // namespace

// On logarithmic axes a power is a straight line: 10^x on --log=y, x on
// --log=xy; a log axis needs a positive range; --pi writes multiples of π.
TEST_F(CommandLine, GraphLogAxesAndPiTicks) {
    const std::string power = "10^x\n";
    const ProgramRun logY = Run("--graph --x=-2:2 --y=0,01:100 --log=y -", &power);
    ASSERT_EQ(logY.status, 0) << logY.err;
    ExpectStraight(StrokedPoints(logY.out, "#0072b2"), 600, 0);
    const SvgContent labels = ReadSvg(logY.out);
    for (const char* label : {"0,1", "1", "10"})
        EXPECT_TRUE(labels.texts.contains(QString::fromUtf8(label))) << label;
    const std::string line = "x\n";
    const ProgramRun logXY = Run("--graph --x=0,01:100 --y=0,01:100 --log=xy -", &line);
    ASSERT_EQ(logXY.status, 0) << logXY.err;
    ExpectStraight(StrokedPoints(logXY.out, "#0072b2"), 600, 0);
    const ProgramRun wide = Run("--graph --x=1:1E6 --y=1E-3:1E3 --log=xy -", &line);
    EXPECT_TRUE(ReadSvg(wide.out).texts.contains("1E6")) << "beyond 100: exponent form";
    for (const char* bad : {"--log=x", "--log=y --y=-1:5", "--log=z --x=1:2", "--log=xy --x=1:2"})
        EXPECT_EQ(Run(std::string("--graph ") + bad + " - < /dev/null").status, 2) << bad;
    // Each range refused says why: a positive one is never told it is not.
    struct Refusal {
        const char* options;
        const char* reason;
    };
    for (const Refusal& r : {Refusal{"--log=y --y=-1:5", "a log axis needs a range above 0"},
                             Refusal{"--log=x --x=1e-4000:1e4000", "at most 600 decades"}}) {
        const ProgramRun run = Run(std::string("--graph ") + r.options + " - < /dev/null");
        EXPECT_EQ(run.status, 2) << r.options;
        EXPECT_NE(run.err.find(r.reason), std::string::npos) << r.options << ": " << run.err;
    }
    // Ends below the normal range read as the sheet reads them.
    const ProgramRun tiny = Run("--graph --x=1e-4950:1 -", &line);
    EXPECT_EQ(tiny.status, 0) << tiny.err;
    const std::string sine = "sin(x)\n";
    const ProgramRun pi = Run("--graph --pi --x=-7:7 -", &sine);
    ASSERT_EQ(pi.status, 0) << pi.err;
    for (const char* label : {"\u03c0/2", "-\u03c0", "3\u03c0/2", "2\u03c0"})
        EXPECT_TRUE(ReadSvg(pi.out).texts.contains(QString::fromUtf8(label))) << label;
}

// A figure for a report: its title and axis names, the legend where it is
// told (or none), thicker curves, and numbers with a decimal point.
TEST_F(CommandLine, GraphFigureOptions) {
    const std::string curves = "  x^2  \nsin(x)\n";
    // A plain figure is drawn first, so that each text or width looked for after the options is
    // known to come from them. The spaces around x^2 in the input are there to show that the
    // legend drops them.
    const ProgramRun plain = Run("--graph --x=0,5:1,5 -", &curves);
    ASSERT_EQ(plain.status, 0) << plain.err;
    const SvgContent before = ReadSvg(plain.out);
    EXPECT_TRUE(before.texts.contains("0,75")) << "the results' comma by default";
    EXPECT_TRUE(before.texts.contains("x^2")) << "the legend's text is the trimmed line";
    EXPECT_EQ(before.strokeWidths.count("3"), 0U);

    const ProgramRun run =
        Run("--graph --x=0,5:1,5 '--title=Deux courbes' --xlabel=t '--ylabel=h (m)' --legend=off "
            "--line-width=3 --decimal=point -",
            &curves);
    ASSERT_EQ(run.status, 0) << run.err;
    const SvgContent after = ReadSvg(run.out);
    for (const char* text : {"Deux courbes", "t", "h (m)", "0.75", "1.25"})
        EXPECT_TRUE(after.texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(after.texts.contains("0,75"));
    EXPECT_FALSE(after.texts.contains("x^2")) << "no legend";
    // The widths are kept in a set, so the count is 1 however many strokes have that width; it was
    // 0 in the plain figure.
    EXPECT_EQ(after.strokeWidths.count("3"), 1U);
    for (const char* bad : {"--legend=top", "--legend=", "--line-width=0", "--line-width=-2",
                            "--line-width=wide", "--decimal=dot"})
        EXPECT_EQ(Run(std::string("--graph ") + bad + " - < /dev/null").status, 2) << bad;
}

// --help speaks the user's language: French under a French locale, English
// otherwise; LC_ALL wins over LANG, as for the C library.
TEST_F(CommandLine, HelpFollowsTheLocale) {
    // Each case removes the locale variables it does not set, so the settings of whoever runs the
    // tests cannot decide the language.
    const struct {
        const char* environment;
        const char* start;
    } cases[] = {
        {"env -u LC_ALL -u LC_MESSAGES LANG=fr_FR.UTF-8", "Usage : tessaly [FICHIER]"},
        {"env -u LC_ALL -u LC_MESSAGES LANG=en_US.UTF-8", "Usage: tessaly [FILE]"},
        {"env -u LC_MESSAGES LANG=fr_FR.UTF-8 LC_ALL=C", "Usage: tessaly [FILE]"},
        {"env -u LC_ALL -u LC_MESSAGES -u LANG", "Usage: tessaly [FILE]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        const ProgramRun run = Shell(std::string(c.environment) + " $T --help > help.txt", dir_);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(ReadFile(dir_ / "help.txt").rfind(c.start, 0), 0U) << ReadFile(dir_ / "help.txt");
    }
    // An unknown option prints the usage text as well, and a heading from it is looked for, so the
    // translation must reach this path and not just --help.
    const ProgramRun french = Shell("env -u LC_ALL LANG=fr_FR.UTF-8 $T --frob", dir_);
    EXPECT_EQ(french.status, 2);
    EXPECT_NE(french.err.find("Code de sortie"), std::string::npos) << "usage errors too";
}

// The command line's own messages follow the locale as --help does; the
// engine's messages and the fault texts stay as they are.
TEST_F(CommandLine, MessagesFollowTheLocale) {
    Write("curves.txt", "y+1\nexp(x*1000)\n");
    const struct {
        const char* arguments;
        const char* english;
        const char* french;
    } cases[] = {
        {"--frob", "tessaly: unknown option --frob\n", "tessaly: option inconnue --frob\n"},
        {"--table --x=0:1:1 /no/such",
         "tessaly: cannot read /no/such: ", "tessaly: impossible de lire /no/such\u00a0: "},
        {"--table --x=0:1", "tessaly: --x=0:1: expected MIN:MAX:STEP",
         "tessaly: --x=0:1\u00a0: MIN:MAX:PAS attendu"},
        {"--table --x=11:12:1 curves.txt",
         "tessaly: line 1: Fonction ou constante inconnue\ntessaly: line 2: Floating point "
         "overflow. at x = 12\n",
         "tessaly: ligne 1\u00a0: Fonction ou constante inconnue\ntessaly: ligne 2\u00a0: Floating "
         "point overflow. en x = 12\n"},
        {"--graph --x=11:12 out.svg curves.txt",
         "tessaly: line 2: Floating point overflow. from x = ",
         "tessaly: ligne 2\u00a0: Floating point overflow. à partir de x = "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::string english =
            Shell(std::string("env -u LC_ALL -u LC_MESSAGES LANG=en_GB.UTF-8 $T ") + c.arguments +
                      " < /dev/null",
                  dir_)
                .err;
        const std::string french =
            Shell(std::string("env -u LC_ALL -u LC_MESSAGES LANG=fr_FR.UTF-8 $T ") + c.arguments +
                      " < /dev/null",
                  dir_)
                .err;
        EXPECT_EQ(english.rfind(c.english, 0), 0U) << english;
        EXPECT_EQ(french.rfind(c.french, 0), 0U) << french;
    }
}

// The window's files, parsed by the command line: one for the sheet and
// one after --curves, in either order; anything else is a usage error.
TEST(CommandLineParsing, TheWindowTakesASheetFileAndACurvesFile) {
    // The words are taken by value because argv needs writable text, and the pointers stay valid
    // for as long as this copy lives. The final null is what a C program finds after its last
    // argument.
    const auto parse = [](std::vector<std::string> words) {
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        // Usage errors print to standard error; capturing that keeps the text out of the test's
        // own output, and it is then dropped.
        testing::internal::CaptureStderr();
        auto result = RunCommandLine(static_cast<int>(words.size()), argv.data());
        testing::internal::GetCapturedStderr();
        std::string sheet, curves;
        int status = -1;
        if (const auto* request = std::get_if<QtRequest>(&result)) {
            // The names are copied into strings here, before the words they may point into are
            // destroyed at the end of the call. A null pointer, meaning no file, becomes an empty
            // string.
            sheet = request->sheetFile ? request->sheetFile : "";
            curves = request->curvesFile ? request->curvesFile : "";
            // 0 stands for a request to open the window and -2 for any other task, so neither can
            // be mistaken for the usage status 2, which comes from the int in the result.
            status = request->task == QtTask::Window ? 0 : -2;
        } else {
            status = std::get<int>(result);
        }
        return std::make_tuple(status, sheet, curves);
    };
    EXPECT_EQ(parse({"tessaly"}), std::make_tuple(0, std::string(), std::string()));
    EXPECT_EQ(parse({"tessaly", "s.txt"}), std::make_tuple(0, std::string("s.txt"), std::string()));
    EXPECT_EQ(parse({"tessaly", "--curves", "c.txt", "s.txt"}),
              std::make_tuple(0, std::string("s.txt"), std::string("c.txt")));
    // Two sheet files, --curves without a name after it and an unknown option after a valid file:
    // each must stop with 2 and not open the window.
    EXPECT_EQ(std::get<0>(parse({"tessaly", "a.txt", "b.txt"})), 2);
    EXPECT_EQ(std::get<0>(parse({"tessaly", "--curves"})), 2);
    EXPECT_EQ(std::get<0>(parse({"tessaly", "s.txt", "--frob"})), 2);
}

namespace {
// The Qt part's entry, loaded in this process as the program loads it.
class QtModule : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves every symbol at once, so a module that lacks one fails here with a
        // message and not later in the middle of a call.
        void* module = ::dlopen(TESSALY_QT_MODULE, RTLD_NOW | RTLD_LOCAL);
        // A fatal failure in SetUp keeps the test's body from running, so the tests can call entry
        // without checking it again.
        ASSERT_NE(module, nullptr) << ::dlerror();
        entry = reinterpret_cast<QtEntry>(::dlsym(module, TESSALY_QT_ENTRY));
        ASSERT_NE(entry, nullptr) << ::dlerror();
    }
    QtEntry entry = nullptr;
};
}  // namespace

// A module from another build refuses the request rather than misread it.
TEST_F(QtModule, RefusesARequestOfAnotherVersion) {
    QtRequest request;
    // Only the version differs from what this build would send. The entry must look at it before
    // the other fields, which another build may lay out differently.
    request.version = kQtModuleVersion + 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(entry(&request), 2);
    // A null request has no version to read, so it is refused the same way and named as "none" in
    // the message checked below.
    EXPECT_EQ(entry(nullptr), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("does not match this program (version " +
                       std::to_string(kQtModuleVersion + 1) + ")"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("(version none)"), std::string::npos) << err;
}

// ... and so does a module of another release, even of the same layout.
TEST_F(QtModule, RefusesARequestOfAnotherRelease) {
    QtRequest request;
    // The version keeps its default, which matches the module, so the release text alone is the
    // reason for the refusal.
    request.release = "0.9.9";
    testing::internal::CaptureStderr();
    EXPECT_EQ(entry(&request), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string("the Qt part (release ") + kTessalyVersion +
                       ") does not match this program (release 0.9.9)"),
              std::string::npos)
        << err;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The result is not 0 when a test fails, and returning it lets a script or a build see the
    // failure.
    return RUN_ALL_TESTS();
}

namespace {
// The long options a text names: "--x=MIN:MAX" names --x.
std::set<std::string> OptionNames(const std::string& text) {
    std::set<std::string> names;
    static const std::regex option("--[a-z]([a-z-]*[a-z])?");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        names.insert(it->str());
    return names;
}
}  // namespace

// Each option is written once, in the table --help is made from; the man
// page's synopsis and options name exactly the options the table holds.
TEST(CommandLineOptions, TheManPageDocumentsTheTablesOptions) {
    std::string table;
    for (const auto& entries : {CommandForms(), CommandOptions()})
        for (const CommandLineEntry& entry : entries) table.append(entry.form).append(" ");
    std::string man = ReadFile(fs::path(TESSALY_SOURCE_DIR) / "app" / "tessaly.1");
    const std::size_t from = man.find(".SH SYNOPSIS"), to = man.find(".SH EXIT STATUS");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    man = std::regex_replace(man.substr(from, to - from), std::regex(R"(\\-)"), "-");
    EXPECT_EQ(OptionNames(man), OptionNames(table));
    EXPECT_GE(OptionNames(table).size(), 20U) << "the table read";
    const std::string help = HelpText();
    for (const std::string& name : OptionNames(table))
        EXPECT_NE(help.find(name), std::string::npos) << name << " in --help";
}

// The catalogue is written out by hand in a few files beside the code: the
// fuzz dictionary, the man page, the user's guide and the build comparison's
// generator. Each must name every operation, so that adding one and
// forgetting a file fails here rather than in a review.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "SeriesCode.h"
#include "UOperateur.h"

namespace {
std::string ReadSource(const std::string& path) {
    std::ifstream file(std::string(TESSALY_SOURCE_DIR) + "/" + path);
    EXPECT_TRUE(file.is_open()) << path;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The part of `text` from `from` to the next `to`, both excluded.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t start = text.find(from);
    EXPECT_NE(start, std::string::npos) << from;
    if (start == std::string::npos) return {};
    const std::size_t end = text.find(to, start + from.size());
    EXPECT_NE(end, std::string::npos) << to;
    return text.substr(start + from.size(), end - start - from.size());
}

// The words (letters and digits) of a text.
std::set<std::string> Words(const std::string& text) {
    std::set<std::string> words;
    const std::regex word("[a-z0-9]+");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word);
         it != std::sregex_iterator(); ++it)
        words.insert(it->str());
    return words;
}

// The quoted strings of a text: "sin" gives sin.
std::set<std::string> Quoted(const std::string& text, char quote) {
    std::set<std::string> quoted;
    const std::regex pattern(std::string(1, quote) + "([^" + quote + "]+)" + quote);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it)
        quoted.insert((*it)[1].str());
    return quoted;
}

bool IsFunctionName(std::string_view name) {
    return !name.empty() && name[0] >= 'a' && name[0] <= 'z';
}
}  // namespace

TEST(CatalogueFiles, EveryNameIsInEveryFileThatListsThem) {
    const std::set<std::string> dictionary = Quoted(ReadSource("fuzz/tessaly.dict"), '"');
    const std::set<std::string> manPage =
        Words(Between(ReadSource("app/tessaly.1"), "Functions:", ".B pi"));
    const std::set<std::string> guide =
        Words(Between(ReadSource("docs/guide.md"), "- Functions:", "- `pi`"));
    const std::string generator = ReadSource("tools/compare_builds.py");
    const std::set<std::string> oneArgument = Quoted(Between(generator, "FUNCTIONS =", "]"), '"');
    const std::set<std::string> twoArguments =
        Quoted(Between(generator, "TWO_ARGUMENTS =", "]"), '"');
    const std::set<std::string> operators = Quoted(Between(generator, "OPERATORS =", "]"), '"');
    for (std::size_t i = 1; i < OperatorTable.size(); ++i) {
        const std::string name(OperatorTable[i].Name);
        SCOPED_TRACE(name);
        EXPECT_TRUE(dictionary.contains(name)) << "fuzz/tessaly.dict";
        if (!IsFunctionName(name)) {
            EXPECT_TRUE(operators.contains(name)) << "tools/compare_builds.py OPERATORS";
            continue;
        }
        EXPECT_TRUE(manPage.contains(name)) << "the man page's function list";
        EXPECT_TRUE(guide.contains(name)) << "the guide's function list";
        const bool two = Arity(OperatorTable[i].Code) == 2;
        EXPECT_TRUE((two ? twoArguments : oneArgument).contains(name))
            << "tools/compare_builds.py " << (two ? "TWO_ARGUMENTS" : "FUNCTIONS");
    }
}

// docs/developing.md's list of what generated code covers is kGeneratedSteps, by
// catalogue name: "^" stands for the small whole powers.
TEST(CatalogueFiles, DevelopingListsTheGeneratedSteps) {
    std::set<std::string> expected;
    for (const std::uint8_t step : kGeneratedSteps) {
        const std::uint8_t code = step == kPowerSmall ? std::uint8_t{kPower} : step;
        if (code >= kOpCodeEnd) continue;  // pushes and fused steps: no name of their own
        for (const TOperateur& entry : OperatorTable)
            if (entry.Code == code) {
                expected.insert(std::string(entry.Name));
                break;
            }
    }
    const std::string list =
        Between(ReadSource("docs/developing.md"), "<!-- generated steps -->", "<!-- end -->");
    EXPECT_EQ(Quoted(list, '`'), expected);
}

// Every file that lists the operations, by catalogue name or by OpCode, is
// in docs/developing.md's list of what a new operation touches: a file that names
// them all must name the next one too.
TEST(CatalogueFiles, DevelopingNamesEveryFileANewOperationTouches) {
    std::set<std::string> functions, codes;
    for (std::size_t i = 1; i < OperatorTable.size(); ++i)
        if (IsFunctionName(OperatorTable[i].Name))
            functions.insert(std::string(OperatorTable[i].Name));
    const std::string header = ReadSource("engine/UOperateur.h");
    const std::regex code("\\b(k[A-Z][A-Za-z0-9]*),");
    const std::string list = Between(header, "enum OpCode", "kOpCodeEnd,");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), code);
         it != std::sregex_iterator(); ++it)
        if ((*it)[1].str() != "kNoOperation") codes.insert((*it)[1].str());
    ASSERT_EQ(codes.size(), static_cast<std::size_t>(kOpCodeEnd) - 1) << "every OpCode read";

    const std::string steps =
        Between(ReadSource("docs/developing.md"), "## Adding an operation", "## Faults");
    const std::set<std::string> named = Quoted(steps, '`');
    namespace fs = std::filesystem;
    const fs::path root(TESSALY_SOURCE_DIR);
    std::vector<fs::path> files{root / "README.md"};
    for (const char* folder : {"engine", "core", "window", "app", "fuzz", "tools", "docs"})
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file() &&
                entry.path().string().find("corpus") == std::string::npos)
                files.push_back(entry.path());
    int lists = 0;
    for (const fs::path& file : files) {
        const std::string relative = fs::relative(file, root).string();
        const std::string text = ReadSource(relative);
        std::string lower = text;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::set<std::string> words = Words(lower);
        std::set<std::string> identifiers;
        const std::regex identifier("\\bk[A-Za-z0-9]+");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), identifier);
             it != std::sregex_iterator(); ++it)
            identifiers.insert(it->str());
        const auto all = [](const std::set<std::string>& wanted, const std::set<std::string>& in) {
            for (const std::string& w : wanted)
                if (!in.contains(w)) return false;
            return true;
        };
        if (!all(functions, words) && !all(codes, identifiers)) continue;
        ++lists;
        EXPECT_TRUE(named.contains(relative))
            << relative << " lists every operation: name it in docs/developing.md";
    }
    EXPECT_GE(lists, 9) << "the scan found the lists";
    for (const std::string& path : named)
        if (path.find('/') != std::string::npos) {
            EXPECT_TRUE(fs::exists(root / path)) << path;
        }
}

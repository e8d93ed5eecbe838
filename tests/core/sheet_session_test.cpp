// The kept sheet against the whole pass: over random sheets and random
// edits, the results, the end, the fault and the line reached must be the
// same, and the results before FirstNewResult those of the pass before.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "SheetSession.h"

namespace {
struct Outcome {
    std::vector<std::string> results;
    std::string end;              // "values", "message", or the fault's message
    std::size_t lineReached = 0;  // told only for a fault

    bool operator==(const Outcome& other) const {
        const bool fault = end != "values" && end != "message";
        return results == other.results && end == other.end &&
               (!fault || lineReached == other.lineReached);
    }
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << outcome.end << " at line " << outcome.lineReached << ":";
    for (const std::string& line : outcome.results) *out << " [" << line << "]";
}

Outcome Told(const SheetOutcome& sheet, std::vector<std::string> results) {
    Outcome outcome;
    outcome.results = std::move(results);
    outcome.end = sheet.end == SheetEnd::AllValues ? "values" : "message";
    if (sheet.fault) {
        outcome.end = sheet.fault->message;
        outcome.lineReached = sheet.fault->line;
    }
    return outcome;
}

// A new session over every line: the whole pass.
Outcome WholePass(const std::vector<std::string>& lines) {
    std::vector<std::string> results;
    const SheetOutcome sheet =
        RunSheet(lines, [&](const std::string& line) { results.push_back(line); });
    return Told(sheet, std::move(results));
}

Outcome KeptPass(SheetSession& session, const std::vector<std::string>& lines) {
    const SheetOutcome sheet = session.Run(lines);
    return Told(sheet, session.Results());
}

// Lines that define, redefine (in any case), use, fail, and fault.
class SheetGenerator {
public:
    explicit SheetGenerator(unsigned seed) : random_(seed) {}

    // Lines that end a pass are rare enough for most passes to go deep.
    std::string Line() {
        switch (Pick(60)) {
            case 0: return "huge*huge";  // an overflow once huge is defined, else a message
            case 1: return "huge=1e4000";
            case 2: return Name() + "=" + Term() + "/" + Term();  // 0 divides: a message
            case 3: return "1+";                                  // a syntax message
            case 4: return "2a=1";                                // an invalid name
            case 5: return "";                                    // an empty line is 0
            case 6: return Name() + "=1e4000";
            case 7: return Term() + "-" + Term();
            default:
                switch (Pick(4)) {
                    case 0: return Name() + "=" + Term() + "+" + Term();
                    case 1: return Name() + "=" + Term() + "*0,5";
                    case 2: return Name() + "=" + Term();
                    default: return Name() + "=" + std::to_string(Pick(100));
                }
        }
    }

    // Every name defined first, so that most lines can use them.
    std::vector<std::string> Sheet(std::size_t size) {
        std::vector<std::string> lines;
        for (int i = 0; i < kNames; ++i)
            lines.push_back(
                std::string("v").append(std::to_string(i)).append("=").append(std::to_string(i)));
        while (lines.size() < size) lines.push_back(Line());
        return lines;
    }

    void Edit(std::vector<std::string>& lines) {
        const std::size_t at = lines.empty() ? 0 : Pick(static_cast<int>(lines.size()));
        switch (lines.empty() ? 1 : Pick(5)) {
            case 0: lines[at] = Line(); break;
            case 1: lines.insert(lines.begin() + static_cast<long>(at), Line()); break;
            case 2: lines.erase(lines.begin() + static_cast<long>(at)); break;
            case 3: lines.push_back(Line()); break;
            default: lines.resize(at); break;
        }
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    // Thirty names, so that the table is large enough to be indexed, some
    // written in capitals.
    std::string Name() {
        std::string name = std::string("v").append(std::to_string(Pick(kNames)));
        if (Pick(4) == 0) name[0] = 'V';
        return name;
    }
    std::string Term() {
        switch (Pick(4)) {
            case 0: return std::to_string(Pick(10));
            case 1: return "pi";
            default: return Name();
        }
    }

    static constexpr int kNames = 30;
    std::mt19937 random_;
};

TEST(SheetSession, EveryPassIsTheWholePass) {
    std::size_t deepest = 0;
    int faults = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SheetGenerator generator(seed);
        SheetSession session;
        std::vector<std::string> lines = generator.Sheet(80);
        std::vector<std::string> before;
        for (int edit = 0; edit < 60; ++edit) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " edit " << edit);
            const Outcome kept = KeptPass(session, lines);
            ASSERT_EQ(kept, WholePass(lines));
            deepest = std::max(deepest, kept.results.size());
            if (kept.end != "values" && kept.end != "message") ++faults;
            const std::size_t unchanged = session.FirstNewResult();
            ASSERT_LE(unchanged, std::min(before.size(), kept.results.size()));
            for (std::size_t i = 0; i < unchanged; ++i) ASSERT_EQ(kept.results[i], before[i]);
            before = kept.results;
            generator.Edit(lines);
        }
    }
    // The cases went where they had to: deep enough for the table's index,
    // and through faults.
    EXPECT_GT(deepest, 40u);
    EXPECT_GT(faults, 0);
}

TEST(SheetSession, AnEditAtTheEndRunsOnlyTheLastLine) {
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i)
        lines.push_back(
            std::string("v").append(std::to_string(i)).append("=").append(std::to_string(i)));
    SheetSession session;
    session.Run(lines);
    lines.back() = "v99=v98*2";
    EXPECT_EQ(session.Run(lines).end, SheetEnd::AllValues);
    EXPECT_EQ(session.FirstNewResult(), 99u);
    EXPECT_EQ(session.Results().back(), "v99=196");
    // The names below the edit were taken back: v99 is defined again, once.
    lines.push_back("v99+v0");
    session.Run(lines);
    EXPECT_EQ(session.Results().back(), "196");
}

TEST(SheetSession, AFaultIsRaisedAgainUntilItsLineChanges) {
    SheetSession session;
    std::vector<std::string> lines{"a=1e4000", "a*a", "b=2"};
    for (int pass = 0; pass < 2; ++pass) {
        const SheetOutcome outcome = session.Run(lines);
        ASSERT_TRUE(outcome.fault);
        EXPECT_EQ(outcome.fault->kind, FaultKind::Overflow);
        EXPECT_EQ(outcome.fault->line, 1u);
        EXPECT_EQ(session.Results(), std::vector<std::string>{"a=1E4000"});
        lines[2] = "b=3";  // below the fault: changes nothing
    }
    lines[1] = "a/a";
    EXPECT_EQ(session.Run(lines).end, SheetEnd::AllValues);
    EXPECT_EQ(session.Results(), (std::vector<std::string>{"a=1E4000", "1", "b=3"}));
}
}  // namespace

/*
 * Turns a session into length-prefixed text records and back, and stamps files by time and size.
 * Writing and reading both walk the same field list, and each field's type picks its TextOf or
 * Read overload. Decoding first splits the bytes into a map by key, then fills a scratch session
 * from it, and hands that over once every record has been accounted for.
 */
#include "SessionFile.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>

namespace {
constexpr std::string_view kHeader = "tessaly session 1\n";

// Every field, named as its record is: one list for writing and reading,
// so the two cannot drift apart. `S` is Session or const Session.
template <class S, class Visit>
void VisitFields(S& session, Visit&& visit) {
    // The order of the visits is the order of the records written. Reading looks records up by
    // key, so it does not depend on that order, but a changed key makes older files unreadable.
    visit("saved", session.savedAt);
    visit("clean", session.cleanQuit);
    for (auto* memo : {&session.sheet, &session.curves}) {
        // Both memos have the same type, so the address tells which prefix the keys take.
        const std::string prefix = memo == &session.sheet ? "sheet." : "curves.";
        const auto key = [&prefix](const char* name) { return std::string(prefix).append(name); };
        visit(key("text"), memo->text);
        visit(key("path"), memo->path);
        visit(key("modified"), memo->modified);
        visit(key("stamp.time"), memo->stamp.modifiedNs);
        visit(key("stamp.size"), memo->stamp.size);
        visit(key("caret"), memo->caret);
        visit(key("anchor"), memo->anchor);
        visit(key("scroll"), memo->scroll);
    }
    visit("graph.open", session.graph.open);
    visit("graph.xmin", session.graph.range.xMin);
    visit("graph.xmax", session.graph.range.xMax);
    visit("graph.ymin", session.graph.range.yMin);
    visit("graph.ymax", session.graph.range.yMax);
    visit("graph.logx", session.graph.range.logX);
    visit("graph.logy", session.graph.range.logY);
    visit("graph.pi", session.graph.piTicks);
}

std::string TextOf(const std::string& text) {
    return text;
}
// The overloads need exact types: a plain int field would be ambiguous between this one, bool and
// long double, and would not compile.
std::string TextOf(std::int64_t number) {
    return std::to_string(number);
}
std::string TextOf(bool flag) {
    return flag ? "1" : "0";
}
// The value's ten bytes in hexadecimal: exact, and read back the same on
// any locale.
std::string TextOf(long double value) {
    // Ten bytes are the x87 extended format without the padding that fills up a long double in
    // memory. On x86, 1.0 gives 0000000000000080ff3f, lowest byte first.
    unsigned char bytes[10];
    std::memcpy(bytes, &value, sizeof bytes);
    std::string text;
    for (const unsigned char byte : bytes) {
        text += "0123456789abcdef"[byte >> 4];
        text += "0123456789abcdef"[byte & 15];
    }
    return text;
}

bool Read(std::string_view text, std::string& value) {
    value = std::string(text);
    return true;
}
bool Read(std::string_view text, std::int64_t& value) {
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12x" stops before the end, and a number too large for 64
    // bits reports a problem.
    return problem == std::errc() && stop == end && !text.empty();
}
bool Read(std::string_view text, bool& value) {
    if (text != "0" && text != "1") return false;
    value = text == "1";
    return true;
}
bool Read(std::string_view text, long double& value) {
    unsigned char bytes[10];
    if (text.size() != 2 * sizeof bytes) return false;
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        unsigned byte = 0;
        const auto [stop, problem] = std::from_chars(&text[2 * i], &text[2 * i] + 2, byte, 16);
        // Both digits of a pair must be used: "1g" stops after one character and is refused.
        if (problem != std::errc() || stop != &text[2 * i] + 2) return false;
        bytes[i] = static_cast<unsigned char>(byte);
    }
    long double read = 0;
    std::memcpy(&read, bytes, sizeof bytes);
    if (!std::isfinite(read)) return false;  // a range must be numbers
    value = read;
    return true;
}

// The length counts bytes, so a value may itself hold spaces and newlines. The key "saved" with
// the value "42" becomes "saved 2\n42\n".
void AppendRecord(std::string& out, std::string_view key, std::string_view value) {
    out.append(key).append(" ").append(std::to_string(value.size())).append("\n");
    out.append(value).append("\n");
}

// Splits the records after the header; false at the first one that is not
// whole, or a key met twice.
bool SplitRecords(std::string_view bytes, std::map<std::string, std::string_view>& records,
                  std::string& error) {
    while (true) {
        // Each turn parses the record at the front of what is left. For "sheet.caret 2\n17\n" the
        // space is at 11 and the newline at 13, the value starts at 14, its closing newline is at
        // 16, and 17 bytes are removed at the end of the turn.
        const std::size_t space = bytes.find(' ');
        const std::size_t newline = bytes.find('\n');
        std::size_t length = 0;
        if (space == std::string_view::npos || newline == std::string_view::npos ||
            newline < space ||
            std::from_chars(bytes.data() + space + 1, bytes.data() + newline, length).ptr !=
                bytes.data() + newline ||
            length >= bytes.size() - newline - 1 ||  // the value and its '\n', without a wrap
            bytes[newline + 1 + length] != '\n') {
            error = "a record is cut short or malformed";
            return false;
        }
        const std::string key(bytes.substr(0, space));
        if (key == "end") {
            if (newline + 2 + length != bytes.size()) error = "bytes follow the end";
            return error.empty();
        }
        // The map's values are views into the caller's bytes, which must outlive it. Keys are
        // copied.
        if (!records.emplace(key, bytes.substr(newline + 1, length)).second) {
            error = "the record " + key + " is repeated";
            return false;
        }
        bytes.remove_prefix(newline + 2 + length);
    }
}
}  // namespace

FileStamp StampOfFile(const std::string& path) {
    struct stat status {};
    // The default stamp, with size -1, stands for a file that cannot be examined, and differs from
    // the stamp of an empty file, whose size is 0.
    if (path.empty() || ::stat(path.c_str(), &status) != 0) return {};
    return {
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
        static_cast<std::int64_t>(status.st_size)};
}

std::string EncodeSession(const Session& session) {
    std::string out(kHeader);
    VisitFields(session, [&out](const std::string& key, const auto& value) {
        AppendRecord(out, key, TextOf(value));
    });
    AppendRecord(out, "end", "");
    return out;
}

bool DecodeSession(std::string_view bytes, Session& session, std::string& error) {
    // On input shorter than the header, substr gives what there is and the comparison fails, so
    // the substr past the header below cannot throw.
    if (bytes.substr(0, kHeader.size()) != kHeader) {
        error = "not a session of this version";
        return false;
    }
    std::map<std::string, std::string_view> records;
    // `error` must be empty on entry: from here on, an empty `error` is what counts as success.
    if (!SplitRecords(bytes.substr(kHeader.size()), records, error)) return false;
    Session read;
    std::size_t known = 0;
    VisitFields(read, [&](const std::string& key, auto& value) {
        const auto found = records.find(key);
        // Once one field has failed the rest are passed over, so the first reason is the one
        // reported.
        if (!error.empty()) return;
        if (found == records.end())
            error = "the record " + key + " is missing";
        else if (!Read(found->second, value))
            error = "the record " + key + " is not valid";
        ++known;
    });
    // Every field has found its record by now, so a surplus in the map means a key no field has:
    // 26 fields against 27 records leaves one unknown.
    if (error.empty() && known != records.size()) error = "a record is unknown";
    if (!error.empty()) return false;
    session = std::move(read);
    return true;
}

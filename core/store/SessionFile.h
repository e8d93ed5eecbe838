// The window's session as bytes: both memos' texts, their files, carets and
// scroll positions, and the graph view's range, so that work typed in no
// file survives a quit, a crash or a kill. The bytes are a versioned list of
// records, each "key length\n" then that many bytes and "\n", ended by an
// "end" record, so any text goes in as it is and a file cut short is told
// from a whole one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "GraphScale.h"

// What a file was when a memo last read or wrote it: a file whose stamp has
// changed since was changed by someone else.
struct FileStamp {
    std::int64_t modifiedNs = 0;  // its modification time, in ns since the epoch
    std::int64_t size = -1;       // -1: no such file
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The file's stamp now; {0, -1} when it cannot be read.
FileStamp StampOfFile(const std::string& path);

struct MemoState {
    std::string text;         // UTF-8, lines joined by "\n"
    std::string path;         // the file it came from or went to; empty for none
    bool modified = false;    // changes not in that file
    FileStamp stamp;          // the file as the memo last read or wrote it
    std::int64_t caret = 0;   // a character position in the text
    std::int64_t anchor = 0;  // the other end of the selection
    std::int64_t scroll = 0;  // the first line in view
    friend bool operator==(const MemoState&, const MemoState&) = default;
};

struct GraphState {
    bool open = false;
    GraphRange range;
    bool piTicks = false;
    friend bool operator==(const GraphState&, const GraphState&) = default;
};

struct Session {
    std::int64_t savedAt = 0;  // seconds since the epoch
    bool cleanQuit = false;    // written by a quit the user asked for
    MemoState sheet;
    MemoState curves;
    GraphState graph;
    friend bool operator==(const Session&, const Session&) = default;
};

std::string EncodeSession(const Session& session);

// Reads bytes that EncodeSession made. False, with the reason in `error`
// and `session` as it was, for anything else: another version, a file cut
// short, a record unknown or repeated or missing, a number out of range.
bool DecodeSession(std::string_view bytes, Session& session, std::string& error);

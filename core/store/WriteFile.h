// The one routine by which the program writes a file: --plot's image, the
// window's Save and Save as, and "Save image as…". It writes as a careful
// editor does:
// - only a regular file is replaced; a device, FIFO, socket or directory is
//   refused and left as it was;
// - a symbolic link is followed: the file it points to gets the new content
//   and the link stays; a link to nothing is refused;
// - a file the user may not write is refused, as the shell's ">" would;
//   the owner, group and permissions of a replaced file are kept where the
//   user may set them, but never its set-user-ID and set-group-ID bits;
// - a file with other hard links is written in place, once the new bytes
//   are whole and on the disk beside it, so that every name sees them;
// - the new bytes go to a short temporary file of this write's own beside
//   the target (".tessaly-" and eight random hex digits, ".tmp", made with
//   O_EXCL), flushed to the disk and renamed over it, so a full disk or a
//   crash leaves the old file whole, and writers to one file side by side
//   each end with the whole file one of them wrote; SIGINT, SIGTERM and
//   SIGHUP during the write remove it and then end the program as they
//   would have; a write removes no file but its own, so one left by SIGKILL
//   stays until the user removes it;
// - in a folder that takes no new file, a file the user may write is
//   written in place, once the new bytes are whole, as the shell's ">"
//   would: a crash during that write can leave it part new.
#pragma once

#include <string>
#include <string_view>

// Writes all of bytes to the descriptor, through short writes and signals;
// false, with errno set, on failure.
bool WriteAll(int fd, std::string_view bytes);

// The checks WriteFile makes before it writes anything (a link to nothing,
// not a regular file, not writable), for a caller that wants to fail before
// doing its work. False, with the reason in `error`.
bool CheckWritable(const std::string& path, std::string& error);

// A name for a temporary file for a write to `target` (a regular file's
// path, links resolved): ".tessaly-", eight random hex digits and ".tmp",
// beside it; another at each call.
std::string TemporaryFileFor(const std::string& target);

// What the file written is.
enum class WriteKind {
    UserFile,  // the user's, by the rules above
    // The program's own (a session): a symbolic link at the path is refused,
    // never written through; the new file is the user's alone (0600),
    // whatever was there; a file with other hard links is replaced by the
    // new one, never written into.
    PrivateFile,
};

// Writes bytes to the file at path by the rules above. False, with the
// reason in `error` (naming the folder when the folder is the cause), when
// anything failed; the file at path is then as it was.
bool WriteFile(const std::string& path, std::string_view bytes, std::string& error,
               WriteKind kind = WriteKind::UserFile);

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
// - the new bytes go to a short temporary file beside the target
//   (".tessaly-…tmp"), flushed to the disk and renamed over it, so a full disk
//   or a crash leaves the old file whole; SIGINT, SIGTERM and SIGHUP during
//   the write remove it and then end the program as they would have; one left
//   by SIGKILL is replaced by the next write to the same file.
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

// The temporary file a write to `target` (a regular file's path, links
// resolved) uses: ".tessaly-" and eight hex digits, beside it.
std::string TemporaryFileFor(const std::string& target);

// Writes bytes to the file at path by the rules above. False, with the
// reason in `error` (naming the folder when the folder is the cause), when
// anything failed; the file at path is then as it was.
bool WriteFile(const std::string& path, std::string_view bytes, std::string& error);

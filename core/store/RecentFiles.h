// The list of recent files the memos' menus offer: newest first, each once,
// at most kRecentFiles long, and without the files that are gone.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

inline constexpr std::size_t kRecentFiles = 8;

// The list with `path` first; an earlier place of it is dropped, and the
// oldest beyond the limit.
std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& path);

// The list without the paths `exists` says are gone, in its order.
std::vector<std::string> WithoutMissingFiles(std::vector<std::string> list,
                                             const std::function<bool(const std::string&)>& exists);

/*
 * Edits a copy of a list of paths and hands it back, leaving the caller's own list alone.
 */
#include "RecentFiles.h"

#include <algorithm>

std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& path) {
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    list.insert(list.begin(), path);
    // With eight other paths listed, the insertion makes nine and the last one goes.
    if (list.size() > kRecentFiles) list.resize(kRecentFiles);
    return list;
}

std::vector<std::string> WithoutMissingFiles(
    std::vector<std::string> list, const std::function<bool(const std::string&)>& exists) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&exists](const std::string& path) { return !exists(path); }),
               list.end());
    return list;
}

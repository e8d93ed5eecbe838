// The caption of the exception box: the application's title, made from the
// program file's name.
#pragma once

#include <string>

// The application's title: the program file's name without its directory and
// without everything from its first "." on, every character after the first
// in lower case ("/usr/bin/tessaly" gives "tessaly", "TESSALY.EXE" "Tessaly").
inline std::string ApplicationTitle(const std::string& programPath) {
    std::string name = programPath.substr(programPath.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    for (std::size_t i = 1; i < name.size(); ++i)
        if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
    return name;
}

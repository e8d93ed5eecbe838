// The text under which an exception is shown: its message, with a full stop
// appended when the last character's code is above that of ".".
#pragma once

#include <string>

inline std::string FaultText(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return message;
}

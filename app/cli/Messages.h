// The command line's own messages in the user's language, as --help
// chooses it: French under a French locale, English otherwise. The
// engine's messages and the fault texts they quote stay as they are.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The language the locale names, as the C library reads it (LC_ALL, then
// LC_MESSAGES, then LANG): "fr", or "en" for any other.
std::string_view UserLanguage();

// The message `english` (with %1, %2… for the values) in the user's
// language, the values put in. A message without a translation is English.
std::string Say(std::string_view english, std::initializer_list<std::string_view> values = {});

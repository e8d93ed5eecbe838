// The command line's forms and options, each written once: --help is made
// from these tables in the user's language (each text through Say), and a
// test holds the man page against them.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct CommandLineEntry {
    std::string_view form;     // as --help shows it in English: "--sheet [FILE]"
    std::string_view summary;  // what it does, in English
};

// The program's forms, in the order --help lists them.
std::span<const CommandLineEntry> CommandForms();
// The options those forms take.
std::span<const CommandLineEntry> CommandOptions();

// --help in the user's language.
std::string HelpText();

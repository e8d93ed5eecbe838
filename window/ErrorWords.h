// The error help in the user's language: one sentence under the engine's
// unchanged message, and the line that says Ctrl+. applies a certain fix.
#pragma once

#include <QString>

#include "ErrorHelp.h"

// The sentence for the help; empty where the tooltip already says it (a
// name not defined anywhere, which the word's own help names).
QString ErrorHelpText(const ErrorHelp& help);
// "Ctrl+. applies this fix", or empty when the help has no fix.
QString FixHintText(const ErrorHelp& help);

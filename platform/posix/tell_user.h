// Messages for the user go to standard error, which the screen saver
// daemon keeps in its log: one line each, nothing waits for a click.
#pragma once

#include <string>

// "Vexo: " and the text, its line breaks turned into blanks and its
// trailing blanks dropped: "Cannot save settings.\nFinetuning is disabled
// now." is "Vexo: Cannot save settings. Finetuning is disabled now."
std::string messageLine(const char* text);

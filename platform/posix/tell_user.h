// Telling the user on POSIX: a line on standard error, which the screen
// saver daemon keeps in its log; nothing waits for a click.
#pragma once

#include <string>

// The caption, a colon, a blank and the text, its line breaks turned into
// blanks and its trailing blanks dropped: "Vexo" and "Cannot save
// settings.\nFinetuning is disabled now." make "Vexo: Cannot save
// settings. Finetuning is disabled now."
std::string messageLine(const char* caption, const char* text);

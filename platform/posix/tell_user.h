// Telling the user on POSIX: a line on standard error, which the screen
// saver daemon keeps in its log; nothing waits for a click. Every line
// starts with the program's name, as the messages of command-line tools
// do: "vexo32: ".
#pragma once

#include <cstdio>
#include <string>

constexpr char kProgramName[] = "vexo32";

// The program's name, a colon and a blank, then the caption, a colon, a
// blank and the text, its line breaks turned into blanks and its trailing
// blanks dropped: "Vexo" and "Cannot save settings.\nFinetuning is
// disabled now." make "vexo32: Vexo: Cannot save settings. Finetuning is
// disabled now."
std::string messageLine(const char* caption, const char* text);

// Writes one line to a stream: the program's name, a colon, a blank, and
// the text that format and its arguments make, as printf makes it.
void printMessage(std::FILE* to, const char* format, ...) __attribute__((format(printf, 2, 3)));

/*
 * Puts each message on a stdio stream and flushes it at once; tellUser flattens its text through
 * messageLine, while printMessage leaves line breaks in the text as they are.
 */
#include "platform/posix/tell_user.h"

#include <cstdarg>

#include "core/ports/tell_user.h"

std::string messageLine(const char* caption, const char* text) {
    std::string line = std::string(kProgramName) + ": " + (caption != nullptr ? caption : "") + ": ";
    // Trimming stops here, so the blank after the caption's colon stays even when text is null or
    // empty.
    const size_t start = line.size();
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        if (*p == '\n' || *p == '\r' || *p == '\t') {
            // Runs of breaks and blanks shrink to one blank: "a.\n\n b" gives "a. b".
            if (line.size() > start && line.back() != ' ') line += ' ';
        } else if (*p != ' ' || (line.size() > start && line.back() != ' ')) {
            line += *p;
        }
    }
    while (line.size() > start && line.back() == ' ') line.pop_back();
    return line;
}

void printMessage(std::FILE* to, const char* format, ...) {
    std::fprintf(to, "%s: ", kProgramName);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(to, format, arguments);
    va_end(arguments);
    std::fputc('\n', to);
    std::fflush(to);
}

void tellUser(WindowHandle, const char* caption, const char* text, MessageIcon) {
    const std::string line = messageLine(caption, text);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

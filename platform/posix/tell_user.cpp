#include "platform/posix/tell_user.h"

#include <cstdio>

#include "core/ports/tell_user.h"

std::string messageLine(const char* caption, const char* text) {
    std::string line = caption != nullptr ? caption : "";
    line += ": ";
    const size_t start = line.size();
    for (const char* p = text != nullptr ? text : ""; *p != '\0'; ++p) {
        if (*p == '\n' || *p == '\r' || *p == '\t') {
            if (line.size() > start && line.back() != ' ') line += ' ';
        } else if (*p != ' ' || (line.size() > start && line.back() != ' ')) {
            line += *p;
        }
    }
    while (line.size() > start && line.back() == ' ') line.pop_back();
    return line;
}

void tellUser(WindowHandle, const char* caption, const char* text, MessageIcon) {
    const std::string line = messageLine(caption, text);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

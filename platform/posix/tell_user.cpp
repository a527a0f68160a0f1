#include <cstdio>

#include "core/ports/tell_user.h"
#include "platform/posix/tell_user.h"

std::string messageLine(const char* text) {
    std::string line = "Vexo: ";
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

void showMessageBox(WindowHandle, const char* text, const char*, MessageIcon) {
    const std::string line = messageLine(text);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

#include "platform/win32/command_line.h"

#include "core/ascii.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A decimal window handle after optional blanks or one colon; false when
// there is none or it does not fit.
bool parseHandle(const char* p, uintptr_t& handle) {
    if (*p == ':') ++p;
    while (isBlank(*p)) ++p;
    if (*p < '0' || *p > '9') return false;
    uintptr_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const uintptr_t digit = static_cast<uintptr_t>(*p - '0');
        if (value > (UINTPTR_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    while (isBlank(*p)) ++p;
    if (*p != '\0') return false;
    handle = value;
    return true;
}

}  // namespace

SaverCommand parseSaverCommand(const char* arguments) {
    SaverCommand command{SaverMode::Configuration, 0, true};
    const char* p = arguments != nullptr ? arguments : "";
    while (isBlank(*p)) ++p;
    if (*p == '/' || *p == '-') ++p;
    const char letter = lowerAscii(*p);
    if (letter == '\0') return command;
    const char* rest = p + 1;
    // A switch is one letter, followed by the end, a blank or a colon.
    if (*rest != '\0' && !isBlank(*rest) && *rest != ':') return command;

    switch (letter) {
        case 's':
            command.mode = SaverMode::FullScreen;
            break;
        case 'p':
        case 'l':
            command.mode = SaverMode::Preview;
            command.valid = parseHandle(rest, command.window);
            break;
        case 'a':
            command.mode = SaverMode::PasswordChange;
            break;
        case 'c': {
            uintptr_t owner = 0;
            if (parseHandle(rest, owner)) command.window = owner;
            break;
        }
        default:
            break;
    }
    return command;
}

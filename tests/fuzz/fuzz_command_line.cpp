// Hostile command lines for the screen saver library's parser: any bytes.
// Checked: nothing is read past the terminator; the result is one of the
// modes, with a window only where the mode takes one and valid false only
// for a preview without a usable handle; blanks before the switch, the
// switch's case and its leading / or - change nothing; a preview is valid
// exactly when a decimal window handle follows its switch, and that handle
// reads back from its own decimal text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win32/command_line.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

SaverCommand parseCopy(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    const SaverCommand c = parseSaverCommand(copy);
    std::free(copy);
    return c;
}

bool same(const SaverCommand& a, const SaverCommand& b) {
    return a.mode == b.mode && a.window == b.window && a.valid == b.valid;
}

const char* modeName(SaverMode m) {
    switch (m) {
        case SaverMode::FullScreen: return "full screen";
        case SaverMode::Preview: return "preview";
        case SaverMode::Configuration: return "configuration";
        case SaverMode::PasswordChange: return "password change";
    }
    return "no mode";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    std::string text = in.rest();
    text = text.substr(0, text.find('\0'));

    const SaverCommand c = parseCopy(text);
    const int mode = static_cast<int>(c.mode);
    FUZZ_CHECK(mode >= 0 && mode <= 3, "mode %d for \"%s\"", mode, text.c_str());
    if (c.mode != SaverMode::Preview) FUZZ_CHECK(c.valid, "%s marked invalid: \"%s\"", modeName(c.mode), text.c_str());
    if (c.mode == SaverMode::FullScreen || c.mode == SaverMode::PasswordChange)
        FUZZ_CHECK(c.window == 0, "%s with a window: \"%s\"", modeName(c.mode), text.c_str());
    if (c.mode == SaverMode::Preview && !c.valid)
        FUZZ_CHECK(c.window == 0, "an invalid preview with a window: \"%s\"", text.c_str());

    FUZZ_CHECK(same(parseCopy(" \t " + text), c), "leading blanks changed \"%s\"", text.c_str());

    // The switch letter in the other case, and with or without its mark.
    const size_t at = text.find_first_not_of(" \t");
    if (at != std::string::npos) {
        std::string other = text;
        char& letter = other[other[at] == '/' || other[at] == '-' ? at + 1 : at];
        if (&letter < other.data() + other.size()) {
            if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
            else if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
            FUZZ_CHECK(same(parseCopy(other), c), "the case of the switch changed \"%s\"", text.c_str());
        }
        if (text[at] != '/' && text[at] != '-') {
            const std::string rest = text.substr(at);
            FUZZ_CHECK(same(parseCopy("/" + rest), c) && same(parseCopy("-" + rest), c),
                       "a / or - before \"%s\" changed it", rest.c_str());
        }
    }

    // A preview's window: the decimal number after the switch, after one
    // colon or blanks, with nothing but blanks after it.
    if (c.mode == SaverMode::Preview) {
        size_t p = text.find_first_not_of(" \t");
        if (text[p] == '/' || text[p] == '-') ++p;
        std::string rest = text.substr(p + 1);
        if (!rest.empty() && rest[0] == ':') rest.erase(0, 1);
        const size_t first = rest.find_first_not_of(" \t");
        const size_t last = rest.find_last_not_of(" \t");
        const std::string number = first == std::string::npos ? "" : rest.substr(first, last - first + 1);
        bool digits = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
        unsigned long long value = 0;
        for (char ch : number) {
            if (!digits) break;
            const unsigned digit = static_cast<unsigned>(ch - '0');
            if (value > (UINTPTR_MAX - digit) / 10) digits = false;
            else value = value * 10 + digit;
        }
        FUZZ_CHECK(c.valid == digits && (!digits || c.window == value), "preview \"%s\": valid %d, window %llu",
                   text.c_str(), c.valid, static_cast<unsigned long long>(c.window));
    }

    // A preview's handle, written out, is read back.
    if (c.mode == SaverMode::Preview && c.valid) {
        const std::string again = "/p " + std::to_string(c.window);
        const SaverCommand d = parseCopy(again);
        FUZZ_CHECK(d.mode == SaverMode::Preview && d.valid && d.window == c.window, "\"%s\" does not read back",
                   again.c_str());
        const SaverCommand e = parseCopy("/p:" + std::to_string(c.window));
        FUZZ_CHECK(e.valid && e.window == c.window, "the colon form does not read back");
    }
    return 0;
}

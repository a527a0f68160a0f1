/*
 * Turns the argument list and the value of XSCREENSAVER_WINDOW into one Invocation. Each option is
 * split into a name and an optional value, the loop records what it asks for, and the checks after
 * the loop settle conflicts and the target. The first error ends the parsing and comes back as an
 * Invocation with ok false and a message, so a caller must look at ok before using the rest.
 */
#include "platform/x11/invocation.h"

#include <cstring>

const char kUsage[] =
    "usage: vexo32 [-root | -window-id ID] [-display NAME]\n"
    "       vexo32 --show\n"
    "       vexo32 --set NAME=VALUE...\n"
    "       vexo32 --fine-tune\n"
    "Shows the time as blocks. Without -root or -window-id it opens a window of\n"
    "its own, which a key press or its close button ends.\n";

namespace {

// The option's name without its dashes: "-root" and "--root" are "root";
// "--window-id=5" is "window-id" with the value "5".
bool optionName(const char* arg, std::string& name, std::string& value, bool& hasValue) {
    if (arg[0] != '-') return false;
    const char* p = arg + 1;
    if (*p == '-') ++p;
    // A bare "-" or "--" is no option, so the caller reports it as an unexpected argument.
    if (*p == '\0') return false;
    const char* eq = std::strchr(p, '=');
    hasValue = eq != nullptr;
    name = hasValue ? std::string(p, static_cast<size_t>(eq - p)) : std::string(p);
    value = hasValue ? std::string(eq + 1) : std::string();
    return true;
}

Invocation failure(const std::string& error) {
    Invocation inv;
    inv.ok = false;
    inv.error = error;
    return inv;
}

}  // namespace

// id is written only at the end, so on failure the caller's value stays as it was. "0x2a" selects
// base 16 and gives 2 * 16 + 10 = 42.
bool parseWindowId(const char* text, unsigned long& id) {
    if (text == nullptr || *text == '\0') return false;
    const char* p = text;
    unsigned base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
        if (*p == '\0') return false;
    }
    unsigned long value = 0;
    for (; *p != '\0'; ++p) {
        unsigned digit;
        if (*p >= '0' && *p <= '9') {
            digit = static_cast<unsigned>(*p - '0');
        } else if (base == 16 && *p >= 'a' && *p <= 'f') {
            digit = static_cast<unsigned>(*p - 'a' + 10);
        } else if (base == 16 && *p >= 'A' && *p <= 'F') {
            digit = static_cast<unsigned>(*p - 'A' + 10);
        } else {
            return false;
        }
        if (digit >= base) return false;
        value = value * base + digit;
        if (value > 0x1FFFFFFFul) return false;
    }
    if (value == 0) return false;
    id = value;
    return true;
}

Invocation parseInvocation(int argc, const char* const* argv, const char* saverWindow) {
    Invocation inv;
    bool root = false;
    bool haveWindow = false;
    for (int i = 1; i < argc; ++i) {
        std::string name, value;
        bool hasValue = false;
        if (!optionName(argv[i], name, value, hasValue)) return failure(std::string("unexpected argument '") + argv[i] + "'");
        // The value is what follows the equals sign, or else the next argument, which is consumed
        // by moving i on, even if it starts with a dash: "-display -root" names a display "-root".
        const auto takeValue = [&](std::string& out) {
            if (hasValue) {
                out = value;
                return true;
            }
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (name == "root" && !hasValue) {
            root = true;
        } else if (name == "window-id") {
            std::string id;
            if (!takeValue(id)) return failure("-window-id needs a window id");
            if (!parseWindowId(id.c_str(), inv.window)) return failure("'" + id + "' is not a window id");
            haveWindow = true;
        } else if (name == "display") {
            if (!takeValue(inv.display)) return failure("-display needs a display name");
        } else if (name == "show" && !hasValue) {
            inv.action = Action::Show;
        } else if (name == "set" && !hasValue) {
            inv.action = Action::Set;
            // Takes all the remaining arguments unparsed and leaves i at argc, which ends the
            // outer loop too; other options therefore have to come before --set.
            for (++i; i < argc; ++i) inv.assignments.push_back(argv[i]);
            if (inv.assignments.empty()) return failure("--set needs at least one NAME=VALUE");
        } else if (name == "fine-tune" && !hasValue) {
            inv.action = Action::FineTune;
        } else if ((name == "help" || name == "h") && !hasValue) {
            inv.action = Action::Help;
        } else {
            // "--show=1" ends here too, as the options that take no value match only without one.
            return failure(std::string("unknown option '") + argv[i] + "'");
        }
    }
    if (root && haveWindow) return failure("-root and -window-id exclude each other");
    // Help skips the checks below, but only once the whole line has parsed: an unknown option next
    // to --help still fails.
    if (inv.action == Action::Help) return inv;
    if (inv.action != Action::Run) {
        if (root || haveWindow)
            return failure("--show, --set and --fine-tune draw nothing: no -root or -window-id with them");
        return inv;
    }
    // Returns before saverWindow is looked at, so an explicit window id works even when the
    // variable holds something unusable.
    if (haveWindow) {
        inv.target = Target::Preview;
        return inv;
    }
    unsigned long named = 0;
    const bool haveNamed = saverWindow != nullptr && *saverWindow != '\0';
    if (haveNamed && !parseWindowId(saverWindow, named))
        return failure(std::string("XSCREENSAVER_WINDOW holds '") + saverWindow + "', which is not a window id");
    if (root || haveNamed) {
        inv.target = Target::Screen;
        inv.window = named;
    }
    return inv;
}

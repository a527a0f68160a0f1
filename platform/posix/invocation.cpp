/*
 * Turns the command line and the values of two environment variables into one Invocation, and
 * writes the help text. Each argument is split into name and value, then looked up among the
 * saver's own options and after them among the core's settings. The loop only records what was
 * asked; the rules on which options go together and which target wins are applied after it, so
 * that they hold in whatever order the options come. The first error ends the parsing and comes
 * back as an Invocation that is not ok.
 */
#include "platform/posix/invocation.h"

#include <cstdio>
#include <cstring>

#include "core/ascii.h"
#include "core/saver/geometry.h"
#include "core/saver/saver_window.h"
#include "core/settings/settings.h"

namespace {

// What an option does, not how it is spelt: several names in the table may share a value, as
// "help" and "h" do.
enum class Option {
    Root,
    Window,
    FullScreen,
    WindowId,
    Display,
    Geometry,
    Delay,
    Ignored,  // -install, -visual V, -mono, -fps, -no-fps
    Show,
    Set,
    Replace,
    FineTune,
    AddToXscreensaver,
    Help,
    Version,
    Wayland,
    Output,
};

// The value text has two uses: null or not tells whether the option takes a value, and the words
// complete the error message, as in "-window-id needs a window id".
struct OptionEntry {
    const char* name;  // without its dashes
    Option option;
    const char* value;  // what it takes after it, null for nothing
};

// The options of the saver itself; the settings' own follow from the
// core's table of the settings.
constexpr OptionEntry kOptions[] = {
    {"root", Option::Root, nullptr},
    {"window", Option::Window, nullptr},
    {"fullscreen", Option::FullScreen, nullptr},
    {"wayland", Option::Wayland, nullptr},
    {"output", Option::Output, "an output's name"},
    {"window-id", Option::WindowId, "a window id"},
    {"display", Option::Display, "a display name"},
    {"geometry", Option::Geometry, "a geometry WIDTHxHEIGHT+X+Y"},
    {"delay", Option::Delay, "a number of microseconds"},
    {"install", Option::Ignored, nullptr},
    {"mono", Option::Ignored, nullptr},
    {"fps", Option::Ignored, nullptr},
    {"no-fps", Option::Ignored, nullptr},
    {"visual", Option::Ignored, "a visual"},
    {"show", Option::Show, nullptr},
    {"set", Option::Set, nullptr},
    {"replace", Option::Replace, nullptr},
    {"fine-tune", Option::FineTune, nullptr},
    {"add-to-xscreensaver", Option::AddToXscreensaver, nullptr},
    {"help", Option::Help, nullptr},
    {"h", Option::Help, nullptr},
    {"version", Option::Version, nullptr},
};

// Matches the case of the letters exactly. A null result is no error yet: the caller then tries
// the settings' names.
const OptionEntry* optionNamed(const std::string& name) {
    for (const OptionEntry& o : kOptions)
        if (name == o.name) return &o;
    return nullptr;
}

// The option's name without its dashes: "-root" and "--root" are "root";
// "--window-id=5" is "window-id" with the value "5".
bool optionName(const char* arg, std::string& name, std::string& value, bool& hasValue) {
    if (arg[0] != '-') return false;
    const char* p = arg + 1;
    // One more dash at most is dropped: "---root" gives the name "-root". A lone "-" or "--" has
    // no name and is refused below.
    if (*p == '-') ++p;
    if (*p == '\0') return false;
    // The first equals sign divides: "--display=a=b" has the value "a=b". "--output=" has an empty
    // value, and hasValue tells it from "--output", whose value is the next argument.
    const char* eq = std::strchr(p, '=');
    hasValue = eq != nullptr;
    name = hasValue ? std::string(p, static_cast<size_t>(eq - p)) : std::string(p);
    value = hasValue ? std::string(eq + 1) : std::string();
    return true;
}

// Starts from a fresh Invocation, so that nothing parsed before the error reaches the caller.
Invocation failure(const std::string& error) {
    Invocation inv;
    inv.ok = false;
    inv.error = error;
    return inv;
}

// A whole number of at least 0, as -delay takes it.
bool isCount(const std::string& text) {
    // Only the form is tested, the number is not converted. Nine digits pass, as 999999999;
    // 1000000000 does not.
    if (text.empty() || text.size() > 9) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// Gives a setting's name the form that messages and the help show, as xSize becomes "xsize".
std::string lowerName(const char* name) {
    std::string out;
    for (const char* p = name; *p != '\0'; ++p) out += lowerAscii(*p);
    return out;
}

}  // namespace

// Leaves id as it was when the text is refused, and reads the text to its end: a blank or letter
// after the number makes it invalid.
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
        const int digit = hexDigitValue(*p);
        // The digit reader knows hexadecimal digits, so the base must be compared too: in "12a"
        // the a is 10, which a decimal number refuses.
        if (digit < 0 || static_cast<unsigned>(digit) >= base) return false;
        value = value * base + static_cast<unsigned>(digit);
        // Tested after each digit: 0x1FFFFFFF is the largest id that passes, 0x20000000 is
        // refused.
        if (value > 0x1FFFFFFFul) return false;
    }
    // Zero must not pass as an id, since a window of 0 in an Invocation means that none was named.
    if (value == 0) return false;
    id = value;
    return true;
}

Invocation parseInvocation(int argc, const char* const* argv, const char* saverWindow, const char* waylandDisplay) {
    Invocation inv;
    Target chosen = Target::OwnWindow;  // the last of -root, -window, --fullscreen and --wayland
    // Tells an explicit -window from the default, which has the same target: only the default
    // gives way to the window of XSCREENSAVER_WINDOW.
    bool haveChoice = false;
    // Kept apart from chosen, so that a later -root or --fullscreen cannot undo -window-id.
    bool haveWindow = false;
    bool x11Named = false;  // -root, -window, -window-id, -display or -geometry
    bool drawingNamed = false;  // an option that only a run of the saver takes
    for (int i = 1; i < argc; ++i) {
        std::string name, value;
        bool hasValue = false;
        if (!optionName(argv[i], name, value, hasValue))
            return failure("unexpected argument '" + echoedText(argv[i]) + "'");
        // Takes the value after the equals sign, or else the next argument, moving the loop's i
        // past it. That argument may start with a dash, which "-geometry -5-5" needs; so "-display
        // -root" names a display "-root".
        const auto takeValue = [&](std::string& out) {
            if (hasValue) {
                out = value;
                return true;
            }
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        // The saver's own options come first: a setting of the same name would not be reached.
        const OptionEntry* entry = optionNamed(name);
        if (entry == nullptr) {
            const SettingField* field = settingOptionNamed(name);
            if (field == nullptr) return failure("unknown option '" + echoedText(argv[i]) + "'");
            std::string text;
            if (!takeValue(text)) return failure("--" + lowerName(field->name) + " needs a value");
            // This number hides the string of the same name above, which takeValue still refers
            // to; the text has to be taken before this point.
            int32_t value = 0;
            std::string error;
            if (!parseSettingValue(*field, text, value, error)) return failure(error);
            // The field is stored as its index in kSettingFields, so it must point into that
            // table. A setting given twice is kept twice, in order.
            inv.settings.push_back(SettingChange{static_cast<int>(field - kSettingFields), value});
            drawingNamed = true;
            continue;
        }
        // Holds for the ignored options too: "-mono=1" is an error, not passed over.
        if (entry->value == nullptr && hasValue)
            return failure("'" + echoedText(argv[i]) + "': -" + entry->name + " takes no value");
        std::string text;
        if (entry->value != nullptr && !takeValue(text))
            return failure(std::string("-") + entry->name + " needs " + entry->value);
        switch (entry->option) {
            case Option::Root:
                chosen = Target::Screen;
                haveChoice = drawingNamed = x11Named = true;
                break;
            case Option::Window:
                chosen = Target::OwnWindow;
                haveChoice = drawingNamed = x11Named = true;
                break;
            // x11Named is left alone here, as is any earlier X11 option: "-root --wayland" still
            // ends as Wayland, because the last choice counts.
            case Option::Wayland:
                chosen = Target::Wayland;
                haveChoice = drawingNamed = true;
                break;
            // Does not choose Wayland by itself. Whether the name fits the target is known only
            // after the loop, when WAYLAND_DISPLAY has been considered.
            case Option::Output:
                inv.output = text;
                drawingNamed = true;
                break;
            case Option::FullScreen:
                chosen = Target::FullScreen;
                haveChoice = drawingNamed = true;
                break;
            case Option::WindowId:
                // A second -window-id replaces the first.
                if (!parseWindowId(text.c_str(), inv.window))
                    return failure("'" + echoedText(text) + "' is not a window id");
                haveWindow = drawingNamed = x11Named = true;
                break;
            // Not counted as a drawing option, so "--show -display :0" is accepted, while "--show
            // -geometry +0+0" is refused.
            case Option::Display:
                inv.display = text;
                x11Named = true;
                break;
            case Option::Geometry:
                // A later -geometry replaces the earlier one whole: after "300x200" and then
                // "+5+5" no size is left.
                if (!parseGeometry(text, inv.place))
                    return failure("'" + echoedText(text) + "' is not a geometry WIDTHxHEIGHT+X+Y");
                drawingNamed = x11Named = true;
                break;
            case Option::Delay:
                // The number is checked and then dropped, so that a wrong one is still reported.
                if (!isCount(text))
                    return failure("-delay takes a number of microseconds, not '" + echoedText(text) + "'");
                break;
            case Option::Ignored:
                break;
            case Option::Show:
                // Of several actions the last counts, except that --set takes the rest of the
                // line.
                inv.action = Action::Show;
                break;
            case Option::Set:
                inv.action = Action::Set;
                // Uses up all remaining arguments, which also ends the outer loop. Everything but
                // the replace option is taken as an assignment, unparsed: in "--set Fine=1 --show"
                // the second assignment is "--show".
                for (++i; i < argc; ++i) {
                    const std::string a = argv[i];
                    if (a == "--replace" || a == "-replace") {
                        inv.replace = true;
                    } else {
                        inv.assignments.push_back(a);
                    }
                }
                // Reached with "--set --replace" alone as well, since the replace option is no
                // assignment.
                if (inv.assignments.empty()) return failure("--set needs at least one NAME=VALUE");
                break;
            case Option::Replace:
                // Only recorded here, as --set may still follow; the check after the loop refuses
                // it without --set.
                inv.replace = true;
                break;
            case Option::FineTune:
                inv.action = Action::FineTune;
                break;
            case Option::AddToXscreensaver:
                inv.action = Action::AddToXscreensaver;
                break;
            case Option::Help:
                inv.action = Action::Help;
                break;
            case Option::Version:
                inv.action = Action::Version;
                break;
        }
    }
    // Ahead of the checks on combinations, so that "--help --replace" prints the help. An argument
    // that the loop refused has already returned an error.
    if (inv.action == Action::Help || inv.action == Action::Version) return inv;
    if (inv.replace && inv.action != Action::Set) return failure("--replace goes with --set only");
    if (inv.action != Action::Run) {
        if (drawingNamed)
            return failure(
                "--show, --set, --fine-tune and --add-to-xscreensaver draw nothing: no window, geometry or setting "
                "options with them");
        return inv;
    }
    // Decided before the environment is looked at: XSCREENSAVER_WINDOW is not parsed here, so a
    // wrong value in it does not stop a preview.
    if (haveWindow) {
        inv.target = Target::Preview;
        return inv;
    }
    // Stays 0 where XSCREENSAVER_WINDOW is unset or empty, which for Target::Screen stands for the
    // virtual root or the root.
    unsigned long named = 0;
    const bool haveNamed = saverWindow != nullptr && *saverWindow != '\0';
    // On a Wayland session the saver covers its outputs, unless the
    // command line or the daemon's window asks for an X11 window.
    const bool onWayland = waylandDisplay != nullptr && *waylandDisplay != '\0' && !x11Named && !haveNamed;
    // With "-root --fullscreen" the target stays FullScreen even where WAYLAND_DISPLAY is set,
    // because -root has set x11Named.
    if (onWayland && (!haveChoice || chosen == Target::FullScreen)) chosen = Target::Wayland;
    // Must follow the line above: --output alone is right where WAYLAND_DISPLAY has just made the
    // target Wayland, and an error elsewhere. An empty name counts as not given.
    if (!inv.output.empty() && chosen != Target::Wayland)
        return failure("--output names a Wayland output: it goes with --wayland only");
    if (chosen == Target::Wayland) {
        inv.target = chosen;
        return inv;
    }
    // An explicit -window or --fullscreen wins over XSCREENSAVER_WINDOW, whose text is then not
    // parsed.
    if (haveChoice && chosen != Target::Screen) {
        inv.target = chosen;
        return inv;
    }
    // A value that is no window id is an error rather than a reason to draw on the root window
    // instead.
    if (haveNamed && !parseWindowId(saverWindow, named))
        return failure("XSCREENSAVER_WINDOW holds '" + echoedText(saverWindow) + "', which is not a window id");
    // A choice that gets this far is -root. With neither a choice nor a named window, the default
    // target, a window of its own, stands.
    if (haveChoice || haveNamed) {
        inv.target = Target::Screen;
        inv.window = named;
    }
    return inv;
}

// Joins fixed text with lines made from the core's table and constants, so that a change to a
// setting's range or default shows here without an edit.
std::string usageText() {
    std::string text =
        "usage: vexo32 [-root | -window | --fullscreen | -window-id ID] [-display NAME]\n"
        "              [-geometry WxH+X+Y] [--SETTING VALUE]...\n"
        "       vexo32 --wayland [--output NAME] [--SETTING VALUE]...\n"
        "       vexo32 --show\n"
        "       vexo32 --set [--replace] NAME=VALUE...\n"
        "       vexo32 --fine-tune\n"
        "       vexo32 --add-to-xscreensaver\n"
        "       vexo32 --help | --version\n"
        "Shows the time as blocks. Without -root or -window-id it opens a window of\n"
        "its own, which a key press or its close button ends (-geometry places it).\n"
        "--fullscreen asks the window manager for the full screen, hides the pointer\n"
        "and ends on a key, a mouse button or a movement of the mouse by more than\n"
        "4 pixels. -window-id wins over -root, as in xscreensaver's preview.\n"
        "--wayland covers every output of a Wayland compositor with black and shows\n"
        "the clock on one (--output names it), ending as --fullscreen does. Where\n"
        "WAYLAND_DISPLAY is set, it is chosen in place of a window of its own or\n"
        "--fullscreen, unless -root, -window, -window-id, -display, -geometry or the\n"
        "daemon's XSCREENSAVER_WINDOW asks for X11.\n"
        "\n"
        "Settings for this run, in place of the stored ones, which stay as they are\n"
        "(--show prints those, --set changes them):\n";
    // Shared by the formatted pieces below. snprintf cuts a piece at 511 characters without
    // notice, which matters most for the long paragraph on the ranges.
    char line[512];
    for (const SettingField& f : kSettingFields) {
        if (!f.drawn) continue;
        const std::string option = "--" + lowerName(f.name) + (f.kind == SettingKind::Colour ? " C" : " N");
        char range[48] = "";
        SettingRange r = {};
        const int32_t fallback = settingValue(defaultSettings, f);
        // Success means a numeric range, worked out for the default settings on the typical
        // screen. Without one, a setting is either a switch or, in the last branch, taken as a
        // colour.
        if (settingRange(f, defaultSettings, kTypicalScreenWidth, kTypicalScreenHeight, r)) {
            std::snprintf(range, sizeof range, "%d ... %d, default %d", static_cast<int>(r.low),
                          static_cast<int>(r.high), static_cast<int>(fallback));
        } else if (f.kind == SettingKind::Switch) {
            std::snprintf(range, sizeof range, "0 or 1, default %d", static_cast<int>(fallback));
        } else {
            const uint32_t c = static_cast<uint32_t>(fallback);
            // Red is in the lowest byte of the stored value, so the bytes are printed from low to
            // high: 0x000080FF shows as #ff8000.
            std::snprintf(range, sizeof range, "default #%02x%02x%02x", c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
        }
        // The widths only pad: a longer option or meaning pushes the rest of its line to the right
        // and is not cut.
        std::snprintf(line, sizeof line, "  %-14s %-38s %s\n", option.c_str(), f.meaning, range);
        text += line;
    }
    std::snprintf(line, sizeof line,
                  "The ranges are those of a %d x %d screen with the blocks at their\n"
                  "default size; every value is fitted to the screen that the saver runs on.\n"
                  "The limits depend on each other, as the whole layout must fit the screen:\n"
                  "a wide gap leaves room only for narrow blocks and narrower other gaps.\n"
                  "--set says each value it changed to fit, as it was and as it is.\n"
                  "A colour C is #RRGGBB, #RGB, an X colour name (red, \"dark slate gray\")\n"
                  "or 0x00BBGGRR as stored.\n",
                  static_cast<int>(kTypicalScreenWidth), static_cast<int>(kTypicalScreenHeight));
    text += line;
    text +=
        "\n"
        "--set takes these settings too (NAME=VALUE, names in any case), which are\n"
        "not options for a run:\n"
        "  Fine N         fine tuning off (0) or on (1); only with --set\n"
        "  Tune D         the clock's drift in seconds per day, with up to two\n"
        "                 decimals (1.50, -0.25); only with --set\n"
        "--show prints them all, and Last, Rest and Sum, the state of fine tuning,\n"
        "then, after \"# \", where they came from. --set does not write over a file\n"
        "that is no settings file; --set --replace puts a new one in its place.\n"
        "The settings are kept per user in ~/.config/vexo32/user.reg (under\n"
        "$XDG_CONFIG_HOME where that is set) and machine-wide, for Fine, Tune, Last,\n"
        "Rest and Sum, in /var/lib/vexo32/machine.reg, which only root may change.\n";
    std::snprintf(line, sizeof line,
                  "\n"
                  "Taken as xscreensaver's savers take them, and without effect here:\n"
                  "  -install -visual V -mono -fps -no-fps\n"
                  "  -delay N   the blocks move every %u ms, whatever the delay\n",
                  static_cast<unsigned>(kSaverTickMs));
    text += line;
    text +=
        "\n"
        "\n"
        "--add-to-xscreensaver adds Vexo32 to your list of savers in ~/.xscreensaver,\n"
        "which xscreensaver and xscreensaver-settings read (made from the system's\n"
        "list where it is missing); it changes nothing where Vexo32 is listed.\n"
        "\n"
        "--help prints this, --version prints the version.\n";
    return text;
}

namespace {

// Reads digits at p into value, at most limit; false for none or more.
bool readNumber(const char*& p, long limit, long& value) {
    // On success p stands behind the last digit. After a number beyond the limit it stands inside
    // it, so callers must give up then.
    if (*p < '0' || *p > '9') return false;
    value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p++ - '0');
        // Tested at each digit, so value cannot overflow however long the number: with a limit of
        // 32767 it stays below 327680.
        if (value > limit) return false;
    }
    return true;
}

// An offset after its sign: +N counts from the left or top, -N from the
// right or bottom edge (-0 too).
bool readOffset(const char*& p, int& offset, bool& negative) {
    if (*p != '+' && *p != '-') return false;
    // The sign is handed out separately because the offset cannot carry it for 0: "+0" and "-0"
    // both give 0 but mean opposite edges.
    negative = *p++ == '-';
    long value = 0;
    // The limits differ by one, as in a signed 16-bit number: -32768 passes, +32768 does not.
    if (!readNumber(p, negative ? 32768 : 32767, value)) return false;
    offset = static_cast<int>(negative ? -value : value);
    return true;
}

}  // namespace

// Fills a local copy and hands it over at the end, so that place is unchanged when the text is
// refused. For example, "300x200-0+10" gives width 300, height 200, x 0 from the right edge and y
// 10 from the top, with mask 0x1F.
bool parseGeometry(const std::string& text, WindowPlace& place) {
    WindowPlace p;
    const char* s = text.c_str();
    if (*s == '=') ++s;
    long number = 0;
    // Each part of the size may stand alone: "300" gives only a width, "x200" only a height, and
    // the mask records which.
    if (*s >= '0' && *s <= '9') {
        if (!readNumber(s, 32767, number) || number == 0) return false;
        p.width = static_cast<unsigned>(number);
        p.mask |= kPlaceWidth;
    }
    if (*s == 'x' || *s == 'X') {
        ++s;
        if (!readNumber(s, 32767, number) || number == 0) return false;
        p.height = static_cast<unsigned>(number);
        p.mask |= kPlaceHeight;
    }
    if (*s == '+' || *s == '-') {
        bool negative = false;
        if (!readOffset(s, p.x, negative)) return false;
        p.mask |= kPlaceX | (negative ? kPlaceXNegative : 0);
        // A second offset is read only after a first, so a single one is x: "+5" leaves y unset.
        if (*s == '+' || *s == '-') {
            if (!readOffset(s, p.y, negative)) return false;
            p.mask |= kPlaceY | (negative ? kPlaceYNegative : 0);
        }
    }
    // Refuses text left over, such as a third offset, and text that gave no part at all: an empty
    // one or a lone "=".
    if (*s != '\0' || p.mask == 0) return false;
    place = p;
    return true;
}

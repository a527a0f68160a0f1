// The command line, in the conventions of xscreensaver's savers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix/invocation.h"
#include "platform/x11/wayland_route.h"

// After GoogleTest, whose names its macros would take: X11's own parser,
// which -geometry's is read against.
#include <X11/Xutil.h>

namespace {

// Builds a command line and parses it. The vector is taken by value, so the program name can be
// put in front without changing the caller's arguments. A null saverWindow or waylandDisplay
// stands for a variable that is not set. The array has no null pointer after its last argument, so
// a parser that reads past argc would leave the vector.
Invocation parse(std::vector<const char*> args, const char* saverWindow = nullptr,
                 const char* waylandDisplay = nullptr) {
    // The parser is given a full argv, whose first entry is the program's name; without it the
    // first real argument would sit in that place.
    args.insert(args.begin(), "vexo32");
    return parseInvocation(static_cast<int>(args.size()), args.data(), saverWindow, waylandDisplay);
}

// One command line with the environment it runs in and the run it must give.
struct Case {
    const char* what;
    std::vector<const char*> args;
    // XSCREENSAVER_WINDOW's text, or null when it is not set. An empty text must give the same as
    // null.
    const char* saverWindow;
    Action action;
    Target target;
    // The id the run draws in, or 0 when it uses none. Target::Screen comes with either: 0 for
    // -root alone, 0x1a00003 when the daemon's window is set as well.
    unsigned long window;
};

TEST(Invocation, PicksTheWindowAsXscreensaversSaversDo) {
    // The rows fix the precedence. A -window-id wins wherever it stands; among -root, -window and
    // --fullscreen the last counts; the daemon's window decides only when none of these is given,
    // though -root uses its id too. Commands that draw nothing do not judge the variable: --show
    // passes with "garbage" in it, while -root with a bad id is refused in RefusesWhatItCannotDo.
    const Case cases[] = {
        {"alone", {}, nullptr, Action::Run, Target::OwnWindow, 0},
        {"-root", {"-root"}, nullptr, Action::Run, Target::Screen, 0},
        {"--root, as the daemon passes it", {"--root"}, nullptr, Action::Run, Target::Screen, 0},
        {"--root with the daemon's window", {"--root"}, "0x1a00003", Action::Run, Target::Screen, 0x1a00003},
        {"the daemon's window alone", {}, "0x1a00003", Action::Run, Target::Screen, 0x1a00003},
        {"the daemon's window in decimal", {}, "27262979", Action::Run, Target::Screen, 27262979},
        {"an empty XSCREENSAVER_WINDOW", {}, "", Action::Run, Target::OwnWindow, 0},
        {"-window-id", {"-window-id", "0x400007"}, nullptr, Action::Run, Target::Preview, 0x400007},
        {"--window-id", {"--window-id", "4194311"}, nullptr, Action::Run, Target::Preview, 4194311},
        {"--window-id=", {"--window-id=0X40000A"}, nullptr, Action::Run, Target::Preview, 0x40000a},
        {"-window-id beats XSCREENSAVER_WINDOW",
         {"-window-id", "0x400007"},
         "0x1a00003",
         Action::Run,
         Target::Preview,
         0x400007},
        {"-display", {"-display", ":5", "-root"}, nullptr, Action::Run, Target::Screen, 0},
        {"--show", {"--show"}, "garbage", Action::Show, Target::OwnWindow, 0},
        {"--set", {"--set", "xSize=4", "Speed=9"}, nullptr, Action::Set, Target::OwnWindow, 0},
        {"--fine-tune", {"--fine-tune"}, "0x1a00003", Action::FineTune, Target::OwnWindow, 0},
        {"--add-to-xscreensaver", {"--add-to-xscreensaver"}, "0x1a00003", Action::AddToXscreensaver,
         Target::OwnWindow, 0},
        {"--help", {"--help"}, nullptr, Action::Help, Target::OwnWindow, 0},
        {"-h", {"-h"}, nullptr, Action::Help, Target::OwnWindow, 0},
        // As xscreensaver's settings tool previews: the window id appended
        // to a command that holds --root wins.
        {"--root, then --window-id",
         {"--root", "--speed", "40", "--window-id", "0x400007"},
         nullptr,
         Action::Run,
         Target::Preview,
         0x400007},
        {"-window-id, then -root",
         {"-window-id", "0x400007", "-root"},
         "0x1a00003",
         Action::Run,
         Target::Preview,
         0x400007},
        {"--fullscreen", {"--fullscreen"}, nullptr, Action::Run, Target::FullScreen, 0},
        {"--fullscreen under the daemon's window", {"--fullscreen"}, "0x1a00003", Action::Run, Target::FullScreen, 0},
        {"-window under the daemon's window", {"-window"}, "0x1a00003", Action::Run, Target::OwnWindow, 0},
        {"-root, then -window: the last counts", {"-root", "-window"}, nullptr, Action::Run, Target::OwnWindow, 0},
        {"--fullscreen, then -root", {"--fullscreen", "-root"}, nullptr, Action::Run, Target::Screen, 0},
        {"--fullscreen and -window-id", {"--fullscreen", "-window-id", "9"}, nullptr, Action::Run, Target::Preview, 9},
        {"the common options of the stock savers",
         {"-root", "-install", "-visual", "default", "-mono", "-fps", "-no-fps", "-delay", "20000", "--visual=best"},
         nullptr,
         Action::Run,
         Target::Screen,
         0},
        {"-geometry", {"-geometry", "640x480+10+20"}, nullptr, Action::Run, Target::OwnWindow, 0},
        {"--show with -display", {"--show", "-display", ":3"}, nullptr, Action::Show, Target::OwnWindow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Invocation inv = parse(c.args, c.saverWindow);
        // A refused row ends the test here, since the fields of a failed parse say nothing about
        // the choice of window.
        ASSERT_TRUE(inv.ok) << c.what << ": " << inv.error;
        EXPECT_EQ(inv.action, c.action);
        EXPECT_EQ(inv.target, c.target);
        EXPECT_EQ(inv.window, c.window);
    }
    // An option's value may be the next argument or follow an equals sign; both forms must give
    // the same text.
    EXPECT_EQ(parse({"-display", ":5"}).display, ":5");
    EXPECT_EQ(parse({"--display=:7"}).display, ":7");
    // The assignments are kept as they were typed and in their order; this parse does not split
    // them into name and value.
    EXPECT_EQ(parse({"--set", "xSize=4", "Speed=9"}).assignments, (std::vector<std::string>{"xSize=4", "Speed=9"}));
    // --replace, before --set or among its assignments, goes with it alone.
    const struct {
        std::vector<const char*> args;
        // Whether the flag must be set. Each row must still give the single assignment Speed=9, so
        // the flag may not end up in the list even when it stands after --set.
        bool replace;
    } replacing[] = {
        {{"--set", "Speed=9"}, false},
        {{"--replace", "--set", "Speed=9"}, true},
        {{"--set", "--replace", "Speed=9"}, true},
        {{"--set", "Speed=9", "-replace"}, true},
    };
    for (const auto& c : replacing) {
        const Invocation inv = parse(c.args);
        ASSERT_TRUE(inv.ok) << inv.error;
        EXPECT_EQ(inv.replace, c.replace);
        EXPECT_EQ(inv.assignments, std::vector<std::string>{"Speed=9"});
    }
    for (const std::vector<const char*>& args :
         {std::vector<const char*>{"--replace"}, std::vector<const char*>{"--show", "--replace"},
          std::vector<const char*>{"--replace", "-root"}}) {
        const Invocation inv = parse(args);
        EXPECT_FALSE(inv.ok);
        // The whole message is compared, not a part of it, so --replace with -root must be refused
        // for the --replace and not for some other clash.
        EXPECT_EQ(inv.error, "--replace goes with --set only");
    }
    const WindowPlace place = parse({"-geometry", "640x480-10+20"}).place;
    // Comparing the whole mask also shows what is absent: -10 sets the negative bit for x, while
    // +20 sets no such bit for y. The sign needs a bit of its own because -0 and +0 are the same
    // number but name opposite edges of the screen.
    EXPECT_EQ(place.mask, kPlaceWidth | kPlaceHeight | kPlaceX | kPlaceY | kPlaceXNegative);
    EXPECT_EQ(place.width, 640u);
    EXPECT_EQ(place.height, 480u);
    EXPECT_EQ(place.x, -10);
    EXPECT_EQ(place.y, 20);
    // With no offsets in the text the position bits stay clear, so x and y hold nothing that was
    // asked for.
    EXPECT_EQ(parse({"--geometry=300x200"}).place.mask, kPlaceWidth | kPlaceHeight);
}

// Each setting that shapes the picture is an option of its own, named as
// the setting in any case, its value checked as --set checks it; an
// out-of-range number passes, for normalising to bring it into range.
TEST(Invocation, TakesTheSettingsForThisRun) {
    // A value may begin with a dash: -11 after -gravity is its number, not another option. The
    // colour #ff8000 has red ff, green 80 and blue 00, and is stored as 0x00BBGGRR, which gives
    // 0x0080ff; the form 0x000100 is already in that order and is taken as it stands.
    const Invocation inv = parse({"--root", "--speed", "40", "--xSize=30", "-gravity", "-11", "--dorect", "1",
                                  "--color", "#ff8000", "--YSPACE5", "9999", "--color=0x000100"});
    ASSERT_TRUE(inv.ok) << inv.error;
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"Speed", 40},       {"xSize", 30},     {"Gravity", -11},    {"doRect", 1},
        {"Color", 0x0080ff}, {"ySpace5", 9999}, {"Color", 0x000100},
    };
    // The two colours stay two entries in the order of the command line, so the list has seven.
    // The length is checked first because the loop indexes both lists by it.
    ASSERT_EQ(inv.settings.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // The parsed entry holds an index into kSettingFields, not a name. Thus --YSPACE5 is found
        // in any case but reported with the table's spelling, ySpace5.
        EXPECT_EQ(kSettingFields[inv.settings[i].field].name, expected[i].first);
        EXPECT_EQ(inv.settings[i].value, expected[i].second) << expected[i].first;
    }
    // This walks the whole table, so a setting added later is covered too: its option must exist
    // exactly when its drawn flag is set. Fine, for one, is refused as an unknown option.
    for (const SettingField& f : kSettingFields) {
        SCOPED_TRACE(f.name);
        const std::string option = std::string("--") + f.name;
        // The value must suit the field, or a refusal could come from the value and not from the
        // option. The text 1 serves plain numbers and 0-or-1 switches alike; a colour gets its own
        // form.
        const Invocation one = parse({option.c_str(), f.kind == SettingKind::Colour ? "#000000" : "1"});
        EXPECT_EQ(one.ok, f.drawn) << one.error;
    }
}

TEST(Invocation, RefusesWhatItCannotDo) {
    // Some rows differ by little. An empty colour is a value that was given and is wrong, not a
    // missing one, and -delay takes -5 as its value and then refuses it. The window id 0x20000000
    // is the first one too large.
    const struct {
        std::vector<const char*> args;
        const char* saverWindow;
        // A part of the message that must appear in it, so the words around it can change without
        // breaking the row.
        const char* error;
    } cases[] = {
        {{"-window-id"}, nullptr, "needs a window id"},
        {{"-window-id", "0x"}, nullptr, "not a window id"},
        {{"-window-id", "12ab"}, nullptr, "not a window id"},
        {{"-window-id", "0"}, nullptr, "not a window id"},
        {{"-window-id", "0x20000000"}, nullptr, "not a window id"},
        {{"-root"}, "0xzz", "XSCREENSAVER_WINDOW holds '0xzz'"},
        {{}, "window", "not a window id"},
        {{"--set"}, nullptr, "at least one"},
        {{"--show", "-root"}, nullptr, "no window, geometry or setting options"},
        {{"--speed", "5", "--show"}, nullptr, "no window, geometry or setting options"},
        {{"--frames"}, nullptr, "unknown option '--frames'"},
        {{"--root=1"}, nullptr, "-root takes no value"},
        {{"--fps=1"}, nullptr, "-fps takes no value"},
        {{"-delay"}, nullptr, "-delay needs a number"},
        {{"-delay", "fast"}, nullptr, "-delay takes a number"},
        {{"-delay", "-5"}, nullptr, "-delay takes a number"},
        {{"-visual"}, nullptr, "-visual needs a visual"},
        {{"-geometry", "big"}, nullptr, "not a geometry"},
        {{"-geometry", "0x10"}, nullptr, "not a geometry"},
        {{"--speed"}, nullptr, "--speed needs a value"},
        {{"--speed", "fast"}, nullptr, "Speed takes a whole number, not 'fast'"},
        {{"--speed", "99999999999"}, nullptr, "Speed takes a whole number"},
        {{"--dorect", "2"}, nullptr, "doRect takes 0 or 1"},
        {{"--color", "#purple"}, nullptr, "Color takes #RRGGBB, #RGB, a colour name or 0x00BBGGRR"},
        {{"--color", ""}, nullptr, "Color takes"},
        {{"--fine", "1"}, nullptr, "unknown option '--fine'"},
        {{"--tune", "1.5"}, nullptr, "unknown option '--tune'"},
        {{"--last", "5"}, nullptr, "unknown option '--last'"},
        {{"--show", "--speed", "5"}, nullptr, "no window, geometry or setting options"},
        {{"--fine-tune", "-window-id", "5"}, nullptr, "--add-to-xscreensaver draw nothing"},
        {{"--add-to-xscreensaver", "--root"}, nullptr, "no window, geometry or setting options"},
        {{"--add-to-xscreensaver=yes"}, nullptr, "-add-to-xscreensaver takes no value"},
        {{"--fine-tune=1"}, nullptr, "-fine-tune takes no value"},
        {{"stray"}, nullptr, "unexpected argument 'stray'"},
        {{"-display"}, nullptr, "needs a display name"},
    };
    for (const auto& c : cases) {
        const Invocation inv = parse(c.args, c.saverWindow);
        EXPECT_FALSE(inv.ok) << c.error;
        // A refusal must leave no settings behind, even those read before the fault: --speed 5
        // --show has taken a good Speed by the time --show clashes with it.
        EXPECT_TRUE(inv.settings.empty()) << c.error;
        EXPECT_NE(inv.error.find(c.error), std::string::npos) << inv.error;
    }
}

// On a Wayland session (WAYLAND_DISPLAY set) the saver covers the outputs
// where no X11 window is asked for; --wayland asks for it anywhere.
TEST(Invocation, TakesTheWaylandRouteWhereNoX11WindowIsAsked) {
    // A Wayland session changes the outcome only where the X11 choice would be an own window or
    // --fullscreen. Naming a display or a geometry counts as asking for X11. Between -root and
    // --wayland the last one counts, but -window-id wins over --wayland too.
    const struct {
        const char* what;
        std::vector<const char*> args;
        const char* saverWindow;
        // WAYLAND_DISPLAY's text, or null when it is not set; an empty text counts as not set.
        const char* waylandDisplay;
        Target target;
    } cases[] = {
        {"alone on Wayland", {}, nullptr, "wayland-0", Target::Wayland},
        {"--fullscreen on Wayland", {"--fullscreen"}, nullptr, "wayland-0", Target::Wayland},
        {"settings for the run on Wayland", {"--speed", "40"}, nullptr, "wayland-1", Target::Wayland},
        {"an empty WAYLAND_DISPLAY", {}, nullptr, "", Target::OwnWindow},
        {"-root on Wayland", {"-root"}, nullptr, "wayland-0", Target::Screen},
        {"-window on Wayland", {"-window"}, nullptr, "wayland-0", Target::OwnWindow},
        {"-window-id on Wayland", {"-window-id", "0x400007"}, nullptr, "wayland-0", Target::Preview},
        {"-display on Wayland", {"-display", ":1"}, nullptr, "wayland-0", Target::OwnWindow},
        {"-geometry on Wayland", {"-geometry", "400x300"}, nullptr, "wayland-0", Target::OwnWindow},
        {"the daemon's window on Wayland", {}, "0x1a00003", "wayland-0", Target::Screen},
        {"--wayland without a session", {"--wayland"}, nullptr, nullptr, Target::Wayland},
        {"--wayland after -root", {"-root", "--wayland"}, nullptr, nullptr, Target::Wayland},
        {"-root after --wayland", {"--wayland", "-root"}, nullptr, "wayland-0", Target::Screen},
        {"--wayland and -window-id", {"--wayland", "-window-id", "9"}, nullptr, "wayland-0", Target::Preview},
        {"--wayland --output", {"--wayland", "--output", "DP-2"}, nullptr, nullptr, Target::Wayland},
        {"--output on Wayland", {"--output=HDMI-A-1"}, nullptr, "wayland-0", Target::Wayland},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Invocation inv = parse(c.args, c.saverWindow, c.waylandDisplay);
        ASSERT_TRUE(inv.ok) << inv.error;
        EXPECT_EQ(inv.target, c.target);
    }
    EXPECT_EQ(parse({"--wayland", "--output", "DP-2"}).output, "DP-2");
    // An output has no meaning on the X11 route, so the pair is refused and the name is not
    // silently dropped.
    const Invocation x11 = parse({"-root", "--output", "DP-2"});
    EXPECT_FALSE(x11.ok);
    EXPECT_NE(x11.error.find("--output names a Wayland output"), std::string::npos) << x11.error;
}

// vexo32-wayland is given vexo32's command line with --wayland after it,
// and reads from it the run that vexo32 read: the output and every
// setting for the run, on the Wayland route.
TEST(Invocation, HandsTheRunToTheWaylandSaver) {
    const struct {
        std::vector<const char*> args;
        const char* waylandDisplay;
    } cases[] = {
        {{"--wayland", "--speed", "40", "--color", "#ff8000", "--output", "DP-2", "--dorect", "1"}, nullptr},
        {{}, "wayland-0"},
        {{"--fullscreen", "--xsize=30", "--output=HDMI-A-1"}, "wayland-0"},
        {{"-root", "--ysize", "7", "--wayland"}, nullptr},
    };
    // Each line is parsed once as vexo32 sees it, turned into the arguments for the second
    // program, and parsed again; the two results must agree.
    for (const auto& c : cases) {
        std::vector<const char*> line = c.args;
        line.insert(line.begin(), "vexo32");
        // The parser is called directly, without the helper, because the same argv must also go to
        // waylandArguments.
        const Invocation asked = parseInvocation(static_cast<int>(line.size()), line.data(), nullptr, c.waylandDisplay);
        ASSERT_TRUE(asked.ok) << asked.error;
        // Only a line that takes the Wayland route is handed over, so a row that does not would
        // make the comparison below pointless.
        ASSERT_EQ(asked.target, Target::Wayland);
        const std::vector<std::string> handed = waylandArguments(static_cast<int>(line.size()), line.data());
        std::vector<const char*> again = {"vexo32-wayland"};
        // These pointers lead into the strings of handed, which must stay alive and unchanged
        // until the second parse is done.
        for (const std::string& a : handed) again.push_back(a.c_str());
        // The Wayland saver runs with WAYLAND_DISPLAY, without the daemon's window.
        const Invocation read = parseInvocation(static_cast<int>(again.size()), again.data(), nullptr, "wayland-0");
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.target, Target::Wayland);
        EXPECT_EQ(read.output, asked.output);
        ASSERT_EQ(read.settings.size(), asked.settings.size());
        for (size_t i = 0; i < read.settings.size(); ++i) {
            EXPECT_EQ(read.settings[i].field, asked.settings[i].field);
            EXPECT_EQ(read.settings[i].value, asked.settings[i].value);
        }
    }
}

// A refused argument of any length is repeated cut to 80 characters (an
// option's with its dashes).
TEST(Invocation, ALongArgumentIsEchoedCut) {
    // Both strings must outlive the table, which keeps only pointers to their text.
    const std::string junk(100000, 'q');
    const std::string option = "--" + junk;
    const struct {
        std::vector<const char*> args;
        const char* saverWindow;
    } cases[] = {
        {{"--speed", junk.c_str()}, nullptr},
        {{"--color", junk.c_str()}, nullptr},
        {{"-window-id", junk.c_str()}, nullptr},
        {{"-geometry", junk.c_str()}, nullptr},
        {{"-delay", junk.c_str()}, nullptr},
        {{option.c_str()}, nullptr},
        {{junk.c_str()}, nullptr},
        {{"-root"}, junk.c_str()},
    };
    for (const auto& c : cases) {
        const Invocation inv = parse(c.args, c.saverWindow);
        ASSERT_FALSE(inv.ok);
        // The 80 characters and the three bytes of the ellipsis leave at most 116 bytes for the
        // words around them. The failure text is cut as well, so that a broken limit does not
        // print 100000 letters.
        EXPECT_LT(inv.error.size(), 200u) << inv.error.substr(0, 300);
        // One search serves both kinds of row. An option is cut to two dashes and 78 letters, a
        // plain argument to 80 letters, and in both the last 78 before the ellipsis are q. The
        // bytes E2 80 A6 are the ellipsis in UTF-8.
        EXPECT_NE(inv.error.find(std::string(78, 'q') + "\xE2\x80\xA6"), std::string::npos) << inv.error.substr(0, 300);
    }
}

// -geometry reads as X11's own parser reads it, but for numbers beyond
// the protocol's 16 bits, which X11's takes and wraps, and a sign after
// the sign (+-5), which it takes too.
TEST(Invocation, GeometryReadsAsX11ReadsIt) {
    // Good and bad texts are mixed, since X11's parser itself says which is which. The row
    // 32767x32767+32767-32768 holds the largest numbers that are still taken.
    const char* same[] = {"640x480+10+20", "640x480-10+20", "=640x480-0-0", "300x200", "300X200", "640",
                          "x480",          "+5+7",          "-5-7",         "+0-0",    "32767x32767+32767-32768",
                          "640x",          "x",             "640x480+10",   "+",       "",
                          "0x10",          "10x0",          "640x480 ",     "big",     "=",
                          "640y480",       "6 40x480"};
    for (const char* text : same) {
        SCOPED_TRACE(text);
        int x = 0, y = 0;
        unsigned w = 0, h = 0;
        const int xMask = XParseGeometry(text, &x, &y, &w, &h);
        // X11's parser accepts a zero size, but parseGeometry must not: 0x10 sets the width bit
        // with a width of 0 and so counts as refused here. A text such as "big" sets no bit at
        // all.
        const bool xTakes = xMask != NoValue && !((xMask & WidthValue) != 0 && w == 0) &&
                            !((xMask & HeightValue) != 0 && h == 0);
        WindowPlace place;
        ASSERT_EQ(parseGeometry(text, place), xTakes);
        if (!xTakes) continue;
        // The masks are compared as plain numbers, so the kPlace bits must keep the values of
        // X11's own. For 640x480-0-0 the negative bits are all that tells it from +0+0.
        EXPECT_EQ(place.mask, xMask);
        // XParseGeometry writes only the values it finds, so each number is compared only when its
        // bit is set.
        if ((xMask & WidthValue) != 0) {
            EXPECT_EQ(place.width, w);
        }
        if ((xMask & HeightValue) != 0) {
            EXPECT_EQ(place.height, h);
        }
        if ((xMask & XValue) != 0) {
            EXPECT_EQ(place.x, x);
        }
        if ((xMask & YValue) != 0) {
            EXPECT_EQ(place.y, y);
        }
    }
    WindowPlace place;
    // Here the two parsers differ on purpose, so X11's is not asked. 32768 and -32769 are one step
    // beyond the 16-bit range, the long numbers do not fit 32 bits either, and the last text has
    // two signs.
    for (const char* text : {"32768x10", "10x99999999999", "+32768+0", "+0-32769", "7777777777777777777x1", "+-5+5"})
        EXPECT_FALSE(parseGeometry(text, place)) << text;
}

TEST(Invocation, WindowIdsAreHexOrDecimalWithinTwentyNineBits) {
    // The limit is 2 to the 29th less one, 536870911 or 0x1FFFFFFF, as X11 keeps the top three
    // bits of an id clear. The whole text must be a number: a trailing space or a letter that is
    // no hex digit refuses it.
    const struct {
        const char* text;
        bool ok;
        unsigned long id;
    } cases[] = {
        {"0x1", true, 1},
        {"0x1FFFFFFF", true, 0x1FFFFFFF},
        {"536870911", true, 536870911},
        {"536870912", false, 0},
        {"0x20000000", false, 0},
        {"", false, 0},
        {"-5", false, 0},
        {"0x1g", false, 0},
        {"1 ", false, 0},
    };
    for (const auto& c : cases) {
        unsigned long id = 0;
        // The text is printed in quotes so that the empty one and the trailing space can be seen
        // in a failure.
        EXPECT_EQ(parseWindowId(c.text, id), c.ok) << '"' << c.text << '"';
        // After a refusal the id is not looked at, so callers must go by the result and not by the
        // number.
        if (c.ok) {
            EXPECT_EQ(id, c.id) << c.text;
        }
    }
}

}  // namespace

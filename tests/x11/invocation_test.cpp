// The command line, in the conventions of xscreensaver's savers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/x11/invocation.h"

namespace {

// Stands in for main: it puts a program name in front, where argv[0] belongs, and hands over the
// value of XSCREENSAVER_WINDOW as a parameter, null meaning unset. The tests therefore never touch
// the real environment. The vector is taken by value, so the insertion leaves the table's row
// unchanged.
Invocation parse(std::vector<const char*> args, const char* saverWindow = nullptr) {
    args.insert(args.begin(), "vexo32");
    return parseInvocation(static_cast<int>(args.size()), args.data(), saverWindow);
}

// A row for a command line that must be accepted; window is 0 where no id is to be reported.
struct Case {
    const char* what;
    std::vector<const char*> args;
    const char* saverWindow;
    Action action;
    Target target;
    unsigned long window;
};

TEST(Invocation, PicksTheWindowAsXscreensaversSaversDo) {
    // Some rows show what is left unread: --show succeeds even with garbage in
    // XSCREENSAVER_WINDOW, and --fine-tune reports window 0 despite a valid id there. The decimal
    // ids are the hex ones again: 27262979 is 0x1a00003 and 4194311 is 0x400007.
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
        {"-window-id beats XSCREENSAVER_WINDOW", {"-window-id", "0x400007"}, "0x1a00003", Action::Run,
         Target::Preview, 0x400007},
        {"-display", {"-display", ":5", "-root"}, nullptr, Action::Run, Target::Screen, 0},
        {"--show", {"--show"}, "garbage", Action::Show, Target::OwnWindow, 0},
        {"--set", {"--set", "xSize=4", "Speed=9"}, nullptr, Action::Set, Target::OwnWindow, 0},
        {"--fine-tune", {"--fine-tune"}, "0x1a00003", Action::FineTune, Target::OwnWindow, 0},
        {"--help", {"--help"}, nullptr, Action::Help, Target::OwnWindow, 0},
        {"-h", {"-h"}, nullptr, Action::Help, Target::OwnWindow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Invocation inv = parse(c.args, c.saverWindow);
        // A refused row ends the test here with the parser's message, since the other fields would
        // say little about the cause.
        ASSERT_TRUE(inv.ok) << c.what << ": " << inv.error;
        EXPECT_EQ(inv.action, c.action);
        EXPECT_EQ(inv.target, c.target);
        EXPECT_EQ(inv.window, c.window);
    }
    // A value may follow as the next argument or after an equals sign; both spellings are checked.
    EXPECT_EQ(parse({"-display", ":5"}).display, ":5");
    EXPECT_EQ(parse({"--display=:7"}).display, ":7");
    EXPECT_EQ(parse({"--set", "xSize=4", "Speed=9"}).assignments, (std::vector<std::string>{"xSize=4", "Speed=9"}));
}

TEST(Invocation, RefusesWhatItCannotDo) {
    const struct {
        std::vector<const char*> args;
        const char* saverWindow;
        // Only a part of the expected message, looked up with find, so the wording around it may
        // change without breaking the row.
        const char* error;
    } cases[] = {
        {{"-window-id"}, nullptr, "needs a window id"},
        {{"-window-id", "0x"}, nullptr, "not a window id"},
        {{"-window-id", "12ab"}, nullptr, "not a window id"},
        {{"-window-id", "0"}, nullptr, "not a window id"},
        {{"-window-id", "0x20000000"}, nullptr, "not a window id"},
        {{"-root", "-window-id", "5"}, nullptr, "exclude each other"},
        {{"-root"}, "0xzz", "XSCREENSAVER_WINDOW holds '0xzz'"},
        {{}, "window", "not a window id"},
        {{"--set"}, nullptr, "at least one"},
        {{"--show", "-root"}, nullptr, "no -root or -window-id"},
        {{"--fine-tune", "-window-id", "5"}, nullptr, "no -root or -window-id"},
        {{"--fine-tune=1"}, nullptr, "unknown option"},
        {{"--fps"}, nullptr, "unknown option '--fps'"},
        {{"--root=1"}, nullptr, "unknown option"},
        {{"stray"}, nullptr, "unexpected argument 'stray'"},
        {{"-display"}, nullptr, "needs a display name"},
    };
    for (const auto& c : cases) {
        const Invocation inv = parse(c.args, c.saverWindow);
        EXPECT_FALSE(inv.ok) << c.error;
        // Checked besides ok, so that a command line refused for a different reason than the row's
        // still fails.
        EXPECT_NE(inv.error.find(c.error), std::string::npos) << inv.error;
    }
}

TEST(Invocation, WindowIdsAreHexOrDecimalWithinTwentyNineBits) {
    // The limit is tried from both sides and in both notations: 0x1FFFFFFF is 536870911, the
    // largest number of 29 bits, and one more is refused. The whole text must be a number, so a
    // trailing space or a stray letter refuses it too.
    const struct {
        const char* text;
        bool ok;
        unsigned long id;
    } cases[] = {
        {"0x1", true, 1},          {"0x1FFFFFFF", true, 0x1FFFFFFF}, {"536870911", true, 536870911},
        {"536870912", false, 0},   {"0x20000000", false, 0},         {"", false, 0},
        {"-5", false, 0},          {"0x1g", false, 0},               {"1 ", false, 0},
    };
    for (const auto& c : cases) {
        unsigned long id = 0;
        EXPECT_EQ(parseWindowId(c.text, id), c.ok) << '"' << c.text << '"';
        // After a refusal the content of id is left open, so only accepted texts have it compared.
        if (c.ok) {
            EXPECT_EQ(id, c.id) << c.text;
        }
    }
}

}  // namespace

/*
 * Runs a table of argument strings through parseSaverCommand and compares the mode, the window and
 * the valid flag with each row.
 */
#include <gtest/gtest.h>

#include "platform/win32/command_line.h"

namespace {

struct CommandCase {
    // May be null, which must give the same result as an empty string.
    const char* arguments;
    SaverMode mode;
    uintptr_t window;
    // False for a preview without a usable handle; the mode is still Preview then and the window
    // 0.
    bool valid;
};

TEST(SaverCommandLine, PicksTheModeAndTheWindow) {
    // 65540 does not fit in 16 bits, so a handle cut to a short would show up as 4. The row of
    // nines is too large even for 64 bits and must be refused, not wrapped. Bad text after /c
    // merely gives window 0, while after /p it makes the command invalid.
    const CommandCase cases[] = {
        {"/s", SaverMode::FullScreen, 0, true},
        {"-S", SaverMode::FullScreen, 0, true},
        {"s", SaverMode::FullScreen, 0, true},
        {"  /S  ", SaverMode::FullScreen, 0, true},
        {"/p 1234", SaverMode::Preview, 1234, true},
        {"/P:1234", SaverMode::Preview, 1234, true},
        {"-p   65540", SaverMode::Preview, 65540, true},
        {"/l 77", SaverMode::Preview, 77, true},
        {"/c", SaverMode::Configuration, 0, true},
        {"/c:4242", SaverMode::Configuration, 4242, true},
        {"/C 99", SaverMode::Configuration, 99, true},
        {"", SaverMode::Configuration, 0, true},
        {nullptr, SaverMode::Configuration, 0, true},
        {"/a", SaverMode::PasswordChange, 0, true},
        {"/a 1234", SaverMode::PasswordChange, 0, true},
        // Unknown switches open the configuration, as a bare start does.
        {"/x", SaverMode::Configuration, 0, true},
        {"/save", SaverMode::Configuration, 0, true},
        {"hello", SaverMode::Configuration, 0, true},
        {"/c:junk", SaverMode::Configuration, 0, true},
        // A preview needs a handle that is a number.
        {"/p", SaverMode::Preview, 0, false},
        {"/p ", SaverMode::Preview, 0, false},
        {"/p abc", SaverMode::Preview, 0, false},
        {"/p 12ab", SaverMode::Preview, 0, false},
        {"/p -5", SaverMode::Preview, 0, false},
        {"/p 99999999999999999999999999", SaverMode::Preview, 0, false},
    };
    for (const CommandCase& c : cases) {
        const SaverCommand command = parseSaverCommand(c.arguments);
        // Gives the null row a readable name in failure messages.
        const char* shown = c.arguments != nullptr ? c.arguments : "(null)";
        EXPECT_EQ(command.mode, c.mode) << shown;
        EXPECT_EQ(command.window, c.window) << shown;
        EXPECT_EQ(command.valid, c.valid) << shown;
    }
}

}  // namespace

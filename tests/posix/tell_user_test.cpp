// Messages for the user as lines on standard error, each starting with
// the program's name.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/posix/tell_user.h"

namespace {

// The text is trimmed at both ends and a run of blanks holding line breaks becomes one space: "a,
// \nb\r\n\n\nc\n" gives "a, b c". The trimming stops at the text, so an empty one still leaves the
// space after the caption's colon.
TEST(MessageLine, OneLineAfterTheProgramsNameAndTheCaption) {
    const struct {
        const char* caption;
        const char* text;
        const char* line;
    } cases[] = {
        {"Vexo", "Cannot load settings\n  ", "vexo32: Vexo: Cannot load settings"},
        {"Vexo", "Cannot save settings\n  ", "vexo32: Vexo: Cannot save settings"},
        {"Vexo", "Cannot save settings.\nFinetuning is disabled now.",
         "vexo32: Vexo: Cannot save settings. Finetuning is disabled now."},
        {"Vexo", "Cannot adjust CMOS clock.\nFinetuning is disabled now.",
         "vexo32: Vexo: Cannot adjust CMOS clock. Finetuning is disabled now."},
        {"Vexo", "a,         \nb\r\n\n\nc\n", "vexo32: Vexo: a, b c"},
        {"Vexo", "  leading", "vexo32: Vexo: leading"},
        {"Vexo", "", "vexo32: Vexo: "},
        {"About ..", "Vexo32 (a riddle)\nVersion 9.9.9", "vexo32: About ..: Vexo32 (a riddle) Version 9.9.9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(messageLine(c.caption, c.text), c.line);
    }
}

// The arguments are formatted as by printf, so "%d%%" with 50 gives "50%". Neither format ends in
// a line break, yet each call must end its own line.
TEST(PrintMessage, WritesOneLineAfterTheProgramsName) {
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    printMessage(stream, "could not save %s", "Speed Color");
    printMessage(stream, "%d%% done", 50);
    // A stream must be repositioned between writing and reading, and the reading has to start at
    // the first message.
    std::rewind(stream);
    std::string written;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) written += static_cast<char>(c);
    std::fclose(stream);
    EXPECT_EQ(written, "vexo32: could not save Speed Color\nvexo32: 50% done\n");
}

}  // namespace

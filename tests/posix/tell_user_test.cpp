// Messages for the user as lines on standard error.
#include <gtest/gtest.h>

#include "platform/posix/tell_user.h"

namespace {

TEST(MessageLine, OneLinePrefixedWithTheCaption) {
    const struct {
        const char* caption;
        const char* text;
        const char* line;
    } cases[] = {
        {"Vexo", "Cannot load settings\n  ", "Vexo: Cannot load settings"},
        {"Vexo", "Cannot save settings\n  ", "Vexo: Cannot save settings"},
        {"Vexo", "Cannot save settings.\nFinetuning is disabled now.",
         "Vexo: Cannot save settings. Finetuning is disabled now."},
        {"Vexo", "Cannot adjust CMOS clock.\nFinetuning is disabled now.",
         "Vexo: Cannot adjust CMOS clock. Finetuning is disabled now."},
        {"Vexo", "a,         \nb\r\n\n\nc\n", "Vexo: a, b c"},
        {"Vexo", "  leading", "Vexo: leading"},
        {"Vexo", "", "Vexo: "},
        {"About ..", "Vexo32 (a riddle)\nVersion 1.2", "About ..: Vexo32 (a riddle) Version 1.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(messageLine(c.caption, c.text), c.line);
    }
}

}  // namespace

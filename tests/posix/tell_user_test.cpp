// Messages for the user as lines on standard error.
#include <gtest/gtest.h>

#include "platform/posix/tell_user.h"

namespace {

TEST(MessageLine, OneLinePrefixedWithTheCaption) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"Cannot load settings\n  ", "Vexo: Cannot load settings"},
        {"Cannot save settings\n  ", "Vexo: Cannot save settings"},
        {"Cannot save settings.\nFinetuning is disabled now.", "Vexo: Cannot save settings. Finetuning is disabled now."},
        {"Cannot adjust CMOS clock.\nFinetuning is disabled now.",
         "Vexo: Cannot adjust CMOS clock. Finetuning is disabled now."},
        {"a,         \nb\r\n\n\nc\n", "Vexo: a, b c"},
        {"  leading", "Vexo: leading"},
        {"", "Vexo: "},
    };
    for (const auto& c : cases) EXPECT_EQ(messageLine(c.text), c.line) << c.text;
}

}  // namespace

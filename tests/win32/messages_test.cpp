// The window messages taken apart into the core's terms.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/win32/messages.h"

namespace {

// A click comes with a notification code of 0 in the high word, so the whole wParam equals the id,
// up to 0xFFFF. With any other code the message is refused and id keeps the 0 it had: 701 with
// EN_CHANGE gives false and 0.
TEST(Messages, OnlyAClicksCommandReachesTheDialog) {
    const struct {
        const char* name;
        WPARAM wParam;
        bool command;
        int id;
    } cases[] = {
        {"a click on OK", 1, true, 1},
        {"the sample chain's own command", 555, true, 555},
        {"the highest id", 0xFFFF, true, 0xFFFF},
        {"EN_CHANGE of an edit field", MAKEWPARAM(701, EN_CHANGE), false, 0},
        {"a notification code 1 on Cancel", MAKEWPARAM(2, 1), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int id = 0;
        EXPECT_EQ(dialogCommandOf(c.wParam, &id), c.command);
        EXPECT_EQ(id, c.id);
    }
}

// Only the low word holds the scroll code; the 7 put in the high word of the second case must not
// disturb the step.
TEST(Messages, OnlyTheSpinArrowsStep) {
    EXPECT_EQ(spinStepOf(MAKEWPARAM(SB_LINEUP, 0)), 1);
    EXPECT_EQ(spinStepOf(MAKEWPARAM(SB_LINEDOWN, 7)), -1);
    for (WORD code : {SB_PAGEUP, SB_PAGEDOWN, SB_THUMBPOSITION, SB_THUMBTRACK, SB_TOP, SB_BOTTOM, SB_ENDSCROLL}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(spinStepOf(MAKEWPARAM(code, 0)), 0);
    }
}

TEST(Messages, ADeactivationNamesTheTakerByItsLow16Bits) {
    EXPECT_TRUE(isDeactivation(WA_INACTIVE));
    EXPECT_FALSE(isDeactivation(WA_ACTIVE));
    EXPECT_FALSE(isDeactivation(WA_CLICKACTIVE));
    // The high word is nonzero for a minimised window, so the low word alone does not decide.
    EXPECT_FALSE(isDeactivation(MAKEWPARAM(WA_INACTIVE, 1))) << "a minimised window";
    EXPECT_EQ(activationTakerOf(0x00012345), 0x2345u);
    EXPECT_EQ(activationTakerOf(0x00010000), 0u) << "none named";
    // The 16 bits are widened without a sign: all ones give 0xFFFF, not 0xFFFFFFFF.
    EXPECT_EQ(activationTakerOf(static_cast<LPARAM>(-1)), 0xFFFFu);
}

TEST(Messages, APointsWordsAreUnsigned) {
    // 0xFFFF must come out as 65535, where a signed reading would give -1.
    const LPARAM lParam = MAKELPARAM(0xFFFF, 17);
    EXPECT_EQ(pointXOf(lParam), 0xFFFF);
    EXPECT_EQ(pointYOf(lParam), 17);
}

TEST(Messages, WindowsThatExistAreFoundByTheirLow16Bits) {
    // The pause asks IsWindow with the 16 bits it kept.
    const HWND window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // Only the low half of the handle is kept, then widened with zeros. IsWindow must know the
    // window by it while it exists and no longer once it is destroyed.
    const uint32_t kept = activationTakerOf(reinterpret_cast<LPARAM>(window));
    EXPECT_NE(IsWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(kept))), FALSE);
    DestroyWindow(window);
    EXPECT_EQ(IsWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(kept))), FALSE);
}

}  // namespace

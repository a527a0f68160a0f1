// What the fuzz targets found, as plain tests: each shows a fault that was
// mended in the code it names.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/saver/geometry.h"
#include "core/saver/movement.h"
#include "fakes/fake_platform.h"
#include "fakes/settings_builder.h"
#include "platform/posix/reg_text.h"
#include "tests/unit/draws.h"

namespace {

void moveBy(uint32_t dt) {
    fake::state.milliseconds += dt;
    advanceMovement();
    displayPosition.left += moveStep.stepX;
    displayPosition.bottom += moveStep.stepY;
}

// saver/movement.cpp, advanceMovement: when planning finds no usable
// target (here a room of one row, where the clamps send nearly every
// target to the middle, where the group stands), legLength becomes 0 and
// progress keeps the finished leg's length.
TEST(MovementFinding, APlanningThatFindsNoTargetLeavesNoProgressBehind) {
    fake::reset();
    fake::state.screenWidth = 5976;
    fake::state.screenHeight = 23063;
    settings = Settings(settingsFrom(defaultSettings)
                            .xSize(995)
                            .xSpace(-994)
                            .xSpace2(-995)
                            .ySize(64)
                            .ySpace(2370)
                            .ySpace5(3523)
                            .Speed(100)
                            .Gravity(-10));
    normaliseGeometry();
    ASSERT_EQ(geometry.freeY, 1);
    fake::state.calendar = 3173172655u;
    fake::state.milliseconds = 2452562156u;
    placeGroup();
    restartMovementClock();
    advanceMovement();
    for (uint32_t dt : {91u, 91u, 20840u, 12u}) {
        moveBy(dt);
        EXPECT_LE(movement.progress, movement.legLength) << "after " << dt << " ms";
    }
}

// saver/movement.cpp, advanceMovement moving step 7: progress * deltaX
// (and * deltaY) is formed in 32 bits; on a screen about 37,000 pixels wide
// or more a leg's product passed 2^31. (halfSq = (legLength / 2)^2 did
// beyond 92,681-pixel legs, and hx * ry in the horizontal clamp beyond
// 65,535-pixel-wide screens.) A screen is now taken as at most 32767
// pixels each way, where every one of them fits.
TEST(MovementFinding, OnAScreen50000PixelsWideTheGroupKeepsToItsLeg) {
    fake::reset();
    fake::state.screenWidth = 50000;
    fake::state.screenHeight = 30000;
    settings = Settings(settingsFrom(defaultSettings).Speed(100).Gravity(0));
    normaliseGeometry();
    // From the left end of the bottom row, right across the room.
    displayPosition = DisplayPosition{0, geometry.totalHeight};
    scriptDraws({0x7FFF, 0x8000, 0x0000, 0x0000, 0x0000});
    restartMovementClock();
    advanceMovement();
    ASSERT_EQ(movement.deltaX, 2 * (geometry.freeX / 2));
    // The screen is taken as the largest that window coordinates reach.
    ASSERT_EQ(geometry.freeX, 32766 - geometry.totalWidth);
    for (int tick = 0; tick < 100000 && movement.progress < movement.legLength; ++tick) {
        moveBy(30);
        const int64_t x = movement.startX + int64_t{movement.progress} * movement.deltaX / movement.legLength;
        ASSERT_EQ(displayPosition.left, x) << "at progress " << movement.progress << " of " << movement.legLength;
    }
}

const char kKey[] = "HKEY_CURRENT_USER\\Control Panel\\Screen Saver.Vexo";

bool readDword(const regtext::Document& doc, const char* name, uint32_t& out) {
    regtext::Value v;
    if (!regtext::findValue(doc, kKey, name, v) || v.type != 4 || v.data.size() != 4) return false;
    out = v.data[0] | v.data[1] << 8 | v.data[2] << 16 | static_cast<uint32_t>(v.data[3]) << 24;
    return true;
}

// platform/x11/reg_text.cpp: a line ending in a backslash goes on into the
// next line even where that line is a section header, so findValue never
// sees the section, while setDword does and writes into it: the values of
// that key are lost to every load, and each save adds a line.
TEST(RegTextFinding, ASectionAfterALineEndingInABackslashKeepsItsValues) {
    regtext::Document doc = regtext::parseDocument(std::string("REGEDIT4\n\n\"Other\"=hex:00,\\\n[") + kKey +
                                                   "]\n\"xSize\"=dword:00000019\n");
    uint32_t v = 0;
    EXPECT_TRUE(readDword(doc, "xSize", v));
    regtext::setDword(doc, kKey, "xSize", 16);
    EXPECT_TRUE(readDword(doc, "xSize", v));
    EXPECT_EQ(v, 16u);
}

// The same, from the other side: setDword appends its line after the
// key's last line, which goes on into the appended one.
TEST(RegTextFinding, AValueSetAfterALastLineEndingInABackslashReadsBack) {
    regtext::Document doc =
        regtext::parseDocument(std::string("REGEDIT4\n\n[") + kKey + "]\n\"Broken\"=dword:00000019\\");
    regtext::setDword(doc, kKey, "xSize", 16);
    uint32_t v = 0;
    EXPECT_TRUE(readDword(doc, "xSize", v)) << regtext::documentText(doc);
    EXPECT_EQ(v, 16u);
}

// parseDocument takes one carriage return off every line, whatever the
// file's line ends: a line that ends in two (so that its entry does not
// parse) is written out in a file of LF line ends with one, which the next
// read takes off, and then the entry parses: a save changes a line that is
// not the saved value's.
TEST(RegTextFinding, ALineEndingInTwoCarriageReturnsReadsTheSameWrittenOut) {
    const regtext::Document doc =
        regtext::parseDocument(std::string("REGEDIT4\n[") + kKey + "]\n\"xSize\"=dword:00000019\r\r\n");
    const regtext::Document again = regtext::parseDocument(regtext::documentText(doc));
    uint32_t a = 0, b = 0;
    EXPECT_EQ(readDword(doc, "xSize", a), readDword(again, "xSize", b));
}

}  // namespace

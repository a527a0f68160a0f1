// The X colour database as the colour names port reads it: the lines of
// rgb.txt, and the files it is looked for in.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/posix/colour_names.h"
#include "tests/posix/temp_folder.h"

namespace {

// Lines as rgb.txt holds them, with the odd ones a file may hold.
const char kDatabase[] =
    "! $Xorg: rgb.txt,v 1.3 2000/08/17 19:54:00 cpqbld Exp $\n"
    "255 250 250\t\tsnow\n"
    "  0   0 128\t\tnavy blue\n"
    "  0   0 128\t\tNavyBlue\n"
    "47 79 79\t\tdark slate gray  \r\n"
    "# 1 2 3 comment\n"
    "256 0 0\t\ttoo much\n"
    "1 2\t\ttwo numbers\n"
    "1 2 3\n"
    "12a 0 0\t\tnot a number\n"
    "\n"
    "190 190 190\t\tgray";

TEST(ColourDatabase, NamesAsXFindsThem) {
    const struct {
        const char* name;
        int64_t colour;  // 0x00BBGGRR, or -1 when none is found
    } cases[] = {
        {"snow", 0xfafaff},
        {"SNOW", 0xfafaff},
        {"navy blue", 0x800000},
        {"navyblue", 0x800000},
        {"Dark Slate Gray", 0x4f4f2f},
        {"gray", 0xbebebe},  // the last line, without a line end
        {"navy  blue", -1},
        {"navy", -1},
        {"too much", -1},
        {"two numbers", -1},
        {"not a number", -1},
        {"1 2 3", -1},
        {"comment", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t colour = 0;
        const bool found = findColourName(kDatabase, c.name, colour);
        EXPECT_EQ(found, c.colour >= 0);
        if (found) {
            EXPECT_EQ(colour, static_cast<uint32_t>(c.colour));
        }
    }
}

TEST(ColourDatabase, TheFirstFileThatCanBeRead) {
    TempFolder temp;
    const std::string missing = temp.path + "/missing/rgb.txt";
    const std::string folder = temp.path + "/folder.txt";  // no file to read
    const std::string first = temp.path + "/first.txt";
    const std::string second = temp.path + "/second.txt";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    writeText(first, "255 0 0\t\tred\n");
    writeText(second, "0 255 0\t\tred\n0 0 255\t\tblue\n");

    uint32_t colour = 0;
    EXPECT_EQ(lookUpColourNameIn({missing, folder, first, second}, "Red", &colour), ColourNameResult::Found);
    EXPECT_EQ(colour, 0x0000ffu);
    EXPECT_EQ(lookUpColourNameIn({missing, first, second}, "blue", &colour), ColourNameResult::Unknown)
        << "only the first database that is there counts";
    EXPECT_EQ(lookUpColourNameIn({missing, folder}, "red", &colour), ColourNameResult::NoDatabase);
    EXPECT_EQ(lookUpColourNameIn({}, "red", &colour), ColourNameResult::NoDatabase);
}

}  // namespace

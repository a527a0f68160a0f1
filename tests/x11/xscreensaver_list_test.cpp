// The saver added to xscreensaver's list of savers: the text of
// ~/.xscreensaver edited (xscreensaver_list.h), and the file itself made,
// replaced or left alone in a temporary home (xscreensaver_command.h).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/x11/xscreensaver_command.h"
#include "platform/x11/xscreensaver_list.h"
#include "tests/posix/temp_folder.h"

namespace {

using xscreensaver::Edit;

// The line the saver's entry takes, with its end.
std::string entryLine(const std::string& end = "\n") {
    // The text ends in a backslash and the letter n, the list's own mark that an entry is over;
    // the real line end comes from the parameter. That lets a caller ask for CR LF, or for no line
    // end where the file had none.
    return std::string("\t\t\t\t\"Vexo32 (a riddle)\"  vexo32 --root\t\t    \\n") + end;
}

// App defaults as Debian's xscreensaver ships them, shortened: comments of
// both kinds, the list under its class's name, resources after it.
const std::string kDefaults =
    "! These resources, when placed in the system-wide app-defaults directory\n"
    "#error Do not run app-defaults files through xrdb!\n"
    "*mode:\t\t\trandom\n"
    "*programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
    "\t\t\t\tattraction --root\t\t\t    \\n\n"
    "\n"
    "*hacks.maze.name: Maze\n";

// That list as a user's file holds it, the saver added.
const std::string kDefaultList =
    "programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
    "\t\t\t\tattraction --root\t\t\t    \\n\\\n" +
    entryLine();

// A file as xscreensaver-settings writes it.
const std::string kWritten =
    "# XScreenSaver Preferences File\n"
    "# Written by xscreensaver-settings 6.06 for nobody on Fri Jan  1 03:00:00 2027.\n"
    "# https://www.jwz.org/xscreensaver/man.html\n"
    "\n"
    "timeout:\t0:10:00\n"
    "mode:\t\tone\n"
    "selected:\t1\n"
    "textLiteral:\tC:\\\\\n"
    "\n"
    "programs:\t\t\t\t\t\t\t\t      \\\n"
    "  \"Qix (solid)\" \tqix -root -solid -segments 100\t\t    \\n\\\n"
    "-\t\t\t\tdeco --root\t\t\t\t    \\n\n"
    "\n"
    "pointerHysteresis:\t10\n";

// One row of the tables below. In the first table the file is the user's settings text; in the
// table of unusable defaults the same field holds the app defaults instead.
struct ListCase {
    const char* what;
    std::string file;
    Edit edit;
    std::string expected;  // the new text (Added) or a part of the reason (Refused)
};

// Every case gets the same defaults, which come into play only when the user's text has no list of
// its own. A last entry that was left open must first be closed and continued: "deco --root"
// becomes "deco --root \n\" and the saver's entry goes on the next line.
TEST(XscreensaverList, AddsTheSaverAtTheEndOfTheListAndKeepsEveryOtherLine) {
    // The strings have two levels of escapes: \\n is the list's two-character end of entry, \\\n
    // is a backslash that continues the value followed by a real line end. A last entry that is
    // already ended therefore gains just the continuing backslash.
    const ListCase cases[] = {
        {"as the settings tool writes it",
         kWritten,
         Edit::Added,
         kWritten.substr(0, kWritten.find("-\t\t\t\tdeco")) + "-\t\t\t\tdeco --root\t\t\t\t    \\n\\\n" + entryLine() +
             "\n"
             "pointerHysteresis:\t10\n"},
        {"the list on its name's line, its entry not ended",
         "lock:\tFalse\nprograms:\tdeco --root\nfade:\tFalse\n",
         Edit::Added,
         "lock:\tFalse\nprograms:\tdeco --root \\n\\\n" + entryLine() + "fade:\tFalse\n"},
        {"the list on its name's line, blanks after its \\n, no line end at the end of the file",
         "programs:\tdeco --root \\n  ",
         Edit::Added,
         "programs:\tdeco --root \\n  \\\n" + entryLine("")},
        {"an empty list", "programs:\nmode:\trandom\n", Edit::Added, "programs:\\\n" + entryLine() + "mode:\trandom\n"},
        {"CR LF line ends",
         "mode:\tone\r\nprograms:\t\\\r\n\tdeco --root \\n\r\nlock:\tFalse\r\n",
         Edit::Added,
         "mode:\tone\r\nprograms:\t\\\r\n\tdeco --root \\n\\\r\n" + entryLine("\r\n") + "lock:\tFalse\r\n"},
        {"blanks before the name and the colon",
         "  programs :  deco --root \\n\n",
         Edit::Added,
         "  programs :  deco --root \\n\\\n" + entryLine()},
        {"a last line ending in an escaped backslash, which does not go on",
         "programs:\tdeco --root \\n\\\n\tzoom -path C:\\\\\n",
         Edit::Added,
         "programs:\tdeco --root \\n\\\n\tzoom -path C:\\\\ \\n\\\n" + entryLine()},
        {"no list: the defaults' one, at the end",
         "# mine\nmode:\tblank",
         Edit::Added,
         "# mine\nmode:\tblank\n\n" + kDefaultList},
        {"an empty file: the defaults' list", "", Edit::Added, kDefaultList},
        {"a list only in a comment: the defaults' one",
         "! programs: vexo32 --root\n",
         Edit::Added,
         "! programs: vexo32 --root\n\n" + kDefaultList},
        {"listed", "programs:\t\"Vexo32 (a riddle)\"  vexo32 --root \\n\n", Edit::AlreadyListed, ""},
        {"listed, and disabled", "programs:\tdeco -root \\n\\\n-\tvexo32 --root \\n\n", Edit::AlreadyListed, ""},
        {"listed by its path", "programs:\t- GL: \"V\" /usr/local/bin/vexo32 -root --speed 5\n", Edit::AlreadyListed, ""},
        {"listed with a visual", "programs:\tdefault-n:  vexo32\n", Edit::AlreadyListed, ""},
        {"a NUL byte", std::string("programs:\tdeco\n") + '\0' + "\n", Edit::Refused, "NUL"},
        {"a line that is no resource",
         "mode:\tone\nthis is no setting\nprograms:\tdeco\n",
         Edit::Refused,
         "line 2 is neither NAME: VALUE nor a comment"},
        {"a value that runs off the end", "mode:\tone\nprograms:\tdeco \\n\\", Edit::Refused, "runs off the end"},
        {"two lists", "programs:\tdeco\nlock:\tFalse\nprograms:\tqix\n", Edit::Refused, "2 programs: lists"},
        {"a list under the class's name as well",
         "programs:\tdeco\nXScreenSaver.programs:\tqix\n",
         Edit::Refused,
         "2 programs: lists"},
    };
    for (const ListCase& c : cases) {
        std::string out, reason;
        const Edit edit = xscreensaver::addToList(c.file, kDefaults, out, reason);
        // A wrong result ends the whole test here, because the text checks below mean nothing
        // unless the edit came out as the case says.
        ASSERT_EQ(edit, c.edit) << c.what << ": " << reason;
        if (c.edit == Edit::Added) {
            // The whole text is compared, not just the new entry, so a change to any other line,
            // its blanks or its line end fails the case.
            EXPECT_EQ(out, c.expected) << c.what;
            // Once is enough: the new text lists it.
            std::string again;
            // The result is fed back in as a user's file. This shows that the entry just written
            // is one the parser recognises, so repeated runs cannot pile up copies.
            EXPECT_EQ(xscreensaver::addToList(out, kDefaults, again, reason), Edit::AlreadyListed) << c.what;
        }
        // Only a part of the reason is compared, which leaves its wording free apart from the
        // words a user needs, such as the line number.
        if (c.edit == Edit::Refused) {
            EXPECT_NE(reason.find(c.expected), std::string::npos) << c.what << ": " << reason;
        }
    }
}

// The saver counts as listed only when the command itself is named vexo32. A longer name, a quoted
// title, an argument or a folder on the command's path must not count, or the saver would silently
// never be added.
TEST(XscreensaverList, NotTheSaverWhereOnlyANameOrAPartOfOneMatches) {
    const char* const files[] = {
        "programs:\tvexo32x --root \\n\n",
        "programs:\t\"vexo32\"  deco --root \\n\n",
        "programs:\tdeco --root --text vexo32 \\n\n",
        "programs:\t/opt/vexo32/bin/deco --root \\n\n",
    };
    for (const char* file : files) {
        std::string out, reason;
        // Only the outcome is checked here; the form of the added text is covered by the cases
        // above.
        EXPECT_EQ(xscreensaver::addToList(file, kDefaults, out, reason), Edit::Added) << file;
    }
}

TEST(XscreensaverList, ANewFileHoldsTheDefaultsListAndNamesWhereItCameFrom) {
    std::string out, reason;
    ASSERT_EQ(xscreensaver::newList(kDefaults, "/etc/X11/app-defaults/XScreenSaver", out, reason), Edit::Added)
        << reason;
    // The first "programs:" splits the new file into a header and a list. The header must not
    // contain that word itself, or the split would come too early and the list comparison would
    // fail.
    const size_t list = out.find("programs:");
    ASSERT_NE(list, std::string::npos) << out;
    EXPECT_EQ(out.substr(list), kDefaultList);
    const std::string header = out.substr(0, list);
    EXPECT_NE(header.find("/etc/X11/app-defaults/XScreenSaver"), std::string::npos) << header;
    // Comments alone before the list.
    std::string again;
    // NoList needs a header that parses and sets no list: a line that is neither a setting nor a
    // comment would give Refused, as in the cases above.
    EXPECT_EQ(xscreensaver::addToList(header, std::string(), again, reason), Edit::NoList) << header;
}

TEST(XscreensaverList, DefaultsThatCannotServeAreRefused) {
    const ListCase cases[] = {
        {"no list in them", "*mode:\trandom\n", Edit::Refused, "no programs: list"},
        {"not resource text", "<html>\n", Edit::Refused, "the app defaults cannot be read: line 1"},
        {"listing the saver already", "*programs:\tvexo32 -root\n", Edit::AlreadyListed, ""},
    };
    for (const ListCase& c : cases) {
        std::string out, reason;
        EXPECT_EQ(xscreensaver::newList(c.file, "defaults", out, reason), c.edit) << c.what;
        // The same defaults must fail in the same way through both entry points. This user text
        // has a setting but no list, which forces addToList to turn to the defaults.
        EXPECT_EQ(xscreensaver::addToList("mode:\tone\n", c.file, out, reason), c.edit) << c.what;
        // Both calls share the one string, and it is read after the second, so the reason checked
        // is the one from addToList.
        EXPECT_NE(reason.find(c.expected), std::string::npos) << c.what << ": " << reason;
    }
}

// The machine's own app defaults, where xscreensaver is installed: every
// entry of their list stays, in its order, and the saver comes last.
TEST(XscreensaverList, TheMachinesDefaultsGiveTheirWholeList) {
    // Only the first of the known places is tried, and the test is skipped where that file does
    // not exist, so it says nothing on a machine without it.
    const std::string path = xscreensaver::kDefaultsFiles[0];
    if (!exists(path)) {
        GTEST_SKIP() << "no " << path << " (xscreensaver is not installed)";
    }
    const std::string defaults = readText(path);
    std::string out, reason;
    ASSERT_EQ(xscreensaver::newList(defaults, path, out, reason), Edit::Added) << reason;
    const size_t from = defaults.find("*programs:");
    ASSERT_NE(from, std::string::npos);
    // An end of entry directly followed by a line end, with no continuing backslash between, marks
    // the last entry of the list.
    const size_t to = defaults.find("\\n\n", from);
    ASSERT_NE(to, std::string::npos);
    // Takes the list without its leading star and up to the last entry's \n mark, leaving out the
    // line end. With from 10 and to 50 it copies 41 characters, 11 to 51, the last two being the
    // backslash and the n.
    const std::string stock = defaults.substr(from + 1, to + 2 - from - 1);
    EXPECT_NE(out.find(stock + "\\\n" + entryLine()), std::string::npos);
    // The search starts after the stock list and the two characters, backslash and line end, that
    // continue it. Another continued entry from there on would mean that something follows the
    // saver.
    EXPECT_EQ(out.find("\\n\\\n", out.find(stock) + stock.size() + 2), std::string::npos) << "the saver is not last";
}

// --- the file ----------------------------------------------------------------

// What a command wrote to a stream.
struct Output {
    // Each Output owns an unnamed temporary stream, which the system deletes when the destructor
    // closes it.
    std::FILE* file = std::tmpfile();
    ~Output() { std::fclose(file); }
    // Gives everything written so far, not just what is new since the last call. Reading stops at
    // the end of the file, so the stream is left where the next command's output is appended.
    std::string text() const {
        std::fflush(file);
        std::rewind(file);
        std::string s;
        // The character is kept in an int so that a byte of 0xFF is not taken for EOF.
        for (int c; (c = std::fgetc(file)) != EOF;) s += static_cast<char>(c);
        return s;
    }
};

// Each test gets a fresh home without a settings file, and a defaults file beside the home, not in
// it, so that the home's listing shows only what the command made there.
class XscreensaverFile : public ::testing::Test {
  protected:
    // A home whose name holds what a shell would run or split.
    std::string home() const { return temp_.path + "/home of $(touch ran) `touch ran`; a*"; }
    std::string file() const { return home() + "/.xscreensaver"; }
    std::string defaults() const { return temp_.path + "/XScreenSaver"; }
    void SetUp() override {
        ASSERT_EQ(mkdir(home().c_str(), 0755), 0);
        writeText(defaults(), kDefaults);
    }
    // Without an argument the first candidate does not exist, so each such call also checks that a
    // missing defaults file is passed over for the next one.
    int add(std::vector<std::string> defaultsFiles = {}) {
        if (defaultsFiles.empty()) defaultsFiles = {temp_.path + "/missing", defaults()};
        return xscreensaver::addToUserList(home(), defaultsFiles, out.file, err.file);
    }
    // The home's names, the settings file's data and its times.
    std::string state() const {
        // Names reveal a leftover temporary file, the inode number a replacement by an identical
        // file, and the modification time a rewrite in place. Comparing the text alone would miss
        // all three.
        std::string s;
        for (const std::string& n : folderNames(home())) s += n + "\n";
        struct stat st;
        if (lstat(file().c_str(), &st) == 0)
            s += std::to_string(st.st_ino) + " " + std::to_string(st.st_mtim.tv_nsec) + " " + readText(file());
        return s;
    }
    TempFolder temp_;
    Output out, err;
};

TEST_F(XscreensaverFile, AMissingFileIsMadeFromTheDefaultsOnceAndThenLeftAlone) {
    ASSERT_EQ(add(), 0) << err.text();
    std::string expected, reason;
    ASSERT_EQ(xscreensaver::newList(kDefaults, defaults(), expected, reason), Edit::Added);
    EXPECT_EQ(readText(file()), expected);
    EXPECT_NE(out.text().find("made " + file()), std::string::npos) << out.text();
    struct stat st;
    ASSERT_EQ(stat(file().c_str(), &st), 0);
    // The mask can only be read by setting another, so it is put back at once. With a mask of 022
    // the new file must have mode 0666 & ~022 = 0644.
    const mode_t mask = umask(022);
    umask(mask);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);

    const std::string before = state();
    ASSERT_EQ(add(), 0) << err.text();
    EXPECT_EQ(state(), before) << "a second run wrote";
    // The stream holds the output of both runs by now; this phrase can only be from the second,
    // since the first one made the file.
    EXPECT_NE(out.text().find("already lists Vexo32 (a riddle): nothing changed"), std::string::npos) << out.text();
    EXPECT_EQ(err.text(), "");
    // Nothing ran the folder's name.
    EXPECT_FALSE(exists(temp_.path + "/ran"));
    EXPECT_FALSE(exists(home() + "/ran"));
}

TEST_F(XscreensaverFile, AnExistingFileIsReplacedWithItsPermissions) {
    writeText(file(), kWritten);
    // 0600 is narrower than the 0644 that a new file gets under the common mask of 022, so the
    // check below can tell kept permissions from default ones.
    ASSERT_EQ(chmod(file().c_str(), 0600), 0);
    ASSERT_EQ(add(), 0) << err.text();
    std::string expected, reason;
    ASSERT_EQ(xscreensaver::addToList(kWritten, kDefaults, expected, reason), Edit::Added);
    EXPECT_EQ(readText(file()), expected);
    EXPECT_NE(out.text().find("added Vexo32 (a riddle) to the list of savers in " + file()), std::string::npos);
    struct stat st;
    ASSERT_EQ(stat(file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // Exact equality of the listing shows that nothing else stays behind in the home after the
    // replacement.
    EXPECT_EQ(folderNames(home()), std::vector<std::string>{".xscreensaver"}) << "a temporary file is left";
}

TEST_F(XscreensaverFile, WhatCannotBeDoneChangesNothingAndSaysWhy) {
    const struct {
        const char* what;
        const char* file;  // the file's content, or null for none
        bool folder;       // a folder in its place
        bool noDefaults;
        const char* said;
    } cases[] = {
        {"unparsable", "mode:\tone\nthis is no setting\n", false, false, "line 2 is neither NAME: VALUE"},
        {"two lists", "programs:\ta\nprograms:\tb\n", false, false, "2 programs: lists"},
        {"no file and no defaults", nullptr, false, true, "is xscreensaver installed?"},
        {"no list and no defaults", "mode:\tone\n", false, true, "has no list of savers"},
        {"a folder in its place", nullptr, true, false, "it is a folder"},
    };
    for (const auto& c : cases) {
        if (c.file != nullptr) writeText(file(), c.file);
        if (c.folder) {
            ASSERT_EQ(mkdir(file().c_str(), 0755), 0);
        }
        const std::string before = state();
        // A new stream for each case, because the message is required to begin at the very start
        // of the text.
        Output said;
        const int status = xscreensaver::addToUserList(
            home(), c.noDefaults ? std::vector<std::string>{temp_.path + "/missing"} : std::vector<std::string>{defaults()},
            out.file, said.file);
        EXPECT_EQ(status, 1) << c.what;
        EXPECT_EQ(state(), before) << c.what;
        const std::string message = said.text();
        // Searching backwards from position 0 can match only there, so this asks whether the
        // message starts with the program's name and the file's path.
        EXPECT_EQ(message.rfind("vexo32: " + file(), 0), 0u) << c.what << ": " << message;
        EXPECT_NE(message.find(c.said), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find("nothing"), std::string::npos) << c.what << ": " << message;
        // Clears the place for the next case: a folder needs rmdir, a file unlink. Where there is
        // nothing to remove, unlink just fails and its result is ignored.
        if (c.folder) rmdir(file().c_str());
        unlink(file().c_str());
    }
}

TEST_F(XscreensaverFile, NoHomeIsSaid) {
    Output said;
    EXPECT_EQ(xscreensaver::addToUserList("", {defaults()}, out.file, said.file), 1);
    EXPECT_NE(said.text().find("HOME is not set"), std::string::npos) << said.text();
    // A home that does not exist must be reported with the system's own error text, and the last
    // check makes sure that it was not created along the way.
    EXPECT_EQ(xscreensaver::addToUserList(temp_.path + "/nobody", {defaults()}, out.file, said.file), 1);
    EXPECT_NE(said.text().find("No such file or directory"), std::string::npos) << said.text();
    EXPECT_FALSE(exists(temp_.path + "/nobody"));
}

}  // namespace

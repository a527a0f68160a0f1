// The settings store on the settings files: the store's own steps over
// real files in temporary folders.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "core/ports/settings_store.h"
#include "core/settings/drift_text.h"
#include "core/settings/store.h"
#include "fakes/settings_builder.h"
#include "platform/posix/reg_text.h"
#include "platform/posix/settings_files.h"
#include "platform/posix/settings_places.h"
#include "platform/posix/settings_store.h"
#include "tests/posix/temp_folder.h"

namespace {

// The stored defaults, as the store must give them.
constexpr Settings kDefaults = settingsFrom(initialSettings)
                                   .xSize(25)
                                   .xSpace(8)
                                   .xSpace2(30)
                                   .ySize(20)
                                   .ySpace(2)
                                   .ySpace5(15)
                                   .Speed(14)
                                   .Gravity(-2)
                                   .Color(0x800080);
// A record with awkward values: negative numbers, a Color with its top bit set, and a Rest of
// -4320000, which is minus half a second in units of 8640000 to the second. ySpace is left as
// initialSettings has it, and the save test expects it in the file as 0.
constexpr Settings kSample = settingsFrom(initialSettings)
                                 .xSize(40)
                                 .xSpace(-3)
                                 .xSpace2(12)
                                 .ySize(17)
                                 .ySpace5(9)
                                 .doRect(1)
                                 .Speed(77)
                                 .Gravity(5)
                                 .Color(0xFFC0FFEE)
                                 .Fine(1)
                                 .Tune(-250)
                                 .Last(1766188800)
                                 .Rest(-4320000)
                                 .Sum(12);
// The counterpart to kSample: each field set here has another value there, so a test can tell
// which of the two a file holds. Its Rest of 8639999 is one unit short of a whole second, and Last
// and Sum are small and negative to vary the sign and size of what is stored.
constexpr Settings kOther = settingsFrom(defaultSettings)
                                .xSize(60)
                                .xSpace(4)
                                .xSpace2(20)
                                .ySize(30)
                                .ySpace(5)
                                .ySpace5(11)
                                .Speed(33)
                                .Gravity(-9)
                                .Color(0x00123456)
                                .Tune(9999)
                                .Last(17)
                                .Rest(8639999)
                                .Sum(-7);

// The keys as they stand between the brackets in the two files. The expected texts below are built
// from them, so a changed key name shows up as a failed comparison of whole files.
const char kUserKey[] = "HKEY_CURRENT_USER\\Control Panel\\Screen Saver.Vexo";
const char kMachineKey[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Omba\\Vexo32";

// Compares bytes, so a field added to Settings is covered without a change here. That holds only
// while the struct has no padding, or padding that is copied along. The two functions below name
// their fields and must be extended by hand.
bool same(const Settings& a, const Settings& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// On Linux the fine-tuning switch is kept machine-wide.
bool sameUserPart(const Settings& a, const Settings& b) {
    return a.xSize == b.xSize && a.xSpace == b.xSpace && a.xSpace2 == b.xSpace2 && a.ySize == b.ySize &&
           a.ySpace == b.ySpace && a.ySpace5 == b.ySpace5 && a.doRect == b.doRect && a.Speed == b.Speed &&
           a.Gravity == b.Gravity && a.Color == b.Color;
}

// The five fields kept in machine.reg. Together with sameUserPart it lets a test judge each file
// by itself, which is needed where only one of the two could be written.
bool sameMachinePart(const Settings& a, const Settings& b) {
    return a.Fine == b.Fine && a.Tune == b.Tune && a.Last == b.Last && a.Rest == b.Rest && a.Sum == b.Sum;
}

// Builds the record a load should give when the two files come from different saves. The first
// argument is a copy, so the constants passed in stay as they are.
Settings withMachinePartOf(Settings s, const Settings& machine) {
    s.Fine = machine.Fine;
    s.Tune = machine.Tune;
    s.Last = machine.Last;
    s.Rest = machine.Rest;
    s.Sum = machine.Sum;
    return s;
}

// A file that stands where a folder should be: no one, root included, can
// make a folder below it.
void blockFolder(const std::string& folder) {
    // Cuts the path twice: for T/blocked/machine the file is written at T/blocked, and the folder
    // made first is T. The path therefore needs at least two parts below a folder that may be
    // written to. A failed ASSERT here leaves only this helper, not the test that called it.
    const std::string parent = folder.substr(0, folder.rfind('/'));
    ASSERT_EQ(files::makeFolders(parent.substr(0, parent.rfind('/')), files::Trust::Own), 0);
    writeText(parent, "not a folder\n");
}

// As a command that changes the settings: holding the machine-wide lock,
// without which nothing is written there.
class FileStore : public SettingsPlacesTest {
  protected:
    // The base class goes first, because the lock is a file in the machine-wide folder and the
    // test's own folder must be in force by then. A test that wants to act as the saver has to
    // call unlockStoreKeys() itself.
    void SetUp() override {
        SettingsPlacesTest::SetUp();
        std::string reason;
        ASSERT_TRUE(lockStoreKey(StoreScope::Machine, reason)) << reason;
    }
    // Undoes SetUp in reverse: the locks are let go while the folders that hold them are still the
    // test's own.
    void TearDown() override {
        unlockStoreKeys();
        SettingsPlacesTest::TearDown();
    }
    // The files of a folder but the lock.
    std::vector<std::string> filesIn(const std::string& folder) {
        std::vector<std::string> names;
        // The length is tested first, since size() - 5 would wrap round for a shorter name and
        // compare() would throw. ".machine.reg.lock" has 17 characters, so its last five are
        // compared from position 12 and it is left out. Left-over temporary files do stay in the
        // list, which is what the callers look for.
        for (const std::string& n : folderNames(folder))
            if (n.size() < 5 || n.compare(n.size() - 5, 5, ".lock") != 0) names.push_back(n);
        return names;
    }
};

TEST_F(FileStore, TheSettingsPlacesFollowTheEnvironment) {
    EXPECT_EQ(places::userFile(), userFile());
    EXPECT_EQ(places::machineFile(), machineFile());
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(places::userFile(), temp() + "/home/.config/vexo32/user.reg");
    setVariable("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(places::userFile(), temp() + "/home/.config/vexo32/user.reg") << "a relative folder is ignored";
    // From here on the path is the machine's real one, so the test asks only for the name and
    // neither loads nor saves.
    unsetenv("VEXO32_MACHINE_DIR");
    EXPECT_EQ(places::machineFile(), "/var/lib/vexo32/machine.reg");
}

TEST_F(FileStore, ALoadOnNoFilesCreatesBothKeysWritesNoValueAndTakesTheDefaults) {
    testing::internal::CaptureStderr();
    loadSettings();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(same(settings, kDefaults));
    EXPECT_EQ(readText(userFile()), std::string("REGEDIT4\n\n[") + kUserKey + "]\n");
    EXPECT_EQ(readText(machineFile()), std::string("REGEDIT4\n\n[") + kMachineKey + "]\n");
    // The mask drops the file type bits but keeps set-user-ID, set-group-ID and sticky, so none of
    // these may be set either.
    struct stat st;
    ASSERT_EQ(stat(machineFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "everyone reads the machine-wide settings";
}

// A saver, or --show: no lock, and so the machine-wide key is read where
// it is there but neither made nor written.
TEST_F(FileStore, WithoutTheLockTheMachineWideKeyIsOnlyRead) {
    // SetUp took the lock, which made the folder and the lock file in it. Both are removed so that
    // the load below meets no machine-wide folder at all. rmdir() works only on an empty folder,
    // so it also shows that nothing but the lock was there.
    unlockStoreKeys();
    ASSERT_EQ(unlink((machineFolder() + "/.machine.reg.lock").c_str()), 0);
    ASSERT_EQ(rmdir(machineFolder().c_str()), 0);
    loadSettings();
    EXPECT_TRUE(same(settings, kDefaults));
    EXPECT_FALSE(exists(machineFolder())) << "not made";

    std::string reason;
    // The lock is taken again just long enough to put known machine-wide values on the disk.
    // Without them the second half could not tell a key that is read from one that is passed over.
    ASSERT_TRUE(lockStoreKey(StoreScope::Machine, reason)) << reason;
    settings = kSample;
    ASSERT_EQ(saveSettings(), 0);
    unlockStoreKeys();
    const std::string before = readText(machineFile());
    settings = kOther;
    // One save with two outcomes: it reports failure because of the machine-wide part, yet the
    // per-user part of kOther reaches its file. The load below therefore gives a mixture, such as
    // xSize 60 from kOther with Tune -250 from kSample.
    EXPECT_NE(saveSettings(), 0) << "the machine-wide values are not written";
    EXPECT_EQ(readText(machineFile()), before);
    settings = initialSettings;
    loadSettings();
    EXPECT_TRUE(same(settings, withMachinePartOf(kOther, kSample))) << "but read, and the per-user ones written";
}

TEST_F(FileStore, ASaveWritesEveryValueAndALoadGivesEveryFieldBack) {
    settings = kSample;
    EXPECT_EQ(saveSettings(), 0);
    // Negative values are stored as their 32-bit two's complement: xSpace -3 becomes fffffffd and,
    // in the other file, Tune -250 becomes ffffff06. The comparison takes in the whole file, so
    // the order of the values and the line ends count too.
    EXPECT_EQ(readText(userFile()), std::string("REGEDIT4\n\n[") + kUserKey +
                                        "]\n"
                                        "\"xSize\"=dword:00000028\n"
                                        "\"xSpace\"=dword:fffffffd\n"
                                        "\"xSpace2\"=dword:0000000c\n"
                                        "\"ySize\"=dword:00000011\n"
                                        "\"ySpace\"=dword:00000000\n"
                                        "\"ySpace5\"=dword:00000009\n"
                                        "\"doRect\"=dword:00000001\n"
                                        "\"Speed\"=dword:0000004d\n"
                                        "\"Gravity\"=dword:00000005\n"
                                        "\"Color\"=dword:ffc0ffee\n");
    EXPECT_EQ(readText(machineFile()), std::string("REGEDIT4\n\n[") + kMachineKey +
                                           "]\n"
                                           "\"Fine\"=dword:00000001\n"
                                           "\"Tune\"=dword:ffffff06\n"
                                           "\"Last\"=dword:6945e700\n"
                                           "\"Rest\"=dword:ffbe1500\n"
                                           "\"Sum\"=dword:0000000c\n");
    // The records are saved one over the other, so a value that a save left out would show up as
    // the one from the round before. Setting the record back to initialSettings makes sure that
    // what is compared came from the files.
    for (const Settings& s : {kSample, kOther, kDefaults}) {
        settings = s;
        ASSERT_EQ(saveSettings(), 0);
        settings = initialSettings;
        loadSettings();
        EXPECT_TRUE(same(settings, s)) << "xSize " << s.xSize;
    }
}

TEST_F(FileStore, ASaveKeepsTheLinesAndValuesThatAreNotOurs) {
    ASSERT_EQ(files::makeFolders(userFolder(), files::Trust::Own), 0);
    // The text holds what a plain rewrite would lose: CR LF line ends, a comment, a value of
    // another name, binary data continued on a second line, and another key with its own Speed.
    // That Speed of 63 (hex) must stay, although the save writes a Speed of 4d under our key.
    const std::string before = std::string("REGEDIT4\r\n\r\n; kept by hand\r\n[") + kUserKey +
                               "]\r\n\"Note\"=\"mine\"\r\n\"xSize\"=dword:00000001\r\n\"Blob\"=hex:01,02,\\\r\n  03\r\n"
                               "\r\n[HKEY_CURRENT_USER\\Somewhere\\Else]\r\n\"Speed\"=dword:00000063\r\n";
    writeText(userFile(), before);
    settings = kSample;
    ASSERT_EQ(saveSettings(), 0);
    const std::string after = readText(userFile());
    // The second piece spans two lines on purpose: xSize must be changed from 1 to 28 (hex) where
    // it stands, right after Note, and not be added at the end of the key.
    for (const char* kept : {"REGEDIT4\r\n\r\n; kept by hand\r\n", "\"Note\"=\"mine\"\r\n\"xSize\"=dword:00000028\r\n",
                             "\"Blob\"=hex:01,02,\\\r\n  03\r\n",
                             "\r\n[HKEY_CURRENT_USER\\Somewhere\\Else]\r\n\"Speed\"=dword:00000063\r\n"})
        EXPECT_NE(after.find(kept), std::string::npos) << kept << " in\n" << after;
    EXPECT_EQ(after.find("\"xSize\"=dword:00000001"), std::string::npos);
    EXPECT_EQ(after.find("\n\n"), std::string::npos) << "every line ends in CR LF, as before";
}

TEST_F(FileStore, ValuesThatDoNotParseOrHaveAnotherTypeReadAsTheirDefaultsAndStay) {
    ASSERT_EQ(files::makeFolders(userFolder(), files::Trust::Own), 0);
    // Each damaged line would give something other than the default if it were taken after all:
    // xSize 40 instead of 25, xSpace 1 instead of 8 (its name lacks the quotes), ySize 1 instead
    // of 20, ySpace 7 instead of 2. Speed and Gravity are sound, and show that reading goes on
    // past the bad lines.
    const std::string text =
        std::string("REGEDIT4\n\n[") + kUserKey +
        "]\n\"xSize\"=\"40\"\nxSpace=dword:00000001\n\"xSpace2\"=dword:0000zz01\n"
        "\"ySize\"=hex(b):01,00,00,00,00,00,00,00\n\"ySpace\"=hex:07,00\n\"Speed\"=dword:00000000\n"
        "\"Gravity\"=dword:fffffff9\n";
    writeText(userFile(), text);
    loadSettings();
    EXPECT_EQ(settings.xSize, 25);
    EXPECT_EQ(settings.xSpace, 8);
    EXPECT_EQ(settings.xSpace2, 30);
    EXPECT_EQ(settings.ySize, 20);
    EXPECT_EQ(settings.ySpace, 2);
    EXPECT_EQ(settings.Speed, 0) << "a stored 0 loads as 0";
    EXPECT_EQ(settings.Gravity, -7);
    EXPECT_EQ(readText(userFile()), text) << "a load writes nothing";
}

// Four bytes are a 32-bit value only as a REG_DWORD (dword:, or its bytes
// as hex(4):); of any other type they read as the default.
TEST_F(FileStore, FourBytesOfAnotherTypeReadAsTheDefault) {
    ASSERT_EQ(files::makeFolders(userFolder(), files::Trust::Own), 0);
    const struct {
        const char* data;
        int32_t xSize;
    } cases[] = {
        // Two DWORDs; then text ("abc" and its terminator), binary, a 64-bit
        // value (hex(b)), a big-endian DWORD (hex(5)), expandable text
        // (hex(2)) and no type (hex(0)).
        {"dword:00000007", 7},      {"hex(4):07,00,00,00", 7},  {"\"abc\"", 25},
        {"hex:07,00,00,00", 25},    {"hex(b):07,00,00,00", 25}, {"hex(5):00,00,00,07", 25},
        {"hex(2):61,62,63,00", 25}, {"hex(0):07,00,00,00", 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        writeText(userFile(), std::string("REGEDIT4\n\n[") + kUserKey + "]\n\"xSize\"=" + c.data + "\n");
        // Without this a load that left the field alone would pass on the value of the row before,
        // as neighbouring rows often expect the same number.
        settings = initialSettings;
        loadSettings();
        EXPECT_EQ(settings.xSize, c.xSize);
    }
}

TEST_F(FileStore, WithoutTheMachineWideKeyItsValuesTakeTheirDefaultsAndASaveFails) {
    // First a machine-wide key with values in it, then one that cannot be
    // opened (a folder that cannot be made) or used (a folder in place of
    // the file, which is said).
    settings = kSample;
    ASSERT_EQ(saveSettings(), 0);
    const std::string other = temp() + "/blocked/machine";
    const std::string unusable = temp() + "/unusable";
    ASSERT_EQ(files::makeFolders(unusable + "/machine.reg", files::Trust::Machine), 0);
    blockFolder(other);
    Settings stored = kSample;
    const struct {
        std::string folder;
        std::string message;
    } cases[] = {
        {other, ""},
        {unusable, "vexo32: Vexo: Cannot load settings: " + unusable +
                       "/machine.reg: it is a folder, not a regular file; it is left as it is, and its settings "
                       "take their defaults\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        setVariable("VEXO32_MACHINE_DIR", c.folder);
        settings = initialSettings;
        testing::internal::CaptureStderr();
        loadSettings();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        Settings expected = stored;
        expected.Fine = expected.Tune = expected.Last = expected.Rest = expected.Sum = 0;
        EXPECT_TRUE(same(settings, expected));

        stored = stored.xSize == kOther.xSize ? kSample : kOther;
        settings = stored;
        EXPECT_NE(saveSettings(), 0);
        settings = initialSettings;
        loadSettings();
        EXPECT_TRUE(sameUserPart(settings, stored)) << "the per-user values are written all the same";
    }
    EXPECT_TRUE(exists(unusable + "/machine.reg")) << "nothing is written over what is there";
}

// Reading never needs to write: a per-user file that is missing where its
// folder cannot be made (a file in its place, a home that is read-only or
// not there), or that is there and cannot be read, gives the designed
// defaults, not the record's initial values; only the unreadable file is
// told, once, with its name and the reason. Nothing is made or written in
// the user's place. Read-only folders and files bind only a user other
// than root: as root those cases run in a child that becomes user 65534.
TEST_F(FileStore, WithoutAUsablePerUserFileALoadGivesTheDefaults) {
    const std::string home = temp() + "/home";
    const std::string readOnly = temp() + "/read-only";
    const std::string unreadable = temp() + "/unreadable";
    const struct {
        const char* what;
        std::function<void()> make;  // before the load, by this process
        std::string configHome;      // XDG_CONFIG_HOME; empty: unset, HOME as set below
        std::string homeFolder;
        bool asUser;         // only binds a user other than root
        std::string told;    // what is said, after "vexo32: Vexo: "
        std::string source;  // storeSourceOf's start
    } cases[] = {
        {"a file in place of the folder", [&] { blockFolder(userFolder()); }, temp() + "/config", home, false, "",
         "the defaults: " + userFile() + " does not exist; its folder " + userFolder() +
             " cannot be made: Not a directory"},
        {"a read-only home",
         [&] {
             ASSERT_EQ(files::makeFolders(readOnly, files::Trust::Own), 0);
             ASSERT_EQ(chmod(readOnly.c_str(), 0555), 0);
         },
         "", readOnly, true, "",
         "the defaults: " + readOnly + "/.config/vexo32/user.reg does not exist; its folder " + readOnly +
             "/.config/vexo32 cannot be made: Permission denied"},
        {"a home that does not exist", [] {}, "", temp() + "/read-only-parent/gone", true, "",
         "the defaults: " + temp() + "/read-only-parent/gone/.config/vexo32/user.reg does not exist; its folder " +
             temp() + "/read-only-parent/gone/.config/vexo32 cannot be made: Permission denied"},
        {"a user.reg that cannot be read",
         [&] {
             ASSERT_EQ(files::makeFolders(unreadable + "/vexo32", files::Trust::Own), 0);
             writeText(unreadable + "/vexo32/user.reg",
                       std::string("REGEDIT4\n\n[") + kUserKey + "]\n\"xSize\"=dword:00000028\n");
             if (geteuid() == 0) chownTree(unreadable, 65534);
             ASSERT_EQ(chmod((unreadable + "/vexo32/user.reg").c_str(), 0), 0);
         },
         unreadable, home, true,
         "Cannot load settings: " + unreadable +
             "/vexo32/user.reg: Permission denied; it is left as it is, and its settings take their defaults\n",
         "the defaults: " + unreadable + "/vexo32/user.reg cannot be read: Permission denied"},
    };
    ASSERT_EQ(chmod(temp().c_str(), 0755), 0);
    ASSERT_EQ(files::makeFolders(temp() + "/read-only-parent", files::Trust::Own), 0);
    ASSERT_EQ(chmod((temp() + "/read-only-parent").c_str(), 0555), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        if (c.configHome.empty()) {
            unsetenv("XDG_CONFIG_HOME");
        } else {
            setVariable("XDG_CONFIG_HOME", c.configHome);
        }
        setVariable("HOME", c.homeFolder);
        const auto load = [&] {
            settings = kOther;
            testing::internal::CaptureStderr();
            loadSettings();
            loadSettings();  // told once
            const std::string told = testing::internal::GetCapturedStderr();
            if (told != (c.told.empty() ? "" : "vexo32: Vexo: " + c.told)) {
                std::fprintf(stderr, "said: %s\n", told.c_str());
                return 3;
            }
            if (!sameUserPart(settings, kDefaults)) return 4;
            if (storeSourceOf(StoreScope::User).rfind(c.source, 0) != 0) {
                std::fprintf(stderr, "source: %s\n", storeSourceOf(StoreScope::User).c_str());
                return 5;
            }
            return 0;
        };
        if (!c.asUser || geteuid() != 0) {
            EXPECT_EQ(load(), 0) << "3: what is said, 4: not the defaults, 5: the source";
        } else {
            EXPECT_EQ(runAs(65534, load), 0) << "3: what is said, 4: not the defaults, 5: the source";
        }
        EXPECT_FALSE(exists(home)) << "nothing is made in the user's place";
        EXPECT_FALSE(exists(readOnly + "/.config"));
    }
    EXPECT_EQ(readText(temp() + "/config"), "not a folder\n");
}

// A person may keep user.reg elsewhere, behind a link: his saves replace
// the file it names and keep its permissions. Root follows no link (under
// sudo his settings may lie in a folder that another user can change):
// he reads defaults and writes nothing through it. As root both are seen,
// the first by a child that becomes user 65534.
TEST_F(FileStore, AUsersSaveReplacesTheFileALinkNamesAndRootWritesNothingThroughIt) {
    settings = kDefaults;
    ASSERT_EQ(saveSettings(), 0);
    const std::string real = temp() + "/dotfiles/vexo32.reg";
    ASSERT_EQ(files::makeFolders(temp() + "/dotfiles", files::Trust::Own), 0);
    ASSERT_EQ(rename(userFile().c_str(), real.c_str()), 0);
    ASSERT_EQ(symlink(real.c_str(), userFile().c_str()), 0);
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    const std::string before = readText(real);

    const auto followed = [&] {
        settings = kSample;
        saveSettings();
        if (readText(real).find("\"xSize\"=dword:00000028") == std::string::npos) return 3;
        struct stat st;
        if (lstat(userFile().c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 4;  // the link stays
        if (stat(real.c_str(), &st) != 0 || (st.st_mode & 07777) != 0640) return 5;
        if (filesIn(userFolder()) != std::vector<std::string>{"user.reg"}) return 6;  // no temporary file left
        return 0;
    };
    if (geteuid() != 0) {
        EXPECT_EQ(followed(), 0);
        return;
    }
    testing::internal::CaptureStderr();
    settings = kSample;
    loadSettings();
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("Cannot load settings: " + userFile() + ": it is a symbolic link"),
        std::string::npos);
    EXPECT_TRUE(sameUserPart(settings, kDefaults));
    settings = kSample;
    saveSettings();
    EXPECT_EQ(readText(real), before) << "root wrote nothing through the link";

    chownTree(temp(), 65534);
    EXPECT_EQ(runAs(65534, followed), 0) << "another user follows his link";
}

// A user.reg that its user may read in a folder he may not write: read,
// and left as it is.
TEST_F(FileStore, AReadableFileInAReadOnlyFolderIsStillRead) {
    settings = kSample;
    ASSERT_EQ(saveSettings(), 0);
    const std::string before = readText(userFile());
    ASSERT_EQ(chmod(userFolder().c_str(), 0555), 0);
    unlockStoreKeys();
    // Tries all three uses of the folder: the load must succeed, while the save and the per-user
    // lock, which both need to make files there, must not. kOther differs from what is stored, so
    // a save that got through would show in the text.
    const auto readOnly = [&] {
        settings = initialSettings;
        loadSettings();
        if (!sameUserPart(settings, kSample)) return 3;
        settings = kOther;
        saveSettings();
        std::string reason;
        if (lockStoreKey(StoreScope::User, reason)) return 4;
        return readText(userFile()) == before ? 0 : 5;
    };
    if (geteuid() == 0) {
        // Permission bits do not stop root, so the reader is a child with another user's rights.
        // With root as the owner that user falls under the bits for others: 0555 lets him pass
        // through and list the folders but add nothing, and 0644 lets him read the file.
        chownTree(temp(), 0);
        ASSERT_EQ(chmod(temp().c_str(), 0755), 0);
        for (const std::string& f : {temp() + "/config", userFolder()}) ASSERT_EQ(chmod(f.c_str(), 0555), 0);
        ASSERT_EQ(chmod(userFile().c_str(), 0644), 0);
        EXPECT_EQ(runAs(65534, readOnly), 0);
    } else {
        EXPECT_EQ(readOnly(), 0);
    }
}

TEST_F(FileStore, AKillDuringASaveLeavesTheOldOrTheNewFileWhole) {
    settings = kSample;
    ASSERT_EQ(saveSettings(), 0);
    for (int round = 0; round < 20; ++round) {
        const std::string before = readText(userFile());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot run on into the test framework;
            // SIGKILL ends it. The two records take turns so that each save changes the file and
            // the parent can count the saves it sees.
            for (long i = 0;; ++i) {
                settings = i % 2 == 0 ? kOther : kSample;
                saveSettings();
            }
        }
        // Once the child has saved a few times it is killed, most likely
        // in the middle of a save, since saving is all it does.
        int changes = 0;
        std::string seen = before;
        // Waits for 3 to 6 changes depending on the round (round 5 waits for 4), so that the kills
        // fall at different points. At 200 microseconds a poll, the limit of 20000 means at least
        // 4 seconds of waiting before a child that saves nothing fails the test.
        for (int poll = 0; poll < 20000 && changes < 3 + round % 4; ++poll) {
            usleep(200);
            const std::string now = readText(userFile());
            if (now != seen) {
                ++changes;
                seen = now;
            }
        }
        kill(child, SIGKILL);
        int status = 0;
        // The child must be reaped before the load below. Until then it is a zombie that kill()
        // still finds, and its temporary files would count as those of a live writer and stay.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_GE(changes, 1) << "the child saved";

        settings = initialSettings;
        loadSettings();
        // The two files are judged apart, because each is replaced by a rename of its own: a kill
        // between the two leaves one from the new save and one from the old. Mixed values within
        // one file are what must not happen.
        EXPECT_TRUE(sameUserPart(settings, kSample) || sameUserPart(settings, kOther)) << "round " << round;
        EXPECT_TRUE(sameMachinePart(settings, kSample) || sameMachinePart(settings, kOther)) << "round " << round;
        // Opening the keys (by that load) removed the dead writer's
        // temporary files.
        EXPECT_EQ(filesIn(userFolder()), std::vector<std::string>{"user.reg"}) << "round " << round;
        EXPECT_EQ(filesIn(machineFolder()), std::vector<std::string>{"machine.reg"}) << "round " << round;
    }
}

TEST_F(FileStore, ATemporaryFileOfALiveWriterIsLeftAlone) {
    // This first load makes the folder that the three files are put into; the second one does the
    // clearing up that is tested.
    loadSettings();
    const std::string mine = userFolder() + "/.user.reg." + std::to_string(getpid()) + ".abcdef";
    // Linux gives out no process number this high, so the writer it names is sure to be gone.
    const std::string dead = userFolder() + "/.user.reg.999999999.abcdef";
    const std::string foreign = userFolder() + "/.user.reg.notes";
    for (const std::string& f : {mine, dead, foreign}) writeText(f, "x");
    loadSettings();
    EXPECT_TRUE(exists(mine));
    EXPECT_FALSE(exists(dead));
    EXPECT_TRUE(exists(foreign)) << "a name of another form is not ours";
}

TEST_F(FileStore, TheDecimalSeparatorIsTheLocalesDecimalPoint) {
    // Run before the environment is changed, as the starting point for the change to a comma
    // below.
    readDecimalSeparator();
    EXPECT_EQ(decimalSeparator, '.') << "the C locale";

    // A locale with a decimal comma, made here where the machine can.
    const std::string locales = temp() + "/locales";
    ASSERT_EQ(files::makeFolders(locales, files::Trust::Own), 0);
    const std::string make = "localedef -i de_DE -f UTF-8 " + locales + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no locale with a decimal comma can be made here";
    // LOCPATH tells the C library where to look for the locale just made, and LC_ALL overrides the
    // other locale variables. Both must be set before the separator is read again.
    setVariable("LOCPATH", locales);
    setVariable("LC_ALL", "de_DE.UTF-8");
    readDecimalSeparator();
    EXPECT_EQ(decimalSeparator, ',');
    // Shows that the separator reaches the text: 150 hundredths are written with two decimals
    // after the comma.
    EXPECT_STREQ(formatTune(150).text, "1,50");
}

}  // namespace

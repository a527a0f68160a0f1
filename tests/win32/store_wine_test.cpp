// The settings store against the real registry of Wine: values put there
// by the registry tool load as the store says, and a save followed by a
// load gives every field back.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/saver/geometry.h"
#include "core/settings/drift_text.h"
#include "core/settings/store.h"
#include "fakes/settings_builder.h"

namespace {

// The registry tool wants the root key as part of the name, while the API calls below take the
// bare path beside a root handle.
const std::string kUser = std::string("HKCU\\") + kUserKeyPath;
const std::string kMachine = std::string("HKLM\\") + kMachineKeyPath;

// Wine's own registry tool, as a person would use it.
void reg(const std::string& arguments) {
    // The tool's output is discarded, so its exit status is the only sign of failure. The
    // assertion leaves just this helper: the test is marked failed, but its next line still runs.
    const std::string command = "reg " + arguments + " >nul 2>nul";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Creates the key when it is missing and overwrites an existing value without asking. Only the key
// is quoted, so name and data must hold no blanks or shell characters.
void regAdd(const std::string& key, const char* name, const char* type, const char* data) {
    reg("add \"" + key + "\" /v " + name + " /t " + type + " /d " + data + " /f");
}

// Results are ignored because the keys are often not there. The user key goes with everything
// below it, whereas RegDeleteKeyA removes the machine key only if it has no subkeys.
void removeKeys() {
    std::system(("reg delete \"" + kUser + "\" /f >nul 2>nul").c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kMachineKeyPath);
}

// Each test starts with neither key present and the global settings at their initial values, and
// the keys are removed again afterwards, so no test sees what another one stored.
class WineStore : public ::testing::Test {
  protected:
    void SetUp() override {
        removeKeys();
        settings = initialSettings;
    }
    void TearDown() override { removeKeys(); }
};

TEST_F(WineStore, ValuesFromTheRegistryToolLoadAsStored) {
    regAdd(kUser, "xSize", "REG_SZ", "40");
    // The unsigned 0xfffffffe is the two's complement form of -2, which the signed field must show
    // after loading.
    regAdd(kUser, "Gravity", "REG_DWORD", "0xfffffffe");
    regAdd(kUser, "Color", "REG_DWORD", "0x800000");
    regAdd(kUser, "Speed", "REG_DWORD", "0");
    regAdd(kUser, "doRect", "REG_DWORD", "1");
    // A REG_DWORD of 8 bytes, which the tool cannot make.
    HKEY key;
    // Opening is enough here, as the calls to the tool above have already made the key.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kUserKeyPath, 0, KEY_WRITE, &key), ERROR_SUCCESS);
    const BYTE eight[8] = {7, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(RegSetValueExA(key, "ySize", 0, REG_DWORD, eight, sizeof eight), ERROR_SUCCESS);
    RegCloseKey(key);

    loadSettings();
    EXPECT_EQ(settings.xSize, 25) << "a string reads as the default";
    EXPECT_EQ(settings.ySize, 20) << "eight bytes read as the default";
    EXPECT_EQ(settings.Gravity, -2);
    EXPECT_EQ(settings.Color, 0x800000u);
    // A stored 0 is a value like any other and must not be taken for a missing one.
    EXPECT_EQ(settings.Speed, 0);
    EXPECT_EQ(settings.doRect, 1);
    EXPECT_EQ(settings.xSpace, 8) << "a missing value reads as its default";
    EXPECT_EQ(settings.Tune, 0);

    // The wrongly typed values are still there, untouched.
    DWORD type = 0;
    // Type and text are read back through the API itself, not through the store, to see that
    // loading neither converted nor rewrote the value.
    char text[8] = {};
    DWORD size = sizeof text;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kUserKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(key, "xSize", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_STREQ(text, "40");
}

TEST_F(WineStore, ASaveFollowedByALoadGivesEveryFieldBack) {
    // Negative numbers, such as -3 for xSpace and -4320000 for Rest, check that the sign survives
    // the unsigned 32-bit form in the registry.
    const Settings stored = settingsFrom(initialSettings)
                                .xSize(40)
                                .xSpace(-3)
                                .xSpace2(12)
                                .ySize(17)
                                .ySpace5(9)
                                .doRect(1)
                                .Speed(77)
                                .Gravity(-10)
                                .Color(0x00C0FFEE)
                                .Fine(1)
                                .Tune(-250)
                                .Last(1766188800)
                                .Rest(-4320000)
                                .Sum(12);
    settings = stored;
    EXPECT_EQ(saveSettings(), 0);
    // Without this reset the comparison below would pass even if loading did nothing.
    settings = initialSettings;
    loadSettings();
    // The whole struct is compared byte for byte, so the fields not set above must come back with
    // their initial values as well.
    EXPECT_EQ(0, std::memcmp(&settings, &stored, sizeof stored));

    // Stored as REG_DWORD, four bytes, little-endian two's complement.
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kUserKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD type = 0;
    BYTE data[8] = {};
    DWORD size = sizeof data;
    EXPECT_EQ(RegQueryValueExA(key, "Gravity", nullptr, &type, data, &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    ASSERT_EQ(size, 4u);
    // -10 is 0xFFFFFFF6, stored lowest byte first as F6 FF FF FF.
    EXPECT_EQ(data[0], 0xF6);
    EXPECT_EQ(data[3], 0xFF);
}

TEST_F(WineStore, RegistryResultsBecomeTheStoresOwn) {
    StoreKey key = nullptr;
    // SetUp removed the key, so reading finds none and leaves the handle null. The ReadWrite open
    // that follows makes the key, which the later steps depend on.
    EXPECT_EQ(openStoreKey(StoreScope::User, StoreAccess::Read, &key), StoreResult::Missing)
        << "opened for reading, a missing key is not made";
    EXPECT_EQ(key, nullptr);
    ASSERT_EQ(openStoreKey(StoreScope::User, StoreAccess::ReadWrite, &key), StoreResult::Ok);
    EXPECT_EQ(writeStoreDword(key, "Speed", 0xFFFFFFF6u), StoreResult::Ok);
    closeStoreKey(key);
    regAdd(kUser, "xSize", "REG_SZ", "40");
    HKEY raw;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kUserKeyPath, 0, KEY_WRITE, &raw), ERROR_SUCCESS);
    const BYTE two[2] = {7, 0};
    const BYTE eight[8] = {7, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(RegSetValueExA(raw, "ySize", 0, REG_DWORD, two, sizeof two), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(raw, "ySpace", 0, REG_DWORD, eight, sizeof eight), ERROR_SUCCESS);
    // Four bytes of another type are no 32-bit value either.
    const BYTE four[4] = {7, 0, 0, 0};
    const BYTE text[4] = {'a', 'b', 'c', 0};
    // These values have the right length, so only a check of the type can refuse them; ySize and
    // ySpace above have the right type and fail by length alone.
    ASSERT_EQ(RegSetValueExA(raw, "ySpace5", 0, REG_BINARY, four, sizeof four), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(raw, "doRect", 0, REG_SZ, text, sizeof text), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(raw, "Gravity", 0, REG_DWORD_BIG_ENDIAN, four, sizeof four), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(raw, "Color", 0, REG_QWORD, four, sizeof four), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(raw, "Fine", 0, REG_NONE, four, sizeof four), ERROR_SUCCESS);
    RegCloseKey(raw);

    ASSERT_EQ(openStoreKey(StoreScope::User, StoreAccess::Read, &key), StoreResult::Ok);
    const struct {
        const char* name;
        StoreResult result;
        uint32_t value;
    } cases[] = {
        {"Speed", StoreResult::Ok, 0xFFFFFFF6u}, {"xSpace", StoreResult::Missing, 99},
        {"xSize", StoreResult::WrongType, 99},   {"ySize", StoreResult::WrongType, 99},
        {"ySpace", StoreResult::WrongType, 99},  {"ySpace5", StoreResult::WrongType, 99},
        {"doRect", StoreResult::WrongType, 99},  {"Gravity", StoreResult::WrongType, 99},
        {"Color", StoreResult::WrongType, 99},   {"Fine", StoreResult::WrongType, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 99 stands in the output beforehand. It must still be there after every result but Ok, so
        // a caller can put its default in the variable first.
        uint32_t value = 99;
        EXPECT_EQ(readStoreDword(key, c.name, &value), c.result);
        EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(writeStoreDword(key, "Speed", 5), StoreResult::CannotWrite) << "a key opened for reading";
    closeStoreKey(key);
}

// Changes the user's real regional setting, so the old value with its type and size is saved first
// and put back at the end. The checks in the loop do not end the test on failure, so the restoring
// code is still reached.
TEST_F(WineStore, TheDecimalSeparatorComesFromTheRegionalSettings) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    char saved[16] = {};
    DWORD savedSize = sizeof saved;
    DWORD savedType = 0;
    const bool had =
        RegQueryValueExA(key, "sDecimal", nullptr, &savedType, reinterpret_cast<BYTE*>(saved), &savedSize) ==
        ERROR_SUCCESS;
    // Only a comma or point stored as REG_SZ is taken from these cases. A control character, a
    // byte above ASCII, a longer text and the other two types all end in a point.
    const struct {
        const char* value;
        DWORD type;
        char expected;
    } cases[] = {
        {",", REG_SZ, ','},    {".", REG_SZ, '.'},        {"\x01", REG_SZ, '.'},    {"\xB7", REG_SZ, '.'},
        {"abcd", REG_SZ, '.'}, {",", REG_EXPAND_SZ, '.'}, {",,,", REG_BINARY, '.'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // The length counts the closing zero, as registry strings do: "," is stored as 2 bytes and
        // "abcd" as 5.
        RegSetValueExA(key, "sDecimal", 0, c.type, reinterpret_cast<const BYTE*>(c.value),
                       static_cast<DWORD>(std::strlen(c.value) + 1));
        // A value that no case expects, so a point in the result must have been written by the
        // call and is not left over from the case before.
        decimalSeparator = 'x';
        readDecimalSeparator();
        EXPECT_EQ(decimalSeparator, c.expected);
    }
    if (had) {
        RegSetValueExA(key, "sDecimal", 0, savedType, reinterpret_cast<BYTE*>(saved), savedSize);
    } else {
        // There was no value to begin with, so removing the test's own restores that state.
        RegDeleteValueA(key, "sDecimal");
    }
    RegCloseKey(key);
    // The separator is a global, so later tests would otherwise see the last one read here.
    decimalSeparator = '.';
}

}  // namespace

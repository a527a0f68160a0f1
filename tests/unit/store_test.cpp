/*
 * Checks how loadSettings and saveSettings move the global settings record to and from an
 * in-memory registry, fake::state, which can refuse either key or the write of a named value. A
 * test puts a record or stored values in place, calls a load or a save, then compares the record,
 * the stored values, the log of key and value operations, and the message boxes. The fake is reset
 * before each test, and the teardown checks that opens and closes balance. RunOverrides builds on
 * the same fixture and follows values given for one run through load, normalising and save.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/saver/geometry.h"
#include "core/settings/store.h"
#include "fakes/fake_platform.h"
#include "fakes/settings_builder.h"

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
// Sizes, speed, gravity and colour differ from those in kDefaults, so a load that fell back to a
// default would show. xSpace, Tune and Rest are negative to cover the sign. ySpace is not set and
// keeps what initialSettings holds.
constexpr Settings kSample = settingsFrom(initialSettings)
                                 .xSize(40)
                                 .xSpace(-3)
                                 .xSpace2(12)
                                 .ySize(17)
                                 .ySpace5(9)
                                 .doRect(1)
                                 .Speed(77)
                                 .Gravity(5)
                                 .Color(0x00C0FFEE)
                                 .Fine(1)
                                 .Tune(-250)
                                 .Last(1766188800)
                                 .Rest(-4320000)
                                 .Sum(12);

// The order matters here and in kMachineNames: expectedLog lists the values in it, and the tests
// compare whole logs.
const char* const kUserNames[] = {"xSize", "xSpace", "xSpace2", "ySize", "ySpace", "ySpace5",
                                  "doRect", "Speed", "Gravity", "Color", "Fine"};
const char* const kMachineNames[] = {"Tune", "Last", "Rest", "Sum"};

// Compares every byte of the record, so a field added to Settings is covered without a change
// here. Padding between fields would count too.
bool same(const Settings& a, const Settings& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The log of one whole load ("query") or save ("set"). Both opens come first, then the values,
// then the closes. With machine false the open of the machine key still stands, since a refused
// open is logged as well, but its four values and its close drop out: 14 entries instead of 19.
std::vector<std::string> expectedLog(const char* verb, bool machine) {
    std::vector<std::string> log = {"open " + fake::userKey(), "open " + fake::machineKey()};
    for (const char* n : kUserNames) log.push_back(std::string(verb) + " " + n);
    if (machine)
        for (const char* n : kMachineNames) log.push_back(std::string(verb) + " " + n);
    log.push_back("close " + fake::userKey());
    if (machine) log.push_back("close " + fake::machineKey());
    return log;
}

class Store : public ::testing::Test {
  protected:
    void SetUp() override { fake::reset(); }
    // Runs after each test, RunOverrides included, so a path that returns early without closing a
    // key fails whichever test takes it.
    void TearDown() override { EXPECT_EQ(fake::state.openKeys, 0) << "every key opened is closed"; }
};

TEST_F(Store, LoadOnAnEmptyRegistryCreatesBothKeysAndTakesTheDefaults) {
    loadSettings();
    EXPECT_TRUE(same(settings, kDefaults));
    EXPECT_EQ(fake::state.storeLog, expectedLog("query", true));
    // The counts are checked before the store is indexed, because [] would create a missing key
    // and hide that the load had not made it.
    ASSERT_EQ(fake::state.store.count(fake::userKey()), 1u);
    ASSERT_EQ(fake::state.store.count(fake::machineKey()), 1u);
    EXPECT_TRUE(fake::state.store[fake::userKey()].empty()) << "a load writes nothing";
    EXPECT_TRUE(fake::state.messageBoxes.empty());
}

TEST_F(Store, SaveWritesAllFifteenInOrderAndALoadGivesThemBack) {
    settings = kSample;
    EXPECT_EQ(saveSettings(), 0);
    EXPECT_EQ(fake::state.storeLog, expectedLog("set", true));
    EXPECT_EQ(fake::storedDword(fake::userKey(), "Gravity"), 5);
    EXPECT_EQ(static_cast<uint32_t>(fake::storedDword(fake::userKey(), "Color")), 0x00C0FFEEu);
    EXPECT_EQ(fake::storedDword(fake::machineKey(), "Rest"), -4320000);

    // Wipes the record first, so that what the comparison finds can only have come from the store.
    settings = initialSettings;
    fake::state.storeLog.clear();
    loadSettings();
    EXPECT_TRUE(same(settings, kSample));
}

TEST_F(Store, NegativeValuesAndAllColourBitsSurviveTheRoundTrip) {
    settings = kDefaults;
    settings.Color = 0x800000;
    settings.Gravity = -2;
    // Tune and Sum take the two ends of the signed 32-bit range; both default to 0, so a lost
    // value could not pass for a kept one.
    settings.Tune = INT32_MIN;
    settings.Sum = INT32_MAX;
    const Settings saved = settings;
    ASSERT_EQ(saveSettings(), 0);
    settings = initialSettings;
    loadSettings();
    EXPECT_TRUE(same(settings, saved));
}

// A stored value counts only when it is a dword of exactly four bytes. Anything else gives that
// field its default without disturbing the fields after it.
TEST_F(Store, ValuesOfAnotherTypeOrLengthReadAsTheirDefaultsAndStay) {
    const std::string u = fake::userKey();
    fake::putValue(u, "xSize", fake::kTextValue, {'4', '0', 0});
    // Four bytes long like a dword, so only the type can rule it out.
    fake::putValue(u, "xSpace", fake::kBinaryValue, {1, 0, 0, 0});
    fake::putValue(u, "xSpace2", fake::kQwordValue, {1, 0, 0, 0, 0, 0, 0, 0});
    // From here the type is right and the length wrong: 0, 2 and 8 bytes. Taking the bytes
    // regardless would give ySpace 7 and ySpace5 1 instead of the defaults 2 and 15.
    fake::putValue(u, "ySize", fake::kDwordValue, {});
    fake::putValue(u, "ySpace", fake::kDwordValue, {7, 0});
    fake::putValue(u, "ySpace5", fake::kDwordValue, {1, 0, 0, 0, 0, 0, 0, 0});
    fake::putDword(u, "Speed", 0);
    fake::putDword(u, "Gravity", static_cast<uint32_t>(-7));
    const fake::StoredKeys before = fake::state.store;

    loadSettings();
    EXPECT_EQ(settings.xSize, 25);
    EXPECT_EQ(settings.xSpace, 8);
    EXPECT_EQ(settings.xSpace2, 30);
    EXPECT_EQ(settings.ySize, 20);
    EXPECT_EQ(settings.ySpace, 2);
    EXPECT_EQ(settings.ySpace5, 15);
    EXPECT_EQ(settings.Speed, 0) << "a stored 0 loads as 0; normalising raises it";
    EXPECT_EQ(settings.Gravity, -7);
    EXPECT_EQ(fake::state.store.at(u).size(), before.at(u).size());
    EXPECT_EQ(fake::state.store.at(u).at("xSize").type, fake::kTextValue) << "a load repairs nothing";
}

// Here the machine key does open, and the store holds Tune -250, yet the record keeps its 99:
// without the user key nothing is read from either.
TEST_F(Store, AUserKeyThatCannotBeOpenedOnLoadChangesNothing) {
    fake::storeSettings(kSample);
    fake::state.refuseUserKey = true;
    settings = kDefaults;
    settings.Tune = 99;
    const Settings before = settings;
    loadSettings();
    EXPECT_TRUE(same(settings, before));
    ASSERT_EQ(fake::state.messageBoxes.size(), 1u);
    const fake::MessageBoxShown& box = fake::state.messageBoxes[0];
    EXPECT_EQ(box.text, "Cannot load settings\n  ");
    EXPECT_EQ(box.caption, "Vexo");
    EXPECT_EQ(box.icon, MessageIcon::Question);
    EXPECT_EQ(box.owner, nullptr);
    // The refused key has no close, and the machine key is closed again without a single query.
    const std::vector<std::string> log = {"open " + fake::userKey(), "open " + fake::machineKey(),
                                          "close " + fake::machineKey()};
    EXPECT_EQ(fake::state.storeLog, log) << "both opens happen before either result is looked at";
}

// Unlike a refused user key, this is no failed load: the eleven user values are read as stored, no
// box is shown, and only the four machine values fall back to 0.
TEST_F(Store, AMachineKeyThatCannotBeOpenedGivesItsFourValuesTheirDefaults) {
    fake::storeSettings(kSample);
    fake::state.refuseMachineKey = true;
    loadSettings();
    Settings expected = kSample;
    expected.Tune = expected.Last = expected.Rest = expected.Sum = 0;
    EXPECT_TRUE(same(settings, expected));
    EXPECT_TRUE(fake::state.messageBoxes.empty());
    std::vector<std::string> log = expectedLog("query", false);
    EXPECT_EQ(fake::state.storeLog, log);
}

TEST_F(Store, ASaveWhoseUserKeyFailsWritesNothing) {
    fake::state.refuseUserKey = true;
    settings = kSample;
    EXPECT_EQ(saveSettings(), static_cast<int32_t>(StoreResult::CannotOpen));
    // rfind with position 0 matches only at the start of the entry, so this says that no entry
    // begins with "set ".
    for (const std::string& entry : fake::state.storeLog) EXPECT_NE(entry.rfind("set ", 0), 0u) << entry;
    EXPECT_TRUE(fake::state.store[fake::machineKey()].empty());
    ASSERT_EQ(fake::state.messageBoxes.size(), 1u);
    EXPECT_EQ(fake::state.messageBoxes[0].text, "Cannot save settings\n  ");
    EXPECT_EQ(fake::state.messageBoxes[0].caption, "Vexo");
    EXPECT_EQ(fake::state.messageBoxes[0].icon, MessageIcon::Question);
    EXPECT_EQ(fake::state.messageBoxes[0].owner, nullptr);
}

// The result tells of the missing key although the eleven user values are written. Only a refused
// user key brings up a message box.
TEST_F(Store, ASaveWithoutTheMachineKeyStillWritesPerUserAndFails) {
    fake::state.refuseMachineKey = true;
    settings = kSample;
    EXPECT_EQ(saveSettings(), static_cast<int32_t>(StoreResult::CannotOpen));
    EXPECT_EQ(fake::state.storeLog, expectedLog("set", false));
    EXPECT_EQ(fake::storedDword(fake::userKey(), "Speed"), 77);
    EXPECT_TRUE(fake::state.messageBoxes.empty());
}

// Last stands between Tune and Rest in the writing order, so finding Rest and Sum stored shows
// that the save goes on after a failed write.
TEST_F(Store, AFailedMachineWriteFailsTheSaveAndTheOthersStayWritten) {
    fake::state.refuseWrite.insert("Last");
    settings = kSample;
    EXPECT_NE(saveSettings(), 0);
    EXPECT_EQ(fake::storedDword(fake::machineKey(), "Tune"), -250);
    EXPECT_EQ(fake::storedDword(fake::machineKey(), "Rest"), -4320000);
    EXPECT_EQ(fake::storedDword(fake::machineKey(), "Sum"), 12);
}

// Only failed writes to the machine key count in the result. Gravity comes after Speed, so its
// stored 5 shows that the writing goes on here too.
TEST_F(Store, AFailedUserWriteIsNeitherReportedNorInTheResult) {
    fake::state.refuseWrite.insert("Speed");
    settings = kSample;
    EXPECT_EQ(saveSettings(), 0);
    EXPECT_TRUE(fake::state.messageBoxes.empty());
    EXPECT_EQ(fake::storedDword(fake::userKey(), "Gravity"), 5);
}

// Settings given for one run (the saver's command line) stand in for the
// stored ones when the record is loaded, and a save leaves the stored
// values of those fields as they are: fine tuning saves the whole record
// while the saver runs.
class RunOverrides : public Store {
  protected:
    // overrideForThisRun takes the field's index in kSettingFields, worked out as the distance
    // from the table's start. A failed ASSERT leaves only this helper, not the calling test, but
    // it does keep a null pointer out of the subtraction.
    void give(const char* name, int32_t value) {
        const SettingField* f = settingNamed(name, std::strlen(name));
        ASSERT_NE(f, nullptr) << name;
        overrideForThisRun(static_cast<int>(f - kSettingFields), value);
    }
};

TEST_F(RunOverrides, StandInForTheStoredValuesAndAreNeverWrittenBack) {
    fake::storeSettings(kSample);
    give("Speed", 250);
    give("Color", 0x0080ff);
    give("xSpace", -1000);
    loadSettings();
    Settings expected = kSample;
    expected.Speed = 250;
    expected.Color = 0x0080ff;
    expected.xSpace = -1000;
    EXPECT_TRUE(same(settings, expected)) << "each given value in place of its stored one, the rest as stored";
    normaliseGeometry();
    EXPECT_EQ(settings.Speed, 100) << "normalised as a stored value is";
    // The lower limit of xSpace depends on the width: with xSize 40 it is -39, so the given -1000
    // is raised to that.
    EXPECT_EQ(settings.xSpace, 1 - settings.xSize);

    settings.Last = 1766200000;  // as fine tuning saves its state
    settings.Sum = 13;
    ASSERT_EQ(saveSettings(), 0);
    // The record holds 100 by now, the given 250 after normalising, yet the stored 77 stays: a
    // given field is left out of the save whatever its value has become.
    EXPECT_EQ(fake::storedDword(fake::userKey(), "Speed"), 77);
    EXPECT_EQ(static_cast<uint32_t>(fake::storedDword(fake::userKey(), "Color")), 0x00C0FFEEu);
    EXPECT_EQ(fake::storedDword(fake::userKey(), "xSpace"), -3);
    EXPECT_EQ(fake::storedDword(fake::machineKey(), "Last"), 1766200000) << "the others are saved as ever";
    EXPECT_EQ(fake::storedDword(fake::machineKey(), "Sum"), 13);
    // Writing the old 77 back would also pass the checks above; the log shows that these fields
    // were not written at all.
    for (const std::string& entry : fake::state.storeLog) {
        EXPECT_NE(entry, "set Speed");
        EXPECT_NE(entry, "set Color");
    }
}

TEST_F(RunOverrides, AGivenValueOverAMissingOneLeavesItMissing) {
    give("doRect", 1);
    loadSettings();
    EXPECT_EQ(settings.doRect, 1);
    ASSERT_EQ(saveSettings(), 0);
    EXPECT_EQ(fake::state.store.at(fake::userKey()).count("doRect"), 0u) << "nothing stored where nothing was";
    // The fields that were not given are saved as usual, here with the default that the load put
    // in the record.
    EXPECT_EQ(fake::storedDword(fake::userKey(), "Speed"), 14);
}

// The load fails and reads nothing from the store, but the given values are still put into the
// record.
TEST_F(RunOverrides, StillCountWhereTheUserKeyCannotBeOpened) {
    fake::state.refuseUserKey = true;
    give("ySize", 33);
    loadSettings();
    EXPECT_EQ(settings.ySize, 33);
    EXPECT_EQ(fake::state.messageBoxes.size(), 1u) << "the failed load is told as ever";
}

}  // namespace

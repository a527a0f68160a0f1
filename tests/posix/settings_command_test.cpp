// --show and --set over the settings files in temporary folders. No clock
// is read or set here: switching fine tuning on only stores the switch.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/saver/geometry.h"
#include "core/settings/drift_text.h"
#include "core/settings/store.h"
#include "platform/posix/file_replace.h"
#include "platform/posix/settings_command.h"
#include "tests/posix/temp_folder.h"

namespace {

// What a FILE* received.
class Captured {
  public:
    Captured() : file_(open_memstream(&data_, &size_)) {}
    ~Captured() {
        if (file_ != nullptr) std::fclose(file_);
        std::free(data_);
    }
    std::FILE* file() { return file_; }
    std::string text() {
        std::fflush(file_);
        return std::string(data_, size_);
    }

  private:
    char* data_ = nullptr;
    size_t size_ = 0;
    std::FILE* file_;
};

std::string shown() {
    Captured out;
    EXPECT_EQ(showSettings(out.file()), 0);
    return out.text();
}

int set(const std::vector<std::string>& assignments, std::string* errors = nullptr, bool mayTuneClock = true) {
    Captured err;
    const int status = setSettings(assignments, mayTuneClock, err.file());
    if (errors != nullptr) *errors = err.text();
    return status;
}

const char kDefaultsShown[] =
    "xSize=25\nxSpace=8\nxSpace2=30\nySize=20\nySpace=2\nySpace5=15\ndoRect=0\nSpeed=14\nGravity=-2\n"
    "Color=0x800080\nFine=0\nTune=0.00\nLast=0\nRest=0\nSum=0\n";

class SettingsCommand : public SettingsPlacesTest {};

TEST_F(SettingsCommand, ShowPrintsTheStoredSettingsNormalised) {
    EXPECT_EQ(shown(), kDefaultsShown);
    settings = {200, 8, 30, 20, 2, 15, 1, 250, -11, 0xC0FFEE, 1, -250, 1766188800, -4320000, 12};
    ASSERT_EQ(saveSettings(), 0);
    EXPECT_EQ(shown(),
              "xSize=162\nxSpace=0\nxSpace2=22\nySize=20\nySpace=2\nySpace5=15\ndoRect=1\nSpeed=100\nGravity=-10\n"
              "Color=0xc0ffee\nFine=1\nTune=-2.50\nLast=1766188800\nRest=-4320000\nSum=12\n");
}

TEST_F(SettingsCommand, SetLoadsSetsNormalisesAndSaves) {
    std::string errors;
    EXPECT_EQ(set({"xSize=200", "doRect=1", "Color=#ff8000", "Speed=250", "Tune=1.50"}, &errors), 0) << errors;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(shown(),
              "xSize=162\nxSpace=0\nxSpace2=22\nySize=20\nySpace=2\nySpace5=15\ndoRect=1\nSpeed=100\nGravity=-2\n"
              "Color=0x0080ff\nFine=0\nTune=1.50\nLast=0\nRest=0\nSum=0\n");
    EXPECT_NE(readText(userFile()).find("\"Color\"=dword:000080ff\n"), std::string::npos);
    EXPECT_NE(readText(machineFile()).find("\"Tune\"=dword:00000096\n"), std::string::npos);
}

TEST_F(SettingsCommand, AWrongAssignmentChangesNothing) {
    ASSERT_EQ(set({"Speed=20"}), 0);
    const std::string user = readText(userFile());
    const std::string machine = readText(machineFile());
    std::string errors;
    EXPECT_EQ(set({"xSize=40", "Bogus=1", "Speed=abc"}, &errors), 2);
    EXPECT_NE(errors.find("vexo32: unknown setting 'Bogus'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("vexo32: Speed takes a whole number, not 'abc'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("nothing was changed"), std::string::npos) << errors;
    EXPECT_EQ(readText(userFile()), user);
    EXPECT_EQ(readText(machineFile()), machine);
}

TEST_F(SettingsCommand, SwitchingFineTuningStartsItsPeriodAnew) {
    settings = {25, 8, 30, 20, 2, 15, 0, 14, -2, 0x800080, 0, 150, 123456, 777, 3};
    ASSERT_EQ(saveSettings(), 0);

    // Setting it to what it is switches nothing.
    ASSERT_EQ(set({"Fine=0"}), 0);
    EXPECT_NE(shown().find("Fine=0\nTune=1.50\nLast=123456\nRest=777\nSum=3\n"), std::string::npos);

    // Without the right to set the clock it stays off, but is switched.
    std::string errors;
    EXPECT_EQ(set({"Fine=1"}, &errors, false), 1);
    EXPECT_NE(errors.find("CAP_SYS_TIME"), std::string::npos) << errors;
    EXPECT_NE(shown().find("Fine=0\nTune=1.50\nLast=0\nRest=777\nSum=3\n"), std::string::npos);

    ASSERT_EQ(set({"Fine=1"}, &errors, true), 0) << errors;
    EXPECT_NE(shown().find("Fine=1\nTune=1.50\nLast=0\n"), std::string::npos);
    ASSERT_EQ(set({"Fine=0"}, &errors, true), 0) << errors;

    // With a drift of 0 it is never refused.
    ASSERT_EQ(set({"Tune=0", "Fine=1"}, &errors, false), 0) << errors;
    EXPECT_NE(shown().find("Fine=1\nTune=0.00\n"), std::string::npos);
}

TEST_F(SettingsCommand, AUserWhoMayNotWriteMachineWideStillSetsHisOwn) {
    const std::string blocked = temp() + "/blocked";
    writeText(blocked, "a file where a folder should be\n");
    setVariable("VEXO32_MACHINE_DIR", blocked + "/vexo32");
    std::string errors;
    EXPECT_EQ(set({"Speed=30"}, &errors), 0) << errors;
    EXPECT_EQ(set({"Speed=31", "Tune=1.00"}, &errors), 1);
    EXPECT_NE(errors.find("could not save Tune"), std::string::npos) << errors;
    EXPECT_NE(errors.find(blocked + "/vexo32/machine.reg"), std::string::npos) << errors;
    EXPECT_NE(shown().find("Speed=31\n"), std::string::npos) << "his own values are saved";
}

TEST_F(SettingsCommand, WithoutThePerUserFolderNothingIsSaved) {
    writeText(temp() + "/config", "a file where a folder should be\n");
    std::string errors;
    testing::internal::CaptureStderr();
    EXPECT_EQ(set({"Speed=30"}, &errors), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Vexo: Cannot save settings"), std::string::npos);
}

}  // namespace

// --show and --set over the settings files in temporary folders. No clock
// is read or set here: switching fine tuning on only stores the switch.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/settings/store.h"
#include "platform/posix/screen.h"
#include "platform/posix/settings_command.h"
#include "platform/posix/settings_files.h"
#include "platform/posix/settings_store.h"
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

// What --show printed: its NAME=VALUE lines, or (comments) the lines
// after them that start with "# ".
std::string shown(bool comments = false) {
    Captured out;
    EXPECT_EQ(showSettings(out.file()), 0);
    std::string lines, text = out.text();
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start) + 1;
        const std::string line = text.substr(start, end - start);
        if ((line.rfind("# ", 0) == 0) == comments) lines += line;
        start = end;
    }
    return lines;
}

int set(const std::vector<std::string>& assignments, std::string* errors = nullptr, bool mayTuneClock = true,
        std::string* stored = nullptr) {
    Captured out, err;
    const int status = setSettings(assignments, mayTuneClock, out.file(), err.file());
    if (errors != nullptr) *errors = err.text();
    if (stored != nullptr) *stored = out.text();
    return status;
}

// What --set did in a child process whose files may not grow (as on a
// full disk, every write of a settings file fails): "status N", then what
// it printed on standard output and on standard error, each after a line
// "--- out" and "--- err". The pipe back is no file, and so not limited.
std::string setWithoutRoomOnTheDisk(const std::vector<std::string>& assignments) {
    int back[2];
    if (pipe(back) != 0) return "no pipe";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return "no child";
    if (child == 0) {
        close(back[0]);
        signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit fails (EFBIG) instead
        struct rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 0;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
        std::string errors, stored;
        const int status = set(assignments, &errors, true, &stored);
        const std::string report = "status " + std::to_string(status) + "\n--- out\n" + stored + "--- err\n" + errors;
        const ssize_t written = write(back[1], report.data(), report.size());
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 3);
    }
    close(back[1]);
    std::string report;
    char buffer[512];
    ssize_t n;
    while ((n = read(back[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<size_t>(n));
    close(back[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child failed: " + report;
    return report;
}

const char kDefaultsShown[] =
    "xSize=25\nxSpace=8\nxSpace2=30\nySize=20\nySpace=2\nySpace5=15\ndoRect=0\nSpeed=14\nGravity=-2\n"
    "Color=0x800080\nFine=0\nTune=0.00\nLast=0\nRest=0\nSum=0\n";

class SettingsCommand : public SettingsPlacesTest {
  protected:
    // A save as fine tuning makes one, holding the machine-wide lock.
    void store(const Settings& s) {
        std::string reason;
        ASSERT_TRUE(lockStoreKey(StoreScope::Machine, reason)) << reason;
        settings = s;
        ASSERT_EQ(saveSettings(), 0);
        unlockStoreKeys();
    }
};

TEST_F(SettingsCommand, ShowPrintsTheStoredSettingsNormalised) {
    EXPECT_EQ(shown(), kDefaultsShown);
    store({200, 8, 30, 20, 2, 15, 1, 250, -11, 0xC0FFEE, 1, -250, 1766188800, -4320000, 12});
    EXPECT_EQ(shown(),
              "xSize=162\nxSpace=0\nxSpace2=22\nySize=20\nySpace=2\nySpace5=15\ndoRect=1\nSpeed=100\nGravity=-10\n"
              "Color=0xc0ffee\nFine=1\nTune=-2.50\nLast=1766188800\nRest=-4320000\nSum=12\n");
}

TEST_F(SettingsCommand, SetSavesNormalisedAndSaysWhatItStored) {
    std::string errors, stored;
    EXPECT_EQ(set({"xSize=200", "doRect=1", "Color=#ff8000", "Speed=250", "Tune=1.50"}, &errors, true, &stored), 0)
        << errors;
    EXPECT_EQ(errors,
              "vexo32: xSize 200 -> 162 to fit its limits on 1024x768\n"
              "vexo32: xSpace 8 -> 0 to fit xSize=200 on 1024x768\n"
              "vexo32: xSpace2 30 -> 22 to fit xSize=200 on 1024x768\n"
              "vexo32: Speed 250 -> 100 to fit its limits on 1024x768\n");
    // The named ones and what normalising moved with them.
    EXPECT_EQ(stored, "xSize=162\nxSpace=0\nxSpace2=22\ndoRect=1\nSpeed=100\nColor=#ff8000\nTune=1.50\n");
    EXPECT_EQ(shown(),
              "xSize=162\nxSpace=0\nxSpace2=22\nySize=20\nySpace=2\nySpace5=15\ndoRect=1\nSpeed=100\nGravity=-2\n"
              "Color=0x0080ff\nFine=0\nTune=1.50\nLast=0\nRest=0\nSum=0\n");
    EXPECT_NE(readText(userFile()).find("\"Color\"=dword:000080ff\n"), std::string::npos);
    EXPECT_NE(readText(machineFile()).find("\"Tune\"=dword:00000096\n"), std::string::npos);

    EXPECT_EQ(set({"speed=20"}, &errors, true, &stored), 0) << errors;
    EXPECT_EQ(stored, "Speed=20\n") << "a name in any case, printed as it is spelled";
}

TEST_F(SettingsCommand, AWrongAssignmentChangesNothing) {
    ASSERT_EQ(set({"Speed=20"}), 0);
    const std::string user = readText(userFile());
    const std::string machine = readText(machineFile());
    std::string errors, stored;
    EXPECT_EQ(set({"xSize=40", "Bogus=1", "Speed=abc", "Tune=1.00"}, &errors, true, &stored), 2);
    EXPECT_NE(errors.find("vexo32: unknown setting 'Bogus'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("vexo32: Speed takes a whole number, not 'abc'"), std::string::npos) << errors;
    EXPECT_NE(errors.find("nothing was changed"), std::string::npos) << errors;
    EXPECT_EQ(stored, "");
    EXPECT_EQ(readText(userFile()), user);
    EXPECT_EQ(readText(machineFile()), machine);
}

TEST_F(SettingsCommand, SwitchingFineTuningStartsItsPeriodAnew) {
    store({25, 8, 30, 20, 2, 15, 0, 14, -2, 0x800080, 0, 150, 123456, 777, 3});

    // Setting it to what it is switches nothing.
    std::string errors, stored;
    ASSERT_EQ(set({"Fine=0"}, &errors, true, &stored), 0) << errors;
    EXPECT_EQ(stored, "Fine=0\n");
    EXPECT_NE(shown().find("Fine=0\nTune=1.50\nLast=123456\nRest=777\nSum=3\n"), std::string::npos);

    // Without the right to set the clock it is refused, with the rest.
    const std::string user = readText(userFile());
    const std::string machine = readText(machineFile());
    EXPECT_EQ(set({"Speed=40", "Fine=1"}, &errors, false), 1);
    EXPECT_NE(errors.find("CAP_SYS_TIME"), std::string::npos) << errors;
    EXPECT_NE(errors.find("nothing was changed"), std::string::npos) << errors;
    EXPECT_EQ(readText(userFile()), user);
    EXPECT_EQ(readText(machineFile()), machine);

    ASSERT_EQ(set({"Fine=1"}, &errors, true, &stored), 0) << errors;
    EXPECT_EQ(stored, "Fine=1\nLast=0\n");
    EXPECT_NE(shown().find("Fine=1\nTune=1.50\nLast=0\n"), std::string::npos);
    EXPECT_NE(readText(machineFile()).find("\"Fine\"=dword:00000001"), std::string::npos) << "kept machine-wide";
    ASSERT_EQ(set({"Fine=0"}, &errors, true), 0) << errors;

    // With a drift of 0 it is never refused.
    ASSERT_EQ(set({"Tune=0", "Fine=1"}, &errors, false), 0) << errors;
    EXPECT_NE(shown().find("Fine=1\nTune=0.00\n"), std::string::npos);
}

// A machine-wide folder that is there but may not be written (holding no
// file yet, or one): a change there is refused and changes nothing, the
// per-user ones named with it included; per-user changes alone are saved.
// Root may write any folder, so as root the user is 65534.
TEST_F(SettingsCommand, AChangeThatCannotBeStoredMachineWideChangesNothing) {
    const std::string readOnly = temp() + "/readonly";
    ASSERT_EQ(files::makeFolders(readOnly, files::Trust::Machine), 0);
    setVariable("VEXO32_MACHINE_DIR", readOnly);
    const auto attempt = [&](bool withFile) {
        std::string errors;
        const std::string before = shown();
        if (set({"Speed=31", "Tune=1.00"}, &errors) != 1) return 3;
        if (errors.find("Cannot save settings: " + readOnly + "/machine.reg (which holds Tune): ") == std::string::npos)
            return 4;
        if (errors.find("nothing was changed") == std::string::npos) return 5;
        if (exists(readOnly + "/machine.reg") != withFile) return 6;
        if (shown() != before) return 7;  // Speed not saved either
        if (set({"Speed=30"}, &errors) != 0) return 8;
        return shown().find("Speed=30\nGravity=-2\nColor=0x800080\nFine=0\nTune=0.00\n") == std::string::npos ? 9 : 0;
    };
    if (geteuid() == 0) {
        chownTree(temp(), 65534);
        ASSERT_EQ(chown(readOnly.c_str(), 0, 0), 0);
        EXPECT_EQ(runAs(65534, [&] { return attempt(false); }), 0);
        writeText(readOnly + "/machine.reg", "REGEDIT4\n");
        ASSERT_EQ(chmod((readOnly + "/machine.reg").c_str(), 0644), 0);
        EXPECT_EQ(runAs(65534, [&] { return attempt(true); }), 0) << "with a file";
    } else {
        ASSERT_EQ(chmod(readOnly.c_str(), 0555), 0);
        EXPECT_EQ(attempt(false), 0);
    }
}

TEST_F(SettingsCommand, WithoutThePerUserFolderNothingIsSaved) {
    writeText(temp() + "/config", "a file where a folder should be\n");
    std::string errors;
    EXPECT_EQ(set({"Speed=30", "Tune=1.00"}, &errors), 1);
    EXPECT_NE(errors.find("Cannot save settings: " + userFile() + ": "), std::string::npos) << errors;
    EXPECT_NE(errors.find("nothing was changed"), std::string::npos) << errors;
    EXPECT_FALSE(exists(machineFile()));
}

// A change that does not reach the disk: --set names each value that the
// file does not hold as it should, a value that is not there at all
// included, prints nothing as stored and ends with status 1; the files
// stay as they were.
TEST_F(SettingsCommand, AChangeThatDoesNotReachTheDiskIsNamedAndFails) {
    ASSERT_EQ(set({"Speed=30", "Tune=0.50"}), 0);
    // ySpace5 is not in the file; it reads as its default, 15.
    std::string user = readText(userFile());
    const size_t line = user.find("\"ySpace5\"=");
    ASSERT_NE(line, std::string::npos) << user;
    user.erase(line, user.find('\n', line) + 1 - line);
    writeText(userFile(), user);
    const std::string machine = readText(machineFile());

    const struct {
        std::vector<std::string> assignments;
        const char* notSaved;
    } cases[] = {
        {{"Speed=31"}, "ySpace5 Speed"},
        {{"ySpace5=15"}, "ySpace5"},
        {{"Tune=1.00"}, "ySpace5 Tune"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignments.front());
        EXPECT_EQ(setWithoutRoomOnTheDisk(c.assignments),
                  std::string("status 1\n--- out\n--- err\nvexo32: Cannot save settings: ") + c.notSaved +
                      " did not reach the disk\n");
        EXPECT_EQ(readText(userFile()), user);
        EXPECT_EQ(readText(machineFile()), machine);
    }
    EXPECT_NE(shown().find("ySpace5=15\ndoRect=0\nSpeed=30\n"), std::string::npos);
}

// A root-run --set over a machine-wide file that a user put a link in
// place of, or made his own: it writes nothing, there or where the link
// points, and says why. (Without root no file of another user can be
// made; a link is refused all the same.)
TEST_F(SettingsCommand, AMachineFileThatIsALinkOrAnotherUsersIsNeverWritten) {
    ASSERT_EQ(set({"Tune=1.00"}), 0);
    const std::string target = temp() + "/precious";
    writeText(target, "root's own file\n");
    const std::string machine = machineFile();
    ASSERT_EQ(rename(machine.c_str(), (machine + ".old").c_str()), 0);
    ASSERT_EQ(symlink(target.c_str(), machine.c_str()), 0);
    std::string errors;
    testing::internal::CaptureStderr();
    EXPECT_EQ(set({"Tune=2.00"}, &errors), 1);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Cannot save settings: " + machine + " (which holds Tune): "), std::string::npos) << errors;
    EXPECT_NE(errors.find("it is a symbolic link"), std::string::npos) << errors;
    EXPECT_NE(told.find("vexo32: Vexo: Cannot load settings: " + machine + ": it is a symbolic link"),
              std::string::npos)
        << told;
    EXPECT_EQ(readText(target), "root's own file\n");
    struct stat st;
    ASSERT_EQ(lstat(machine.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays where it was";

    if (geteuid() != 0) return;
    ASSERT_EQ(unlink(machine.c_str()), 0);
    ASSERT_EQ(rename((machine + ".old").c_str(), machine.c_str()), 0);
    ASSERT_EQ(chown(machine.c_str(), 65534, 65534), 0);
    const std::string before = readText(machine);
    EXPECT_EQ(set({"Tune=2.00"}, &errors), 1);
    EXPECT_NE(errors.find("it belongs to user 65534, not to root"), std::string::npos) << errors;
    EXPECT_EQ(readText(machine), before);
    EXPECT_NE(shown().find("Tune=0.00\n"), std::string::npos) << "and it is not believed";
}

// --show says where the values came from: each file, or why its values
// are the defaults, and the screen they are fitted to.
TEST_F(SettingsCommand, ShowSaysWhereTheValuesCameFrom) {
    const std::string perUser = "# per user (xSize xSpace xSpace2 ySize ySpace ySpace5 doRect Speed Gravity Color): ";
    const std::string machineWide = "# machine-wide (Fine Tune Last Rest Sum): ";
    setFullScreenSize(1920, 1080);
    EXPECT_EQ(shown(true), perUser + "the defaults: " + userFile() + " is new\n" + machineWide +
                               "the defaults: " + machineFile() + " does not exist\n# sizes fitted to 1920x1080\n");
    ASSERT_EQ(set({"Tune=1.00"}), 0);
    EXPECT_EQ(shown(true),
              perUser + userFile() + "\n" + machineWide + machineFile() + "\n# sizes fitted to 1920x1080\n");
    writeText(userFile(), "my own notes\n");
    testing::internal::CaptureStderr();
    std::string defaults = kDefaultsShown;
    defaults.replace(defaults.find("Tune=0.00"), 9, "Tune=1.00");
    EXPECT_EQ(shown(), defaults);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown(true).substr(0, shown(true).find('\n') + 1),
              perUser + "the defaults: " + userFile() +
                  " is not used: it is not a settings file: it does not begin with REGEDIT4\n");
    EXPECT_EQ(told, "vexo32: Vexo: Cannot load settings: " + userFile() +
                        ": it is not a settings file: it does not begin with REGEDIT4; it is left as it is, and its "
                        "settings take their defaults\n");
    EXPECT_EQ(readText(userFile()), "my own notes\n");
}

// --set over a file that is no settings file: refused, naming the file,
// with nothing changed, unless asked to replace it; then the file is an
// export that holds the change.
TEST_F(SettingsCommand, AFileThatIsNoSettingsFileIsReplacedOnlyWhenAsked) {
    ASSERT_EQ(set({"Tune=1.00"}), 0);
    std::vector<std::string> files = {userFile()};
    if (geteuid() == 0) files.push_back(machineFile());  // only root writes the machine-wide one
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        ASSERT_EQ(set({"Speed=14", "Tune=1.00"}), 0);
        writeText(file,
                  "\x7f"
                  "ELF junk\n");
        const std::string user = readText(userFile()), machine = readText(machineFile());
        std::string errors, stored;
        testing::internal::CaptureStderr();
        EXPECT_EQ(set({"Speed=30", "Tune=2.00"}, &errors, true, &stored), 1);
        testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("Cannot save settings: " + file + (file == machineFile() ? " (which holds Tune)" : "") +
                              ": it is not a settings file: it does not begin with REGEDIT4 (--set --replace puts a "
                              "new one in its place)"),
                  std::string::npos)
            << errors;
        EXPECT_NE(errors.find("; nothing was changed\n"), std::string::npos) << errors;
        EXPECT_EQ(stored, "");
        EXPECT_EQ(readText(userFile()), user);
        EXPECT_EQ(readText(machineFile()), machine);

        Captured out, err;
        testing::internal::CaptureStderr();
        EXPECT_EQ(setSettings({"Speed=30", "Tune=2.00"}, true, out.file(), err.file(), true), 0) << err.text();
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find("vexo32: Vexo: Replacing " + file + ": it is not a settings file"), std::string::npos)
            << told;
        EXPECT_EQ(readText(file).rfind("REGEDIT4\n", 0), 0u) << readText(file);
        EXPECT_NE(shown().find("Speed=30\n"), std::string::npos);
        EXPECT_NE(shown().find("Tune=2.00\n"), std::string::npos);
        replaceForeignFiles(false);
    }
}

// What fitting the layout to the screen changes besides the value asked
// is told, with the value as it was and as it is; a colour is answered in
// the form it was given.
TEST_F(SettingsCommand, SetTellsWhatItChangedToFit) {
    setFullScreenSize(1920, 1080);
    const struct {
        std::vector<std::string> asked;
        const char* told;    // on standard error
        const char* stored;  // on standard output
    } cases[] = {
        {{"Speed=20"}, "", "Speed=20\n"},
        {{"xSpace=639"},
         "vexo32: xSize 25 -> 6 to fit xSpace=639 on 1920x1080\n"
         "vexo32: xSpace 639 -> 620 to fit its limits on 1920x1080\n"
         "vexo32: xSpace2 30 -> 11 to fit xSpace=639 on 1920x1080\n",
         "xSize=6\nxSpace=620\nxSpace2=11\n"},
        {{"xSize=25", "xSpace=8", "xSpace2=30", "Speed=250"},
         "vexo32: Speed 250 -> 100 to fit its limits on 1920x1080\n",
         "xSize=25\nxSpace=8\nxSpace2=30\nSpeed=100\n"},
        {{"Color=#ff8000"}, "", "Color=#ff8000\n"},
        {{"Color=0x0080ff", "Speed=14"}, "", "Speed=14\nColor=0x0080ff\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked[0]);
        std::string errors, stored;
        EXPECT_EQ(set(c.asked, &errors, true, &stored), 0) << errors;
        EXPECT_EQ(errors, c.told);
        EXPECT_EQ(stored, c.stored);
    }
    std::string errors, stored;
    ASSERT_EQ(set({"xSpace=8", "ySpace=2", "ySize=20", "ySpace5=15"}, &errors), 0) << errors;
    ASSERT_EQ(set({"ySpace=215"}, &errors, true, &stored), 0);
    EXPECT_NE(errors.find("vexo32: ySize 20 -> "), std::string::npos) << errors;
    EXPECT_NE(errors.find(" to fit ySpace=215 on 1920x1080\n"), std::string::npos) << errors;
    EXPECT_NE(errors.find("vexo32: ySpace5 15 -> "), std::string::npos) << errors;

    // Stored values that a smaller screen no longer holds, whatever is named.
    ASSERT_EQ(set({"xSize=300", "xSpace=8", "xSpace2=30", "ySize=20", "ySpace=2", "ySpace5=15"}, &errors), 0) << errors;
    setFullScreenSize(1024, 768);
    EXPECT_EQ(set({"Speed=20"}, &errors, true, &stored), 0);
    EXPECT_EQ(errors,
              "vexo32: xSize 300 -> 162 to fit on 1024x768\nvexo32: xSpace 8 -> 0 to fit on 1024x768\n"
              "vexo32: xSpace2 30 -> 22 to fit on 1024x768\n");
    EXPECT_EQ(stored, "xSize=162\nxSpace=0\nxSpace2=22\nSpeed=20\n");
}

}  // namespace

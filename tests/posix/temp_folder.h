// Temporary folders for the tests of the settings files, and the two
// settings places pointed into one, so that no test touches the real ones.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct TempFolder {
    std::string path;
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

std::string readText(const std::string& path);
void writeText(const std::string& path, const std::string& text);
bool exists(const std::string& path);
// The names in a folder, "." and ".." left out, sorted.
std::vector<std::string> folderNames(const std::string& folder);

// A test whose settings places lie in a fresh temporary folder:
// XDG_CONFIG_HOME is <temp>/config, VEXO32_MACHINE_DIR <temp>/machine.
// The environment is put back afterwards, and the process-wide records
// of the core are reset before each test.
class SettingsPlacesTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string userFolder() const { return temp_.path + "/config/vexo32"; }
    std::string userFile() const { return userFolder() + "/user.reg"; }
    std::string machineFolder() const { return temp_.path + "/machine"; }
    std::string machineFile() const { return machineFolder() + "/machine.reg"; }
    const std::string& temp() const { return temp_.path; }

  private:
    TempFolder temp_;
    std::vector<std::pair<std::string, std::string>> saved_;
    std::vector<std::string> unset_;
};

// Sets an environment variable for the test's duration.
void setVariable(const char* name, const std::string& value);

// Runs body in a child process that has become the user uid (his group
// too, no other groups); the child's exit status: body's result, or 2
// when the user could not be taken on.
int runAs(uid_t uid, const std::function<int()>& body);

// Gives the folder and everything below it to the user (and his group).
void chownTree(const std::string& path, uid_t uid);

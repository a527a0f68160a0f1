/*
 * Makes throwaway folders, reads and writes files in them, and runs code under another user's
 * rights. The fixture builds its TempFolder before SetUp points the place variables into it, and
 * the tree is removed when the fixture is destroyed, after TearDown has put the environment back.
 * The core's settings and geometry are process-wide, so SetUp resets them for each test.
 */
#include "tests/posix/temp_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <grp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/saver/geometry.h"
#include "core/settings/drift_text.h"
#include "platform/posix/screen.h"

namespace {

void removeTree(const std::string& path) {
    struct stat st;
    // lstat looks at a link itself, so a link to a folder is unlinked below and what it points to
    // stays.
    if (lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        // A test may have taken away the owner's rights; without them the folder could not be
        // listed or emptied.
        chmod(path.c_str(), 0700);
        for (const std::string& name : folderNames(path)) removeTree(path + "/" + name);
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

const char* const kPlaceVariables[] = {"XDG_CONFIG_HOME", "VEXO32_MACHINE_DIR", "HOME", "LC_ALL", "LC_NUMERIC", "LANG",
                                       "LOCPATH"};

}  // namespace

TempFolder::TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/vexo32-test.XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
    path = pattern;
}

TempFolder::~TempFolder() { removeTree(path); }

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A failed assertion here ends only this function; the calling test is marked as failed but runs
// on.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

// A link whose target is gone still counts as existing.
bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> folderNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* e = readdir(dir)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

void SettingsPlacesTest::SetUp() {
    for (const char* name : kPlaceVariables) {
        const char* v = std::getenv(name);
        if (v != nullptr) {
            // Set and unset variables are kept apart, since an unset one must be removed again
            // later, not set to an empty value.
            saved_.emplace_back(name, v);
        } else {
            unset_.push_back(name);
        }
    }
    setenv("XDG_CONFIG_HOME", (temp_.path + "/config").c_str(), 1);
    setenv("VEXO32_MACHINE_DIR", machineFolder().c_str(), 1);
    setenv("HOME", (temp_.path + "/home").c_str(), 1);
    setenv("LC_ALL", "C", 1);
    settings = initialSettings;
    geometry = BlockGeometry{};
    decimalSeparator = '.';
    setFullScreenSize(1024, 768);
}

void SettingsPlacesTest::TearDown() {
    for (const auto& v : saved_) setenv(v.first.c_str(), v.second.c_str(), 1);
    for (const std::string& name : unset_) unsetenv(name.c_str());
    decimalSeparator = '.';
    setFullScreenSize(kLargestScreenSide, kLargestScreenSide);
}

void setVariable(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

int runAs(uid_t uid, const std::function<int()>& body) {
    // Output still buffered at the fork would be copied into the child and could appear twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // The order matters: once setuid has given up root, the groups can no longer be changed.
        if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) _exit(2);
        // _exit runs no destructors, so the child does not delete the parent's temporary folder.
        // Only the low eight bits of the result arrive: 256 would read as 0.
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void chownTree(const std::string& path, uid_t uid) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return;
    lchown(path.c_str(), uid, uid);
    if (S_ISDIR(st.st_mode))
        for (const std::string& name : folderNames(path)) chownTree(path + "/" + name, uid);
}

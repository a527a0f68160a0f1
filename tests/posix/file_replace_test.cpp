// Replacing a settings file: its order of steps on the disk, and which
// left-over temporary files a reader may remove.
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/settings/settings.h"
#include "core/settings/store.h"
#include "platform/posix/file_replace.h"
#include "tests/posix/temp_folder.h"

// The calls that put a file on the disk, recorded while a test asks for it
// and passed on to the C library's own. This program's definitions stand
// before the library's, for every caller in it.
namespace {

bool recording = false;
std::vector<std::string> diskSteps;

std::string pathOfDescriptor(int fd) {
    char target[PATH_MAX];
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : "?";
}

template <typename F>
F libraryOwn(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    static const auto own = libraryOwn<int (*)(int)>("fsync");
    if (recording) diskSteps.push_back("sync " + pathOfDescriptor(fd));
    return own(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto own = libraryOwn<int (*)(const char*, const char*)>("rename");
    if (recording) diskSteps.push_back(std::string("rename ") + from + " " + to);
    return own(from, to);
}

namespace {

class FileReplace : public SettingsPlacesTest {
  protected:
    void TearDown() override {
        recording = false;
        SettingsPlacesTest::TearDown();
    }
};

TEST_F(FileReplace, TheNewContentIsOnTheDiskBeforeItTakesTheName) {
    ASSERT_EQ(files::makeFolders(userFolder()), 0);
    const std::string path = userFolder() + "/user.reg";
    writeText(path, "old");
    diskSteps.clear();
    recording = true;
    ASSERT_EQ(files::replaceFile(path, "new"), 0);
    recording = false;
    EXPECT_EQ(readText(path), "new");

    // sync TEMP, rename TEMP PATH, sync FOLDER: nothing else, in that order.
    ASSERT_EQ(diskSteps.size(), 3u) << ::testing::PrintToString(diskSteps);
    const std::string prefix = userFolder() + "/.user.reg.";
    ASSERT_EQ(diskSteps[0].rfind("sync " + prefix, 0), 0u) << diskSteps[0];
    const std::string temp = diskSteps[0].substr(5);
    EXPECT_EQ(diskSteps[1], "rename " + temp + " " + path);
    EXPECT_EQ(diskSteps[2], "sync " + userFolder()) << "the new name itself is on the disk";
}

TEST_F(FileReplace, ASaveSyncsEachKeysFileBeforeRenamingIt) {
    loadSettings();  // both files there
    settings.Speed = 33;
    diskSteps.clear();
    recording = true;
    ASSERT_EQ(saveSettings(), 0);
    recording = false;
    for (const std::string& file : {userFile(), machineFile()}) {
        SCOPED_TRACE(file);
        size_t renamed = diskSteps.size();
        for (size_t i = 0; i < diskSteps.size(); ++i)
            if (diskSteps[i].rfind("rename ", 0) == 0 && diskSteps[i].size() > file.size() &&
                diskSteps[i].compare(diskSteps[i].size() - file.size(), file.size(), file) == 0)
                renamed = i;
        ASSERT_LT(renamed, diskSteps.size()) << "renamed into place";
        const std::string temp = diskSteps[renamed].substr(7, diskSteps[renamed].size() - 8 - file.size());
        bool synced = false;
        for (size_t i = 0; i < renamed; ++i) synced = synced || diskSteps[i] == "sync " + temp;
        EXPECT_TRUE(synced) << "the temporary file " << temp << " is synced before its rename";
    }
}

// Whether a temporary file of a writer survives a reader who may not
// signal the writer's process: kill() says EPERM, not ESRCH, so the writer
// lives. As root the reader is a child that gives up root for another
// user's rights; a writer's file of a process that is surely gone shows
// that the reader could have removed one.
TEST_F(FileReplace, ALiveWriterThatTheReaderMayNotSignalKeepsItsTemporaryFile) {
    ASSERT_EQ(files::makeFolders(userFolder()), 0);
    const std::string path = userFolder() + "/user.reg";
    writeText(path, "x");
    const bool root = geteuid() == 0;
    // A live process of another user: as root this one, which the child
    // may not signal; otherwise init's.
    const pid_t writer = root ? getpid() : 1;
    const std::string alive = userFolder() + "/.user.reg." + std::to_string(writer) + ".abcdef";
    const std::string gone = userFolder() + "/.user.reg.999999999.abcdef";
    writeText(alive, "x");
    writeText(gone, "x");
    if (root) {
        // The reader's user may go through the folders and remove files.
        for (std::string f = userFolder(); f.size() >= temp().size(); f = f.substr(0, f.rfind('/')))
            ASSERT_EQ(chmod(f.c_str(), 0777), 0) << f;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
            files::removeLeftoverTemporaries(path);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader could not take another user's rights";
    } else {
        ASSERT_NE(kill(1, 0), 0);
        ASSERT_EQ(errno, EPERM) << "init cannot be signalled here";
        files::removeLeftoverTemporaries(path);
    }
    EXPECT_FALSE(exists(gone)) << "the reader removes what a dead writer left";
    EXPECT_TRUE(exists(alive)) << "a writer it may not signal may still be writing";
}

}  // namespace

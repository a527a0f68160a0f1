// The settings files on the disk: what is refused in place of a file or a
// folder and why, the order of a replacement's steps on the disk, which
// left-over temporary files a reader may remove, and the lock.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/settings/settings.h"
#include "core/settings/store.h"
#include "platform/posix/settings_files.h"
#include "platform/posix/settings_store.h"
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

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
    static const auto own = libraryOwn<int (*)(int, const char*, int, const char*)>("renameat");
    if (recording)
        diskSteps.push_back("rename " + pathOfDescriptor(fromFolder) + "/" + from + " " + pathOfDescriptor(toFolder) +
                            "/" + to);
    return own(fromFolder, from, toFolder, to);
}

namespace {

class SettingsFiles : public SettingsPlacesTest {
  protected:
    void TearDown() override {
        recording = false;
        unlockStoreKeys();
        SettingsPlacesTest::TearDown();
    }

    // The folder, made and opened.
    void open(files::Folder& folder, const std::string& path, files::Trust trust = files::Trust::Own) {
        ASSERT_EQ(files::makeFolders(path, trust), 0);
        std::string reason;
        ASSERT_EQ(files::openFolder(path, trust, folder, reason), 0) << reason;
    }

    int replace(const files::Folder& folder, const std::string& name, const std::string& text) {
        files::Replacement r;
        int e = files::beginReplacement(folder, name, 0644, r);
        if (e == 0) e = files::writeReplacement(r, text);
        if (e != 0) {
            files::abandonReplacement(r);
            return e;
        }
        return files::commitReplacement(r);
    }
};

// What stands in place of a settings file, and what reading it gives;
// nothing blocks, and nothing takes long.
TEST_F(SettingsFiles, ReadingRefusesWhatIsNoRegularFileOfASaneSize) {
    files::Folder folder;
    open(folder, temp() + "/in");
    const std::string in = temp() + "/in/";
    ASSERT_EQ(mkfifo((in + "fifo").c_str(), 0644), 0);
    ASSERT_EQ(mkdir((in + "folder").c_str(), 0755), 0);
    writeText(in + "big", std::string(2 << 20, ';'));
    writeText(in + "limit", std::string(files::kLargestFile, ';'));
    writeText(in + "small", "REGEDIT4\n");
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = in + "socket";
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    files::Folder dev;
    std::string reason;
    ASSERT_EQ(files::openFolder("/dev", files::Trust::Own, dev, reason), 0);

    const struct {
        const files::Folder& folder;
        const char* name;
        files::ReadResult result;
        const char* reason;
    } cases[] = {
        {folder, "fifo", files::ReadResult::Refused, "it is a FIFO, not a regular file"},
        {folder, "folder", files::ReadResult::Refused, "it is a folder, not a regular file"},
        {folder, "socket", files::ReadResult::Refused, "it is a socket, not a regular file"},
        {folder, "big", files::ReadResult::Refused, "it is larger than 1 MiB"},
        {dev, "zero", files::ReadResult::Refused, "it is a character device, not a regular file"},
        {dev, "null", files::ReadResult::Refused, "it is a character device, not a regular file"},
        {folder, "limit", files::ReadResult::Read, ""},
        {folder, "small", files::ReadResult::Read, ""},
        {folder, "missing", files::ReadResult::Missing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        EXPECT_EQ(files::readFile(c.folder, c.name, files::Trust::Own, bytes, reason), c.result);
        if (c.result == files::ReadResult::Refused) {
            EXPECT_EQ(reason, c.reason);
        }
    }
    std::string bytes;
    ASSERT_EQ(files::readFile(folder, "limit", files::Trust::Own, bytes, reason), files::ReadResult::Read);
    EXPECT_EQ(bytes.size(), files::kLargestFile) << "1 MiB is still read";
    close(sock);
}

// What a privileged process acts on: no link, root's, written by no group
// and no others; the same of its folder. Another user's file needs root
// to make; where the tests do not run as root that case is left out.
TEST_F(SettingsFiles, AMachineFileOrFolderThatAnotherCouldChangeIsRefused) {
    const bool root = geteuid() == 0;
    const std::string base = temp() + "/trust";
    struct Case {
        const char* what;
        const char* reason;  // empty where it is read
        bool folderRefused;
    };
    std::vector<Case> cases = {
        {"sound", "", false},
        {"a link", "it is a symbolic link", false},
        {"group-writable", "it may be written by group or others", false},
        {"writable by others", "it may be written by group or others", false},
        {"a group-writable folder", "it may be written by group or others", true},
        {"a linked folder", "it is a symbolic link", true},
    };
    if (root) {
        cases.push_back({"another user's", "it belongs to user 65534, not to root", false});
        cases.push_back({"another user's folder", "it belongs to user 65534, not to root", true});
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::string folder = base + std::to_string(i);
        ASSERT_EQ(files::makeFolders(folder, files::Trust::Machine), 0);
        const std::string file = folder + "/machine.reg";
        writeText(file, "REGEDIT4\n");
        ASSERT_EQ(chmod(file.c_str(), 0644), 0);
        std::string opened = folder;
        const std::string what = c.what;
        if (what == "a link") {
            ASSERT_EQ(rename(file.c_str(), (folder + "/real.reg").c_str()), 0);
            ASSERT_EQ(symlink("real.reg", file.c_str()), 0);
        } else if (what == "group-writable") {
            ASSERT_EQ(chmod(file.c_str(), 0664), 0);
        } else if (what == "writable by others") {
            ASSERT_EQ(chmod(file.c_str(), 0646), 0);
        } else if (what == "a group-writable folder") {
            ASSERT_EQ(chmod(folder.c_str(), 0775), 0);
        } else if (what == "a linked folder") {
            opened = folder + ".link";
            ASSERT_EQ(symlink(folder.c_str(), opened.c_str()), 0);
        } else if (what == "another user's") {
            ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
        } else if (what == "another user's folder") {
            ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
        }
        files::Folder f;
        std::string reason;
        const int e = files::openFolder(opened, files::Trust::Machine, f, reason);
        if (c.folderRefused) {
            EXPECT_EQ(e, -1);
            EXPECT_EQ(reason, c.reason);
            continue;
        }
        ASSERT_EQ(e, 0) << reason;
        std::string bytes;
        const files::ReadResult r = files::readFile(f, "machine.reg", files::Trust::Machine, bytes, reason);
        if (*c.reason == '\0') {
            EXPECT_EQ(r, files::ReadResult::Read) << reason;
        } else {
            EXPECT_EQ(r, files::ReadResult::Refused);
            EXPECT_EQ(reason, c.reason);
        }
    }
}

TEST_F(SettingsFiles, TheNewContentIsOnTheDiskBeforeItTakesTheName) {
    files::Folder folder;
    open(folder, userFolder());
    const std::string path = userFolder() + "/user.reg";
    writeText(path, "old");
    diskSteps.clear();
    recording = true;
    ASSERT_EQ(replace(folder, "user.reg", "new"), 0);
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

TEST_F(SettingsFiles, ASaveSyncsEachKeysFileBeforeRenamingIt) {
    std::string reason;
    ASSERT_TRUE(lockStoreKey(StoreScope::Machine, reason)) << reason;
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

// A new file never takes the place of one that another process made
// meanwhile.
TEST_F(SettingsFiles, ANewFileDoesNotReplaceOneThatIsThere) {
    files::Folder folder;
    open(folder, userFolder());
    writeText(userFolder() + "/user.reg", "theirs");
    files::Replacement r;
    ASSERT_EQ(files::beginReplacement(folder, "user.reg", 0644, r), 0);
    ASSERT_EQ(files::writeReplacement(r, "mine"), 0);
    EXPECT_EQ(files::commitNewFile(r), EEXIST);
    EXPECT_EQ(readText(userFolder() + "/user.reg"), "theirs");
    EXPECT_EQ(folderNames(userFolder()), std::vector<std::string>{"user.reg"}) << "no temporary file is left";
}

// Whether a temporary file of a writer survives a reader who may not
// signal the writer's process: kill() says EPERM, not ESRCH, so the writer
// lives. As root the reader is a child that gives up root for another
// user's rights; a writer's file of a process that is surely gone shows
// that the reader could have removed one.
TEST_F(SettingsFiles, ALiveWriterThatTheReaderMayNotSignalKeepsItsTemporaryFile) {
    files::Folder folder;
    open(folder, userFolder());
    writeText(userFolder() + "/user.reg", "x");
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
        const auto reader = [&] {
            files::removeLeftoverTemporaries(folder, "user.reg");
            return 0;
        };
        ASSERT_EQ(runAs(65534, reader), 0) << "the reader could not take another user's rights";
    } else {
        ASSERT_NE(kill(1, 0), 0);
        ASSERT_EQ(errno, EPERM) << "init cannot be signalled here";
        files::removeLeftoverTemporaries(folder, "user.reg");
    }
    EXPECT_FALSE(exists(gone)) << "the reader removes what a dead writer left";
    EXPECT_TRUE(exists(alive)) << "a writer it may not signal may still be writing";
}

// One holder at a time, across processes; a waiter gives up after its
// time, and the lock goes with the process that held it.
TEST_F(SettingsFiles, TheLockIsHeldByOneProcessAtATime) {
    files::Folder folder;
    open(folder, userFolder());
    int lock = -1;
    std::string reason;
    ASSERT_TRUE(files::takeLock(folder, "user.reg", 1, lock, reason)) << reason;
    struct stat st;
    ASSERT_EQ(stat((userFolder() + "/.user.reg.lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u) << "nobody else may open it, and so nobody else may hold it";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A process of its own: a lock on a descriptor it opens itself.
        files::Folder mine;
        std::string why;
        if (files::openFolder(userFolder(), files::Trust::Own, mine, why) != 0) _exit(2);
        int held = -1;
        if (files::takeLock(mine, "user.reg", 1, held, why)) _exit(3);
        _exit(why.find("for 1 seconds") != std::string::npos ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a second holder waited and gave up";

    files::releaseLock(lock);
    EXPECT_EQ(lock, -1);
    ASSERT_TRUE(files::takeLock(folder, "user.reg", 1, lock, reason)) << reason;
    files::releaseLock(lock);
}

}  // namespace

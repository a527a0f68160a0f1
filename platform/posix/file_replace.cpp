/*
 * Reads whole regular files, and replaces a file by way of a temporary one beside it. A
 * replacement runs through beginReplacement, writeReplacement once or more, and then
 * commitReplacement or abandonReplacement; replaceFile does this in one call. The Replacement
 * carries the open descriptor and both paths between the steps, and an fd of -1 means that none is
 * under way. The temporary's name holds the writer's process id, by which
 * removeLeftoverTemporaries tells the files of dead writers from those of running ones.
 */
#include "platform/posix/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace files {

namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".user.reg.": the start of the names of path's temporary files, which
// go on with the writer's process id, a dot and six random characters.
std::string temporaryPrefix(const std::string& path) { return "." + baseOf(path) + "."; }

// Makes the rename itself last through a crash. Errors are passed over, since by then the new file
// is already in place.
void syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

mode_t newFileMode() {
    // The umask can be read only by setting one, hence the second call, which puts it back. A mask
    // of 022 gives the mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

ReadResult readWholeFile(const std::string& path, std::string& text) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    struct stat st;
    // A folder can be opened for reading too, so the type is checked on the open descriptor before
    // any read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return ReadResult::Failed;
    }
    text.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            close(fd);
            return ReadResult::Failed;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return ReadResult::Read;
}

int makeFolders(const std::string& folder) {
    if (folder.empty()) return ENOENT;
    struct stat st;
    if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    const std::string parent = folderOf(folder);
    // folderOf gives "/" for "/" and "." for ".", which ends the recursion.
    if (parent != folder) {
        const int r = makeFolders(parent);
        if (r != 0) return r;
    }
    // Another process may have made the folder since the stat above, so EEXIST counts as success.
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    return 0;
}

bool folderWritable(const std::string& folder) {
    // AT_EACCESS asks with the effective user and group, the ones that count when a file is
    // created; plain access() would ask with the real ones.
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string resolvedPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) return path;
    return resolved;
}

int beginReplacement(const std::string& path, Replacement& r) {
    r = Replacement{};
    r.path = path;
    std::string name = folderOf(path) + "/" + temporaryPrefix(path) + std::to_string(getpid()) + ".XXXXXX";
    // mkostemp writes the characters it chose into name, so from here on name is the real path. It
    // creates the file with mode 0600, which is why fchmod follows.
    const int fd = mkostemp(&name[0], O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat old;
    const mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    if (fchmod(fd, mode) != 0) {
        const int e = errno;
        close(fd);
        unlink(name.c_str());
        return e;
    }
    r.tempPath = name;
    r.fd = fd;
    return 0;
}

int writeReplacement(Replacement& r, const std::string& text) {
    if (r.fd < 0) return EBADF;
    // Shorter content on a second call must not leave the tail of the first, and pwrite with its
    // own offset starts at 0 again wherever the last write ended.
    if (ftruncate(r.fd, 0) != 0) return errno;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = pwrite(r.fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    // The data must be on the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (fsync(r.fd) != 0) return errno;
    return 0;
}

int commitReplacement(Replacement& r) {
    if (r.fd < 0) return EBADF;
    close(r.fd);
    // From here abandonReplacement does nothing, so a caller may call it after a failed commit as
    // well.
    r.fd = -1;
    if (rename(r.tempPath.c_str(), r.path.c_str()) != 0) {
        const int e = errno;
        unlink(r.tempPath.c_str());
        return e;
    }
    syncFolder(folderOf(r.path));
    return 0;
}

void abandonReplacement(Replacement& r) {
    if (r.fd < 0) return;
    close(r.fd);
    r.fd = -1;
    unlink(r.tempPath.c_str());
}

int replaceFile(const std::string& path, const std::string& text) {
    Replacement r;
    int e = beginReplacement(path, r);
    if (e != 0) return e;
    e = writeReplacement(r, text);
    if (e != 0) {
        abandonReplacement(r);
        return e;
    }
    return commitReplacement(r);
}

void removeLeftoverTemporaries(const std::string& path) {
    const std::string folder = folderOf(path);
    const std::string prefix = temporaryPrefix(path);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // pid, a dot, six characters.
        const std::string rest = name.substr(prefix.size());
        const size_t dot = rest.find('.');
        // For ".user.reg.1234.Ab12Cd" rest is "1234.Ab12Cd": the dot is at 4 and the size is 11,
        // which is 4 + 7.
        if (dot == 0 || dot == std::string::npos || rest.size() != dot + 7) continue;
        if (rest.find_first_not_of("0123456789") != dot) continue;
        const long pid = std::strtol(rest.substr(0, dot).c_str(), nullptr, 10);
        if (pid <= 0 || pid > INT_MAX) continue;
        // Signal 0 sends nothing and just tests whether the process exists. EPERM means that it
        // runs as another user, so ESRCH alone marks the writer as gone.
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        unlinkat(dirfd(dir), name.c_str(), 0);
    }
    closedir(dir);
}

}  // namespace files

/*
 * Reads settings files and replaces them whole, with checks on file type, links, owner and size
 * that depend on the Trust given. Work goes through an open Folder, so that the later steps stay
 * in the folder that was checked even if its path is renamed. A writer takes the lock, begins a
 * replacement, writes it and then commits or abandons it; the text goes to a temporary file beside
 * the target and gets the real name only at the commit. Most functions return 0 or an errno value.
 */
#include "platform/posix/settings_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/posix/capabilities.h"

namespace files {

namespace {

// "/etc/x" gives "/etc", "/x" gives "/" and "x" gives ".". The last two results are their own
// parents, which is what ends the recursion in makeFolders.
std::string folderOfPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".user.reg.": the start of the names of a file's temporary files, which
// go on with the writer's process id, a dot and six random characters.
std::string temporaryPrefix(const std::string& name) { return "." + name + "."; }

// Root follows no link of his own accord: in a folder that another user
// may change (his own settings under sudo, say), a link would take his
// writes wherever that user wants.
bool followsLinks(Trust trust) { return trust == Trust::Own && geteuid() != 0; }

const char* kindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string notRegular(mode_t mode) {
    if (S_ISLNK(mode)) return "it is a symbolic link";
    return std::string("it is ") + kindOf(mode) + ", not a regular file";
}

// Root's files are accepted for any process, the effective user's own only where
// unprivilegedProcess() holds.
bool trustedOwner(uid_t owner) { return owner == 0 || (owner == geteuid() && unprivilegedProcess()); }

std::string ownerName() { return unprivilegedProcess() ? "root or this user" : "root"; }

// The owner and permissions a Trust::Machine file or folder must have;
// empty when they are right.
std::string machineRefusal(const struct stat& st) {
    // The owner comes first, since an owner can change the permission bits whenever he likes.
    if (!trustedOwner(st.st_uid)) return "it belongs to user " + std::to_string(st.st_uid) + ", not to " + ownerName();
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "it may be written by group or others";
    return std::string();
}

void fillRandom(char* out, size_t n) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Sixteen bytes is the upper limit for n; beginReplacement asks for six.
    unsigned char bytes[16];
    if (getrandom(bytes, n, GRND_NONBLOCK) != static_cast<ssize_t>(n)) {
        // Taken when the kernel has no random bytes ready. The name need not be unpredictable or
        // unique here, as O_EXCL and a new attempt deal with one that is taken.
        const unsigned long mix = static_cast<unsigned long>(std::time(nullptr)) ^
                                  static_cast<unsigned long>(getpid()) ^ static_cast<unsigned long>(clock());
        // The shift binds before the XOR. For six letters it reaches 25 bits; a larger n must keep
        // i * 5 below the width of a long.
        for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(mix >> (i * 5) ^ i * 37);
    }
    // The terminating zero is left out, which makes 62 letters: byte 200 gives 200 - 186 = 14, the
    // letter o.
    for (size_t i = 0; i < n; ++i) out[i] = kLetters[bytes[i] % (sizeof kLetters - 1)];
}

}  // namespace

Folder::~Folder() {
    if (fd >= 0) close(fd);
}

int makeFolders(const std::string& folder, Trust trust) {
    if (folder.empty()) return ENOENT;
    struct stat st;
    // stat follows links, so a link to an existing folder counts as that folder.
    if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    const std::string parent = folderOfPath(folder);
    if (parent != folder) {
        const int r = makeFolders(parent, trust);
        if (r != 0) return r;
    }
    const mode_t mode = trust == Trust::Machine ? 0755 : 0777;
    // EEXIST means that another process made it since the stat above, which is as good.
    if (mkdir(folder.c_str(), mode) != 0) return errno == EEXIST ? 0 : errno;
    // Everyone reads the machine-wide settings, whatever the umask.
    if (trust == Trust::Machine) chmod(folder.c_str(), mode);
    return 0;
}

int openFolder(const std::string& path, Trust trust, Folder& folder, std::string& reason) {
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followsLinks(trust) ? 0 : O_NOFOLLOW);
    const int fd = open(path.c_str(), flags);
    if (fd < 0) {
        const int e = errno;
        struct stat st;
        // ENOTDIR may come from a link or from a plain file, so lstat tells them apart. -1 marks a
        // refusal whose text is in reason; positive results are errno values.
        if ((e == ELOOP || e == ENOTDIR) && lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            reason = "it is a symbolic link";
            return -1;
        }
        return e;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int e = errno;
        close(fd);
        return e;
    }
    if (trust == Trust::Machine) {
        // Checked on the open descriptor, not the path, so that the folder examined is the one
        // used afterwards.
        reason = machineRefusal(st);
        if (!reason.empty()) {
            close(fd);
            return -1;
        }
    }
    // The caller's folder changes only on success; one it held before is closed, so a Folder can
    // be opened again.
    if (folder.fd >= 0) close(folder.fd);
    folder.fd = fd;
    folder.path = path;
    return 0;
}

bool folderWritable(const Folder& folder) {
    // AT_EACCESS asks for the effective user, where the default would be the real one. Creating or
    // renaming an entry needs search permission as well as write.
    return folder.fd >= 0 && faccessat(folder.fd, ".", W_OK | X_OK, AT_EACCESS) == 0;
}

void placeOf(const std::string& path, Trust trust, std::string& folder, std::string& name) {
    std::string resolved = path;
    if (followsLinks(trust)) {
        char buffer[PATH_MAX];
        // The rename would otherwise replace the link itself: a link user.reg to /data/my.reg
        // gives folder /data and name my.reg. Where the path does not resolve, as for a file not
        // yet made, it is used as it stands.
        if (realpath(path.c_str(), buffer) != nullptr) resolved = buffer;
    }
    folder = folderOfPath(resolved);
    name = baseOf(resolved);
}

ReadResult readFile(const Folder& folder, const std::string& name, Trust trust, std::string& bytes, std::string& reason,
                    mode_t* mode) {
    reason.clear();
    // Without blocking: a FIFO would wait for a writer, a device for data.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followsLinks(trust) ? 0 : O_NOFOLLOW);
    const int fd = openat(folder.fd, name.c_str(), flags);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT) return ReadResult::Missing;
        struct stat st;
        // The open error alone does not say what is there, so the type is looked up; a link or a
        // socket is then Refused, not Failed.
        if (fstatat(folder.fd, name.c_str(), &st, followsLinks(trust) ? 0 : AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISREG(st.st_mode)) {
            reason = notRegular(st.st_mode);
            return ReadResult::Refused;
        }
        reason = std::strerror(e);
        return ReadResult::Failed;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        reason = std::strerror(errno);
        close(fd);
        return ReadResult::Failed;
    }
    // Tested on the descriptor, since the name may have come to mean another file since the open.
    if (!S_ISREG(st.st_mode)) {
        reason = notRegular(st.st_mode);
        close(fd);
        return ReadResult::Refused;
    }
    if (trust == Trust::Machine) reason = machineRefusal(st);
    if (reason.empty() && static_cast<uint64_t>(st.st_size) > kLargestFile) reason = "it is larger than 1 MiB";
    if (!reason.empty()) {
        close(fd);
        return ReadResult::Refused;
    }
    // At most one byte past the limit, for a file that grows meanwhile.
    bytes.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            reason = std::strerror(errno);
            close(fd);
            return ReadResult::Failed;
        }
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > kLargestFile) {
            reason = "it is larger than 1 MiB";
            close(fd);
            return ReadResult::Refused;
        }
    }
    close(fd);
    // Set only on success. The mask drops the file type and keeps the permission, set-id and
    // sticky bits, ready for beginReplacement.
    if (mode != nullptr) *mode = st.st_mode & 07777;
    return ReadResult::Read;
}

mode_t newFileMode() {
    // The umask can be read only by setting it, so it is put back at once. With 022 the result is
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

int beginReplacement(const Folder& folder, const std::string& name, mode_t mode, Replacement& r) {
    r = Replacement{};
    const std::string prefix = temporaryPrefix(name) + std::to_string(getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        char tail[7] = {};
        fillRandom(tail, 6);
        const std::string temp = prefix + tail;
        // In the target's own folder, because a rename cannot cross file systems. O_EXCL ensures a
        // fresh file, and 0600 keeps others out until the mode is set.
        const int fd = openat(folder.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        // fchmod gives exactly the mode asked for; one passed to openat would be cut by the umask.
        if (fchmod(fd, mode) != 0) {
            const int e = errno;
            close(fd);
            unlinkat(folder.fd, temp.c_str(), 0);
            return e;
        }
        // Borrowed, not duplicated: the Folder must stay open until the commit or the abandon.
        r.folder = folder.fd;
        r.name = name;
        r.tempName = temp;
        r.fd = fd;
        return 0;
    }
    return EEXIST;
}

int writeReplacement(Replacement& r, const std::string& text) {
    if (r.fd < 0) return EBADF;
    // Emptied and written from offset 0, so that a second call replaces the text of the first
    // instead of adding to it.
    if (ftruncate(r.fd, 0) != 0) return errno;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = pwrite(r.fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write may take only part of the text; the next one goes on from there.
        done += static_cast<size_t>(n);
    }
    // On the disk before the commit renames it, or a crash could leave the real name on an empty
    // or partial file.
    if (fsync(r.fd) != 0) return errno;
    return 0;
}

namespace {

int commit(Replacement& r, bool mayReplace) {
    if (r.fd < 0) return EBADF;
    close(r.fd);
    // From here a second commit gives EBADF and an abandon does nothing.
    r.fd = -1;
    int result = 0;
    if (mayReplace) {
        // The rename is atomic: a reader opening the name gets the old file or the new one whole.
        if (renameat(r.folder, r.tempName.c_str(), r.folder, r.name.c_str()) != 0) result = errno;
    } else if (renameat2(r.folder, r.tempName.c_str(), r.folder, r.name.c_str(), RENAME_NOREPLACE) != 0) {
        result = errno;
        // A file system without that flag: a second name, which is not
        // given where the name is taken.
        if (result == EINVAL) {
            // A taken name fails with EEXIST. After success the file has two names, so the
            // temporary one is removed.
            result = linkat(r.folder, r.tempName.c_str(), r.folder, r.name.c_str(), 0) == 0 ? 0 : errno;
            if (result == 0) unlinkat(r.folder, r.tempName.c_str(), 0);
        }
    }
    if (result != 0) {
        // A failed commit cleans up after itself; the caller has nothing left to abandon.
        unlinkat(r.folder, r.tempName.c_str(), 0);
        return result;
    }
    fsync(r.folder);  // the new name itself on the disk
    return 0;
}

}  // namespace

int commitReplacement(Replacement& r) { return commit(r, true); }
int commitNewFile(Replacement& r) { return commit(r, false); }

void abandonReplacement(Replacement& r) {
    if (r.fd < 0) return;
    close(r.fd);
    r.fd = -1;
    unlinkat(r.folder, r.tempName.c_str(), 0);
}

void removeLeftoverTemporaries(const Folder& folder, const std::string& name) {
    const std::string prefix = temporaryPrefix(name);
    // closedir closes the descriptor it was given, and the Folder's own must stay open.
    const int fd = dup(folder.fd);
    if (fd < 0) return;
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return;
    }
    while (const dirent* e = readdir(dir)) {
        const std::string entry = e->d_name;
        if (entry.compare(0, prefix.size(), prefix) != 0) continue;
        // pid, a dot, six characters.
        const std::string rest = entry.substr(prefix.size());
        const size_t dot = rest.find('.');
        // For "1234.aB3xYz" the dot is at 4 and the size is 11, which is 4 + 7.
        if (dot == 0 || dot == std::string::npos || rest.size() != dot + 7) continue;
        // Digits only before the dot, as strtol would also take blanks or a sign.
        if (rest.find_first_not_of("0123456789") != dot) continue;
        const long pid = std::strtol(rest.substr(0, dot).c_str(), nullptr, 10);
        // kill takes 0 and negative numbers for process groups; a number too large for a long
        // comes back as LONG_MAX and is passed over too.
        if (pid <= 0 || pid > INT_MAX) continue;
        // Signal 0 only asks whether the process exists. Just ESRCH proves it gone; EPERM means
        // that it runs as another user, perhaps still writing.
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        unlinkat(folder.fd, entry.c_str(), 0);
    }
    closedir(dir);
}

bool takeLock(const Folder& folder, const std::string& name, int seconds, int& lock, std::string& reason) {
    // A file of its own, because each commit puts a new file under the settings file's name, and a
    // lock on the old one would exclude nobody. It is left in place on release, so that later
    // processes lock the same file.
    const std::string lockName = "." + name + ".lock";
    const std::string path = folder.path + "/" + lockName;
    const int fd = openat(folder.fd, lockName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = "its lock file " + path + " cannot be opened: " + std::strerror(errno);
        return false;
    }
    // Another user's lock file is not ours to wait on.
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        reason = "its lock file " + path + " is not a file of this user";
        close(fd);
        return false;
    }
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        // Tried without blocking and repeated, since a blocking flock has no time limit.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            lock = fd;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            reason = "its lock file " + path + " cannot be locked: " + std::strerror(errno);
            break;
        }
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        // The nanosecond part may be negative: from 10.9 s to 12.1 s it is 2000 - 800 = 1200 ms.
        const int64_t waited = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        // Tested after an attempt, so even a limit of 0 seconds tries once.
        if (waited >= int64_t{seconds} * 1000) {
            reason = "another process has held its lock " + path + " for " + std::to_string(seconds) + " seconds";
            break;
        }
        const timespec pause = {0, 5 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    close(fd);
    return false;
}

void releaseLock(int& lock) {
    if (lock < 0) return;
    close(lock);  // which releases the lock
    // Makes a second release harmless, where closing the old number again could hit a descriptor
    // opened since.
    lock = -1;
}

}  // namespace files
